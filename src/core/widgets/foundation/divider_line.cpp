#include "core/widgets/foundation/divider_line.h"

#include "core/theme/app_colors.h"

#include <QPainter>

namespace oravela {

DividerLine::DividerLine(QWidget* parent, int inset, const QColor& color)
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
    painter.fillRect(rect().adjusted(m_inset, 0, -m_inset, 0), m_color.isValid() ? m_color : appColors().borderSoft);
}

} // namespace oravela
