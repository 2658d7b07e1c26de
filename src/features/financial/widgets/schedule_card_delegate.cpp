/*
 * Draws each schedule row as a card and maps a mouse position back to the part of the card under
 * it. layout() computes the rectangles for both jobs: paint() draws in them and zones() derives
 * the clickable areas from them, so what is seen and what is hit stay in step. Clicks reach
 * editorEvent(), are matched against the zones and leave as zoneClicked; the hover tracker asks
 * the same zones. No geometry is stored, so each call works from the model's current row and the
 * two display flags.
 */
#include "features/financial/widgets/schedule_card_delegate.h"

#include "core/json/json_read.h"
#include "core/theme/app_colors.h"
#include "core/widgets/data/item_hover_tracker.h"
#include "domain/financial/financial_entry.h"
#include "features/financial/widgets/schedule_table_model.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

namespace oravela {

namespace {

// cardHeight() and layout() both add up these values; a gap used in only one of them would make
// the parts overlap or leave the card too tall.
constexpr int cardPadding = 12;
constexpr int cardGap = 4;

} // namespace

// The tracker hands over only an index and a position, so the lambda uses the zones() overload
// that looks up the rectangle in the view.
ScheduleCardDelegate::ScheduleCardDelegate(QAbstractItemView* view, const ScheduleTableModel* model, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_view(view)
    , m_model(model)
    , m_hover(new ItemHoverTracker(
          view, [this](const QModelIndex& index, QPoint position) { return isClickableZoneAt(zones(index), position); },
          this))
{
}

// The optional lines are counted as soon as one row in the model has them. With a font height of
// 16 and a small one of 13 the sum is 24 + 16 + 4 + 26 + 4 + 36 = 110; an appointment anywhere
// makes it 130, and a plan link on top of that 158.
int ScheduleCardDelegate::cardHeight(const QFont& font) const
{
    const QFontMetrics metrics(font);
    const QFontMetrics small(schedulePaint::smallFont(font));
    const bool appointment = m_model->anyAppointment();
    const bool linkPlan = m_model->anyLinkPlan();
    return 2 * cardPadding + metrics.height() + cardGap + 2 * small.height() + (appointment ? cardGap + 16 : 0)
        + (linkPlan ? cardGap + 24 : 0) + cardGap + 36;
}

// Stacks the parts from the top down but fixes the action bar to the lower edge, so a card without
// the optional lines has its empty space just above the bar. Parts the row lacks stay null
// rectangles, which contain no point.
ScheduleCardDelegate::Parts ScheduleCardDelegate::layout(
    const QRect& item, const ScheduleRowView& row, const QFont& font) const
{
    Parts parts;
    QRect area = item.adjusted(cardPadding, cardPadding, -cardPadding, -cardPadding);
    if (m_selectionShown) {
        // The 44 px go to the selection column even when this row cannot be selected, so the texts
        // of all cards start at the same x.
        parts.select = QRect(area.left(), area.top(), 44, area.height());
        area.setLeft(area.left() + 44);
    }
    const QFontMetrics metrics(font);
    const QFontMetrics small(schedulePaint::smallFont(font));
    const int amountWidth = QFontMetrics(schedulePaint::strongFont(font)).horizontalAdvance(row.amountText) + 2;
    int top = area.top();
    // The amount gets its full width first and the person what is left, less a gap of 8. In an
    // area from x = 12 to 287, an amount 80 wide starts at 208 and leaves the person 188.
    // QRect::right() is left + width - 1, hence the + 1.
    parts.amount = QRect(area.right() + 1 - amountWidth, top, amountWidth, metrics.height());
    parts.person = QRect(area.left(), top, std::max(0, parts.amount.left() - area.left() - 8), metrics.height());
    top += metrics.height() + cardGap;
    parts.detail = QRect(area.left(), top, area.width(), 2 * small.height());
    top = parts.detail.bottom() + 1;
    if (row.appointment) {
        parts.appointment = QRect(area.left(), top + cardGap, area.width(), 16);
        top = parts.appointment.bottom() + 1;
    }
    if (row.linkPlan) {
        parts.linkPlan = schedulePaint::linkPlanRect(QRect(area.left(), top + cardGap, area.width(), 24), font);
        top = parts.linkPlan.bottom() + 1;
    }
    parts.bottom = QRect(area.left(), area.bottom() + 1 - 36, area.width(), 36);
    return parts;
}

// The parts are joined from a list so that an absent one leaves no stray separator: with neither
// due date nor category the result is the description alone.
QString ScheduleCardDelegate::detailText(const ScheduleRowView& row) const
{
    QStringList parts;
    if (financialDueDate(row.entry))
        parts.append(row.dueText);
    const QString category = readText(readMap(row.entry, u"category"), u"name");
    if (!category.isEmpty())
        parts.append(category);
    parts.append(row.descriptionText);
    return parts.join(QStringLiteral(" · "));
}

QList<ScheduleZone> ScheduleCardDelegate::zones(const QModelIndex& index) const
{
    return zones(m_view->visualRect(index), index);
}

// Takes the rectangle as an argument so that editorEvent() can pass the one from its option; an
// invalid index, such as the empty space below the last card, yields no zones.
QList<ScheduleZone> ScheduleCardDelegate::zones(const QRect& item, const QModelIndex& index) const
{
    if (!index.isValid())
        return {};
    const ScheduleRowView& row = m_model->row(index.row());
    const QFont font = m_view->font();
    const Parts parts = layout(item, row, font);
    QList<ScheduleZone> found;
    if (m_selectionShown && row.selectable) {
        // The target is 30 x 30 around the same centre as the 18 x 18 box in paint(), a margin of
        // 6 on each side that makes it easier to hit.
        const QRect box(parts.select.left() + 4, parts.select.center().y() - 15, 30, 30);
        found.append({ ScheduleHit::checkbox, box, QStringLiteral("Marcar para pagar em lote") });
    }
    if (row.patientRoute) {
        // The zone ends with the name: a name of 90 px in a space of 188 reacts on those 90 only,
        // and a longer one on the whole space.
        const int width = std::min(QFontMetrics(font).horizontalAdvance(row.personText), parts.person.width());
        found.append({ ScheduleHit::patient, QRect(parts.person.topLeft(), QSize(width, parts.person.height())), {} });
    }
    if (row.origin.kind != ScheduleOrigin::Kind::none)
        found.append({ ScheduleHit::origin, parts.detail, {} });
    if (row.appointment && row.appointment->route)
        found.append({ ScheduleHit::appointment, parts.appointment, {} });
    if (row.linkPlan)
        found.append({ ScheduleHit::linkPlan, parts.linkPlan, {} });
    // The arguments must match those in paint(), or the buttons would react beside the place where
    // they are drawn.
    found.append(schedulePaint::actionZones(parts.bottom, row, true, font, m_isIncome));
    return found;
}

void ScheduleCardDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const ScheduleRowView& row = m_model->row(index.row());
    const AppColorsExt& colors = appColors();
    if (const std::optional<QColor> background
        = schedulePaint::rowBackground(m_model->isHighlighted(index.row()), index.row()))
        painter->fillRect(option.rect, *background);
    // Drawn after the background, which would otherwise cover the separator.
    painter->fillRect(QRect(option.rect.left(), option.rect.bottom(), option.rect.width(), 1), colors.borderSoft);
    const QFont font = option.font;
    const Parts parts = layout(option.rect, row, font);
    const std::optional<QPoint> hover = m_hover->positionOver(index);
    if (m_selectionShown && row.selectable) {
        const QRect box(parts.select.left() + 10, parts.select.center().y() - 9, 18, 18);
        schedulePaint::checkbox(*painter, box, m_model->isSelected(index.row()) ? Qt::Checked : Qt::Unchecked, true);
    }
    QFont person = font;
    person.setUnderline(row.patientRoute.has_value());
    schedulePaint::text(*painter, parts.person,
        { QFontMetrics(person).elidedText(row.personText, Qt::ElideRight, parts.person.width()) }, person,
        row.patientRoute ? schedulePaint::linkColor() : colors.ink);
    schedulePaint::text(*painter, parts.amount, { row.amountText }, schedulePaint::strongFont(font),
        schedulePaint::amountColor(row.amountTone, true), Qt::AlignRight | Qt::AlignVCenter);
    QFont detail = schedulePaint::smallFont(font);
    detail.setStrikeOut(row.cancelled);
    const bool linked = row.origin.kind != ScheduleOrigin::Kind::none;
    // Two lines at most, as layout() reserves exactly two heights of the small font.
    schedulePaint::text(*painter, parts.detail,
        schedulePaint::wrappedLines(detailText(row), QFontMetrics(detail), parts.detail.width(), 2), detail,
        linked ? schedulePaint::linkColor() : colors.inkMuted);
    if (row.appointment)
        schedulePaint::appointmentLine(*painter, parts.appointment, *row.appointment, font);
    if (row.linkPlan)
        schedulePaint::linkPlanButton(*painter, parts.linkPlan, font, hover && parts.linkPlan.contains(*hover));
    const QRect pill = schedulePaint::badge(*painter, parts.bottom, row, font, false);
    const QList<ScheduleZone> actions = schedulePaint::actionZones(parts.bottom, row, true, font, m_isIncome);
    // The method fills the gap between the status pill and the first action, so it is drawn only
    // if there is an action; first() must not be called on an empty list. With the pill's right at
    // 100 and the action's left at 200, the label starts at 108 and is 84 wide, leaving 8 px
    // before the action.
    if (row.methodLabel && !actions.isEmpty()) {
        const QFont small = schedulePaint::smallFont(font);
        const int height = QFontMetrics(small).height();
        const QRect method(pill.right() + 8, parts.bottom.center().y() - height / 2,
            actions.first().rect.left() - pill.right() - 16, height);
        schedulePaint::text(*painter, method,
            { QFontMetrics(small).elidedText(*row.methodLabel, Qt::ElideRight, method.width()) }, small,
            colors.inkMuted);
    }
    schedulePaint::actions(*painter, actions, row, true, font, m_isIncome, hover);
    // A card is a whole row by itself, so it draws both ends of the mark, which the table spreads
    // over its first and last cells.
    if (m_view->hasFocus() && m_view->currentIndex().row() == index.row())
        schedulePaint::currentRowMark(*painter, option.rect, true, true);
}

QSize ScheduleCardDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    // The height ignores the index, which is what keeps the rows uniform.
    return { 300, cardHeight(option.font) };
}

// The zones are computed afresh for each event from the rectangle the view supplies, so scrolling
// or resizing leaves nothing stale. The signal carries the row number and the zone's rectangle in
// viewport coordinates.
bool ScheduleCardDelegate::editorEvent(
    QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    // The press is taken too, so the view never treats a click on a part as a click on the row.
    return takeZoneClick(event, zones(option.rect, index),
        [this, &index](const ScheduleZone& zone) { Q_EMIT zoneClicked(index.row(), zone.hit, zone.rect); });
}

} // namespace oravela

#include "moc_schedule_card_delegate.cpp"
