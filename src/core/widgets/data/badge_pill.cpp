/*
 * Measures and paints a rounded label with an optional icon before its text. size() and paint()
 * use the same paddings, icon room and derived font, so a rectangle of the measured size holds
 * what is drawn in it. Pass both the same base font, or the measured width no longer fits the
 * label.
 */
#include "core/widgets/data/badge_pill.h"

#include "core/widgets/data/one_line_text.h"

#include <QFontMetrics>
#include <QPainter>
#include <QtMath>

namespace oravela::badgePill {

namespace {

constexpr int paddingX = 12;
constexpr int paddingY = 6;
constexpr int iconSize = 14;
constexpr int iconGap = 6;

int iconWidth(bool withIcon) { return withIcon ? iconSize + iconGap : 0; }

} // namespace

QFont font(QFont base)
{
    base.setPixelSize(12);
    base.setWeight(QFont::DemiBold);
    return base;
}

QSize size(const QFont& base, const QString& label, bool withIcon)
{
    const QFont pill = font(base);
    // Rounded up from the exact advance: a pill a fraction too narrow would cut its label short.
    const int labelWidth = qCeil(QFontMetricsF(pill).horizontalAdvance(label));
    // A label 50 pixels wide needs 24 + 50 = 74 pixels, or 94 with the icon and its gap.
    return { 2 * paddingX + iconWidth(withIcon) + labelWidth, 2 * paddingY + QFontMetrics(pill).height() };
}

QSize minimumSize(const QFont& base, bool withIcon) { return size(base, QStringLiteral("…"), withIcon); }

void paint(QPainter& painter, const QRect& pill, const QString& label, const BadgeColors& colors, const QFont& base,
    const QIcon& icon)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colors.fill);
    const QRectF shape = pill;
    // A radius of half the height makes both ends full half circles.
    painter.drawRoundedRect(shape, shape.height() / 2, shape.height() / 2);

    QRect content = pill.adjusted(paddingX, paddingY, -paddingX, -paddingY);
    if (!icon.isNull()) {
        // The icon takes the tone's text colour, like the label.
        QPixmap glyph = icon.pixmap(QSize(iconSize, iconSize), painter.device()->devicePixelRatioF());
        QPainter tint(&glyph);
        // SourceIn keeps the glyph's own transparency and replaces only its colour, so the fill
        // below tints the icon's shape and not its square.
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(glyph.rect(), colors.text);
        tint.end();
        painter.drawPixmap(
            QRect(QPoint(content.left(), content.center().y() - iconSize / 2), QSize(iconSize, iconSize)), glyph);
        content.setLeft(content.left() + iconWidth(true));
    }
    painter.setFont(font(base));
    painter.setPen(colors.text);
    drawOneLineText(painter, content, Qt::AlignLeft | Qt::AlignVCenter, label);
    painter.restore();
}

BadgeColors colorsFor(const QColor& color)
{
    QColor fill = color;
    // This replaces any alpha the given colour had; the text keeps the colour as it came.
    fill.setAlphaF(0.12f);
    return { fill, color };
}

} // namespace oravela::badgePill
