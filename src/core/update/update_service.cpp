#include "core/update/update_service.h"

#include "core/api/call_options.h"
#include "core/api/reply_timeouts.h"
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

QString downloadFailureText() { return QStringLiteral("Não foi possível baixar o pacote de atualização."); }

QString writeFailureText() { return QStringLiteral("Não foi possível gravar o pacote de atualização."); }

// Silence allowed while the feed or a package comes in.
constexpr std::chrono::milliseconds receiveSilenceLimit { 300000 };

} // namespace

const Provider<UpdateService> updateServiceProvider { "updateServiceProvider",
    [](ProviderScope& scope) {
        const UpdateSettings& settings = scope.read(updateSettingsProvider);
        return std::make_unique<UpdateService>(settings.releaseBase, settings.downloadFolder);
    } };

UpdateService::UpdateService(
    QString releaseBase, QString downloadFolder, std::chrono::milliseconds connectLimit, QObject* parent)
    : QObject(parent)
    , m_base(std::move(releaseBase))
    , m_folder(std::move(downloadFolder))
    , m_connectLimit(connectLimit)
{
}

QNetworkReply* UpdateService::startGet(const QString& url)
{
    QNetworkRequest request { QUrl(url) };
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setTransferTimeout(int(receiveSilenceLimit.count()));
    QNetworkReply* reply = m_network.get(request);
    connect(reply, &QNetworkReply::redirected, reply, [reply](const QUrl& target) {
        if (isAllowedUpdateUrl(target))
            Q_EMIT reply->redirectAllowed();
        else
            reply->abort();
    });
    // Only the connection has a limit of its own: the silence while the answer comes is Qt's transfer limit.
    const CallOptions limits { .connect = m_connectLimit,
        .send = std::chrono::milliseconds(0),
        .receive = std::chrono::milliseconds(0),
        .response = ResponseKind::Bytes,
        .answer = std::chrono::milliseconds(0) };
    new ReplyTimeouts(reply, limits, ReplyTimeouts::Upload::none);
    return reply;
}

QCoro::Task<std::optional<UpdateInfo>> UpdateService::checkForUpdates(QString installed)
{
    const QUrl feedUrl(releaseFeedUrl(m_base));
    // A feed that cannot be read is a failed check, never "no update": the force-update gate must not tell an
    // offline user that there is nothing to install.
    if (!isAllowedUpdateUrl(feedUrl))
        throw PlainFailure(updateFeedFailureText());
    QNetworkReply* reply = startGet(feedUrl.toString());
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
    if (!feed.isObject() || !releaseFeedAssets(feed.object()))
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
        throw PlainFailure(writeFailureText());
    auto hash = std::make_shared<QCryptographicHash>(QCryptographicHash::Sha256);
    auto received = std::make_shared<qint64>(0);
    QNetworkReply* reply = startGet(info.url);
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
        throw PlainFailure(downloadFailureText());
    }
    reply->deleteLater();
    if (reply->error() == QNetworkReply::NoError)
        keep();
    // A download that broke off is no package to check; one that ran past its size is one that does not match.
    if (reply->error() != QNetworkReply::NoError && *received <= info.size) {
        file->cancelWriting();
        throw PlainFailure(downloadFailureText());
    }
    const bool matches = *received == info.size && QString::fromLatin1(hash->result().toHex()) == info.sha256.toLower();
    if (!matches) {
        file->cancelWriting();
        throw PlainFailure(integrityFailureText());
    }
    if (!file->commit())
        throw PlainFailure(writeFailureText());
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
