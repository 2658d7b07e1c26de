/*
 * Paints a clickable colour swatch whose chosen state is a number, m_mark, running from 0 to 1.
 * setChosen either sets it at once or glides it there, and paintEvent derives the border width,
 * edge colour and tick opacity from it, so one drawing serves resting and moving states alike.
 * Brand marks change the ring, the tick's colour and the symbol shown for no colour.
 */
#include "core/widgets/color/color_swatch_button.h"

#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/theme/hex_color.h"
#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/foundation/focus_ring.h"
#include "core/widgets/foundation/kit_colors.h"

#include <QPainter>
#include <QVariantAnimation>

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
    // Repeating the same state must not restart a glide under way.
    if (chosen == m_chosen)
        return;
    m_chosen = chosen;
    // The palette's swatches are marked once, when the dialog opens; a preset's mark moves over 150 ms.
    if (m_shape != Shape::roundedSquare || !isVisible()) {
        m_mark = chosen ? 1 : 0;
        update();
        return;
    }
    // Made on the first animated change, owned by the button and reused afterwards.
    if (!m_glide) {
        m_glide = new QVariantAnimation(this);
        m_glide->setDuration(150);
        connect(m_glide, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
            m_mark = value.toDouble();
            update();
        });
    }
    m_glide->stop();
    // Starts from the mark as it stands, so a change halfway does not jump: unchosen at 0.4, it
    // runs from 0.4 to 0.
    m_glide->setStartValue(m_mark);
    m_glide->setEndValue(chosen ? 1.0 : 0.0);
    m_glide->start();
}

void ColorSwatchButton::setBrandMarks(bool brand)
{
    m_brandMarks = brand;
    update();
}

void ColorSwatchButton::paintEvent(QPaintEvent*)
{
    const AppColorsExt& colors = appColors();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double full = m_shape == Shape::roundedSquare ? 2.5 : 2.0;
    // Grows from 1 to the full width with the mark: a rounded square at 0.5 gets 1 + 1.5 × 0.5 =
    // 1.75. The shape is inset by half of that, so the outline is not cut off at the widget's
    // edge.
    const double border = 1.0 + (full - 1.0) * m_mark;
    const QRectF shape = QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2);
    const QColor plain = withOpacity(colors.border, 0.6);
    // With brand marks the ring is in ink, except on the swatch without a colour, which keeps the
    // accent.
    const QColor ring = m_brandMarks && m_color.isValid() ? colors.ink : currentAccent().primary;
    // At either end the exact colour is used; in between each channel is mixed, alpha included,
    // because the plain edge has its own opacity.
    const QColor edge = m_mark >= 1 ? ring
        : m_mark <= 0               ? plain
                                    : QColor::fromRgbF(float(plain.redF() + (ring.redF() - plain.redF()) * m_mark),
                                        float(plain.greenF() + (ring.greenF() - plain.greenF()) * m_mark),
                                        float(plain.blueF() + (ring.blueF() - plain.blueF()) * m_mark),
                                        float(plain.alphaF() + (ring.alphaF() - plain.alphaF()) * m_mark));
    painter.setPen(QPen(edge, border));
    painter.setBrush(m_color.isValid() ? m_color : colors.surface);
    if (m_shape == Shape::circle)
        painter.drawEllipse(shape);
    else
        painter.drawRoundedRect(shape, 8, 8);
    // The ring's radius follows the shape: half the width for a circle, the same 8 as the corners
    // otherwise.
    paintFocusRing(painter, *this, QRectF(rect()), m_shape == Shape::circle ? width() / 2.0 : 8, currentAccent().focus);
    // A fifth is taken off each side in whole pixels: a 28 pixel swatch loses 5 on each and leaves
    // an 18 pixel icon.
    const QRect icon = rect().adjusted(width() / 5, height() / 5, -width() / 5, -height() / 5);
    if (!m_color.isValid()) {
        const AppIconKind symbol = m_brandMarks ? AppIconKind::block : AppIconKind::colorReset;
        painter.drawPixmap(icon, appIconPixmap(symbol, colors.ink, icon.width()));
        // No tick is drawn over the symbol, so without a colour the chosen state shows only in the
        // edge.
        return;
    }
    if (m_mark > 0) {
        // Without brand marks the tick contrasts by luminance: dark on white, whose luminance is
        // 1, and white on black, whose luminance is 0.
        const QColor mark = m_brandMarks       ? brandForeground(m_color)
            : relativeLuminance(m_color) > 0.5 ? QColor(0x1A, 0x1D, 0x1C)
                                               : QColor(Qt::white);
        // Opacity applies to whatever is painted afterwards, so it is set last and fades only the
        // tick.
        painter.setOpacity(m_mark);
        painter.drawPixmap(icon, appIconPixmap(AppIconKind::check, mark, icon.width()));
    }
}

} // namespace oravela

#include "moc_color_swatch_button.cpp"
