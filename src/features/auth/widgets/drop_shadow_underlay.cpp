#include "features/auth/widgets/drop_shadow_underlay.h"

#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QTileRules>
#include <QtMath>

// Qt's own blur, the one QGraphicsDropShadowEffect applies, so the shadow keeps the same profile.
QT_BEGIN_NAMESPACE
extern Q_WIDGETS_EXPORT void qt_blurImage(
    QPainter* painter, QImage& blurImage, qreal radius, bool quality, bool alphaOnly, int transposed = 0);
QT_END_NAMESPACE

namespace oravela {

namespace {

// How many blur radii from the shape's edge the blur still changes the shadow; past that a straight
// side looks the same all along, so the tile's middle row and column can be stretched.
constexpr int blurReachInRadii = 3;

QImage transparentImage(QSize size, qreal devicePixelRatio)
{
    QImage image(size * devicePixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::transparent);
    return image;
}

} // namespace

DropShadowUnderlay::DropShadowUnderlay(QWidget* target, DropShadowLook look)
    : QWidget(target)
    , m_target(target)
    , m_look(std::move(look))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
    m_target->installEventFilter(this);
    connect(m_target, &QObject::destroyed, this, &QObject::deleteLater);
    followParent();
}

bool DropShadowUnderlay::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_target)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::ParentChange:
        followParent();
        break;
    case QEvent::Move:
    case QEvent::Resize:
        followGeometry();
        break;
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::EnabledChange:
    case QEvent::ZOrderChange:
        followVisibility();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// Until the target sits in a parent, the underlay waits hidden inside the target, which owns it.
void DropShadowUnderlay::followParent()
{
    QWidget* parent = m_target->parentWidget();
    setParent(parent ? parent : m_target);
    followGeometry();
    followVisibility();
}

void DropShadowUnderlay::followGeometry()
{
    const int pad = padding();
    setGeometry(m_target->geometry().translated(m_look.offset).adjusted(-pad, -pad, pad, pad));
}

void DropShadowUnderlay::followVisibility()
{
    QWidget* parent = parentWidget();
    const bool casts
        = parent != m_target && m_target->isVisibleTo(parent) && (!m_look.hiddenWhileDisabled || m_target->isEnabled());
    setVisible(casts);
    if (casts)
        stackUnder(m_target);
}

int DropShadowUnderlay::padding() const { return qCeil(m_look.blurRadius); }

// A side longer than the corners plus the blur's reach is drawn from a tile with one middle pixel,
// stretched; a shorter one is blurred at its real length, as the shadows of both sides overlap.
DropShadowUnderlay::Axis DropShadowUnderlay::axisFor(int targetExtent) const
{
    const int bend = qCeil(m_look.cornerRadius) + blurReachInRadii * padding();
    if (targetExtent <= 2 * bend + 1)
        return { targetExtent, 0 };
    return { 2 * bend + 1, padding() + bend };
}

const QPixmap& DropShadowUnderlay::tile(Axis horizontal, Axis vertical)
{
    const QSize shapeSize(horizontal.shapeExtent, vertical.shapeExtent);
    const qreal ratio = devicePixelRatioF();
    if (!m_tile.isNull() && m_tileShape == shapeSize && qFuzzyCompare(m_tile.devicePixelRatio(), ratio))
        return m_tile;

    const int pad = padding();
    QImage shape = transparentImage(shapeSize + QSize(2 * pad, 2 * pad), ratio);
    {
        QPainter painter(&shape);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        painter.drawRoundedRect(QRectF(QPointF(pad, pad), QSizeF(shapeSize)), m_look.cornerRadius, m_look.cornerRadius);
    }
    QImage shadow = transparentImage(shapeSize + QSize(2 * pad, 2 * pad), ratio);
    {
        QPainter painter(&shadow);
        qt_blurImage(&painter, shape, m_look.blurRadius, false, true);
    }
    {
        QPainter painter(&shadow);
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(QRectF(QPointF(0, 0), shadow.deviceIndependentSize()), m_look.color);
    }
    m_tile = QPixmap::fromImage(std::move(shadow));
    m_tileShape = shapeSize;
    return m_tile;
}

void DropShadowUnderlay::paintEvent(QPaintEvent*)
{
    const Axis horizontal = axisFor(m_target->width());
    const Axis vertical = axisFor(m_target->height());
    QPainter painter(this);
    qDrawBorderPixmap(&painter, rect(),
        QMargins(horizontal.margin, vertical.margin, horizontal.margin, vertical.margin), tile(horizontal, vertical));
}

} // namespace oravela

#include "moc_drop_shadow_underlay.cpp"
