/*
 * Lays out, paints and hit-tests one lead card on the funnel board. Height, painting and part
 * lookup all go through `layoutOf`, which is worked out afresh from the card's JSON, the width and
 * the font, so what is drawn and what can be clicked stay in step as long as the same three are
 * passed. Optional rows take space only when the lead has something for them, and the paint code
 * tests the same conditions. The menu and tooltip methods need no geometry and work from the
 * lead's fields or the part's name alone.
 */
#include "features/crm/widgets/crm_lead_card_painter.h"

#include "core/json/json_read.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/theme/badge_tone.h"
#include "core/utils/app_masks.h"
#include "core/utils/origin_text.h"
#include "core/widgets/data/badge_pill.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/select/app_select_avatar.h"
#include "features/crm/crm_conversation_signal.h"
#include "features/crm/crm_format.h"
#include "features/crm/crm_status_badge.h"
#include "features/crm/widgets/crm_card_paint.h"
#include "features/crm/widgets/crm_whatsapp_mark.h"

#include <QFontMetrics>
#include <QJsonArray>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace oravela {

namespace {

// Pixels. `leadCardTool` is the square that takes the click and `leadCardToolIcon` the icon drawn
// in it, which leaves 28 - 18 = 10 px to spare around the icon.
constexpr int leadCardPadding = 10;
constexpr int leadCardGap = 4;
constexpr int leadCardTool = 28;
constexpr int leadCardToolIcon = 18;
constexpr int leadCardAvatar = 20;
constexpr int leadCardButton = 30;

// A `tags` value that is missing or not an array reads as an empty array, so the card then gets no
// tag rows.
QStringList leadTagNames(const QJsonObject& lead)
{
    QStringList names;
    for (const QJsonValue& tag : lead.value(u"tags").toArray())
        names.append(readText(tag.toObject(), u"name"));
    return names;
}

// An empty result means no responsible to show: `layoutOf` then leaves out the avatar and name
// row, and `paintCard` skips it.
QString leadAssigneeName(const QJsonObject& lead)
{
    const QJsonValue assigned = lead.value(u"assigned_user");
    return assigned.isObject() ? readText(assigned.toObject(), u"name").trimmed() : QString();
}

} // namespace

// Where everything on one card lies, measured from the card's own top left corner. A rect left at
// its default is empty and stands for a row the card does not have. Details and tags carry their
// text along, so painting does not have to build those lists again.
struct CrmLeadCardPainter::Layout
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
    QList<QPair<QRect, QString>> details;
    QRect value;
    QRect avatar;
    QRect assignee;
    QList<QPair<QRect, QString>> tags;
    QRect conversation;
    QRect call;
    QRect handle;
    QList<Tool> tools;

    // Tools first: they lie over the rest.
    QList<CrmCardPart> parts() const
    {
        // The avatar, the texts and the drag handle are not listed, so a point on them names no
        // part. The conversation is listed even when the lead has none; its rect is then null.
        QList<CrmCardPart> all;
        for (const Tool& tool : tools)
            all.append({ tool.part, tool.rect });
        all.append({ crmLeadCardPart::call, call });
        all.append({ crmLeadCardPart::conversation, conversation });
        return all;
    }
};

CrmLeadCardPainter::CrmLeadCardPainter() = default;

CrmLeadCardPainter::~CrmLeadCardPainter() = default;

QStringList CrmLeadCardPainter::detailLines(const QJsonObject& card) const
{
    const auto shown = [this](const QString& text) { return m_masked ? AppMasks::maskSensitive(text) : text; };
    QStringList lines;
    // A blank contact is no contact: it takes no line. A masked phone hides the stored digits, not the
    // formatted ones (whose brackets and dash would tell its shape).
    const QString email = readText(card, u"email").trimmed();
    const QString stored = readText(card, u"phone").trimmed();
    const QString phone = m_masked ? stored : AppMasks::formatPhone(stored);
    const QString source = readText(card, u"source").trimmed();
    if (!email.isEmpty())
        lines.append(shown(email));
    if (!phone.isEmpty())
        lines.append(shown(phone));
    // The origin does not go through `shown`, so it stays readable on a masked card.
    if (!source.isEmpty())
        lines.append(QStringLiteral("Origem: ") + originText(source));
    return lines;
}

