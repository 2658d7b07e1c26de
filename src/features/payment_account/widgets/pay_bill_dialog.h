/*
 * Declares the dialog that reads a boleto line and pays it from the balance. The public getters
 * expose its fields and state without changing them; the changes happen in the private methods,
 * which redraw from the members below.
 */
#pragma once

#include "core/widgets/dialogs/app_form_dialog.h"

#include <QDate>
#include <QJsonObject>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QLineEdit;
class QVBoxLayout;

namespace oravela {

class OutflowAttempt;
class SaveAction;

// The dialog behind showPayBillDialog (pay_bill.h).
class PayBillDialog : public AppFormDialog
{
    Q_OBJECT

public:
    PayBillDialog(QWidget* context, std::optional<QString> entryDescription, std::optional<QString> entryId,
        std::function<void()> onUnconfirmed);
    ~PayBillDialog() override;

    QLineEdit* lineField() const { return m_line; }
    QPushButton* payButton() const { return m_pay; }
    const std::optional<QJsonObject>& slip() const { return m_slip; }
    const std::optional<QDate>& scheduleDate() const { return m_scheduleDate; }
    bool isReading() const { return m_reading; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString line() const;
    QCoro::Task<> read();
    QCoro::Task<> pickScheduleDate();
    void setScheduleDate(std::optional<QDate> date);
    void pay();
    void lineEdited();
    void render();
    void renderActions();
    QWidget* buildSlipCard(const QJsonObject& slip, QWidget* parent);
    QWidget* buildScheduleRow(const QJsonObject& slip, QWidget* parent);

    std::optional<QString> m_entryId;
    std::function<void()> m_onUnconfirmed;
    // The service's answer as received, parsed again wherever it is needed. While set, it belongs
    // to the text now in m_line.
    std::optional<QJsonObject> m_slip;
    // Never set without m_slip: both are cleared together, and a day can only be picked for a read
    // boleto.
    std::optional<QDate> m_scheduleDate;
    bool m_reading = false;
    QLineEdit* m_line;
    QPushButton* m_read;
    QVBoxLayout* m_below;
    // The card and schedule row of the last render, null when no boleto is shown.
    QWidget* m_shown = nullptr;
    QPushButton* m_cancel;
    QPushButton* m_pay;
    SaveAction* m_save;
    OutflowAttempt* m_attempt;
};

} // namespace oravela
