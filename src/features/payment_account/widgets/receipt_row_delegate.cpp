/*
 * Paints list rows as bordered cards and turns clicks on their actions into the actionTriggered
 * signal. The content's row function maps a JSON record to a ReceiptRow, and layout() maps that
 * row to rectangles. Painting, hit testing, tooltips and actionRect() all go through layout(), so
 * what is drawn and what reacts stay in the same place. Nothing is stored per row: the record is
 * read from the model and laid out anew on each call.
 */
#include "features/payment_account/widgets/receipt_row_delegate.h"

#include "core/theme/app_colors.h"
#include "core/theme/pixel_font.h"
#include "core/widgets/data/badge_pill.h"
#include "core/widgets/data/item_hover_tracker.h"
#include "core/widgets/data/json_record_model.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/outlined_rounded_rect.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>

namespace oravela {

namespace {

constexpr int receiptRowPaddingX = 14;
constexpr int receiptRowPaddingY = 10;
// The full gap between texts, amount and badge; actions use half of it.
constexpr int receiptRowSpacing = 12;
// The date column of every list of the page, so the days line up from block to block.
constexpr int receiptRowDateWidth = 108;
constexpr int receiptRowIconSize = 20;
constexpr int receiptRowTextActionPadding = 8;

// Rows are read as whole records through one role. An index without a record gives an empty
// object, not an error.
QJsonObject receiptRowRecord(const QModelIndex& index)
{
    return index.data(JsonRecordModel::RecordRole).toJsonObject();
}

// Shared by paintTexts() and helpEvent(), so the test for a shortened title measures the font it
// was drawn in. Muted wins over strong when both are set.
QFont receiptTitleFont(const QFont& base, const ReceiptRow& row)
{
    if (row.titleMuted)
        return pixelFont(base, 12);
    return pixelFont(base, 13, row.titleStrong ? QFont::DemiBold : QFont::Normal);
}

// One line for the title and one more for each of detail and hint that has text, so from 1 to 3.
int receiptRowLines(const ReceiptRow& row) { return 1 + (row.detail.isEmpty() ? 0 : 1) + (row.hint.isEmpty() ? 0 : 1); }

} // namespace

// The actions are read from m_content because the parameter has already been moved from; m_content
// must therefore be declared before m_buttons. The hover tracker asks keyAt() whether a point lies
// on an action, using the view's rectangle and font.
ReceiptRowDelegate::ReceiptRowDelegate(ReceiptRowContent content, QAbstractItemView* view)
    : QStyledItemDelegate(view)
    , m_view(view)
    , m_content(std::move(content))
    , m_buttons(m_content.actions)
    , m_hover(new ItemHoverTracker(
          view,
          [this](const QModelIndex& index, QPoint at) {
              return keyAt(m_view->visualRect(index), receiptRowRecord(index), m_view->font(), at).has_value();
          },
          this))
{
}

// Adds the padding and the gap below the card to the taller of the texts and a button. With a
// title of 18 and small lines of 16 + 2, three lines need 54, which gives 20 + 54 = 74 plus the
// gap, provided a button is no taller than 54. The title is measured at 13 and the rest at 12, the
// largest sizes paintTexts() uses for them.
int ReceiptRowDelegate::heightFor(int lines) const
{
    const QFont base = m_view->font();
    const int title = QFontMetrics(pixelFont(base, 13)).height();
    const int small = QFontMetrics(pixelFont(base, 12)).height() + 2;
    const int text = title + std::max(0, lines - 1) * small;
    return 2 * receiptRowPaddingY + std::max(text, ActionButtonStrip::buttonSize) + gap;
}

QSize ReceiptRowDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const
{
    // As wide as the list; long lists give every row one height, so the view need not measure each.
    if (m_content.fixedLines > 0) {
        // Measured at the first call and kept; zero means not measured yet.
        if (m_fixedHeight == 0)
            m_fixedHeight = heightFor(m_content.fixedLines);
        return { 0, m_fixedHeight };
    }
    return { 0, heightFor(receiptRowLines(m_content.row(receiptRowRecord(index)))) };
}

// Places the lead at the left, then goes from the right edge inwards through buttons, text action,
// amount and badge, and gives the rest to the texts. For a row 600 wide at x 0 with a date, 64 of
// buttons and an amount 80 wide, the right limit goes from 586 to 516 to 424; the text starts at
// 134 and is 290 wide. Parts that are missing keep a null rectangle, which callers test with
// isValid().
ReceiptRowDelegate::Layout ReceiptRowDelegate::layout(
    const QRect& item, const ReceiptRow& row, const QJsonObject& record, const QFont& font) const
{
    Layout parts;
    // The gap belongs to the item but lies outside the card, which is what separates one card from
    // the next.
    parts.box = item.adjusted(0, 0, 0, -gap);
    const QRect inner
        = parts.box.adjusted(receiptRowPaddingX, receiptRowPaddingY, -receiptRowPaddingX, -receiptRowPaddingY);
    // A row without a date reserves the icon's width even when it has no icon, so its text still
    // lines up with rows that have one.
    const int lead = row.date.isEmpty() ? receiptRowIconSize : receiptRowDateWidth;
    parts.lead = QRect(inner.left(), inner.top(), lead, inner.height());
    // QRect::right() is the last pixel inside, so one is added to get the edge that widths are
    // subtracted from.
    int right = inner.right() + 1;
    const int buttons = m_buttons.width(record);
    if (buttons > 0) {
        parts.buttons = QRect(right - buttons, inner.top(), buttons, inner.height());
        right = parts.buttons.left() - receiptRowSpacing / 2;
    }
    if (!row.textAction.isEmpty()) {
        const int width = QFontMetrics(pixelFont(font, 13, QFont::DemiBold)).horizontalAdvance(row.textAction)
            + 2 * receiptRowTextActionPadding;
        parts.textAction = QRect(right - width, inner.center().y() - 16, width, 32);
        right = parts.textAction.left() - receiptRowSpacing / 2;
    }
    if (!row.amount.isEmpty()) {
        const int width = QFontMetrics(pixelFont(font, 13, QFont::Medium)).horizontalAdvance(row.amount) + 2;
        parts.amount = QRect(right - width, inner.top(), width, inner.height());
        right = parts.amount.left() - receiptRowSpacing;
    }
    if (row.badge) {
        const QSize size = badgePill::size(font, row.badge->text);
        parts.badge = QRect(QPoint(right - size.width(), inner.center().y() - size.height() / 2), size);
        right = parts.badge.left() - receiptRowSpacing;
    }
    const int textLeft = parts.lead.right() + 1 + receiptRowSpacing;
    // In a narrow row the parts at the right can pass the start of the text; the width then stops
    // at zero instead of going negative.
    parts.text = QRect(textLeft, inner.top(), std::max(0, right - textLeft), inner.height());
    return parts;
}

// Returns the key of the action under a point, or nothing over the rest of the card. A null
// rectangle contains no point, so the text action needs no test for being present.
std::optional<QString> ReceiptRowDelegate::keyAt(
    const QRect& item, const QJsonObject& record, const QFont& font, QPoint at) const
{
    const ReceiptRow row = m_content.row(record);
    const Layout parts = layout(item, row, record, font);
    if (parts.textAction.contains(at))
        return m_content.textActionKey;
    if (parts.buttons.isValid()) {
        if (const auto hit = m_buttons.hitAt(parts.buttons, record, at))
            return hit->action->key;
    }
    return std::nullopt;
}

// The opposite of keyAt(): from a key to its rectangle, in viewport coordinates as given by
// visualRect(). A key whose action this row does not show as text gives nothing.
std::optional<QRect> ReceiptRowDelegate::actionRect(const QModelIndex& index, const QString& key) const
{
    const QJsonObject record = receiptRowRecord(index);
    const ReceiptRow row = m_content.row(record);
    const Layout parts = layout(m_view->visualRect(index), row, record, m_view->font());
    if (key == m_content.textActionKey)
        return parts.textAction.isValid() ? std::optional(parts.textAction) : std::nullopt;
    return parts.buttons.isValid() ? m_buttons.rectOf(parts.buttons, record, key) : std::nullopt;
}

// Draws the card, the focus ring, the lead, the texts and then the parts at the right. The painter
// is shared with the view's other rows, so its state is saved and restored around all of it.
void ReceiptRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const AppColorsExt& colors = appColors();
    const QJsonObject record = receiptRowRecord(index);
    const ReceiptRow row = m_content.row(record);
    const Layout parts = layout(option.rect, row, record, option.font);
    const std::optional<QPoint> hover = m_hover->positionOver(index);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QColor border = row.frame == ReceiptRowFrame::accent ? colors.sage700
        : row.frame == ReceiptRowFrame::danger                 ? colors.danger
                                                               : colors.border;
    // A pen of 1 is centred on its path; moving the path in by 0.5 makes the line fill whole
    // pixels and stay inside the card.
    paintOutlinedRoundedRect(*painter, QRectF(parts.box).adjusted(0.5, 0.5, -0.5, -0.5), 10, QPen(border, 1),
        row.highlighted ? QBrush(colors.sage50) : QBrush(Qt::NoBrush));
    // Drawn only while the view itself has focus. At an inset of 1.5 the pen of 2 covers 0.5 to
    // 2.5, just inside the border.
    if (option.state.testFlag(QStyle::State_HasFocus) && m_view->hasFocus()) {
        painter->setPen(QPen(colors.sage500, 2));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(QRectF(parts.box).adjusted(1.5, 1.5, -1.5, -1.5), 9, 9);
    }

