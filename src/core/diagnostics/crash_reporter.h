#pragma once

#include "core/diagnostics/secret_redaction.h"
#include "core/state/provider.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <exception>
#include <memory>
#include <optional>

class QNetworkAccessManager;

namespace oravela {

struct CrashReportOptions
{
    QString dsn; // empty: reports stay on this machine
    QString environment = QStringLiteral("production");
    QString release; // the build's commit id
    double tracesSampleRate = 0.0;
    // Where a fatal error is kept until the next start can send it; empty: the application's data folder.
    QString pendingFolder;
};

struct CrashEvent
{
    QDateTime at;
    QString level; // "fatal", "error", "warning", "info"
    QString message;
    QStringList fingerprint;
};

// Where reports go, read from a DSN "https://<public key>@<host>/<project id>".
struct CrashDsn
{
    QUrl storeUrl;
    QString publicKey;

    // Nothing when the DSN is malformed, or neither https nor plain http on this machine's loopback.
    static std::optional<CrashDsn> parse(const QString& dsn);
};

// Our own crash-report layer: records unexpected errors (secrets redacted) and sends them to the DSN only
// when one is set. Nothing leaves the machine otherwise.
class CrashReporter
{
public:
    CrashReporter();
    ~CrashReporter();
    CrashReporter(const CrashReporter&) = delete;
    CrashReporter& operator=(const CrashReporter&) = delete;

    // Takes the options; with a valid DSN, sends the fatal error a previous run left behind.
    void start(CrashReportOptions options);
    bool isStarted() const { return m_started; }
    const CrashReportOptions& options() const { return m_options; }

    // Makes this reporter catch what nothing else handled: an exception that ends the program and a fatal
    // Qt message. These hooks are process-wide by nature; the reporter removes them when destroyed.
    void installErrorHooks();

    void captureMessage(
        const QString& message, const QString& level = QStringLiteral("error"), const QStringList& fingerprint = {});
    void captureException(
        std::exception_ptr error, const QString& level = QStringLiteral("error"), const QStringList& fingerprint = {});

    // The last events recorded in this run (at most 50), oldest first.
    const QList<CrashEvent>& events() const { return m_events; }
    // Events handed to the network since start (tests read it).
    int sentCount() const { return m_sentCount; }

    // Called by the error hooks: records the event and, with a DSN, keeps it on disk for the next start
    // (the program is about to end, so it cannot be sent now).
    void recordFatal(const QString& message);

private:
    void record(CrashEvent event);
    void send(const CrashEvent& event);
    void sendPending();
    QString pendingFilePath() const;

    CrashReportOptions m_options;
    bool m_started = false;
    std::optional<CrashDsn> m_dsn;
    QList<CrashEvent> m_events;
    std::unique_ptr<QNetworkAccessManager> m_network;
    int m_sentCount = 0;
};

extern const Provider<CrashReporter> crashReporterProvider;

} // namespace oravela
