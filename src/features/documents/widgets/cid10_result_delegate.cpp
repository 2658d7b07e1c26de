/*
 * Measures and paints one result row: the code in a fixed column and the description wrapped in
 * the width that remains. sizeHint and paint both take the text area from descriptionRect, so the
 * height reserved for a row fits the text drawn in it; a change to the geometry belongs there.
 */
#include "features/documents/widgets/cid10_result_delegate.h"

#include "core/theme/app_colors.h"
#include "features/documents/widgets/cid10_result_model.h"

#include <QAbstractItemView>
#include <QPainter>

namespace oravela {

namespace {

constexpr int cid10RowPadX = 8;
constexpr int cid10RowPadY = 6;
constexpr int cid10CodeWidth = 52;
constexpr int cid10CodeGap = 8;

// A list view measures its rows before it gives them a rectangle: the viewport's width then stands in.
int cid10RowWidth(const QStyleOptionViewItem& option)
{
    // The 400 is used only when there is neither a rectangle nor an item view to ask.
    if (option.rect.width() > 0)
        return option.rect.width();
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    return view ? view->viewport()->width() : 400;
}

} // namespace

Cid10ResultDelegate::Cid10ResultDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

// In a row 400 wide that starts at 0, the text begins at 8 + 52 + 8 = 68 and is 400 - 16 - 52 - 8
// = 324 wide, which ends it at 392, 8 short of the edge. The width never falls below 40, and the
// bounds are tall enough not to limit the wrapping.
QRect Cid10ResultDelegate::descriptionRect(const QStyleOptionViewItem& option, const QString& description) const
{
    const int left = option.rect.left() + cid10RowPadX + cid10CodeWidth + cid10CodeGap;
    const int width = std::max(40, cid10RowWidth(option) - 2 * cid10RowPadX - cid10CodeWidth - cid10CodeGap);
    const QRect bounds = option.fontMetrics.boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap, description);
    return { left, option.rect.top() + cid10RowPadY, width, bounds.height() };
}

QSize Cid10ResultDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QRect description = descriptionRect(option, index.data().toString());
    // A description 30 pixels high gives a row of 42.
    return { cid10RowWidth(option), description.height() + 2 * cid10RowPadY };
}

void Cid10ResultDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const AppColorsExt& colors = appColors();
    // The pen and font set below must not leak into the next row, which is drawn with the same
    // painter.
    painter->save();
    if (option.state & (QStyle::State_MouseOver | QStyle::State_Selected))
        painter->fillRect(option.rect, colors.sage50);
    painter->setPen(colors.ink);
    QFont bold = option.font;
    bold.setBold(true);
    painter->setFont(bold);
    const QRect code(option.rect.left() + cid10RowPadX, option.rect.top() + cid10RowPadY, cid10CodeWidth,
        option.fontMetrics.height());
    painter->drawText(code, Qt::AlignLeft | Qt::AlignTop, index.data(Cid10ResultModel::CodeRole).toString());
    painter->setFont(option.font);
    const QString description = index.data().toString();
    painter->drawText(
        descriptionRect(option, description), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, description);
    painter->restore();
}

} // namespace oravela

#include "moc_cid10_result_delegate.cpp"