// Stacks the rows from top to bottom, with `y` as the top of the next free row; each optional row
// moves it only when present. A new row must be added here and in `paintCard` under the same
// condition, or the rows drawn and the height reported drift apart.
CrmLeadCardPainter::Layout CrmLeadCardPainter::layoutOf(const QJsonObject& card, int width, const QFont& font) const
{
    Layout layout;
    const QFontMetrics strong(crmCardStrongFont(font));
    const QFontMetrics small(crmCardSmallFont(font));
    const int left = leadCardPadding;
    // A 300 px card leaves 300 - 20 = 280 px for the rows. The floor of 60 keeps the widths below
    // usable on a very narrow card, where the rows may then be wider than the card.
    const int inner = std::max(60, width - 2 * leadCardPadding);
    int y = leadCardPadding;

    const std::optional<CrmStatusLook> status = crmStatusLook(crmLeadStatus(card));
    int statusWidth = 0;
    if (status) {
        const QSize pill = badgePill::size(font, status->label, true);
        statusWidth = pill.width();
        layout.status = QRect(left + inner - pill.width(), y, pill.width(), pill.height());
    }
    const int nameHeight = std::max(strong.height(), layout.status.height());
    // The name gives up the pill's width and an 8 px gap: with 280 px inside and a 70 px pill it
    // gets 202 px, and without a status all 280. Both share the top of the row, whose height is
    // that of the taller one.
    layout.name = QRect(left, y, inner - (statusWidth ? statusWidth + 8 : 0), nameHeight);
    y += nameHeight + leadCardGap;

    if (crmPositiveValueText(card)) {
        layout.value = QRect(left, y, inner, strong.height());
        y += strong.height() + leadCardGap;
    }
    for (const QString& line : detailLines(card)) {
        layout.details.append({ QRect(left, y, inner, small.height()), line });
        y += small.height() + 2;
    }
    if (!leadAssigneeName(card).isEmpty()) {
        y += 2;
        layout.avatar = QRect(left, y, leadCardAvatar, leadCardAvatar);
        layout.assignee = QRect(left + leadCardAvatar + 6, y, inner - leadCardAvatar - 6, leadCardAvatar);
        y += leadCardAvatar + leadCardGap;
    }
    const QStringList tags = leadTagNames(card);
    // The helper fills `layout.tags` with one rect and text per pill it places and returns the `y`
    // from which the next row continues.
    if (!tags.isEmpty())
        y = layoutCrmCardTags(font, tags, left, inner, y, layout.tags) + leadCardGap;
    // Room only for a conversation the mark can draw: anything but a map is none.
    if (crmConversationSignalContent(card)) {
        const int height = CrmConversationSignal::rowHeight(font);
        layout.conversation = QRect(left, y, inner, height);
        y += height + leadCardGap;
    }
    const int callWidth = crmCallButtonWidth(font, inner);
    layout.call = QRect(left, y, callWidth, leadCardButton);
    y += leadCardButton + leadCardGap;

    // The handle starts 4 px left of the text and the tools end 4 px right of it, into the
    // padding, since the icons are smaller than their squares.
    layout.handle = QRect(left - 4, y, leadCardTool, leadCardTool);
    const QList<QPair<QString, QString>> tools = { { crmLeadCardPart::edit, QStringLiteral("edit") },
        { crmLeadCardPart::suggest, QStringLiteral("auto_awesome") },
        { crmLeadCardPart::interactions, QStringLiteral("history") },
        { crmLeadCardPart::more, QStringLiteral("more_vert") } };
    // The tools are aligned to the right: with `left` 10 and `inner` 280 the first starts at 10 +
    // 280 - 112 + 4 = 182 and the fourth ends at 294. Another tool in the list moves the start 28
    // px to the left.
    int x = left + inner - int(tools.size()) * leadCardTool + 4;
    for (const auto& [part, icon] : tools) {
        layout.tools.append({ part, icon, QRect(x, y, leadCardTool, leadCardTool) });
        x += leadCardTool;
    }
    y += leadCardTool;
    layout.height = y + leadCardPadding - 2;
    return layout;
}

int CrmLeadCardPainter::cardHeight(const QJsonObject& card, int width, const QFont& font) const
{
    return layoutOf(card, width, font).height;
}

