/*
 * Works out sizes, wording and request values for custom funnels from plain arguments, with no
 * state kept between calls. The layout functions chain: the column count found for a width goes
 * into the tile width. The text functions share the noun picked from the funnel's kind, and the
 * rest read or build the JSON of boards and cards.
 */
#include "features/crm/models/crm_custom_funnel_rules.h"

#include "core/time/service_instant.h"

#include <QJsonArray>

#include <algorithm>

namespace oravela {

bool crmFunnelHubUsesGrid(int funnelCount) { return funnelCount > 6; }

// Whole division drops the remainder: 1000 px gives 3 columns, 200 px gives 0 raised to 1, and
// 1600 px gives 5 cut to 4.
int crmFunnelGridColumns(int width) { return std::clamp(width / 320, 1, 4); }

int crmFunnelTileWidth(int width, int columns)
{
    // At least one column, so the division below cannot be by zero.
    const int shown = std::max(1, columns);
    // The gaps number one less than the tiles: 1000 px in 3 columns is (1000 - 24) / 3 = 325. A
    // row narrower than its gaps gives 0, not a negative width.
    return std::max(0, (width - (shown - 1) * 12) / shown);
}

QString crmFunnelNoun(const QString& kind)
{
    return kind == u"lead" ? QStringLiteral("lead") : QStringLiteral("paciente");
}

QString crmFunnelCountText(int count, const QString& noun)
{
    // Only exactly 1 is singular. The plural is a bare "s", so a noun must form its plural that
    // way.
    return QString::number(count) + u' ' + noun + (count == 1 ? QString() : QStringLiteral("s"));
}

QString crmFunnelDeleteText(const QString& name, const QString& noun)
{
    return QStringLiteral("O funil \"") + name + QStringLiteral("\" e as colunas dele somem. Os ") + noun
        + QStringLiteral("s continuam no sistema e nos outros funis.");
}

int crmFunnelCardTotal(const JsonList& stages)
{
    int total = 0;
    // A stage without a "cards" array reads as an empty one and adds nothing.
    for (const QJsonObject& stage : stages)
        total += int(stage.value(u"cards").toArray().size());
    return total;
}

std::pair<QJsonValue, QJsonValue> crmFunnelStageSwapPositions(const JsonList& stages, int index, int neighbour)
{
    // An index outside the list reads as an empty object, so its position is undefined and the
    // board places are used.
    const QJsonValue own = stages.value(index).value(u"position");
    const QJsonValue other = stages.value(neighbour).value(u"position");
    const auto present = [](const QJsonValue& value) { return !value.isUndefined() && !value.isNull(); };
    // Stored positions may have gaps or start anywhere: only they keep the other columns where they are.
    if (present(own) && present(other) && own != other)
        return { other, own };
    // Stored 10 and 40 come back as 40 and 10. Two columns both stored at 10, at places 1 and 2,
    // come back as 2 and 1.
    return { QJsonValue(neighbour), QJsonValue(index) };
}

std::optional<QDate> crmFunnelCardDueDate(const QJsonObject& card) { return parseServiceDate(card.value(u"due_date")); }

QJsonObject crmFunnelCardEditBody(const QString& note, std::optional<QDate> due)
{
    // A note of spaces alone trims to nothing and clears the description; an invalid date clears
    // the day just as a missing one does.
    const QString trimmed = note.trimmed();
    return { { "description", trimmed.isEmpty() ? QJsonValue() : QJsonValue(trimmed) },
        { "due_date", due && due->isValid() ? QJsonValue(due->toString(Qt::ISODate)) : QJsonValue() } };
}

} // namespace oravela
