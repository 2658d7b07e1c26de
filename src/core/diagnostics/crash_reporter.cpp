#include "core/diagnostics/crash_reporter.h"

#include "core/api/error_texts.h"
#include "core/state/provider_scope.h"

namespace oravela {

const Provider<CrashReporter> crashReporterProvider{"crashReporterProvider",
                                                    [](ProviderScope&) { return std::make_unique<CrashReporter>(); }};

namespace {
constexpr qsizetype maxEvents = 50;
}

void CrashReporter::start(CrashReportOptions options)
{
    m_options = std::move(options);
    m_started = true;
}

void CrashReporter::captureMessage(const QString& message, const QString& level, const QStringList& fingerprint)
{
    record(CrashEvent{QDateTime::currentDateTimeUtc(), level, message, fingerprint});
}

void CrashReporter::captureException(std::exception_ptr error, const QString& level, const QStringList& fingerprint)
{
    record(CrashEvent{QDateTime::currentDateTimeUtc(), level, messageFromError(error), fingerprint});
}

void CrashReporter::record(CrashEvent event)
{
    m_events.append(std::move(event));
    if (m_events.size() > maxEvents)
        m_events.removeFirst();
}

} // namespace oravela
