/*
 * Keeps recent errors in memory and posts them as JSON to the store address read from a DSN.
 * Ordinary errors pass through record, which redacts and stores them and, once start has found a
 * valid DSN, sends them at once. Fatal errors arrive from the terminate and Qt message hooks, wait
 * in a pending file and are sent by a later start. The hooks are plain functions, so they reach
 * the reporter through a file-wide pointer.
 */
#include "core/diagnostics/crash_reporter.h"

#include "core/config/build_config.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/time/service_instant.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUuid>

namespace oravela {

const Provider<CrashReporter> crashReporterProvider { "crashReporterProvider",
    [](ProviderScope&) { return std::make_unique<CrashReporter>(); } };

namespace {

constexpr qsizetype maxEvents = 50;
const QString pendingFileName = QStringLiteral("pending_crash.json");

// The one reporter the process-wide hooks report to; set by installErrorHooks, cleared by its owner.
CrashReporter* hookedReporter = nullptr;
std::terminate_handler previousTerminate = nullptr;
QtMessageHandler previousMessageHandler = nullptr;

// Rethrowing is the only way to look inside an exception_ptr. Terminate can also be reached with
// no exception in flight, for instance when a joinable std::thread is destroyed, hence the null
// check.
QString describeCurrentException()
{
    const std::exception_ptr current = std::current_exception();
    if (!current)
        return QStringLiteral("terminate called without an active exception");
    try {
        std::rethrow_exception(current);
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return QStringLiteral("unknown exception");
    }
}

[[noreturn]] void onTerminate()
{
    if (hookedReporter)
        hookedReporter->recordFatal(describeCurrentException());
    if (previousTerminate)
        previousTerminate();
    // A terminate handler must not return, so this ends the program when no earlier handler did.
    std::abort();
}

void onQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // Recorded before the message is passed on, since a fatal message ends the program afterwards.
    if (type == QtFatalMsg && hookedReporter)
        hookedReporter->recordFatal(message);
    if (previousMessageHandler)
        previousMessageHandler(type, context, message);
    else
        qt_message_output(type, context, message);
}

QJsonObject eventBody(const CrashEvent& event, const CrashReportOptions& options)
{
    // Id128 writes the id as 32 hex digits, without braces or dashes. Each call makes a new id, so
    // an event read back from disk gets its id here, when it is sent.
    return QJsonObject {
        { QStringLiteral("event_id"), QUuid::createUuid().toString(QUuid::Id128) },
        { QStringLiteral("timestamp"), event.at.toString(Qt::ISODate) },
        { QStringLiteral("level"), event.level },
        { QStringLiteral("message"), event.message },
        { QStringLiteral("fingerprint"), QJsonArray::fromStringList(event.fingerprint) },
        { QStringLiteral("platform"), QStringLiteral("native") },
        { QStringLiteral("environment"), options.environment },
        { QStringLiteral("release"), options.release },
    };
}

// Reverses eventBody for the fields a CrashEvent holds. A missing or unreadable timestamp becomes
// an invalid QDateTime, other missing fields become empty.
CrashEvent eventFromBody(const QJsonObject& body)
{
    return CrashEvent { parseServiceInstant(body.value(u"timestamp")).value_or(QDateTime()),
        body.value(u"level").toString(), body.value(u"message").toString(),
        body.value(u"fingerprint").toVariant().toStringList() };
}

} // namespace

std::optional<CrashDsn> CrashDsn::parse(const QString& dsn)
{
    const QUrl url(dsn, QUrl::StrictMode);
    // The project is what follows the last slash, so a path ending in a slash gives an empty
    // project and is refused below.
    const QString project = url.path().section(QLatin1Char('/'), -1);
    if (!url.isValid() || url.userName().isEmpty() || url.host().isEmpty() || project.isEmpty())
        return std::nullopt;
    QUrl origin;
    origin.setScheme(url.scheme());
    origin.setHost(url.host());
    origin.setPort(url.port());
    if (!isAllowedApiOrigin(origin))
        return std::nullopt;
    QUrl store = origin;
    store.setPath(QStringLiteral("/api/%1/store/").arg(project));
    return CrashDsn { store, url.userName() };
}

