#pragma once

#include "features/tasks/models/annotation_stroke.h"

#include <QImage>
#include <QWidget>

#include <optional>

namespace oravela {

// The drawing surface of the screenshot annotator: the captured image filling the widget with the marks
// over it. A drag draws with the chosen tool (nothing with the text tool); a tap with the text tool asks the
// page for a text (`textRequested`). Positions are kept as they come, also outside the canvas: the widget
// clips what it paints.
class AnnotationCanvas : public QWidget
{
    Q_OBJECT

public:
    AnnotationCanvas(QImage image, QList<Stroke> strokes, QWidget* parent = nullptr);

    const QImage& image() const { return m_image; }
    const QList<Stroke>& strokes() const { return m_strokes; }
    bool isDrawing() const { return m_current.has_value(); }
    AnnoTool tool() const { return m_tool; }
    quint32 color() const { return m_color; }
    void setTool(AnnoTool tool) { m_tool = tool; }
    void setColor(quint32 color) { m_color = color; }

    void addText(QPointF at, const QString& text);
    void undo();
    void clear();

Q_SIGNALS:
    void strokesChanged();
    void textRequested(QPointF at);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void startStroke(QPointF at);
    void extendStroke(QPointF to);
    void endStroke();

    QImage m_image;
    QList<Stroke> m_strokes;
    std::optional<Stroke> m_current;
    std::optional<QPointF> m_pressedAt;
    bool m_panning = false;
    AnnoTool m_tool = AnnoTool::pen;
    quint32 m_color = annoDefaultColor;
};

} // namespace oravela
