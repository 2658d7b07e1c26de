/*
 * Draws a cell in two layers: first the ordinary item as the current style paints it, without its
 * text, then one pill for each usable tag found under TagsRole, from left to right.
 */
#include "features/stock/widgets/stock_report_tags_delegate.h"

#include "core/theme/badge_tone.h"
#include "core/widgets/data/badge_pill.h"

#include <QApplication>
#include <QPainter>

#include <algorithm>

namespace oravela {

void StockReportTagsDelegate::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    // Emptied so that the style still draws the background and selection but no display text
    // behind the pills.
    cell.text.clear();
    const QWidget* widget = cell.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);
    const QRect area = cell.rect.adjusted(4, 1, -4, -1);
    int left = area.left();
    painter->save();
    painter->setClipRect(cell.rect);
    for (const QVariant& entry : index.data(TagsRole).toList()) {
        const QStringList tag = entry.toStringList();
        if (tag.size() != 2 || left >= area.right())
            continue;
        const QSize wanted = badgePill::size(cell.font, tag[0]);
        // A pill gets at most the width that is left: with area.right() at 100 and left at 70, one
        // wanting 45 is given 30, left becomes 104 and later tags are skipped.
        const QSize pill(std::min(wanted.width(), area.right() - left), std::min(wanted.height(), area.height()));
        const QRect place(QPoint(left, area.top() + (area.height() - pill.height()) / 2), pill);
        badgePill::paint(*painter, place, tag[0], badgeColors(badgeToneFromColorName(tag[1])), cell.font);
        left += pill.width() + 4;
    }
    painter->restore();
}

} // namespace oravela

#include "moc_stock_report_tags_delegate.cpp"
