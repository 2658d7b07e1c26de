/*
 * Paints list rows as cards and turns mouse clicks on them into signals. The record comes from the
 * model, and the callbacks in m_content decide from it which texts, badge and controls the card
 * has. layout() turns that into rectangles, and painting, hit testing and tooltips all go through
 * it, so a control responds where it is drawn. The rectangles are not stored but worked out again
 * on each use. One animation serves the whole list, so busy switches turn in step.
 */
#include "features/marketing/widgets/marketing_card_delegate.h"

#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/theme/pixel_font.h"
#include "core/widgets/data/badge_pill.h"
#include "core/widgets/data/item_hover_tracker.h"
#include "core/widgets/data/json_record_model.h"
#include "core/widgets/data/one_line_text.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/foundation/outlined_rounded_rect.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTextLayout>
#include <QToolTip>
#include <QVariantAnimation>

namespace oravela {

namespace {

constexpr int marketingCardPadding = 16;
constexpr int marketingCardCircle = 40;
constexpr int marketingCardSpacing = 12;
constexpr int marketingCardButton = 36;
constexpr int marketingCardIcon = 20;
constexpr int marketingSwitchWidth = 40;
constexpr int marketingSwitchHeight = 22;
constexpr int marketingSpinnerSize = 24;

QJsonObject marketingCardRecord(const QModelIndex& index)
{
    return index.data(JsonRecordModel::RecordRole).toJsonObject();
}

// The gap between cards is part of the row below it: rows after the first lose it at the top here,
// and sizeHint() adds the same amount.
QRect marketingCardRect(const QRect& item, const QModelIndex& index)
{
    return item.adjusted(0, index.row() > 0 ? MarketingCardDelegate::gap : 0, 0, 0);
}

// A square of `size` ending at `right`, centred on the card's middle line.
QRect marketingTrailing(int right, int middle, int width, int height)
{
    // The value of right is one past the last pixel: with right 392, middle 50 and a size of 36 by
    // 36, the area covers x 356 to 391 and y 32 to 67.
    return { right - width, middle - height / 2, width, height };
}

// Measuring and drawing both take this font, so the line breaks found in one hold for the other.
QFont marketingSubtitleFont(const QFont& font) { return pixelFont(font, 13, QFont::Normal); }

} // namespace

// Gives one line if the text fits, otherwise two, the second elided. Without any width the text is
// returned whole, as there is nothing to break it against.
QStringList marketingCardSubtitleLines(const QString& subtitle, const QFont& viewFont, int width)
{
    const QFont font = marketingSubtitleFont(viewFont);
    const QFontMetrics metrics(font);
    if (width <= 0 || metrics.horizontalAdvance(subtitle) <= width)
        return { subtitle };
    QTextLayout layout(subtitle, font);
    layout.beginLayout();
    // Only the first line is laid out; its length tells where to split, and the remainder is
    // elided as a single line.
    QTextLine first = layout.createLine();
    first.setLineWidth(width);
    layout.endLayout();
    const QString head = subtitle.left(first.textLength());
    const QString rest = subtitle.mid(first.textLength());
    // The split can leave a space at the end of the first part or the start of the second;
    // trimming keeps it from shifting the text.
    return { head.trimmed(), metrics.elidedText(rest.trimmed(), Qt::ElideRight, width) };
}

MarketingCardDelegate::MarketingCardDelegate(MarketingCardContent content, QAbstractItemView* view)
    : QStyledItemDelegate(view)
    , m_view(view)
    , m_content(std::move(content))
    , m_hover(new ItemHoverTracker(
          view,
          [this](const QModelIndex& index, QPoint position) {
              // True over the parts a click acts on. The empty part of a card counts only when
              // cards can be activated as a whole.
              const Part part = partAt(index, position);
              return part != Part::none && (part != Part::card || m_activatable);
          },
          this))
    , m_spin(new QVariantAnimation(this))
{
    // In sixteenths of a degree, as arcs are drawn.
    m_spin->setStartValue(0);
    // 360 degrees make 5760 sixteenths, run through in 900 milliseconds and repeated until
    // stopped.
    m_spin->setEndValue(360 * 16);
    m_spin->setDuration(900);
    m_spin->setLoopCount(-1);
    // Each step repaints the whole viewport, since the animation does not know which rows are
    // busy. The overload without arguments is picked, so the angle is not passed along.
    connect(m_spin, &QVariantAnimation::valueChanged, m_view->viewport(), qOverload<>(&QWidget::update));
}

// A busy switch is drawn at the animation's current angle, so its ring stands still unless this
// was called with true. Passing false also ends the constant repaints.
void MarketingCardDelegate::setSpinning(bool spinning)
{
    if (spinning && m_spin->state() != QAbstractAnimation::Running)
        m_spin->start();
    else if (!spinning)
        m_spin->stop();
}

// Places the controls from the right edge inwards: menu, open, toggle, badge, each moving the
// limit for the next. In a card from x 0 to 399 with a circle and all controls but the badge, the
// menu starts at 356, open at 320 and the toggle at 268, and the text runs from 68 to 263. A
// control that is absent, or whose callback is not set, keeps a null rectangle, which is neither
// valid nor contains any point.
MarketingCardDelegate::Layout MarketingCardDelegate::layout(
    const QRect& card, const QJsonObject& record, const QFont& font) const
{
    Layout parts;
    parts.card = card;
    const int middle = card.top() + card.height() / 2;
    int left = card.left() + marketingCardPadding;
    if (m_content.leadingIcon && !m_content.leadingIcon().isEmpty()) {
        parts.circle = QRect(left, middle - marketingCardCircle / 2, marketingCardCircle, marketingCardCircle);
        // QRect::right() is the last pixel inside, so one is added before the spacing: a circle
        // from 16 to 55 puts the text at 68.
        left = parts.circle.right() + 1 + marketingCardSpacing;
    }
    // Half the padding is enough here: a 36 pixel button holds a 20 pixel icon, so 8 more pixels
    // lie inside it and the icon ends 16 from the edge.
    int right = card.right() + 1 - marketingCardPadding / 2;
    if (m_content.menu && m_content.menu(record)) {
        parts.menu = marketingTrailing(right, middle, marketingCardButton, marketingCardButton);
        right = parts.menu.left();
    }
    if (m_content.open && m_content.open(record)) {
        parts.open = marketingTrailing(right, middle, marketingCardButton, marketingCardButton);
        right = parts.open.left() - 4;
    }
    if (m_content.toggle && m_content.toggle(record)) {
        // The area is 8 pixels wider than the drawn switch and as tall as a button, which makes it
        // easier to hit.
        parts.toggle = marketingTrailing(right, middle, marketingSwitchWidth + 8, marketingCardButton);
        right = parts.toggle.left() - 4;
    }
    // The badge is sized by its label and is not a part of its own: a click on it counts as one on
    // the card.
    if (const auto badge = m_content.badge ? m_content.badge(record) : std::nullopt) {
        const QSize size = badgePill::size(font, badge->label);
        parts.badge = marketingTrailing(right - 4, middle, size.width(), size.height());
        right = parts.badge.left() - marketingCardSpacing;
    }
    // On a narrow card the controls can take all the room; the width then stops at zero instead of
    // turning negative.
    parts.text = QRect(left, card.top(), qMax(0, right - left), card.height());
    return parts;
}

// Controls are tested before the card they lie on. A disabled open button or a busy toggle gives
// none, not card, so a click there does not activate the card by accident. The optionals can be
// dereferenced because a rectangle contains a point only if layout() got a value for the same
// record.
MarketingCardDelegate::Part MarketingCardDelegate::partAt(
    const Layout& parts, const QJsonObject& record, QPoint position) const
{
    if (!parts.card.contains(position))
        return Part::none;
    if (parts.menu.contains(position))
        return Part::menu;
    if (parts.open.contains(position))
        return m_content.open(record)->enabled ? Part::open : Part::none;
    if (parts.toggle.contains(position))
        return m_content.toggle(record)->busy ? Part::none : Part::toggle;
    return m_activatable ? Part::card : Part::none;
}

// For callers without a style option: the view's own item rectangle and font stand in for it.
MarketingCardDelegate::Part MarketingCardDelegate::partAt(const QModelIndex& index, QPoint position) const
{
    if (!index.isValid())
        return Part::none;
    const QJsonObject record = marketingCardRecord(index);
    return partAt(
        layout(marketingCardRect(m_view->visualRect(index), index), record, m_view->font()), record, position);
}

QRect MarketingCardDelegate::partRect(const QModelIndex& index, Part part) const
{
    const QJsonObject record = marketingCardRecord(index);
    const Layout parts = layout(marketingCardRect(m_view->visualRect(index), index), record, m_view->font());
    switch (part) {
    case Part::card:
        // The text area rather than the whole card, so that a point taken from it does not land on
        // one of the controls.
        return parts.text;
    case Part::toggle:
        return parts.toggle;
    case Part::open:
        return parts.open;
    case Part::menu:
        return parts.menu;
    case Part::none:
        break;
    }
    return {};
}

QSize MarketingCardDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const
{
    return { 0, cardHeight + (index.row() > 0 ? gap : 0) };
}

void MarketingCardDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const AppColorsExt& colors = appColors();
    const QJsonObject record = marketingCardRecord(index);
    const Layout parts = layout(marketingCardRect(option.rect, index), record, option.font);
    const std::optional<QPoint> hover = m_hover->positionOver(index);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // The item's focus state counts only while the view itself holds the keyboard focus.
    const bool focused = option.state.testFlag(QStyle::State_HasFocus) && m_view->hasFocus();
    // The pointer over one of the controls still counts as over the card; a card that cannot be
    // activated gets no hover outline.
    const bool hovered = hover && m_activatable && parts.card.contains(*hover);
    // The half pixel inset puts a one-pixel line on whole pixels, which keeps it sharp.
    paintOutlinedRoundedRect(*painter, QRectF(parts.card).adjusted(0.5, 0.5, -0.5, -0.5), 12,
        focused ? QPen(currentAccent().primary, 1.5) : QPen(hovered ? colors.border : colors.borderSoft, 1),
        colors.surface);
    if (parts.circle.isValid()) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(colors.sage500);
        painter->drawEllipse(parts.circle);
        // Centres the 22 pixel icon in the 40 pixel circle with 9 pixels on each side.
        const int inset = (marketingCardCircle - 22) / 2;
        painter->drawPixmap(parts.circle.adjusted(inset, inset, -inset, -inset),
            iconPixmap(m_content.leadingIcon(), Qt::white, 22, painter->device()->devicePixelRatioF()));
    }
    paintTexts(*painter, parts.text, record, option.font);
    if (parts.badge.isValid()) {
        // Asked again instead of being kept from layout(); a valid rectangle means there was a
        // value, so the callbacks have to answer the same for the same record during one paint.
        const MarketingCardBadge badge = *m_content.badge(record);
        badgePill::paint(*painter, parts.badge, badge.label, badgeColors(badge.tone), option.font);
    }
    if (parts.toggle.isValid())
        paintToggle(*painter, parts.toggle, *m_content.toggle(record));
    if (parts.open.isValid())
        paintIconButton(*painter, parts.open, QStringLiteral("open_in_new"), m_content.open(record)->enabled, hover);
    if (parts.menu.isValid())
        paintIconButton(*painter, parts.menu, QStringLiteral("more_vert"), true, hover);
    painter->restore();
}

