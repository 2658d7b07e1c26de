/*
 * Creates the update controller and supplies the hooks through which it reaches the desktop. The
 * provider reads the settings, the services and the two state objects from its scope, and the
 * hooks turn the controller's requests into a notification, a question, the start of the update
 * program or the end of this process.
 */
#include "features/update/update_controller_provider.h"

#include "core/desktop/desktop_service.h"
#include "core/state/provider_scope.h"
#include "core/state/recording_session_flag.h"
#include "core/state/unsaved_work_registry.h"
#include "core/update/update_settings.h"
#include "core/widgets/dialogs/confirm_dialog.h"

#include <QApplication>

namespace oravela {

namespace {

// The main window is preferred as the dialog's context, then whichever window is active; the
// context is null if there is neither. The question is a local of the coroutine, so it stays alive
// while the answer is awaited.
QCoro::Task<bool> askRestartOverUnsavedWork(DesktopService& desktop)
{
    QWidget* context = desktop.window() ? desktop.window() : QApplication::activeWindow();
    const ConfirmOptions question { .title = QStringLiteral("Reiniciar para atualizar?"),
        .message = QStringLiteral("Há editores abertos ou anotações que ainda não foram salvos. "
                                  "Ao reiniciar agora, eles serão perdidos."),
        .confirmLabel = QStringLiteral("Reiniciar mesmo assim"),
        .cancelLabel = QStringLiteral("Depois"),
        .destructive = true };
    const bool agreed = co_await confirmAction(context, question);
    co_return agreed;
}

// The desktop service is captured by reference and must outlive the controller that keeps these
// hooks. The program path is copied, so that hook does not depend on the settings object.
UpdateControllerHooks desktopUpdateHooks(DesktopService& desktop, const QString& updateProgram)
{
    return UpdateControllerHooks {
        .notify = [&desktop](const QString& title, const QString& body) { desktop.showNotification(title, body); },
        .confirmRestartOverUnsavedWork = [&desktop] { return askRestartOverUnsavedWork(desktop); },
        .launchUpdater =
            [updateProgram](const VerifiedPackage& package) {
                return UpdateService::launchUpdater(updateProgram, package, QCoreApplication::applicationPid());
            },
        .endProcess = [&desktop] { desktop.quit(); },
    };
}

} // namespace

const Provider<UpdateController> updateControllerProvider { "updateControllerProvider",
    [](ProviderScope& scope) {
        const UpdateSettings& settings = scope.read(updateSettingsProvider);
        DesktopService& desktop = scope.read(desktopServiceProvider);
        return std::make_unique<UpdateController>(scope.read(updateServiceProvider), settings.installedVersion,
            scope.read(recordingSessionOpenProvider), scope.read(unsavedWorkProvider),
            desktopUpdateHooks(desktop, settings.updateProgram));
    } };

} // namespace oravela
