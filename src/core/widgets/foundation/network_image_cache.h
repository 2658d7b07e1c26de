#pragma once

#include "core/state/provider.h"

#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <optional>

class QNetworkAccessManager;

namespace oravela {

// Photos shown by avatars, fetched once per address and kept for the run. A failed address stays failed,
// so avatars fall back to initials for good instead of retrying on every paint.
class NetworkImageCache : public QObject
{
    Q_OBJECT

public:
    explicit NetworkImageCache(QObject* parent = nullptr);

    // The image when loaded; a null image when loading failed; nullopt while unknown (call request).
    std::optional<QImage> imageFor(const QUrl& url) const;
    // Starts fetching `url` unless it is known or already on its way; imageReady tells the outcome.
    void request(const QUrl& url);

Q_SIGNALS:
    void imageReady(const QUrl& url);

private:
    QCoro::Task<> fetch(QUrl url);

    QNetworkAccessManager* m_network;
    QHash<QUrl, QImage> m_images;
    QSet<QUrl> m_pending;
};

extern const Provider<NetworkImageCache> networkImageCacheProvider;

// The cache of the current scope; null without one (tests without a scope draw initials).
NetworkImageCache* currentImageCache();

} // namespace oravela
