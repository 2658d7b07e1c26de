/*
 * Draws the style's check box indicator straight from the index's check state, with no widget in
 * the cell. Only Qt::Checked turns the box on, so a partly checked state is drawn empty.
 */
#include "core/widgets/data/check_cell_delegate.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

namespace oravela {

void CheckCellDelegate::paintContent(
    QPainter& painter, const QRect& content, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // A row that cannot be ticked has no box.
    if (!index.data(Qt::CheckStateRole).isValid())
        return;
    const QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    QStyleOptionButton box;
    box.state = QStyle::State_Enabled
        | (index.data(Qt::CheckStateRole).toInt() == Qt::Checked ? QStyle::State_On : QStyle::State_Off);
    const int width = style->pixelMetric(QStyle::PM_IndicatorWidth, &box, option.widget);
    const int height = style->pixelMetric(QStyle::PM_IndicatorHeight, &box, option.widget);
    // Centred across the whole cell, so the content rectangle's side margins do not shift the box;
    // only its height comes from the content.
    box.rect = QRect(option.rect.center().x() - width / 2, content.center().y() - height / 2, width, height);
    style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, &painter, option.widget);
}

} // namespace oravela

#include "moc_check_cell_delegate.cpp"
