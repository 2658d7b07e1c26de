#include "features/clinical_media/attachment_kind_dialog.h"

#include "core/widgets/dialogs/app_choice_dialog.h"

namespace oravela {

namespace {

// Built outside the coroutine: GCC cannot keep a braced list alive across a suspension.
QList<AppChoiceOption> attachmentKindOptions()
{
    return { { QStringLiteral("exam"), AppIconKind::biotech, QStringLiteral("Exame"),
                 QStringLiteral("Entra no histórico de exames do paciente, com tag e comparação por IA.") },
        { QStringLiteral("other"), AppIconKind::attachFile, QStringLiteral("Outro arquivo"),
            QStringLiteral("Fica anexado a este registro, como hoje.") } };
}

} // namespace

QCoro::Task<std::optional<AttachmentKind>> showAttachmentKindDialog(QWidget* context)
{
    auto ask
        = showAppChoiceDialog(context, attachmentKindOptions(), QString(), QStringLiteral("O que você está anexando"));
    const std::optional<QVariant> chosen = co_await std::move(ask);
    if (!chosen)
        co_return std::nullopt;
    co_return chosen->toString() == u"exam" ? AttachmentKind::exam : AttachmentKind::other;
}

} // namespace oravela
