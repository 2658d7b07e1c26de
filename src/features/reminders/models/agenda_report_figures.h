#pragma once

#include <QDate>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace oravela {

// The period choices of the agenda report, in the order of their chips.
enum class AgendaReportPeriod { today, days7, days30, month, custom };

struct AgendaReportRange
{
    QDate from;
    QDate to;

    bool operator==(const AgendaReportRange&) const = default;
};

// The days a preset covers on the clinic's `today` (a custom period keeps `current`). Calendar days, so a
// change of daylight saving time never moves a bound.
AgendaReportRange agendaReportRange(AgendaReportPeriod period, const QDate& today, const AgendaReportRange& current);

// One slice or ranking line: (count, label), "—" for a missing label.
struct AgendaChartEntry
{
    int count = 0;
    QString label;

    bool operator==(const AgendaChartEntry&) const = default;
};

QList<AgendaChartEntry> agendaChartEntries(const QJsonArray& list);
// The first six entries and, when the total leaves some over, "Outros" with the rest.
QList<AgendaChartEntry> agendaChartShares(const QJsonArray& list, int total);

// A line chart's input: the x labels and, per series (named by the first point), one value per label
// (nothing for a gap).
struct AgendaChartLines
{
    QStringList labels;
    QList<std::pair<QString, QList<std::optional<double>>>> lines;
};

AgendaChartLines agendaChartLines(const QJsonArray& points);

// Whole figures of the summary: cut toward zero, 0 when missing.
int agendaFigure(const QJsonObject& summary, QStringView key);
// A count of the summary: a whole number from 0 up; nothing when it cannot be read. A key the service left out
// reads as `absentAs`.
std::optional<int> agendaCount(const QJsonObject& summary, QStringView key, std::optional<int> absentAs = std::nullopt);
// The count as shown: "—" when it is not known, never 0.
QString agendaCountText(std::optional<int> count);
// "12%", "12.5%".
QString agendaRateText(double rate);
// The period chip: "dd/MM/yy – dd/MM/yy".
QString agendaRangeText(const AgendaReportRange& range);

} // namespace oravela
