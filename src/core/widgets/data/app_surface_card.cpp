#include "core/widgets/data/app_surface_card.h"

#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/widgets/foundation/focus_ring.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/foundation/outlined_rounded_rect.h"

#include <QEasingCurve>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPixmapCache>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace oravela {

namespace {

// What a card's frame is drawn with: its shadow, surface and border.
struct SurfaceFrameLook
{
    QColor shadow;
    double strength = 0;
    QColor fill;
    QColor border;
    qreal borderWidth = 1;
};

void paintSurfaceFrame(QPainter& painter, const QRectF& area, const SurfaceFrameLook& look)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF surface = area.marginsRemoved(AppSurfaceCard::shadowMargins);
    // The shadow: a few offset outlines fading out, stronger while lifted.
    for (int step = 1; step <= 3; ++step) {
        painter.setBrush(withOpacity(look.shadow, look.strength * (4 - step) / 3.0));
        painter.drawPath(roundedRingPath(surface.adjusted(-step + 1, step, step - 1, step), 10 + step, 1));
    }
    const qreal inset = look.borderWidth / 2;
    const QRectF outline = surface.adjusted(inset, inset, -inset, -inset);
    painter.setBrush(look.fill);
    painter.drawRoundedRect(outline, 10, 10);
    if (look.borderWidth > 0) {
        painter.setBrush(look.border);
        painter.drawPath(roundedRingPath(outline, 10, look.borderWidth));
    }
}

// A large card's frame is drawn from the picture of a small one: past `frameCorner` from its corners the
// frame no longer bends, and past `frameEdge` from its sides it is the bare surface. Filling the rounded
// outlines of a tall card again at every paint cost several times that.
constexpr int frameCorner = 24;
constexpr int frameEdge = 6;
constexpr int frameSide = 2 * frameCorner + 1;

// The picture's corners and the lines its sides repeat (top, bottom, left, right).
struct SurfaceFramePieces
{
    QPixmap picture;
    std::array<QPixmap, 4> sides;
};

// Whether the picture is the bare surface between its sides' lines and its middle, as the pieces assume.
bool bareBetweenSides(const QImage& picture, const QColor& fill, qreal ratio)
{
    const QRgb surface = fill.rgba();
    const int from = int(frameEdge * ratio);
    const int to = int(frameCorner * ratio);
    const int far = picture.width() - 1;
    const int middle = int(frameCorner * ratio);
    for (int at = from; at < to; ++at) {
        for (const QPoint pixel :
            { QPoint(middle, at), QPoint(middle, far - at), QPoint(at, middle), QPoint(far - at, middle) }) {
            if (picture.pixel(pixel) != surface)
                return false;
        }
    }
    return true;
}

// A side's line (of `picture`, ARGB32) repeated along a run long enough for the tiling to go by whole spans.
QPixmap sideRun(const QImage& picture, const QRect& line, bool across)
{
    constexpr int runLength = 256;
    const qreal ratio = picture.devicePixelRatio();
    const int length = int(runLength * ratio);
    QImage run(across ? QSize(length, line.height()) : QSize(line.width(), length), picture.format());
    for (int y = 0; y < run.height(); ++y) {
        auto* to = reinterpret_cast<QRgb*>(run.scanLine(y));
        const auto* from = reinterpret_cast<const QRgb*>(picture.constScanLine(line.top() + (across ? y : 0)));
        if (across)
            std::fill(to, to + run.width(), from[line.left()]);
        else
            std::copy(from + line.left(), from + line.left() + line.width(), to);
    }
    run.setDevicePixelRatio(ratio);
    return QPixmap::fromImage(run);
}

std::optional<SurfaceFramePieces> surfaceFramePieces(const SurfaceFrameLook& look, qreal ratio)
{
    // An opaque surface only: a see-through one shows the shadow under it.
    if (look.fill.alpha() != 255)
        return std::nullopt;
    const QString key = QStringLiteral("appSurfaceCardFrame:%1:%2:%3:%4:%5:%6")
                            .arg(look.shadow.rgba())
                            .arg(look.strength, 0, 'g', 17)
                            .arg(look.fill.rgba())
                            .arg(look.border.rgba())
                            .arg(look.borderWidth, 0, 'g', 17)
                            .arg(ratio);
    const QString sideKeys[] = { key + u":top", key + u":bottom", key + u":left", key + u":right" };
    SurfaceFramePieces pieces;
    bool cached = QPixmapCache::find(key, &pieces.picture);
    for (int side = 0; cached && side < 4; ++side)
        cached = QPixmapCache::find(sideKeys[side], &pieces.sides[side]);
    if (cached)
        return pieces;
    QImage image(QSize(frameSide, frameSide) * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        paintSurfaceFrame(painter, QRectF(0, 0, frameSide, frameSide), look);
    }
    // A wide border reaches past the sides' lines: drawn as it is.
    if (!bareBetweenSides(image, look.fill, ratio))
        return std::nullopt;
    const int edge = int(frameEdge * ratio);
    const int middle = int(frameCorner * ratio);
    const int far = image.width() - edge;
    const int one = int(ratio);
    pieces.picture = QPixmap::fromImage(image);
    pieces.sides = { sideRun(image, QRect(middle, 0, one, edge), true),
        sideRun(image, QRect(middle, far, one, edge), true), sideRun(image, QRect(0, middle, edge, one), false),
        sideRun(image, QRect(far, middle, edge, one), false) };
    QPixmapCache::insert(key, pieces.picture);
    for (int side = 0; side < 4; ++side)
        QPixmapCache::insert(sideKeys[side], pieces.sides[side]);
    return pieces;
}

