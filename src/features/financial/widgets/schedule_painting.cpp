/*
 * Paints the parts of a schedule row and finds which of them a click hits. Rectangles are worked
 * out first, by actionZones and linkPlanRect, and drawn into later by actions and linkPlanButton,
 * so both halves must be given the same row, font and flags. The mouse functions look a position
 * up in a list of such zones. scheduleActionLooks decides a row's buttons and their order for the
 * mouse and the keyboard alike. Nothing is kept between calls here, and colours are read from the
 * theme each time.
 */
#include "features/financial/widgets/schedule_painting.h"

#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/widgets/data/badge_pill.h"
#include "core/widgets/data/one_line_text.h"
#include "core/widgets/data/one_line_text_cache.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

namespace oravela {

namespace {

// In pixels: an 18 icon centred in a 32 button leaves 7 on each side, and 4 separate two buttons.
constexpr int scheduleButton = 32;
constexpr int scheduleIcon = 18;
constexpr int scheduleGap = 4;

struct ScheduleActionLook
{
    ScheduleHit hit;
    QString icon;
    QString tooltip;
};

// The buttons of a row from left to right: at most one primary in front, the menu at the end. The
// menu has no condition, so the list is never empty. A row that can be paid and charged gives
// primary, charge, menu. It must depend on the row alone, since actions builds the list again and
// pairs it with the zones by index.
QList<ScheduleActionLook> scheduleActionLooks(const ScheduleRowView& row)
{
    QList<ScheduleActionLook> looks;
    if (row.actions.primary == SchedulePrimaryAction::receipt)
        looks.append({ ScheduleHit::primary, QStringLiteral("visibility"), QStringLiteral("Ver recibo") });
    else if (row.actions.primary == SchedulePrimaryAction::pay)
        looks.append({ ScheduleHit::primary, QStringLiteral("payments"), QStringLiteral("Registrar pagamento") });
    if (row.actions.attachReceipt)
        looks.append({ ScheduleHit::attach, QStringLiteral("attach_file"), QStringLiteral("Anexar comprovante") });
    if (row.actions.charge)
        // Named as the patient's own financial tab names the same charge, so a Pix charge is found here too.
        looks.append({ ScheduleHit::charge, QStringLiteral("qr_code"), QStringLiteral("Cobrar (Pix/boleto/link)") });
    looks.append({ ScheduleHit::menu, QStringLiteral("more_vert"), QStringLiteral("Mais ações") });
    return looks;
}

// Asked only for rows that have a primary button, so whatever is not a receipt counts as a
// payment.
QString schedulePrimaryLabel(const ScheduleRowView& row, bool isIncome)
{
    if (row.actions.primary == SchedulePrimaryAction::receipt)
        return QStringLiteral("Recibo");
    return isIncome ? QStringLiteral("Receber") : QStringLiteral("Pagar");
}

} // namespace

// Zones may overlap. The first reacting one wins at once; failing that, the last inert one is
// returned, so a zone that only shows a tooltip never hides a button.
std::optional<ScheduleZone> scheduleZoneAt(const QList<ScheduleZone>& zones, QPoint position)
{
    std::optional<ScheduleZone> found;
    for (const ScheduleZone& zone : zones) {
        if (!zone.rect.contains(position))
            continue;
        if (zone.hit != ScheduleHit::none)
            return zone;
        found = zone;
    }
    return found;
}

bool isClickableZoneAt(const QList<ScheduleZone>& zones, QPoint position)
{
    const std::optional<ScheduleZone> zone = scheduleZoneAt(zones, position);
    return zone && zone->hit != ScheduleHit::none;
}

bool takeZoneClick(
    QEvent* event, const QList<ScheduleZone>& zones, const std::function<void(const ScheduleZone&)>& released)
{
    if (event->type() != QEvent::MouseButtonRelease && event->type() != QEvent::MouseButtonPress)
        return false;
    // The type test above is what makes this cast valid.
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton)
        return false;
    const std::optional<ScheduleZone> zone = scheduleZoneAt(zones, mouse->position().toPoint());
    if (!zone || zone->hit == ScheduleHit::none)
        return false;
    // The press is taken without a call, so one click runs the action once, on its release.
    if (event->type() == QEvent::MouseButtonRelease)
        released(*zone);
    return true;
}

