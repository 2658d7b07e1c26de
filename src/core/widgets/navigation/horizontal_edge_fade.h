#pragma once

#include "core/theme/app_colors.h"

#include <QWidget>

namespace oravela {

// A strip over one edge of a scroller that fades from a solid colour at the outer edge to transparent
// inside; it never takes the mouse. `solidFraction` keeps the colour opaque up to that part of the width.
// The colour is one of the theme's, read when painting.
class HorizontalEdgeFade : public QWidget
{
    Q_OBJECT

public:
    HorizontalEdgeFade(Qt::Edge edge, QWidget* parent);

    void setColor(AppThemeColor color);
    void setSolidFraction(double fraction);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Qt::Edge m_edge;
    AppThemeColor m_color = &AppColorsExt::surface;
    double m_solidFraction = 0.0;
};

} // namespace oravela
