#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QSize>
#include <QString>

#include <array>
#include <memory>

class QPainter;
class QRect;
class QTextLayout;

namespace oravela {

// The fonts of a task card and the widths of its texts. A board lays out every card of a column at once, so
// widths are estimated from each character's advance (kept once per character) instead of shaping every
// text; the painter then draws the texts in the room the estimates gave them.
class TaskCardMetrics
{
public:
    enum class Role { title, small, dueAccent, dueMuted };

    explicit TaskCardMetrics(const QFont& base);

    const QFont& font(Role role) const { return m_fonts.at(int(role)); }
    int height(Role role) const { return m_heights.at(int(role)); }
    // The width of the text in that font, rounded up.
    int width(Role role, const QString& text);
    // The size of a priority badge's pill.
    QSize badgeSize(const QString& label);
    // Draws one line of text in the role's font and the painter's pen where drawText(box, alignment | vertical
    // centre, text) puts it, from a layout kept by its text: a board's deadlines, names and counters repeat from
    // card to card, and shaping them is most of their cost. The text must fit the box.
    void drawLine(QPainter& painter, const QRect& box, Qt::Alignment alignment, Role role, const QString& text);
    // Draws a text over at most `maxLines` lines of the box as paintBoardCardText does, from the lines kept by
    // its text and width: cards made from the same model repeat their titles and descriptions.
    void drawBlock(QPainter& painter, const QRect& box, Role role, const QString& text, int maxLines);
    // How many lines drawBlock gives the text at that width, at most `maxLines` (the same lines, kept once).
    int lineCount(Role role, const QString& text, int width, int maxLines);

private:
    struct BlockKey
    {
        QString text;
        Role role = Role::small;
        int width = 0;
        int maxLines = 0;
        bool operator==(const BlockKey&) const = default;
        friend size_t qHash(const BlockKey& key, size_t seed = 0)
        {
            return qHashMulti(seed, key.text, int(key.role), key.width, key.maxLines);
        }
    };
    // The wrapped lines drawn as they are, and the last one cut with "…" when the text goes on.
    struct Block
    {
        std::shared_ptr<const QTextLayout> wrapped;
        int lines = 0;
        QString cut;
    };
    Block blockOf(const BlockKey& key);
    const Block& keptBlock(const BlockKey& key);

    struct LineKey
    {
        QString text;
        Role role = Role::small;
        int dpi = 0;
        bool operator==(const LineKey&) const = default;
        friend size_t qHash(const LineKey& key, size_t seed = 0)
        {
            return qHashMulti(seed, key.text, int(key.role), key.dpi);
        }
    };

    std::array<QFont, 4> m_fonts;
    std::array<int, 4> m_heights {};
    std::array<QFontMetricsF, 4> m_metrics;
    std::array<QHash<char16_t, qreal>, 4> m_advances;
    QFont m_base;
    QHash<QString, QSize> m_badges;
    QHash<LineKey, std::shared_ptr<const QTextLayout>> m_lines;
    QHash<BlockKey, Block> m_blocks;
};

} // namespace oravela
