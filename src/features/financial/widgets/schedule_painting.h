#pragma once

#include "features/financial/models/schedule_row_view.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QStringList>

#include <functional>
#include <optional>

class QEvent;
class QFontMetrics;
class QPainter;

namespace oravela {

class OneLineTextCache;

// What a click on a schedule row can hit besides the row itself.
enum class ScheduleHit { none, checkbox, patient, origin, appointment, linkPlan, primary, attach, charge, menu };

// A part of a row that reacts to the mouse, or only shows a tooltip (hit none).
struct ScheduleZone
{
    ScheduleHit hit = ScheduleHit::none;
    QRect rect;
    QString tooltip;
};

// The zone under `position`, preferring one that reacts.
std::optional<ScheduleZone> scheduleZoneAt(const QList<ScheduleZone>& zones, QPoint position);
bool isClickableZoneAt(const QList<ScheduleZone>& zones, QPoint position);
// A left click on a reacting zone: true when the press or release is taken (the view then never treats it
// as a click on the row); `released` hears the zone of a release.
bool takeZoneClick(
    QEvent* event, const QList<ScheduleZone>& zones, const std::function<void(const ScheduleZone&)>& released);

// Painting pieces shared by the wide cells and the compact cards.
namespace schedulePaint {

QFont smallFont(const QFont& base);
QFont strongFont(const QFont& base);
// `font`, made smaller (down to three quarters of its size) until `text` fits `width`: money is never cut.
QFont fittedFont(QFont font, const QString& text, int width);
QColor linkColor();
QColor amountColor(ScheduleAmountTone tone, bool compact);
// The background of a row: the highlight, the stripe of every other row, or nothing.
std::optional<QColor> rowBackground(bool highlighted, int row);
// Up to `maxLines` lines of `text` wrapped at `width`, the last one ending in "…" when the text goes on.
QStringList wrappedLines(const QString& text, const QFontMetrics& metrics, int width, int maxLines);
// Lines of text from the top of `area`; a link is drawn in the link colour and underlined.
void text(QPainter& painter, const QRect& area, const QStringList& lines, const QFont& font, const QColor& color,
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);
// One line of `text` in `area`, cut with "…" when wider; shaped once when it fits.
void oneLine(QPainter& painter, const QRect& area, const QString& text, const QFont& font, const QColor& color,
    Qt::Alignment alignment);
// The same, drawn from the layouts `lines` keeps of the texts it drew before.
void oneLine(QPainter& painter, OneLineTextCache& lines, const QRect& area, const QString& text, const QFont& font,
    const QColor& color, Qt::Alignment alignment);
QRect lineRect(const QRect& area, const QFontMetrics& metrics, int lines);
// The status pill, in the tone of its label, at the left (or centred) of `area`; its rectangle.
QRect badge(QPainter& painter, const QRect& area, const ScheduleRowView& row, const QFont& base, bool centred);
// The box of the batch selection.
void checkbox(QPainter& painter, const QRect& box, Qt::CheckState state, bool enabled);
// The attendance line (calendar icon and text) and the "Vincular ao plano" button.
void appointmentLine(QPainter& painter, const QRect& area, const ScheduleAppointmentLine& line, const QFont& base);
QRect linkPlanRect(const QRect& area, const QFont& base);
void linkPlanButton(QPainter& painter, const QRect& button, const QFont& base, bool hovered);

// The action buttons at the right of `area` (icons; the primary one labelled in the compact list).
QList<ScheduleZone> actionZones(
    const QRect& area, const ScheduleRowView& row, bool labeled, const QFont& base, bool isIncome);
void actions(QPainter& painter, const QList<ScheduleZone>& zones, const ScheduleRowView& row, bool labeled,
    const QFont& base, bool isIncome, std::optional<QPoint> hover);
// The mark of the keyboard's current row around `cell`: its top and bottom edges, and its left or right edge
// when the cell starts or ends the row.
void currentRowMark(QPainter& painter, const QRect& cell, bool startsRow, bool endsRow);

} // namespace schedulePaint

// What a row draws that reacts to a click, as the keyboard's menu names it, in the order drawn (no rectangle;
// the text in `tooltip`); the "Mais ações" button is left out, the tick too when the table ticks no rows.
QList<ScheduleZone> scheduleKeyboardParts(const ScheduleRowView& row, bool isIncome, bool ticks);

namespace schedulePaint {

} // namespace schedulePaint

} // namespace oravela
