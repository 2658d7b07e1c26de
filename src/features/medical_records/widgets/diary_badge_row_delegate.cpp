#include "features/medical_records/widgets/diary_badge_row_delegate.h"

#include "core/theme/app_colors.h"
#include "core/theme/badge_tone.h"
#include "core/widgets/data/badge_pill.h"

#include <QPainter>

namespace oravela {

namespace {

constexpr int rowHeight = 40;
constexpr int badgeGap = 8;

} // namespace

DiaryBadgeRowDelegate::DiaryBadgeRowDelegate(int badgeRole, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_badgeRole(badgeRole)
{
}

void DiaryBadgeRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QString badge = index.data(m_badgeRole).toString();
    const QSize pill = badge.isEmpty() ? QSize() : badgePill::size(option.font, badge);
    QStyleOptionViewItem text(option);
    text.features &= ~QStyleOptionViewItem::WrapText;
    text.textElideMode = Qt::ElideRight;
    if (!badge.isEmpty())
        text.rect.setRight(option.rect.right() - pill.width() - 2 * badgeGap);
    QStyledItemDelegate::paint(painter, text, index);
    painter->save();
    if (!badge.isEmpty()) {
        const QRect where(option.rect.right() - badgeGap - pill.width() + 1,
            option.rect.center().y() - pill.height() / 2, pill.width(), pill.height());
        badgePill::paint(*painter, where, badge, badgeColors(BadgeTone::gold), option.font);
    }
    if (index.row() + 1 < index.model()->rowCount(index.parent())) {
        painter->setPen(appColors().border);
        painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
    }
    painter->restore();
}

QSize DiaryBadgeRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem text(option);
    text.features &= ~QStyleOptionViewItem::WrapText;
    const QSize size = QStyledItemDelegate::sizeHint(text, index);
    return QSize(size.width(), std::max(size.height(), rowHeight));
}

} // namespace oravela

#include "moc_diary_badge_row_delegate.cpp"
