#pragma once

#include "core/state/load_state.h"
#include "features/payment_account/models/receipts_page_state.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace oravela {

class AutomaticAnticipationCard;
class PageScaffold;
class PatientPaymentsSetupState;
class ReceiptsBalanceCard;
class ReceiptsSection;

// "Recebimentos": where the clinic follows its own payment account. On top what can be used now and the
// dialogs that move money in and out; below, in blocks, card sales anticipated automatically, the collections
// running (`chargeId` first, marked), card money not yet credited, splits from other accounts and what went to
// the bank (more on request). A clinic without an account is invited to create one instead.
class ReceiptsScreen : public QWidget
{
    Q_OBJECT

public:
    explicit ReceiptsScreen(QString chargeId, QWidget* parent = nullptr);
    ~ReceiptsScreen() override;

    const ReceiptsPageState& state() const { return m_state; }
    PageScaffold* scaffold() const { return m_scaffold; }
    ReceiptsBalanceCard* balanceCard() const { return m_balance; }
    AutomaticAnticipationCard* automaticAnticipationCard() const { return m_automatic; }
    ReceiptsSection* openChargesSection() const { return m_openCharges; }
    ReceiptsSection* upcomingSection() const { return m_upcoming; }
    ReceiptsSection* splitsSection() const { return m_splits; }
    ReceiptsSection* transfersSection() const { return m_transfers; }
    QPushButton* moreTransfersButton() const { return m_more; }
    QLabel* banner() const { return m_banner; }

Q_SIGNALS:
    void navigationRequested(const QString& location);

private:
    void buildContent();
    void load();
    // The main load asked for, and shown as it comes.
    QCoro::Task<ReceiptsLoad> loadRequest();
    void showLoad(QCoro::Task<ReceiptsLoad> loading);
    void loaded(std::exception_ptr error);
    void loadSideBlocks();
    QCoro::Task<> loadMoreTransfers();
    QCoro::Task<> toggleAutomaticAnticipation(bool on);
    void anticipate(const QJsonObject& day);
    void openWithdraw();
    void openPayPix();
    void reloadOnTrue(std::optional<bool> moved);
    std::function<void()> reloadHook();
    void run(QCoro::Task<> task);
    void render();
    void renderBlocks();

    QString m_chargeId;
    ReceiptsPageState m_state;
    LoadState<ReceiptsLoad> m_loads;
    // Counts the page's loads: an answer of the optional blocks or of a further transfers page that left
    // before the newest load is dropped.
    quint64 m_generation = 0;
    PageScaffold* m_scaffold;
    QWidget* m_content;
    QVBoxLayout* m_column;
    QLabel* m_banner;
    QWidget* m_bannerBox;
    ReceiptsBalanceCard* m_balance;
    AutomaticAnticipationCard* m_automatic;
    ReceiptsSection* m_openCharges;
    ReceiptsSection* m_upcoming;
    ReceiptsSection* m_splits;
    ReceiptsSection* m_transfers;
    QPushButton* m_more;
    PatientPaymentsSetupState* m_setup = nullptr;
};

} // namespace oravela
