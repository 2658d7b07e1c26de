#include "features/appointment_form/widgets/occurrence_row_delegate.h"

#include "core/theme/app_colors.h"
#include "core/widgets/foundation/app_icons.h"
#include "features/appointment_form/models/occurrence_rows_model.h"

#include <QPainter>

namespace oravela {

namespace {

constexpr int occurrenceRowHeight = 32;
constexpr int occurrenceRowActionWidth = 36;
constexpr int occurrenceRowIconSide = 16;

QColor occurrenceRowColor(OccurrenceCheck check)
{
    switch (check) {
    case OccurrenceCheck::free:
        return appColors().success;
    case OccurrenceCheck::busy:
    case OccurrenceCheck::attention:
        return appColors().gold500;
    case OccurrenceCheck::checking:
    case OccurrenceCheck::failed:
        break;
    }
    return appColors().inkMuted;
}

AppIconKind occurrenceRowIcon(OccurrenceCheck check)
{
    switch (check) {
    case OccurrenceCheck::free:
        return AppIconKind::check;
    case OccurrenceCheck::busy:
    case OccurrenceCheck::attention:
    case OccurrenceCheck::failed:
        return AppIconKind::errorOutline;
    case OccurrenceCheck::checking:
        break;
    }
    return AppIconKind::clock;
}

void paintOccurrenceStatus(QPainter& painter, const QRect& cell, const QModelIndex& index)
{
    const auto check = OccurrenceCheck(index.data(OccurrenceRowsModel::checkRole).toInt());
    const QColor color = occurrenceRowColor(check);
    const QRect icon(
        cell.left() + 6, cell.center().y() - occurrenceRowIconSide / 2, occurrenceRowIconSide, occurrenceRowIconSide);
    appIcon(occurrenceRowIcon(check), color, occurrenceRowIconSide).paint(&painter, icon);
    painter.setPen(color);
    painter.drawText(cell.adjusted(icon.right() - cell.left() + 6, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
        index.data().toString() + QStringLiteral("  \u203A"));
}

void paintOccurrenceAction(QPainter& painter, const QRect& cell, AppIconKind kind, bool enabled)
{
    const int side = 18;
    const QRect icon(cell.center().x() - side / 2, cell.center().y() - side / 2, side, side);
    appIcon(kind, enabled ? appColors().inkSoft : appColors().border, side).paint(&painter, icon);
}

} // namespace

void OccurrenceRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    switch (index.column()) {
    case OccurrenceRowsModel::statusColumn:
        painter->save();
        paintOccurrenceStatus(*painter, option.rect, index);
        painter->restore();
        return;
    case OccurrenceRowsModel::moveColumn:
    case OccurrenceRowsModel::removeColumn:
        paintOccurrenceAction(*painter, option.rect,
            index.column() == OccurrenceRowsModel::moveColumn ? AppIconKind::calendar : AppIconKind::remove,
            index.flags().testFlag(Qt::ItemIsEnabled));
        return;
    default:
        QStyledItemDelegate::paint(painter, option, index);
    }
}

QSize OccurrenceRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    switch (index.column()) {
    case OccurrenceRowsModel::statusColumn:
        return { 6 + occurrenceRowIconSide + 6 + option.fontMetrics.horizontalAdvance(index.data().toString())
                + option.fontMetrics.horizontalAdvance(QStringLiteral("  \u203A")) + 12,
            occurrenceRowHeight };
    case OccurrenceRowsModel::moveColumn:
    case OccurrenceRowsModel::removeColumn:
        return { occurrenceRowActionWidth, occurrenceRowHeight };
    default:
        return { QStyledItemDelegate::sizeHint(option, index).width() + 8, occurrenceRowHeight };
    }
}

} // namespace oravela

#include "moc_occurrence_row_delegate.cpp"