void MarketingCardDelegate::paintTexts(
    QPainter& painter, const QRect& area, const QJsonObject& record, const QFont& font) const
{
    const AppColorsExt& colors = appColors();
    const QString title = m_content.title ? m_content.title(record) : QString();
    const QString subtitle = m_content.subtitle ? m_content.subtitle(record) : QString();
    const QFont titleFont = pixelFont(font, 15, QFont::DemiBold);
    const QFont subtitleFont = marketingSubtitleFont(font);
    // An empty subtitle gives no lines at all, which lets the title sit alone in the middle.
    const QStringList lines
        = subtitle.isEmpty() ? QStringList() : marketingCardSubtitleLines(subtitle, font, area.width());
    const int titleHeight = QFontMetrics(titleFont).height();
    const int lineHeight = QFontMetrics(subtitleFont).height();
    const int subtitleHeight = lines.isEmpty() ? 0 : int(lines.size()) * lineHeight + 2;
    // Centres title and subtitle as one block. With a title of 20, two lines of 17 and the 2 pixel
    // space, the block is 56 high and starts 12 below the top of an 80 pixel area.
    const int top = area.top() + (area.height() - titleHeight - subtitleHeight) / 2;
    painter.setFont(titleFont);
    painter.setPen(colors.ink);
    // Each text shaped once: eliding and then drawing shaped it twice.
    drawOneLineText(
        painter, QRect(area.left(), top, area.width(), titleHeight), Qt::AlignLeft | Qt::AlignVCenter, title);
    painter.setFont(subtitleFont);
    painter.setPen(colors.inkMuted);
    // A long subtitle wraps onto a second line rather than losing its end.
    for (qsizetype line = 0; line < lines.size(); ++line)
        drawOneLineText(painter,
            QRect(area.left(), top + titleHeight + 2 + int(line) * lineHeight, area.width(), lineHeight),
            Qt::AlignLeft | Qt::AlignVCenter, lines.at(line));
}

