#include "core/widgets/color/color_swatch_button.h"

#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/theme/hex_color.h"
#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/foundation/kit_colors.h"

#include <QPainter>

namespace oravela {

ColorSwatchButton::ColorSwatchButton(const QColor& color, Shape shape, int size, QWidget* parent)
    : QAbstractButton(parent)
    , m_color(color)
    , m_shape(shape)
{
    setObjectName(QStringLiteral("colorSwatch"));
    setFixedSize(size, size);
    setCursor(Qt::PointingHandCursor);
    setToolTip(color.isValid() ? colorToHex(color) : QStringLiteral("Sem cor"));
}

void ColorSwatchButton::setChosen(bool chosen)
{
    m_chosen = chosen;
    update();
}

void ColorSwatchButton::paintEvent(QPaintEvent*)
{
    const AppColorsExt& colors = appColors();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double border = m_chosen ? (m_shape == Shape::roundedSquare ? 2.5 : 2.0) : 1.0;
    const QRectF shape = QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2);
    painter.setPen(QPen(m_chosen ? currentAccent().primary : withOpacity(colors.border, 0.6), border));
    painter.setBrush(m_color.isValid() ? m_color : colors.surface);
    if (m_shape == Shape::circle)
        painter.drawEllipse(shape);
    else
        painter.drawRoundedRect(shape, 8, 8);
    const QRect icon = rect().adjusted(width() / 5, height() / 5, -width() / 5, -height() / 5);
    if (!m_color.isValid()) {
        painter.drawPixmap(icon, appIconPixmap(AppIconKind::colorReset, colors.ink, icon.width()));
        return;
    }
    if (m_chosen) {
        const QColor mark = relativeLuminance(m_color) > 0.5 ? QColor(0x1A, 0x1D, 0x1C) : QColor(Qt::white);
        painter.drawPixmap(icon, appIconPixmap(AppIconKind::check, mark, icon.width()));
    }
}

} // namespace oravela

#include "moc_color_swatch_button.cpp"
