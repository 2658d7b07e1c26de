#pragma once

#include "core/widgets/data/data_column.h"
#include "core/widgets/data/kit_cell_delegate.h"

class QAbstractItemView;

namespace oravela {

class DataTableExpandableRows;
class ItemHoverTracker;

// A text cell of a column that grows row by row (DataColumn::expandable): its lines, then the link that
// opens or closes the row; a click on the link asks for that instead of activating the row.
class ExpandableTextCellDelegate : public KitCellDelegate
{
    Q_OBJECT

public:
    // How the text and its link stand in the cell.
    struct Block
    {
        int textLines = 0;
        bool link = false;
        int height = 0;
    };

    ExpandableTextCellDelegate(DataExpandableText text, const DataTableExpandableRows* rows, QAbstractItemView* view);

    // `lines`: the lines the whole text wraps to at the cell's width, counted up to the expanded most.
    static Block blockOf(const DataExpandableText& text, int lines, bool expanded, const QFont& font);
    // The whole text as the cell wraps it.
    static QString wrappedText(const QString& text);
    // The words of the link the cell `index` shows, and where (viewport coordinates); empty without one.
    QString linkLabel(const QModelIndex& index) const;
    QRect linkRect(const QModelIndex& index) const;

    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
        const QModelIndex& index) override;

Q_SIGNALS:
    void toggleRequested(const QModelIndex& index);

protected:
    void paintContent(QPainter& painter, const QRect& content, const QStyleOptionViewItem& option,
        const QModelIndex& index) const override;
    QString cutText(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    Block blockIn(const QRect& content, const QFont& font, const QModelIndex& index) const;
    QRect linkRectIn(const QRect& cell, const QFont& font, const QModelIndex& index) const;
    QFont linkFont(const QFont& font) const;

    DataExpandableText m_text;
    const DataTableExpandableRows* m_rows;
    QAbstractItemView* m_view;
    ItemHoverTracker* m_hover;
};

} // namespace oravela
