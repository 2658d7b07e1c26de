/*
 * Paints rounded card backgrounds through a pixmap cache. draw() reduces size, look and device
 * pixel ratio to a whole-number Key, has paintFace() render a pixmap on a miss, then copies it to
 * the rectangle's unrounded corner.
 */
#include "features/agenda/widgets/agenda_card_faces.h"

#include <QPainter>

#include <cmath>

namespace oravela {

namespace {

// A few sizes per column width and colours per status; past this many the views changed a lot.
constexpr qsizetype agendaCardFacesLimit = 512;

} // namespace

size_t qHash(const AgendaCardFaces::Key& key, size_t seed)
{
    return qHashMulti(seed, key.size.width(), key.size.height(), key.fill, key.accent, key.outline, key.flags,
        key.radius, key.outlineWidth, key.scale);
}

void AgendaCardFaces::draw(QPainter& painter, const QRectF& rect, const AgendaCardFace& face)
{
    const QSize size(int(std::lround(rect.width())), int(std::lround(rect.height())));
    if (size.isEmpty())
        return;
    const qreal scale = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // The flags tell a missing accent or outline from a colour whose value is 0. Radius and
    // outline width are kept in quarters and scale in hundredths: 3 becomes 12, and 1.25 becomes
    // 125.
    const Key key { size, face.fill.rgba(), face.accent ? face.accent->rgba() : 0u,
        face.outline ? face.outline->rgba() : 0u, (face.accent ? 1 : 0) | (face.outline ? 2 : 0),
        int(std::lround(face.radius * 4)), int(std::lround(face.outlineWidth * 4)), int(std::lround(scale * 100)) };
    auto known = m_faces.constFind(key);
    if (known == m_faces.constEnd()) {
        // Emptied before the insert, so the iterator taken from insert() stays valid for the copy
        // below.
        if (m_faces.size() >= agendaCardFacesLimit)
            m_faces.clear();
        known = m_faces.insert(key, paintFace(size, scale, face));
    }
    painter.drawPixmap(rect.topLeft(), *known);
}

QPixmap AgendaCardFaces::paintFace(QSize size, qreal scale, const AgendaCardFace& face)
{
    // A 100 x 40 card at scale 1.5 gets 150 x 60 device pixels, while painting stays in logical
    // units.
    QPixmap pixmap(size * scale);
    pixmap.setDevicePixelRatio(scale);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF rect(QPointF(0, 0), QSizeF(size));
    if (face.outline) {
        painter.setPen(QPen(*face.outline, face.outlineWidth));
        painter.setBrush(face.fill);
        // The half-pixel inset keeps a 1-pixel outline inside the pixmap.
        painter.drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), face.radius, face.radius);
        return pixmap;
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(face.fill);
    painter.drawRoundedRect(rect, face.radius, face.radius);
    if (face.accent) {
        painter.setBrush(*face.accent);
        painter.drawRoundedRect(QRectF(0, 0, std::min(8.0, rect.width()), rect.height()), face.radius, face.radius);
    }
    return pixmap;
}

} // namespace oravela
