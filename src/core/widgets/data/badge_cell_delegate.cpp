#include "core/widgets/data/badge_cell_delegate.h"

#include "core/widgets/data/badge_pill.h"
#include "core/widgets/data/data_column.h"
#include "core/widgets/data/data_table_metrics.h"
#include "core/widgets/data/json_record_model.h"

#include <QPainter>

namespace oravela {

namespace {

std::optional<DataBadge> badgeOf(const QModelIndex& index)
{
    const QVariant badge = index.data(JsonRecordModel::BadgeRole);
    if (!badge.canConvert<DataBadge>() || badge.value<DataBadge>().label.isEmpty())
        return std::nullopt;
    return badge.value<DataBadge>();
}

} // namespace

QSize BadgeCellDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto badge = badgeOf(index);
    const int pillWidth = badge ? badgePill::size(option.font, badge->label).width() : 0;
    return { pillWidth + 2 * dataTableMetrics::cellPaddingX, dataTableMetrics::rowHeight };
}

QString BadgeCellDelegate::cutText(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto badge = badgeOf(index);
    if (!badge || badgePill::size(option.font, badge->label).width() <= contentRect(option).width())
        return {};
    return badge->label;
}

void BadgeCellDelegate::paintContent(
    QPainter& painter, const QRect& content, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto badge = badgeOf(index);
    if (!badge)
        return;
    const QSize full = badgePill::size(option.font, badge->label);
    QRect pill(QPoint(), QSize(qMin(full.width(), content.width()), full.height()));
    pill.moveTop(content.top() + (content.height() - pill.height()) / 2);
    const Qt::Alignment horizontal = alignmentOf(index) & Qt::AlignHorizontal_Mask;
    if (horizontal & Qt::AlignRight)
        pill.moveRight(content.right());
    else if (horizontal & Qt::AlignHCenter)
        pill.moveLeft(content.left() + (content.width() - pill.width()) / 2);
    else
        pill.moveLeft(content.left());
    badgePill::paint(painter, pill, badge->label, badgeColors(badge->tone), option.font);
}

} // namespace oravela

#include "moc_badge_cell_delegate.cpp"
