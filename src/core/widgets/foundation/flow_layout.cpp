/*
 * Places layout items in wrapped lines, with one routine, arrange(), serving both measuring and
 * placing. heightForWidth() runs it without moving anything and setGeometry() runs it to set the
 * item rectangles, so the height promised and the height used follow the same wrapping. The last
 * measured height and the one-line size hint are cached, and invalidate() drops both, so a change
 * to the items or spacings has to go through it. The layout owns its items, while takeAt() hands
 * one over to the caller.
 */
#include "core/widgets/foundation/flow_layout.h"

#include <QWidget>

#include <algorithm>

namespace oravela {

FlowLayout::FlowLayout(QWidget* parent, int horizontalSpacing, int verticalSpacing, Qt::Alignment lineAlignment)
    : QLayout(parent)
    , m_horizontalSpacing(horizontalSpacing)
    , m_verticalSpacing(verticalSpacing)
    , m_lineAlignment(lineAlignment)
{
    setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout()
{
    // takeAt() gives null once the list is empty, which ends the loop. Deleting an item leaves its
    // widget alone, as that belongs to its parent widget.
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem* item)
{
    m_items.append(item);
    invalidate();
}

void FlowLayout::setSpacings(int horizontal, int vertical)
{
    m_horizontalSpacing = horizontal;
    m_verticalSpacing = vertical;
    invalidate();
}

int FlowLayout::count() const { return int(m_items.size()); }

// value() answers null past the end, which is how Qt's own walks over a layout know to stop.
QLayoutItem* FlowLayout::itemAt(int index) const { return m_items.value(index); }

QLayoutItem* FlowLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    QLayoutItem* item = m_items.takeAt(index);
    invalidate();
    return item;
}

Qt::Orientations FlowLayout::expandingDirections() const { return {}; }

bool FlowLayout::hasHeightForWidth() const { return true; }

int FlowLayout::heightForWidth(int width) const
{
    if (width != m_heightWidth) {
        // The rectangle's height can be 0 because arrange() reads only its position and width.
        m_height = arrange(QRect(0, 0, width, 0), false);
        m_heightWidth = width;
    }
    return m_height;
}

QSize FlowLayout::minimumSize() const
{
    QSize size;
    for (const QLayoutItem* item : m_items)
        size = size.expandedTo(item->minimumSize());
    const QMargins margins = contentsMargins();
    return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

QSize FlowLayout::sizeHint() const
{
    if (m_sizeHint)
        return *m_sizeHint;
    // As if everything stood on one line: items 40 and 60 wide with a spacing of 8 ask for 108.
    int width = 0;
    int height = 0;
    for (const QLayoutItem* item : m_items) {
        width += item->sizeHint().width() + (width > 0 ? m_horizontalSpacing : 0);
        height = std::max(height, item->sizeHint().height());
    }
    const QMargins margins = contentsMargins();
    m_sizeHint = QSize(width + margins.left() + margins.right(), height + margins.top() + margins.bottom());
    return *m_sizeHint;
}

void FlowLayout::invalidate()
{
    m_heightWidth = -1;
    m_sizeHint.reset();
    QLayout::invalidate();
}

void FlowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

namespace {

// An item wider than the line gets the line's width, and a wrapping one (a long label) the height it needs there.
QSize flowItemSize(const QLayoutItem* item, int available)
{
    const QSize hint = item->sizeHint();
    if (hint.width() <= available)
        return hint;
    return { available,
        item->hasHeightForWidth() ? std::max(hint.height(), item->heightForWidth(available)) : hint.height() };
}

} // namespace

int FlowLayout::arrange(const QRect& rect, bool apply) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    QList<QList<QLayoutItem*>> lines { {} };
    int lineWidth = 0;
    for (QLayoutItem* item : m_items) {
        if (item->isEmpty())
            continue;
        const int itemWidth = flowItemSize(item, area.width()).width();
        const int needed = lineWidth == 0 ? itemWidth : lineWidth + m_horizontalSpacing + itemWidth;
        // With 100 to fill and a spacing of 8, items of 40, 40 and 30 need 40, 88, then 126, so
        // the third starts a new line.
        if (needed > area.width() && !lines.last().isEmpty()) {
            lines.append(QList<QLayoutItem*>());
            lineWidth = itemWidth;
        } else {
            lineWidth = needed;
        }
        lines.last().append(item);
    }
    int y = area.top();
    for (const auto& line : lines) {
        if (line.isEmpty())
            continue;
        int width = 0;
        int height = 0;
        for (const QLayoutItem* item : line) {
            const QSize size = flowItemSize(item, area.width());
            width += size.width() + (width > 0 ? m_horizontalSpacing : 0);
            height = std::max(height, size.height());
        }
        int x = area.left();
        const int gaps = int(line.size()) - 1;
        const int spread = (m_lineAlignment & Qt::AlignJustify) && gaps > 0 ? std::max(0, area.width() - width) : 0;
        // right() is left + width - 1, hence the added 1.
        if (m_lineAlignment & Qt::AlignRight)
            x = area.right() + 1 - width;
        else if (m_lineAlignment & Qt::AlignHCenter)
            x = area.left() + (area.width() - width) / 2;
        for (int at = 0; at < line.size(); ++at) {
            QLayoutItem* item = line[at];
            const QSize size = flowItemSize(item, area.width());
            if (apply)
                item->setGeometry(QRect(QPoint(x,
                                            y
                                                + (m_lineAlignment & Qt::AlignBottom ? height - size.height()
                                                                                     : (height - size.height()) / 2)),
                    size));
            // Differences of running totals share out the rounding, so that the gaps add up to the
            // whole spread: 10 over 3 gaps gives 3, 3 and 4.
            x += size.width() + m_horizontalSpacing + (gaps > 0 ? spread * (at + 1) / gaps - spread * at / gaps : 0);
        }
        y += height + m_verticalSpacing;
    }
    // y stands one spacing past the last line, so that is taken off again; with no lines the
    // result would be negative, and max() leaves just the margins.
    return std::max(0, y - m_verticalSpacing - area.top()) + contentsMargins().top() + contentsMargins().bottom();
}

} // namespace oravela
