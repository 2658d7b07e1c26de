#pragma once

#include <QCache>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

namespace oravela {

// The tile server of the maps: the build setting, else the API origin's "/tiles"; empty (no tiles, the
// map shows its failure) for an origin that is neither https nor this machine's loopback.
QUrl timeClockMapTileBase();

// The raster tiles of one map, fetched once and kept while the map lives. A tile that failed stays failed
// until `reload`, which starts a new generation: answers of an older one are dropped.
class MapTileLoader : public QObject
{
    Q_OBJECT

public:
    explicit MapTileLoader(QUrl base, QObject* parent = nullptr);
    ~MapTileLoader() override;

    // The tile when it has arrived; null otherwise, and then it is asked for (once).
    const QImage* tile(int zoom, int x, int y);
    void reload();
    quint64 generation() const { return m_generation; }
    int pendingCount() const { return int(m_pending.size()); }

    // What the tile requests carry: the application by its package identifier.
    static QByteArray userAgent();

Q_SIGNALS:
    void tileArrived();
    void tileFailed();

private:
    void fetch(const QString& key);
    void finish(QNetworkReply* reply, const QString& key, quint64 generation);

    QUrl m_base;
    QNetworkAccessManager* m_network = nullptr;
    QCache<QString, QImage> m_tiles;
    QSet<QString> m_pending;
    QSet<QString> m_failed;
    quint64 m_generation = 0;
};

} // namespace oravela
