/*
 * Moves a message's four fields between the stored form and a shared draft: of() copies them out,
 * toMessage() builds a fresh message in ConciergeMessage's member order, and the uploading flag
 * stays behind.
 */
#include "features/concierge/models/concierge_message_draft.h"

namespace oravela {

std::shared_ptr<ConciergeMessageDraft> ConciergeMessageDraft::of(const ConciergeMessage& message)
{
    auto draft = std::make_shared<ConciergeMessageDraft>();
    draft->text = message.text;
    draft->attachmentFileId = message.attachmentFileId;
    draft->attachmentName = message.attachmentName;
    draft->audioMode = message.audioMode;
    return draft;
}

ConciergeMessage ConciergeMessageDraft::toMessage() const
{
    return ConciergeMessage { text, attachmentFileId, attachmentName, audioMode };
}

} // namespace oravela
