#include "core/widgets/data/app_surface_card.h"

#include "core/theme/app_colors.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/foundation/outlined_rounded_rect.h"

#include <QEasingCurve>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>

namespace oravela {

AppSurfaceCard::AppSurfaceCard(QWidget* parent)
    : PressableWidget(parent)
    , m_animation(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("appSurfaceCard"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(m_padding + shadowMargins);
    m_animation->setDuration(180);
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_lift = value.toDouble();
        update();
    });
}

void AppSurfaceCard::setContent(QWidget* content)
{
    delete m_content;
    m_content = content;
    layout()->addWidget(content);
    // Shown now: a layout shows a widget added to a visible parent only on a later turn of the event
    // loop, and a picture taken in between has an empty card. A card not on screen yet shows it with itself,
    // in the same pass (showing it here would lay it out once more).
    if (isVisible())
        content->show();
}

void AppSurfaceCard::setPadding(const QMargins& padding)
{
    m_padding = padding;
    layout()->setContentsMargins(padding + shadowMargins);
}

void AppSurfaceCard::setTappable(bool tappable)
{
    m_tappable = tappable;
    setCursor(tappable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (!tappable)
        setHovered(false);
}

void AppSurfaceCard::setBorderColor(const QColor& color)
{
    m_borderColor = color;
    update();
}

void AppSurfaceCard::setBorderWidth(qreal width)
{
    m_borderWidth = std::max<qreal>(width, 1);
    update();
}

QColor AppSurfaceCard::currentBorderColor() const
{
    if (m_borderColor.isValid())
        return m_borderColor;
    return isHovered() ? appColors().sage300 : appColors().border;
}

void AppSurfaceCard::hoverChanged()
{
    m_animation->stop();
    m_animation->setStartValue(m_lift);
    m_animation->setEndValue(isHovered() ? 1.0 : 0.0);
    m_animation->start();
    update();
}

void AppSurfaceCard::paintEvent(QPaintEvent*)
{
    const AppColorsExt& colors = appColors();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF surface = QRectF(rect()).marginsRemoved(shadowMargins);
    // The shadow: a few offset outlines fading out, stronger while lifted.
    const double strength = 0.04 + 0.04 * m_lift;
    for (int step = 1; step <= 3; ++step) {
        painter.setBrush(withOpacity(colors.sage900, strength * (4 - step) / 3.0));
        painter.drawPath(roundedRingPath(surface.adjusted(-step + 1, step, step - 1, step), 10 + step, 1));
    }
    const QColor border = m_borderColor.isValid() ? m_borderColor : blendColor(colors.border, colors.sage300, m_lift);
    const qreal inset = m_borderWidth / 2;
    const QRectF outline = surface.adjusted(inset, inset, -inset, -inset);
    painter.setBrush(isPressed() ? blendColor(colors.surface, colors.sage50, 0.6) : colors.surface);
    painter.drawRoundedRect(outline, 10, 10);
    if (m_borderWidth > 0) {
        painter.setBrush(border);
        painter.drawPath(roundedRingPath(outline, 10, m_borderWidth));
    }
}

} // namespace oravela

#include "moc_app_surface_card.cpp"
