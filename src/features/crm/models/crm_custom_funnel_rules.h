#pragma once

#include "core/json/json_read.h"

#include <QDate>
#include <QJsonObject>
#include <QString>

#include <optional>
#include <utility>

namespace oravela {

// The rules of the clinic's own funnels, without widgets: the hub's layout, the counts' words, the card's
// return date and the body of a card edit.

// More than six funnels of a kind turn the hub's chips into a grid of tiles.
bool crmFunnelHubUsesGrid(int funnelCount);
// Tiles of the grid per row at this width: one per 320 px, from 1 to 4.
int crmFunnelGridColumns(int width);
// The width of each tile when `columns` tiles share the row 12 px apart.
int crmFunnelTileWidth(int width, int columns);

// "lead" for a funnel of leads, "paciente" for any other kind.
QString crmFunnelNoun(const QString& kind);
// "1 lead", "0 leads", "5 pacientes".
QString crmFunnelCountText(int count, const QString& noun);
// The confirmation of deleting a funnel, naming what stays in the system.
QString crmFunnelDeleteText(const QString& name, const QString& noun);
// The cards of every stage of a board.
int crmFunnelCardTotal(const JsonList& stages);

// The positions two columns take when they trade places, the first one's then its neighbour's: each other's
// stored positions; board places when those are tied or missing, so the trade still moves them.
std::pair<QJsonValue, QJsonValue> crmFunnelStageSwapPositions(const JsonList& stages, int index, int neighbour);

// The card's return day: `due_date` read as the calendar day it starts with; none when absent or unreadable.
std::optional<QDate> crmFunnelCardDueDate(const QJsonObject& card);
// What a card edit sends: both keys always, null clearing the field.
QJsonObject crmFunnelCardEditBody(const QString& note, std::optional<QDate> due);

} // namespace oravela