void drawSurfaceFrame(QPainter& painter, const SurfaceFramePieces& pieces, const QRect& area, const QColor& fill)
{
    const qreal ratio = pieces.picture.devicePixelRatio();
    const int c = frameCorner;
    const int e = frameEdge;
    const int left = area.left();
    const int top = area.top();
    const int right = area.right() + 1;
    const int bottom = area.bottom() + 1;
    const int across = area.width() - 2 * c;
    const int down = area.height() - 2 * c;
    const auto corner = [&](int x, int y, int fromX, int fromY) {
        painter.drawPixmap(QPointF(x, y), pieces.picture, QRectF(fromX * ratio, fromY * ratio, c * ratio, c * ratio));
    };
    corner(left, top, 0, 0);
    corner(right - c, top, frameSide - c, 0);
    corner(left, bottom - c, 0, frameSide - c);
    corner(right - c, bottom - c, frameSide - c, frameSide - c);
    painter.drawTiledPixmap(QRect(left + c, top, across, e), pieces.sides[0]);
    painter.drawTiledPixmap(QRect(left + c, bottom - e, across, e), pieces.sides[1]);
    painter.drawTiledPixmap(QRect(left, top + c, e, down), pieces.sides[2]);
    painter.drawTiledPixmap(QRect(right - e, top + c, e, down), pieces.sides[3]);
    painter.fillRect(QRect(left + c, top + e, across, area.height() - 2 * e), fill);
    painter.fillRect(QRect(left + e, top + c, c - e, down), fill);
    painter.fillRect(QRect(right - c, top + c, c - e, down), fill);
}

SurfaceFrameLook restingFrameLook()
{
    const AppColorsExt& colors = appColors();
    SurfaceFrameLook look;
    look.shadow = colors.sage900;
    look.strength = 0.04;
    look.fill = colors.surface;
    look.border = colors.border;
    return look;
}

void paintFrame(QPainter& painter, const QRect& area, const SurfaceFrameLook& look, qreal ratio, bool settled)
{
    if (settled && area.width() >= frameSide && area.height() >= frameSide && ratio == std::round(ratio)) {
        if (const std::optional<SurfaceFramePieces> pieces = surfaceFramePieces(look, ratio)) {
            drawSurfaceFrame(painter, *pieces, area, look.fill);
            return;
        }
    }
    paintSurfaceFrame(painter, QRectF(area), look);
}

} // namespace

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
    // What a tap does, Tab and Enter or Space do too; a card whose tap another control of it repeats may
    // take itself out of the chain again.
    setFocusPolicy(tappable ? Qt::TabFocus : Qt::NoFocus);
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
    SurfaceFrameLook look = restingFrameLook();
    look.strength = 0.04 + 0.04 * m_lift;
    look.fill = isPressed() ? blendColor(colors.surface, colors.sage50, 0.6) : colors.surface;
    look.border = m_borderColor.isValid() ? m_borderColor : blendColor(colors.border, colors.sage300, m_lift);
    look.borderWidth = m_borderWidth;
    QPainter painter(this);
    // A frame between hovered and not is drawn once: kept, each step of the fade would push out other pictures.
    const bool settled = m_lift == 0.0 || m_lift == 1.0;
    paintFrame(painter, rect(), look, devicePixelRatioF(), settled);
    // Only a card given a focus policy (one reached from the keyboard) ever holds the focus.
    if (hasFocus())
        paintFocusRing(painter, *this, QRectF(rect().marginsRemoved(shadowMargins)), 10, currentAccent().focus);
}

void paintRestingSurfaceCard(QPainter& painter, const QRect& area, qreal devicePixelRatio)
{
    paintFrame(painter, area, restingFrameLook(), devicePixelRatio, true);
}

} // namespace oravela

#include "moc_app_surface_card.cpp"
