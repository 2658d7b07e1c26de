#include "core/widgets/foundation/network_image_cache.h"

#include "core/state/provider_scope.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

#include <qcoro/qcoronetworkreply.h>

namespace oravela {

const Provider<NetworkImageCache> networkImageCacheProvider{
    "networkImageCacheProvider", [](ProviderScope&) { return std::make_unique<NetworkImageCache>(); }};

namespace {
constexpr int kTimeoutMs = 15000;
}

NetworkImageCache::NetworkImageCache(QObject* parent)
    : QObject(parent)
    , m_network(new QNetworkAccessManager(this))
{
}

std::optional<QImage> NetworkImageCache::imageFor(const QUrl& url) const
{
    const auto it = m_images.constFind(url);
    if (it == m_images.constEnd())
        return std::nullopt;
    return *it;
}

void NetworkImageCache::request(const QUrl& url)
{
    if (!url.isValid() || m_images.contains(url) || m_pending.contains(url))
        return;
    m_pending.insert(url);
    fetch(url);
}

QCoro::Task<> NetworkImageCache::fetch(QUrl url)
{
    QNetworkRequest request(url);
    request.setTransferTimeout(kTimeoutMs);
    QPointer<NetworkImageCache> self(this);
    QPointer<QNetworkReply> reply = m_network->get(request);
    co_await reply.data();
    if (!self || !reply)
        co_return;
    QImage image;
    if (reply->error() == QNetworkReply::NoError)
        image.loadFromData(reply->readAll());
    reply->deleteLater();
    m_pending.remove(url);
    m_images.insert(url, image);
    Q_EMIT imageReady(url);
}

NetworkImageCache* currentImageCache()
{
    if (!ProviderScope::hasCurrent())
        return nullptr;
    return &readProvider(networkImageCacheProvider);
}

} // namespace oravela
