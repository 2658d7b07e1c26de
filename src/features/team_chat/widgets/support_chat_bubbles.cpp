/*
 * Turns support messages into thread bubbles in two steps. supportChatThreadRecords flattens the
 * typed messages into JSON records, and supportChatBubble later reads one record back by index and
 * picks plain text or HTML for it. The record keys are the contract between the two, so a key
 * renamed in one must be renamed in the other. The helpers at the top work around what Qt's rich
 * text cannot draw.
 */
#include "features/team_chat/widgets/support_chat_bubbles.h"

#include "core/rich_text/markdown_to_html.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/widgets/foundation/kit_colors.h"

#include <QJsonArray>

namespace oravela {

namespace {

QString supportChipsHtml(const QJsonObject& record)
{
    QString html;
    const QJsonArray actions = record.value(u"actions").toArray();
    if (!actions.isEmpty()) {
        QStringList labels;
        // Rich text draws no rounded outline: a chip is its label on the secondary container.
        const AccentPalette& accent = currentAccent();
        // All three values go into one arg() call, so a label holding "%2" stays as typed; chained
        // calls would substitute inside it.
        for (const QJsonValue& action : actions)
            labels.append(QStringLiteral("<span style=\"background-color:%1; color:%2\">&nbsp;✓ %3&nbsp;</span>")
                              .arg(accent.secondaryContainer.name(), accent.onSecondaryContainer.name(),
                                  action.toString().toHtmlEscaped()));
        html += QStringLiteral("<p style=\"font-size:11px; font-weight:500\">%1</p>")
                    .arg(labels.join(QStringLiteral(" &nbsp; ")));
    }
    const QJsonArray links = record.value(u"links").toArray();
    if (!links.isEmpty()) {
        QStringList chips;
        for (const QJsonValue& value : links) {
            const QJsonObject link = value.toObject();
            const QString route = link.value(u"route").toString();
            const QString label = link.value(u"label").toString();
            // Route and label are both escaped. This includes double quotes, so a route cannot end
            // the href attribute early. A link without a label shows its route instead.
            chips.append(QStringLiteral("<a href=\"%1\" style=\"color:%2; text-decoration:none\">→ %3</a>")
                             .arg(route.toHtmlEscaped(), currentAccent().primary.name(),
                                 (label.isEmpty() ? route : label).toHtmlEscaped()));
        }
        html += QStringLiteral("<p>%1</p>").arg(chips.join(QStringLiteral(" &nbsp; ")));
    }
    return html;
}

// Rich text draws no border at one side: a quote becomes a row whose first, thin cell is the bar.
QString withQuoteBars(QString html)
{
    // The bar's colour is mixed with the bubble's beforehand, since name() writes #rrggbb and
    // carries no alpha.
    const QColor bubble = blendColor(appColors().surface, appColors().ink, 0.06);
    const QString bar = blendColor(bubble, currentAccent().primary, 0.4).name();
    // Only the bare tag is matched. Opening and closing tags are replaced one for one, so a quote
    // within a quote becomes a table within a table cell.
    html.replace(QStringLiteral("<blockquote>"),
        QStringLiteral("<table cellspacing=\"0\" cellpadding=\"0\"><tr><td width=\"3\" bgcolor=\"%1\"></td>"
                       "<td style=\"padding-left:8px\">")
            .arg(bar));
    html.replace(QStringLiteral("</blockquote>"), QStringLiteral("</td></tr></table>"));
    return html;
}

} // namespace

JsonList supportChatThreadRecords(const QList<SupportChatMessage>& messages)
{
    JsonList records;
    records.reserve(messages.size());
    // One record per message in the same order, so an index into the records is also an index into
    // the messages.
    for (const SupportChatMessage& message : messages) {
        QJsonArray actions;
        for (const SupportChatAction& action : message.actions)
            actions.append(action.label);
        QJsonArray links;
        for (const SupportChatLink& link : message.links)
            links.append(QJsonObject { { "label", link.label }, { "route", link.route } });
        records.append(
            QJsonObject { { "id", message.id }, { "from_user", message.isFromUser() }, { "body", message.body },
                { "optimistic", message.isOptimistic }, { "actions", actions }, { "links", links } });
    }
    return records;
}

MessageBubbleContent supportChatBubble(const JsonList& messages, qsizetype index)
{
    // The index must lie within the list.
    const QJsonObject& record = messages.at(index);
    MessageBubbleContent bubble;
    bubble.id = record.value(u"id").toString();
    bubble.outgoing = record.value(u"from_user").toBool();
    bubble.faded = record.value(u"optimistic").toBool();
    const QString body = record.value(u"body").toString();
    // The user's text goes in as a span and skips the Markdown step, so typed asterisks stay
    // visible. For support, the quote bars are applied to the rendered body before the chips are
    // appended.
    if (bubble.outgoing)
        bubble.text = { MarkupSpan { body } };
    else
        bubble.richHtml = withQuoteBars(MarkdownToHtml::render(body)) + supportChipsHtml(record);
    return bubble;
}

} // namespace oravela
