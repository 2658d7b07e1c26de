/*
 * Turns a card's JSON into a column of rectangles and uses that one layout for the height, the
 * painting and the hit testing, so the three agree as long as they get the same width and font.
 * Nothing is cached per card: each call measures again. The painter's own state is the map of
 * following stages and the current day, which have to be set before cards are measured or painted,
 * since an advance button changes the height.
 */
#include "features/crm/widgets/crm_funnel_card_painter.h"

#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/theme/badge_tone.h"
#include "core/utils/app_masks.h"
#include "core/widgets/board/board_card_text.h"
#include "core/widgets/data/badge_pill.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "features/crm/crm_conversation_signal.h"
#include "features/crm/crm_format.h"
#include "features/crm/crm_status_badge.h"
#include "features/crm/models/crm_custom_funnel_rules.h"
#include "features/crm/widgets/crm_card_paint.h"

#include <QFontMetrics>
#include <QJsonArray>
#include <QPainter>
#include <QPainterPath>

namespace oravela {

namespace {

constexpr int funnelCardPadding = 10;
constexpr int funnelCardGap = 4;
constexpr int funnelCardTool = 28;
constexpr int funnelCardToolIcon = 18;
constexpr int funnelCardButton = 30;
constexpr int funnelCardNoteLines = 3;

// Trimmed, so a note of blanks alone counts as none and takes no row.
QString funnelCardNote(const QJsonObject& card) { return readText(card, u"description").trimmed(); }

QString funnelCardPatientId(const QJsonObject& card)
{
    return jsonIdAsString(card.value(u"patient_id")).value_or(QString());
}

QString returnText(QDate due) { return QStringLiteral("Retorno ") + due.toString(QStringLiteral("dd/MM/yyyy")); }

} // namespace

std::optional<QJsonObject> crmFunnelCardLead(const QJsonObject& card)
{
    const QJsonValue lead = card.value(u"lead");
    return lead.isObject() ? std::optional(lead.toObject()) : std::nullopt;
}

// A lead decides alone: when it has no tags the list is empty, without falling back to
// patient_tags. The lead's tags are objects with a name, the patient's are plain strings, and
// entries of another type there are skipped.
QStringList crmFunnelCardTags(const QJsonObject& card)
{
    QStringList names;
    if (const std::optional<QJsonObject> lead = crmFunnelCardLead(card)) {
        for (const QJsonValue& tag : lead->value(u"tags").toArray())
            names.append(readText(tag.toObject(), u"name"));
        return names;
    }
    for (const QJsonValue& tag : card.value(u"patient_tags").toArray()) {
        if (tag.isString())
            names.append(tag.toString());
    }
    return names;
}

BadgeTone crmFunnelReturnTone(QDate due, QDate today)
{
    if (due < today)
        return BadgeTone::danger;
    return due == today ? BadgeTone::gold : BadgeTone::info;
}

// The rectangles are counted from the card's own top left corner. One left at its default is empty
// and means that the card lacks that row, which is what paintCard tests before drawing it.
struct CrmFunnelCardPainter::Layout
{
    struct Tool
    {
        QString part;
        QString icon;
        QRect rect;
    };

    int height = 0;
    QRect name;
    QRect status;
    QRect note;
    int noteLines = 0;
    QRect due;
    QRect value;
    QRect phone;
    QList<QPair<QRect, QString>> tags;
    QRect call;
    QRect conversation;
    QRect handle;
    QList<Tool> tools;
    QRect advance;
    QRect nextName;