void MarketingCardDelegate::paintToggle(QPainter& painter, const QRect& area, const MarketingCardSwitch& toggle) const
{
    const QColor primary = currentAccent().primary;
    if (toggle.busy) {
        // The square is drawn 2 pixels smaller on each side, 20 in all, so the thick pen stays
        // inside the spinner's size.
        const QRectF ring(area.center().x() - marketingSpinnerSize / 2.0 + 2,
            area.center().y() - marketingSpinnerSize / 2.0 + 2, marketingSpinnerSize - 4, marketingSpinnerSize - 4);
        painter.setPen(QPen(primary, 2.5, Qt::SolidLine, Qt::RoundCap));
        painter.setBrush(Qt::NoBrush);
        // Qt counts angles counterclockwise, so the negated start makes the ring turn clockwise.
        // It spans three quarters of a circle.
        painter.drawArc(ring, -m_spin->currentValue().toInt(), 270 * 16);
        return;
    }
    const QRectF track(area.center().x() - marketingSwitchWidth / 2.0, area.center().y() - marketingSwitchHeight / 2.0,
        marketingSwitchWidth, marketingSwitchHeight);
    painter.setPen(Qt::NoPen);
    painter.setBrush(toggle.on ? primary : appColors().border);
    painter.drawRoundedRect(track, marketingSwitchHeight / 2.0, marketingSwitchHeight / 2.0);
    // The thumb is 16 across, with 3 pixels of track around it. It starts 3 from the left when off
    // and 21 when on.
    const double thumb = marketingSwitchHeight - 6;
    const double x = toggle.on ? track.right() - 3 - thumb : track.left() + 3;
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(x, track.top() + 3, thumb, thumb));
}

