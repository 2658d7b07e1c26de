/*
 * Lays out, paints and hit-tests one invoice card, with no widget behind it. Painting, clicks,
 * hover and the rectangles handed to the list view all go through layout(), which works out the
 * pieces afresh from the item rectangle and the row, so what is drawn and what can be hit stay in
 * step. Nothing is cached between calls, so a resize or a new invoice needs no invalidation here.
 * A mouse event runs through editorEvent() to partAt(), and a release on a part leaves as
 * partClicked() with that part's rectangle. The row must exist in the model before layout() is
 * called.
 */
#include "features/fiscal/widgets/nfse_invoice_card_delegate.h"

#include "core/theme/app_colors.h"
#include "core/theme/pixel_font.h"
#include "core/widgets/data/badge_pill.h"
#include "core/widgets/data/item_hover_tracker.h"
#include "core/widgets/data/one_line_text.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/outlined_rounded_rect.h"
#include "features/fiscal/models/nfse_invoice_texts.h"
#include "features/fiscal/widgets/nfse_invoice_list_model.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>

namespace oravela {

namespace {

constexpr int nfseCardPadding = 16;
constexpr int nfseCardRadius = 10;
constexpr int nfseCardSpacing = 12;
constexpr int nfseIconBox = 44;
constexpr int nfseMenuButton = 32;
constexpr int nfseCheckbox = 18;

QFont nfseTitleFont(const QFont& base) { return pixelFont(base, 15, QFont::DemiBold); }

QFont nfseSubtitleFont(const QFont& base) { return pixelFont(base, 13, QFont::Normal); }

// The 4 is the space between the two lines. paintTexts() spaces them by the same amount, so change
// both together.
int nfseTextHeight(const QFont& base)
{
    return QFontMetrics(nfseTitleFont(base)).height() + 4 + QFontMetrics(nfseSubtitleFont(base)).height();
}

// The + 1 makes up for QRect::center() rounding up the page with inclusive edges: in an area 44 px
// tall from y 0 the centre is 21, so a 32 px box starts at 21 - 16 + 1 = 6 and leaves 6 px above
// and below.
QRect nfseCentred(const QRect& area, int left, int size)
{
    return QRect(left, area.center().y() - size / 2 + 1, size, size);
}

} // namespace

// The model and the clock are borrowed and must outlive the delegate; the view is its parent.
// Hover uses the same partAt() as clicks, so the gap under a card does not light it up.
NfseInvoiceCardDelegate::NfseInvoiceCardDelegate(
    const NfseInvoiceListModel* model, const ClinicClock& clock, QAbstractItemView* view)
    : QStyledItemDelegate(view)
    , m_model(model)
    , m_clock(clock)
    , m_view(view)
    , m_hover(new ItemHoverTracker(
          view,
          [this](const QModelIndex& index, QPoint position) {
              return partAt(m_view->visualRect(index), index.row(), position) != Part::none;
          },
          this))
{
}

// Places pieces from both edges inwards and gives the text what remains. For a draft in an item
// 800 px wide at x 0, the inner area runs from 17 to 782: the checkbox starts at 17, the icon box
// at 47 and the text at 103. From the right, the menu starts at 751, an 80 px pill at 663, and the
// text ends before 651, so it is 548 px wide. Pieces a card lacks keep a default, invalid QRect,
// which callers test with isValid().
NfseInvoiceCardDelegate::Layout NfseInvoiceCardDelegate::layout(const QRect& item, int row) const
{
    Layout parts;
    parts.card = item.adjusted(1, 0, -1, -gap);
    parts.compact = item.width() < compactBelow;
    const QRect inner = parts.card.adjusted(nfseCardPadding, nfseCardPadding, -nfseCardPadding, -nfseCardPadding);
    int left = inner.left();
    const NfseInvoice& invoice = m_model->invoice(row);
    if (invoice.status == NfseStatus::draft) {
        parts.checkbox = nfseCentred(inner, left, nfseCheckbox);
        left += nfseCheckbox + nfseCardSpacing;
    }
    if (!parts.compact) {
        parts.iconBox = nfseCentred(inner, left, nfseIconBox);
        left += nfseIconBox + nfseCardSpacing;
    }
    parts.menu = nfseCentred(inner, inner.right() + 1 - nfseMenuButton, nfseMenuButton);
    const QFont font = m_view->font();
    const QSize pill = badgePill::size(font, nfseStatusLabel(invoice.status));
    int right = parts.menu.left() - 8;
    if (!parts.compact) {
        parts.badge = QRect(right - pill.width(), inner.center().y() - pill.height() / 2, pill.width(), pill.height());
        right = parts.badge.left() - nfseCardSpacing;
    }
    const int textHeight = nfseTextHeight(font);
    parts.text = QRect(left, inner.center().y() - textHeight / 2, std::max(0, right - left), textHeight);
    if (parts.compact) {
        // The pill follows the title on the first line, and the title gives way to it.
        const int titleHeight = QFontMetrics(nfseTitleFont(font)).height();
        // The pill can't be wider than the text area, and the min() below keeps its right end
        // inside it. With 300 px of text and an 80 px pill, a 100 px title puts the pill at 108,
        // while a 250 px title puts it at 220 and is cut short.
        const int width = std::min(pill.width(), parts.text.width());
        const int titleWidth = QFontMetrics(nfseTitleFont(font)).horizontalAdvance(nfseCardTitle(invoice));
        const int x = parts.text.left() + std::min(titleWidth + 8, parts.text.width() - width);
        parts.badge = QRect(x, parts.text.top() + (titleHeight - pill.height()) / 2, width, pill.height());
    }
    return parts;
}

QRect NfseInvoiceCardDelegate::partRect(const QRect& item, int row, Part part) const
{
    const Layout parts = layout(item, row);
    switch (part) {
    case Part::checkbox:
        return parts.checkbox;
    case Part::menu:
        return parts.menu;
    case Part::card:
        return parts.card;
    case Part::none:
        break;
    }
    return {};
}

NfseInvoiceCardDelegate::Part NfseInvoiceCardDelegate::partAt(const QRect& item, int row, QPoint position) const
{
    // Hover and clicks may come with a row outside the model, and layout() would then read an
    // invoice that isn't there.
    if (row < 0 || row >= m_model->rowCount())
        return Part::none;
    // Checkbox and menu lie inside the card, so they are tested before it. The isValid() test
    // matters too: a default QRect grown by 8 px on each side would become a real 16 px square
    // around the origin.
    const Layout parts = layout(item, row);
    // The box takes a little more than it shows, so a quick click still lands.
    if (parts.checkbox.isValid() && parts.checkbox.adjusted(-8, -8, 8, 8).contains(position))
        return Part::checkbox;
    if (parts.menu.contains(position))
        return Part::menu;
    return parts.card.contains(position) ? Part::card : Part::none;
}

void NfseInvoiceCardDelegate::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const AppColorsExt& colors = appColors();
    const int row = index.row();
    const Layout parts = layout(option.rect, row);
    const std::optional<QPoint> hover = m_hover->positionOver(index);
    const bool focused = option.state.testFlag(QStyle::State_HasFocus) && m_view->hasFocus();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset centres the 1 px outline on whole pixels, so it stays crisp. Focus wins
    // over hover in choosing its colour.
    paintOutlinedRoundedRect(*painter, QRectF(parts.card).adjusted(0.5, 0.5, -0.5, -0.5), nfseCardRadius,
        QPen(focused ? colors.sage600 : (hover ? colors.border : colors.borderSoft), focused ? 2 : 1), colors.surface);
    const qreal ratio = painter->device()->devicePixelRatioF();
    if (parts.checkbox.isValid()) {
        QStyleOptionButton box;
        box.rect = parts.checkbox;
        box.state = QStyle::State_Enabled | QStyle::State_Active
            | (m_model->isSelected(row) ? QStyle::State_On : QStyle::State_Off);
        QApplication::style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter);
    }
    if (parts.iconBox.isValid()) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(colors.sage50);
        painter->drawRoundedRect(parts.iconBox, 8, 8);
        const QRect icon = parts.iconBox.adjusted(11, 11, -11, -11);
        painter->drawPixmap(icon, iconPixmap(u"receipt", colors.sage600, icon.width(), ratio));
    }
    paintTexts(*painter, parts, row);
    const NfseStatus status = m_model->invoice(row).status;
    badgePill::paint(*painter, parts.badge, nfseStatusLabel(status), badgeColors(nfseStatusTone(status)), option.font);
    // The hover disc goes down before the dots, which would otherwise be covered by it.
    if (hover && parts.menu.contains(*hover)) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(colors.sage50);
        painter->drawEllipse(parts.menu);
    }
    const QRect dots = parts.menu.adjusted(6, 6, -6, -6);
    painter->drawPixmap(dots, iconPixmap(u"more_vert", colors.inkMuted, dots.width(), ratio));
    painter->restore();
}

