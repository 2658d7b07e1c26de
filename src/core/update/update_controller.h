#pragma once

#include "core/state/notifier.h"
#include "core/update/update_service.h"
#include "core/update/update_state.h"

#include <QPointer>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace oravela {

class RecordingSessionFlag;
class UnsavedWorkRegistry;

// What the controller needs from the desktop, given by whoever builds it.
struct UpdateControllerHooks
{
    std::function<void(const QString& title, const QString& body)> notify;
    // Asked before a restart would drop unsaved work; true lets the restart go on.
    std::function<QCoro::Task<bool>()> confirmRestartOverUnsavedWork;
    // Hands the package to the update program; false when it could not be started.
    std::function<bool(const VerifiedPackage&)> launchUpdater;
    // Ends this process once the update program waits for it.
    std::function<void()> endProcess;
};

// The updater's state and its two user operations: a check of the feed, and the download that ends in a
// restart into the new version. The restart never happens under an open consultation recording.
class UpdateController : public Notifier
{
    Q_OBJECT

public:
    UpdateController(UpdateService& service, QString installedVersion, RecordingSessionFlag& recording,
        UnsavedWorkRegistry& unsaved, UpdateControllerHooks hooks, QObject* parent = nullptr);

    const UpdateState& state() const { return m_state; }

    QCoro::Task<void> checkForUpdates();
    QCoro::Task<void> downloadAndApply();
    // Checks first when no release is held, then downloads and installs what was found.
    QCoro::Task<void> installLatest();
    // Tries the held restart again after the user declined it.
    QCoro::Task<void> restartNow();

private:
    void setState(UpdateState state);
    void fail(const QString& message);
    QCoro::Task<void> restartWhenSafe();
    void apply();

    UpdateService& m_service;
    QString m_installedVersion;
    RecordingSessionFlag& m_recording;
    UnsavedWorkRegistry& m_unsaved;
    UpdateControllerHooks m_hooks;
    UpdateState m_state;
    std::optional<VerifiedPackage> m_package;
    bool m_asking = false;
};

} // namespace oravela
