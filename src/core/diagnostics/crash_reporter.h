#pragma once

#include "core/state/provider.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <exception>

namespace oravela {

struct CrashReportOptions
{
    QString dsn;         // empty: reports stay on this machine
    QString environment = QStringLiteral("production");
    QString release;     // the build's commit id
    double tracesSampleRate = 0.0;
};

struct CrashEvent
{
    QDateTime at;
    QString level; // "error", "warning", "info"
    QString message;
    QStringList fingerprint;
};

// Our own crash-report layer: records unexpected errors (secrets redacted) and sends them to the DSN only
// when one is set. Nothing leaves the machine otherwise.
class CrashReporter
{
public:
    CrashReporter() = default;

    void start(CrashReportOptions options);
    bool isStarted() const { return m_started; }
    const CrashReportOptions& options() const { return m_options; }

    void captureMessage(const QString& message, const QString& level = QStringLiteral("error"),
                        const QStringList& fingerprint = {});
    void captureException(std::exception_ptr error, const QString& level = QStringLiteral("error"),
                          const QStringList& fingerprint = {});

    // The last events recorded in this run (at most 50), oldest first.
    const QList<CrashEvent>& events() const { return m_events; }

private:
    void record(CrashEvent event);

    CrashReportOptions m_options;
    bool m_started = false;
    QList<CrashEvent> m_events;
};

extern const Provider<CrashReporter> crashReporterProvider;

} // namespace oravela
