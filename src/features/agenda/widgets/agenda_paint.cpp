/*
 * Stateless helpers that draw with the caller's painter: faded colours, scaled fonts, elided or
 * wrapped text and the birthday mark. The text helper measures and draws with the painter's
 * current font and pen, so both must be set before the call. The birthday hint also decides
 * whether the mark is drawn, which keeps picture and hover text in step.
 */
#include "features/agenda/widgets/agenda_paint.h"

#include "core/theme/app_colors.h"
#include "core/theme/pixel_font.h"
#include "core/widgets/foundation/icon_registry.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace oravela {

QColor agendaFaded(QColor color, double opacity)
{
    // Multiplies the alpha already there instead of replacing it: 0.5 faded by 0.5 gives 0.25.
    color.setAlphaF(color.alphaF() * opacity);
    return color;
}

QColor agendaPrimaryColor() { return appColors().sage600; }

QFont agendaFont(const QFont& base, double scale, QFont::Weight weight)
{
    QFont font = scaledFont(base, scale);
    font.setWeight(weight);
    return font;
}

void drawAgendaText(QPainter& painter, const QRectF& rect, const QString& text, int lines, Qt::Alignment alignment)
{
    const QFontMetricsF metrics(painter.font());
    if (lines <= 1 || metrics.horizontalAdvance(text) <= rect.width()) {
        painter.drawText(
            rect, int(alignment | Qt::TextSingleLine), metrics.elidedText(text, Qt::ElideRight, rect.width()));
        return;
    }
    // Wrap the first lines and cut only the last one.
    QTextLayout layout(text, painter.font());
    layout.beginLayout();
    double y = rect.top();
    for (int line = 0; line < lines; ++line) {
        QTextLine textLine = layout.createLine();
        if (!textLine.isValid())
            break;
        // The width must be set before textLength() is read, because it is what decides where this
        // line breaks.
        textLine.setLineWidth(rect.width());
        const QString rest = text.mid(textLine.textStart());
        const QString shown = line == lines - 1 ? metrics.elidedText(rest, Qt::ElideRight, rect.width())
                                                : text.mid(textLine.textStart(), textLine.textLength());
        painter.drawText(QRectF(rect.left(), y, rect.width(), metrics.height()), int(alignment | Qt::TextSingleLine),
            shown.trimmed());
        y += metrics.height();
        // Stops when another line would pass the bottom by more than one pixel: with 16 high
        // lines, a 31 high box takes two and a 30 high box one.
        if (y + metrics.height() > rect.bottom() + 1)
            break;
    }
    layout.endLayout();
}

QString agendaBirthdayHint(const QString& birthday)
{
    if (birthday == u"today")
        return QStringLiteral("Faz aniversário hoje");
    if (birthday == u"week")
        return QStringLiteral("Faz aniversário esta semana");
    return {};
}

double drawAgendaBirthdayMark(QPainter& painter, const QPointF& topLeft, const QString& birthday, int size)
{
    if (agendaBirthdayHint(birthday).isEmpty())
        return 0;
    painter.drawPixmap(topLeft, iconPixmap(u"cake", appColors().gold500, size));
    // The width taken includes a gap of 4 after the icon, so a size of 14 returns 18.
    return size + 4;
}

} // namespace oravela