namespace schedulePaint {

QFont smallFont(const QFont& base)
{
    QFont font = base;
    font.setPixelSize(12);
    return font;
}

QFont strongFont(const QFont& base)
{
    QFont font = base;
    font.setWeight(QFont::DemiBold);
    return font;
}

// Steps the size down and measures again until the text fits or the next step would pass three
// quarters. A 16 px font may go to 15, 14, 13 and 12; at 11 the loop ends before setting it, so 12
// px comes back even if the text is still too wide. Fonts in points go down by halves.
QFont fittedFont(QFont font, const QString& text, int width)
{
    // Styled fonts come sized in pixels, the others in points.
    const bool inPixels = font.pixelSize() > 0;
    // pixelSize() is -1 for a font sized in points, so the unit has to be known before a size is
    // read or set.
    const qreal original = inPixels ? font.pixelSize() : font.pointSizeF();
    // Fitting is what eliding checks: a text as wide as `width` to the pixel may still be cut.
    for (qreal size = original; QFontMetrics(font).elidedText(text, Qt::ElideRight, width) != text;) {
        size -= inPixels ? 1.0 : 0.5;
        if (size < original * 0.75)
            break;
        if (inPixels)
            font.setPixelSize(int(size));
        else
            font.setPointSizeF(size);
    }
    return font;
}

QColor linkColor() { return currentAccent().primary; }

QColor amountColor(ScheduleAmountTone tone, bool compact)
{
    const AppColorsExt& colors = appColors();
    switch (tone) {
    case ScheduleAmountTone::income:
        return colors.success;
    case ScheduleAmountTone::expense:
        return colors.danger;
    case ScheduleAmountTone::unpriced:
        break;
    }
    return compact ? colors.inkSoft : colors.inkMuted;
}

// The highlight wins over the stripe. Row 0 has no background of its own, row 1 is striped, row 2
// has none again.
std::optional<QColor> rowBackground(bool highlighted, int row)
{
    if (highlighted) {
        QColor tint = currentAccent().primary;
        tint.setAlphaF(0.14f);
        return tint;
    }
    if (row % 2 == 1)
        return appColors().background;
    return std::nullopt;
}

// Each turn takes the longest run of whole words that fits. With room for 10 characters of equal
// width and two lines, "Plano de tratamento anual" gives "Plano de", then "tratamento anual"
// elided. An empty text, or a `maxLines` of 0, gives no lines.
QStringList wrappedLines(const QString& text, const QFontMetrics& metrics, int width, int maxLines)
{
    QStringList lines;
    // Leaves single spaces and none at the ends, so skipping one character after a cut lands on
    // the next word.
    QString rest = text.simplified();
    while (!rest.isEmpty() && lines.size() < maxLines) {
        const int advance = metrics.horizontalAdvance(rest);
        // Narrower by a whole pixel, the text is not cut: it is not shaped once more to be told so.
        if (advance < width) {
            lines.append(rest);
            break;
        }
        // The last allowed line takes all that is left and is elided, not wrapped. A text exactly
        // as wide as the line goes this way too, as it may still be cut.
        if (lines.size() == maxLines - 1 || advance <= width) {
            lines.append(metrics.elidedText(rest, Qt::ElideRight, width));
            break;
        }
        // Goes back from space to space until the part before it fits. It ends at -1 when even the
        // first word is too wide, and the text is then elided on this line.
        qsizetype cut = rest.size();
        while (cut > 0 && metrics.horizontalAdvance(rest.left(cut)) > width)
            cut = rest.lastIndexOf(u' ', cut - 1);
        if (cut <= 0) {
            lines.append(metrics.elidedText(rest, Qt::ElideRight, width));
            break;
        }
        lines.append(rest.left(cut));
        rest = rest.mid(cut + 1);
    }
    return lines;
}

// Each line gets a box one font height tall, the height lineRect counts by, so both need the same
// font. The height of `area` is not looked at: the caller limits the number of lines.
void text(QPainter& painter, const QRect& area, const QStringList& lines, const QFont& font, const QColor& color,
    Qt::Alignment alignment)
{
    painter.save();
    painter.setFont(font);
    painter.setPen(color);
    const int height = QFontMetrics(font).height();
    for (int index = 0; index < lines.size(); ++index)
        painter.drawText(
            QRect(area.left(), area.top() + index * height, area.width(), height), int(alignment), lines.at(index));
    painter.restore();
}

void oneLine(QPainter& painter, const QRect& area, const QString& text, const QFont& font, const QColor& color,
    Qt::Alignment alignment)
{
    // The drawing helper is given no font or colour, so both must be on the painter before the
    // call.
    painter.save();
    painter.setFont(font);
    painter.setPen(color);
    drawOneLineText(painter, area, alignment, text);
    painter.restore();
}

void oneLine(QPainter& painter, OneLineTextCache& lines, const QRect& area, const QString& text, const QFont& font,
    const QColor& color, Qt::Alignment alignment)
{
    painter.save();
    painter.setFont(font);
    painter.setPen(color);
    lines.draw(painter, area, alignment, text);
    painter.restore();
}

// Counts at least one line, so an empty text keeps its place: with a height of 15, two lines take
// 30 and none takes 15.
QRect lineRect(const QRect& area, const QFontMetrics& metrics, int lines)
{
    return QRect(area.left(), area.top(), area.width(), metrics.height() * std::max(lines, 1));
}

// The pill is limited to the area before it is placed, so centring never moves it out on the left:
// 60 wide in an area of 100 it starts 20 in, and one that wants 120 starts at 0.
QRect badge(QPainter& painter, const QRect& area, const ScheduleRowView& row, const QFont& base, bool centred)
{
    const QSize size = badgePill::size(base, row.badgeText).boundedTo(area.size());
    const int left = centred ? area.left() + (area.width() - size.width()) / 2 : area.left();
    const QRect pill(left, area.top() + (area.height() - size.height()) / 2, size.width(), size.height());
    badgePill::paint(painter, pill, row.badgeText, badgeColors(row.badgeTone), base);
    return pill;
}

void checkbox(QPainter& painter, const QRect& box, Qt::CheckState state, bool enabled)
{
    QStyleOptionButton option;
    option.rect = box;
    option.state = QStyle::State_Active;
    if (enabled)
        option.state |= QStyle::State_Enabled;
    // Qt's style draws the partly ticked box from State_NoChange; exactly one of the three states
    // is set.
    option.state |= state == Qt::Checked ? QStyle::State_On
        : state == Qt::PartiallyChecked  ? QStyle::State_NoChange
                                         : QStyle::State_Off;
    QApplication::style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter);
}

