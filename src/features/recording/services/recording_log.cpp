/*
 * Logs a prefix and an exception's redacted message at info level in one category, with noquote
 * leaving out the quotation marks.
 */
#include "features/recording/services/recording_log.h"

#include "core/diagnostics/error_message.h"
#include "core/diagnostics/secret_redaction.h"

#include <QLoggingCategory>

namespace oravela {

namespace {
Q_LOGGING_CATEGORY(recordingLog, "oravela.recording")
}

void logRecordingFailure(const char* prefix, std::exception_ptr error)
{
    qCInfo(recordingLog).noquote() << prefix << redactSecrets(messageFromError(error));
}

} // namespace oravela
