#pragma once

#include "core/json/json_read.h"
#include "core/state/load_state.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

#include <exception>

class QLabel;

namespace oravela {

class PageScaffold;
class PatientPaymentsSetupState;

// "Contestações": the card payments patients contested at the issuer, with status, amount and the deadline
// to defend; a defence is sent from the row. Without a payment account the page invites to set one up.
class ChargebacksScreen : public QWidget
{
    Q_OBJECT

public:
    explicit ChargebacksScreen(QWidget* parent = nullptr);
    ~ChargebacksScreen() override;

    // The cards of the chargebacks shown, one per row, in the service's order.
    QWidget* rows() const { return m_rows; }
    PageScaffold* scaffold() const { return m_scaffold; }
    // How many cards are made before the first frame after an answer; the rest follow it.
    int cardsInFirstFrame() const;

Q_SIGNALS:
    void navigationRequested(const QString& location);

private:
    void load();
    // The chargebacks asked for, and shown as they come.
    QCoro::Task<JsonList> loadRequest();
    void showLoad(QCoro::Task<JsonList> loading);
    void loaded(std::exception_ptr error);
    void redraw();
    void showRows();
    void addRows(qsizetype from, qsizetype to);
    void dispute(const QJsonObject& chargeback);

    LoadState<JsonList> m_loads;
    JsonList m_items;
    bool m_accountMissing = false;
    bool m_failed = false;
    // Counts the refills, so cards left for after a frame are not added to a newer list.
    int m_rowsRound = 0;
    PageScaffold* m_scaffold;
    QWidget* m_content = nullptr;
    QWidget* m_rows = nullptr;
    QLabel* m_none = nullptr;
    PatientPaymentsSetupState* m_setup = nullptr;
};

} // namespace oravela
