/*
 * Turns a post's JSON into the form's editable draft and the draft back into a request body.
 * fromPost fills the draft, problem gives the first reason it cannot be saved, and body writes it
 * out. Ids and list items are compared as text throughout, whatever JSON type they came in.
 * Whether the scheduler is connected decides if the networks come from the chosen channels or from
 * the draft's own list.
 */
#include "features/marketing/models/social_post_draft.h"

#include "core/time/service_instant.h"

#include <QJsonArray>
#include <QRegularExpression>

namespace oravela {

namespace {

// A numeric id 7 becomes "7", so it can be matched against ids held as strings.
QString itemText(const QJsonValue& value) { return value.isString() ? value.toString() : value.toVariant().toString(); }

QStringList textItems(const QJsonObject& record, QStringView key)
{
    QStringList items;
    for (const QJsonValue& value : record.value(key).toArray()) {
        const QString text = itemText(value);
        // Repeats are dropped and the first occurrence keeps its place.
        if (!items.contains(text))
            items.append(text);
    }
    return items;
}

} // namespace

QString socialNetworkOfProvider(const QString& provider)
{
    // Lower-casing comes first, so "LinkedIn-Page" matches "linkedin-page" and gives "linkedin".
    const QString key = provider.toLower();
    if (key == u"instagram" || key == u"instagram-standalone")
        return QStringLiteral("instagram");
    if (key == u"facebook")
        return key;
    if (key == u"linkedin" || key == u"linkedin-page")
        return QStringLiteral("linkedin");
    if (key == u"tiktok")
        return key;
    if (key == u"twitter" || key == u"x")
        return QStringLiteral("x");
    return {};
}

bool isSocialVideoFile(const QString& path)
{
    // lastIndexOf gives -1 when nothing is found, so a bare file name has a cut of -1 and mid(0)
    // keeps it whole.
    const qsizetype cut = std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
    const QString name = path.mid(cut + 1).toLower();
    return name.endsWith(u".mp4") || name.endsWith(u".mov") || name.endsWith(u".webm");
}

QStringList splitSocialHashtags(const QString& text)
{
    static const QRegularExpression space(QStringLiteral("\\s+"));
    return text.split(space, Qt::SkipEmptyParts);
}

QString generatedHashtagsText(const QJsonObject& reply)
{
    QStringList tags;
    for (const QJsonValue& value : reply.value(u"hashtags").toArray())
        tags.append(u'#' + itemText(value));
    return tags.join(u' ');
}

QStringList socialChannelNetworks(const JsonList& channels, const QStringList& chosenIds)
{
    QStringList networks;
    for (const QJsonObject& channel : channels) {
        if (!chosenIds.contains(itemText(channel.value(u"id"))))
            continue;
        const QString network = socialNetworkOfProvider(readText(channel, u"provider"));
        // Two provider keys can share a network: "twitter" and "x" channels together add a single
        // "x".
        if (!network.isEmpty() && !networks.contains(network))
            networks.append(network);
    }
    return networks;
}

void setChosen(QStringList& chosen, const QString& key, bool on)
{
    // Taking the key out first means that choosing it again moves it to the end instead of listing
    // it twice.
    chosen.removeAll(key);
    if (on)
        chosen.append(key);
}

SocialPostDraft SocialPostDraft::fromPost(const QJsonObject& post)
{
    SocialPostDraft draft;
    draft.content = readText(post, u"content");
    QStringList tags;
    for (const QJsonValue& value : post.value(u"hashtags").toArray())
        tags.append(itemText(value));
    draft.hashtags = tags.join(u' ');
    draft.networks = textItems(post, u"networks");
    draft.channelIds = textItems(post, u"target_channel_ids");
    for (const QJsonValue& item : post.value(u"media_urls").toArray()) {
        if (item.isObject())
            draft.media.append(item.toObject());
    }
    draft.status = readText(post, u"status", QStringLiteral("draft"));
    draft.schedule = parseServiceInstant(post.value(u"scheduled_at"));
    return draft;
}

std::optional<QString> SocialPostDraft::problem() const
{
    if (content.trimmed().isEmpty())
        return QStringLiteral("Escreva o conteúdo do post.");
    // A schedule is demanded only for the "scheduled" status; a draft may hold one, and body then
    // leaves it out.
    if (status == u"scheduled" && !schedule)
        return QStringLiteral("Escolha a data de agendamento.");
    return std::nullopt;
}

QStringList SocialPostDraft::destinationNetworks(bool connected, const JsonList& channels) const
{
    return connected ? socialChannelNetworks(channels, channelIds) : networks;
}

QJsonObject SocialPostDraft::body(bool connected, const JsonList& channels) const
{
    QJsonArray items;
    for (const QJsonObject& item : media)
        items.append(item);
    // Both conditions are needed: the status decides whether the time is sent, and the check on
    // the optional guards the dereference below.
    const bool scheduled = status == u"scheduled" && schedule;
    // Without a connection the channel ids go out as an empty list, even if the draft still holds
    // some.
    return { { "content", content.trimmed() },
        { "hashtags", QJsonArray::fromStringList(splitSocialHashtags(hashtags)) }, { "status", status },
        { "scheduled_at", scheduled ? QJsonValue(socialScheduleText(*schedule)) : QJsonValue(QJsonValue::Null) },
        { "media_urls", items },
        { "target_channel_ids", QJsonArray::fromStringList(connected ? channelIds : QStringList()) },
        { "networks", QJsonArray::fromStringList(destinationNetworks(connected, channels)) } };
}

QString socialScheduleText(const QDateTime& instant)
{
    // The conversion must precede formatting because the "Z" is plain appended text: 06:05 at
    // UTC-3 is written as 09:05:00.000Z.
    return instant.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + u'Z';
}

} // namespace oravela
