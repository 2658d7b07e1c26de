/*
 * Paints a template row as two lines, title above body, from a display text split at its line
 * breaks. paint() and sizeHint() use the same font sizes, gap and padding, and have to change
 * together or the text no longer fits its row.
 */
#include "features/whatsapp/widgets/whatsapp_template_row_delegate.h"

#include "core/theme/app_colors.h"

#include <QApplication>
#include <QPainter>

namespace oravela {

namespace {

constexpr int templateRowPadding = 6;

QFont templateRowFont(const QFont& base, int pixels)
{
    QFont font = base;
    font.setPixelSize(pixels);
    return font;
}

} // namespace

void WhatsAppTemplateRowDelegate::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem look = option;
    initStyleOption(&look, index);
    // The model's own text: the view's shown text has its line break turned into a line separator.
    const QString text = index.data(Qt::DisplayRole).toString();
    // With the text emptied, the style draws only the rest of the row, such as the selection; the
    // two lines are painted over it.
    look.text.clear();
    const QStyle* style = look.widget ? look.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &look, painter, look.widget);
    const QString title = text.section(u'\n', 0, 0);
    // Takes the second line alone: "Oi\nBom dia\nAté" gives the title "Oi" and the body "Bom dia".
    // Without a line break the body is empty.
    const QString body = text.section(u'\n', 1, 1);
    const QRect inner = option.rect.adjusted(8, templateRowPadding, -8, -templateRowPadding);
    const QFont titleFont = templateRowFont(option.font, 14);
    const QFont bodyFont = templateRowFont(option.font, 12);
    const QFontMetrics titleMetrics(titleFont);
    const QFontMetrics bodyMetrics(bodyFont);
    // The view goes on painting other rows with this painter, so font and pen are restored at the
    // end.
    painter->save();
    painter->setFont(titleFont);
    painter->setPen(appColors().ink);
    painter->drawText(QRect(inner.left(), inner.top(), inner.width(), titleMetrics.height()),
        Qt::AlignLeft | Qt::AlignVCenter, titleMetrics.elidedText(title, Qt::ElideRight, inner.width()));
    painter->setFont(bodyFont);
    painter->setPen(appColors().inkMuted);
    painter->drawText(QRect(inner.left(), inner.top() + titleMetrics.height() + 2, inner.width(), bodyMetrics.height()),
        Qt::AlignLeft | Qt::AlignVCenter, bodyMetrics.elidedText(body, Qt::ElideRight, inner.width()));
    painter->restore();
}

QSize WhatsAppTemplateRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    // Title, gap of 2, body and padding above and below: font heights of 17 and 15 give 17 + 2 +
    // 15 + 12 = 46.
    const int height = QFontMetrics(templateRowFont(option.font, 14)).height() + 2
        + QFontMetrics(templateRowFont(option.font, 12)).height() + 2 * templateRowPadding;
    return { option.rect.width(), height };
}

} // namespace oravela

#include "moc_whatsapp_template_row_delegate.cpp"
