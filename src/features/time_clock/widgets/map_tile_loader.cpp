/*
 * Fetches map tiles over the network on demand and hands them out from a bounded cache. A key is
 * in the cache, pending or failed, and tile() starts a request only when it is in none of these.
 * Each request remembers the generation it was sent in, and finish() uses it to ignore answers
 * from before a reload. The signals tell the map when to repaint or show a failure.
 */
#include "features/time_clock/widgets/map_tile_loader.h"

#include "core/api/api_config.h"
#include "core/config/build_config.h"
#include "core/state/provider_scope.h"

#include <QBuffer>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace oravela {

namespace {

// Each image is inserted at QCache's default cost of 1, so this limit counts tiles, not bytes.
constexpr int tileCacheCount = 256;
constexpr int tileTimeoutMs = 15000;
// A raster tile is 256 pixels square and some tens of kilobytes: anything much larger is no tile, and is
// neither read whole into memory nor decoded.
constexpr qint64 tileMostBytes = 1024 * 1024;
constexpr int tileMostSide = 1024;

// The tile's picture, when its bytes hold one of a tile's size.
QImage mapTileImage(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Read from the image header, so an oversized picture is turned away before its pixels are
    // decoded.
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > tileMostSide || size.height() > tileMostSide)
        return {};
    return reader.read();
}

// Serves as the cache key and as the end of the request path, so its format must match the
// server's layout.
QString tileKey(int zoom, int x, int y) { return QStringLiteral("%1/%2/%3").arg(zoom).arg(x).arg(y); }

} // namespace

QUrl timeClockMapTileBase()
{
    const QString setting = BuildConfig::mapTileOrigin();
    QUrl base = setting.isEmpty() ? readProvider(apiConfigProvider).origin.resolved(QUrl(QStringLiteral("/tiles")))
                                  : QUrl(setting);
    return isAllowedApiOrigin(base) ? base : QUrl();
}

MapTileLoader::MapTileLoader(QUrl base, QObject* parent)
    : QObject(parent)
    , m_base(std::move(base))
    , m_tiles(tileCacheCount)
{
}

MapTileLoader::~MapTileLoader() = default;

QByteArray MapTileLoader::userAgent() { return QByteArrayLiteral("Oravela/1.0 (dev.oravela.app; desktop)"); }

// The cache owns the returned image and may delete it on a later insertion; use it at once and do
// not keep the pointer.
const QImage* MapTileLoader::tile(int zoom, int x, int y)
{
    const QString key = tileKey(zoom, x, y);
    if (const QImage* image = m_tiles.object(key))
        return image;
    if (!m_pending.contains(key) && !m_failed.contains(key))
        fetch(key);
    return nullptr;
}

// Arrived tiles stay cached and running requests are not aborted. Nothing is fetched here: the
// next tile() call asks again.
void MapTileLoader::reload()
{
    ++m_generation;
    m_failed.clear();
    m_pending.clear();
}

void MapTileLoader::fetch(const QString& key)
{
    if (!m_base.isValid() || m_base.isEmpty()) {
        // Recorded before the signal, so a repaint it causes does not try the key again.
        m_failed.insert(key);
        Q_EMIT tileFailed();
        return;
    }
    if (!m_network)
        m_network = new QNetworkAccessManager(this);
    QUrl url = m_base;
    QString path = url.path();
    if (!path.endsWith(u'/'))
        path += u'/';
    // A base path of "/tiles" and the key "3/4/2" give "/tiles/3/4/2.png".
    url.setPath(path + key + QStringLiteral(".png"));
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, userAgent());
    request.setTransferTimeout(tileTimeoutMs);
    m_pending.insert(key);
    QNetworkReply* reply = m_network->get(request);
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64 total) {
        // The total is -1 when the server does not announce it, so the received bytes are checked
        // too. Aborting ends in finish() as an error.
        if (received > tileMostBytes || total > tileMostBytes)
            reply->abort();
    });
    const quint64 generation = m_generation;
    connect(reply, &QNetworkReply::finished, this, [this, reply, key, generation] { finish(reply, key, generation); });
}

void MapTileLoader::finish(QNetworkReply* reply, const QString& key, quint64 generation)
{
    reply->deleteLater();
    // Must precede the removal below: the same key may be pending again in the new generation, and
    // removing it would allow a second request.
    if (generation != m_generation)
        return;
    m_pending.remove(key);
    QImage image;
    if (reply->error() == QNetworkReply::NoError && reply->bytesAvailable() <= tileMostBytes)
        image = mapTileImage(reply->read(tileMostBytes));
    if (image.isNull()) {
        m_failed.insert(key);
        Q_EMIT tileFailed();
        return;
    }
    m_tiles.insert(key, new QImage(std::move(image)));
    Q_EMIT tileArrived();
}

} // namespace oravela

#include "moc_map_tile_loader.cpp"
