/*
 * Holds one open flag and tells its watchers when it flips.
 */
#include "core/state/recording_session_flag.h"

#include "core/state/provider_scope.h"

namespace oravela {

const Provider<RecordingSessionFlag> recordingSessionOpenProvider { "recordingSessionOpenProvider",
    [](ProviderScope&) { return std::make_unique<RecordingSessionFlag>(); } };

void RecordingSessionFlag::setOpen(bool open)
{
    if (m_open == open)
        return;
    // Set before the signal, so watchers reading isOpen() get the new value.
    m_open = open;
    notifyChanged();
}

} // namespace oravela

#include "moc_recording_session_flag.cpp"
