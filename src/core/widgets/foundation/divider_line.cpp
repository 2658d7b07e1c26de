/*
 * Paints a one-pixel rule between its insets, looking its colour up through a member pointer into
 * the current colours at each paint.
 */
#include "core/widgets/foundation/divider_line.h"

#include <QPainter>

namespace oravela {

DividerLine::DividerLine(QWidget* parent, int inset, AppThemeColor color)
    : QWidget(parent)
    , m_inset(inset)
    , m_color(color)
{
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void DividerLine::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect().adjusted(m_inset, 0, -m_inset, 0), appColors().*m_color);
}

} // namespace oravela

#include "moc_divider_line.cpp"
