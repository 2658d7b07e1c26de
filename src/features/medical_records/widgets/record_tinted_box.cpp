/*
 * Paints a rounded box whose fill and border both derive from one colour fixed at construction.
 */
#include "features/medical_records/widgets/record_tinted_box.h"

#include "core/theme/app_colors.h"
#include "core/widgets/foundation/kit_colors.h"

#include <QPainter>

namespace oravela {

RecordTintedBox::RecordTintedBox(const QColor& color, QWidget* parent)
    : QWidget(parent)
    , m_color(color)
{
}

void RecordTintedBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(withOpacity(m_color, 0.45), 1));
    painter.setBrush(blendColor(appColors().surface, m_color, 0.1));
    // The half-pixel inset keeps the 1 px border sharp and inside the widget: 100 px wide, it runs
    // from 0.5 to 99.5.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
}

} // namespace oravela

#include "moc_record_tinted_box.cpp"
