#pragma once

#include "core/state/notifier.h"
#include "core/state/provider.h"

namespace oravela {

// Whether a consultation recording is open anywhere in the program. The recorder sets it; whatever must
// not disturb a recording (the updater's banner and restart) watches it.
class RecordingSessionFlag : public Notifier
{
    Q_OBJECT

public:
    using Notifier::Notifier;

    bool isOpen() const { return m_open; }
    void setOpen(bool open);

private:
    bool m_open = false;
};

extern const Provider<RecordingSessionFlag> recordingSessionOpenProvider;

} // namespace oravela
