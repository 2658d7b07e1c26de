/*
 * Turns the release feed's JSON into at most one release to offer. `pickRelease` walks the asset
 * list, lets `releaseFromAsset` turn an entry into an `UpdateInfo` or refuse it, and keeps the
 * highest version above the installed one. Nothing here touches the network: the update service
 * calls it with a feed it has already fetched and parsed.
 */
#include "core/update/release_feed.h"

#include "core/storage/saved_file_name.h"
#include "core/update/version_order.h"

#include <QJsonArray>
#include <QRegularExpression>

namespace oravela {

namespace {

// The capitalised key first, the lower-case one when it is absent or null.
QJsonValue releaseFeedValue(const QJsonObject& object, const QString& key)
{
    const QJsonValue value = object.value(key);
    if (!value.isUndefined() && !value.isNull())
        return value;
    // Lowering the first letter alone turns "FileName" into "fileName" but would turn "SHA256"
    // into "sHA256", so that key is spelled out.
    return object.value(key == u"SHA256" ? QStringLiteral("sha256") : key.left(1).toLower() + key.mid(1));
}

QString releaseFeedText(const QJsonObject& object, const QString& key)
{
    const QJsonValue value = releaseFeedValue(object, key);
    if (value.isString())
        return value.toString();
    return value.isDouble() ? QString::number(value.toDouble(), 'g', 17) : QString();
}

bool isSha256Hex(const QString& text)
{
    static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{64}$"));
    return hex.match(text).hasMatch();
}

QString trimmedReleaseBase(QString base)
{
    while (base.endsWith(u'/'))
        base.chop(1);
    return base;
}

std::optional<UpdateInfo> releaseFromAsset(const QJsonObject& asset, const QString& base)
{
    // A size may come as a number or as digits in a string; an absent or unreadable one becomes 0
    // and is refused below.
    UpdateInfo info { .version = releaseFeedText(asset, QStringLiteral("Version")),
        .fileName = releaseFeedText(asset, QStringLiteral("FileName")),
        .url = {},
        .sha256 = releaseFeedText(asset, QStringLiteral("SHA256")).toLower(),
        .size = releaseFeedValue(asset, QStringLiteral("Size")).toVariant().toLongLong() };
    if (releaseFeedText(asset, QStringLiteral("Type")).toLower() != u"full" || !parseAppVersion(info.version)
        || !isSafePackageName(info.fileName) || !isSha256Hex(info.sha256) || info.size <= 0)
        return std::nullopt;
    // Built from the base and the checked name alone, so an asset cannot name another host for its
    // download.
    info.url = trimmedReleaseBase(base) + u'/' + info.fileName;
    return info;
}

} // namespace

QString releaseFeedUrl(const QString& base) { return trimmedReleaseBase(base) + QStringLiteral("/releases.win.json"); }

bool isSafePackageName(const QString& fileName)
{
    return isSafeFileName(fileName) && !fileName.contains(QStringLiteral(".."));
}

std::optional<QJsonArray> releaseFeedAssets(const QJsonObject& feed)
{
    const QJsonValue assets = releaseFeedValue(feed, QStringLiteral("Assets"));
    if (assets.isUndefined() || assets.isNull())
        return QJsonArray();
    if (!assets.isArray())
        return std::nullopt;
    return assets.toArray();
}

std::optional<UpdateInfo> pickRelease(const QJsonObject& feed, const QString& installed, const QString& base)
{
    std::optional<UpdateInfo> best;
    for (const QJsonValue& value : releaseFeedAssets(feed).value_or(QJsonArray())) {
        const std::optional<UpdateInfo> release = releaseFromAsset(value.toObject(), base);
        if (!release)
            continue;
        // An installed version that is no version (a development build) is offered the newest release.
        const std::optional<int> aboveInstalled = compareVersions(release->version, installed);
        // Pre-releases compete too: with 1.2.0 installed and 1.1.0, 1.3.0 and 1.4.0-beta.1 in the
        // feed, the first is skipped, the second held and the third returned. Of two equal
        // versions the earlier entry stays.
        if ((aboveInstalled && *aboveInstalled <= 0)
            || (best && compareVersions(release->version, best->version).value_or(0) <= 0))
            continue;
        best = release;
    }
    return best;
}

} // namespace oravela
