#include "core/audio/recording_permission_exception.h"

namespace oravela {

RecordingPermissionException::RecordingPermissionException()
    : PlainFailure(QStringLiteral("Permissão de microfone negada."))
{
}

} // namespace oravela
