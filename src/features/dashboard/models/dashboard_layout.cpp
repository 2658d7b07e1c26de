/*
 * Turns a stored card order and hidden list into what the dashboard grid shows, and back into a
 * record to store. A record goes through apply into the state, visibleOrder narrows that to the
 * cards offered now, and collapseToBlocks groups the result. After a move, reorderedBlocks
 * flattens the blocks to ids and orderFromVisible adds the cards that were not shown, so that no
 * card loses its place in the saved order. Nothing is kept between calls: each function returns a
 * new value.
 */
#include "features/dashboard/models/dashboard_layout.h"

#include "features/dashboard/models/dashboard_card_id.h"

#include <QJsonArray>

#include <algorithm>

namespace oravela {

namespace {

bool dashboardBlockAll(const QStringList& block, bool (*test)(const QString&))
{
    return std::all_of(block.begin(), block.end(), test);
}

bool dashboardIsAppointmentCard(const QString& id)
{
    return id == u"appointments_today" || id == u"appointments_upcoming";
}

// Whether `id` joins the block started last.
bool dashboardJoinsBlock(const QStringList& last, const QString& id)
{
    // Key figures are tested before the size cap below, so their run can grow to any length while
    // charts and the other pairs stop at two.
    if (DashboardCardId::isKpi(id))
        return dashboardBlockAll(last, DashboardCardId::isKpi);
    if (last.size() >= 2)
        return false;
    if (DashboardCardId::isChart(id))
        return dashboardBlockAll(last, DashboardCardId::isChart);
    // The upcoming list would pair with today's like a chart row; it is never offered.
    if (id == u"appointments_upcoming" || (last.first() == u"appointments_upcoming" && id == u"appointments_today"))
        return dashboardBlockAll(last, dashboardIsAppointmentCard);
    if (DashboardCardId::isTopRow(id))
        return dashboardBlockAll(last, DashboardCardId::isTopRow);
    return false;
}

} // namespace

DashboardLayoutState DashboardLayoutState::initial()
{
    DashboardLayoutState state;
    state.order = DashboardCardId::defaultOrder();
    return state;
}

namespace DashboardLayout {

std::optional<QStringList> ids(const QJsonValue& value)
{
    // nullopt and an empty list stay distinct here, though apply answers both with the default
    // order.
    if (!value.isArray())
        return std::nullopt;
    QStringList known;
    for (const QJsonValue& item : value.toArray()) {
        // An entry that is not a string is compared by its text form. Duplicates pass through;
        // mergeOrder drops them later.
        const QString id = item.isString() ? item.toString() : item.toVariant().toString();
        if (DashboardCardId::isKnown(id))
            known << id;
    }
    return known;
}

// With order [C, A] and ids [A, B, C, D], the first loop keeps [C, A]; B then goes after A, and D
// after C, giving [C, D, A, B].
QStringList mergeOrder(const QStringList& order, const QStringList& ids)
{
    QStringList result;
    for (const QString& id : order) {
        if (ids.contains(id) && !result.contains(id))
            result << id;
    }
    for (int i = 0; i < ids.size(); ++i) {
        if (result.contains(ids[i]))
            continue;
        // Stays 0 only for the first id: by the time a later one is handled, the id before it in
        // `ids` is already in the result.
        int insertAt = 0;
        for (int back = i - 1; back >= 0; --back) {
            const qsizetype at = result.indexOf(ids[back]);
            if (at >= 0) {
                insertAt = int(at) + 1;
                break;
            }
        }
        result.insert(insertAt, ids[i]);
    }
    return result;
}

DashboardLayoutState apply(
    const DashboardLayoutState& current, const QJsonObject& record, const std::optional<QString>& source)
{
    // Starting from the current state keeps editMode, which no record carries.
    DashboardLayoutState next = current;
    std::optional<QStringList> order = ids(record.value(u"order"));
    if (!order || order->isEmpty())
        order = DashboardCardId::defaultOrder();
    // Cards that the stored order lacks are placed by their default neighbours instead of being
    // lost.
    next.order = mergeOrder(*order, DashboardCardId::defaultOrder());
    // A missing or malformed hidden list hides nothing; the previous hidden set is replaced, not
    // merged.
    const QStringList hidden = ids(record.value(u"hidden")).value_or(QStringList());
    next.hidden = QSet<QString>(hidden.begin(), hidden.end());
    next.loaded = true;
    const QJsonValue recordSource = record.value(u"source");
    next.source = source ? *source : (recordSource.isString() ? recordSource.toString() : QStringLiteral("default"));
    // Only a JSON true raises the flag; any other value leaves what the current state had.
    if (record.value(u"profile_has_default").toBool(false) && record.value(u"profile_has_default").isBool())
        next.profileHasDefault = true;
    return next;
}

QStringList visibleOrder(const DashboardLayoutState& state, const QStringList& offered)
{
    QStringList visible;
    // Merging with the offered cards drops those not offered and adds those the order lacks,
    // before the hidden ones are taken out.
    for (const QString& id : mergeOrder(state.order, offered)) {
        if (!state.hidden.contains(id))
            visible << id;
    }
    return visible;
}

QStringList hiddenAvailable(const DashboardLayoutState& state, const QStringList& offered)
{
    QStringList hidden;
    // The result follows the order of `offered`, not the user's.
    for (const QString& id : offered) {
        if (state.hidden.contains(id))
            hidden << id;
    }
    return hidden;
}

// With order [A, B, C, D], B hidden, C not offered and visible now [D, A], the result is [D, A, B,
// C].
QStringList orderFromVisible(const DashboardLayoutState& state, const QStringList& visible)
{
    QStringList order = visible;
    for (const QString& id : state.order) {
        if (state.hidden.contains(id) && !order.contains(id))
            order << id;
    }
    for (const QString& id : state.order) {
        if (!order.contains(id))
            order << id;
    }
    return order;
}

QStringList reorderedBlocks(int oldIndex, int newIndex, QList<QStringList> blocks)
{
    if (oldIndex < 0 || oldIndex >= blocks.size())
        return {};
    // Taking the block out shifts the later ones down by one. Moving block 0 of [a][b][c] to
    // position 2 gives target 1, hence [b][a][c].
    const int target = oldIndex < newIndex ? newIndex - 1 : newIndex;
    QStringList moved = blocks.takeAt(oldIndex);
    // The clamp uses the size after removal, so a position past the end puts the block last.
    blocks.insert(std::clamp(target, 0, int(blocks.size())), moved);
    QStringList visible;
    for (const QStringList& block : blocks)
        visible << block;
    return visible;
}

QJsonObject record(const QStringList& order, const QStringList& hidden)
{
    return QJsonObject { { QStringLiteral("order"), QJsonArray::fromStringList(order) },
        { QStringLiteral("hidden"), QJsonArray::fromStringList(hidden) } };
}

QStringList hiddenList(const DashboardLayoutState& state)
{
    QStringList hidden;
    for (const QString& id : state.order) {
        if (state.hidden.contains(id))
            hidden << id;
    }
    // Hidden ids that the order does not hold are still listed, or storing the record would unhide
    // them.
    for (const QString& id : DashboardCardId::knownIds()) {
        if (state.hidden.contains(id) && !hidden.contains(id))
            hidden << id;
    }
    return hidden;
}

// Compares each card with the last block only and never reorders: four adjacent charts make two
// pairs, and a card of another kind between two charts keeps them apart. Each block starts with
// one id, which dashboardJoinsBlock relies on when it reads the first.
QList<QStringList> collapseToBlocks(const QStringList& visible)
{
    QList<QStringList> blocks;
    for (const QString& id : visible) {
        if (!blocks.isEmpty() && dashboardJoinsBlock(blocks.last(), id))
            blocks.last() << id;
        else
            blocks << QStringList { id };
    }
    return blocks;
}

// The key depends on the members and their order, so a block that gains, loses or swaps a card
// gets a new key.
QString blockKey(const QStringList& block) { return QStringLiteral("block_") + block.join(QLatin1Char('_')); }

} // namespace DashboardLayout

} // namespace oravela
