/*
 * Draws a contact as a round picture, or as a coloured circle with an icon or initials while no
 * picture is available. ContactAvatarPainter picks the first usable address of a face, takes a
 * scaled copy from its own cache or asks the image cache for the picture, and falls back to the
 * placeholder meanwhile. ContactAvatar wraps that painter in a widget and repaints when the image
 * cache announces one of its addresses. The placeholder's colours and initials depend on the label
 * alone, apart from the flags in the face.
 */
#include "core/widgets/conversation/contact_avatar.h"

#include "core/widgets/conversation/conversation_links.h"
#include "core/widgets/conversation/tile_text.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/network_image_cache.h"

#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>

namespace oravela {

namespace {

// Indexed by the label's hash modulo the length, so reordering or resizing this list changes the
// colours contacts already have.
constexpr QRgb avatarPalette[]
    = { 0xFF6BCB77, 0xFF4D96FF, 0xFFFF6B6B, 0xFFFFB347, 0xFF9B59B6, 0xFF1ABC9C, 0xFFE67E22, 0xFF3498DB };
constexpr QRgb avatarPhoneGreen = 0xFF00A884;

std::optional<QUrl> avatarAddressOf(const QString& text) { return conversationOpenableAddress(text); }

} // namespace

bool isPhoneLabel(const QString& label)
{
    static const QRegularExpression phone(QStringLiteral(R"(^[\d\s\(\)\-\+]+$)"));
    const QString trimmed = label.trimmed();
    const auto digits = std::count_if(trimmed.cbegin(), trimmed.cend(), [](QChar c) { return c.isDigit(); });
    // Both tests are needed: the pattern alone would accept "2024-10", which has six digits, and
    // the count alone would accept a name followed by a long number. "(00) 0000-0000" passes with
    // ten.
    return digits >= 8 && phone.match(trimmed).hasMatch();
}

QString initialsForLabel(const QString& label)
{
    const QString trimmed = label.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("?");
    // Built once: a pattern compiled for every avatar drawn cost more than drawing it.
    // Any Unicode blank parts the words, as the trim does (a no-break space between names too).
    static const QRegularExpression spaces(QStringLiteral("\\s+"), QRegularExpression::UseUnicodePropertiesOption);
    const QStringList parts = trimmed.split(spaces, Qt::SkipEmptyParts);
    // The middle words are skipped: "sales team north" gives "SN", while the single word "support"
    // gives "SU" below.
    if (parts.size() >= 2)
        return (parts.first().left(1) + parts.last().left(1)).toUpper();
    return trimmed.left(2).toUpper();
}

quint32 contactLabelHash(const QString& label)
{
    // A one-at-a-time hash over the UTF-16 units that relies on unsigned 32-bit wrap-around. It
    // has no per-run seed, unlike Qt's default string hashing, so a label keeps its colour between
    // runs. The result is cut to 30 bits and is never 0; an empty label gives 1.
    quint32 hash = 0;
    for (const QChar unit : label) {
        hash += unit.unicode();
        hash += hash << 10;
        hash ^= hash >> 6;
    }
    hash += hash << 3;
    hash ^= hash >> 11;
    hash += hash << 15;
    hash &= 0x3FFFFFFF;
    return hash == 0 ? 1 : hash;
}

ContactAvatarColors contactAvatarColors(const QString& label, bool colored)
{
    if (!colored)
        return { QColor::fromRgba(0xFFE0E0E0), QColor::fromRgba(0xFF757575) };
    if (isPhoneLabel(label)) {
        QColor background = QColor::fromRgba(avatarPhoneGreen);
        background.setAlphaF(0.18);
        return { background, QColor::fromRgba(avatarPhoneGreen) };
    }
    // Trimmed and lowercased first, so " Sales " and "sales" share a colour.
    const quint32 hash = contactLabelHash(label.trimmed().toLower());
    return { QColor::fromRgba(avatarPalette[hash % std::size(avatarPalette)]), Qt::white };
}

ContactAvatarPainter::ContactAvatarPainter(NetworkImageCache* images)
    : m_images(images)
    , m_scaled(64)
{
}

std::optional<QUrl> ContactAvatarPainter::activeAddress(const ContactAvatarFace& face) const
{
    // The picture is preferred to the photo. An address whose image is not there yet is returned
    // as well, so that loadedPicture can request it. Without an image cache the result is nullopt,
    // which keeps paint from reaching loadedPicture, where m_images is used unchecked.
    for (const QString& text : { face.pictureUrl, face.photoUrl }) {
        const std::optional<QUrl> address = avatarAddressOf(text);
        if (!address || !m_images)
            continue;
        const std::optional<QImage> image = m_images->imageFor(*address);
        // A null image failed lately: the next source is tried.
        if (!image || !image->isNull())
            return address;
    }
    return std::nullopt;
}

std::optional<QPixmap> ContactAvatarPainter::loadedPicture(const QUrl& address, int side, qreal ratio)
{
    // Size and pixel ratio are part of the key because the kept pixmap is already scaled for them.
    const QString key = address.toString() + u'|' + QString::number(side) + u'|' + QString::number(ratio);
    if (const QPixmap* kept = m_scaled.object(key))
        return *kept;
    const std::optional<QImage> image = m_images->imageFor(address);
    if (!image) {
        m_images->request(address);
        return std::nullopt;
    }
    // The shorter side fills the box and the longer one overflows: a 400 by 200 image for side 40
    // at ratio 2 becomes 160 by 80 pixels, shown as 80 by 40. paint centres it and the circle cuts
    // the overflow.
    const int pixels = qMax(1, qRound(side * ratio));
    QPixmap scaled
        = QPixmap::fromImage(image->scaled(pixels, pixels, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation));
    scaled.setDevicePixelRatio(ratio);
    // The cache owns the copy it is given and may delete it on a later insert, so the caller gets
    // its own QPixmap, which shares the pixels.
    m_scaled.insert(key, new QPixmap(scaled));
    return scaled;
}

void ContactAvatarPainter::paint(QPainter& painter, const QRectF& box, const ContactAvatarFace& face)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    std::optional<QPixmap> picture;
    if (const std::optional<QUrl> address = activeAddress(face))
        picture = loadedPicture(*address, qCeil(box.width()), painter.device()->devicePixelRatioF());
    if (picture) {
        QPainterPath circle;
        circle.addEllipse(box);
        painter.setClipPath(circle);
        const QSizeF size = picture->deviceIndependentSize();
        painter.drawPixmap(
            QPointF(box.center().x() - size.width() / 2, box.center().y() - size.height() / 2), *picture);
        painter.setClipping(false);
    } else {
        paintPlaceholder(painter, box, face);
    }
    if (face.outlined) {
        QColor ring = Qt::white;
        ring.setAlphaF(0.24);
        painter.setPen(QPen(ring, 1.5));
        painter.setBrush(Qt::NoBrush);
        // Inset by half the pen's 1.5 width, so the ring stays inside the box.
        painter.drawEllipse(box.adjusted(0.75, 0.75, -0.75, -0.75));
    }
    painter.restore();
}

