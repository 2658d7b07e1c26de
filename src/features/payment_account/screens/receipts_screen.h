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

// "Recebimentos": the clinic's payment account. The balance with the money actions (receive by Pix, withdraw,
// pay a Pix code), the account's approval, and below it the automatic anticipation, the charges the automatic
// collection works on (the one of `chargeId` first and marked), what patients paid that is on its way, the
// splits received and the transfers to the clinic's bank, page by page. Without a payment account the page
// invites to set one up.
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