    // Tools first: they lie over the rest.
    QList<CrmCardPart> parts() const
    {
        QList<CrmCardPart> all;
        for (const Tool& tool : tools)
            all.append({ tool.part, tool.rect });
        all.append({ crmFunnelCardPart::advance, advance });
        all.append({ crmFunnelCardPart::call, call });
        all.append({ crmFunnelCardPart::conversation, conversation });
        // Two areas carry the same edit key. Absent rows are listed too, but an empty rectangle
        // contains no point.
        all.append({ crmFunnelCardPart::edit, note });
        all.append({ crmFunnelCardPart::edit, due });
        return all;
    }
};

void CrmFunnelCardPainter::setStages(const JsonList& stages)
{
    // Starts afresh so that stages of an earlier board leave no entry. Stages A, B, C give A→B and
    // B→C; C gets none, and a board with one stage or no stage leaves the map empty.
    m_next.clear();
    for (int index = 0; index + 1 < stages.size(); ++index) {
        const QJsonObject& next = stages.at(index + 1);
        // Ids are keyed as text, by the same conversion the lookups apply to stage_id, so a number
        // and its text form can meet.
        m_next.insert(jsonIdAsString(stages.at(index).value(u"id")).value_or(QString()),
            { jsonIdAsString(next.value(u"id")).value_or(QString()), readText(next, u"name") });
    }
}

std::optional<QString> CrmFunnelCardPainter::nextStageId(const QJsonObject& card) const
{
    // None both for a card in the last column and for one whose stage is not on the board.
    const auto found = m_next.constFind(jsonIdAsString(card.value(u"stage_id")).value_or(QString()));
    return found == m_next.cend() ? std::nullopt : std::optional(found->first);
}

QString CrmFunnelCardPainter::nextStageName(const QJsonObject& card) const
{
    // An empty name can also mean that the next stage exists but has no name, so nextStageId is
    // the one to ask whether the card can advance.
    return m_next.value(jsonIdAsString(card.value(u"stage_id")).value_or(QString())).second;
}

// Moves y down the card: a row that is present takes its rectangle at y and pushes y on by its
// height and the gap, while an absent row costs nothing. A condition changed here has to match the
// one in paintCard, or space is reserved for nothing or a row is drawn without a place.
CrmFunnelCardPainter::Layout CrmFunnelCardPainter::layoutOf(const QJsonObject& card, int width, const QFont& font) const
{
    Layout layout;
    const QFont smallFont = crmCardSmallFont(font);
    const QFontMetrics strong(crmCardStrongFont(font));
    const QFontMetrics small(smallFont);
    const int left = funnelCardPadding;
    // A card 300 wide leaves 280 for its content; one 70 wide would leave 50 and is given 60, so
    // the widths taken from it below stay usable.
    const int inner = std::max(60, width - 2 * funnelCardPadding);
    const std::optional<QJsonObject> lead = crmFunnelCardLead(card);
    int y = funnelCardPadding;

    int statusWidth = 0;
    if (lead) {
        if (const std::optional<CrmStatusLook> status = crmStatusLook(crmLeadStatus(*lead))) {
            const QSize pill = badgePill::size(font, status->label, true);
            // The name gives up the pill's width and 8 more: with 280 inside and a pill of 90, the
            // name gets 182.
            statusWidth = pill.width() + 8;
            layout.status = QRect(left + inner - pill.width(), y, pill.width(), pill.height());
        }
    }
    // Without a status the rectangle is null and its height 0, so the name's font alone sets the
    // row.
    const int nameHeight = std::max(strong.height(), layout.status.height());
    layout.name = QRect(left, y, inner - statusWidth, nameHeight);
    y += nameHeight + funnelCardGap;

    const QString note = funnelCardNote(card);
    if (!note.isEmpty()) {
        // The line count is kept because paintCard has to draw exactly as many lines as the height
        // was reckoned for.
        layout.noteLines = boardCardTextLines(note, smallFont, inner, funnelCardNoteLines);
        layout.note = QRect(left, y, inner, layout.noteLines * small.height());
        y += layout.note.height() + funnelCardGap;
    }
    if (const std::optional<QDate> due = crmFunnelCardDueDate(card)) {
        const QSize pill = badgePill::size(font, returnText(*due));
        layout.due = QRect(left, y, std::min(pill.width(), inner), pill.height());
        y += pill.height() + funnelCardGap;
    }
    if (lead && crmPositiveValueText(*lead)) {
        layout.value = QRect(left, y, inner, small.height());
        y += small.height() + funnelCardGap;
    }
    if (!readText(card, u"phone").trimmed().isEmpty()) {
        layout.phone = QRect(left, y, inner, small.height());
        y += small.height() + funnelCardGap;
    }
    const QStringList tags = crmFunnelCardTags(card);
    // The helper fills layout.tags with a pill for each tag it places and returns the y from which
    // the next row is counted.
    if (!tags.isEmpty())
        y = layoutCrmCardTags(font, tags, left, inner, y, layout.tags) + funnelCardGap;
    // A call needs someone to register it on: a card with neither a lead nor a patient id gets no
    // button.
    if (lead || !funnelCardPatientId(card).isEmpty()) {
        layout.call = QRect(left, y, crmCallButtonWidth(font, inner), funnelCardButton);
        y += funnelCardButton + funnelCardGap;
    }
    if (lead && lead->value(u"conversation").isObject()) {
        layout.conversation = QRect(left, y, inner, CrmConversationSignal::rowHeight(font));
        y += layout.conversation.height() + funnelCardGap;
    }

    layout.handle = QRect(left - 4, y, funnelCardTool, funnelCardTool);
    QList<QPair<QString, QString>> tools;
    if (lead)
        tools = { { crmFunnelCardPart::suggest, QStringLiteral("auto_awesome") },
            { crmFunnelCardPart::interactions, QStringLiteral("history") } };
    else if (!funnelCardPatientId(card).isEmpty())
        tools = { { crmFunnelCardPart::patient, QStringLiteral("person") } };
    tools.append({ crmFunnelCardPart::more, QStringLiteral("more_vert") });
    // QRect::right() is the last pixel inside, so the handle from 6, 28 wide, ends at 33 and the
    // tools start at 37, then 65 and 93.
    int x = layout.handle.right() + 4;
    for (const auto& [part, icon] : tools) {
        layout.tools.append({ part, icon, QRect(x, y, funnelCardTool, funnelCardTool) });
        x += funnelCardTool;
    }
    if (nextStageId(card)) {
        // The 32 beyond the text cover the 6 on its left and the 22 on its right that paintCard
        // sets aside, with 4 to spare so the word is not cut.
        const int advanceWidth = strong.horizontalAdvance(QStringLiteral("Avançar")) + 32;
        // Shares the row of the tools, set against the right edge, which is why both branches add
        // the tool height just once. From y 200 the row ends at 228, and a next name 14 high
        // starts at 230 and moves y to 244.
        layout.advance = QRect(left + inner - advanceWidth, y, advanceWidth, funnelCardTool);
        y += funnelCardTool;
        if (!nextStageName(card).isEmpty()) {
            layout.nextName = QRect(left, y + 2, inner, small.height());
            y += small.height() + 2;
        }
    } else {
        y += funnelCardTool;
    }
    // The last row adds no gap after itself, so the bottom margin comes to 8.
    layout.height = y + funnelCardPadding - 2;
    return layout;
}

int CrmFunnelCardPainter::cardHeight(const QJsonObject& card, int width, const QFont& font) const
{
    return layoutOf(card, width, font).height;
}

void CrmFunnelCardPainter::paintCard(QPainter& painter, const QRect& rect, const QJsonObject& card,
    const BoardCardPaintState& state, const QFont& font) const
{
    // The layout's rectangles and state.mouse are compared and drawn as they are, in the card's
    // own coordinates. The rect serves for the width and the frame alone, so the painter's origin
    // has to be the card's corner.
    const AppColorsExt& colors = appColors();
    const Layout layout = layoutOf(card, rect.width(), font);
    const std::optional<QJsonObject> lead = crmFunnelCardLead(card);
    const QFont strong = crmCardStrongFont(font);
    const QFont small = crmCardSmallFont(font);
    // With no mouse over the card nothing is hovered, which also covers a card painted away from
    // the pointer.
    const auto hovered = [&state](const QRect& part) { return state.mouse && part.contains(*state.mouse); };
    paintCrmCardFrame(painter, rect, state.focused);

    paintCrmCardTitle(painter, layout.name, readText(card, u"name"), strong);
    if (lead) {
        if (const std::optional<CrmStatusLook> status = crmStatusLook(crmLeadStatus(*lead))) {
            const BadgeColors tone = badgeColors(status->tone);
            badgePill::paint(painter, layout.status, status->label, tone, font, themedIcon(status->icon, tone.text));
        }
    }
    if (layout.noteLines > 0) {
        painter.setFont(small);
        painter.setPen(colors.inkSoft);
        paintBoardCardText(painter, layout.note, funnelCardNote(card), small, layout.noteLines);
    }
    if (const std::optional<QDate> due = crmFunnelCardDueDate(card))
        badgePill::paint(painter, layout.due, returnText(*due), badgeColors(crmFunnelReturnTone(*due, m_today)), font);
    if (lead && !layout.value.isEmpty()) {
        painter.setFont(crmCardStrongFont(small));
        painter.setPen(currentAccent().primary);
        // layout.value is set only when this text exists, so the fallback merely unwraps the
        // optional.
        painter.drawText(
            layout.value, Qt::AlignLeft | Qt::AlignVCenter, crmPositiveValueText(*lead).value_or(QString()));
    }
    if (!layout.phone.isEmpty()) {
        painter.setFont(small);
        painter.setPen(colors.inkMuted);
        painter.drawText(
            layout.phone, Qt::AlignLeft | Qt::AlignVCenter, AppMasks::formatPhone(readText(card, u"phone").trimmed()));
    }
    for (const auto& [pill, tag] : layout.tags)
        badgePill::paint(painter, pill, tag, badgeColors(BadgeTone::neutral), font);
    if (!layout.call.isEmpty())
        paintCrmCallButton(painter, layout.call, font, hovered(layout.call));
    // The row is reserved as soon as the conversation is an object, while its content may still
    // come out as none; the row then stays blank and the rows below keep their places.
    if (lead && !layout.conversation.isEmpty()) {
        if (const std::optional<CrmConversationSignalContent> content = crmConversationSignalContent(*lead))
            CrmConversationSignal::paint(painter, layout.conversation, *content, font, hovered(layout.conversation));
    }
    paintCrmCardIcon(painter, layout.handle, QStringLiteral("drag_indicator"), colors.inkMuted, funnelCardToolIcon);
    for (const Layout::Tool& tool : layout.tools)
        paintCrmCardTool(painter, tool.rect, tool.icon, hovered(tool.rect), funnelCardToolIcon);
    if (!layout.advance.isEmpty()) {
        const QColor primary = currentAccent().primary;
        if (hovered(layout.advance)) {
            QPainterPath button;
            button.addRoundedRect(QRectF(layout.advance).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
            painter.fillPath(button, withOpacity(primary, 0.10));
        }
        painter.setFont(strong);
        painter.setPen(primary);
        painter.drawText(
            layout.advance.adjusted(6, 0, -22, 0), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Avançar"));
        paintCrmCardIcon(painter, QRect(layout.advance.right() - 22, layout.advance.top(), 20, layout.advance.height()),
            QStringLiteral("arrow_forward"), primary, 16);
    }
    if (!layout.nextName.isEmpty()) {
        painter.setFont(small);
        painter.setPen(colors.inkMuted);
        // Elided to the row's width, so a long stage name ends in an ellipsis and does not run off
        // the card.
        painter.drawText(layout.nextName, Qt::AlignRight | Qt::AlignVCenter,
            QFontMetrics(small).elidedText(
                QStringLiteral("para ") + nextStageName(card), Qt::ElideRight, layout.nextName.width()));
    }
}

// Lays the card out again from its width and font, so these have to be the ones it was painted
// with, or clicks land on the wrong part.
QString CrmFunnelCardPainter::partAt(const QJsonObject& card, const QSize& size, QPoint point, const QFont& font) const
{
    return crmCardPartAt(layoutOf(card, size.width(), font).parts(), point);
}

QRect CrmFunnelCardPainter::partRect(
    const QJsonObject& card, const QSize& size, const QString& part, const QFont& font) const
{
    return crmCardPartRect(layoutOf(card, size.width(), font).parts(), part);
}

// Parts that show their own text, such as the call button and "Avançar", get no tip.
QString CrmFunnelCardPainter::toolTipOf(const QJsonObject&, const QString& part) const
{
    if (part == crmFunnelCardPart::suggest)
        return QStringLiteral("Sugerir resposta com IA");
    if (part == crmFunnelCardPart::interactions)
        return QStringLiteral("Interações");
    if (part == crmFunnelCardPart::patient)
        return QStringLiteral("Abrir paciente");
    if (part == crmFunnelCardPart::more)
        return QStringLiteral("Mais ações");
    return {};
}

QList<BoardCardMenuEntry> CrmFunnelCardPainter::menuEntries(const QJsonObject&) const
{
    // The same two entries for any card. They make the editor reachable on a card with neither
    // note nor return date, which has no edit area to click; remove has no area on the card at
    // all.
    return { { crmFunnelCardPart::edit, QStringLiteral("Editar descrição e retorno") },
        { crmFunnelCardPart::remove, QStringLiteral("Tirar deste funil") } };
}

QList<BoardCardMenuEntry> CrmFunnelCardPainter::partEntries(const QJsonObject& card) const
{
    namespace p = crmFunnelCardPart;
    // Offers the clickable parts as menu entries, under conditions that follow layoutOf: advance
    // only with a next stage, and the lead before the patient when a card has both.
    QList<BoardCardMenuEntry> entries;
    if (nextStageId(card)) {
        const QString next = nextStageName(card);
        // Falls back to the bare verb for a next stage without a name.
        entries.append(
            { p::advance, next.isEmpty() ? QStringLiteral("Avançar") : QStringLiteral("Avançar para ") + next });
    }
    if (const std::optional<QJsonObject> lead = crmFunnelCardLead(card)) {
        entries.append(crmLeadPartEntries(
            { p::call, p::suggest, p::interactions, p::conversation }, lead->value(u"conversation").isObject()));
    } else if (!funnelCardPatientId(card).isEmpty()) {
        entries.append({ p::call, QStringLiteral("Registrar ligação") });
        entries.append({ p::patient, QStringLiteral("Abrir paciente") });
    }
    return entries;
}

QString CrmFunnelCardPainter::cardTitle(const QJsonObject& card) const { return readText(card, u"name"); }

} // namespace oravela
