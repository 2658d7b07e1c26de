/*
 * Loads the units overview, opens the setup dialog on the session's current unit and reloads the
 * user once something was saved. It all runs in one coroutine, and after the load and after the
 * dialog the context pointer is tested before anything else is touched. A failed load ends in a
 * notice, without a dialog.
 */
#include "features/auth/unit_setup_opener.h"

#include "core/api/error_texts.h"
#include "core/api/unit/unit_api.h"
#include "core/auth/auth_notifier.h"
#include "core/navigation/permissions.h"
#include "core/state/provider_scope.h"
#include "core/widgets/notices/app_notice.h"
#include "features/auth/unit_setup_dialog.h"

namespace oravela {

namespace {

// The record of the listed units, which carries the sharing flags the session's copy may lack.
QJsonObject unitSetupRecordOf(const JsonList& units, const QJsonObject& current)
{
    const QString id = unitSetupIdOf(current);
    for (const QJsonObject& unit : units) {
        if (unitSetupIdOf(unit) == id)
            return unit;
    }
    // A unit missing from the list keeps the session's own record, so the dialog still has a unit
    // to work on.
    return current;
}

} // namespace

QCoro::Task<void> openCurrentUnitSetup(QPointer<QWidget> context)
{
    if (!context)
        co_return;
    AuthNotifier& auth = readProvider(authProvider);
    const QJsonObject current = auth.currentUnit().value_or(QJsonObject());
    QJsonObject overview;
    try {
        QCoro::Task<QJsonObject> read = readProvider(unitApiProvider).getUnitsOverview();
        auto awaitedOverview = co_await std::move(read);
        overview = std::move(awaitedOverview);
    } catch (...) {
        if (context)
            AppNotice::info(
                context, errorNotice(QStringLiteral("Erro ao carregar as clínicas"), std::current_exception()));
        co_return;
    }
    // The window (and the session with it) may be gone after the wait.
    if (!context)
        co_return;
    UnitSetupSettings settings;
    settings.units = readList(overview, u"units");
    settings.duplicationTopics = readList(overview, u"duplication_topics");
    settings.unit = unitSetupRecordOf(settings.units, current);
    // Read once, before the dialog opens, and carried in the settings.
    settings.canEdit = hasTenantPermission(auth.user(), QStringLiteral("settings.write"));
    const std::optional<bool> changed = co_await showUnitSetupDialog(context, settings);
    // A dismissal without a save counts as false here, so only a reported change costs a reload.
    if (!context || !changed.value_or(false))
        co_return;
    co_await auth.refreshUser();
}

} // namespace oravela
