#include "features/medical_records/widgets/diary_badge_row_delegate.h"

#include "core/theme/app_colors.h"
#include "core/theme/badge_tone.h"
#include "core/widgets/data/badge_pill.h"

#include <QAbstractItemView>
#include <QPainter>

namespace oravela {

namespace {

constexpr int rowHeight = 40;
constexpr int badgeGap = 8;
// The tick at the row's start and its gap to the name.
constexpr int checkRoom = 28;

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
    // A long name wraps beside the pill: it is the only way to tell similar documents apart.
    QStyleOptionViewItem text(option);
    text.features |= QStyleOptionViewItem::WrapText;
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
    const QString badge = index.data(m_badgeRole).toString();
    QStyleOptionViewItem text(option);
    initStyleOption(&text, index);
    text.features |= QStyleOptionViewItem::WrapText;
    // Measured at the width the row gets: the view's, less the tick, the pill and their gaps.
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    int width = view ? view->viewport()->width() : option.rect.width();
    if (!badge.isEmpty())
        width -= badgePill::size(option.font, badge).width() + 2 * badgeGap;
    width -= checkRoom;
    text.rect = QRect(0, 0, std::max(width, 1), 1 << 16);
    const QSize size = QStyledItemDelegate::sizeHint(text, index);
    return QSize(std::min(size.width(), std::max(width, 1) + checkRoom), std::max(size.height() + 12, rowHeight));
}

} // namespace oravela

#include "moc_diary_badge_row_delegate.cpp"
