/*
 * Drives an update from the feed check through the download to the restart. `checkForUpdates`
 * fills `available`, `downloadAndApply` turns it into a verified package, and `restartWhenSafe`
 * decides whether `apply` may run now or the restart is held. Progress is published as changed
 * copies of the one `UpdateState`, and `m_package` holds the file until it is handed over or the
 * update fails. The user operations are coroutines, so the controller may be destroyed while one
 * waits.
 */
#include "core/update/update_controller.h"

#include "core/async/while_alive.h"
#include "core/state/recording_session_flag.h"
#include "core/state/unsaved_work_registry.h"

namespace oravela {

namespace {

QString updateCheckFailureText() { return QStringLiteral("Não foi possível verificar atualizações."); }
QString updateInstallFailureText() { return QStringLiteral("Falha ao baixar/instalar a atualização."); }

} // namespace

UpdateController::UpdateController(UpdateService& service, QString installedVersion, RecordingSessionFlag& recording,
    UnsavedWorkRegistry& unsaved, UpdateControllerHooks hooks, QObject* parent)
    : Notifier(parent)
    , m_service(service)
    , m_installedVersion(std::move(installedVersion))
    , m_recording(recording)
    , m_unsaved(unsaved)
    , m_hooks(std::move(hooks))
{
    // A restart held back by a recording goes ahead once the recording is over.
    connect(&m_recording, &Notifier::changed, this, [this] {
        if (!m_recording.isOpen() && m_state.hold == RestartHold::recording)
            whileAlive(this, restartWhenSafe(), [] {});
    });
}

void UpdateController::setState(UpdateState state)
{
    m_state = std::move(state);
    notifyChanged();
}

void UpdateController::fail(const QString& message)
{
    UpdateState next = m_state;
    next.stage = UpdateStage::error;
    next.errorMessage = message;
    next.hold = RestartHold::none;
    // Without a package `restartWhenSafe` returns at once, so a failed update cannot restart
    // later. `available` stays, which lets `downloadAndApply` be called again after the error.
    m_package.reset();
    setState(next);
}

QCoro::Task<void> UpdateController::checkForUpdates()
{
    // A downloaded package waiting for its restart is kept rather than fetched again.
    if (m_state.stage == UpdateStage::checking || m_state.isBusy())
        co_return;
    // Turns null if the controller is destroyed during the wait; after it, no member may be
    // touched before this is checked, in the failure path as well.
    QPointer<UpdateController> self(this);
    UpdateState checking = m_state;
    checking.stage = UpdateStage::checking;
    checking.errorMessage.reset();
    setState(checking);
    std::optional<UpdateInfo> found;
    try {
        QCoro::Task<std::optional<UpdateInfo>> feedCheck = m_service.checkForUpdates(m_installedVersion);
        auto awaitedFound = co_await std::move(feedCheck);
        found = std::move(awaitedFound);
    } catch (...) {
        if (self)
            fail(updateCheckFailureText());
        co_return;
    }
    if (!self)
        co_return;
    UpdateState next = m_state;
    next.currentVersion = m_installedVersion;
    next.available = found;
    next.stage = found ? UpdateStage::available : UpdateStage::upToDate;
    setState(next);
    if (found && m_hooks.notify) {
        m_hooks.notify(QStringLiteral("Atualização disponível"),
            QStringLiteral("A versão %1 do Oravela está pronta para instalar.").arg(found->version));
    }
}

QCoro::Task<void> UpdateController::downloadAndApply()
{
    if (!m_state.available || m_state.isBusy())
        co_return;
    QPointer<UpdateController> self(this);
    UpdateState downloading = m_state;
    downloading.stage = UpdateStage::downloading;
    downloading.downloadProgress = 0.0;
    downloading.errorMessage.reset();
    setState(downloading);
    // A copy, because the progress reports replace `m_state` while the download runs.
    const UpdateInfo release = *m_state.available;
    const std::function<void(double)> onProgress = [self](double fraction) {
        // A report that comes after the stage has moved on is dropped, so it cannot pull the
        // progress back from 1.0.
        if (!self || self->m_state.stage != UpdateStage::downloading)
            return;
        UpdateState next = self->m_state;
        next.downloadProgress = fraction;
        self->setState(next);
    };
    std::optional<VerifiedPackage> package;
    try {
        QCoro::Task<VerifiedPackage> fetching = m_service.download(release, onProgress);
        auto awaitedPackage = co_await std::move(fetching);
        package = std::move(awaitedPackage);
    } catch (...) {
        if (self)
            fail(updateInstallFailureText());
        co_return;
    }
    if (!self)
        co_return;
    // Stored before the restart is tried, since `restartWhenSafe` does nothing without it.
    m_package = package;
    UpdateState ready = m_state;
    ready.stage = UpdateStage::readyToApply;
    ready.downloadProgress = 1.0;
    setState(ready);
    co_await restartWhenSafe();
}

QCoro::Task<void> UpdateController::installLatest()
{
    QPointer<UpdateController> self(this);
    // A check that finds nothing empties `available`, and `downloadAndApply` then returns at once.
    if (!m_state.hasUpdate()) {
        QCoro::Task<void> checking = checkForUpdates();
        co_await std::move(checking);
        if (!self)
            co_return;
    }
    QCoro::Task<void> installing = downloadAndApply();
    co_await std::move(installing);
}

QCoro::Task<void> UpdateController::restartNow()
{
    // A restart held by a recording is not taken up here: the end of the recording resumes it.
    if (m_state.stage != UpdateStage::readyToApply || m_state.hold != RestartHold::declined)
        co_return;
    co_await restartWhenSafe();
}

QCoro::Task<void> UpdateController::restartWhenSafe()
{
    if (!m_package || m_asking)
        co_return;
    QPointer<UpdateController> self(this);
    UpdateState held = m_state;
    held.stage = UpdateStage::readyToApply;
    if (m_recording.isOpen()) {
        held.hold = RestartHold::recording;
        setState(held);
        co_return;
    }
    if (m_unsaved.anyUnsaved()) {
        // No hold is shown while the question is open, so neither the end of a recording nor
        // `restartNow` starts a second attempt.
        held.hold = RestartHold::none;
        setState(held);
        m_asking = true;
        // Without a hook to ask, the answer stays no and the restart counts as declined: unsaved
        // work is not dropped unasked.
        bool agreed = false;
        if (m_hooks.confirmRestartOverUnsavedWork) {
            QCoro::Task<bool> asked = m_hooks.confirmRestartOverUnsavedWork();
            agreed = co_await std::move(asked);
        }
        if (!self)
            co_return;
        m_asking = false;
        // A recording may have begun while the question was open. Agreement then turns into a
        // recording hold, and the next attempt asks again if work is still unsaved; a refusal
        // counts as declined even with a recording open.
        if (!agreed || m_recording.isOpen()) {
            UpdateState next = m_state;
            next.hold = agreed ? RestartHold::recording : RestartHold::declined;
            setState(next);
            co_return;
        }
    }
    apply();
}

void UpdateController::apply()
{
    UpdateState applying = m_state;
    applying.stage = UpdateStage::applying;
    applying.hold = RestartHold::none;
    setState(applying);
    if (m_hooks.notify) {
        m_hooks.notify(QStringLiteral("Atualizando o Oravela"),
            QStringLiteral("O aplicativo será reiniciado para concluir a atualização."));
    }
    // A missing launcher counts as a failed start. The process must go on in both cases, so
    // `endProcess` is reached only after a successful launch.
    if (!m_hooks.launchUpdater || !m_hooks.launchUpdater(*m_package)) {
        fail(updateInstallFailureText());
        return;
    }
    m_package.reset();
    if (m_hooks.endProcess)
        m_hooks.endProcess();
}

} // namespace oravela

#include "moc_update_controller.cpp"
