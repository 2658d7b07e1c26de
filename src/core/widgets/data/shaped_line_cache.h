#pragma once

#include <QFont>
#include <QHash>
#include <QString>
#include <Qt>

#include <memory>

class QPaintDevice;
class QPainter;
class QRect;
class QTextLayout;

namespace oravela {

// One-line texts drawn as drawOneLineText draws them, from layouts kept by text, font and dpi: the rows of a
// table repeat their labels, and shaping is most of drawing a short text. Bounded: once full it starts over.
class ShapedLineCache
{
public:
    // Enough for the texts a page of rows repeats.
    static constexpr qsizetype capacity = 512;

    ShapedLineCache();
    ~ShapedLineCache();
    ShapedLineCache(const ShapedLineCache&) = delete;
    ShapedLineCache& operator=(const ShapedLineCache&) = delete;

    // Answers the drawn text's advance. A text too wide for the area is elided and shaped anew each time.
    int draw(QPainter& painter, const QRect& area, Qt::Alignment alignment, const QString& text);
    // How many layouts are kept.
    qsizetype size() const { return m_layouts.size(); }

private:
    struct Key
    {
        QString text;
        QFont font;
        int dpi = 0;
        bool operator==(const Key&) const = default;
        friend size_t qHash(const Key& key, size_t seed = 0) { return qHashMulti(seed, key.text, key.font, key.dpi); }
    };

    const QTextLayout& layoutOf(const Key& key, QPaintDevice* device);

    QHash<Key, std::shared_ptr<const QTextLayout>> m_layouts;
};

} // namespace oravela
