/*
 * Turns chart numbers into axis bounds, curve points and Brazilian Portuguese texts, without
 * drawing anything. Axes start from the extremes of the series, and one shared rounding rule gives
 * them a readable step. The list of drawn lines fixes the numbering that touched points refer to,
 * so the tooltip must receive the same list the chart was drawn from. The functions keep no state,
 * and apart from the palette, which reads the current theme, their results follow from their
 * arguments.
 */
#include "features/financial/models/analytics_chart_rules.h"

#include "core/theme/app_colors.h"
#include "core/utils/app_masks.h"

#include <QLocale>

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

namespace oravela {

namespace {

QLocale analyticsLocale() { return QLocale(QLocale::Portuguese, QLocale::Brazil); }

// The shortest text of `value` with at most `decimals` decimals, thousands grouped.
QString analyticsTrimmedNumber(double value, int decimals)
{
    // Rounding comes before formatting, so halves go away from zero: with one decimal 0.25 becomes
    // 0,3.
    const double scale = std::pow(10.0, decimals);
    const double rounded = std::round(value * scale) / scale;
    QString text = analyticsLocale().toString(rounded, 'f', decimals);
    // Without this guard a whole number would lose its own zeros, 150 turning into 15. With three
    // decimals, 1,500 becomes 1,5 and 2,000 becomes 2, its comma going last.
    if (decimals > 0) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u','))
            text.chop(1);
    }
    // A small negative value can round to negative zero, which must not show a sign.
    return text == u"-0" ? QStringLiteral("0") : text;
}

} // namespace

// Rounds a raw step up to 1, 2, 5 or 10 times a power of ten: 30 gives p = 10 and f = 3, hence 50.
// Zero and negative input has no usable logarithm and yields 1.
double analyticsNiceStep(double x)
{
    if (x <= 0)
        return 1;
    const double p = std::pow(10.0, std::floor(std::log10(x)));
    const double f = x / p;
    if (f <= 1)
        return p;
    if (f <= 2)
        return 2 * p;
    if (f <= 5)
        return 5 * p;
    return 10 * p;
}

// Fits the axis around the data without forcing zero into it. For 60 to 100 the margin is 6, the
// raw step 13 becomes 20, and the axis runs from 40 to 120. The minimum margin of 1 keeps the
// range open when all values are equal.
AnalyticsAxis analyticsFitAxis(double max, double min)
{
    const double margin = std::max(0.15 * (max - min), 1.0);
    const double step = analyticsNiceStep((max - min + 2 * margin) / 4);
    return { step, std::ceil((max + margin) / step) * step, std::floor((min - margin) / step) * step };
}

// Builds an axis that always contains zero; data that is all zero gets a fixed 0 to 10.
AnalyticsAxis analyticsAxis(double max, double min)
{
    max = std::max(max, 0.0);
    min = std::min(min, 0.0);
    if (max == 0 && min == 0)
        return { 2.5, 10, 0 };
    const double step = analyticsNiceStep((max - min) / 4);
    double top = std::ceil(max / step) * step;
    // The top stays strictly above the highest value: a maximum of 100 with step 50 would end at
    // 100, so it moves to 150.
    if (top <= max)
        top += step;
    return { step, top, std::floor(min / step) * step };
}

// Current lines come first and in series order, so their indexes stay the same whether or not the
// previous period is shown.
QList<AnalyticsDrawnLine> analyticsDrawnLines(const QList<AnalyticsSeries>& series, bool showPrevious)
{
    QList<AnalyticsDrawnLine> lines;
    for (const AnalyticsSeries& one : series)
        lines.append({ false, one });
    if (!showPrevious)
        return lines;
    for (const AnalyticsSeries& one : series) {
        if (!one.previousValues.isEmpty())
            lines.append({ true, one });
    }
    return lines;
}

AnalyticsAxis analyticsLineAxis(const QList<AnalyticsSeries>& series, bool fromZero, bool showPrevious)
{
    double max = 0;
    double min = 0;
    bool first = true;
    // A fitted axis starts from the current values alone; without any it starts from zero.
    const auto widen = [&](double value, bool seeds) {
        // The first current value replaces both bounds; otherwise the initial zeros would remain
        // and pull a fitted axis down to zero.
        if (seeds && first && !fromZero) {
            max = min = value;
            first = false;
        }
        max = std::max(max, value);
        min = std::min(min, value);
    };
    for (const AnalyticsSeries& one : series) {
        for (double value : one.values)
            widen(value, true);
    }
    // Previous values must come after the current ones, since a later seed would overwrite the
    // bounds they had widened.
    if (showPrevious) {
        for (const AnalyticsSeries& one : series) {
            for (double value : one.previousValues)
                widen(value, false);
        }
    }
    return fromZero ? analyticsAxis(max, min) : analyticsFitAxis(max, min);
}

