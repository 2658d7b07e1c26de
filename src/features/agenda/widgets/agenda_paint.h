#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;

namespace oravela {

// Small drawing helpers shared by the painted agenda views.
QColor agendaFaded(QColor color, double opacity);
QColor agendaPrimaryColor();
QFont agendaFont(const QFont& base, double scale, QFont::Weight weight = QFont::Normal);
// Draws `text` in `rect` on up to `lines` lines, the last one cut with an ellipsis.
void drawAgendaText(QPainter& painter, const QRectF& rect, const QString& text, int lines,
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop);
// The cake mark of a birthday today or this week; width taken (0 when none).
double drawAgendaBirthdayMark(QPainter& painter, const QPointF& topLeft, const QString& birthday, int size);
// The hover text of the birthday mark, empty when there is none.
QString agendaBirthdayHint(const QString& birthday);

} // namespace oravela
