/*
 * Draws a patient's card on the board, answers which part of it lies under a point and lists its
 * menu entries. layoutOf is the one source of geometry: height, painting, hit testing and part
 * rectangles all compute it afresh from the card, the width and the font, so they agree as long as
 * they get the same three. The painter keeps no state per card, only the board's stages, which
 * must be set for the menu to offer moves.
 */
#include "features/crm/widgets/patient_funnel_card_painter.h"

#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/utils/app_masks.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "features/crm/widgets/crm_card_paint.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace oravela {

namespace {

constexpr int patientCardPadding = 10;
constexpr int patientCardButton = 30;
// Width of the menu button and also the least height of the title row.
constexpr int patientCardMenu = 28;

} // namespace

QString PatientFunnelCardPainter::cardTitle(const QJsonObject& card) const
{
    const QString name = readText(card, u"patient_name").trimmed();
    return name.isEmpty() ? QStringLiteral("Paciente") : name;
}

// Stacks the parts downwards from the top padding, with y as the next free line. A part the card
// lacks keeps its null rectangle, which paintCard takes as nothing to draw. With a 28 px title
// row, a 14 px small font, a phone and no note: 10 + 28 + 2 + 14 + 4 + 30 + 10 = 98 px high.
PatientFunnelCardPainter::Layout PatientFunnelCardPainter::layoutOf(
    const QJsonObject& card, int width, const QFont& font) const
{
    Layout layout;
    // The floor keeps the rectangles usable on a very narrow card: a width of 70 leaves 50 and is
    // raised to 60.
    const int inner = std::max(60, width - 2 * patientCardPadding);
    const int left = patientCardPadding;
    const QFontMetrics small(crmCardSmallFont(font));
    int y = patientCardPadding;
    const int titleHeight = std::max(QFontMetrics(crmCardStrongFont(font)).height(), patientCardMenu);
    layout.title = QRect(left, y, inner - patientCardMenu - 4, titleHeight);
    // Set 4 px into the right padding. On a 220 px card the title spans 10 to 178 and the menu 186
    // to 214, past the content's edge at 210.
    layout.menu = QRect(left + inner - patientCardMenu + 4, y, patientCardMenu, titleHeight);
    y += titleHeight + 2;
    if (!readText(card, u"patient_phone").trimmed().isEmpty()) {
        layout.phone = QRect(left, y, inner, small.height());
        y += small.height() + 4;
    }
    const int callWidth = crmCallButtonWidth(font, inner);
    layout.call = QRect(left, y, callWidth, patientCardButton);
    y += patientCardButton;
    const QString notes = readText(card, u"notes").trimmed();
    if (!notes.isEmpty()) {
        // Measures the wrapped note in a rectangle tall enough not to limit it, then caps it at
        // three lines: five lines of 14 px measure about 70 and get 42.
        const QRect bounds = small.boundingRect(QRect(0, 0, inner, 10000), Qt::TextWordWrap, notes);
        layout.notes = QRect(left, y + 4, inner, std::min(bounds.height(), 3 * small.height()));
        y += 4 + layout.notes.height();
    }
    layout.height = y + patientCardPadding;
    return layout;
}

int PatientFunnelCardPainter::cardHeight(const QJsonObject& card, int width, const QFont& font) const
{
    return layoutOf(card, width, font).height;
}

void PatientFunnelCardPainter::paintCard(QPainter& painter, const QRect& rect, const QJsonObject& card,
    const BoardCardPaintState& state, const QFont& font) const
{
    const AppColorsExt& colors = appColors();
    // The parts are placed from the card's own corner and drawn without adding rect's position, so
    // the painter and state.mouse must be in card coordinates.
    const Layout layout = layoutOf(card, rect.width(), font);
    paintCrmCardFrame(painter, rect, state.focused);
    const QFont strong = crmCardStrongFont(font);
    const QFont small = crmCardSmallFont(font);
    paintCrmCardTitle(painter, layout.title, cardTitle(card), strong);
    paintCrmCardIcon(painter, layout.menu, QStringLiteral("more_vert"), colors.inkSoft, 18);
    painter.setFont(small);
    if (!layout.phone.isEmpty()) {
        painter.setPen(colors.inkMuted);
        painter.drawText(layout.phone, Qt::AlignLeft | Qt::AlignVCenter,
            AppMasks::formatPhone(readText(card, u"patient_phone").trimmed()));
    }
    paintCrmCallButton(painter, layout.call, font, state.mouse && layout.call.contains(*state.mouse));
    if (!layout.notes.isEmpty()) {
        painter.setFont(small);
        painter.setPen(colors.inkSoft);
        // Text past the third line is cut at the rectangle's edge, as drawText clips by default.
        painter.drawText(layout.notes, Qt::TextWordWrap, readText(card, u"notes").trimmed());
    }
}

QString PatientFunnelCardPainter::partAt(
    const QJsonObject& card, const QSize& size, QPoint point, const QFont& font) const
{
    const Layout layout = layoutOf(card, size.width(), font);
    if (layout.menu.contains(point))
        return patientFunnelCardPart::menu;
    // A point on the title, the phone, the note or the padding gives an empty string, meaning no
    // part.
    return layout.call.contains(point) ? patientFunnelCardPart::call : QString();
}

QRect PatientFunnelCardPainter::partRect(
    const QJsonObject& card, const QSize& size, const QString& part, const QFont& font) const
{
    const Layout layout = layoutOf(card, size.width(), font);
    if (part == patientFunnelCardPart::menu)
        return layout.menu;
    // An unknown part gives a null rectangle.
    return part == patientFunnelCardPart::call ? layout.call : QRect();
}

QString PatientFunnelCardPainter::toolTipOf(const QJsonObject&, const QString& part) const
{
    return part == patientFunnelCardPart::menu ? QStringLiteral("Ações") : QString();
}

QList<BoardCardMenuEntry> PatientFunnelCardPainter::menuEntries(const QJsonObject& card) const
{
    QList<BoardCardMenuEntry> entries;
    // A card in stage 2 of stages 1, 2 and 3 gets "move:1", "move:3" and then the resolve entry. A
    // card without a stage id is offered every stage that has an id; a stage without one is
    // skipped, as no move could name it.
    const std::optional<QString> own = jsonIdAsString(card.value(u"stage_id"));
    for (const QJsonObject& stage : m_stages) {
        const std::optional<QString> id = jsonIdAsString(stage.value(u"id"));
        if (id && id != own)
            entries.append(
                { patientFunnelCardPart::movePrefix + *id, QStringLiteral("Mover p/ ") + readText(stage, u"name") });
    }
    entries.append({ patientFunnelCardPart::resolve, QStringLiteral("Resolver (sair do funil)"), true });
    return entries;
}

QList<BoardCardMenuEntry> PatientFunnelCardPainter::partEntries(const QJsonObject&) const
{
    return { { patientFunnelCardPart::call, QStringLiteral("Registrar ligação") } };
}

} // namespace oravela
