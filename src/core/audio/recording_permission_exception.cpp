/*
 * Builds the microphone refusal with its fixed text and recognises it again inside a stored
 * exception.
 */
#include "core/audio/recording_permission_exception.h"

namespace oravela {

RecordingPermissionException::RecordingPermissionException()
    : PlainFailure(QStringLiteral("Permissão de microfone negada."))
{
}

// A null `error` is never rethrown and gives false.
bool isMicrophoneRefusal(std::exception_ptr error)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const RecordingPermissionException&) {
        return true;
    } catch (...) {
    }
    return false;
}

} // namespace oravela
