/*
 * Paints one list row by hand and turns mouse releases on it into signals. The tick box and the
 * button are not widgets: small functions work out their rectangles from the row and its font, and
 * painting and hit testing share the button's, so the clickable area follows what is drawn. The
 * texts, the pill and the tick state come from the model's roles; nothing is stored here, and
 * changing the tick is left to whoever receives the signal.
 */
#include "features/agenda/widgets/linked_appointment_delegate.h"

#include "core/theme/app_colors.h"
#include "core/widgets/foundation/icon_registry.h"
#include "features/agenda/models/agenda_status.h"
#include "features/agenda/widgets/agenda_paint.h"
#include "features/agenda/widgets/agenda_record_list_model.h"
#include "features/appointment_detail/agenda_status_chip_view.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

namespace oravela {

namespace {

constexpr QRgb linkedRowPackageColor = 0xFF7C3AED;
constexpr int linkedRowPadding = 10;
constexpr int linkedRowCheckSide = 18;
constexpr int linkedRowIconSide = 18;

QString linkedRowOpenText() { return QStringLiteral("Abrir"); }

// The width is icon, gap, text and 16 of side padding, which the painting splits as 8 on each
// side. With a text 40 wide it is 18 + 6 + 40 + 16 = 80, so in a row whose right edge is 599 the
// button starts at 509. Changing the 6 or the 16 means changing the offsets in paintLinkedRowOpen
// too.
QRect linkedRowOpenRect(const QStyleOptionViewItem& option)
{
    const int width = linkedRowIconSide + 6 + option.fontMetrics.horizontalAdvance(linkedRowOpenText()) + 16;
    const int height = option.fontMetrics.height() + 12;
    return { option.rect.right() - linkedRowPadding - width, option.rect.center().y() - height / 2, width, height };
}

QRect linkedRowCheckRect(const QStyleOptionViewItem& option)
{
    return { option.rect.left() + linkedRowPadding, option.rect.center().y() - linkedRowCheckSide / 2,
        linkedRowCheckSide, linkedRowCheckSide };
}

void paintLinkedRowCheck(QPainter& painter, const QStyleOptionViewItem& option, bool checked)
{
    QStyleOptionButton box;
    box.rect = linkedRowCheckRect(option);
    box.state = QStyle::State_Enabled | (checked ? QStyle::State_On : QStyle::State_Off);
    // The view's own style draws the box when there is one; the application's style stands in when
    // the option carries no widget.
    QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, &painter, option.widget);
}

void paintLinkedRowOpen(QPainter& painter, const QStyleOptionViewItem& option)
{
    const QColor accent = QColor::fromRgba(agendaStatusColor(QStringLiteral("scheduled")));
    const QRect button = linkedRowOpenRect(option);
    const QRect icon(
        button.left() + 8, button.center().y() - linkedRowIconSide / 2, linkedRowIconSide, linkedRowIconSide);
    themedIcon(u"open_in_new", accent).paint(&painter, icon);
    painter.setPen(accent);
    painter.drawText(
        button.adjusted(8 + linkedRowIconSide + 6, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, linkedRowOpenText());
}

// The "1 de 3" tag in the package's colour; answers where the text after it may start.
int paintLinkedRowTag(QPainter& painter, const QRect& line, const QString& tag)
{
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(11);
    const QFontMetrics metrics(font);
    const QRect box(line.left(), line.top(), metrics.horizontalAdvance(tag) + 8, metrics.height() + 2);
    painter.setPen(Qt::NoPen);
    // The same colour as linkedRowPackageColor (0x7C, 0x3A, 0xED are 124, 58, 237) at about a
    // tenth of full opacity, so the two have to change together.
    painter.setBrush(QColor(124, 58, 237, 26));
    painter.drawRoundedRect(box, 3, 3);
    // Only the tag's font and text colour are undone by the restore. The empty pen and the tint
    // brush stay on the painter, so the caller has to set a pen before it draws text.
    painter.save();
    painter.setFont(font);
    painter.setPen(QColor::fromRgba(linkedRowPackageColor));
    painter.drawText(box, Qt::AlignCenter, tag);
    painter.restore();
    return box.right() + 8;
}

} // namespace

void LinkedAppointmentDelegate::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const AppColorsExt& colors = appColors();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    paintLinkedRowCheck(*painter, option, index.data(Qt::CheckStateRole).toInt() == Qt::Checked);
    paintLinkedRowOpen(*painter, option);
    const QFontMetrics& metrics = option.fontMetrics;
    // The rectangle starts with no width and gets its right edge from the button on the next
    // statement. In a row from 0 to 599 the tick box ends at 27, so the texts start at 39; with
    // the button at 509 they end at 497.
    QRect texts(linkedRowCheckRect(option).right() + 12, option.rect.top() + linkedRowPadding, 0,
        option.rect.height() - 2 * linkedRowPadding);
    texts.setRight(linkedRowOpenRect(option).left() - 12);
    const QString pill = index.data(agendaPillTextRole).toString();
    const double pillWidth = metrics.horizontalAdvance(pill) + 14;
    const QRectF pillBox(texts.right() - pillWidth, texts.top(), pillWidth, metrics.height() + 4);
    paintAgendaStatusPill(*painter, pillBox, pill, index.data(agendaPillColorRole).value<QColor>(), false);
    // The first line is shared by three parts: the pill holds the right end, the tag the left, and
    // the name gets what remains between them, cut with an ellipsis when it does not fit.
    QRect firstLine(texts.left(), texts.top(), int(pillBox.left()) - 8 - texts.left(), metrics.height() + 4);
    const int nameLeft = paintLinkedRowTag(*painter, firstLine, index.data(agendaTagRole).toString());
    firstLine.setLeft(nameLeft);
    QFont name = option.font;
    name.setWeight(QFont::DemiBold);
    painter->setFont(name);
    painter->setPen(colors.ink);
    painter->drawText(firstLine, Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetrics(name).elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, firstLine.width()));
    painter->setFont(option.font);
    painter->setPen(colors.inkMuted);
    const QRect secondLine(texts.left(), firstLine.bottom() + 4, texts.width(), metrics.height());
    painter->drawText(secondLine, Qt::AlignLeft | Qt::AlignVCenter,
        metrics.elidedText(index.data(agendaSubtitleRole).toString(), Qt::ElideRight, secondLine.width()));
    painter->setPen(colors.border);
    painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
    painter->restore();
}

// The 8 covers the first line's 4 extra pixels and the gap under it. With a font height of 16 the
// row is 32 + 8 + 20 = 60: the first line fills 10 to 29 and the second 33 to 48. A change to the
// line offsets in paint needs the same change here.
QSize LinkedAppointmentDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    return { option.rect.width(), 2 * option.fontMetrics.height() + 8 + 2 * linkedRowPadding };
}

// Acts on the release of the left button inside the row and answers true only then. The base class
// is not called, so its own tick box handling, which would write to the model, does not run.
bool LinkedAppointmentDelegate::editorEvent(
    QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (event->type() != QEvent::MouseButtonRelease)
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton || !option.rect.contains(mouse->position().toPoint()))
        return false;
    if (linkedRowOpenRect(option).contains(mouse->position().toPoint()))
        emit openRequested(index);
    else
        emit toggleRequested(index);
    return true;
}

} // namespace oravela

#include "moc_linked_appointment_delegate.cpp"
