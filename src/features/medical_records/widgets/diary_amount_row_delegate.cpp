/*
 * Paints a list row whose end is reserved for an amount and an optional pill, leaving the rest to
 * the standard delegate. Painting works from the right edge inwards: the amount is measured first,
 * then the pill, and the text gets what remains. The two texts come from the model through the
 * roles given at construction.
 */
#include "features/medical_records/widgets/diary_amount_row_delegate.h"

#include "core/theme/app_colors.h"
#include "core/theme/badge_tone.h"
#include "core/widgets/data/badge_pill.h"

#include <QPainter>

namespace oravela {

namespace {

constexpr int amountRowHeight = 48;
constexpr int amountRowGap = 8;

// Used for both measuring and drawing, so the reserved width matches the text drawn in it.
QFont amountFont(QFont font)
{
    font.setWeight(QFont::DemiBold);
    return font;
}

} // namespace

DiaryAmountRowDelegate::DiaryAmountRowDelegate(int badgeRole, int amountRole, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_badgeRole(badgeRole)
    , m_amountRole(amountRole)
{
}

void DiaryAmountRowDelegate::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QString badge = index.data(m_badgeRole).toString();
    const QString amount = index.data(m_amountRole).toString();
    const QFont bold = amountFont(option.font);
    const int amountWidth = QFontMetrics(bold).horizontalAdvance(amount);
    const QSize pill = badge.isEmpty() ? QSize() : badgePill::size(option.font, badge);
    // QRect::right() is the last pixel inside, hence the + 1. In a row 300 wide from x = 0, an
    // amount of 60 starts at 299 - 8 - 60 + 1 = 232 and leaves 8 pixels free at the end.
    QRect end(
        option.rect.right() - amountRowGap - amountWidth + 1, option.rect.top(), amountWidth, option.rect.height());
    QStyleOptionViewItem text(option);
    text.features &= ~QStyleOptionViewItem::WrapText;
    text.textElideMode = Qt::ElideRight;
    // With that amount and a pill of 40, the text ends at 232 - 8 - 48 = 176; without a pill it
    // ends at 224.
    text.rect.setRight(end.left() - amountRowGap - (badge.isEmpty() ? 0 : pill.width() + amountRowGap));
    QStyledItemDelegate::paint(painter, text, index);
    // The painter is shared with the other rows, so the font and pen set below must be undone.
    painter->save();
    painter->setFont(bold);
    painter->setPen(appColors().ink);
    painter->drawText(end, Qt::AlignRight | Qt::AlignVCenter, amount);
    if (!badge.isEmpty()) {
        const QRect where(end.left() - amountRowGap - pill.width(), option.rect.center().y() - pill.height() / 2,
            pill.width(), pill.height());
        badgePill::paint(*painter, where, badge, badgeColors(BadgeTone::info), option.font);
    }
    if (index.row() + 1 < index.model()->rowCount(index.parent())) {
        painter->setPen(appColors().border);
        painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
    }
    painter->restore();
}

QSize DiaryAmountRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem text(option);
    text.features &= ~QStyleOptionViewItem::WrapText;
    const QSize size = QStyledItemDelegate::sizeHint(text, index);
    // A hint of 34 gives 42 and is raised to 48; one of 44 gives 52.
    return QSize(size.width(), std::max(size.height() + amountRowGap, amountRowHeight));
}

} // namespace oravela

#include "moc_diary_amount_row_delegate.cpp"