CrashReporter::CrashReporter() = default;

CrashReporter::~CrashReporter()
{
    // Only the reporter the hooks point to may remove them; another one being destroyed leaves
    // them in place.
    if (hookedReporter != this)
        return;
    hookedReporter = nullptr;
    std::set_terminate(previousTerminate);
    qInstallMessageHandler(previousMessageHandler);
}

void CrashReporter::start(CrashReportOptions options)
{
    m_options = std::move(options);
    // Reads m_options because `options` has just been moved from. sendPending needs both members
    // set: the folder comes from m_options and the address from m_dsn.
    m_dsn = m_options.dsn.isEmpty() ? std::nullopt : CrashDsn::parse(m_options.dsn);
    m_started = true;
    if (m_dsn)
        sendPending();
}

void CrashReporter::installErrorHooks()
{
    if (hookedReporter == this)
        return;
    // The earlier handlers are saved only on the first install. Saving them again while the hooks
    // are in place would store onTerminate as its own predecessor, and it would call itself
    // without end. A second reporter just takes over the pointer.
    if (!hookedReporter) {
        previousTerminate = std::set_terminate(onTerminate);
        previousMessageHandler = qInstallMessageHandler(onQtMessage);
    }
    hookedReporter = this;
}

void CrashReporter::captureMessage(const QString& message, const QString& level, const QStringList& fingerprint)
{
    record(CrashEvent { QDateTime::currentDateTimeUtc(), level, message, fingerprint });
}

void CrashReporter::captureException(std::exception_ptr error, const QString& level, const QStringList& fingerprint)
{
    record(CrashEvent { QDateTime::currentDateTimeUtc(), level, messageFromError(error), fingerprint });
}

void CrashReporter::recordFatal(const QString& message)
{
    CrashEvent event { QDateTime::currentDateTimeUtc(), QStringLiteral("fatal"), redactSecrets(message), {} };
    m_events.append(event);
    if (!m_dsn)
        return;
    // No event loop will run again: keep the event for the next start.
    const QString path = pendingFilePath();
    // QSaveFile does not create missing folders.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The data goes to a temporary file that replaces the old one on commit, so an interrupted
    // write leaves no half-written report. The file holds one event: a later fatal error replaces
    // it.
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(QJsonDocument(eventBody(event, m_options)).toJson(QJsonDocument::Compact));
        file.commit();
    }
}

void CrashReporter::record(CrashEvent event)
{
    // Redaction comes before storing, so both events() and the sent report carry the cleaned text.
    event.message = redactSecrets(event.message);
    for (QString& part : event.fingerprint)
        part = redactSecrets(part);
    m_events.append(event);
    // The 51st event pushes out the oldest.
    if (m_events.size() > maxEvents)
        m_events.removeFirst();
    if (m_started && m_dsn)
        send(event);
}

// Needs m_dsn to be set, which both callers check or are guarded by. The network manager is
// created on the first send, so a reporter without a DSN never makes one.
void CrashReporter::send(const CrashEvent& event)
{
    if (!m_network)
        m_network = std::make_unique<QNetworkAccessManager>();
    QNetworkRequest request(m_dsn->storeUrl);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    request.setRawHeader(
        "X-Sentry-Auth", "Sentry sentry_version=7, sentry_client=oravela/1.0, sentry_key=" + m_dsn->publicKey.toUtf8());
    QNetworkReply* reply
        = m_network->post(request, QJsonDocument(eventBody(event, m_options)).toJson(QJsonDocument::Compact));
    // A report that cannot be delivered is dropped: reporting must never disturb the program.
    QObject::connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
    // Counts posts started, whether or not they arrive.
    ++m_sentCount;
}

void CrashReporter::sendPending()
{
    QFile file(pendingFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    file.close();
    // Removed before sending, so a report is tried once and a file that is not valid JSON does not
    // come back at each start.
    file.remove();
    if (document.isObject())
        send(eventFromBody(document.object()));
}

QString CrashReporter::pendingFilePath() const
{
    const QString folder = m_options.pendingFolder.isEmpty()
        ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
        : m_options.pendingFolder;
    return QDir(folder).filePath(pendingFileName);
}

} // namespace oravela
