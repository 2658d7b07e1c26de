/*
 * Measures, paints and hit-tests the pieces that cards on the CRM boards share. The layout helpers
 * return sizes and rectangles without drawing; the paint helpers draw into rectangles they are
 * given and leave the fonts, pens, brushes and translation they set on the painter. A caller
 * therefore paints the frame first, draws the rest relative to the card's corner, and restores the
 * painter itself. Parts are looked up by name or by point in whatever coordinates they were
 * recorded in.
 */
#include "features/crm/widgets/crm_card_paint.h"

#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/theme/pixel_font.h"
#include "core/widgets/data/badge_pill.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace oravela {

QFont crmCardSmallFont(const QFont& font) { return scaledFont(font, 0.9, 9); }

QFont crmCardStrongFont(const QFont& font)
{
    QFont strong = font;
    strong.setWeight(QFont::DemiBold);
    return strong;
}

// The + 1 makes up for QRect::center rounding down: a box 24 wide from 0 has its centre at 11, so
// a 16 px icon starts at 11 - 8 + 1 = 4 and leaves 4 px on both sides. The pixmap is requested for
// the device's pixel ratio to stay sharp on scaled screens.
void paintCrmCardIcon(QPainter& painter, const QRect& rect, const QString& icon, const QColor& color, int size)
{
    const QPixmap pixmap = iconPixmap(icon, color, size, painter.device()->devicePixelRatioF());
    painter.drawPixmap(QRect(rect.center().x() - size / 2 + 1, rect.center().y() - size / 2 + 1, size, size), pixmap);
}

// The 40 covers the 30 px before the text and the 6 px after it in paintCrmCallButton, with 4 to
// spare, so change them together and measure with the font that is painted. A text of 110 gives
// 150, or 120 when `room` is 120.
int crmCallButtonWidth(const QFont& font, int room)
{
    return std::min(room, QFontMetrics(font).horizontalAdvance(QStringLiteral("Registrar ligação")) + 40);
}

void paintCrmCallButton(QPainter& painter, const QRect& button, const QFont& font, bool hovered)
{
    const QColor primary = currentAccent().primary;
    // A text button: shaded only under the pointer.
    if (hovered) {
        QPainterPath shape;
        shape.addRoundedRect(QRectF(button).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
        painter.fillPath(shape, withOpacity(primary, 0.08));
    }
    // The 16 px icon is centred in a 24 px box, so it covers 8 to 24 from the button's left edge,
    // 6 px short of the text.
    paintCrmCardIcon(
        painter, QRect(button.left() + 4, button.top(), 24, button.height()), QStringLiteral("call"), primary, 16);
    painter.setFont(font);
    painter.setPen(primary);
    painter.drawText(
        button.adjusted(30, 0, -6, 0), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Registrar ligação"));
}

// With left 10, width 100 and pills 60, 50 and 30 wide and 18 high, the second would end at 124,
// past 110, so it wraps; the third fits beside it. From top 0 the rows start at 0 and 20 and the
// result is 38. Without tags the result is `top`. `out` is appended to, not cleared.
int layoutCrmCardTags(
    const QFont& font, const QStringList& tags, int left, int width, int top, QList<QPair<QRect, QString>>& out)
{
    int x = left;
    int y = top;
    int rowHeight = 0;
    for (const QString& tag : tags) {
        const QSize pill = badgePill::size(font, tag);
        const int pillWidth = std::min(pill.width(), width);
        // `x > left` keeps a pill as wide as the whole row from wrapping away from a row that is
        // still empty.
        if (x > left && x + pillWidth > left + width) {
            x = left;
            y += rowHeight + 2;
        }
        out.append({ QRect(x, y, pillWidth, pill.height()), tag });
        rowHeight = pill.height();
        x += pillWidth + 4;
    }
    return y + rowHeight;
}

void paintCrmCardFrame(QPainter& painter, const QRect& rect, bool focused)
{
    const AppColorsExt& colors = appColors();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // The half pixel inset puts the 1 px border on pixel centres, which keeps its straight edges
    // crisp under antialiasing.
    shape.addRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    painter.fillPath(shape, colors.surface);
    painter.setPen(focused ? currentAccent().primary : colors.borderSoft);
    // drawPath also fills with the painter's current brush, so the surface colour shows as long as
    // no brush is set beforehand.
    painter.drawPath(shape);
    painter.translate(rect.topLeft());
}

void paintCrmCardTool(QPainter& painter, const QRect& tool, const QString& icon, bool hovered, int iconSize)
{
    const AppColorsExt& colors = appColors();
    if (hovered) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(withOpacity(colors.ink, 0.06));
        painter.drawEllipse(tool.adjusted(2, 2, -2, -2));
    }
    paintCrmCardIcon(painter, tool, icon, colors.inkSoft, iconSize);
}

void paintCrmCardTitle(QPainter& painter, const QRect& place, const QString& title, const QFont& strong)
{
    painter.setFont(strong);
    painter.setPen(appColors().ink);
    painter.drawText(
        place, Qt::AlignLeft | Qt::AlignVCenter, QFontMetrics(strong).elidedText(title, Qt::ElideRight, place.width()));
}

// Where parts overlap the earlier one in the list wins, so list order is click priority. A
// default, empty rectangle contains no point.
QString crmCardPartAt(const QList<CrmCardPart>& parts, QPoint point)
{
    for (const CrmCardPart& part : parts) {
        if (part.rect.contains(point))
            return part.name;
    }
    return {};
}

QRect crmCardPartRect(const QList<CrmCardPart>& parts, const QString& name)
{
    for (const CrmCardPart& part : parts) {
        // Empty places are passed over, so a part listed first but not drawn does not hide a drawn
        // one of the same name.
        if (part.name == name && !part.rect.isEmpty())
            return part.rect;
    }
    return {};
}

// The entries carry the card's own part names, so a menu choice can be handled under the same name
// as a click on that part.
QList<BoardCardMenuEntry> crmLeadPartEntries(const CrmLeadCardParts& parts, bool withConversation)
{
    QList<BoardCardMenuEntry> entries { { parts.call, QStringLiteral("Registrar ligação") },
        { parts.suggest, QStringLiteral("Sugerir resposta com IA") },
        { parts.interactions, QStringLiteral("Interações") } };
    if (withConversation)
        entries.append({ parts.conversation, QStringLiteral("Abrir conversa") });
    return entries;
}

} // namespace oravela
