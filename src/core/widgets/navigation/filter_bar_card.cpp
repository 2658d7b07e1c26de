#include "core/widgets/navigation/filter_bar_card.h"

#include "core/theme/app_colors.h"
#include "core/widgets/foundation/kit_colors.h"

#include <QPainter>

namespace oravela {

FilterBarCard::FilterBarCard(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("filterBarCard"));
}

void FilterBarCard::setCardDrawn(bool drawn)
{
    m_cardDrawn = drawn;
    update();
}

void FilterBarCard::paintEvent(QPaintEvent*)
{
    if (!m_cardDrawn)
        return;
    const AppColorsExt& colors = appColors();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(rect()).adjusted(shadow, shadow, -shadow, -shadow);
    painter.setBrush(Qt::NoBrush);
    for (int step = 1; step <= shadow; ++step) {
        painter.setPen(QPen(withOpacity(QColor::fromRgba(0xFF18241D), 0.012 * (shadow - step + 1)), 1));
        painter.drawRoundedRect(card.adjusted(-step + 1, step, step - 1, step + 1), 8 + step, 8 + step);
    }
    painter.setPen(QPen(colors.gold500, 2));
    painter.setBrush(colors.surface);
    painter.drawRoundedRect(card.adjusted(1, 1, -1, -1), 8, 8);
}

} // namespace oravela
