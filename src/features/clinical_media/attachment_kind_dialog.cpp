/*
 * Runs the modal kind chooser and maps its text answer to the enum.
 */
#include "features/clinical_media/attachment_kind_dialog.h"

#include "core/widgets/dialogs/app_dialog.h"
#include "features/clinical_media/widgets/attachment_kind_choice_dialog.h"

namespace oravela {

QCoro::Task<std::optional<AttachmentKind>> showAttachmentKindDialog(QWidget* context)
{
    auto ask = runAppDialog(new AttachmentKindChoiceDialog(context), attachmentKindDialogKey);
    const std::optional<QVariant> chosen = co_await std::move(ask);
    if (!chosen)
        co_return std::nullopt;
    // Only the exact text "exam" gives exam; any other answer counts as other.
    co_return chosen->toString() == u"exam" ? AttachmentKind::exam : AttachmentKind::other;
}

} // namespace oravela
