/*
 * Measures and draws the texts of task cards in four fonts derived from one base font. Widths come
 * from summed character advances, while lines and wrapped blocks are laid out once and kept, so
 * counting a title's lines and later drawing it use the same block. Everything kept depends on the
 * base font given at construction, so a different font needs a new object. The line and block
 * stores have a size limit and are emptied whole when they reach it.
 */
#include "features/tasks/widgets/task_card_metrics.h"

#include "core/widgets/board/board_card_text.h"
#include "core/widgets/data/badge_pill.h"
#include "core/widgets/data/one_line_text.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace oravela {

namespace {

// The order is that of the Role enum (title, small, dueAccent, dueMuted), because fonts, heights
// and advances are all indexed by int(role).
std::array<QFont, 4> taskCardFonts(const QFont& base)
{
    QFont title = base;
    title.setWeight(QFont::DemiBold);
    QFont small = base;
    small.setPixelSize(12);
    QFont accent = base;
    accent.setPixelSize(14);
    accent.setWeight(QFont::Bold);
    // Copied once the accent's size is set, so both deadline fonts are 14 px and differ only in
    // weight.
    QFont muted = accent;
    muted.setWeight(QFont::Medium);
    return { title, small, accent, muted };
}

} // namespace

TaskCardMetrics::TaskCardMetrics(const QFont& base)
    : m_fonts(taskCardFonts(base))
    , m_metrics { QFontMetricsF(m_fonts[0]), QFontMetricsF(m_fonts[1]), QFontMetricsF(m_fonts[2]),
        QFontMetricsF(m_fonts[3]) }
    , m_base(base)
{
    for (int role = 0; role < 4; ++role)
        m_heights[role] = QFontMetrics(m_fonts[role]).height();
}

// Advances are summed per UTF-16 unit, without kerning or ligatures. The sum is rounded up and
// given one spare pixel: 6.2 + 5.5 + 3.1 = 14.8 becomes 15, then 16. An empty text therefore
// measures 1, not 0.
int TaskCardMetrics::width(Role role, const QString& text)
{
    QHash<char16_t, qreal>& advances = m_advances[int(role)];
    const QFontMetricsF& metrics = m_metrics[int(role)];
    qreal total = 0;
    for (const QChar character : text) {
        auto known = advances.constFind(character.unicode());
        if (known == advances.constEnd())
            known = advances.insert(character.unicode(), metrics.horizontalAdvance(character));
        total += *known;
    }
    return int(std::ceil(total)) + 1;
}

QSize TaskCardMetrics::badgeSize(const QString& label)
{
    auto known = m_badges.constFind(label);
    if (known == m_badges.constEnd())
        known = m_badges.insert(label, badgePill::size(m_base, label));
    return *known;
}

void TaskCardMetrics::drawLine(
    QPainter& painter, const QRect& box, Qt::Alignment alignment, Role role, const QString& text)
{
    if (text.isEmpty())
        return;
    // The layout is shaped for the painter's device, so its vertical resolution belongs to the
    // key.
    const LineKey key { text, role, painter.device()->logicalDpiY() };
    auto known = m_lines.constFind(key);
    if (known == m_lines.constEnd()) {
        // The texts of a few screens of cards; a board of unique names starts over now and then.
        if (m_lines.size() >= 512)
            m_lines.clear();
        auto layout = std::make_shared<QTextLayout>(text, font(role), painter.device());
        layout->setCacheEnabled(true);
        layout->beginLayout();
        // A width no card reaches keeps the text unwrapped, so lineAt(0) below holds all of it.
        layout->createLine().setLineWidth(0x01000000);
        layout->endLayout();
        known = m_lines.insert(key, std::move(layout));
    }
    const QTextLayout& layout = **known;
    const QTextLine line = layout.lineAt(0);
    const qreal x = alignment & Qt::AlignRight ? box.width() - line.naturalTextWidth() : 0;
    // Unrounded, as a rectangle of text measures it: a rounded height shifts centred text by a pixel.
    const qreal y = (box.height() - (line.ascent() + line.descent())) / 2;
    layout.draw(&painter, QPointF(box.x() + x, box.y() + y));
}

// The lines as paintBoardCardText lays them out (no device: it measures in the font's own metrics).
TaskCardMetrics::Block TaskCardMetrics::blockOf(const BlockKey& key)
{
    Block block;
    auto layout = std::make_shared<QTextLayout>(key.text, font(key.role));
    layout->setCacheEnabled(true);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout->setTextOption(option);
    layout->beginLayout();
    for (int line = 0; line < key.maxLines; ++line) {
        QTextLine shown = layout->createLine();
        if (!shown.isValid())
            break;
        shown.setLineWidth(std::max(1, key.width));
        const int start = shown.textStart();
        // Last permitted line with text still left over. With maxLines 2 and 30 characters, if
        // line two starts at 18 and ends at 26, the text from 18 on is elided into `cut` and
        // `lines` stays 1.
        if (line == key.maxLines - 1 && start + shown.textLength() < key.text.size()) {
            block.cut = QFontMetrics(font(key.role)).elidedText(key.text.mid(start), Qt::ElideRight, key.width);
            break;
        }
        shown.setPosition(QPointF(0, 0));
        ++block.lines;
    }
    layout->endLayout();
    block.wrapped = std::move(layout);
    return block;
}

// The reference points into m_blocks and holds only until the next call, which may insert or
// clear.
const TaskCardMetrics::Block& TaskCardMetrics::keptBlock(const BlockKey& key)
{
    auto known = m_blocks.constFind(key);
    if (known == m_blocks.constEnd()) {
        // Titles are mostly their own: a board of them starts over now and then.
        if (m_blocks.size() >= 256)
            m_blocks.clear();
        known = m_blocks.insert(key, blockOf(key));
    }
    return *known;
}

int TaskCardMetrics::lineCount(Role role, const QString& text, int width, int maxLines)
{
    if (maxLines <= 0)
        return 0;
    const Block& block = keptBlock({ text, role, width, maxLines });
    return block.lines + (block.cut.isEmpty() ? 0 : 1);
}

void TaskCardMetrics::drawBlock(QPainter& painter, const QRect& box, Role role, const QString& text, int maxLines)
{
    if (maxLines <= 0)
        return;
    const Block& block = keptBlock({ text, role, box.width(), maxLines });
    const int lineHeight = height(role);
    int y = box.top();
    for (int line = 0; line < block.lines; ++line) {
        const QTextLine shown = block.wrapped->lineAt(line);
        shown.draw(&painter, QPointF(box.left(), y + (lineHeight - shown.height()) / 2));
        y += lineHeight;
    }
    const QRect last(box.left(), y, box.width(), lineHeight);
    // `lines` leaves the cut line out, so it is drawn here, one step below the last whole line.
    if (needsFullTextLayout(block.cut))
        drawBoardCardLine(painter, last, block.cut);
    else if (!block.cut.isEmpty())
        drawLine(painter, last, Qt::AlignLeft, role, block.cut);
}

} // namespace oravela