// Only a line with a route is underlined. The text starts 16 in, after the 12 icon and a gap of 4,
// and is elided with the font that draws it.
void appointmentLine(QPainter& painter, const QRect& area, const ScheduleAppointmentLine& line, const QFont& base)
{
    const QFont font = smallFont(base);
    const QColor muted = appColors().inkMuted;
    painter.save();
    const QRect icon(area.left(), area.top() + (area.height() - 12) / 2, 12, 12);
    painter.drawPixmap(icon, iconPixmap(u"calendar_month", muted, 12, painter.device()->devicePixelRatioF()));
    QFont shown = font;
    shown.setUnderline(line.route.has_value());
    painter.setFont(shown);
    painter.setPen(muted);
    const QRect textArea = area.adjusted(16, 0, 0, 0);
    painter.drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetrics(shown).elidedText(line.text, Qt::ElideRight, textArea.width()));
    painter.restore();
}

// Measures the same font and words linkPlanButton draws, so the two change together. For words 100
// wide the button takes 134: icon from 4 to 20, words from 26 to 126, and 8 to spare.
QRect linkPlanRect(const QRect& area, const QFont& base)
{
    const int width
        = 16 + 6 + QFontMetrics(smallFont(base)).horizontalAdvance(QStringLiteral("Vincular ao plano")) + 12;
    return QRect(area.left(), area.top(), std::min(width, area.width()), 24);
}

