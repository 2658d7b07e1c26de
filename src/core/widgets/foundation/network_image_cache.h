#pragma once

#include "core/state/provider.h"

#include <QCache>
#include <QDeadlineTimer>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QUrl>

#include <chrono>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

namespace oravela {

struct NetworkImageCacheOptions
{
    // Decoded bytes kept; the images drawn least recently leave first. One image larger than the whole
    // budget is still kept, alone, so that it is not fetched again on every paint.
    qsizetype maxBytes = qsizetype(32) * 1024 * 1024;
    // How long a failed address draws as failed before it is fetched again.
    std::chrono::milliseconds retryAfter = std::chrono::minutes(1);
    // The service's own origin, whose plain addresses are fetched too; the configured API origin when none.
    std::optional<QUrl> serviceOrigin = std::nullopt;
};

// The address when a picture may be fetched from it: https, or the service's own origin (in development a
// loopback one). A file, a share of another computer or a plain address on the local network is never
// fetched, whoever asks.
std::optional<QUrl> fetchableImageAddress(const QUrl& url, const QUrl& serviceOrigin);

// Photos shown by avatars, fetched once per address and kept within a memory budget. A failed address
// stays failed for a while, so avatars fall back to initials instead of retrying on every paint, and is
// fetched again once that while is over. Only addresses `fetchableImageAddress` lets through are fetched;
// any other draws as failed for good.
class NetworkImageCache : public QObject
{
    Q_OBJECT

public:
    explicit NetworkImageCache(NetworkImageCacheOptions options = {}, QObject* parent = nullptr);

    // The image when loaded; a null image when loading failed lately; nullopt while unknown (call request).
    std::optional<QImage> imageFor(const QUrl& url) const;
    // Starts fetching `url` unless it is known or already on its way; imageReady tells the outcome.
    void request(const QUrl& url);

Q_SIGNALS:
    void imageReady(const QUrl& url);

private:
    bool hasFailedLately(const QUrl& url) const;
    bool isFetchable(const QUrl& url) const;
    void refuse(const QUrl& url);
    void finish(const QUrl& url, QNetworkReply* reply);

    NetworkImageCacheOptions m_options;
    QNetworkAccessManager* m_network;
    QCache<QUrl, QImage> m_images;
    QHash<QUrl, QDeadlineTimer> m_failedUntil;
    QHash<QUrl, const QNetworkReply*> m_pending;
    QSet<QUrl> m_refused;
};

extern const Provider<NetworkImageCache> networkImageCacheProvider;

// The cache of the current scope; null without one (tests without a scope draw initials).
NetworkImageCache* currentImageCache();

} // namespace oravela
