/*
 * Sizes and paints a movement as a stacked entry in a narrow list. Both sizeHint and paint go
 * through compactLayout, which reads the texts from the model's roles, wraps the extras and adds
 * up the height, so the room asked for and the lines drawn come from the same rules. paint then
 * walks down the entry with a running y position. A change to a gap or font has to be made in both
 * the height sum and the drawing.
 */
#include "features/stock/widgets/stock_history_compact_delegate.h"

#include "core/theme/app_colors.h"
#include "core/theme/badge_tone.h"
#include "core/widgets/data/badge_pill.h"
#include "features/stock/widgets/stock_history_compact_model.h"
#include "features/stock/widgets/stock_history_table_model.h"

#include <QPainter>
#include <QTextLayout>

#include <algorithm>

namespace oravela {

namespace {

// Space kept on all four sides of an entry; the divider is drawn inside the bottom one.
constexpr int compactPadding = 8;
constexpr int extrasMostLines = 3;

// Used for both measuring and painting, so that wrapped lines are drawn in the font they were
// measured with.
QFont compactSmall(QFont font)
{
    font.setPointSizeF(font.pointSizeF() * 0.85);
    return font;
}

// The lines `text` takes at `width`, at most `mostLines`, the last one cut with an ellipsis when more follow.
QStringList compactWrapped(const QString& text, const QFont& font, int width, int mostLines)
{
    QStringList lines;
    // No text or no room gives no lines, and the height then leaves out the extras and their gap.
    if (text.isEmpty() || width <= 0)
        return lines;
    QTextLayout layout(text, font);
    QTextOption option;
    // Breaks inside a word when the word alone is wider than the line, so a long code does not run
    // past the edge.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        // With mostLines at 3, this is reached when two lines are stored: the third takes all the
        // remaining text and is elided only if it does not fit. mostLines must be at least 1, or
        // the limit never applies.
        if (lines.size() == mostLines - 1) {
            lines.append(QFontMetrics(font).elidedText(text.mid(line.textStart()), Qt::ElideRight, width));
            break;
        }
        // A wrapped line includes the blank it was broken at; trimming drops it.
        lines.append(text.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return lines;
}

// What sizeHint and paint both need to know of an entry; extras holds lines already wrapped.
struct CompactLayout
{
    QSize pill;
    QString transfer;
    QString details;
    QStringList extras;
    int height = 0;
};

// Measures the entry at the row's width less the padding, so a row 300 wide wraps its extras at
// 284. An absent transfer, details or extras adds neither line nor gap.
CompactLayout compactLayout(const QStyleOptionViewItem& option, const QModelIndex& index)
{
    CompactLayout layout;
    const QFont small = compactSmall(option.font);
    const int smallLine = QFontMetrics(small).height();
    // A list asks for sizes with no rect: the view's width stands for it then.
    const int rowWidth = option.rect.width() > 0 ? option.rect.width() : (option.widget ? option.widget->width() : 0);
    const int width = rowWidth - 2 * compactPadding;
    layout.pill = badgePill::size(option.font, index.data(StockHistoryTableModel::TypeLabelRole).toString());
    layout.transfer = index.data(StockHistoryTableModel::TransferLineRole).toString();
    layout.details = index.data(StockHistoryCompactModel::DetailsRole).toString();
    layout.extras
        = compactWrapped(index.data(StockHistoryCompactModel::ExtrasRole).toString(), small, width, extrasMostLines);
    // With a pill of 20, a font height of 16, small lines of 13 and two extras lines, this is 8 +
    // 20 + 15 + 17 + 30 + 8 = 98.
    layout.height = compactPadding + std::max(layout.pill.height(), QFontMetrics(option.font).height())
        + (layout.transfer.isEmpty() ? 0 : smallLine + 2) + (layout.details.isEmpty() ? 0 : smallLine + 4)
        + (layout.extras.isEmpty() ? 0 : int(layout.extras.size()) * smallLine + 4) + compactPadding;
    return layout;
}

} // namespace

// The width falls back to the view's, then to 0, as in compactLayout; the height depends on that
// width through the wrapping of the extras.
QSize StockHistoryCompactDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    return QSize(option.rect.width() > 0 ? option.rect.width() : (option.widget ? option.widget->width() : 0),
        compactLayout(option, index).height);
}

void StockHistoryCompactDelegate::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const CompactLayout layout = compactLayout(option, index);
    const AppColorsExt& colors = appColors();
    const QFont small = compactSmall(option.font);
    const QFontMetrics smallMetrics(small);
    const QRect area = option.rect.adjusted(compactPadding, compactPadding, -compactPadding, -compactPadding);
    painter->save();
    painter->setClipRect(option.rect);
    QFont bold = option.font;
    bold.setBold(true);
    const QString quantity = index.data(StockHistoryCompactModel::QuantityRole).toString();
    const int quantityWidth = QFontMetrics(bold).horizontalAdvance(quantity);
    const int firstLine = std::max(layout.pill.height(), QFontMetrics(bold).height());
    // The quantity keeps its full width plus a gap of 8 and the pill gives way: in an area of 284
    // with a quantity of 60, the pill gets at most 216. The inner max stops the width from going
    // negative.
    const QSize pill(
        std::min(layout.pill.width(), std::max(0, area.width() - quantityWidth - 8)), layout.pill.height());
    badgePill::paint(*painter, QRect(QPoint(area.left(), area.top() + (firstLine - pill.height()) / 2), pill),
        index.data(StockHistoryTableModel::TypeLabelRole).toString(),
        badgeColors(badgeToneFromColorName(index.data(StockHistoryTableModel::TypeColorRole).toString())), option.font);
    painter->setFont(bold);
    painter->setPen(
        StockHistoryTableModel::colorOf(index.data(StockHistoryCompactModel::QuantityColorRole).toString()));
    // The quantity shares the pill's band and is set against the right edge, both centred on the
    // same height.
    painter->drawText(
        QRect(area.left(), area.top(), area.width(), firstLine), Qt::AlignRight | Qt::AlignVCenter, quantity);
    int y = area.top() + firstLine;
    painter->setFont(small);
    // Moves y past the gap, draws one small line and leaves y at its bottom, so the calls must
    // follow the order of the entry from top to bottom.
    const auto drawLine = [&](const QString& text, const QColor& color, int gap) {
        y += gap;
        painter->setPen(color);
        painter->drawText(QRect(area.left(), y, area.width(), smallMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
            smallMetrics.elidedText(text, Qt::ElideRight, area.width()));
        y += smallMetrics.height();
    };
    if (!layout.transfer.isEmpty())
        drawLine(layout.transfer, colors.inkMuted, 2);
    if (!layout.details.isEmpty())
        drawLine(layout.details, colors.inkMuted, 4);
    // Only the first extras line has the gap of 4, matching the single 4 that compactLayout adds
    // for the whole block.
    for (qsizetype i = 0; i < layout.extras.size(); ++i)
        drawLine(layout.extras.at(i), option.palette.color(QPalette::Text), i == 0 ? 4 : 0);
    painter->setPen(colors.borderSoft);
    // A QRect's bottom is its last row of pixels, so the divider stays within the clip and within
    // this entry.
    painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
    painter->restore();
}

} // namespace oravela

#include "moc_stock_history_compact_delegate.cpp"
