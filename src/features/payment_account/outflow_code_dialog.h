#pragma once

#include "core/api/write_action.h"
#include "core/widgets/dialogs/app_form_dialog.h"

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;

namespace oravela {

// Money leaves the payment account (a withdrawal, a Pix or a boleto paid, a change of who receives the
// codes) only once the service has the code it sent. It refuses the request with `confirmation_required`
// and a `confirmation_id`; the same request then goes again with `confirmation_id` and the typed
// `confirmation_code` added to its body. The client never decides by itself that a code is needed.

// ModalAnswers key of the code dialog; the answer is the code (a QString).
inline const QString outflowCodeDialogKey = QStringLiteral("outflow_code");

// Sends the outflow, with the confirmation's two keys added to its body when it is not empty. It builds the
// request from the form's current values on every run and lets the request's failure through.
using OutflowCall = std::function<QCoro::Task<QJsonObject>(QJsonObject confirmation)>;

// One outflow of a dialog across its code rounds and the user's retries: the confirmation sent last and the
// idempotency keys of that send. A retry after a lost answer sends the very same request (same code, same
// keys), which the service answers with its first answer instead of moving the money again. The dialog
// names what it sends before each send (`sendFor`): another amount, code or destination is another outflow.
class OutflowAttempt : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    const QJsonObject& confirmation() const { return m_confirmation; }
    const WriteAction& writes() const { return m_writes; }
    // A new code to send: a new request, with keys of its own.
    void confirmWith(QJsonObject confirmation);
    // The next send starts a new outflow, without a code.
    void reset();
    // Before a send of `outflow` (what moves the money: amount, destination, code, day): the same as the
    // last one sent keeps its code and keys, even when its fields were edited and typed back meanwhile.
    void sendFor(const QJsonObject& outflow);

private:
    QJsonObject m_outflow;
    QJsonObject m_confirmation;
    WriteAction m_writes;
};

// Runs `call` and answers its first success. Each refusal that asks for the code opens a fresh code dialog
// over `context` and runs `call` again with the code typed; none when the user gives up there. Any other
// failure (or a refusal once `context` is gone) is rethrown unchanged. With an `attempt`, its confirmation is
// sent first and its keys are used, and it is kept only while the outcome is unknown (no answer).
QCoro::Task<std::optional<QJsonObject>> withOutflowCode(
    QWidget* context, OutflowCall call, QPointer<OutflowAttempt> attempt);

// "Confirme com o código": the 6 digits the service sent, typed or pasted (anything but digits is dropped).
class OutflowCodeDialog : public AppFormDialog
{
    Q_OBJECT

public:
    OutflowCodeDialog(QWidget* context, const QString& prompt, bool codeRejected);

    QLineEdit* codeField() const { return m_code; }
    QLabel* promptLabel() const { return m_prompt; }
    QPushButton* confirmButton() const { return m_confirm; }

    // The typed code; none when the dialog was left without one.
    static QCoro::Task<std::optional<QString>> show(QWidget* context, QString prompt, bool codeRejected);

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool complete() const;
    void submit();

    QLabel* m_prompt;
    QLineEdit* m_code;
    QPushButton* m_confirm;
};

} // namespace oravela
