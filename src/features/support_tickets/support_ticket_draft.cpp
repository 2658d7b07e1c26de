/*
 * Holds the one ticket being written, its marked captures and their uploads, and signals a change
 * so that the draft bar and the composer redraw. Captures live in an ordered list, while uploads
 * sit in a hash under the capture's key, so moving or removing one capture leaves the others tied
 * to their uploads. Starting and discarding both empty captures, uploads and unanswered sends
 * together.
 */
#include "features/support_tickets/support_ticket_draft.h"

#include "features/support_tickets/pending_shot_upload.h"

namespace oravela {

SupportTicketDraftController::~SupportTicketDraftController() = default;

qsizetype SupportTicketDraftController::indexOf(quint64 key) const
{
    for (qsizetype i = 0; i < m_shots.size(); ++i)
        if (m_shots[i].key == key)
            return i;
    return -1;
}

void SupportTicketDraftController::start(const TicketDraftStart& start)
{
    m_active = true;
    m_minimized = false;
    // Fields not given by `start`, such as the formatted body, return to their defaults and
    // nothing of an earlier ticket remains.
    m_fields = TicketDraftFields {};
    m_fields.category = start.category;
    m_fields.description = start.description;
    m_fields.subject = start.subject;
    m_fields.openAsStaff = start.openAsStaff;
    m_helpLabel = start.helpLabel;
    m_helpUrl = start.helpUrl;
    m_diagnostics = start.diagnostics;
    clearShots();
    notifyChanged();
}

void SupportTicketDraftController::restore()
{
    m_minimized = false;
    notifyChanged();
}

void SupportTicketDraftController::minimize()
{
    // Without a draft there is nothing to put away, and the flag must not be left set.
    if (!m_active)
        return;
    m_minimized = true;
    notifyChanged();
}

void SupportTicketDraftController::discard()
{
    m_active = false;
    m_minimized = false;
    m_fields = TicketDraftFields {};
    m_helpLabel.reset();
    m_helpUrl.reset();
    m_diagnostics = {};
    clearShots();
    notifyChanged();
}

std::optional<quint64> SupportTicketDraftController::addShot(AnnotationResult result)
{
    if (isFull())
        return std::nullopt;
    // The counter is not reset by a new draft, so a key held from an earlier ticket cannot match a
    // new capture.
    const quint64 key = m_nextKey++;
    m_shots.append(TicketShot { key, std::move(result) });
    notifyChanged();
    return key;
}

std::optional<quint64> SupportTicketDraftController::replaceShot(qsizetype index, AnnotationResult result)
{
    if (index < 0 || index >= m_shots.size())
        return std::nullopt;
    // The old upload belongs to the old picture. Under its new key the capture has no upload until
    // one is attached.
    m_uploads.remove(m_shots[index].key);
    const quint64 key = m_nextKey++;
    m_shots[index] = TicketShot { key, std::move(result) };
    notifyChanged();
    return key;
}

void SupportTicketDraftController::removeShot(qsizetype index)
{
    if (index < 0 || index >= m_shots.size())
        return;
    // Done before the removal, while the index still names this capture. With keys 1, 2 and 3,
    // removing index 0 moves key 2 to index 0 and its upload is still found under 2.
    m_uploads.remove(m_shots[index].key);
    m_shots.removeAt(index);
    notifyChanged();
}

void SupportTicketDraftController::attachUpload(quint64 key, std::shared_ptr<PendingShotUpload> pending)
{
    // An upload for a capture already removed or replaced is not recorded.
    if (indexOf(key) >= 0)
        m_uploads.insert(key, std::move(pending));
}

void SupportTicketDraftController::clearShots()
{
    m_shots.clear();
    m_uploads.clear();
    // The next ticket must not be taken for a repeat of this one.
    m_sends.clear();
}

const Provider<SupportTicketDraftController> supportTicketDraftProvider { "supportTicketDraftProvider",
    [](ProviderScope&) { return std::make_unique<SupportTicketDraftController>(); } };

} // namespace oravela
