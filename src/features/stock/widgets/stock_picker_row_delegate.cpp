/*
 * Draws a picker row straight onto the view's painter: a tick box, a name and a smaller line below
 * it, read from the row model's roles. sizeHint and paint share the paddings, the 2 pixel gap
 * between the texts and the small font, so a change to one layout has to be made in the other.
 */
#include "features/stock/widgets/stock_picker_row_delegate.h"

#include "core/theme/app_colors.h"
#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/foundation/kit_colors.h"
#include "features/stock/models/stock_picker_row_model.h"

#include <QPainter>

namespace oravela {

namespace {

constexpr int stockPickerRowPaddingX = 12;
constexpr int stockPickerRowPaddingY = 8;
constexpr int stockPickerCheckSize = 18;

QFont stockPickerSubtitleFont(const QFont& base)
{
    QFont font = base;
    // A fixed pixel size, so this line does not grow with the view's font; family and style still
    // come from it.
    font.setPixelSize(12);
    return font;
}

void paintStockPickerCheck(QPainter& painter, const QRect& box, bool ticked, bool locked)
{
    const AppColorsExt& colors = appColors();
    const QColor fill = locked ? colors.inkMuted : colors.sage600;
    painter.setPen(QPen(ticked ? fill : colors.inkMuted, 1.5));
    painter.setBrush(ticked ? fill : Qt::transparent);
    // The pen is 1.5 wide and straddles the outline, so an inset of half that, 0.75, keeps the
    // stroke inside the box. In an 18 pixel box the outline is 16.5 wide, and with the stroke it
    // fills 18 again.
    painter.drawRoundedRect(QRectF(box).adjusted(0.75, 0.75, -0.75, -0.75), 3, 3);
    if (ticked)
        painter.drawPixmap(box.adjusted(1, 1, -1, -1), appIconPixmap(AppIconKind::check, Qt::white, box.width() - 2));
}

} // namespace

QSize StockPickerRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    const int text = option.fontMetrics.height() + 2 + QFontMetrics(stockPickerSubtitleFont(option.font)).height();
    // The last 1 is the separator line. With text heights of 17 and 15 the text block is 17 + 2 +
    // 15 = 34, and the row 34 + 16 + 1 = 51.
    return { option.rect.width(), text + 2 * stockPickerRowPaddingY + 1 };
}

void StockPickerRowDelegate::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const AppColorsExt& colors = appColors();
    const QRect rect = option.rect;
    const bool locked = index.data(StockPickerRowModel::LockedRole).toBool();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // Locked rows get no hover tint, but the focus tint below still marks them for the keyboard.
    if (!locked && option.state.testFlag(QStyle::State_MouseOver))
        painter->fillRect(rect, withOpacity(colors.sage500, 0.07));
    if (option.state.testFlag(QStyle::State_HasFocus))
        painter->fillRect(rect, withOpacity(colors.sage500, 0.12));
    // Leaves out the separator so the content centres above it. In a 51 pixel row body is 50 and
    // the box starts (50 - 18) / 2 = 16 below the top.
    const int body = rect.height() - 1;
    const QRect box(rect.left() + stockPickerRowPaddingX, rect.top() + (body - stockPickerCheckSize) / 2,
        stockPickerCheckSize, stockPickerCheckSize);
    paintStockPickerCheck(*painter, box, index.data(StockPickerRowModel::TickedRole).toBool(), locked);

    const int textLeft = box.right() + stockPickerRowPaddingX;
    const int textWidth = rect.right() - stockPickerRowPaddingX - textLeft;
    const QFontMetrics nameMetrics(option.font);
    const QFont small = stockPickerSubtitleFont(option.font);
    const QFontMetrics smallMetrics(small);
    int y = rect.top() + (body - nameMetrics.height() - 2 - smallMetrics.height()) / 2;
    painter->setFont(option.font);
    painter->setPen(locked ? colors.inkMuted : option.palette.color(QPalette::Text));
    painter->drawText(QRect(textLeft, y, textWidth, nameMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
        nameMetrics.elidedText(index.data().toString(), Qt::ElideRight, textWidth));
    y += nameMetrics.height() + 2;
    painter->setFont(small);
    painter->setPen(index.data(StockPickerRowModel::WarnsRole).toBool() ? colors.danger : colors.inkMuted);
    painter->drawText(QRect(textLeft, y, textWidth, smallMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
        smallMetrics.elidedText(index.data(StockPickerRowModel::SubtitleRole).toString(), Qt::ElideRight, textWidth));
    // The last row has no line under it: of three rows, 0 and 1 get one.
    if (index.row() + 1 < index.model()->rowCount())
        painter->fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), colors.borderSoft);
    painter->restore();
}

} // namespace oravela

#include "moc_stock_picker_row_delegate.cpp"