    if (!row.date.isEmpty()) {
        painter->setFont(pixelFont(option.font, 13));
        painter->setPen(colors.ink);
        painter->drawText(parts.lead, Qt::AlignLeft | Qt::AlignVCenter, row.date);
    } else if (!row.icon.isEmpty()) {
        const QRect icon(parts.lead.left(), parts.lead.center().y() - receiptRowIconSize / 2, receiptRowIconSize,
            receiptRowIconSize);
        painter->drawPixmap(
            icon, iconPixmap(row.icon, row.iconColor, receiptRowIconSize, painter->device()->devicePixelRatioF()));
    }
    paintTexts(*painter, parts.text, row, option.font);
    if (row.badge)
        badgePill::paint(*painter, parts.badge, row.badge->text, badgeColors(row.badge->tone), option.font);
    if (parts.amount.isValid()) {
        painter->setFont(pixelFont(option.font, 13, QFont::Medium));
        painter->setPen(colors.ink);
        painter->drawText(parts.amount, Qt::AlignRight | Qt::AlignVCenter, row.amount);
    }
    if (parts.textAction.isValid()) {
        // The tint follows the same rectangle that keyAt() tests, so it marks exactly the area
        // that takes a click.
        if (hover && parts.textAction.contains(*hover)) {
            QColor tint = colors.sage700;
            tint.setAlphaF(0.1f);
            painter->setPen(Qt::NoPen);
            painter->setBrush(tint);
            painter->drawRoundedRect(parts.textAction, 8, 8);
        }
        painter->setFont(pixelFont(option.font, 13, QFont::DemiBold));
        painter->setPen(colors.sage700);
        painter->drawText(parts.textAction, Qt::AlignCenter, row.textAction);
    }
    if (parts.buttons.isValid())
        m_buttons.paint(*painter, parts.buttons, record, hover);
    painter->restore();
}

