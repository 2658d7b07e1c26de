/*
 * Draws the cells of the schedule table and tells which part of a cell lies under the mouse.
 * zones() and paint() each switch on the column and work out their rectangles separately, so a
 * change of geometry in one has to be repeated in the other, above all for the description column.
 * Clicks go through editorEvent() and leave as zoneClicked, while helpEvent() shows the tooltip of
 * the same zones. Zones marked ScheduleHit::none are there for their tooltip only.
 */
#include "features/financial/widgets/schedule_cell_delegate.h"

#include "core/theme/app_colors.h"
#include "core/widgets/data/item_hover_tracker.h"
#include "features/financial/widgets/schedule_table_model.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTableView>
#include <QToolTip>

namespace oravela {

namespace {

constexpr int schedulePadding = 8;
constexpr int scheduleLineGap = 2;

// Height of the description with the lines under it, each optional line bringing its gap. Two text
// lines at a font height of 16 with an appointment and a plan link give 32 + 18 + 26 = 76. Callers
// pass the real line count to centre the block and 2 to reserve room for it.
int scheduleBlockHeight(const ScheduleRowView& row, const QFont& font, int descriptionLines)
{
    int height = QFontMetrics(font).height() * descriptionLines;
    if (row.appointment)
        height += scheduleLineGap + 16;
    if (row.linkPlan)
        height += scheduleLineGap + 24;
    return height;
}

} // namespace

// The hover tracker tests positions with the same zones as the clicks, so the parts that react to
// the pointer are the ones that can be clicked.
ScheduleCellDelegate::ScheduleCellDelegate(QTableView* view, const ScheduleTableModel* model, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_view(view)
    , m_model(model)
    , m_hover(new ItemHoverTracker(
          view, [this](const QModelIndex& index, QPoint position) { return isClickableZoneAt(zones(index), position); },
          this))
{
}

// Shared by zones() and paint(), so both start from the same inner rectangle.
QRect ScheduleCellDelegate::contentOf(const QRect& cell) const
{
    return cell.adjusted(schedulePadding, 4, -schedulePadding, -4);
}

// For callers that have only an index: the cell's present place is looked up in the view.
QList<ScheduleZone> ScheduleCellDelegate::zones(const QModelIndex& index) const
{
    return zones(m_view->visualRect(index), index);
}

QList<ScheduleZone> ScheduleCellDelegate::zones(const QRect& cell, const QModelIndex& index) const
{
    if (!index.isValid())
        return {};
    const ScheduleRowView& row = m_model->row(index.row());
    const QRect content = contentOf(cell);
    // paint() measures with option.font instead. The view fills that from its own font, so the two
    // agree as long as nothing overrides the font per item.
    const QFont font = m_view->font();
    const QFontMetrics metrics(font);
    switch (index.column()) {
    case ScheduleTableModel::selectColumn: {
        if (!row.selectable)
            return {};
        const QRect box(cell.center().x() - 9, cell.center().y() - 9, 18, 18);
        // Grows the 18 px box by 6 on each side to a 30 px target; paint() draws only the inner
        // box.
        return { { ScheduleHit::checkbox, box.adjusted(-6, -6, 6, 6), QStringLiteral("Marcar para pagar em lote") } };
    }
    case ScheduleTableModel::personColumn: {
        if (!row.patientRoute)
            return {};
        // Only the text reacts, not the rest of the cell. A name 140 px wide in a content width of
        // 100 gives a zone of 100, and the comparison below then sees that it was cut.
        const int width = std::min(metrics.horizontalAdvance(row.personText), content.width());
        const QRect text(content.left(), content.center().y() - metrics.height() / 2, width, metrics.height());
        // A cut name shows whole on hover.
        const QString tip = width < metrics.horizontalAdvance(row.personText)
            ? row.personText + QStringLiteral(" · Abrir o financeiro da ficha do paciente")
            : QStringLiteral("Abrir o financeiro da ficha do paciente");
        return { { ScheduleHit::patient, text, tip } };
    }
    case ScheduleTableModel::categoryColumn: {
        // Without an origin the category is plain text: no click and no tooltip.
        if (row.origin.kind == ScheduleOrigin::Kind::none)
            return {};
        const int width = std::min(metrics.horizontalAdvance(row.categoryText), content.width());
        const QRect text(content.left(), content.center().y() - metrics.height() / 2, width, metrics.height());
        return { { ScheduleHit::origin, text, row.origin.tooltip } };
    }
    case ScheduleTableModel::descriptionColumn: {
        const QStringList lines = schedulePaint::wrappedLines(row.descriptionText, metrics, content.width(), 2);
        const int height = scheduleBlockHeight(row, font, int(lines.size()));
        // Centres the block of text, appointment and plan link as a whole. With 80 px of content
        // and a block of 50 it starts 15 px down. paintDescription() repeats this calculation step
        // by step.
        int top = content.top() + (content.height() - height) / 2;
        QList<ScheduleZone> found;
        const QRect text
            = schedulePaint::lineRect(QRect(content.left(), top, content.width(), 0), metrics, int(lines.size()));
        if (row.origin.kind != ScheduleOrigin::Kind::none)
            found.append({ ScheduleHit::origin, text, row.origin.tooltip });
        else
            found.append({ ScheduleHit::none, text, row.descriptionText });
        top = text.bottom() + 1;
        if (row.appointment) {
            const QRect line(content.left(), top + scheduleLineGap, content.width(), 16);
            // An appointment without a route gets no zone, yet its line still moves `top` on,
            // because it is painted all the same and the plan link sits below it.
            if (row.appointment->route)
                found.append({ ScheduleHit::appointment, line, {} });
            top = line.bottom() + 1;
        }
        if (row.linkPlan)
            found.append({ ScheduleHit::linkPlan,
                schedulePaint::linkPlanRect(QRect(content.left(), top + scheduleLineGap, content.width(), 24), font),
                {} });
        return found;
    }
    case ScheduleTableModel::statusColumn:
        // A narrow column may cut the status pill: its whole label shows on hover.
        return { { ScheduleHit::none, content, row.badgeText } };
    case ScheduleTableModel::actionsColumn:
        return schedulePaint::actionZones(content, row, false, font, m_isIncome);
    // The due date, method and amount columns have no parts to click or explain.
    default:
        return {};
    }
}

// Each cell paints its own piece of the row's background and separator, which join up across the
// columns.
void ScheduleCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const ScheduleRowView& row = m_model->row(index.row());
    const AppColorsExt& colors = appColors();
    if (const std::optional<QColor> background
        = schedulePaint::rowBackground(m_model->isHighlighted(index.row()), index.row()))
        painter->fillRect(option.rect, *background);
    painter->fillRect(QRect(option.rect.left(), option.rect.bottom(), option.rect.width(), 1), colors.borderSoft);
    const QRect content = contentOf(option.rect);
    const QFont font = option.font;
    const QFontMetrics metrics(font);
    const std::optional<QPoint> hover = m_hover->positionOver(index);
    // The line is centred by the height of the base font, whichever font it is then drawn in, so
    // texts in different columns share one position.
    const auto oneLine = [&](const QString& text, const QColor& color, Qt::Alignment alignment, const QFont& shown) {
        schedulePaint::oneLine(*painter, m_lines,
            QRect(content.left(), content.center().y() - metrics.height() / 2, content.width(), metrics.height()), text,
            shown, color, alignment);
    };
    QFont link = font;
    link.setUnderline(true);
    switch (index.column()) {
    case ScheduleTableModel::selectColumn:
        // A row that cannot be selected leaves the cell empty, just as zones() offers no checkbox
        // for it.
        if (row.selectable) {
            const QRect box(option.rect.center().x() - 9, option.rect.center().y() - 9, 18, 18);
            schedulePaint::checkbox(
                *painter, box, m_model->isSelected(index.row()) ? Qt::Checked : Qt::Unchecked, true);
        }
        break;
    case ScheduleTableModel::dueColumn:
        oneLine(row.dueText, colors.ink, Qt::AlignCenter, font);
        break;
    case ScheduleTableModel::personColumn:
        if (row.patientRoute)
            oneLine(row.personText, schedulePaint::linkColor(), Qt::AlignLeft | Qt::AlignVCenter, link);
        else
            oneLine(row.personText, colors.ink, Qt::AlignLeft | Qt::AlignVCenter, font);
        break;
    case ScheduleTableModel::categoryColumn:
        if (row.origin.kind != ScheduleOrigin::Kind::none)
            oneLine(row.categoryText, schedulePaint::linkColor(), Qt::AlignLeft | Qt::AlignVCenter, link);
        else
            oneLine(row.categoryText, colors.ink, Qt::AlignLeft | Qt::AlignVCenter, font);
        break;
    case ScheduleTableModel::descriptionColumn:
        paintDescription(*painter, content, row, font, hover);
        break;
    case ScheduleTableModel::methodColumn:
        oneLine(row.methodLabel.value_or(QStringLiteral("—")), colors.ink, Qt::AlignCenter, font);
        break;
    case ScheduleTableModel::amountColumn:
        oneLine(row.amountText, schedulePaint::amountColor(row.amountTone, false), Qt::AlignRight | Qt::AlignVCenter,
            schedulePaint::fittedFont(schedulePaint::strongFont(font), row.amountText, content.width()));
        break;
    case ScheduleTableModel::statusColumn:
        schedulePaint::badge(*painter, content, row, font, false);
        break;
    case ScheduleTableModel::actionsColumn:
        // Takes the action rectangles from the same call as zones(), so the drawn buttons and
        // their targets coincide.
        schedulePaint::actions(*painter, schedulePaint::actionZones(content, row, false, font, m_isIncome), row, false,
            font, m_isIncome, hover);
        break;
    default:
        break;
    }
    if (m_view->hasFocus() && m_view->currentIndex().row() == index.row()) {
        // The mark runs around the whole row, each cell adding its share. Hidden columns are not
        // painted, so with the selection column hidden the due date column has to draw the left
        // end; otherwise the mark would stay open there.
        const int first = m_view->isColumnHidden(ScheduleTableModel::selectColumn) ? ScheduleTableModel::dueColumn
                                                                                   : ScheduleTableModel::selectColumn;
        schedulePaint::currentRowMark(
            *painter, option.rect, index.column() == first, index.column() == ScheduleTableModel::actionsColumn);
    }
}

// Mirrors the description case of zones(): the same wrapping, block height, centring and order of
// lines. The two have to be changed together.
void ScheduleCellDelegate::paintDescription(QPainter& painter, const QRect& content, const ScheduleRowView& row,
    const QFont& font, std::optional<QPoint> hover) const
{
    const AppColorsExt& colors = appColors();
    QFont shown = font;
    QColor color = colors.ink;
    if (row.origin.kind != ScheduleOrigin::Kind::none) {
        shown.setUnderline(true);
        color = schedulePaint::linkColor();
    }
    // Comes after the origin test on purpose: a cancelled row with an origin keeps the underline,
    // but the muted colour replaces the link colour.
    if (row.cancelled) {
        shown.setStrikeOut(true);
        color = colors.inkMuted;
    }
    // Underline and strike-out do not change the width of the characters, so the text wraps as it
    // does in zones(), which measures with the plain font.
    const QFontMetrics metrics(shown);
    const QStringList lines = schedulePaint::wrappedLines(row.descriptionText, metrics, content.width(), 2);
    const int height = scheduleBlockHeight(row, font, int(lines.size()));
    int top = content.top() + (content.height() - height) / 2;
    const QRect text
        = schedulePaint::lineRect(QRect(content.left(), top, content.width(), 0), metrics, int(lines.size()));
    schedulePaint::text(painter, text, lines, shown, color);
    top = text.bottom() + 1;
    if (row.appointment) {
        const QRect line(content.left(), top + scheduleLineGap, content.width(), 16);
        schedulePaint::appointmentLine(painter, line, *row.appointment, font);
        top = line.bottom() + 1;
    }
    if (row.linkPlan) {
        const QRect button
            = schedulePaint::linkPlanRect(QRect(content.left(), top + scheduleLineGap, content.width(), 24), font);
        // `hover` is empty when the mouse is not over this cell, so it is tested before it is
        // dereferenced.
        schedulePaint::linkPlanButton(painter, button, font, hover && button.contains(*hover));
    }
}

// Reserves two description lines even for a shorter text, but the optional lines only if this row
// has them, so heights differ between rows. A font height of 16 gives 32 + 16 = 48, or 76 + 16 =
// 92 with both lines. contentOf() takes 8 of the added 16 and the rest is air around the block.
QSize ScheduleCellDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const ScheduleRowView& row = m_model->row(index.row());
    return { 100, scheduleBlockHeight(row, option.font, 2) + 16 };
}

bool ScheduleCellDelegate::editorEvent(
    QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    // The press is taken too, so the view never treats a click on a part as a click on the row.
    return takeZoneClick(event, zones(option.rect, index),
        [this, &index](const ScheduleZone& zone) { Q_EMIT zoneClicked(index.row(), zone.hit, zone.rect); });
}

// Returns true in every case, which keeps the base class from showing the model's own tooltip
// text. Where no zone has something to say, a tooltip still open from a neighbouring part is
// hidden.
bool ScheduleCellDelegate::helpEvent(
    QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    const std::optional<ScheduleZone> zone = scheduleZoneAt(zones(option.rect, index), event->pos());
    if (!zone || zone->tooltip.isEmpty()) {
        QToolTip::hideText();
        return true;
    }
    // Passing the zone's rectangle makes Qt close the tooltip once the mouse leaves that part,
    // even within the same cell.
    QToolTip::showText(event->globalPos(), zone->tooltip, view->viewport(), zone->rect);
    return true;
}

} // namespace oravela

#include "moc_schedule_cell_delegate.cpp"
