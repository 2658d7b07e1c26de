/*
 * Answers paints from memory and fetches missing pictures in the background. A caller asks
 * imageFor, calls request on nullopt and asks again after imageReady. A fetched address waits in
 * m_pending, then lands in m_images or, on failure, in m_failedUntil; one that may not be fetched
 * goes into m_refused. imageReady follows failures and refusals too, so it means "ask again", not
 * "loaded".
 */
#include "core/widgets/foundation/network_image_cache.h"

#include "core/api/api_config.h"
#include "core/state/provider_scope.h"
#include "core/utils/openable_link.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <algorithm>

namespace oravela {

const Provider<NetworkImageCache> networkImageCacheProvider { "networkImageCacheProvider",
    [](ProviderScope&) { return std::make_unique<NetworkImageCache>(); } };

namespace {
constexpr int kTimeoutMs = 15000;
}

std::optional<QUrl> fetchableImageAddress(const QUrl& url, const QUrl& serviceOrigin)
{
    return openableLink(url.toString(QUrl::FullyEncoded), serviceOrigin);
}

NetworkImageCache::NetworkImageCache(NetworkImageCacheOptions options, QObject* parent)
    : QObject(parent)
    , m_options(options)
    , m_network(new QNetworkAccessManager(this))
    , m_images(options.maxBytes)
{
}

std::optional<QImage> NetworkImageCache::imageFor(const QUrl& url) const
{
    // The lookup also marks the picture as recently used, so pictures still being drawn are
    // evicted last.
    if (const QImage* image = m_images.object(url))
        return *image;
    if (hasFailedLately(url) || m_refused.contains(url))
        return QImage();
    return std::nullopt;
}

bool NetworkImageCache::isFetchable(const QUrl& url) const
{
    if (m_options.serviceOrigin)
        return fetchableImageAddress(url, *m_options.serviceOrigin).has_value();
    const QUrl origin
        = ProviderScope::hasCurrent() ? readProvider(apiConfigProvider).origin : defaultApiConfig().origin;
    return fetchableImageAddress(url, origin).has_value();
}

// Told later rather than at once: a paint asking for the picture must not be answered inside itself.
void NetworkImageCache::refuse(const QUrl& url)
{
    m_refused.insert(url);
    QMetaObject::invokeMethod(
        this, [this, url] { Q_EMIT imageReady(url); }, Qt::QueuedConnection);
}

void NetworkImageCache::request(const QUrl& url)
{
    if (m_images.contains(url) || m_pending.contains(url) || hasFailedLately(url) || m_refused.contains(url))
        return;
    if (!url.isValid() || !isFetchable(url)) {
        refuse(url);
        return;
    }
    QNetworkRequest request(url);
    request.setTransferTimeout(kTimeoutMs);
    QNetworkReply* reply = m_network->get(request);
    m_pending.insert(url, reply);
    connect(reply, &QNetworkReply::finished, this, [this, url, reply] { finish(url, reply); });
    // A reply deleted before it finished (its manager going, someone else's clean-up) tells nothing more.
    connect(reply, &QObject::destroyed, this, [this, url, reply] {
        // finish only schedules the old reply's deletion, so a new request for the same address
        // may be pending by now; the comparison keeps that newer entry.
        if (m_pending.value(url) == reply)
            m_pending.remove(url);
    });
}

bool NetworkImageCache::hasFailedLately(const QUrl& url) const
{
    const auto failed = m_failedUntil.constFind(url);
    return failed != m_failedUntil.constEnd() && !failed->hasExpired();
}

void NetworkImageCache::finish(const QUrl& url, QNetworkReply* reply)
{
    // Removed before imageReady goes out, so a slot may request the address again.
    m_pending.remove(url);
    reply->deleteLater();
    QImage image;
    if (reply->error() == QNetworkReply::NoError)
        image.loadFromData(reply->readAll());
    if (image.isNull()) {
        // Expired entries are swept at each failure, or addresses nobody asks for again would pile
        // up.
        m_failedUntil.removeIf([](const auto& failed) { return failed.value().hasExpired(); });
        m_failedUntil.insert(url, QDeadlineTimer(m_options.retryAfter));
    } else {
        m_failedUntil.remove(url);
        // QCache drops an object that costs more than its whole budget, so the cost is capped.
        // With 33,554,432 bytes allowed, a 48,000,000-byte image is entered at 33,554,432 and
        // pushes the others out.
        const qsizetype cost = std::min(image.sizeInBytes(), m_images.maxCost());
        m_images.insert(url, new QImage(std::move(image)), cost);
    }
    Q_EMIT imageReady(url);
}

NetworkImageCache* currentImageCache()
{
    if (!ProviderScope::hasCurrent())
        return nullptr;
    return &readProvider(networkImageCacheProvider);
}

} // namespace oravela

#include "moc_network_image_cache.cpp"