// Stacks up to three lines, centred vertically in the area, and shortens each one on its own with
// an ellipsis.
void ReceiptRowDelegate::paintTexts(
    QPainter& painter, const QRect& area, const ReceiptRow& row, const QFont& font) const
{
    const AppColorsExt& colors = appColors();
    struct Line
    {
        QString text;
        QFont font;
        QColor color;
    };
    QList<Line> lines { { row.title, receiptTitleFont(font, row), row.titleMuted ? colors.inkMuted : colors.ink } };
    if (!row.detail.isEmpty())
        lines.append({ row.detail, pixelFont(font, 12), row.detailDanger ? colors.danger : colors.inkMuted });
    if (!row.hint.isEmpty())
        lines.append({ row.hint, pixelFont(font, 11), colors.danger });
    int height = 0;
    for (const Line& line : lines)
        height += QFontMetrics(line.font).height() + 2;
    // Each line was counted with 2 below it, and the last one has nothing to separate, so 2 is
    // given back. Lines of 18 and 16 in an area of 60 sum to 38, which puts the top at 12 and
    // leaves 12 below.
    int top = area.top() + (area.height() - height + 2) / 2;
    for (const Line& line : lines) {
        painter.setFont(line.font);
        painter.setPen(line.color);
        const int lineHeight = painter.fontMetrics().height();
        painter.drawText(QRect(area.left(), top, area.width(), lineHeight), Qt::AlignLeft | Qt::AlignVCenter,
            painter.fontMetrics().elidedText(line.text, Qt::ElideRight, area.width()));
        top += lineHeight + 2;
    }
}

// Handles the left button on an action and leaves other events and places to the view. A press is
// claimed without acting; the signal is sent at release, with the key found under the pointer at
// that moment.
bool ReceiptRowDelegate::editorEvent(
    QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonRelease)
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton)
        return false;
    const std::optional<QString> key
        = keyAt(option.rect, receiptRowRecord(index), option.font, mouse->position().toPoint());
    if (!key)
        return false;
    if (event->type() == QEvent::MouseButtonRelease)
        Q_EMIT actionTriggered(index, *key);
    return true;
}

// Gives a tip for a title that does not fit, or else leaves the tip to the buttons. Other kinds of
// help events go to the base class.
bool ReceiptRowDelegate::helpEvent(
    QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (event->type() != QEvent::ToolTip)
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    const QJsonObject record = receiptRowRecord(index);
    const ReceiptRow row = m_content.row(record);
    const Layout parts = layout(option.rect, row, record, option.font);
    // A title cut short shows whole in its tip; the service's text stays plain.
    if (parts.text.contains(event->pos())) {
        const QFont titleFont = receiptTitleFont(option.font, row);
        if (QFontMetrics(titleFont).horizontalAdvance(row.title) > parts.text.width()) {
            // The text area is passed along so that the tip goes away when the pointer leaves it.
            QToolTip::showText(event->globalPos(), row.title, view->viewport(), parts.text);
            return true;
        }
    }
    // With no buttons there is nothing to explain here, so a tip left from another spot is hidden
    // and the event counts as handled.
    if (!parts.buttons.isValid()) {
        QToolTip::hideText();
        return true;
    }
    return m_buttons.showToolTip(*event, view->viewport(), parts.buttons, record);
}

} // namespace oravela

#include "moc_receipt_row_delegate.cpp"
