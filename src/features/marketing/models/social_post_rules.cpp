/*
 * Holds the wording and icons for social posts: platforms, statuses, destinations, schedules and
 * publishing notices. Platform lookups go through one static table with lower-case keys, and both
 * kinds of channel badge are built by channelBadge. The functions keep no state between calls and
 * work from the post, configuration or exception passed in. Publishing failures are sorted from
 * the least certain outcome to the most general text.
 */
#include "features/marketing/models/social_post_rules.h"

#include "core/api/request_failure.h"
#include "core/diagnostics/error_message.h"
#include "core/time/service_instant.h"

#include <QHash>
#include <QJsonArray>

namespace oravela {

namespace {

// The pointers refer to string literals, which live as long as the program; a QString is made from
// them at lookup.
struct PlatformLook
{
    const char16_t* label;
    const char16_t* icon;
};

// Keys are lower-case and QHash compares exactly, so a caller must lower-case the provider before
// looking it up.
const QHash<QString, PlatformLook>& platformLooks()
{
    static const QHash<QString, PlatformLook> looks {
        { QStringLiteral("instagram"), { u"Instagram", u"photo_camera" } },
        { QStringLiteral("instagram-standalone"), { u"Instagram", u"photo_camera" } },
        { QStringLiteral("facebook"), { u"Facebook", u"facebook" } },
        { QStringLiteral("twitter"), { u"X", u"alternate_email" } },
        { QStringLiteral("x"), { u"X", u"alternate_email" } },
        { QStringLiteral("linkedin"), { u"LinkedIn", u"work" } },
        { QStringLiteral("linkedin-page"), { u"LinkedIn", u"work" } },
        { QStringLiteral("tiktok"), { u"TikTok", u"music_note" } },
        { QStringLiteral("youtube"), { u"YouTube", u"smart_display" } },
        { QStringLiteral("threads"), { u"Threads", u"tag" } },
        { QStringLiteral("mastodon"), { u"Mastodon", u"public" } },
        { QStringLiteral("bluesky"), { u"Bluesky", u"public" } },
        { QStringLiteral("pinterest"), { u"Pinterest", u"push_pin" } },
        { QStringLiteral("reddit"), { u"Reddit", u"forum" } },
        { QStringLiteral("telegram"), { u"Telegram", u"send" } },
        { QStringLiteral("discord"), { u"Discord", u"chat" } },
        { QStringLiteral("slack"), { u"Slack", u"chat" } },
    };
    return looks;
}

const QString unknownChannelLabel = QStringLiteral("Rede");
const QString globeIcon = QStringLiteral("public");

// List items may come as numbers or other values: each is read as its text.
QStringList readTextItems(const QJsonObject& record, QStringView key)
{
    // Repeats are kept here, so a target listed twice yields two badges.
    QStringList items;
    for (const QJsonValue& value : record.value(key).toArray())
        items.append(value.isString() ? value.toString() : value.toVariant().toString());
    return items;
}

// The id is read the same way as the items of readTextItems, so a channel with the number 12 is
// found by a target written "12".
QString channelId(const QJsonObject& channel)
{
    const QJsonValue id = channel.value(u"id");
    return id.isString() ? id.toString() : id.toVariant().toString();
}

// The `unnamed` text stands in for a missing name; when it is empty too, the platform stands
// alone. An Instagram channel without a name reads "Instagram · Canal" with "Canal" passed in, and
// just "Instagram" with an empty string.
SocialBadgeText channelBadge(const QJsonObject& channel, const QString& unnamed)
{
    const QString provider = readText(channel, u"provider");
    QString name = readText(channel, u"name");
    if (name.isEmpty())
        name = unnamed;
    const QString platform = socialPlatformLabel(provider);
    return { name.isEmpty() ? platform : platform + QStringLiteral(" · ") + name, socialPlatformIcon(provider) };
}

} // namespace

const QList<std::pair<QString, QString>>& socialNetworkOptions()
{
    static const QList<std::pair<QString, QString>> networks {
        { QStringLiteral("instagram"), QStringLiteral("Instagram") },
        { QStringLiteral("facebook"), QStringLiteral("Facebook") },
        { QStringLiteral("linkedin"), QStringLiteral("LinkedIn") },
        { QStringLiteral("tiktok"), QStringLiteral("TikTok") },
        { QStringLiteral("x"), QStringLiteral("X") },
    };
    return networks;
}

QString socialPlatformLabel(const QString& provider)
{
    const QString key = provider.toLower();
    if (key.isEmpty())
        return unknownChannelLabel;
    // The table is returned by reference, so the iterator and cend() belong to the same hash; with
    // a copy per call they could not be compared.
    if (const auto look = platformLooks().constFind(key); look != platformLooks().cend())
        return QString::fromUtf16(look->label);
    // The rest stays lower-case, as the key was lowered above: "VIMEO" reads "Vimeo".
    return key.left(1).toUpper() + key.mid(1);
}

QString socialPlatformIcon(const QString& provider)
{
    if (const auto look = platformLooks().constFind(provider.toLower()); look != platformLooks().cend())
        return QString::fromUtf16(look->icon);
    return globeIcon;
}

QString socialPostStatus(const QJsonObject& post) { return readText(post, u"status", QStringLiteral("draft")); }

QString socialPostStatusLabel(const QString& status)
{
    if (status == u"draft")
        return QStringLiteral("Rascunho");
    if (status == u"scheduled")
        return QStringLiteral("Agendado");
    if (status == u"published")
        return QStringLiteral("Publicado");
    // An unrecognised status is shown as it came, and socialPostStatusTone gives it the same
    // neutral tone as a draft.
    return status;
}

BadgeTone socialPostStatusTone(const QString& status)
{
    if (status == u"scheduled")
        return BadgeTone::gold;
    if (status == u"published")
        return BadgeTone::success;
    return BadgeTone::neutral;
}

bool isPostizConnected(const std::optional<QJsonObject>& config)
{
    // QJsonValue equality compares the type as well, so the string "true", the number 1 and an
    // absent key all count as not connected.
    return config && config->value(u"connected") == QJsonValue(true);
}

JsonList postizChannels(const std::optional<QJsonObject>& config)
{
    return config ? readList(*config, u"channels") : JsonList();
}

QList<SocialBadgeText> postizChannelBadges(const std::optional<QJsonObject>& config)
{
    QList<SocialBadgeText> badges;
    for (const QJsonObject& channel : postizChannels(config))
        badges.append(channelBadge(channel, QStringLiteral("Canal")));
    return badges;
}

QList<SocialBadgeText> socialPostDestinations(const QJsonObject& post, const std::optional<QJsonObject>& config)
{
    QList<SocialBadgeText> badges;
    const QStringList targets = readTextItems(post, u"target_channel_ids");
    // Channel ids take precedence: when there is at least one, the post's `networks` are not read
    // at all.
    if (!targets.isEmpty()) {
        // The hash is used for lookup only; the badges follow the order of the targets. If two
        // channels share an id, the later one replaces the earlier.
        QHash<QString, QJsonObject> channels;
        for (const QJsonObject& channel : postizChannels(config))
            channels.insert(channelId(channel), channel);
        for (const QString& target : targets) {
            const auto channel = channels.constFind(target);
            badges.append(channel == channels.cend() ? SocialBadgeText { unknownChannelLabel, globeIcon }
                                                     : channelBadge(*channel, QString()));
        }
        return badges;
    }
    for (const QString& network : readTextItems(post, u"networks")) {
        // The raw key remains as the label when no option matches exactly. The icon lookup knows
        // more platforms, so "threads" keeps its lower-case label but still gets its own icon.
        QString label = network;
        for (const auto& [key, name] : socialNetworkOptions()) {
            if (key == network)
                label = name;
        }
        badges.append({ label, socialPlatformIcon(network) });
    }
    return badges;
}

std::optional<QString> socialPostScheduleText(const QJsonObject& post, const ClinicClock& clock)
{
    const std::optional<QDateTime> at = serviceClinicTime(post.value(u"scheduled_at"), clock);
    if (!at)
        return std::nullopt;
    return at->toString(QStringLiteral("dd/MM/yyyy HH:mm"));
}

QString socialPublishDoneText(const QJsonObject& reply)
{
    const QString message = readText(reply, u"message");
    return message.isEmpty() ? QStringLiteral("Post enviado às redes.") : message;
}

QString socialServiceMessage(std::exception_ptr error, const QString& fallback)
{
    // An exception_ptr can be examined only by rethrowing it, and rethrowing a null one is
    // undefined behaviour, hence the check. Null, another exception type, a body that is not an
    // object and an empty message all end at the fallback.
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const RequestFailure& failure) {
        if (failure.body().isObject()) {
            const QString message = readText(failure.body().toObject(), u"message");
            if (!message.isEmpty())
                return message;
        }
    } catch (...) {
    }
    return fallback;
}

QString socialPublishFailureText(std::exception_ptr error)
{
    const QString fallback = QStringLiteral("Não foi possível publicar nas redes.");
    // Published or not, nobody knows: saying it failed would invite a second post on the networks.
    if (isOutcomeUnknown(error))
        return unconfirmedSaveText(error);
    // The empty fallback marks "the service said nothing", which lets the 409 text below have its
    // turn.
    if (const QString message = socialServiceMessage(error, QString()); !message.isEmpty())
        return message;
    // The exception is thrown a second time because the helper returns only text and the status
    // code is needed now.
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const RequestFailure& failure) {
        // Reached only when the 409 reply had no message of its own, since the service's wording
        // comes first.
        if (failure.status() == 409)
            return QStringLiteral("Conecte uma conta Postiz para publicar nas redes.");
    } catch (...) {
    }
    return fallback;
}

} // namespace oravela
