#pragma once

#include <QStyledItemDelegate>

class QAbstractItemView;

namespace oravela {

class ItemHoverTracker;

// Paints a row of today's appointments: the start time and length, the patient, the service, professional
// and unit (and the day, when the card spans several), and the status pill; the row under the mouse is
// tinted. Painted rather than built from labels: the card is redrawn with every reload of the dashboard.
class DashboardAppointmentDelegate final : public QStyledItemDelegate
{
    Q_OBJECT

public:
    DashboardAppointmentDelegate(bool showDates, QAbstractItemView* view);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The texts of the row beside the patient's name, top to bottom.
    QStringList detailLines(const QJsonObject& appointment) const;

private:
    QAbstractItemView* m_view;
    ItemHoverTracker* m_hover;
    bool m_showDates;
};

} // namespace oravela
