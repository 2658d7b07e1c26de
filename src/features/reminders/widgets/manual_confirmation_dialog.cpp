/*
 * Shows a confirmation message that the user can copy or open in a WhatsApp chat, where sending it
 * is left to the user. Whether the patient has a number decides both the explanation and the chat
 * address, which are prepared before the dialog runs. Copying keeps the dialog open, while opening
 * the chat closes it.
 */
#include "features/reminders/widgets/manual_confirmation_dialog.h"

#include "core/state/provider_scope.h"
#include "core/storage/system_file_opener.h"
#include "core/utils/openable_link.h"
#include "core/utils/whatsapp_click_to_chat.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_form_dialog.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/foundation/clipboard.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/notices/app_notice.h"

#include <QLabel>
#include <QPushButton>
#include <QUrl>

namespace oravela {

// A missing number becomes an empty string, so the address builder sees the same input for both.
QString manualConfirmationChatUrl(const std::optional<QString>& whatsappNumber, const QString& message)
{
    return whatsappClickToChatAddress(whatsappNumber.value_or(QString()), message);
}

// The arguments are taken by value because a coroutine keeps its own copies of them; references
// could dangle while the dialog is open.
QCoro::Task<> showManualConfirmationDialog(
    QPointer<QWidget> context, QString message, QString whatsappNumber, QString patientName)
{
    if (!context)
        co_return;
    auto* dialog = new AppFormDialog(
        context, QStringLiteral("Enviar confirmação pelo WhatsApp"), FormDialogSizing { .requestedWidth = 480 });
    dialog->setObjectName(QStringLiteral("manualConfirmationDialog"));
    // A number made only of spaces counts as none: "  " gives the text about choosing the
    // conversation and, further down, an address without a number. Both must follow this one flag
    // to agree.
    const bool hasNumber = !whatsappNumber.trimmed().isEmpty();
    dialog->fields()->addFullWidthField(makeWrappedLabel(hasNumber
            ? QStringLiteral("A conversa com %1 abre com esta mensagem. Quando o paciente tocar no link, a agenda "
                             "atualiza sozinha.")
                  .arg(patientName)
            : patientName + QStringLiteral(" não tem WhatsApp no cadastro. Abra o WhatsApp e escolha a conversa."),
        nullptr));
    auto* text = makeWrappedLabel(message, nullptr);
    // Lets the user select and copy just a part of the message, without the button.
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    text->setProperty("appCard", true);
    dialog->fields()->addFullWidthField(text);
    auto* copy = makeTextButton(QStringLiteral("Copiar mensagem"));
    // The notice depends on the result of the copy, so a failed one is not announced as done.
    QObject::connect(copy, &QPushButton::clicked, dialog, [dialog, message] {
        if (copyToClipboard(message, dialog))
            AppNotice::info(dialog, QStringLiteral("Mensagem copiada."));
    });
    auto* open = makeFilledButton(QStringLiteral("Abrir WhatsApp"));
    // Built once from the same message the dialog shows, so the copied text and the chat text are
    // the same.
    const QString url = manualConfirmationChatUrl(hasNumber ? std::optional(whatsappNumber) : std::nullopt, message);
    QObject::connect(open, &QPushButton::clicked, dialog, [dialog, url] {
        // The dialog stays while the chat did not open, so the message can still be copied.
        const std::optional<QUrl> link = openableLink(url);
        if (link && !readProvider(systemFileOpenerProvider).open(*link)) {
            AppNotice::error(dialog, QStringLiteral("Não foi possível abrir o WhatsApp."));
            return;
        }
        dialog->closeWith(true);
    });
    dialog->setActions({ copy, open });
    // The coroutine ends only after the dialog does, and the dialog's answer is not passed on to
    // the caller.
    co_await runAppDialog(dialog, QStringLiteral("manualConfirmation"));
}

} // namespace oravela
