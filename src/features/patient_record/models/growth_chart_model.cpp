/*
 * Turns a growth record, a JSON object keyed by indicator, into what a chart shows: the measured
 * points, the reference curves, the indicator to open on, the texts and the axis window. The fixed
 * indicator list drives the lookup, the units and the fallback order. List order matters
 * throughout: the last point is taken as the latest and the last curve row as the end of the
 * reference, and nothing here sorts them. A missing or non-numeric number reads as 0.
 */
#include "features/patient_record/models/growth_chart_model.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace oravela {

namespace {

double growthNumber(const QJsonObject& record, const char* key) { return record.value(QLatin1String(key)).toDouble(0); }

QString growthDecimal(double value, int maxDecimals)
{
    // Two decimals at most, trailing zeros dropped, always one decimal shown.
    QString text = QLocale(QLocale::Portuguese, QLocale::Brazil).toString(value, 'f', maxDecimals);
    // Keeps one digit after the comma: "70,50" becomes "70,5" and "70,00" stops at "70,0". The
    // comma test protects the zeros of a whole number.
    while (text.endsWith(u'0') && text.indexOf(u',') >= 0 && text.size() - text.indexOf(u',') > 2)
        text.chop(1);
    return text;
}

} // namespace

const QList<GrowthIndicator>& growthIndicators()
{
    static const QList<GrowthIndicator> indicators {
        { QStringLiteral("weight"), QStringLiteral("Peso"), QStringLiteral("kg") },
        { QStringLiteral("length"), QStringLiteral("Altura"), QStringLiteral("cm") },
        { QStringLiteral("head"), QStringLiteral("Perímetro cefálico"), QStringLiteral("cm") },
        { QStringLiteral("bmi"), QStringLiteral("IMC"), QStringLiteral("kg/m²") },
    };
    return indicators;
}

GrowthIndicator growthIndicator(const QString& key)
{
    for (const GrowthIndicator& indicator : growthIndicators()) {
        if (indicator.key == key)
            return indicator;
    }
    // An unknown key falls back to weight, so a summary for it would show kg.
    return growthIndicators().first();
}

JsonList growthPoints(const QJsonObject& growth, const QString& indicator)
{
    return readList(growth.value(indicator).toObject(), u"points");
}

JsonList growthCurves(const QJsonObject& growth, const QString& indicator)
{
    return readList(growth.value(indicator).toObject(), u"curves");
}

QString initialGrowthIndicator(const QJsonObject& growth)
{
    // The age comes from the last BMI point, not from the patient, so a child of any age without
    // BMI points goes on to the loop below.
    const JsonList bmi = growthPoints(growth, QStringLiteral("bmi"));
    if (!bmi.isEmpty() && growthNumber(bmi.last(), "age_months") > 60)
        return QStringLiteral("bmi");
    for (const GrowthIndicator& indicator : growthIndicators()) {
        if (!growthPoints(growth, indicator.key).isEmpty())
            return indicator.key;
    }
    return QStringLiteral("weight");
}

QString growthAgeLabel(double months)
{
    // Under one month the age is given in days: 0.5 × 30.4375 is 15.2, shown as "15 dias".
    if (months < 1)
        return QString::number(std::lround(months * 30.4375)) + QStringLiteral(" dias");
    // Held within int before the cut: an age comes from outside.
    const int whole = int(std::floor(std::clamp(months, -1e9, 1e9)));
    // The fraction of a month is already cut, never rounded up: 14.8 months is 14, so 1 year and 2
    // months.
    const int years = whole / 12;
    const int rest = whole % 12;
    const QString monthText = rest == 1 ? QStringLiteral("1 mês") : QString::number(rest) + QStringLiteral(" meses");
    const QString yearText = years == 1 ? QStringLiteral("1 ano") : QString::number(years) + QStringLiteral(" anos");
    if (years == 0)
        return monthText;
    if (rest == 0)
        return yearText;
    return yearText + QStringLiteral(" e ") + monthText;
}

QString growthSummary(const QString& indicator, const QJsonObject& point)
{
    const QString head = QStringLiteral("Último: ") + growthDecimal(growthNumber(point, "value"), 2) + u' '
        + growthIndicator(indicator).unit + QStringLiteral(" aos ") + growthAgeLabel(growthNumber(point, "age_months"));
    if (!point.value(u"percentile").isDouble())
        return head;
    const double percentile = growthNumber(point, "percentile");
    // Both limits are strict, tested before rounding: exactly 3 or 97 shows as a percentile, while
    // 97.4 is already above P97.
    QString band = percentile < 3 ? QStringLiteral("abaixo do P3")
        : percentile > 97         ? QStringLiteral("acima do P97")
                                  : QStringLiteral("percentil ") + QString::number(std::lround(percentile));
    if (point.value(u"band").isString())
        band += QStringLiteral(", ") + point.value(u"band").toString();
    return head + QStringLiteral(" · ") + band + QStringLiteral(" (OMS)");
}

GrowthAxes growthAxes(const JsonList& points, const JsonList& curves)
{
    GrowthAxes axes;
    const double lastAge = points.isEmpty() ? 12 : growthNumber(points.last(), "age_months");
    const double firstAge = points.isEmpty() ? 0 : growthNumber(points.first(), "age_months");
    const double step = lastAge > 60 ? 12 : 6;
    const double curveEnd = curves.isEmpty() ? 228 : std::trunc(growthNumber(curves.last(), "month"));
    // Leaves at least one step free after the last point, until the curves end: age 14 with step 6
    // gives 6 × ceil(20 / 6) = 24. The inner max keeps the upper bound from falling under 6, which
    // std::clamp requires.
    axes.maxX = std::clamp(step * std::ceil((lastAge + step) / step), 6.0, std::max(6.0, curveEnd));
    // Starts on a whole year at least one year before the first point: 75 months gives floor(63 /
    // 12) × 12 = 60.
    axes.minX = firstAge > 60 ? std::floor((firstAge - 12) / 12) * 12 : 0;
    axes.inYears = axes.maxX > 60;
    if (axes.inYears)
        axes.labelStep = axes.maxX - axes.minX > 96 ? 24 : 12;
    else
        axes.labelStep = axes.maxX <= 12 ? 2 : axes.maxX <= 24 ? 3 : 6;
    // Empty optionals mean no value taken yet, so a starting 0 can't pull the range down.
    std::optional<double> low;
    std::optional<double> high;
    const auto take = [&low, &high](double value) {
        low = low ? std::min(*low, value) : value;
        high = high ? std::max(*high, value) : value;
    };
    for (const QJsonObject& point : points)
        take(growthNumber(point, "value"));
    for (const QJsonObject& row : curves) {
        const double month = growthNumber(row, "month");
        // Rows outside the age window are left out, or the heavier, taller ages beyond it would
        // flatten the visible part.
        if (month < axes.minX || month > axes.maxX)
            continue;
        take(growthNumber(row, "p3"));
        take(growthNumber(row, "p97"));
    }
    // Adds 5% on each side and rounds outward: 3.2 to 10 becomes 3 to 11. Without any value the
    // default range 0 to 1 stays.
    if (low && high) {
        axes.minY = std::floor(*low * 0.95);
        axes.maxY = std::ceil(*high * 1.05);
    }
    return axes;
}

} // namespace oravela
