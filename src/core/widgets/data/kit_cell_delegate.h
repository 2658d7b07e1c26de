#pragma once

#include <QFont>
#include <QStyledItemDelegate>

#include <optional>

namespace oravela {

// A cell of the kit's data table: the row's selection tint, then the cell's content inside the cell
// padding. Shows the display text in the column's alignment; the kit's other cell delegates paint
// something else in its place.
class KitCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The text's weight, when it is not the view's.
    void setTextWeight(QFont::Weight weight) { m_textWeight = weight; }
    std::optional<QFont::Weight> textWeight() const { return m_textWeight; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // Cells only show; a click acts on the row.
    QWidget* createEditor(QWidget*, const QStyleOptionViewItem&, const QModelIndex&) const override { return nullptr; }
    // A cell too narrow for its text shows the whole text as its tooltip, unless the column gives one.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
        const QModelIndex& index) override;

protected:
    virtual void paintContent(
        QPainter& painter, const QRect& content, const QStyleOptionViewItem& option, const QModelIndex& index) const;
    virtual QFont textFont(const QStyleOptionViewItem& option) const;
    virtual QColor textColor(const QStyleOptionViewItem& option) const;
    virtual Qt::TextElideMode elideMode() const { return Qt::ElideRight; }
    // The whole text of a cell that shows only part of it; empty when all of it is shown.
    virtual QString cutText(const QStyleOptionViewItem& option, const QModelIndex& index) const;
    static QRect contentRect(const QStyleOptionViewItem& option);
    static Qt::Alignment alignmentOf(const QModelIndex& index);
    // One line of text in the painter's font and pen, elided to the area's width, placed by the alignment.
    static void drawCellText(
        QPainter& painter, const QRect& area, Qt::Alignment alignment, const QString& text, Qt::TextElideMode mode);
    // Up to `lines` lines of text in the painter's font and pen, the last cut with "…" when it goes on.
    static void drawCellLines(QPainter& painter, const QRect& area, const QString& text, int lines);

private:
    std::optional<QFont::Weight> m_textWeight;
};

} // namespace oravela
