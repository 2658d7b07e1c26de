/*
 * Keeps a marketing list's records right while loads and status changes overlap. Each load gets a
 * ticket from beginLoad that takeLoad or failLoad brings back, and a confirmed status is laid over
 * the answers of loads begun before it. The ids in flight are tracked apart from the records, so a
 * change ends with endToggle whether or not confirmStatus was called.
 */
#include "features/marketing/models/marketing_record_list_state.h"

namespace oravela {

namespace {

QString marketingRecordId(const QJsonObject& record) { return jsonIdAsString(record.value(u"id")).value_or(QString()); }

} // namespace

const JsonList& MarketingRecordListState::records() const
{
    static const JsonList none;
    return m_load.value() ? *m_load.value() : none;
}

MarketingRecordListState::Ticket MarketingRecordListState::beginLoad()
{
    m_lastTicket = m_load.begin();
    return m_lastTicket;
}

bool MarketingRecordListState::takeLoad(Ticket ticket, JsonList records)
{
    if (!m_load.isCurrent(ticket))
        return false;
    // A status confirmed while load 4 was the newest is written into answer 4 and kept; answer 5
    // began later, so it drops the entry and stands as received.
    for (auto it = m_confirmed.begin(); it != m_confirmed.end();) {
        if (ticket > it->lastLoad) {
            it = m_confirmed.erase(it);
            continue;
        }
        applyStatus(records, it.key(), it->status);
        ++it;
    }
    return m_load.succeed(ticket, std::move(records));
}

bool MarketingRecordListState::failLoad(Ticket ticket, const QString& error) { return m_load.fail(ticket, error); }

bool MarketingRecordListState::beginToggle(const QString& id)
{
    if (m_toggling.contains(id))
        return false;
    m_toggling.insert(id);
    return true;
}

void MarketingRecordListState::confirmStatus(const QString& id, const QString& status)
{
    m_confirmed.insert(id, { status, m_lastTicket });
    if (JsonList* shown = m_load.edit())
        applyStatus(*shown, id, status);
}

void MarketingRecordListState::applyStatus(JsonList& records, const QString& id, const QString& status) const
{
    for (QJsonObject& record : records) {
        if (marketingRecordId(record) == id)
            record.insert(QStringLiteral("status"), status);
    }
}

} // namespace oravela
