/*
 * Opens the sidebar customiser over the saved preferences and hands its answer back to the
 * notifier. The candidate filter narrows the visible entries, the dialog edits them, and the save
 * callback does the storing while the dialog is still open. The coroutine therefore ends when the
 * dialog closes, with nothing left to write.
 */
#include "features/home/menu_customizer.h"

#include "core/navigation/nav_catalogue.h"
#include "core/navigation/sidebar_prefs_notifier.h"
#include "core/state/provider_scope.h"
#include "features/home/menu_customizer_dialog.h"

namespace oravela {

QList<AppNavItem> menuCustomizerCandidates(const QList<AppNavItem>& visible)
{
    QList<AppNavItem> candidates;
    for (const AppNavItem& item : visible) {
        if (customizableSidebarKeys().contains(sidebarKeyOf(item)))
            candidates.append(item);
    }
    return candidates;
}

// The list is taken by value because a coroutine can outlive its caller's arguments.
QCoro::Task<> showMenuCustomizer(QWidget* context, QList<AppNavItem> visible)
{
    SidebarPrefsNotifier& prefs = readProvider(sidebarPrefsProvider);
    const SidebarPrefsState state = prefs.state();
    const QStringList hiddenList = state.hidden;
    auto* dialog = new MenuCustomizerDialog(menuCustomizerCandidates(visible), state.items,
        QSet<QString>(hiddenList.cbegin(), hiddenList.cend()), dialogParentFor(context));
    // Stored before the dialog closes ("Restaurar padrão" carries two empty lists): a refusal keeps it open.
    dialog->setSave([](const SidebarCustomizeResult& result, std::function<void(std::exception_ptr)> done) {
        readProvider(sidebarPrefsProvider).save(result.order, result.hidden, std::move(done));
    });
    const QString answerKey = QString::fromLatin1(MenuCustomizerDialog::answerKey);
    auto run = runAppDialog(dialog, answerKey);
    const std::optional<QVariant> answer = co_await std::move(run);
    // The save callback has already delivered the choice, so the answer is not needed here.
    Q_UNUSED(answer)
}

} // namespace oravela