void ContactAvatarPainter::paintPlaceholder(QPainter& painter, const QRectF& box, const ContactAvatarFace& face) const
{
    const ContactAvatarColors colors = contactAvatarColors(face.label, face.colored);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colors.background);
    painter.drawEllipse(box);
    const double radius = box.width() / 2;
    if (face.group || face.person || isPhoneLabel(face.label)) {
        // With a radius of 20, the group icon is 20 px and the person icon 19; the initials
        // further down are 14 px.
        const int size = qMax(1, qRound(face.group ? radius : radius * 0.95));
        const QPixmap icon = iconPixmap(face.group ? u"groups" : u"person_outline", colors.foreground, size);
        painter.drawPixmap(QPointF(box.center().x() - size / 2.0, box.center().y() - size / 2.0), icon);
        return;
    }
    const TileTextFont font(painter.font(), qMax(1, qRound(radius * 0.72)), QFont::DemiBold);
    const QString initials = initialsForLabel(face.label);
    painter.setPen(colors.foreground);
    drawTileLine(painter, box.center().x() - font.metrics.horizontalAdvance(initials) / 2, box, initials, font);
}

ContactAvatar::ContactAvatar(QWidget* parent)
    : QWidget(parent)
    , m_painter(currentImageCache())
{
    setObjectName(QStringLiteral("contactAvatar"));
    if (NetworkImageCache* images = currentImageCache())
        connect(images, &NetworkImageCache::imageReady, this, [this](const QUrl& ready) {
            // Both source addresses are compared besides the active one, since news about either
            // can change which source activeAddress picks.
            if (m_painter.activeAddress(m_face) == ready || avatarAddressOf(m_face.pictureUrl) == ready
                || avatarAddressOf(m_face.photoUrl) == ready)
                update();
        });
}

void ContactAvatar::setFace(const ContactAvatarFace& face)
{
    if (face == m_face)
        return;
    m_face = face;
    // Must follow the assignment above, because sizeHint reads the radius from m_face.
    setFixedSize(sizeHint());
    update();
}

QSize ContactAvatar::sizeHint() const
{
    // Rounded up so that a fractional circle fits: a radius of 20.3 needs 40.6, giving a side of
    // 41.
    const int side = qCeil(m_face.radius * 2);
    return { side, side };
}

void ContactAvatar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    m_painter.paint(painter, QRectF(QPointF(0, 0), QSizeF(m_face.radius * 2, m_face.radius * 2)), m_face);
}

} // namespace oravela

#include "moc_contact_avatar.cpp"
