/*
 * Paints a table cell in layers from the roles its index supplies. paint() fills the backgrounds,
 * then lets the dot, picture, arrow and pencil each cut their share from the sides of the content
 * rectangle, and hands what is left to paintContent(). Subclasses can replace that step, or just
 * the font, text colour or elide mode it asks for. For tooltips, helpEvent() prefers the column's
 * own text and otherwise measures the cell's text to see whether it was cut.
 */
#include "core/widgets/data/kit_cell_delegate.h"

#include "core/theme/app_colors.h"
#include "core/widgets/board/board_card_text.h"
#include "core/widgets/data/data_table_metrics.h"
#include "core/widgets/data/json_record_model.h"
#include "core/widgets/data/one_line_text.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/select/app_select_avatar.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

namespace oravela {

void KitCellDelegate::drawCellText(
    QPainter& painter, const QRect& area, Qt::Alignment alignment, const QString& text, Qt::TextElideMode mode)
{
    drawOneLineText(painter, area, alignment, text, mode);
}

void KitCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const AppColorsExt& colors = appColors();
    // Restored on every way out, so a faded row never fades the next cell.
    painter->save();
    // Set before anything is drawn, so the backgrounds fade with the content. It multiplies the
    // painter's own opacity: a row at 0.5 under a painter at 0.8 is drawn at 0.4.
    if (const QVariant opacity = index.data(JsonRecordModel::OpacityRole); opacity.isValid())
        painter->setOpacity(painter->opacity() * opacity.toReal());
    // A tint function may return an invalid colour for rows it leaves alone, so both the type and
    // the colour are tested.
    if (const QVariant tint = index.data(Qt::BackgroundRole);
        tint.typeId() == QMetaType::QColor && tint.value<QColor>().isValid())
        painter->fillRect(option.rect, tint.value<QColor>());
    // Filled over the tint but under the rule that follows, so a selected row keeps its dividing
    // line.
    if (option.state & QStyle::State_Selected)
        painter->fillRect(option.rect, colors.sage50);
    // Rows are split by a soft rule instead of a grid.
    painter->fillRect(QRect(option.rect.left(), option.rect.bottom(), option.rect.width(), 1), colors.borderSoft);
    QRect content = contentRect(option);
    // The 10 pixel dot and its gap of 8 move the content's left edge 18 pixels to the right.
    const QVariant dot = index.data(Qt::DecorationRole);
    if (dot.typeId() == QMetaType::QColor && dot.value<QColor>().isValid()) {
        const int size = 10;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(dot.value<QColor>());
        painter->drawEllipse(QRect(content.left(), content.center().y() - size / 2, size, size));
        painter->restore();
        content.setLeft(content.left() + size + 8);
    }
    const QString avatarIcon = index.data(JsonRecordModel::AvatarIconRole).toString();
    // An empty photo string is still valid and asks for a picture. Without an icon the cell also
    // needs some text that is not blank, so a cell naming nobody gets no picture and loses no
    // width.
    if (const QVariant photo = index.data(JsonRecordModel::AvatarRole);
        photo.isValid() && (!avatarIcon.isEmpty() || !index.data(Qt::DisplayRole).toString().trimmed().isEmpty())) {
        const int size = dataTableMetrics::avatarSize;
        paintAvatar(*painter, QRectF(content.left(), content.center().y() - size / 2.0, size, size),
            index.data(Qt::DisplayRole).toString().trimmed(), photo.toString(), avatarIcon);
        content.setLeft(content.left() + size + 6);
    }
    if (index.data(JsonRecordModel::DropDownRole).toBool()) {
        const int size = 16;
        // QRect::right() is the last pixel inside, hence the + 1: with a right edge of 99 the
        // arrow covers 84 to 99 and the content then ends at 82.
        const QRect arrow(content.right() - size + 1, content.center().y() - size / 2, size, size);
        painter->drawPixmap(
            arrow, iconPixmap(u"expand_more", colors.inkMuted, size, painter->device()->devicePixelRatioF()));
        content.setRight(arrow.left() - 2);
    }
    // Runs after the arrow has shortened the content, so in a cell with both the pencil stands to
    // the left of the arrow.
    if (index.data(JsonRecordModel::PencilRole).toBool()) {
        const int size = 14;
        const QRect pencil(content.right() - size + 1, content.center().y() - size / 2, size, size);
        painter->drawPixmap(pencil, iconPixmap(u"edit", colors.sage600, size, painter->device()->devicePixelRatioF()));
        content.setRight(pencil.left() - 4);
    }
    paintContent(*painter, content, option, index);
    painter->restore();
}

