/*
 * Paints the cells of the movements table, taking a short path for simple text and leaving the
 * rest to the style. paint first sends type cells to paintType, then tests whether the cell is
 * plain, and only then asks shaped for a layout, which comes from the cache or is made and kept.
 * The layout's measures then decide whether it can be drawn or the style must elide the text. The
 * cache belongs to the delegate and is changed from const painting code.
 */
#include "features/stock/widgets/stock_history_cell_delegate.h"

#include "core/theme/app_colors.h"
#include "core/theme/badge_tone.h"
#include "core/widgets/data/badge_pill.h"
#include "core/widgets/data/one_line_text.h"
#include "features/stock/widgets/stock_history_table_model.h"

#include <QApplication>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>

namespace oravela {

namespace {

// Enough for every text of a few screens of rows; past it the kept layouts start over.
constexpr qsizetype mostShapedTexts = 2048;

// True for left-to-right text with no selection, focus, editor, check or icon. shaped relies on
// this: its key leaves out the text direction, since one direction alone gets there.
bool plainCell(const QStyleOptionViewItem& option)
{
    const QStyle::State drawnApart = QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_Editing;
    const QStyleOptionViewItem::ViewItemFeatures extras
        = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDecoration;
    return !option.text.isEmpty() && !(option.state & drawnApart) && !(option.features & extras)
        && option.direction == Qt::LeftToRight;
}

} // namespace

struct StockHistoryCellDelegate::Shaped
{
    Shaped(const QString& text, const QFont& font)
        : layout(text, font)
    {
    }

    QTextLayout layout;
    // The widest line and the lines' height, as the style measures them to decide what it elides.
    qreal naturalWidth = 0;
    // Grows line by line while the layout is made, and serves as the next line's top.
    qreal height = 0;
    QSize size;
};

StockHistoryCellDelegate::StockHistoryCellDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

StockHistoryCellDelegate::~StockHistoryCellDelegate() = default;

// Covers the same four fields as the key's equality, so equal keys hash equally. A field added to
// the key belongs here as well, or keys differing only in it will collide.
size_t qHash(const StockHistoryCellDelegate::ShapedKey& key, size_t seed) noexcept
{
    return qHashMulti(seed, key.text, key.font, key.width, key.options);
}

// The reference points into an object owned by the cache, which stays put when the hash grows but
// goes when the cache is cleared. Use it before the next call and do not keep it.
const StockHistoryCellDelegate::Shaped& StockHistoryCellDelegate::shaped(
    const QStyleOptionViewItem& cell, int width) const
{
    const bool wraps = cell.features & QStyleOptionViewItem::WrapText;
    const Qt::Alignment alignment = QStyle::visualAlignment(cell.direction, cell.displayAlignment);
    // Packs the alignment and the wrap flag into one number, the flag in the lowest bit: left and
    // vertically centred is 0x81, so 0x102 without wrapping and 0x103 with it.
    const ShapedKey key { cell.text, cell.font, width, int(alignment) << 1 | int(wraps) };
    if (const auto found = m_shaped.constFind(key); found != m_shaped.constEnd())
        return **found;
    // Dropping everything at the limit bounds the memory without tracking use; the rows on screen
    // are shaped again as they are painted.
    if (m_shaped.size() >= mostShapedTexts)
        m_shaped.clear();
    auto made = std::make_shared<Shaped>(cell.text, cell.font);
    QTextLayout& layout = made->layout;
    QTextOption textOption;
    // ManualWrap breaks only at explicit line breaks, so a long text keeps its full natural width
    // and paint can see that it does not fit.
    textOption.setWrapMode(wraps ? QTextOption::WordWrap : QTextOption::ManualWrap);
    textOption.setTextDirection(cell.direction);
    textOption.setAlignment(alignment);
    layout.setTextOption(textOption);
    // Keeps the shaping after endLayout; without it the layout could drop that data and shape the
    // text again at each draw.
    layout.setCacheEnabled(true);
    // Line by line as the style lays a cell out, each under the one before.
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, made->height));
        made->height += line.height();
        made->naturalWidth = std::max(made->naturalWidth, line.naturalTextWidth());
    }
    layout.endLayout();
    made->size = layout.boundingRect().size().toSize();
    return **m_shaped.insert(key, std::move(made));
}

