/*
 * Turns the social inbox's JSON records into what the shared conversation widgets draw: a list row
 * for a conversation, a bubble for a message. The two adapter builders return lambdas that read
 * the clinic clock when a row or bubble is built, and the helpers above them do the parsing. A
 * bubble takes its text from the HTML body first and from the plain body otherwise. The functions
 * keep no state of their own; the one outside input besides the clock is the channel callback
 * handed to the bubble adapter.
 */
#include "features/marketing/social/social_inbox_adapters.h"

#include "core/json/json_read.h"
#include "core/rich_text/rich_text_content.h"
#include "core/rich_text/whatsapp_markup.h"
#include "core/state/provider_scope.h"
#include "core/time/clinic_clock.h"
#include "features/marketing/models/social_inbox_rules.h"
#include "features/whatsapp/whatsapp_delivery_icon.h"

namespace oravela {

ConversationTileContent socialConversationTile(const QJsonObject& conversation, const ClinicClock& clock)
{
    ConversationTileContent tile;
    tile.id = jsonIdAsString(conversation.value(u"id")).value_or(QString());
    tile.title = socialConversationTitle(conversation);
    const SocialChannelMeta channel = socialChannelMeta(readText(conversation, u"channel"));
    tile.markIconName = channel.icon;
    tile.markColor = socialToneColor(channel.tone);
    // A conversation whose last_message_at is null or absent is timed by updated_at, so its row
    // still gets a moment to show.
    const QJsonValue moment = conversation.value(u"last_message_at").isString() ? conversation.value(u"last_message_at")
                                                                                : conversation.value(u"updated_at");
    tile.timeLabel = socialShortTime(moment, clock);
    tile.preview = whatsAppPlainText(readText(conversation, u"last_message_preview"));
    // The dot and the tooltip exist only while sla is an object; with null or a missing key the
    // title stays unmarked.
    if (conversation.value(u"sla").isObject()) {
        const SocialSlaLook sla = socialSlaLook(readText(readMap(conversation, u"sla"), u"state"));
        tile.titleDot = sla.color;
        tile.tooltip = QStringLiteral("Aguardando resposta · ") + sla.label;
    }
    // Chip order is fixed by these appends: channel first, then the assignee if there is one, then
    // the tags in the order the record lists them.
    tile.chips.append({ channel.label, socialToneColor(channel.tone), channel.icon });
    if (conversation.value(u"assignee").isObject())
        tile.chips.append({ readText(readMap(conversation, u"assignee"), u"name"), socialToneColor(BadgeTone::sage),
            QStringLiteral("person") });
    for (const QJsonObject& tag : readList(conversation, u"tags"))
        tile.chips.append({ readText(tag, u"name"), socialToneColor(socialTagTone(tag.value(u"color"))) });
    return tile;
}

ConversationListAdapter socialConversationListAdapter()
{
    // Every row shows its channel's chip.
    return ConversationListAdapter {
        .id
        = [](const QJsonObject& conversation) { return jsonIdAsString(conversation.value(u"id")).value_or(QString()); },
        .tile =
            [](const QJsonObject& conversation) {
                return socialConversationTile(conversation, readProvider(clinicClockProvider));
            },
        .hasChips = [](const QJsonObject&) { return true; },
        .chipsOnEveryRow = true,
    };
}

QString socialEmailText(const QString& html)
{
    return RichTextContent::documentFromHtmlOrText(html).plainText().trimmed();
}

namespace {

// A span holds one style, so the first match wins: code, then bold, italic and strike. Text that
// is both bold and italic comes out as bold.
MarkupSpan::Style socialSpanStyle(const QJsonObject& attributes)
{
    if (attributes.value(u"code").toBool())
        return MarkupSpan::Style::mono;
    if (attributes.value(u"bold").toBool())
        return MarkupSpan::Style::bold;
    if (attributes.value(u"italic").toBool())
        return MarkupSpan::Style::italic;
    if (attributes.value(u"strike").toBool())
        return MarkupSpan::Style::strike;
    return MarkupSpan::Style::plain;
}

} // namespace

// Walks the parsed document's inserts and joins neighbours that end up with the same style. For
// the inserts "Oi ", bold "Ana" and a final line break, the result is a plain "Oi " and a bold
// "Ana": the break is dropped, while the space inside the text stays.
QList<MarkupSpan> socialEmailSpans(const QString& html)
{
    QList<MarkupSpan> spans;
    const Delta document = RichTextContent::documentFromHtmlOrText(html);
    for (const DeltaOp& op : document.ops()) {
        // Inserts that are not text have nothing a span could carry, so they are passed over.
        if (!op.isTextInsert())
            continue;
        const MarkupSpan::Style style = socialSpanStyle(op.attributes());
        // Compares the reduced style, not the attributes: a bold-italic piece followed by a bold
        // one becomes a single bold span.
        if (!spans.isEmpty() && spans.last().style == style)
            spans.last().text += op.text();
        else
            spans.append({ op.text(), style });
    }
    // Blank edges (the document's last line break) are dropped, as the plain reading trims them.
    while (!spans.isEmpty() && spans.first().text.trimmed().isEmpty())
        spans.removeFirst();
    while (!spans.isEmpty() && spans.last().text.trimmed().isEmpty())
        spans.removeLast();
    // Both ends now hold at least one non-space character, which is what stops the two loops below
    // before they run off the string. With a single span, first and last are the same text,
    // trimmed on each side in turn.
    if (!spans.isEmpty()) {
        QString& first = spans.first().text;
        qsizetype lead = 0;
        while (first.at(lead).isSpace())
            ++lead;
        first.remove(0, lead);
        QString& last = spans.last().text;
        while (last.back().isSpace())
            last.chop(1);
    }
    return spans;
}

// A body_html of spaces or line breaks counts as none, which lets the bubble fall back to the
// plain body.
bool socialHasHtmlBody(const QJsonObject& message) { return !readText(message, u"body_html").trimmed().isEmpty(); }

QStringList socialAttachmentLabels(const QJsonObject& message)
{
    QStringList labels;
    for (const QJsonObject& file : readList(message, u"attachments")) {
        QString label = readText(file, u"original_name", QStringLiteral("anexo"));
        const QJsonValue size = file.value(u"size_bytes");
        // The size is left off when size_bytes is not a number or yields no whole part; the label
        // is then the name alone, or "anexo" without a name.
        if (const std::optional<qint64> bytes = size.isDouble() ? jsonWholePart(size) : std::nullopt)
            label += QStringLiteral(" · ") + socialFormatSize(*bytes);
        labels.append(label);
    }
    return labels;
}

namespace {

// Only these three statuses get a mark; for any other the bubble shows none. "failed" keeps its
// own look, the other two share the pending one, and the last field is true for "sending" alone.
std::optional<MessageDeliveryMark> socialDeliveryMark(const QString& status)
{
    if (status != u"sending" && status != u"failed" && status != u"unconfirmed")
        return std::nullopt;
    // A message whose answer was lost is not refused: it waits for its confirmation, as one on its way.
    const WhatsAppDeliveryLook look = whatsAppDeliveryLook(status == u"failed" ? status : QStringLiteral("pending"));
    return MessageDeliveryMark { appIconName(look.icon), look.color, look.tooltip, status == u"sending" };
}

} // namespace

// The channel is asked for through a callback each time a plain body is drawn, so one adapter can
// serve whichever conversation is open. The index must lie within the list, since at() does not
// tolerate one outside it.
MessageBubbleAdapter socialMessageBubbleAdapter(std::function<QString()> channel)
{
    return [channel = std::move(channel)](const JsonList& messages, qsizetype index) {
        const QJsonObject& message = messages.at(index);
        MessageBubbleContent content;
        content.id = jsonIdAsString(message.value(u"id")).value_or(QString());
        content.outgoing = readText(message, u"direction") == u"out";
        if (socialHasHtmlBody(message)) {
            content.text = socialEmailSpans(readText(message, u"body_html"));
        } else if (const QString text = readText(message, u"body"); !text.isEmpty()) {
            if (channel() == u"whatsapp")
                content.text = whatsAppMarkdownSpans(text);
            else
                content.text = { MarkupSpan { text } };
        }
        content.attachments = socialAttachmentLabels(message);
        content.timeText = socialMessageTime(message.value(u"sent_at"), readProvider(clinicClockProvider));
        const QString status = readText(message, u"delivery_status");
        content.delivery = socialDeliveryMark(status);
        // An unconfirmed message looks pending but still offers the retry, so this test is
        // separate from the choice of mark above.
        if (status == u"failed" || status == u"unconfirmed")
            content.footerAction = QStringLiteral("Tentar de novo");
        return content;
    };
}

} // namespace oravela
