/*
 * Holds which guides are ticked for one batch and answers what else may join it. The ids in tick
 * order are the only state; the guides themselves come in with each call, as the loaded list and
 * the part of it that is shown. The first id leads to the anchor guide, and the insurer and type
 * of that guide decide what can be added. After the list is reloaded, `keepListed` has to run so
 * that the anchor can still be found in it.
 */
#include "features/convenios/models/tiss_guide_selection.h"

#include <algorithm>

namespace oravela {

QString tissGuideId(const QJsonObject& guide) { return jsonIdAsString(guide.value(u"id")).value_or(QString()); }

bool tissGuideReady(const QJsonObject& guide) { return readText(guide, u"status") == u"ready"; }

bool sameTissBatch(const QJsonObject& a, const QJsonObject& b)
{
    return jsonIdAsString(a.value(u"health_insurer_id")) == jsonIdAsString(b.value(u"health_insurer_id"))
        && readText(a, u"type") == readText(b, u"type");
}

bool TissGuideSelection::contains(const QJsonObject& guide) const { return m_ids.contains(tissGuideId(guide)); }

std::optional<QJsonObject> TissGuideSelection::anchor(const JsonList& guides) const
{
    if (m_ids.isEmpty())
        return std::nullopt;
    for (const QJsonObject& guide : guides) {
        if (tissGuideId(guide) == m_ids.first())
            return guide;
    }
    return std::nullopt;
}

bool TissGuideSelection::canTick(const QJsonObject& guide, const JsonList& guides) const
{
    if (!tissGuideReady(guide))
        return false;
    // A ticked ready guide stays tickable whatever the limit, which `titleBoxState` relies on to
    // count it.
    if (contains(guide) || m_ids.isEmpty())
        return true;
    // If the anchor is not in the loaded list its batch is unknown, and no further guide can be
    // ticked.
    const std::optional<QJsonObject> first = anchor(guides);
    return first && sameTissBatch(*first, guide) && m_ids.size() < batchLimit;
}

void TissGuideSelection::toggle(const QJsonObject& guide, const JsonList& guides)
{
    const QString id = tissGuideId(guide);
    // Unticking does not go through `canTick`, so a guide that is no longer ready can still be
    // removed.
    if (m_ids.contains(id))
        m_ids.removeAll(id);
    else if (canTick(guide, guides))
        m_ids.append(id);
}

std::optional<QJsonObject> TissGuideSelection::referenceFor(const JsonList& shown, const JsonList& guides) const
{
    // The anchor is looked up in the loaded list, not the shown one, because a filter may hide it.
    if (!m_ids.isEmpty())
        return anchor(guides);
    for (const QJsonObject& guide : shown) {
        if (tissGuideReady(guide))
            return guide;
    }
    return std::nullopt;
}

void TissGuideSelection::tickAll(bool value, const JsonList& shown, const JsonList& guides)
{
    if (!value) {
        m_ids.clear();
        return;
    }
    const std::optional<QJsonObject> reference = referenceFor(shown, guides);
    if (!reference)
        return;
    for (const QJsonObject& guide : shown) {
        // The limit is checked before each guide: with 98 ticked and 5 more that fit, the first 2
        // shown are added.
        if (m_ids.size() >= batchLimit)
            break;
        if (tissGuideReady(guide) && sameTissBatch(*reference, guide) && !contains(guide))
            m_ids.append(tissGuideId(guide));
    }
}

QStringList TissGuideSelection::bulkIds(const JsonList& shown, const JsonList& guides) const
{
    QStringList ids;
    const std::optional<QJsonObject> reference = referenceFor(shown, guides);
    if (!reference)
        return ids;
    for (const QJsonObject& guide : shown) {
        if (tissGuideReady(guide) && sameTissBatch(*reference, guide))
            ids.append(tissGuideId(guide));
    }
    return ids;
}

Qt::CheckState TissGuideSelection::titleBoxState(const JsonList& shown, const JsonList& guides) const
{
    qsizetype tickable = 0;
    qsizetype ticked = 0;
    for (const QJsonObject& guide : shown) {
        // At the limit, unticked guides stop counting: with 150 of one batch shown and 100 of them
        // ticked, 100 of 100 are ticked, the box is full and the next click clears.
        if (!canTick(guide, guides))
            continue;
        ++tickable;
        ticked += contains(guide) ? 1 : 0;
    }
    if (ticked == 0 || tickable == 0)
        return Qt::Unchecked;
    return ticked == tickable ? Qt::Checked : Qt::PartiallyChecked;
}

void TissGuideSelection::toggleAll(const JsonList& shown, const JsonList& guides)
{
    tickAll(titleBoxState(shown, guides) != Qt::Checked, shown, guides);
}

void TissGuideSelection::toggleBulk(const JsonList& shown, const JsonList& guides)
{
    const QStringList bulk = bulkIds(shown, guides);
    // `all_of` is true for an empty list. Without the first test, a filter hiding the whole batch
    // would make this click clear the hidden ticks.
    const bool all = !bulk.isEmpty()
        && std::all_of(bulk.cbegin(), bulk.cend(), [this](const QString& id) { return m_ids.contains(id); });
    tickAll(!all, shown, guides);
}

void TissGuideSelection::keepListed(const JsonList& guides)
{
    QStringList kept;
    // Going through the ids first keeps the tick order, so the earliest remaining one is the
    // anchor; the break keeps an id from being added twice.
    for (const QString& id : std::as_const(m_ids)) {
        for (const QJsonObject& guide : guides) {
            if (tissGuideId(guide) == id && tissGuideReady(guide)) {
                kept.append(id);
                break;
            }
        }
    }
    m_ids = kept;
}

JsonList TissGuideSelection::tickedGuides(const JsonList& guides) const
{
    JsonList ticked;
    for (const QJsonObject& guide : guides) {
        if (contains(guide))
            ticked.append(guide);
    }
    return ticked;
}

} // namespace oravela
