/*
 * Converts drawn strokes to JSON and back, and works out the geometry for arrow heads and for
 * drawing at another size. Reading is tolerant from the outside in: strokesFromJson skips a stroke
 * that Stroke::fromJson refuses, and fromJson in turn refuses one without a known tool or valid
 * points but fills in a default colour or width. originMarks reads the strokes together with the
 * canvas size they were drawn on, the size scaledStrokes needs.
 */
#include "features/tasks/models/annotation_stroke.h"

#include <QJsonValue>

#include <algorithm>
#include <cmath>
#include <limits>

namespace oravela {

namespace {

// annoToolFromName searches this list, so a new tool has to be added here as well as in
// annoToolName; otherwise its saved strokes are dropped when read.
constexpr AnnoTool annoTools[] = { AnnoTool::pen, AnnoTool::rect, AnnoTool::arrow, AnnoTool::text };

// A colour stored as a number within 32 bits; anything else is none.
std::optional<quint32> storedColor(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    // The fraction is cut before the range check, so -0.5 counts as 0 and is accepted, while -1 is
    // refused.
    const double number = std::trunc(value.toDouble());
    if (!std::isfinite(number) || number < 0 || number > double(std::numeric_limits<quint32>::max()))
        return std::nullopt;
    return quint32(number);
}

std::optional<double> storedWidth(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double width = value.toDouble();
    // A stroke of zero or negative width could not be seen, so the caller falls back to its
    // default.
    if (!std::isfinite(width) || width <= 0)
        return std::nullopt;
    return width;
}

// Pairs of finite numbers; none when the list holds anything else or is too long to be a real drawing.
std::optional<QList<QPointF>> storedPoints(const QJsonValue& value)
{
    if (!value.isArray())
        return std::nullopt;
    const QJsonArray numbers = value.toArray();
    // At least one full pair is needed, and the limit counts numbers, two for each point.
    if (numbers.size() < 2 || numbers.size() > 2 * annoMaxPoints)
        return std::nullopt;
    QList<QPointF> points;
    // An odd number at the end has no partner and is dropped: 1, 2, 3 gives the single point (1,
    // 2).
    for (qsizetype index = 0; index + 1 < numbers.size(); index += 2) {
        const QJsonValue x = numbers.at(index);
        const QJsonValue y = numbers.at(index + 1);
        if (!x.isDouble() || !y.isDouble() || !std::isfinite(x.toDouble()) || !std::isfinite(y.toDouble()))
            return std::nullopt;
        points.append(QPointF(x.toDouble(), y.toDouble()));
    }
    // The loop does not reach that last value, so its type is checked here; if it is not a number,
    // the whole list is refused.
    if (numbers.size() % 2 == 1 && !numbers.last().isDouble())
        return std::nullopt;
    return points;
}

} // namespace

QString annoToolName(AnnoTool tool)
{
    switch (tool) {
    case AnnoTool::pen:
        return QStringLiteral("pen");
    case AnnoTool::rect:
        return QStringLiteral("rect");
    case AnnoTool::arrow:
        return QStringLiteral("arrow");
    case AnnoTool::text:
        return QStringLiteral("text");
    }
    // Reached just by a value outside the enum; the empty name matches no tool when read back.
    return {};
}

std::optional<AnnoTool> annoToolFromName(const QString& name)
{
    for (const AnnoTool tool : annoTools) {
        if (annoToolName(tool) == name)
            return tool;
    }
    return std::nullopt;
}

const QList<quint32>& annoColors()
{
    static const QList<quint32> colors { 0xFFE53935, 0xFFFDD835, 0xFF43A047, 0xFF1E88E5, 0xFF000000, 0xFFFFFFFF };
    return colors;
}

QJsonObject Stroke::toJson() const
{
    QJsonArray flat;
    for (const QPointF& point : points) {
        flat.append(point.x());
        flat.append(point.y());
    }
    // The colour goes through qint64 because QJsonValue takes no unsigned type and an int is too
    // small: 0xFFE53935 is 4293212469.
    QJsonObject json { { "tool", annoToolName(tool) }, { "color", qint64(color) }, { "width", width },
        { "points", flat } };
    // An absent text writes no key, so absent and empty text remain different after reading back.
    if (text)
        json.insert("text", *text);
    return json;
}

std::optional<Stroke> Stroke::fromJson(const QJsonObject& json)
{
    const std::optional<AnnoTool> tool = annoToolFromName(json.value(u"tool").toString());
    if (!tool)
        return std::nullopt;
    std::optional<QList<QPointF>> points = storedPoints(json.value(u"points"));
    if (!points)
        return std::nullopt;
    Stroke stroke;
    stroke.tool = *tool;
    // A bad colour or width does not cost the drawing: the defaults step in, unlike for the tool
    // and the points above.
    stroke.color = storedColor(json.value(u"color")).value_or(annoDefaultColor);
    stroke.width = storedWidth(json.value(u"width")).value_or(annoStrokeWidth);
    stroke.points = std::move(*points);
    const QJsonValue text = json.value(u"text");
    if (text.isString())
        stroke.text = text.toString();
    return stroke;
}

QJsonArray strokesToJson(const QList<Stroke>& strokes)
{
    QJsonArray json;
    for (const Stroke& stroke : strokes)
        json.append(stroke.toJson());
    return json;
}

QList<Stroke> strokesFromJson(const QJsonValue& value)
{
    QList<Stroke> strokes;
    for (const QJsonValue& item : value.toArray()) {
        // The limit counts accepted strokes, so skipped entries do not use it up.
        if (strokes.size() >= annoMaxStrokes)
            break;
        if (!item.isObject())
            continue;
        if (std::optional<Stroke> stroke = Stroke::fromJson(item.toObject()))
            strokes.append(std::move(*stroke));
    }
    return strokes;
}

// Gives the two sides of the head, each from the tip back at 0.5 radians (about 29 degrees) off
// the shaft. The length is four times the width, held between 12 and 28: width 2 gives 12, width 5
// gives 20, width 10 gives 28. From (0, 0) to (100, 0) at width 5 the sides end near (82.4, 9.6)
// and (82.4, -9.6). If start and tip coincide, atan2 gives 0 and the head points right.
QList<QLineF> arrowHeadLines(QPointF start, QPointF tip, double width)
{
    const double length = std::clamp(width * 4, 12.0, 28.0);
    const double angle = std::atan2(tip.y() - start.y(), tip.x() - start.x());
    QList<QLineF> lines;
    for (const double side : { -0.5, 0.5 }) {
        const QPointF end = tip - length * QPointF(std::cos(angle + side), std::sin(angle + side));
        lines.append(QLineF(tip, end));
    }
    return lines;
}

QList<Stroke> scaledStrokes(const QList<Stroke>& strokes, QSizeF canvas, QSizeF area)
{
    // A canvas without a size gives no scale and would mean dividing by zero, so no strokes are
    // returned.
    if (canvas.width() <= 0 || canvas.height() <= 0)
        return {};
    const double sx = area.width() / canvas.width();
    const double sy = area.height() / canvas.height();
    QList<Stroke> scaled = strokes;
    for (Stroke& stroke : scaled) {
        // The axes are scaled apart: from 400 x 200 to 800 x 600, the point (10, 10) becomes (20,
        // 30). The stroke widths stay as they are.
        for (QPointF& point : stroke.points)
            point = QPointF(point.x() * sx, point.y() * sy);
    }
    return scaled;
}

OriginMarks originMarks(const QJsonObject& origin)
{
    const QJsonObject canvas = origin.value(u"canvas").toObject();
    // A side that is missing or not a number becomes 0, and scaledStrokes then returns nothing for
    // that canvas.
    const auto side = [&canvas](QStringView key) {
        const double value = canvas.value(key).toDouble(0);
        return std::isfinite(value) ? value : 0.0;
    };
    return { QSizeF(side(u"w"), side(u"h")), strokesFromJson(origin.value(u"strokes")) };
}

} // namespace oravela
