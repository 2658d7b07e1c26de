#include "features/appointment_form/widgets/occurrence_row_delegate.h"

#include "core/theme/app_colors.h"
#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/foundation/icon_registry.h"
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

} // namespace

QString OccurrenceRowDelegate::statusIconName(OccurrenceCheck check)
{
    switch (check) {
    case OccurrenceCheck::free:
        return QStringLiteral("check_circle");
    case OccurrenceCheck::busy:
    case OccurrenceCheck::attention:
        return QStringLiteral("warning_amber");
    case OccurrenceCheck::failed:
        return appIconName(AppIconKind::errorOutline);
    case OccurrenceCheck::checking:
        break;
    }
    return appIconName(AppIconKind::clock);
}

AppIconKind OccurrenceRowDelegate::actionIcon(int column)
{
    return column == OccurrenceRowsModel::moveColumn ? AppIconKind::edit : AppIconKind::trash;
}

namespace {

void paintOccurrenceStatus(QPainter& painter, const QRect& cell, const QModelIndex& index)
{
    const auto check = OccurrenceCheck(index.data(OccurrenceRowsModel::checkRole).toInt());
    const QColor color = occurrenceRowColor(check);
    const int middle = cell.center().y() - occurrenceRowIconSide / 2;
    const QRect icon(cell.left() + 6, middle, occurrenceRowIconSide, occurrenceRowIconSide);
    themedIcon(OccurrenceRowDelegate::statusIconName(check), color).paint(&painter, icon);
    const QRect chevron(cell.right() - 4 - occurrenceRowIconSide, middle, occurrenceRowIconSide, occurrenceRowIconSide);
    const QRect label(icon.right() + 7, cell.top(), chevron.left() - icon.right() - 9, cell.height());
    painter.setPen(color);
    painter.drawText(label, Qt::AlignLeft | Qt::AlignVCenter,
        painter.fontMetrics().elidedText(index.data().toString(), Qt::ElideRight, label.width()));
    appIcon(AppIconKind::chevronRight, color, occurrenceRowIconSide).paint(&painter, chevron);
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
        paintOccurrenceAction(*painter, option.rect, OccurrenceRowDelegate::actionIcon(index.column()),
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
        return { 6 + occurrenceRowIconSide + 6 + option.fontMetrics.horizontalAdvance(index.data().toString()) + 2
                + occurrenceRowIconSide + 8,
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