// Rounds up so that at most eight labels remain: 30 labels give 37 / 8 = 4, shown at positions 0,
// 4 … 28.
int analyticsLabelInterval(qsizetype labelCount) { return labelCount <= 8 ? 1 : int((labelCount + 7) / 8); }

int analyticsLabelIntervalFor(qsizetype labelCount, int labelWidth, int plotWidth)
{
    const int interval = analyticsLabelInterval(labelCount);
    if (labelCount < 2 || plotWidth <= 0 || labelWidth <= 0)
        return interval;
    // Labels stand on positions 0 … count-1 spread over the plot: `interval` positions apart they are
    // interval * plotWidth / (count - 1) pixels apart.
    const qint64 segments = labelCount - 1;
    // Ceiling division: 30 labels of 60 px on a 300 px plot need (60 * 29 + 299) / 300 = 6, which
    // overrides the count-based 4. The 64-bit type keeps the product from overflowing.
    const qint64 needed = (qint64(labelWidth) * segments + plotWidth - 1) / plotWidth;
    return int(std::clamp<qint64>(std::max<qint64>(interval, needed), 1, std::max<qint64>(1, segments)));
}

// Samples a smooth curve through the values, `steps` points per segment plus the last value. Fewer
// than three values, or a single step, return the values themselves.
QList<QPointF> analyticsCurvePoints(const QList<double>& values, int steps)
{
    const qsizetype n = values.size();
    steps = std::max(steps, 1);
    QList<QPointF> points;
    if (n < 3 || steps == 1) {
        for (qsizetype i = 0; i < n; ++i)
            points.append({ double(i), values.at(i) });
        return points;
    }
    // Steffen's tangents: at a peak or a trough flat, elsewhere at most twice the gentler slope beside it.
    QList<double> tangents(n);
    tangents[0] = values.at(1) - values.at(0);
    tangents[n - 1] = values.at(n - 1) - values.at(n - 2);
    for (qsizetype i = 1; i + 1 < n; ++i) {
        const double before = values.at(i) - values.at(i - 1);
        const double after = values.at(i + 1) - values.at(i);
        // The sign is 0 when the slopes oppose each other and ±2 when they agree. Slopes 2 and 8
        // give 2 * min(2, 8, 2.5) = 4. This limit keeps the curve from overshooting its data
        // points.
        const double sign = (before > 0) - (before < 0) + (after > 0) - (after < 0);
        tangents[i] = sign * std::min({ std::abs(before), std::abs(after), std::abs(before + after) / 4 });
    }
    points.reserve((n - 1) * steps + 1);
    for (qsizetype i = 0; i + 1 < n; ++i) {
        for (int step = 0; step < steps; ++step) {
            const double t = double(step) / steps;
            const double t2 = t * t;
            const double t3 = t2 * t;
            // Cubic Hermite interpolation; at t = 0 it gives exactly the value at `i`, so the
            // curve passes through the data.
            const double y = (2 * t3 - 3 * t2 + 1) * values.at(i) + (t3 - 2 * t2 + t) * tangents.at(i)
                + (3 * t2 - 2 * t3) * values.at(i + 1) + (t3 - t2) * tangents.at(i + 1);
            points.append({ double(i) + t, y });
        }
    }
    points.append({ double(n - 1), values.at(n - 1) });
    return points;
}

std::optional<QString> analyticsBottomLabel(const QStringList& labels, int position, int interval)
{
    const int n = int(labels.size());
    // The interval is tested before the modulo, which would otherwise divide by zero.
    if (position < 0 || position >= n || interval < 1 || position % interval != 0)
        return std::nullopt;
    return labels.at(position);
}

