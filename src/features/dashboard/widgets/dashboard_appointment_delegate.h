#pragma once

#include <QFont>
#include <QStyledItemDelegate>

#include <optional>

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
    // What a row's height takes from the view's font, measured once per font: the list asks every row's size
    // more than once while the card opens.
    struct FontMeasures
    {
        QFont font;
        int lineHeight = 0;
        int pillHeight = 0;
    };
    const FontMeasures& measuresFor(const QFont& font) const;

    QAbstractItemView* m_view;
    ItemHoverTracker* m_hover;
    bool m_showDates;
    mutable std::optional<FontMeasures> m_measures;
};

} // namespace oravela
