/*
 * Turns conversation, message, quick reply and sender records into the texts, filters and sizes
 * the inbox displays. The functions keep no state between calls apart from constant tables, and
 * the channel table feeds both the labels and the list of keys, so the two cannot drift apart.
 * Texts are chosen by falling through fields in a fixed order, ending in a default text or an
 * empty string.
 */
#include "features/atendimento/models/inbox_rules.h"

#include "core/utils/search_fold.h"

#include <QJsonValue>

#include <algorithm>

namespace oravela {

namespace {

struct InboxChannel
{
    const char* key;
    const char* label;
};

// The row order is also the order of inboxChannelKeys. Keys are read as Latin-1 and labels as
// UTF-8, so accented letters belong only in labels.
constexpr InboxChannel inboxChannels[] = {
    { "whatsapp", "WhatsApp" },
    { "phone", "Telefone" },
    { "in_person", "Presencial" },
    { "email", "E-mail" },
    { "app", "App" },
    { "instagram", "Instagram" },
};

bool inboxHasText(const std::optional<QString>& text) { return text && !text->trimmed().isEmpty(); }

} // namespace

QString channelLabel(const QString& channel)
{
    for (const InboxChannel& known : inboxChannels) {
        if (channel == QLatin1String(known.key))
            return QString::fromUtf8(known.label);
    }
    // A channel outside the table shows its raw key instead of an empty label.
    return channel;
}

const QStringList& inboxChannelKeys()
{
    static const QStringList keys = [] {
        QStringList all;
        for (const InboxChannel& known : inboxChannels)
            all.append(QString::fromLatin1(known.key));
        return all;
    }();
    return keys;
}

std::optional<QString> inboxInitialStatus(const std::optional<QString>& argument)
{
    // No argument equals neither word, so it gives no status, as does any other text, including
    // "Open" with a capital.
    if (argument == u"open" || argument == u"closed")
        return argument;
    return std::nullopt;
}

// Records without an id all give the same empty string, so an empty result does not identify a
// record.
QString inboxIdOf(const QJsonObject& record) { return jsonIdAsString(record.value(u"id")).value_or(QString()); }

QString inboxRowTitle(const QJsonObject& conversation)
{
    const std::optional<QString> patient = readOptionalText(readMap(conversation, u"patient"), u"full_name");
    if (patient && !patient->isEmpty())
        return *patient;
    const std::optional<QString> subject = readOptionalText(conversation, u"subject");
    if (subject && !subject->isEmpty())
        return *subject;
    return QStringLiteral("Sem assunto");
}

bool inboxIsOpen(const QJsonObject& conversation) { return readText(conversation, u"status") == u"open"; }

bool inboxIsGroup(const QJsonObject& conversation) { return readBool(conversation, u"is_group"); }

QString inboxRowSubtitle(const QJsonObject& conversation)
{
    // Anything other than "open", a missing status included, reads "Fechada".
    return channelLabel(readText(conversation, u"channel")) + QStringLiteral(" · ")
        + (inboxIsOpen(conversation) ? QStringLiteral("Aberta") : QStringLiteral("Fechada"));
}

// 35% of the page within 280 to 360: a page of 700 gives 245 and is raised to 280, 1000 gives 350,
// and 1200 gives 420 and is cut to 360.
int inboxListColumnWidth(int pageWidth) { return std::clamp(int(pageWidth * 0.35), 280, 360); }

bool inboxContactPanelFits(int pageWidth)
{
    // At least 420 must remain beside the list and the panel. At a page width of 1200 the list
    // takes 360, so the panel may take up to 420 of the other 840.
    return pageWidth - inboxListColumnWidth(pageWidth) - inboxContactPanelWidth >= 420;
}

QString inboxLastIncomingBody(const JsonList& messages)
{
    // Walks from the end, so the messages must be given oldest first. A message without a
    // direction counts as incoming, and an incoming one with no text ends the search with an empty
    // result; older ones are not tried.
    for (auto message = messages.crbegin(); message != messages.crend(); ++message) {
        if (readText(*message, u"direction") != u"out")
            return readText(*message, u"body").trimmed();
    }
    return {};
}

QString inboxContactName(const QJsonObject& conversation)
{
    // Unlike inboxRowTitle, this tries the contact name before the subject and ends empty, leaving
    // the caller to handle a conversation without a name.
    for (const std::optional<QString>& name : { readOptionalText(readMap(conversation, u"patient"), u"full_name"),
             readOptionalText(conversation, u"contact_name"), readOptionalText(conversation, u"subject") }) {
        if (name && !name->isEmpty())
            return *name;
    }
    return {};
}

JsonList visibleQuickReplies(const JsonList& items, const QString& query)
{
    if (query.isEmpty())
        return items;
    // Query and fields go through the same folding, so they compare on equal terms; the query is
    // folded once, outside the loop. A match in the title, body or category is enough, and the
    // given order is kept.
    const QString folded = foldSearchText(query);
    JsonList visible;
    for (const QJsonObject& item : items) {
        const bool found = foldSearchText(readText(item, u"title")).contains(folded)
            || foldSearchText(readText(item, u"body")).contains(folded)
            || foldSearchText(readText(item, u"category")).contains(folded);
        if (found)
            visible.append(item);
    }
    return visible;
}

QString quickReplyText(const QJsonObject& item)
{
    const std::optional<QString> caption = readOptionalText(item, u"media_caption");
    // A caption of blanks only does not count and the body is used; a caption that does count is
    // returned untrimmed.
    return inboxHasText(caption) ? *caption : readText(item, u"body");
}

bool quickReplyHasFile(const QJsonObject& item) { return jsonIdAsString(item.value(u"stored_file_id")).has_value(); }

QString senderInstanceLabel(const QJsonObject& instance)
{
    const std::optional<QString> name = readOptionalText(instance, u"name");
    QString label = name && !name->isEmpty() ? *name : QStringLiteral("Instância");
    const QString phone = readText(instance, u"phone");
    if (!phone.isEmpty())
        label += QStringLiteral(" (") + phone + u')';
    return label;
}

QString formatResponseSeconds(const QJsonValue& seconds)
{
    const qint64 whole = jsonWholePart(seconds).value_or(0);
    // Minutes are rounded down and never turned into hours: 59 gives "59s", 60 and 119 give
    // "1min", 3600 gives "60min". A value that is not a number counts as 0 and reads "0s".
    if (whole < 60)
        return QString::number(whole) + QStringLiteral("s");
    return QString::number(whole / 60) + QStringLiteral("min");
}

double inboxBarFraction(qint64 part, qint64 whole)
{
    // Avoids dividing by zero when there is nothing to count. Otherwise 3 of 4 gives 0.75, and a
    // part larger than the whole stops at 1.
    if (whole <= 0)
        return 0;
    return std::clamp(double(part) / double(whole), 0.0, 1.0);
}

} // namespace oravela
