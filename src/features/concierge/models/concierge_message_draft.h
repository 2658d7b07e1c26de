#pragma once

#include "domain/concierge/concierge_automation.h"

#include <memory>

namespace oravela {

// A message while its editor is open: the text as typed and the attachment, shared between the editor and
// an upload that finishes after a redraw.
struct ConciergeMessageDraft
{
    QString text;
    std::optional<QString> attachmentFileId;
    std::optional<QString> attachmentName;
    QString audioMode = QStringLiteral("voice");
    // An upload for this message is running.
    bool uploading = false;

    static std::shared_ptr<ConciergeMessageDraft> of(const ConciergeMessage& message);
    ConciergeMessage toMessage() const;
};

using ConciergeMessageDrafts = QList<std::shared_ptr<ConciergeMessageDraft>>;

} // namespace oravela
