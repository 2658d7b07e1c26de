#pragma once

#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace oravela {

// The user's order and hidden cards, and the dashboard's edit mode (never stored).
struct DashboardLayoutState
{
    QStringList order;
    QSet<QString> hidden;
    bool editMode = false;
    bool loaded = false;
    QString source = QStringLiteral("default");
    bool profileHasDefault = false;

    static DashboardLayoutState initial();
    bool operator==(const DashboardLayoutState&) const = default;
};

namespace DashboardLayout {

// The known ids of a stored list, in its order; nullopt when the value is not a list.
std::optional<QStringList> ids(const QJsonValue& value);
// `order` with every id of `ids` that it lacks put after its nearest predecessor in `ids`.
QStringList mergeOrder(const QStringList& order, const QStringList& ids);
// A stored layout turned into the state; `source` replaces the record's own when given.
DashboardLayoutState apply(
    const DashboardLayoutState& current, const QJsonObject& record, const std::optional<QString>& source);
QStringList visibleOrder(const DashboardLayoutState& state, const QStringList& offered);
QStringList hiddenAvailable(const DashboardLayoutState& state, const QStringList& offered);
// The order after the visible cards were rearranged: hidden cards next, then those not offered now.
QStringList orderFromVisible(const DashboardLayoutState& state, const QStringList& visible);
// The visible ids after one block moved; `newIndex` counts positions before the block is taken out.
QStringList reorderedBlocks(int oldIndex, int newIndex, QList<QStringList> blocks);
// {"order": [...], "hidden": [...]}.
QJsonObject record(const QStringList& order, const QStringList& hidden);
QStringList hiddenList(const DashboardLayoutState& state);

// The grid's blocks: runs of key figures, pairs of adjacent charts, today's appointments beside the alerts.
QList<QStringList> collapseToBlocks(const QStringList& visible);
QString blockKey(const QStringList& block);

} // namespace DashboardLayout

} // namespace oravela
