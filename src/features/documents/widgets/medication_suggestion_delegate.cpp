/*
 * Paints a suggestion row as two wrapped texts with a small origin at the right, and tells the
 * view how tall that row is. paint() and sizeHint() measure with the same helpers, textsWidth()
 * and wrappedHeight(), so that the height asked for fits what is drawn. A change to an inset or
 * gap has to be made on both sides.
 */
#include "features/documents/widgets/medication_suggestion_delegate.h"

#include "core/theme/app_colors.h"
#include "core/theme/pixel_font.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPainter>

namespace oravela {

namespace {

constexpr int suggestionRowPadding = 8;
constexpr int wrapFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;

QFont smallerFont(const QFont& font) { return scaledFont(font, 0.85); }

// The room the name and the usual use wrap in: the row less its padding and the origin at its right.
int textsWidth(int rowWidth, const QString& origin, const QFont& font)
{
    // The 12 px keep the origin clear of the texts. In a 320 px row, an origin 60 px wide leaves
    // 320 - 24 - 72 = 224 px; a very narrow row still gets 40.
    const int originWidth = origin.isEmpty() ? 0 : QFontMetrics(smallerFont(font)).horizontalAdvance(origin) + 12;
    return std::max(40, rowWidth - 2 * (suggestionRowPadding + 4) - originWidth);
}

int rowWidthOf(const QStyleOptionViewItem& option)
{
    // The height depends on where the text wraps, so the view's real width comes first; 320 serves
    // when there is no view and the rect has no width.
    if (const auto* view = qobject_cast<const QAbstractItemView*>(option.widget))
        return view->viewport()->width();
    return option.rect.width() > 0 ? option.rect.width() : 320;
}

int wrappedHeight(const QString& text, const QFont& font, int width)
{
    return QFontMetrics(font).boundingRect(QRect(0, 0, width, 100000), wrapFlags, text).height();
}

} // namespace

void MedicationSuggestionDelegate::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem base = option;
    initStyleOption(&base, index);
    // The style still draws the background and the selection; with the text cleared it does not
    // draw the name a second time.
    base.text.clear();
    QApplication::style()->drawControl(QStyle::CE_ItemViewItem, &base, painter, base.widget);

    const QRect area = option.rect.adjusted(suggestionRowPadding + 4, 4, -suggestionRowPadding - 4, -4);
    const QString origin = index.data(originRole).toString();
    const QFont small = smallerFont(option.font);
    const int width = textsWidth(option.rect.width(), origin, option.font);
    const QString title = index.data(Qt::DisplayRole).toString();
    const QString subtitle = index.data(subtitleRole).toString();

    painter->save();
    // The name and the usual use wrap: a long posology is read whole before it is picked.
    painter->setPen(appColors().ink);
    painter->setFont(option.font);
    const QRect titleRect(area.left(), area.top(), width, wrappedHeight(title, option.font, width));
    painter->drawText(titleRect, wrapFlags, title);
    painter->setFont(small);
    painter->setPen(appColors().inkMuted);
    if (!subtitle.isEmpty()) {
        // QRect::bottom() is the last pixel row inside the rect, so + 3 leaves the 2 px gap that
        // sizeHint() counts.
        const QRect subtitleRect(area.left(), titleRect.bottom() + 3, width, wrappedHeight(subtitle, small, width));
        painter->drawText(subtitleRect, wrapFlags, subtitle);
    }
    if (!origin.isEmpty())
        painter->drawText(area, Qt::AlignRight | Qt::AlignVCenter, origin);
    painter->restore();
}

QSize MedicationSuggestionDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const int width = textsWidth(rowWidthOf(option), index.data(originRole).toString(), option.font);
    const int title = wrappedHeight(index.data(Qt::DisplayRole).toString(), option.font, width);
    const QString subtitle = index.data(subtitleRole).toString();
    const int below = subtitle.isEmpty() ? 0 : wrappedHeight(subtitle, smallerFont(option.font), width) + 2;
    // 8 is the 4 px inset above and below, 2 is spare: a title of 18 and a subtitle of 15 give 18
    // + 17 + 8 + 2 = 45.
    return { 320, title + below + 8 + 2 };
}

} // namespace oravela

#include "moc_medication_suggestion_delegate.cpp"
