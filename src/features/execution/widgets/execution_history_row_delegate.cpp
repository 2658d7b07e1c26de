/*
 * Sizes and paints the rows of the history list with the same fonts and gaps in both steps. The
 * view asks sizeHint for a height and later hands paint a rectangle, inside which paint works out
 * the icon, the two text lines and the rule. The delegate holds no state of its own: the texts
 * come from the model's roles, the colours from the current theme. A change to a gap or font has
 * to reach both methods, or the text no longer fits its row.
 */
#include "features/execution/widgets/execution_history_row_delegate.h"

#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/theme/pixel_font.h"
#include "core/widgets/data/one_line_text.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"

#include <QPainter>

namespace oravela {

namespace {

constexpr int rowPadding = 12;
constexpr int rowIcon = 20;
constexpr int rowGap = 12;
constexpr int rowLineGap = 2;

QFont rowSubtitleFont(const QFont& base) { return pixelFont(base, 12, QFont::Normal); }

} // namespace

QSize ExecutionHistoryRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    const int lines
        = QFontMetrics(option.font).height() + rowLineGap + QFontMetrics(rowSubtitleFont(option.font)).height();
    // Width 0 asks for no particular width, as the texts are cut to the row anyway. The extra
    // height is 8 px above and below plus 1 px for the rule: lines of 17 and 15 px give 17 + 2 +
    // 15 = 34, so the row is 34 + 17 = 51 px.
    return { 0, std::max(rowIcon, lines) + 2 * 8 + 1 };
}

void ExecutionHistoryRowDelegate::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const AppColorsExt& colors = appColors();
    const QRect row = option.rect;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (option.state & QStyle::State_Selected) {
        QColor tint = currentAccent().primaryContainer;
        tint.setAlphaF(0.3);
        painter->fillRect(row, tint);
    } else if (option.state & QStyle::State_MouseOver) {
        painter->fillRect(row, colors.borderSoft);
    }
    // The rule takes the bottom pixel of its own row, and the last row goes without one.
    if (index.row() + 1 < index.model()->rowCount())
        painter->fillRect(QRect(row.left(), row.bottom(), row.width(), 1), colors.borderSoft);
    const QRect icon(row.left() + rowPadding, row.center().y() - rowIcon / 2, rowIcon, rowIcon);
    themedIcon(u"event_available", colors.inkSoft).paint(painter, icon);
    // QRect::right() is the last pixel inside the rectangle, hence the + 1: in a row starting at 0
    // the icon covers 12 to 31 and the text starts at 44.
    const int left = icon.right() + 1 + rowGap;
    const QFontMetrics titleMetrics(option.font);
    const QFont subtitleFont = rowSubtitleFont(option.font);
    const int textHeight = titleMetrics.height() + rowLineGap + QFontMetrics(subtitleFont).height();
    // The rule's pixel is left out before centring: a 51 px row with 34 px of text starts it at
    // (51 - 1 - 34) / 2 = 8. The subtitle's height counts even when the subtitle is empty, so
    // titles line up across rows.
    const int top = row.top() + (row.height() - 1 - textHeight) / 2;
    const int width = row.right() - rowPadding - left;
    painter->setFont(option.font);
    painter->setPen(colors.ink);
    drawOneLineText(*painter, QRect(left, top, width, titleMetrics.height()), Qt::AlignLeft | Qt::AlignTop,
        index.data(Qt::DisplayRole).toString());
    const QString subtitle = index.data(subtitleRole).toString();
    if (!subtitle.isEmpty()) {
        painter->setFont(subtitleFont);
        painter->setPen(colors.inkMuted);
        drawOneLineText(*painter,
            QRect(left, top + titleMetrics.height() + rowLineGap, width, QFontMetrics(subtitleFont).height()),
            Qt::AlignLeft | Qt::AlignTop, subtitle);
    }
    painter->restore();
}

} // namespace oravela

#include "moc_execution_history_row_delegate.cpp"
