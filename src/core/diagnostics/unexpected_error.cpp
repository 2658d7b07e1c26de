/*
 * Writes a failure's redacted message to the log, then hands the exception itself to the crash
 * reporter at warning level.
 */
#include "core/diagnostics/unexpected_error.h"

#include "core/diagnostics/crash_reporter.h"
#include "core/diagnostics/error_message.h"
#include "core/diagnostics/secret_redaction.h"
#include "core/state/provider_scope.h"

#include <QtGlobal>

namespace oravela {

void reportUnexpectedError(std::exception_ptr error) noexcept
{
    try {
        qWarning("Unexpected failure: %s", qUtf8Printable(redactSecrets(messageFromError(error))));
        // Without a current scope the log line is the only trace left.
        if (ProviderScope::hasCurrent())
            readProvider(crashReporterProvider).captureException(error, QStringLiteral("warning"));
    } catch (...) {
        // Reporting must never become a second failure.
    }
}

} // namespace oravela