QSize KitCellDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Asks for the width of the whole text on one line; the height is the table's fixed row
    // height, whatever the number of lines.
    const QString text = index.data(Qt::DisplayRole).toString();
    const int textWidth = QFontMetrics(textFont(option)).horizontalAdvance(text);
    return { textWidth + 2 * dataTableMetrics::cellPaddingX, dataTableMetrics::rowHeight };
}

void KitCellDelegate::paintContent(
    QPainter& painter, const QRect& content, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    painter.save();
    QFont font = textFont(option);
    // Only the underline is taken from the model's font; family, size and weight stay those of
    // textFont().
    if (const QVariant own = index.data(Qt::FontRole); own.typeId() == QMetaType::QFont)
        font.setUnderline(own.value<QFont>().underline());
    painter.setFont(font);
    // A valid colour from the model wins over textColor(), including a subclass's override.
    const QVariant own = index.data(Qt::ForegroundRole);
    painter.setPen(
        own.typeId() == QMetaType::QColor && own.value<QColor>().isValid() ? own.value<QColor>() : textColor(option));
    // A missing role reads as 0 and takes the one-line path. Wrapped text is drawn without the
    // column's alignment.
    const int lines = index.data(JsonRecordModel::LinesRole).toInt();
    const QString text = index.data(Qt::DisplayRole).toString();
    if (lines > 1)
        drawCellLines(painter, content, text, lines);
    else
        drawCellText(painter, content, alignmentOf(index), text, elideMode());
    painter.restore();
}

// The text's lines as written, then wrapped, centred on the cell's height as one line would be.
void KitCellDelegate::drawCellLines(QPainter& painter, const QRect& area, const QString& text, int lines)
{
    QString broken = text;
    // Qt's text layout starts a new line at a line separator but not at a plain newline character.
    broken.replace(QLatin1Char('\n'), QChar::LineSeparator);
    const QFont font = painter.font();
    const int shown = boardCardTextLines(broken, font, area.width(), lines);
    // The block is as high as the lines really used, not the limit: two lines of 16 pixels in an
    // area 48 high start 8 pixels down.
    const int height = shown * QFontMetrics(font).height();
    const QRect box(area.left(), area.top() + (area.height() - height) / 2, area.width(), height);
    paintBoardCardText(painter, box, broken, font, lines);
}

bool KitCellDelegate::helpEvent(
    QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (event->type() != QEvent::ToolTip)
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    // The column's tooltip comes first, then the cut text; when both are empty the base class
    // handles the event.
    const QString own = index.data(Qt::ToolTipRole).toString();
    const QString whole = own.isEmpty() ? cutText(option, index) : own;
    if (whole.isEmpty())
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    // The tip's label draws plain text (the style keeps every label plain), so the text goes in as it is.
    QToolTip::showText(event->globalPos(), whole, view->viewport(), option.rect);
    return true;
}

QString KitCellDelegate::cutText(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QString text = index.data(Qt::DisplayRole).toString();
    if (const int lines = index.data(JsonRecordModel::LinesRole).toInt(); lines > 1) {
        QString broken = text;
        broken.replace(QLatin1Char('\n'), QChar::LineSeparator);
        const int width = contentRect(option).width();
        // Counts up to one line beyond the cell's limit, as a count stopped at the limit could not
        // tell a full cell from a cut one. For a limit of 2, a result of 3 means cut.
        return boardCardTextLines(broken, textFont(option), width, lines + 1) > lines ? text : QString();
    }
    // Text exactly as wide as the content counts as whole.
    const int needed = QFontMetrics(textFont(option)).horizontalAdvance(text);
    return needed > contentRect(option).width() ? text : QString();
}

QFont KitCellDelegate::textFont(const QStyleOptionViewItem& option) const
{
    // Used for measuring as well as painting, so an override changes the size hint and the tooltip
    // test along with the drawing.
    QFont font = option.font;
    if (m_textWeight)
        font.setWeight(*m_textWeight);
    return font;
}

QColor KitCellDelegate::textColor(const QStyleOptionViewItem&) const { return appColors().ink; }

QRect KitCellDelegate::contentRect(const QStyleOptionViewItem& option)
{
    return option.rect.adjusted(dataTableMetrics::cellPaddingX, 0, -dataTableMetrics::cellPaddingX, 0);
}

Qt::Alignment KitCellDelegate::alignmentOf(const QModelIndex& index)
{
    // The model stores the flags as an int; a model that gives none gets left-aligned, vertically
    // centred text.
    const QVariant alignment = index.data(Qt::TextAlignmentRole);
    return alignment.isValid() ? Qt::Alignment(alignment.toInt()) : Qt::AlignLeft | Qt::AlignVCenter;
}

} // namespace oravela

#include "moc_kit_cell_delegate.cpp"
