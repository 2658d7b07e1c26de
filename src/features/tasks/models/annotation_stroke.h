#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QLineF>
#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QString>

#include <optional>

namespace oravela {

// The drawing tools of the screenshot annotator, in the order of its bar; the JSON names them.
enum class AnnoTool { pen, rect, arrow, text };

QString annoToolName(AnnoTool tool);
std::optional<AnnoTool> annoToolFromName(const QString& name);

inline constexpr quint32 annoDefaultColor = 0xFFE53935;
inline constexpr double annoStrokeWidth = 4.0;
// Marks read back from a stored task beyond these are dropped: a stored origin never costs more than this
// to draw.
inline constexpr int annoMaxStrokes = 500;
inline constexpr int annoMaxPoints = 20'000;

// The six colours of the bar (ARGB), red first.
const QList<quint32>& annoColors();

// One finished mark, in canvas coordinates (logical pixels from the canvas's top-left corner). A pen keeps
// every sampled position, a rectangle and an arrow their two ends, a text its top-left corner.
struct Stroke
{
    AnnoTool tool = AnnoTool::pen;
    quint32 color = annoDefaultColor;
    double width = annoStrokeWidth;
    QList<QPointF> points;
    std::optional<QString> text;

    // {"tool", "color", "width", "points" (x0, y0, x1, y1, …), "text" when there is one}.
    QJsonObject toJson() const;
    // None for an unknown tool or fewer than two numbers of points; a missing or unreadable colour or width
    // takes the default, a text that is not a string is none. A point list holding anything but numbers is
    // refused as a whole.
    static std::optional<Stroke> fromJson(const QJsonObject& json);

    friend bool operator==(const Stroke&, const Stroke&) = default;
};

QJsonArray strokesToJson(const QList<Stroke>& strokes);
// The readable strokes of a stored list, at most annoMaxStrokes; anything that is not an object is skipped.
QList<Stroke> strokesFromJson(const QJsonValue& value);

// The two short lines of an arrow's head at `tip`, opening 0.5 rad either side of the shaft; their length is
// 4 × width kept within 12…28.
QList<QLineF> arrowHeadLines(QPointF start, QPointF tip, double width);

// The marks of a canvas of `canvas` logical pixels laid over an area of `area`: every point scaled on each axis
// on its own, widths and texts kept. None when the canvas has no size.
QList<Stroke> scaledStrokes(const QList<Stroke>& strokes, QSizeF canvas, QSizeF area);

// What a stored origin gives to draw: its canvas ("w", "h"; 0 when unreadable) and its readable marks.
struct OriginMarks
{
    QSizeF canvas;
    QList<Stroke> strokes;

    bool drawable() const { return !strokes.isEmpty() && canvas.width() > 0 && canvas.height() > 0; }
};
OriginMarks originMarks(const QJsonObject& origin);

} // namespace oravela