// Only the width of `rect` enters the layout and its position is not added, so the painter's
// origin and `state.mouse` must both be relative to the card's corner.
void CrmLeadCardPainter::paintCard(QPainter& painter, const QRect& rect, const QJsonObject& card,
    const BoardCardPaintState& state, const QFont& font) const
{
    const AppColorsExt& colors = appColors();
    const Layout layout = layoutOf(card, rect.width(), font);
    paintCrmCardFrame(painter, rect, state.focused);

    const QFont strong = crmCardStrongFont(font);
    const QFont small = crmCardSmallFont(font);
    paintCrmCardTitle(painter, layout.name, crmLeadName(card), strong);
    if (const std::optional<CrmStatusLook> status = crmStatusLook(crmLeadStatus(card))) {
        const BadgeColors tone = badgeColors(status->tone);
        badgePill::paint(painter, layout.status, status->label, tone, font, themedIcon(status->icon, tone.text));
    }
    if (const std::optional<QString> value = crmPositiveValueText(card)) {
        painter.setFont(strong);
        painter.setPen(currentAccent().primary);
        painter.drawText(layout.value, Qt::AlignLeft | Qt::AlignVCenter, *value);
    }
    painter.setFont(small);
    painter.setPen(colors.inkSoft);
    // The layout keeps the full text, and only the drawing cuts it with an ellipsis to fit the
    // row.
    for (const auto& [line, text] : layout.details)
        painter.drawText(
            line, Qt::AlignLeft | Qt::AlignVCenter, QFontMetrics(small).elidedText(text, Qt::ElideRight, line.width()));
    if (!layout.avatar.isEmpty()) {
        const QString name = leadAssigneeName(card);
        // The member's photo once the image cache holds it (the board paints the card again then), else
        // the initials.
        painter.save();
        paintAvatar(painter, layout.avatar, name, readText(readMap(card, u"assigned_user"), u"avatar_url"));
        painter.restore();
        painter.setFont(small);
        painter.setPen(colors.inkSoft);
        painter.drawText(layout.assignee, Qt::AlignLeft | Qt::AlignVCenter,
            QFontMetrics(small).elidedText(name, Qt::ElideRight, layout.assignee.width()));
    }
    for (const auto& [pill, tag] : layout.tags)
        badgePill::paint(painter, pill, tag, badgeColors(BadgeTone::neutral), font);
    if (!layout.conversation.isEmpty()) {
        if (const std::optional<CrmConversationSignalContent> content = crmConversationSignalContent(card)) {
            const bool hovered = state.mouse && layout.conversation.contains(*state.mouse);
            CrmConversationSignal::paint(painter, layout.conversation, *content, font, hovered);
        }
    }
    paintCrmCallButton(painter, layout.call, font, state.mouse && layout.call.contains(*state.mouse));
    paintCrmCardIcon(painter, layout.handle, QStringLiteral("drag_indicator"), colors.inkMuted, leadCardToolIcon);
    for (const Layout::Tool& tool : layout.tools)
        paintCrmCardTool(
            painter, tool.rect, tool.icon, state.mouse && tool.rect.contains(*state.mouse), leadCardToolIcon);
}

// Only the width of `size` counts, since the height follows from it. Width and font must be those
// the card was painted with, or the hit areas shift away from the drawing.
QString CrmLeadCardPainter::partAt(const QJsonObject& card, const QSize& size, QPoint point, const QFont& font) const
{
    return crmCardPartAt(layoutOf(card, size.width(), font).parts(), point);
}

QRect CrmLeadCardPainter::partRect(
    const QJsonObject& card, const QSize& size, const QString& part, const QFont& font) const
{
    return crmCardPartRect(layoutOf(card, size.width(), font).parts(), part);
}

// The parts that carry their own text, such as the call button, get an empty tooltip.
QString CrmLeadCardPainter::toolTipOf(const QJsonObject&, const QString& part) const
{
    if (part == crmLeadCardPart::edit)
        return QStringLiteral("Editar");
    if (part == crmLeadCardPart::suggest)
        return QStringLiteral("Sugerir resposta com IA");
    if (part == crmLeadCardPart::interactions)
        return QStringLiteral("Interações");
    if (part == crmLeadCardPart::more)
        return QStringLiteral("Mais ações");
    return {};
}

// The entries depend on the lead, except the deletion, which is offered for every lead and comes
// last.
QList<BoardCardMenuEntry> CrmLeadCardPainter::menuEntries(const QJsonObject& card) const
{
    QList<BoardCardMenuEntry> entries;
    // A key that is present but null counts as missing.
    const auto has = [&card](QStringView key) { return card.contains(key) && !card.value(key).isNull(); };
    if (has(u"phone") || has(u"whatsapp"))
        entries.append({ crmLeadCardPart::whatsApp, QStringLiteral("Conversar no WhatsApp"), false,
            themedIcon(u"chat", crmWhatsAppMarkColor()) });
    if (!has(u"converted_patient_id"))
        entries.append({ crmLeadCardPart::convert, QStringLiteral("Converter em paciente") });
    // An empty optional differs from every text, so a lead without a status is offered won and
    // lost but no reopening. An open lead gets the same two, while a won one gets lost and reopen.
    const std::optional<QString> status = crmLeadStatus(card);
    if (status != u"won")
        entries.append({ crmLeadCardPart::won, crmStatusActionLabel(QStringLiteral("won")) });
    if (status != u"lost")
        entries.append({ crmLeadCardPart::lost, crmStatusActionLabel(QStringLiteral("lost")) });
    if (status && status != u"open")
        entries.append({ crmLeadCardPart::reopen, crmStatusActionLabel(QStringLiteral("open")) });
    entries.append({ crmLeadCardPart::remove, QStringLiteral("Excluir"), true });
    return entries;
}

QList<BoardCardMenuEntry> CrmLeadCardPainter::partEntries(const QJsonObject& card) const
{
    namespace p = crmLeadCardPart;
    return crmLeadPartEntries(
        { p::call, p::suggest, p::interactions, p::conversation }, crmConversationSignalContent(card).has_value());
}

QString CrmLeadCardPainter::cardTitle(const QJsonObject& card) const { return crmLeadName(card); }

} // namespace oravela
