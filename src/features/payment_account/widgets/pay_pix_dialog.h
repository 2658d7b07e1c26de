#pragma once

#include "core/widgets/dialogs/app_form_dialog.h"

#include <QJsonObject>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QPlainTextEdit;
class QVBoxLayout;

namespace oravela {

class OutflowAttempt;
class SaveAction;

// "Pagar Pix com o saldo": a Pix copy-and-paste code read by the service (receiver, amount, whether the
// balance covers it) and paid from the account's balance with the confirmation code.
class PayPixDialog : public AppFormDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("pay_pix");

    // `onUnconfirmed` runs when a payment's answer was lost (the balance may have moved).
    PayPixDialog(QWidget* context, std::function<void()> onUnconfirmed);
    ~PayPixDialog() override;

    QPlainTextEdit* codeField() const { return m_code; }
    QPushButton* readButton() const { return m_read; }
    QPushButton* payButton() const { return m_pay; }
    const std::optional<QJsonObject>& decoded() const { return m_decoded; }
    bool isReading() const { return m_reading; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString payload() const;
    QCoro::Task<> read();
    void pay();
    void codeEdited();
    void render();
    void renderActions();
    QWidget* buildDecodedCard(const QJsonObject& decoded);

    std::function<void()> m_onUnconfirmed;
    std::optional<QJsonObject> m_decoded;
    bool m_reading = false;
    QPlainTextEdit* m_code;
    QVBoxLayout* m_below;
    QWidget* m_shown = nullptr;
    QPushButton* m_read = nullptr;
    QPushButton* m_cancel;
    QPushButton* m_pay;
    SaveAction* m_save;
    OutflowAttempt* m_attempt;
};

// True once a payment was sent, false on "Cancelar", none when closed otherwise.
QCoro::Task<std::optional<bool>> showPayPixDialog(QWidget* context, std::function<void()> onUnconfirmed);

} // namespace oravela
