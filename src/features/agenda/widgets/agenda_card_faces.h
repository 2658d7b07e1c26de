#pragma once

#include <QColor>
#include <QHash>
#include <QPixmap>
#include <QRectF>

#include <optional>

class QPainter;

namespace oravela {

// How a card's background looks: a rounded fill, an optional accent stripe on its left edge and an
// optional outline.
struct AgendaCardFace
{
    QColor fill;
    std::optional<QColor> accent;
    std::optional<QColor> outline;
    double radius = 3;
    double outlineWidth = 1;
};

// Card backgrounds drawn once per size and look, then copied: a busy week draws thousands of antialiased
// rounded cards in only a few sizes and colours.
class AgendaCardFaces
{
public:
    void draw(QPainter& painter, const QRectF& rect, const AgendaCardFace& face);

    struct Key
    {
        QSize size;
        QRgb fill = 0;
        QRgb accent = 0;
        QRgb outline = 0;
        int flags = 0;
        int radius = 0;
        int outlineWidth = 0;
        int scale = 100;
        bool operator==(const Key&) const = default;
    };

private:
    static QPixmap paintFace(QSize size, qreal scale, const AgendaCardFace& face);

    QHash<Key, QPixmap> m_faces;
};

size_t qHash(const AgendaCardFaces::Key& key, size_t seed = 0);

} // namespace oravela
