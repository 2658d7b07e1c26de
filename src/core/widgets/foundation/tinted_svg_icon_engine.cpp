#include "core/widgets/foundation/tinted_svg_icon_engine.h"

#include "core/widgets/foundation/icon_registry.h"

#include <QPainter>

namespace oravela {

TintedSvgIconEngine::TintedSvgIconEngine(QString name, QColor color)
    : m_name(std::move(name))
    , m_color(color)
{
}

QColor TintedSvgIconEngine::colorFor(QIcon::Mode mode) const
{
    if (mode != QIcon::Disabled)
        return m_color;
    QColor faded = m_color;
    faded.setAlphaF(m_color.alphaF() * 0.38f);
    return faded;
}

void TintedSvgIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State)
{
    const int side = qMin(rect.width(), rect.height());
    const QRect square(rect.center().x() - side / 2, rect.center().y() - side / 2, side, side);
    painter->drawPixmap(square, iconPixmap(m_name, colorFor(mode), side, painter->device()->devicePixelRatioF()));
}

// QIcon asks for device pixels here; the pixmap it returns gets its ratio from QIcon.
QPixmap TintedSvgIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State)
{
    return iconPixmap(m_name, colorFor(mode), qMin(size.width(), size.height()), 1.0);
}

QPixmap TintedSvgIconEngine::scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal)
{
    return pixmap(size, mode, state);
}

QIconEngine* TintedSvgIconEngine::clone() const { return new TintedSvgIconEngine(m_name, m_color); }

QString TintedSvgIconEngine::key() const { return QStringLiteral("oravela.tintedSvg"); }

QString TintedSvgIconEngine::iconName() { return m_name; }

} // namespace oravela
