#include "features/stock/widgets/stock_history_cell_delegate.h"

#include "core/widgets/data/one_line_text.h"

#include <QApplication>
#include <QPainter>
#include <QTextLayout>

namespace oravela {

namespace {

bool plainCell(const QStyleOptionViewItem& option)
{
    const QStyle::State drawnApart = QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_Editing;
    const QStyleOptionViewItem::ViewItemFeatures extras
        = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDecoration;
    return !option.text.isEmpty() && !(option.state & drawnApart) && !(option.features & extras)
        && option.direction == Qt::LeftToRight;
}

} // namespace

void StockHistoryCellDelegate::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    const QWidget* widget = cell.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    if (!plainCell(cell) || needsFullTextLayout(cell.text)) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    // Without an icon or a check the style gives the text the whole cell (asking it measures the text again).
    const QRect area = cell.rect.adjusted(margin, 0, -margin, 0);
    QTextOption textOption;
    textOption.setWrapMode(
        cell.features & QStyleOptionViewItem::WrapText ? QTextOption::WordWrap : QTextOption::ManualWrap);
    textOption.setTextDirection(cell.direction);
    textOption.setAlignment(QStyle::visualAlignment(cell.direction, cell.displayAlignment));
    QTextLayout layout(cell.text, cell.font);
    layout.setTextOption(textOption);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(area.width());
    line.setPosition(QPointF(0, 0));
    const bool oneLine = !layout.createLine().isValid();
    layout.endLayout();
    const qreal height = line.height();
    if (!oneLine || line.naturalTextWidth() > area.width() || height > area.height()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    painter->save();
    painter->setClipRect(cell.rect);
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &cell, painter, widget);
    QPalette::ColorGroup group = cell.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    if (group == QPalette::Normal && !(cell.state & QStyle::State_Active))
        group = QPalette::Inactive;
    painter->setPen(cell.palette.color(group, QPalette::Text));
    const QRect placed
        = QStyle::alignedRect(Qt::LeftToRight, cell.displayAlignment, layout.boundingRect().size().toSize(), area);
    layout.draw(painter, QPointF(area.x(), placed.top()));
    painter->restore();
}

} // namespace oravela

#include "moc_stock_history_cell_delegate.cpp"
