#include "features/documents/widgets/medication_suggestion_delegate.h"

#include "core/theme/app_colors.h"
#include "core/theme/pixel_font.h"

#include <QApplication>
#include <QPainter>

namespace oravela {

namespace {

constexpr int suggestionRowPadding = 8;

QFont smallerFont(const QFont& font) { return scaledFont(font, 0.85); }

} // namespace

void MedicationSuggestionDelegate::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem base = option;
    initStyleOption(&base, index);
    base.text.clear();
    QApplication::style()->drawControl(QStyle::CE_ItemViewItem, &base, painter, base.widget);

    const QRect area = option.rect.adjusted(suggestionRowPadding + 4, 4, -suggestionRowPadding - 4, -4);
    const QString origin = index.data(originRole).toString();
    const QFont small = smallerFont(option.font);
    const int originWidth = origin.isEmpty() ? 0 : QFontMetrics(small).horizontalAdvance(origin) + 12;
    const QRect texts = area.adjusted(0, 0, -originWidth, 0);
    const QString subtitle = index.data(subtitleRole).toString();

    painter->save();
    painter->setPen(appColors().ink);
    painter->setFont(option.font);
    const QFontMetrics titleMetrics(option.font);
    const QRect titleRect(texts.left(), texts.top(), texts.width(), titleMetrics.height());
    painter->drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter,
        titleMetrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, texts.width()));
    painter->setFont(small);
    painter->setPen(appColors().inkMuted);
    const QFontMetrics smallMetrics(small);
    if (!subtitle.isEmpty()) {
        const QRect subtitleRect(texts.left(), titleRect.bottom() + 2, texts.width(), smallMetrics.height());
        painter->drawText(subtitleRect, Qt::AlignLeft | Qt::AlignVCenter,
            smallMetrics.elidedText(subtitle, Qt::ElideRight, texts.width()));
    }
    if (!origin.isEmpty())
        painter->drawText(area, Qt::AlignRight | Qt::AlignVCenter, origin);
    painter->restore();
}

QSize MedicationSuggestionDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const int title = QFontMetrics(option.font).height();
    const int subtitle
        = index.data(subtitleRole).toString().isEmpty() ? 0 : QFontMetrics(smallerFont(option.font)).height() + 2;
    return { 320, title + subtitle + 8 + 2 };
}

} // namespace oravela

#include "moc_medication_suggestion_delegate.cpp"
