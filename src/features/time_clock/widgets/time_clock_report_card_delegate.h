#pragma once

#include "features/time_clock/widgets/time_clock_report_card_face.h"

#include <QPersistentModelIndex>
#include <QStyledItemDelegate>

#include <functional>
#include <optional>

class QAbstractItemView;

namespace oravela {

class ItemHoverTracker;
class TimeClockReportRows;

// Paints the report's rows as cards: a member's row is the card's face (and its top while open), the row of
// its days the rest of the card under the days' widget. Cards stand a gap apart.
class TimeClockReportCardDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    static constexpr int gap = 12;

    // `daysOf` answers the widget of an open member's days (its height is the row's).
    TimeClockReportCardDelegate(
        QAbstractItemView* view, const TimeClockReportRows* rows, std::function<QWidget*(int member)> daysOf);

    // The face of a member's card, in the view's viewport; empty for the row of its days.
    QRect faceArea(const QModelIndex& index) const;
    // Where a click acts: on a member's face.
    bool isOnFace(const QModelIndex& index, QPoint position) const;
    // The card whose face the mouse holds down (none when invalid), shown darker while the mouse is on it.
    void setPressed(const QModelIndex& index);
    QModelIndex pressed() const { return m_pressed; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void updateEditorGeometry(
        QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    const TimeClockReportCardFace::Look& look() const;
    QRect faceIn(const QRect& item, int member) const;
    bool compact() const;
    int faceHeight(int member) const;
    int daysHeight(int member) const;
    int itemWidth() const;
    void paintCard(QPainter& painter, const QModelIndex& index, const QStyleOptionViewItem& option) const;
    void paintDays(QPainter& painter, const QRect& item, int member) const;

    QAbstractItemView* m_view;
    const TimeClockReportRows* m_rows;
    std::function<QWidget*(int member)> m_daysOf;
    ItemHoverTracker* m_hover;
    QPersistentModelIndex m_pressed;
    mutable std::optional<TimeClockReportCardFace::Look> m_look;
};

} // namespace oravela
