/*
 * Paints one batch chip and measures it. The status and the current flag come from the model's
 * roles and select the colours, while the running mark's angle comes from a property on the view.
 * paint and sizeHint share the same constants, fonts and position text, and must change together:
 * a part added to one but not the other leaves the label too little or too much room.
 */
#include "features/agenda/batch/batch_chip_delegate.h"

#include "core/theme/app_colors.h"
#include "core/widgets/foundation/icon_registry.h"
#include "features/agenda/batch/batch_chip_model.h"
#include "features/agenda/batch/batch_item.h"

#include <QPainter>
#include <QWidget>

namespace oravela {

namespace {

constexpr int batchChipLabelWidth = 160;
constexpr int batchChipPadding = 8;
constexpr int batchChipGap = 4;
constexpr int batchChipIconSide = 14;
// The room between a chip and the next, kept on the chip's right.
constexpr int batchChipSpacing = 6;

struct BatchChipLook
{
    QColor background;
    QColor border;
    QColor text;
};

QColor batchChipAlpha(QColor color, double alpha)
{
    color.setAlphaF(float(alpha));
    return color;
}

// The current item takes the sage look whatever its status is; its mark still follows the status.
// Pending and running items that are not current share the neutral look.
BatchChipLook batchChipLook(BatchItemStatus status, bool current)
{
    const AppColorsExt& colors = appColors();
    if (current)
        return { batchChipAlpha(colors.sage600, 0.10), colors.sage600, colors.sage600 };
    switch (status) {
    case BatchItemStatus::success:
        return { batchChipAlpha(colors.success, 0.10), batchChipAlpha(colors.success, 0.40), colors.success };
    case BatchItemStatus::error:
        return { batchChipAlpha(colors.danger, 0.08), batchChipAlpha(colors.danger, 0.40), colors.danger };
    case BatchItemStatus::pending:
    case BatchItemStatus::running:
        break;
    }
    return { colors.background, colors.border, colors.inkSoft };
}

// The status mark, 14 pixels, in the chip's text colour.
void paintBatchStatusMark(QPainter& painter, const QRect& rect, BatchItemStatus status, const QColor& color, int turn)
{
    // The inset keeps the 1.5 wide outline inside the rectangle, since a pen draws half its width
    // on each side of the path.
    const QRectF box = QRectF(rect).adjusted(1.5, 1.5, -1.5, -1.5);
    switch (status) {
    case BatchItemStatus::pending:
        painter.setPen(QPen(color, 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(box);
        break;
    case BatchItemStatus::running:
        // A 12 px turning arc; the bar turns it while the item's dialog is open.
        painter.setPen(QPen(color, 2, Qt::SolidLine, Qt::RoundCap));
        painter.setBrush(Qt::NoBrush);
        // Qt counts arc angles in sixteenths of a degree, counterclockwise from three o'clock.
        // Turn 0 starts at twelve o'clock, a growing turn moves the start clockwise, and the
        // negative span draws three quarters of a circle clockwise.
        painter.drawArc(
            QRectF(QPointF(rect.center()) - QPointF(5.5, 5.5), QSizeF(11, 11)), (90 - turn) * 16, -270 * 16);
        break;
    case BatchItemStatus::success:
        themedIcon(u"check_circle", color).paint(&painter, rect);
        break;
    case BatchItemStatus::error:
        themedIcon(u"error", color).paint(&painter, rect);
        break;
    }
}

QFont batchChipFont(const QFont& base, bool current)
{
    QFont font = base;
    font.setWeight(current ? QFont::Bold : QFont::Normal);
    return font;
}

QString batchChipPosition(const QModelIndex& index) { return QStringLiteral("%1.").arg(index.row() + 1); }

} // namespace

void BatchChipDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto status = BatchItemStatus(index.data(BatchChipModel::statusRole).toInt());
    const bool current = index.data(BatchChipModel::currentRole).toBool();
    const BatchChipLook look = batchChipLook(status, current);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // Leaves the spacing unpainted on the right; sizeHint adds the same amount to the width.
    const QRect box = option.rect.adjusted(0, 0, -batchChipSpacing, 0);
    painter->setPen(QPen(look.border, 1));
    painter->setBrush(look.background);
    // The half pixel shift centres the 1 pixel border on the pixel grid, so antialiasing does not
    // blur its straight edges.
    painter->drawRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    QRect inner = box.adjusted(batchChipPadding, 0, -batchChipPadding, 0);
    const QRect icon(inner.left(), inner.center().y() - batchChipIconSide / 2, batchChipIconSide, batchChipIconSide);
    const int turn = option.widget ? option.widget->property(batchChipSpinAngleProperty).toInt() : 0;
    paintBatchStatusMark(*painter, icon, status, look.text, turn);
    // QRect::right() is the last column inside the rectangle, hence the extra 1 to get past the
    // icon.
    inner.setLeft(icon.right() + 1 + batchChipGap);
    painter->setFont(option.font);
    painter->setPen(batchChipAlpha(look.text, 0.70));
    const QString position = batchChipPosition(index);
    painter->drawText(inner, Qt::AlignLeft | Qt::AlignVCenter, position);
    inner.setLeft(inner.left() + option.fontMetrics.horizontalAdvance(position) + batchChipGap);
    const QFont labelFont = batchChipFont(option.font, current);
    painter->setFont(labelFont);
    painter->setPen(look.text);
    // The cap matches the one in sizeHint; the remaining width takes over when the view gives the
    // chip less room than it asked for.
    const QString label = QFontMetrics(labelFont).elidedText(
        index.data(Qt::DisplayRole).toString(), Qt::ElideRight, std::min(inner.width(), batchChipLabelWidth));
    painter->drawText(inner, Qt::AlignLeft | Qt::AlignVCenter, label);
    painter->restore();
}

QSize BatchChipDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Measured in the font paint uses for the label, as bold text is wider and the current chip
    // would otherwise be elided too early.
    const QFontMetrics labelMetrics(batchChipFont(option.font, index.data(BatchChipModel::currentRole).toBool()));
    const int label
        = std::min(labelMetrics.horizontalAdvance(index.data(Qt::DisplayRole).toString()), batchChipLabelWidth);
    // With a position text 12 wide and a label of 200, capped to 160, this gives 8 + 14 + 4 + 12 +
    // 4 + 160 + 8 + 6 = 216. paint takes the same parts off again and is left with 160 for the
    // label.
    const int width = batchChipPadding + batchChipIconSide + batchChipGap
        + option.fontMetrics.horizontalAdvance(batchChipPosition(index)) + batchChipGap + label + batchChipPadding
        + batchChipSpacing;
    return { width, std::max(labelMetrics.height(), batchChipIconSide) + 8 };
}

} // namespace oravela

#include "moc_batch_chip_delegate.cpp"
