#pragma once

#include <QColor>
#include <QWidget>

namespace oravela {

// A strip over one edge of a scroller that fades from a solid colour at the outer edge to transparent
// inside; it never takes the mouse. `solidFraction` keeps the colour opaque up to that part of the width.
class HorizontalEdgeFade : public QWidget
{
    Q_OBJECT

public:
    HorizontalEdgeFade(Qt::Edge edge, QWidget* parent);

    void setColor(const QColor& color);
    void setSolidFraction(double fraction);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Qt::Edge m_edge;
    QColor m_color;
    double m_solidFraction = 0.0;
};

} // namespace oravela
