/*
 * Decides whether a patient's plans near their end deserve a dialog today, and builds that dialog.
 * The first coroutine asks the API for the coming sessions, checks the answer against a day mark
 * in the preferences, writes the new mark and hands the rows to the second. The second can also be
 * called directly, and then neither reads nor writes the mark.
 */
#include "features/medical_records/widgets/plan_final_stretch_dialog.h"

#include "core/api/treatment_plan/treatment_plan_api.h"
#include "core/auth/auth_notifier.h"
#include "core/state/provider_scope.h"
#include "core/storage/preferences.h"
#include "core/theme/app_colors.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_dialog.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/dialog_actions.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "features/agenda/plan_final_stretch_view.h"

#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

// User 7 and patient 42 give "plan_final_stretch_pop:7:42". With nobody signed in the user part is
// empty, giving "plan_final_stretch_pop::42".
QString finalStretchPreferenceKey(const QString& patientId)
{
    const std::optional<QJsonObject>& user = readProvider(authProvider).user();
    const QString userId = user ? jsonIdAsString(user->value(u"id")).value_or(QString()).trimmed() : QString();
    return QStringLiteral("plan_final_stretch_pop:") + userId + u':' + patientId;
}

// One flagged row is enough; an empty list gives false.
bool endsAPlan(const JsonList& rows)
{
    return std::any_of(
        rows.cbegin(), rows.cend(), [](const QJsonObject& row) { return readBool(row, u"last_of_plan"); });
}

} // namespace

QCoro::Task<> maybeShowPlanFinalStretch(QWidget* page, QString patientId)
{
    // The page may be destroyed while the request is under way, so it is watched here and checked
    // again after the await.
    QPointer<QWidget> self(page);
    const ClinicClock& clock = readProvider(clinicClockProvider);
    // Taken once, so the query's limit, the decision and the stored day agree even if midnight
    // passes during the request. The limit is 60 days on: 1 March asks up to 30 April.
    const QDateTime now = clock.now();
    JsonList rows;
    try {
        auto ask = readProvider(treatmentPlanApiProvider).getPlanFinalStretch(patientId, now.date().addDays(60));
        auto awaitedRows = co_await std::move(ask);
        rows = std::move(awaitedRows);
    } catch (...) {
        co_return; // a hint: failing to ask leaves the page as it is
    }
    if (!self)
        co_return;
    const QString key = finalStretchPreferenceKey(patientId);
    Preferences& preferences = readProvider(preferencesProvider);
    if (!PlanFinalStretch::shouldPop(rows, preferences.text(key), now, clock))
        co_return;
    // A failed write only means the hint may show again today.
    (void)preferences.setValue(key, PlanFinalStretch::dayKey(now.date()));
    // Nothing suspends between the check of self and this call, so the pointer still holds. The
    // day is already marked while the dialog is open.
    co_await showPlanFinalStretchDialog(self, std::move(rows));
}

QCoro::Task<> showPlanFinalStretchDialog(QWidget* context, JsonList rows)
{
    auto* dialog = new AppDialog(dialogParentFor(context));
    dialog->setObjectName(QStringLiteral("planFinalStretchDialog"));
    // The title looks at all rows, before the list below narrows them to the nearest per activity.
    const QString title
        = endsAPlan(rows) ? QStringLiteral("Última sessão do plano") : QStringLiteral("Reta final do plano");
    dialog->setWindowTitle(title);
    // 460 for the content plus the two side margins of 24 set below.
    dialog->setFixedWidth(int(DialogMetrics::dialogWidth(context, 460 + 48)));
    auto* column = new QVBoxLayout(dialog);
    column->setContentsMargins(24, 20, 24, 20);
    column->setSpacing(12);
    auto* heading = new AppDialogTitle(title, dialog);
    heading->setNamedIcon(QStringLiteral("flag"), appColors().danger);
    column->addWidget(heading);
    column->addWidget(new PlanFinalStretchList(PlanFinalStretch::nearestPerActivity(rows), false, {}, dialog));
    QPushButton* ok = makeFilledButton(QStringLiteral("Entendi"), dialog);
    QObject::connect(ok, &QPushButton::clicked, dialog, &AppDialog::accept);
    column->addWidget(new DialogActions({ ok }, dialog));
    co_await runAppDialog(dialog, QStringLiteral("plan_final_stretch"));
}

} // namespace oravela
