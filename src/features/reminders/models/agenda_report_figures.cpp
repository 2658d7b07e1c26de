/*
 * Turns the report's JSON into ranges, chart input and display text for the dialog, with no state
 * and no widgets. Chart figures that cannot be read become 0 or a gap, so one bad entry does not
 * cost the whole chart. Counts shown as text take the stricter path through agendaCount() and
 * agendaCountText(), which keeps an unknown count apart from a real 0.
 */
#include "features/reminders/models/agenda_report_figures.h"

#include "core/json/json_read.h"

#include <cmath>
#include <limits>

namespace oravela {

AgendaReportRange agendaReportRange(AgendaReportPeriod period, const QDate& today, const AgendaReportRange& current)
{
    // Both bounds belong to the period, so seven days reach back only six: on 30 June they run
    // from 24 to 30 June, and thirty days start on 1 June. The month ends today, not on its last
    // day.
    switch (period) {
    case AgendaReportPeriod::today:
        return { today, today };
    case AgendaReportPeriod::days7:
        return { today.addDays(-6), today };
    case AgendaReportPeriod::days30:
        return { today.addDays(-29), today };
    case AgendaReportPeriod::month:
        return { QDate(today.year(), today.month(), 1), today };
    case AgendaReportPeriod::custom:
        break;
    }
    return current;
}

QList<AgendaChartEntry> agendaChartEntries(const QJsonArray& list)
{
    QList<AgendaChartEntry> entries;
    for (const QJsonValue& value : list) {
        const QJsonObject entry = value.toObject();
        const auto count = jsonWholePart(entry.value(u"count"));
        // Checked before the cast, since a count beyond the range of int would come out as a
        // different number. The entry stays in the list with 0.
        const bool fits
            = count && *count >= std::numeric_limits<int>::min() && *count <= std::numeric_limits<int>::max();
        entries.append({ fits ? int(*count) : 0, readText(entry, u"label", QStringLiteral("—")) });
    }
    return entries;
}

QList<AgendaChartEntry> agendaChartShares(const QJsonArray& list, int total)
{
    // Keeps the first six in the order sent, without sorting.
    QList<AgendaChartEntry> entries = agendaChartEntries(list).mid(0, 6);
    if (entries.isEmpty())
        return entries;
    // Wider than int, because six large counts can add up to more than an int holds.
    long long shown = 0;
    for (const auto& entry : entries)
        shown += entry.count;
    // With a total of 50 and 42 in the listed entries, "Outros" gets 8. If the entries reach or
    // exceed the total, no slice is added.
    if (total - shown > 0)
        entries.append({ int(total - shown), QStringLiteral("Outros") });
    return entries;
}

AgendaChartLines agendaChartLines(const QJsonArray& points)
{
    AgendaChartLines chart;
    for (const QJsonValue& point : points)
        chart.labels.append(readText(point.toObject(), u"label"));
    if (points.isEmpty())
        return chart;
    // Only the first point decides which series exist; a name that first turns up in a later point
    // is not drawn.
    const QStringList names = readMap(points.first().toObject(), u"values").keys();
    for (const QString& name : names) {
        QList<std::optional<double>> values;
        for (const QJsonValue& point : points) {
            const QJsonValue value = readMap(point.toObject(), u"values").value(name);
            // A gap keeps its place, so values stay lined up with the labels: 3, null, 5 becomes
            // 3, nothing, 5.
            values.append(value.isDouble() ? std::optional<double>(value.toDouble()) : std::nullopt);
        }
        chart.lines.append({ name, values });
    }
    return chart;
}

int agendaFigure(const QJsonObject& summary, QStringView key)
{
    const auto value = jsonWholePart(summary.value(key));
    if (!value || *value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max())
        return 0;
    return int(*value);
}

std::optional<int> agendaCount(const QJsonObject& summary, QStringView key, std::optional<int> absentAs)
{
    const QJsonValue value = summary.value(key);
    // Only a missing key takes `absentAs`. A JSON null is present and goes through the checks
    // below.
    if (value.isUndefined())
        return absentAs;
    const auto whole = jsonWholePart(value);
    // A fraction is no count either: 2.5 appointments were not read right.
    if (!whole || double(*whole) != value.toDouble() || *whole < 0 || *whole > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(*whole);
}

QString agendaCountText(std::optional<int> count) { return count ? QString::number(*count) : QString::fromUtf8("—"); }

QString agendaRateText(double rate)
{
    // `rate` is already in percent. One decimal is kept when it is not whole, so 12.04 shows as
    // "12.0%".
    const bool whole = std::floor(rate) == rate;
    return QString::number(rate, 'f', whole ? 0 : 1) + u'%';
}

QString agendaRangeText(const AgendaReportRange& range)
{
    const QString format = QStringLiteral("dd/MM/yy");
    return range.from.toString(format) + QStringLiteral(" – ") + range.to.toString(format);
}

} // namespace oravela
