#pragma once

#include <QCache>
#include <QHash>
#include <QString>
#include <QTextLayout>
#include <Qt>

class QPainter;
class QRect;

namespace oravela {

// The one-line texts a view paints, drawn as drawOneLineText draws them but each shaped once: a table's rows
// repeat their dates, categories and methods, and a row painted again (hovered, scrolled back) draws the same
// texts. Kept by the text as drawn (a text cut to fit by its cut), the painter's font and device resolution.
class OneLineTextCache
{
public:
    // Draws `text` in the painter's font and pen as drawOneLineText would; answers the drawn text's advance.
    int draw(QPainter& painter, const QRect& area, Qt::Alignment alignment, const QString& text);

private:
    struct Line
    {
        QTextLayout layout;
        QTextLine line;
    };
    struct Key
    {
        QString text;
        QString font;
        int dpi = 0;

        bool operator==(const Key&) const = default;
    };
    friend size_t qHash(const Key& key, size_t seed) { return qHashMulti(seed, key.text, key.font, key.dpi); }

    const Line& line(QPainter& painter, Key key);

    QCache<Key, Line> m_lines { 1024 };
};

} // namespace oravela
