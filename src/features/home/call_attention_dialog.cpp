/*
 * Runs a dialog that sends an optional message to one member through the notification service and
 * reports whether it was sent. The send button hands SaveAction a function that starts the
 * request; cancelling closes with false. showCallAttentionDialog awaits the dialog's answer, and
 * only a true one brings the notice and a true result.
 */
#include "features/home/call_attention_dialog.h"

#include "core/api/notification/notification_api.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_dialog.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/dialog_actions.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/notices/app_notice.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace oravela {

namespace {

constexpr int callAttentionMessageLimit = 500;

// Cuts pasted or typed text back to the limit, keeping the cursor at the end.
void limitCallAttentionMessage(QPlainTextEdit* edit)
{
    // setPlainText emits textChanged again, so this function re-enters with text at the limit and
    // returns at the size check. Pasting 620 characters into an empty field leaves the first 500.
    // The size counts UTF-16 units, so many emoji count as two.
    const QString text = edit->toPlainText();
    if (text.size() <= callAttentionMessageLimit)
        return;
    edit->setPlainText(text.left(callAttentionMessageLimit));
    // setPlainText puts the cursor at the start, where further typing would land.
    edit->moveCursor(QTextCursor::End);
}

QPlainTextEdit* addCallAttentionMessage(AppDialog* dialog, QVBoxLayout* column)
{
    auto* message = new QPlainTextEdit(dialog);
    message->setObjectName(QStringLiteral("callAttentionMessage"));
    // Tab moves the focus on instead of being typed into the message.
    message->setTabChangesFocus(true);
    const int line = message->fontMetrics().lineSpacing();
    // Three lines of text plus 16 pixels: a line spacing of 18 gives 70.
    message->setFixedHeight(3 * line + 16);
    QObject::connect(message, &QPlainTextEdit::textChanged, message, [message] { limitCallAttentionMessage(message); });
    column->addWidget(new AppFieldFrame(QStringLiteral("Mensagem (opcional)"), message, dialog));
    return message;
}

AppDialog* buildCallAttentionDialog(QWidget* context, const QString& memberName, qint64 userId)
{
    auto* dialog = new AppDialog(dialogParentFor(context));
    dialog->setObjectName(QStringLiteral("callAttentionDialog"));
    const QString heading = QStringLiteral("Chamar atenção de ") + memberName;
    dialog->setWindowTitle(heading);
    dialog->setFixedWidth(int(DialogMetrics::dialogWidth(context, 420)));
    auto* column = new QVBoxLayout(dialog);
    column->setContentsMargins(24, 20, 24, 24);
    column->setSpacing(16);
    column->addWidget(new AppDialogTitle(heading, dialog));
    auto* hint = new QLabel(QStringLiteral("O membro receberá um aviso destacado no sistema."), dialog);
    hint->setWordWrap(true);
    column->addWidget(hint);
    QPlainTextEdit* message = addCallAttentionMessage(dialog, column);

    QPushButton* cancel = makeTextButton(QStringLiteral("Cancelar"), dialog);
    QPushButton* send = makeFilledButton(QStringLiteral("Chamar atenção"), dialog);
    send->setIcon(themedIcon(QStringLiteral("campaign"), currentAccent().onPrimary));
    // The call is sent before the dialog closes: a failure keeps the message to try again.
    auto* sending = new SaveAction(dialog, send, QStringLiteral("Erro ao chamar atenção"));
    sending->setFailureNoticeType(AppNoticeType::info);
    sending->lockWhileSaving({ cancel, message });
    QObject::connect(cancel, &QPushButton::clicked, dialog, [dialog] { dialog->closeWith(false); });
    QObject::connect(send, &QPushButton::clicked, dialog, [sending, message, userId] {
        // The text is read at each press and captured by value, so a retry sends what the field
        // holds at that moment.
        sending->run([userId, text = message->toPlainText()] {
            return readProvider(notificationApiProvider).callAttention(userId, text);
        });
    });
    column->addWidget(new DialogActions({ cancel, send }, dialog));
    // Focused once shown, so the user can type straight away.
    QTimer::singleShot(0, message, [message] { message->setFocus(Qt::OtherFocusReason); });
    return dialog;
}

} // namespace

QCoro::Task<bool> showCallAttentionDialog(QWidget* context, QString memberName, qint64 userId)
{
    // The widget that asked may be destroyed while the dialog is open; the QPointer then turns
    // null and the notice is skipped. memberName is taken by value for the same wait: a reference
    // could dangle after the co_await.
    QPointer<QWidget> caller(context);
    AppDialog* dialog = buildCallAttentionDialog(context, memberName, userId);
    const std::optional<QVariant> answer = co_await runAppDialog(dialog, callAttentionDialogKey);
    // No answer at all counts as not sent, the same as false.
    if (!answer || !answer->toBool())
        co_return false;
    if (caller)
        AppNotice::info(caller, QStringLiteral("Atenção enviada a ") + memberName + u'.');
    co_return true;
}

} // namespace oravela