// Returns one item per touched point, in the order received, with an empty string for a point that
// gets no text. Only the five highest values are written out; on a tie the earlier point wins.
QStringList analyticsTooltipItems(
    const QList<AnalyticsTouchedPoint>& points, const QList<AnalyticsDrawnLine>& lines, const QStringList& labels)
{
    QList<qsizetype> order(points.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(
        order.begin(), order.end(), [&](qsizetype a, qsizetype b) { return points.at(a).y > points.at(b).y; });
    QList<bool> shown(points.size(), false);
    const qsizetype shownCount = std::min<qsizetype>(5, points.size());
    for (qsizetype i = 0; i < shownCount; ++i)
        shown[order.at(i)] = true;
    const qsizetype hidden = points.size() - shownCount;
    QStringList items;
    bool headerDone = false;
    for (qsizetype i = 0; i < points.size(); ++i) {
        // Skipping on an empty line list also keeps the clamp below valid, as its upper bound
        // would be -1.
        if (!shown.at(i) || lines.isEmpty()) {
            items.append(QString());
            continue;
        }
        const AnalyticsTouchedPoint& point = points.at(i);
        const AnalyticsDrawnLine& line = lines.at(std::clamp<qsizetype>(point.line, 0, lines.size() - 1));
        QString text;
        const bool firstShown = !headerDone;
        // The first written item carries what belongs to the whole tooltip: the position's label
        // on top and the count of omitted points below. Seven points add "+2".
        if (firstShown) {
            const auto x = qsizetype(point.x);
            text += (point.x >= 0 && x < labels.size() ? labels.at(x) : QString()) + u'\n';
            headerDone = true;
        }
        text += line.series.label + (line.previous ? QStringLiteral(" (anterior)") : QString()) + QStringLiteral(": ")
            + analyticsValueText(line.series.isMoney, point.y);
        if (firstShown && hidden > 0)
            text += QStringLiteral("\n+") + QString::number(hidden);
        items.append(text);
    }
    return items;
}

QString analyticsDecimalText(double value) { return analyticsTrimmedNumber(value, 3); }

QString analyticsValueText(bool money, double value)
{
    return money ? AppMasks::formatCurrency(value) : analyticsDecimalText(value);
}

QString analyticsAxisText(bool money, double value)
{
    struct Unit
    {
        double size;
        const char* name;
    };
    // Ordered from largest to smallest, because the loop stops at the first unit the magnitude
    // reaches.
    static constexpr std::array<Unit, 4> units { { { 1e12, " tri" }, { 1e9, " bi" }, { 1e6, " mi" },
        { 1e3, " mil" } } };
    const double magnitude = std::abs(value);
    QString number;
    for (const Unit& unit : units) {
        if (magnitude >= unit.size) {
            const double scaled = magnitude / unit.size;
            // Two significant digits, as short forms go: 1,5 mil, 15 mil, 150 mil.
            number = analyticsTrimmedNumber(scaled, scaled < 10 ? 1 : 0) + QString::fromLatin1(unit.name);
            break;
        }
    }
    if (number.isEmpty())
        number = analyticsTrimmedNumber(magnitude, magnitude < 10 ? 1 : 0);
    // The number is built from the magnitude so the sign can precede the currency: -1500 becomes
    // "-R$ 1,5 mil". A value rounded to 0 loses its sign.
    const QString sign = value < 0 && number != u"0" ? QStringLiteral("-") : QString();
    return sign + (money ? QStringLiteral("R$ ") : QString()) + number;
}

// Gives a slice its whole percentage, 45 of 300 being "15%". Slices under 6% and a total that is
// not positive get no title.
std::optional<QString> analyticsSliceTitle(double value, double total)
{
    if (total <= 0)
        return std::nullopt;
    const double share = value / total;
    if (share < 0.06)
        return std::nullopt;
    return QString::number(std::llround(share * 100)) + u'%';
}

QColor analyticsPaletteColor(qsizetype index)
{
    // The theme's own colours, so that the dark theme draws lines that stand out on its surface.
    static constexpr std::array<QColor AppColorsExt::*, 10> palette { &AppColorsExt::sage800, &AppColorsExt::gold600,
        &AppColorsExt::info, &AppColorsExt::danger, &AppColorsExt::success, &AppColorsExt::blue700,
        &AppColorsExt::sage500, &AppColorsExt::gold400, &AppColorsExt::blue500, &AppColorsExt::inkSoft };
    // Colours repeat after ten, so index 10 takes the first again. The index must not be negative.
    return appColors().*palette.at(std::size_t(index % 10));
}

} // namespace oravela