// The type cell: the type's pill at the cell's start and, for a transfer, its stocks on a muted line under it.
void StockHistoryCellDelegate::paintType(QPainter* painter, QStyleOptionViewItem cell, const QModelIndex& index) const
{
    const QWidget* widget = cell.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    // With the text cleared, the style draws just the cell's background and state, and the label
    // is not painted under the pill.
    cell.text.clear();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);
    const QString label = index.data(StockHistoryTableModel::TypeLabelRole).toString();
    const QString line = index.data(StockHistoryTableModel::TransferLineRole).toString();
    QFont small = cell.font;
    small.setBold(false);
    small.setPointSizeF(small.pointSizeF() * 0.85);
    const QFontMetrics smallMetrics(small);
    const QRect area = cell.rect.adjusted(4, 4, -4, -4);
    const QSize wanted = badgePill::size(cell.font, label);
    // The second line needs its own height plus a gap of 2, or nothing when there is no transfer.
    const int lineHeight = line.isEmpty() ? 0 : smallMetrics.height() + 2;
    const QSize pill(std::min(wanted.width(), area.width()), std::min(wanted.height(), area.height() - lineHeight));
    // Centres pill and line as one block. In a cell 44 high the area is 36; with a pill of 20 and
    // a small line of 12, lineHeight is 14, so the block starts (36 - 20 - 14) / 2 = 1 below the
    // area's top.
    const int top = area.top() + (area.height() - pill.height() - lineHeight) / 2;
    painter->save();
    painter->setClipRect(cell.rect);
    const BadgeColors colors
        = badgeColors(badgeToneFromColorName(index.data(StockHistoryTableModel::TypeColorRole).toString()));
    badgePill::paint(*painter, QRect(QPoint(area.left(), top), pill), label, colors, cell.font);
    if (!line.isEmpty()) {
        painter->setFont(small);
        painter->setPen(appColors().inkMuted);
        painter->drawText(QRect(area.left(), top + pill.height() + 2, area.width(), smallMetrics.height()),
            Qt::AlignLeft | Qt::AlignVCenter, smallMetrics.elidedText(line, Qt::ElideRight, area.width()));
    }
    painter->restore();
}

void StockHistoryCellDelegate::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    // A valid type label is what marks the type cell; for other cells the role must give an
    // invalid value, not an empty string.
    if (index.data(StockHistoryTableModel::TypeLabelRole).isValid()) {
        paintType(painter, cell, index);
        return;
    }
    const QWidget* widget = cell.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    if (!plainCell(cell) || needsFullTextLayout(cell.text)) {
        // Receives the untouched option, since the base fills in its own copy from the index.
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    // Without an icon or a check the style gives the text the whole cell (asking it measures the text again).
    const QRect area = cell.rect.adjusted(margin, 0, -margin, 0);
    // The layout is made for the width inside the margins. With a margin of 3, a cell 200 wide
    // gives 194, and resizing the column leads to new layouts.
    const Shaped& text = shaped(cell, area.width());
    // A text the style would elide (a line too wide, or lines beyond the cell) is left to it.
    if (text.naturalWidth > area.width() || text.height > area.height()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    painter->save();
    painter->setClipRect(cell.rect);
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &cell, painter, widget);
    // Picks the colours as for a disabled, active or inactive window; the disabled state wins over
    // the inactive one.
    QPalette::ColorGroup group = cell.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    if (group == QPalette::Normal && !(cell.state & QStyle::State_Active))
        group = QPalette::Inactive;
    painter->setPen(cell.palette.color(group, QPalette::Text));
    const QRect placed = QStyle::alignedRect(Qt::LeftToRight, cell.displayAlignment, text.size, area);
    // Only the top comes from the aligned rectangle. The lines were laid out across the full area
    // width with their alignment, so using its left edge as well would shift centred or
    // right-aligned text twice.
    text.layout.draw(painter, QPointF(area.x(), placed.top()));
    painter->restore();
}

} // namespace oravela

#include "moc_stock_history_cell_delegate.cpp"
