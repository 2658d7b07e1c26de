#pragma once

#include "core/widgets/foundation/app_icons.h"
#include "features/appointment_form/models/occurrence_rows_model.h"

#include <QStyledItemDelegate>

namespace oravela {

// Draws a repetition row of OccurrenceRowsModel: the check as an icon and a coloured word that opens the
// day's agenda, and the row's two actions as icons.
class OccurrenceRowDelegate final : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The registry icon before a row's check word.
    static QString statusIconName(OccurrenceCheck check);
    // The pencil of the move column and the bin of the delete column.
    static AppIconKind actionIcon(int column);
};

} // namespace oravela
