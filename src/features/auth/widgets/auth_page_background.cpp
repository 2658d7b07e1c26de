#include "features/auth/widgets/auth_page_background.h"

#include "core/theme/app_colors.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

namespace oravela {

namespace {

constexpr qreal orbSize = 280;
constexpr qreal glowBlur = 80;
constexpr qreal glowSpread = 20;

QColor withAlpha(QColor color, qreal alpha)
{
    color.setAlphaF(alpha);
    return color;
}

// `over` laid with `opacity` on `under`, as one opaque colour.
QColor blended(const QColor& over, qreal opacity, const QColor& under)
{
    const auto mix = [opacity](float top, float bottom) { return top * float(opacity) + bottom * float(1 - opacity); };
    return QColor::fromRgbF(
        mix(over.redF(), under.redF()), mix(over.greenF(), under.greenF()), mix(over.blueF(), under.blueF()));
}

// A circle of `color` with a glow of the same colour fading out around it.
void paintOrb(QPainter& painter, const QPointF& topLeft, const QColor& color)
{
    const QPointF center = topLeft + QPointF(orbSize / 2, orbSize / 2);
    const qreal outer = orbSize / 2 + glowSpread + glowBlur;
    QRadialGradient glow(center, outer);
    const qreal solid = (orbSize / 2) / outer;
    glow.setColorAt(0, color);
    glow.setColorAt(solid, color);
    glow.setColorAt((orbSize / 2 + glowSpread) / outer, withAlpha(color, color.alphaF() * 0.5));
    glow.setColorAt(1, withAlpha(color, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(glow);
    painter.drawEllipse(center, outer, outer);
}

} // namespace

AuthPageBackground::AuthPageBackground(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void AuthPageBackground::paintEvent(QPaintEvent*)
{
    const AppColorsExt& colors = appColors();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The wash ends in gold50 at 0.8 over the background, mixed in beforehand: an opaque gradient fills
    // the page in one pass, without blending.
    QLinearGradient gradient(rect().topLeft(), rect().bottomRight());
    gradient.setColorAt(0, colors.sage50);
    gradient.setColorAt(0.5, colors.background);
    gradient.setColorAt(1, blended(colors.gold50, 0.8, colors.background));
    painter.fillRect(rect(), gradient);
    paintOrb(painter, QPointF(-60, -80), withAlpha(colors.gold200, 0.45));
    paintOrb(painter, QPointF(width() + 40 - orbSize, height() + 100 - orbSize), withAlpha(colors.sage600, 0.12));
}

} // namespace oravela

#include "moc_auth_page_background.cpp"