void NfseInvoiceCardDelegate::paintTexts(QPainter& painter, const Layout& parts, int row) const
{
    const NfseInvoice& invoice = m_model->invoice(row);
    const QFont base = m_view->font();
    const QFont titleFont = nfseTitleFont(base);
    const QFont subtitleFont = nfseSubtitleFont(base);
    const int titleHeight = QFontMetrics(titleFont).height();
    QRect title(parts.text.left(), parts.text.top(), parts.text.width(), titleHeight);
    if (parts.compact)
        title.setRight(parts.badge.left() - 8);
    painter.setFont(titleFont);
    painter.setPen(appColors().ink);
    // Shaped once when it fits, as most titles and subtitles do.
    drawOneLineText(painter, title, Qt::AlignLeft | Qt::AlignVCenter, nfseCardTitle(invoice));
    // bottom() is the last row inside the title, so + 5 leaves the 4 px counted in
    // nfseTextHeight(). The subtitle keeps the full text width even in compact cards, as the pill
    // shares just the first line.
    const QRect subtitle(
        parts.text.left(), title.bottom() + 5, parts.text.width(), QFontMetrics(subtitleFont).height());
    painter.setFont(subtitleFont);
    painter.setPen(appColors().inkMuted);
    drawOneLineText(painter, subtitle, Qt::AlignLeft | Qt::AlignVCenter, nfseCardSubtitle(invoice, m_clock));
}

// The height doesn't depend on the index, which the list relies on when it declares uniform item
// sizes. With 40 px of text the icon box decides: 44 + 32 + 12 = 88, and layout() takes the 12 px
// gap off again.
QSize NfseInvoiceCardDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    const int content = std::max({ nfseIconBox, nfseMenuButton, nfseTextHeight(option.font) });
    return { 320, content + 2 * nfseCardPadding + gap };
}

bool NfseInvoiceCardDelegate::editorEvent(
    QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    const bool press = event->type() == QEvent::MouseButtonPress;
    const bool release = event->type() == QEvent::MouseButtonRelease;
    if (!press && !release)
        return false;
    // The cast holds because the check above lets through nothing but mouse presses and releases.
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton)
        return false;
    const Part part = partAt(option.rect, index.row(), mouse->position().toPoint());
    if (part == Part::none)
        return false;
    // The press is taken too, so the view never reads a click on a part as a click on the whole row.
    if (press && m_view->selectionModel())
        m_view->setCurrentIndex(index);
    if (release)
        Q_EMIT partClicked(index.row(), part, partRect(option.rect, index.row(), part));
    return true;
}

} // namespace oravela

#include "moc_nfse_invoice_card_delegate.cpp"