void linkPlanButton(QPainter& painter, const QRect& button, const QFont& base, bool hovered)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ink = linkColor();
    if (hovered) {
        QColor tint = ink;
        tint.setAlphaF(0.1f);
        painter.setPen(Qt::NoPen);
        painter.setBrush(tint);
        painter.drawRoundedRect(button, 6, 6);
    }
    const QRect icon(button.left() + 4, button.top() + (button.height() - 16) / 2, 16, 16);
    painter.drawPixmap(icon, iconPixmap(u"link", ink, 16, painter.device()->devicePixelRatioF()));
    painter.setFont(smallFont(base));
    painter.setPen(ink);
    painter.drawText(
        button.adjusted(26, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Vincular ao plano"));
    painter.restore();
}

// Adds up the widths first, then places the buttons so that the last ends at the right edge. Three
// plain ones need 3 * 32 + 2 * 4 = 104, so in an area from 0 to 200 they start at 96, 132 and 168.
QList<ScheduleZone> actionZones(
    const QRect& area, const ScheduleRowView& row, bool labeled, const QFont& base, bool isIncome)
{
    const QList<ScheduleActionLook> looks = scheduleActionLooks(row);
    QList<int> widths;
    int total = 0;
    for (const ScheduleActionLook& look : looks) {
        int width = scheduleButton;
        if (labeled && look.hit == ScheduleHit::primary)
            width = 12 + scheduleIcon + 6
                + QFontMetrics(strongFont(smallFont(base))).horizontalAdvance(schedulePrimaryLabel(row, isIncome)) + 12;
        widths.append(width);
        total += width;
    }
    total += scheduleGap * int(std::max<qsizetype>(looks.size() - 1, 0));
    QList<ScheduleZone> zones;
    // right() is the last pixel inside the area, so its outer edge is one further.
    int left = area.right() + 1 - total;
    const int top = area.top() + (area.height() - scheduleButton) / 2;
    for (int index = 0; index < looks.size(); ++index) {
        zones.append(
            { looks.at(index).hit, QRect(left, top, widths.at(index), scheduleButton), looks.at(index).tooltip });
        left += widths.at(index) + scheduleGap;
    }
    return zones;
}

// Needs the zones actionZones made with the same arguments: icon and label come from a fresh list,
// matched by index, and the label is drawn at the offsets its width was measured with.
void actions(QPainter& painter, const QList<ScheduleZone>& zones, const ScheduleRowView& row, bool labeled,
    const QFont& base, bool isIncome, std::optional<QPoint> hover)
{
    const QList<ScheduleActionLook> looks = scheduleActionLooks(row);
    const QColor ink = appColors().inkSoft;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    for (int index = 0; index < zones.size() && index < looks.size(); ++index) {
        const QRect rect = zones.at(index).rect;
        const bool labelled = labeled && looks.at(index).hit == ScheduleHit::primary;
        const QColor color = labelled ? linkColor() : ink;
        if (hover && rect.contains(*hover)) {
            QColor tint = color;
            tint.setAlphaF(0.12f);
            painter.setPen(Qt::NoPen);
            painter.setBrush(tint);
            if (labelled)
                painter.drawRoundedRect(rect, 8, 8);
            else
                painter.drawEllipse(rect);
        }
        const int iconLeft = labelled ? rect.left() + 12 : rect.left() + (rect.width() - scheduleIcon) / 2;
        const QRect icon(iconLeft, rect.top() + (rect.height() - scheduleIcon) / 2, scheduleIcon, scheduleIcon);
        painter.drawPixmap(
            icon, iconPixmap(looks.at(index).icon, color, scheduleIcon, painter.device()->devicePixelRatioF()));
        if (labelled) {
            painter.setFont(strongFont(smallFont(base)));
            // The hover tint may have switched the pen off, so the label sets its own.
            painter.setPen(color);
            painter.drawText(rect.adjusted(12 + scheduleIcon + 6, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                schedulePrimaryLabel(row, isIncome));
        }
    }
    painter.restore();
}

} // namespace schedulePaint

} // namespace oravela

namespace oravela {

// Drawn cell by cell, so the bars of neighbouring cells join into one frame. The box ends a pixel
// above the cell's bottom: in a cell 40 high from 0 the lower bar covers 37 and 38, and 39 stays
// untouched.
void schedulePaint::currentRowMark(QPainter& painter, const QRect& cell, bool startsRow, bool endsRow)
{
    const QColor color = currentAccent().focus;
    const QRect box = cell.adjusted(0, 0, 0, -1);
    painter.fillRect(QRect(box.left(), box.top(), box.width(), 2), color);
    painter.fillRect(QRect(box.left(), box.bottom() - 1, box.width(), 2), color);
    if (startsRow)
        painter.fillRect(QRect(box.left(), box.top(), 2, box.height()), color);
    if (endsRow)
        painter.fillRect(QRect(box.right() - 1, box.top(), 2, box.height()), color);
}

// The rectangles are empty and contain no point, so this list is of no use to scheduleZoneAt.
QList<ScheduleZone> scheduleKeyboardParts(const ScheduleRowView& row, bool isIncome, bool ticks)
{
    QList<ScheduleZone> parts;
    if (ticks && row.selectable)
        parts.append({ ScheduleHit::checkbox, {}, QStringLiteral("Marcar para pagar em lote") });
    if (row.patientRoute)
        parts.append({ ScheduleHit::patient, {}, QStringLiteral("Abrir o financeiro da ficha do paciente") });
    if (row.origin.kind != ScheduleOrigin::Kind::none)
        parts.append({ ScheduleHit::origin, {}, row.origin.tooltip });
    if (row.appointment && row.appointment->route)
        parts.append({ ScheduleHit::appointment, {}, QStringLiteral("Abrir o dia na agenda") });
    if (row.linkPlan)
        parts.append({ ScheduleHit::linkPlan, {}, QStringLiteral("Vincular ao plano") });
    for (const ScheduleActionLook& look : scheduleActionLooks(row)) {
        if (look.hit == ScheduleHit::menu)
            continue;
        // The primary button goes by its short label: a payment on an income row reads "Receber",
        // not "Registrar pagamento".
        const QString text = look.hit == ScheduleHit::primary ? schedulePrimaryLabel(row, isIncome) : look.tooltip;
        parts.append({ look.hit, {}, text });
    }
    return parts;
}

} // namespace oravela
