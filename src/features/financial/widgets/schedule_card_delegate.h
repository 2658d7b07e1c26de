#pragma once

#include "features/financial/widgets/schedule_painting.h"

#include <QStyledItemDelegate>

class QAbstractItemView;

namespace oravela {

class ItemHoverTracker;
class ScheduleTableModel;

// Paints a row of the compact schedule list as a card: person and amount, the details, the attendance,
// the status with the method, and the labelled actions; tells which part a click hit.
class ScheduleCardDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    ScheduleCardDelegate(QAbstractItemView* view, const ScheduleTableModel* model, QObject* parent = nullptr);

    void setIncome(bool isIncome) { m_isIncome = isIncome; }
    void setSelectionShown(bool shown) { m_selectionShown = shown; }
    // Every card is as tall as the tallest one needs (the list keeps uniform rows).
    int cardHeight(const QFont& font) const;
    QList<ScheduleZone> zones(const QModelIndex& index) const;
    QList<ScheduleZone> zones(const QRect& item, const QModelIndex& index) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
        const QModelIndex& index) override;
    QWidget* createEditor(QWidget*, const QStyleOptionViewItem&, const QModelIndex&) const override { return nullptr; }

Q_SIGNALS:
    void zoneClicked(int row, ScheduleHit hit, const QRect& zone);

private:
    struct Parts
    {
        QRect select;
        QRect person;
        QRect amount;
        QRect detail;
        QRect appointment;
        QRect linkPlan;
        QRect bottom;
    };
    Parts layout(const QRect& item, const ScheduleRowView& row, const QFont& font) const;
    QString detailText(const ScheduleRowView& row) const;

    QAbstractItemView* m_view;
    const ScheduleTableModel* m_model;
    ItemHoverTracker* m_hover;
    bool m_isIncome = false;
    bool m_selectionShown = false;
};

} // namespace oravela
