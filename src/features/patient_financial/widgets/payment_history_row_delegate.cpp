/*
 * Paints a payment history row entirely by hand from three texts of the model: the display text
 * and the two custom roles. The amount is measured first, and the name and detail are cut to the
 * width it leaves. The base class's paint() is not called, so no selection or hover background
 * appears. Row height is fixed, while the text lines are centred by their font metrics.
 */
#include "features/patient_financial/widgets/payment_history_row_delegate.h"

#include "core/theme/app_colors.h"
#include "core/widgets/foundation/icon_registry.h"

#include <QPainter>

namespace oravela {

namespace {

constexpr int historyRowHeight = 52;
constexpr int historyGap = 8;
constexpr int historyIcon = 20;

// A QFont is sized either in points or in pixels, and the unused one reads as -1, so the unit in
// use is the one to scale. At a factor of 0.86, 10 points become 8.6, and 14 pixels become 12
// after truncation.
QFont scaledFont(QFont font, qreal factor, QFont::Weight weight)
{
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * factor);
    else
        font.setPixelSize(int(font.pixelSize() * factor));
    font.setWeight(weight);
    return font;
}

} // namespace

PaymentHistoryRowDelegate::PaymentHistoryRowDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

// An example for a row 300 wide starting at x 0, with an amount 60 wide: the inset row runs from 8
// to 291, the icon from 8 to 27, the texts start at 36 and are 187 wide, and the amount starts at
// 232.
void PaymentHistoryRowDelegate::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const AppColorsExt& colors = appColors();
    const QRect row = option.rect.adjusted(historyGap, 0, -historyGap, 0);
    const QFont amountFont = scaledFont(option.font, 1.0, QFont::DemiBold);
    const QString amount = index.data(amountRole).toString();
    // Measured in the semi-bold font it is drawn with; the metrics of the plain font could come
    // out too narrow.
    const int amountWidth = QFontMetrics(amountFont).horizontalAdvance(amount);
    // The view uses the same painter for other rows, so the pen and fonts set here are undone by
    // restore() at the end.
    painter->save();
    const QRect icon(row.left(), row.center().y() - historyIcon / 2, historyIcon, historyIcon);
    themedIcon(u"check_circle", colors.success).paint(painter, icon);
    // QRect::right() is the last pixel inside the rectangle, hence the extra 1 before the gap.
    const int textLeft = icon.right() + 1 + historyGap;
    const int textRight = row.right() - amountWidth - historyGap;
    const QFont detailFont = scaledFont(option.font, 0.86, QFont::Normal);
    const int titleHeight = QFontMetrics(option.font).height();
    // Centres the two lines as one block by taking half their joint height off the middle of the
    // row.
    const int top = row.center().y() - (titleHeight + QFontMetrics(detailFont).height()) / 2;
    const QRect title(textLeft, top, textRight - textLeft, titleHeight);
    painter->setFont(option.font);
    painter->setPen(colors.ink);
    painter->drawText(title, Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetrics(option.font).elidedText(index.data().toString(), Qt::ElideRight, title.width()));
    const QRect detail(textLeft, title.bottom() + 1, title.width(), QFontMetrics(detailFont).height());
    painter->setFont(detailFont);
    painter->setPen(colors.inkMuted);
    painter->drawText(detail, Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetrics(detailFont).elidedText(index.data(detailRole).toString(), Qt::ElideRight, detail.width()));
    painter->setFont(amountFont);
    painter->setPen(colors.success);
    painter->drawText(QRect(row.right() - amountWidth + 1, row.top(), amountWidth, row.height()),
        Qt::AlignRight | Qt::AlignVCenter, amount);
    // Drawn along option.rect and not the inset row, so the separator reaches both edges.
    if (index.row() + 1 < index.model()->rowCount(index.parent())) {
        painter->setPen(colors.border);
        painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
    }
    painter->restore();
}

// The zero width asks for no room of its own, so a long name cannot widen the list; paint() elides
// it instead.
QSize PaymentHistoryRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    Q_UNUSED(option);
    return QSize(0, historyRowHeight);
}

} // namespace oravela

#include "moc_payment_history_row_delegate.cpp"
