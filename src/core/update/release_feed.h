#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace oravela {

// A full release package offered by the feed.
struct UpdateInfo
{
    QString version;
    QString fileName;
    QString url;
    QString sha256; // lower-case hexadecimal
    qint64 size = 0;
    bool operator==(const UpdateInfo&) const = default;
};

// The feed's address under the release base (trailing slashes dropped).
QString releaseFeedUrl(const QString& base);
// The feed's releases; none when they are given as anything but a list (absent or null is an empty list).
std::optional<QJsonArray> releaseFeedAssets(const QJsonObject& feed);
// Whether a package name from the feed may become a file in the download folder.
bool isSafePackageName(const QString& fileName);
// The newest full release above `installed` (any, when it is empty or no version). Assets without a
// version `parseAppVersion` reads, a hash, a size or with a name that is not a plain file name are never
// offered: nothing could check them.
std::optional<UpdateInfo> pickRelease(const QJsonObject& feed, const QString& installed, const QString& base);

} // namespace oravela
