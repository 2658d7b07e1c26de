#include "core/update/update_service.h"

#include "core/api/request_failure.h"
#include "core/state/provider_scope.h"
#include "core/state/signal_wait.h"
#include "core/update/update_settings.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QJsonDocument>
#include <QNetworkReply>
#include <QPointer>
#include <QProcess>
#include <QSaveFile>
#include <qcoro/qcorotask.h>

namespace oravela {

namespace {

bool isAllowedUpdateUrl(const QUrl& url)
{
    if (url.scheme() == u"https")
        return true;
    const QHostAddress host(url.host());
    return url.scheme() == u"http" && (url.host() == u"localhost" || (!host.isNull() && host.isLoopback()));
}

QString integrityFailureText()
{
    return QStringLiteral("Falha na verificação de integridade do pacote de atualização.");
}

QString updateFeedFailureText() { return QStringLiteral("Não foi possível ler a lista de versões."); }

} // namespace

const Provider<UpdateService> updateServiceProvider { "updateServiceProvider",
    [](ProviderScope& scope) {
        const UpdateSettings& settings = scope.read(updateSettingsProvider);
        return std::make_unique<UpdateService>(settings.releaseBase, settings.downloadFolder);
    } };

UpdateService::UpdateService(QString releaseBase, QString downloadFolder, QObject* parent)
    : QObject(parent)
    , m_base(std::move(releaseBase))
    , m_folder(std::move(downloadFolder))
{
}

QNetworkRequest UpdateService::requestFor(const QString& url) const
{
    QNetworkRequest request { QUrl(url) };
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setTransferTimeout(300000);
    return request;
}

QCoro::Task<std::optional<UpdateInfo>> UpdateService::checkForUpdates(QString installed)
{
    const QUrl feedUrl(releaseFeedUrl(m_base));
    // A feed that cannot be read is a failed check, never "no update": the force-update gate must not tell an
    // offline user that there is nothing to install.
    if (!isAllowedUpdateUrl(feedUrl))
        throw PlainFailure(updateFeedFailureText());
    QNetworkReply* reply = m_network.get(requestFor(feedUrl.toString()));
    connect(reply, &QNetworkReply::redirected, reply, [reply](const QUrl& target) {
        if (isAllowedUpdateUrl(target))
            Q_EMIT reply->redirectAllowed();
        else
            reply->abort();
    });
    const QString base = m_base;
    // The service going away takes its replies along: the check then fails rather than waiting forever.
    SignalWait finished(reply, &QNetworkReply::finished);
    const std::optional<std::tuple<>> ended = co_await finished;
    if (!ended)
        throw PlainFailure(updateFeedFailureText());
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError)
        throw PlainFailure(updateFeedFailureText());
    const QJsonDocument feed = QJsonDocument::fromJson(reply->readAll());
    if (!feed.isObject())
        throw PlainFailure(updateFeedFailureText());
    co_return pickRelease(feed.object(), installed, base);
}

QCoro::Task<VerifiedPackage> UpdateService::download(UpdateInfo info, std::function<void(double)> progress)
{
    if (!isSafePackageName(info.fileName) || info.sha256.isEmpty() || !isAllowedUpdateUrl(QUrl(info.url)))
        throw PlainFailure(integrityFailureText());
    QDir().mkpath(m_folder);
    const QString target = QDir(m_folder).filePath(info.fileName);
    // Written beside the target and put in its place only once verified: a failed download leaves a file of
    // the same name as it was.
    auto file = std::make_shared<QSaveFile>(target);
    if (!file->open(QIODevice::WriteOnly))
        throw PlainFailure(QStringLiteral("Não foi possível gravar o pacote de atualização."));
    auto hash = std::make_shared<QCryptographicHash>(QCryptographicHash::Sha256);
    auto received = std::make_shared<qint64>(0);
    QNetworkReply* reply = m_network.get(requestFor(info.url));
    connect(reply, &QNetworkReply::redirected, reply, [reply](const QUrl& target) {
        if (isAllowedUpdateUrl(target))
            Q_EMIT reply->redirectAllowed();
        else
            reply->abort();
    });
    // More than the feed declared is refused as it arrives, before it fills the disk.
    const auto keep = [reply, file, hash, received, size = info.size] {
        const QByteArray chunk = reply->readAll();
        *received += chunk.size();
        if (*received > size) {
            reply->abort();
            return;
        }
        hash->addData(chunk);
        file->write(chunk);
    };
    connect(reply, &QIODevice::readyRead, reply, keep);
    connect(reply, &QNetworkReply::downloadProgress, reply, [progress](qint64 done, qint64 total) {
        if (total > 0 && progress)
            progress(double(done) / double(total));
    });
    SignalWait finished(reply, &QNetworkReply::finished);
    const std::optional<std::tuple<>> ended = co_await finished;
    if (!ended) {
        file->cancelWriting();
        throw PlainFailure(integrityFailureText());
    }
    reply->deleteLater();
    if (reply->error() == QNetworkReply::NoError)
        keep();
    const bool matches = reply->error() == QNetworkReply::NoError && *received == info.size
        && QString::fromLatin1(hash->result().toHex()) == info.sha256.toLower();
    if (!matches || !file->commit()) {
        file->cancelWriting();
        throw PlainFailure(integrityFailureText());
    }
    co_return VerifiedPackage(target);
}

bool UpdateService::launchUpdater(const QString& program, const VerifiedPackage& package, qint64 processId)
{
    if (program.isEmpty() || !QFile::exists(program))
        return false;
    return QProcess::startDetached(program,
        { QStringLiteral("apply"), QStringLiteral("--waitPid"), QString::number(processId), QStringLiteral("--package"),
            package.path() });
}

} // namespace oravela

#include "moc_update_service.cpp"
