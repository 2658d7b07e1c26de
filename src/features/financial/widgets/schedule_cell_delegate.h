#pragma once

#include "core/widgets/data/one_line_text_cache.h"
#include "features/financial/widgets/schedule_painting.h"

#include <QStyledItemDelegate>

class QAbstractItemView;
class QTableView;

namespace oravela {

class ItemHoverTracker;
class ScheduleTableModel;

// Paints a cell of the wide schedule table (texts, links, the status pill, the action buttons, the batch
// box, the mark of the keyboard's current row) and tells which of its parts a click hit. A click elsewhere is left to
// the view (the row's edit).
class ScheduleCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    ScheduleCellDelegate(QTableView* view, const ScheduleTableModel* model, QObject* parent = nullptr);

    void setIncome(bool isIncome) { m_isIncome = isIncome; }
    // The parts of the cell `index` that react, in viewport coordinates.
    QList<ScheduleZone> zones(const QModelIndex& index) const;
    QList<ScheduleZone> zones(const QRect& cell, const QModelIndex& index) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
        const QModelIndex& index) override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
        const QModelIndex& index) override;
    QWidget* createEditor(QWidget*, const QStyleOptionViewItem&, const QModelIndex&) const override { return nullptr; }

Q_SIGNALS:
    // `zone` in viewport coordinates.
    void zoneClicked(int row, ScheduleHit hit, const QRect& zone);

private:
    void paintDescription(QPainter& painter, const QRect& content, const ScheduleRowView& row, const QFont& font,
        std::optional<QPoint> hover) const;
    QRect contentOf(const QRect& cell) const;

    QTableView* m_view;
    const ScheduleTableModel* m_model;
    ItemHoverTracker* m_hover;
    bool m_isIncome = false;
    // The rows repeat their dates, categories and methods, and hovering paints a row again.
    mutable OneLineTextCache m_lines;
};

} // namespace oravela
