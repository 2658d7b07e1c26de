/*
 * Describes the dashboard's charts and turns their data into labels, percentages and routes. The
 * table ties a card id to its overview series, periods and texts, and the lookups by id read from
 * it. The other functions keep no state. The route builders take one item of a series and return
 * an empty string when the field they need is missing or unusable, so an empty result means the
 * item leads nowhere.
 */
#include "features/dashboard/models/dashboard_chart_definition.h"

#include "core/json/json_read.h"
#include "core/routing/route_location.h"

#include <QJsonArray>
#include <QLocale>

#include <cmath>

namespace oravela {

namespace {

const QString dashboardChartDayFormat = QStringLiteral("yyyy-MM-dd");

struct DashboardChartRow
{
    const char* cardId;
    DashboardChartDefinition definition;
};

// The number in a card id is no guide to its period: chart_new_patients_6m reads
// new_patients_last_3_months and lists 3, 6 and 12 months. Periods count months when the flag
// after the series key is true, otherwise days.
const QList<DashboardChartRow>& dashboardChartTable()
{
    static const QList<DashboardChartRow> table {
        { "chart_appointments_14d",
            { "appointments", "appointments_last_14_days", false, 14, { 7, 14, 30, 60, 90 }, "Consultas por dia",
                QString::fromUtf8("Volume diário de consultas não canceladas · clique para filtrar") } },
        { "chart_new_patients_6m",
            { "new_patients", "new_patients_last_3_months", true, 3, { 3, 6, 12 }, "Novos pacientes",
                QString::fromUtf8("Cadastros por mês · clique para filtrar") } },
        { "chart_appointments_status_7d",
            { "appointments_status", "appointments_by_status_7_days", false, 7, { 7, 14, 30, 60, 90 },
                "Consultas por status", QString::fromUtf8("Distribuição no período · clique para filtrar") } },
        { "chart_financial_6m",
            { "financial", "financial_last_6_months", true, 6, { 3, 6, 12 }, "Financeiro",
                QString::fromUtf8("Receitas a receber por vencimento · quitado vs em aberto · clique para filtrar") } },
    };
    return table;
}

QString dashboardDayKey(const QDate& day) { return day.toString(dashboardChartDayFormat); }

// The pt_BR number with `decimals` at most, halves away from zero.
QString dashboardAxisNumber(double value, int decimals)
{
    // Rounding before formatting settles what happens to halves: 1.25 with one decimal is scaled
    // to 12.5, rounded to 13 and written "1,3".
    const double scale = std::pow(10.0, decimals);
    const double rounded = std::round(value * scale) / scale;
    QLocale locale(QLocale::Portuguese, QLocale::Brazil);
    QString text = locale.toString(rounded, 'f', decimals);
    // A whole number loses its decimal, so "2,0" becomes "2". The test fits one decimal, the most
    // formatFinancialAxis() asks for; "2,00" would not match.
    if (decimals > 0 && text.endsWith(QStringLiteral(",0")))
        text.chop(2);
    return text;
}

} // namespace

// There is no singular form, as the shortest periods in the table are 3 months and 7 days.
QString DashboardChartDefinition::optionLabel(int period) const
{
    return QString::number(period) + (monthly ? QStringLiteral(" meses") : QStringLiteral(" dias"));
}

std::optional<DashboardChartDefinition> dashboardChartDefinition(const QString& cardId)
{
    for (const DashboardChartRow& row : dashboardChartTable()) {
        if (cardId == QLatin1String(row.cardId))
            return row.definition;
    }
    return std::nullopt;
}

const QStringList& dashboardChartIds()
{
    static const QStringList ids = [] {
        QStringList all;
        for (const DashboardChartRow& row : dashboardChartTable())
            all << QString::fromLatin1(row.cardId);
        return all;
    }();
    return ids;
}

// A series that is absent, null or not an array counts as unavailable, and so does an empty array,
// which keeps a chart with nothing to draw from being offered.
bool dashboardChartAvailable(const QString& cardId, const QJsonObject& charts)
{
    const std::optional<DashboardChartDefinition> definition = dashboardChartDefinition(cardId);
    if (!definition)
        return false;
    const QJsonValue series = charts.value(definition->overviewKey);
    return series.isArray() && !series.toArray().isEmpty();
}

// Takes exactly a year and a month: a full date splits into three parts and is refused.
std::optional<std::pair<QDate, QDate>> dashboardMonthRange(const QString& month)
{
    const QStringList parts = month.split(QLatin1Char('-'));
    if (parts.size() != 2)
        return std::nullopt;
    bool yearOk = false;
    bool monthOk = false;
    const int year = parts[0].toInt(&yearOk);
    const int number = parts[1].toInt(&monthOk);
    if (!yearOk || !monthOk || number < 1 || number > 12)
        return std::nullopt;
    const QDate first(year, number, 1);
    // QDate has no year 0, so such a month passes the checks above and is stopped here.
    if (!first.isValid())
        return std::nullopt;
    // One month forward and one day back finds the last day without a table of month lengths:
    // February ends on 28 or 29, and December goes through the next January.
    return std::pair { first, first.addMonths(1).addDays(-1) };
}

// Today is one of the days counted, hence the minus one: 7 days on the 20th run from the 14th to
// the 20th.
std::pair<QDate, QDate> dashboardLastDays(int days, const QDate& today)
{
    return { today.addDays(-(days - 1)), today };
}

// When the range crosses into another year, both ends show theirs, not just the later one.
QString dashboardRangeLabel(const QDate& from, const QDate& to)
{
    const QString format = from.year() == to.year() ? QStringLiteral("dd/MM") : QStringLiteral("dd/MM/yy");
    return from.toString(format) + QString::fromUtf8(" – ") + to.toString(format);
}

// The unit is chosen by magnitude, so negative amounts are scaled the same way. 1250000 gives "R$
// 1,3 mi" and 1500 gives "R$ 2 mil", since thousands carry no decimals.
QString formatFinancialAxis(double reais)
{
    const double magnitude = std::abs(reais);
    if (magnitude >= 1000000)
        return QStringLiteral("R$ ") + dashboardAxisNumber(reais / 1000000, 1) + QStringLiteral(" mi");
    if (magnitude >= 1000)
        return QStringLiteral("R$ ") + dashboardAxisNumber(reais / 1000, 0) + QStringLiteral(" mil");
    return QStringLiteral("R$") + QChar(0x00A0) + dashboardAxisNumber(reais, 0);
}

// Halves go up: 1 of 8 is 12.5 and gives 13. Each share is rounded on its own, so three equal ones
// give 33 each and add up to 99. A total of zero gives 0 instead of a division by zero.
int dashboardPercentOf(qint64 count, qint64 total)
{
    if (total <= 0)
        return 0;
    return int(std::floor(double(count) * 100.0 / double(total) + 0.5));
}

QString appointmentsBarRoute(const QJsonObject& item)
{
    const std::optional<QString> date = readOptionalText(item, u"date");
    if (!date || date->isEmpty())
        return {};
    return QStringLiteral("/agenda?date=") + encodeQueryComponent(*date) + QStringLiteral("&view=day");
}

// The patient list is filtered by creation day, so the month is widened to its first and last day;
// text that dashboardMonthRange() refuses gives no route.
QString patientsPointRoute(const QJsonObject& item)
{
    const auto range = dashboardMonthRange(readText(item, u"month"));
    if (!range)
        return {};
    return QStringLiteral("/pacientes?created_from=") + dashboardDayKey(range->first) + QStringLiteral("&created_to=")
        + dashboardDayKey(range->second) + QStringLiteral("&sort=created_at&order=desc");
}

// A slice carries only its status, so the caller passes the period the chart covers.
QString statusSliceRoute(const QJsonObject& item, const QDate& from, const QDate& to)
{
    const std::optional<QString> status = readOptionalText(item, u"status");
    if (!status || status->isEmpty())
        return {};
    return QStringLiteral("/agenda?from=") + dashboardDayKey(from) + QStringLiteral("&to=") + dashboardDayKey(to)
        + QStringLiteral("&status=") + encodeQueryComponent(*status) + QStringLiteral("&view=week");
}

// The month goes through encoded but unparsed, unlike in patientsPointRoute(). With paid false the
// route sets no status and filters by income alone.
QString financialBarRoute(const QJsonObject& item, bool paid)
{
    const std::optional<QString> month = readOptionalText(item, u"month");
    if (!month || month->isEmpty())
        return {};
    return QStringLiteral("/financeiro?month=") + encodeQueryComponent(*month)
        + (paid ? QStringLiteral("&status=paid&type=income") : QStringLiteral("&type=income"));
}

} // namespace oravela
