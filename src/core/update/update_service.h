#pragma once

#include "core/state/provider.h"
#include "core/update/release_feed.h"

#include <QNetworkAccessManager>
#include <QObject>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <optional>

namespace oravela {

// A package whose size and SHA-256 matched the feed; only the download makes one.
class VerifiedPackage
{
public:
    const QString& path() const { return m_path; }

private:
    friend class UpdateService;
    explicit VerifiedPackage(QString path)
        : m_path(std::move(path))
    {
    }
    QString m_path;
};

// Reads the release feed and fetches packages with a client of its own (no session headers). Redirects
// are followed only to https, or to loopback for the development service. Reaching the release site may take
// `connectLimit`; after that, five minutes may pass without a byte.
class UpdateService : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds standardConnectLimit { 15000 };

    UpdateService(QString releaseBase, QString downloadFolder,
        std::chrono::milliseconds connectLimit = standardConnectLimit, QObject* parent = nullptr);

    // The newest release above `installed`, none when there is no newer one; throws when the feed cannot be
    // fetched or read.
    QCoro::Task<std::optional<UpdateInfo>> checkForUpdates(QString installed);
    // Downloads into the download folder and checks size and hash; a mismatch deletes the file and throws.
    QCoro::Task<VerifiedPackage> download(UpdateInfo info, std::function<void(double)> progress);
    // Starts the update program detached with the package; false when it could not be started.
    static bool launchUpdater(const QString& program, const VerifiedPackage& package, qint64 processId);

private:
    QNetworkReply* startGet(const QString& url);

    QString m_base;
    QString m_folder;
    std::chrono::milliseconds m_connectLimit;
    QNetworkAccessManager m_network;
};

extern const Provider<UpdateService> updateServiceProvider;

} // namespace oravela