void MarketingCardDelegate::paintIconButton(
    QPainter& painter, const QRect& area, const QString& icon, bool enabled, std::optional<QPoint> hover) const
{
    QColor ink = appColors().inkSoft;
    if (!enabled)
        ink.setAlphaF(0.35f);
    // A disabled button gets no hover disc, in line with partAt(), which does not report it.
    if (enabled && hover && area.contains(*hover)) {
        QColor tint = ink;
        tint.setAlphaF(0.12f);
        painter.setPen(Qt::NoPen);
        painter.setBrush(tint);
        painter.drawEllipse(area);
    }
    const int inset = (marketingCardButton - marketingCardIcon) / 2;
    painter.drawPixmap(area.adjusted(inset, inset, -inset, -inset),
        iconPixmap(icon, ink, marketingCardIcon, painter.device()->devicePixelRatioF()));
}

// Signals go out on release; a press over a live part is only reported as handled. Other buttons
// and events are left alone, and so are points where partAt() finds nothing to act on.
bool MarketingCardDelegate::editorEvent(
    QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonRelease)
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton)
        return false;
    const QJsonObject record = marketingCardRecord(index);
    // Uses the rectangle and font from the option, as paint() does, so the hit areas match the
    // drawn ones.
    const Part part = partAt(
        layout(marketingCardRect(option.rect, index), record, option.font), record, mouse->position().toPoint());
    if (part == Part::none || event->type() == QEvent::MouseButtonPress)
        return part != Part::none;
    switch (part) {
    case Part::toggle:
        Q_EMIT toggleClicked(index);
        break;
    case Part::open:
        Q_EMIT openClicked(index);
        break;
    case Part::menu:
        Q_EMIT menuClicked(index);
        break;
    case Part::card:
        Q_EMIT activated(index);
        break;
    case Part::none:
        break;
    }
    return true;
}

// Tests the rectangles directly rather than through partAt(), so a disabled open button or a busy
// toggle can still show its tooltip.
bool MarketingCardDelegate::helpEvent(
    QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (event->type() != QEvent::ToolTip)
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    const QJsonObject record = marketingCardRecord(index);
    const Layout parts = layout(marketingCardRect(option.rect, index), record, option.font);
    QString tip;
    if (parts.toggle.contains(event->pos()))
        tip = m_content.toggle(record)->tooltip;
    else if (parts.open.contains(event->pos()))
        tip = m_content.open(record)->tooltip;
    else if (parts.menu.contains(event->pos()))
        tip = QStringLiteral("Mais ações");
    // Hides a tip that may still be showing from a neighbouring control. The event counts as
    // handled, so the base class does not look for a tip of its own.
    if (tip.isEmpty()) {
        QToolTip::hideText();
        return true;
    }
    QToolTip::showText(event->globalPos(), tip, view->viewport());
    return true;
}

} // namespace oravela

#include "moc_marketing_card_delegate.cpp"
