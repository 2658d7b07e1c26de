#include "features/home/menu_customizer.h"

#include "core/navigation/nav_catalogue.h"
#include "core/navigation/sidebar_prefs_notifier.h"
#include "core/state/provider_scope.h"
#include "core/widgets/notices/app_notice.h"
#include "features/home/menu_customizer_dialog.h"

#include <QPointer>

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

QCoro::Task<> showMenuCustomizer(QWidget* context, QList<AppNavItem> visible)
{
    const QPointer<QWidget> owner(context);
    SidebarPrefsNotifier& prefs = readProvider(sidebarPrefsProvider);
    const SidebarPrefsState state = prefs.state();
    const QStringList hiddenList = state.hidden;
    auto* dialog = new MenuCustomizerDialog(menuCustomizerCandidates(visible), state.items,
        QSet<QString>(hiddenList.cbegin(), hiddenList.cend()), dialogParentFor(context));
    const QString answerKey = QString::fromLatin1(MenuCustomizerDialog::answerKey);
    auto run = runAppDialog(dialog, answerKey);
    const std::optional<QVariant> answer = co_await std::move(run);
    if (!owner || !answer)
        co_return;
    const SidebarCustomizeResult result = MenuCustomizerDialog::resultFrom(*answer);
    readProvider(sidebarPrefsProvider).save(result.order, result.hidden, [owner](bool saved) {
        if (owner && !saved)
            AppNotice::error(owner, QStringLiteral("Não foi possível salvar o menu. Tente novamente."));
    });
}

} // namespace oravela
