/*
 * Draws a cell's badges as a row of pills, with an optional caption under them, or a muted text
 * when there are none. badgesOf() gathers the list from the model, and badgeSizes() gives one size
 * per badge in the same order, which the width sum and the painting rely on. The size hint and
 * cutText() use the same list, so they agree on what the cell holds.
 */
#include "core/widgets/data/badge_cell_delegate.h"

#include "core/theme/app_colors.h"
#include "core/widgets/data/badge_pill.h"
#include "core/widgets/data/data_column.h"
#include "core/widgets/data/data_table_metrics.h"
#include "core/widgets/data/json_record_model.h"

#include <QPainter>

#include <algorithm>

namespace oravela {

namespace {

// The column's badge, then the others of the cell, those with a label only.
QList<DataBadge> badgesOf(const QModelIndex& index)
{
    QList<DataBadge> badges;
    const QVariant badge = index.data(JsonRecordModel::BadgeRole);
    // A cell without a badge of its own can still have further ones; a role without data adds
    // nothing to the list.
    if (badge.canConvert<DataBadge>())
        badges.append(badge.value<DataBadge>());
    badges += index.data(JsonRecordModel::MoreBadgesRole).value<QList<DataBadge>>();
    // Empty labels are dropped here, before anything is measured, so they take up neither a pill
    // nor a gap.
    badges.removeIf([](const DataBadge& one) { return one.label.isEmpty(); });
    return badges;
}

constexpr int badgeGap = 4;
constexpr int captionGap = 2;

// Each pill's full size, measured once: measuring shapes the label.
QList<QSize> badgeSizes(const QFont& font, const QList<DataBadge>& badges)
{
    QList<QSize> sizes;
    sizes.reserve(badges.size());
    for (const DataBadge& badge : badges)
        sizes.append(badgePill::size(font, badge.label));
    return sizes;
}

// The gap is added only once something precedes a pill: widths of 40 and 30 give 40 + 30 + 4 = 74,
// and an empty list gives 0.
int badgesWidth(const QList<QSize>& sizes)
{
    int width = 0;
    for (const QSize& size : sizes)
        width += size.width() + (width > 0 ? badgeGap : 0);
    return width;
}

QStringList badgeLabels(const QList<DataBadge>& badges)
{
    QStringList labels;
    for (const DataBadge& badge : badges)
        labels.append(badge.label);
    return labels;
}

} // namespace

QSize BadgeCellDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Only the pills count towards the width; a caption or the muted text is cut to whatever room
    // the column has.
    return { badgesWidth(badgeSizes(option.font, badgesOf(index))) + 2 * dataTableMetrics::cellPaddingX,
        dataTableMetrics::rowHeight };
}

QString BadgeCellDelegate::cutText(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QList<DataBadge> badges = badgesOf(index);
    // Empty means that nothing is cut. Otherwise all labels are returned, including those of pills
    // that are still visible.
    if (badges.isEmpty() || badgesWidth(badgeSizes(option.font, badges)) <= contentRect(option).width())
        return {};
    return badgeLabels(badges).join(QStringLiteral(" · "));
}

void BadgeCellDelegate::paintContent(
    QPainter& painter, const QRect& content, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QList<DataBadge> badges = badgesOf(index);
    if (badges.isEmpty()) {
        // A cell without pills may still say something (the way to add one), quietly.
        const QString quiet = index.data(Qt::DisplayRole).toString();
        if (quiet.isEmpty())
            return;
        // The painter is shared with whatever is drawn next, so the font and pen must be put back.
        painter.save();
        painter.setFont(option.font);
        painter.setPen(appColors().inkMuted);
        drawCellText(painter, content, alignmentOf(index), quiet, Qt::ElideRight);
        painter.restore();
        return;
    }
    const QList<QSize> sizes = badgeSizes(option.font, badges);
    // Capped at the cell's width, so right-aligned or centred pills never start left of the
    // content.
    const int all = std::min(badgesWidth(sizes), content.width());
    // A caption goes under the pills, the two centred together on the cell's height.
    const QString caption = index.data(JsonRecordModel::CaptionRole).toString();
    QFont captionFont = option.font;
    captionFont.setPixelSize(12);
    const int captionHeight = caption.isEmpty() ? 0 : captionGap + QFontMetrics(captionFont).height();
    // sizes.first() needs a non-empty list, which the early return above ensures. In a content
    // height of 48, pills 20 high and a caption taking 16 start (48 - 20 - 16) / 2 = 6 below the
    // top.
    const int pillsTop = content.top() + (content.height() - sizes.first().height() - captionHeight) / 2;
    const Qt::Alignment horizontal = alignmentOf(index) & Qt::AlignHorizontal_Mask;
    int left = content.left();
    // QRect::right() is the last pixel inside, hence the + 1: content from 100 to 299 with 74 of
    // pills starts at 226.
    if (horizontal & Qt::AlignRight)
        left = content.right() - all + 1;
    else if (horizontal & Qt::AlignHCenter)
        left = content.left() + (content.width() - all) / 2;
    // Pills side by side. The first may be cut at the edge; a later one that would show less than a word is
    // left out (the tooltip lists them all).
    for (qsizetype i = 0; i < badges.size(); ++i) {
        const DataBadge& badge = badges.at(i);
        const int room = content.right() + 1 - left;
        const QSize full = sizes.at(i);
        // A later pill needs its full width or 56, whichever is less. With 50 left, one of 80 is
        // dropped and one of 40 is drawn; with 60 left, the one of 80 is drawn cut. The loop stops
        // at the first that doesn't fit, so no smaller badge after it jumps the order.
        if (room <= 0 || (i > 0 && room < std::min(full.width(), 56)))
            break;
        QRect pill(QPoint(left, 0), QSize(std::min(full.width(), room), full.height()));
        pill.moveTop(pillsTop + (sizes.first().height() - pill.height()) / 2);
        badgePill::paint(painter, pill, badge.label, badgeColors(badge.tone), option.font);
        left = pill.right() + 1 + badgeGap;
    }
    if (caption.isEmpty())
        return;
    painter.save();
    painter.setFont(captionFont);
    painter.setPen(appColors().inkMuted);
    // The caption may use the whole content width, however narrow the pills above it are.
    const QRect line(content.left(), pillsTop + sizes.first().height() + captionGap, content.width(),
        QFontMetrics(captionFont).height());
    // Only the horizontal part of the column's alignment is kept; vertically the text is centred
    // in its own line.
    drawCellText(painter, line, horizontal | Qt::AlignVCenter, caption, Qt::ElideRight);
    painter.restore();
}

} // namespace oravela

#include "moc_badge_cell_delegate.cpp"
