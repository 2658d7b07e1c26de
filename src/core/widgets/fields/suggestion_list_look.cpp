/*
 * Sets size, eliding and a row delegate on a completer's popup list; the delegate paints the
 * standard row first and its divider over it.
 */
#include "core/widgets/fields/suggestion_list_look.h"

#include "core/theme/app_colors.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QPainter>
#include <QStyledItemDelegate>

namespace oravela {

namespace {

// Draws the row as the list would, then the line under it (not under the last row).
class DividedSuggestionDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem row = option;
        row.textElideMode = Qt::ElideRight;
        QStyledItemDelegate::paint(painter, row, index);
        // With four rows, rows 0 to 2 get a line and row 3 returns here.
        if (index.row() + 1 >= index.model()->rowCount(index.parent()))
            return;
        // The view paints its other rows with this same painter, so the pen must not leak into
        // them.
        painter->save();
        painter->setPen(QPen(appColors().borderSoft, 1));
        painter->drawLine(option.rect.left(), option.rect.bottom(), option.rect.right(), option.rect.bottom());
        painter->restore();
    }
};

} // namespace

void applySuggestionListLook(QCompleter* completer)
{
    QAbstractItemView* list = completer->popup();
    list->setMaximumSize(420, 320);
    list->setTextElideMode(Qt::ElideRight);
    // A view does not own its delegate; the list as parent deletes it.
    list->setItemDelegate(new DividedSuggestionDelegate(list));
}

} // namespace oravela
