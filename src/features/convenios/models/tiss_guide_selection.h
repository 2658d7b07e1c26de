#pragma once

#include "core/json/json_read.h"

#include <QStringList>

#include <optional>

namespace oravela {

// The ready guides ticked to make one batch: all of one insurer and one guide type, at most 100. The ids are
// kept in the order they were ticked; the first still ticked fixes the insurer and type.
class TissGuideSelection
{
public:
    static constexpr int batchLimit = 100;

    const QStringList& ids() const { return m_ids; }
    bool isEmpty() const { return m_ids.isEmpty(); }
    bool contains(const QJsonObject& guide) const;

    // The earliest ticked guide still ticked, among `guides` (the loaded list).
    std::optional<QJsonObject> anchor(const JsonList& guides) const;
    bool canTick(const QJsonObject& guide, const JsonList& guides) const;
    void toggle(const QJsonObject& guide, const JsonList& guides);
    // With false, clears everything (also guides the filter hides). With true, ticks the shown ready guides
    // of the anchor's batch, or of the first shown ready guide's when nothing is ticked, up to the limit.
    void tickAll(bool value, const JsonList& shown, const JsonList& guides);
    // The shown ready guides of the batch the selection would take, without the limit.
    QStringList bulkIds(const JsonList& shown, const JsonList& guides) const;
    // The title box of the table over the shown guides that can be ticked: ticked when all of them are, partly
    // when some are, empty when none are (or none can be).
    Qt::CheckState titleBoxState(const JsonList& shown, const JsonList& guides) const;
    // The title box clicked: clears when it is ticked, else (also partly ticked) ticks all.
    void toggleAll(const JsonList& shown, const JsonList& guides);
    // Clears when every one of the bulk ids is ticked, else ticks them all.
    void toggleBulk(const JsonList& shown, const JsonList& guides);
    // After a reload: only guides still listed and ready stay ticked.
    void keepListed(const JsonList& guides);
    void clear() { m_ids.clear(); }

    // The ticked guides of `guides`, in the list's order.
    JsonList tickedGuides(const JsonList& guides) const;

private:
    std::optional<QJsonObject> referenceFor(const JsonList& shown, const JsonList& guides) const;

    QStringList m_ids;
};

// Two guides go into one batch when both their insurer and their type are the same.
bool sameTissBatch(const QJsonObject& a, const QJsonObject& b);
bool tissGuideReady(const QJsonObject& guide);
QString tissGuideId(const QJsonObject& guide);

} // namespace oravela
