#pragma once

#include "core/widgets/conversation/tile_text.h"

#include <QCache>
#include <QHash>
#include <QString>
#include <QTextLayout>

class QPainter;
class QRectF;

namespace oravela {

// The lines a list's rows draw, each cut to its room and shaped once: shaping is most of the cost of painting
// a row, and a list that scrolls paints the same rows' texts again at every step. Kept by the text itself,
// its font's place among the row's fonts and its room, so a row whose text changes draws the new one; the
// owner clears it when its fonts change.
class TileLineCache
{
public:
    // The widest any line may be, for a text drawn whole.
    static constexpr int whole = -1;

    struct Line
    {
        // The text as drawn, cut with an ellipsis to its room.
        QString text;
        // Its advance, as the font's metrics measure it.
        qreal advance = 0;
        QTextLayout layout;
        bool laidOut = false;
    };

    // `text` cut to `room` pixels (or whole) in `font`, the `fontSlot`-th of the owner's fonts.
    const Line& line(QPainter& painter, const QString& text, const TileTextFont& font, int fontSlot, int room);
    // Draws `line` as drawTileLine would draw its text.
    static void draw(QPainter& painter, qreal left, const QRectF& box, const Line& line, const TileTextFont& font);
    void clear() { m_lines.clear(); }

private:
    struct Key
    {
        QString text;
        int fontSlot = 0;
        int room = whole;

        bool operator==(const Key&) const = default;
    };
    friend size_t qHash(const Key& key, size_t seed) { return qHashMulti(seed, key.text, key.fontSlot, key.room); }

    QCache<Key, Line> m_lines { 2048 };
};

} // namespace oravela
