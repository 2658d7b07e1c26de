/*
 * Shows the coverage report of one clinic day in a form dialog and suspends until that dialog
 * ends. The report lives in a ReminderCoverageView, which calls the loader given here whenever it
 * must read a day, so the dialog keeps no report state of its own.
 */
#include "features/reminders/reminder_coverage_dialog.h"

#include "core/api/agenda/agenda_api.h"
#include "core/state/provider_scope.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_form_dialog.h"
#include "core/widgets/fields/form_field_grid.h"
#include "features/reminders/widgets/reminder_coverage_view.h"

#include <QPushButton>

namespace oravela {

QCoro::Task<> showReminderCoverageDialog(QPointer<QWidget> context, QDate day, std::optional<QJsonObject> initialData)
{
    // The caller's widget may be gone before this coroutine starts, and then nothing is built.
    if (!context)
        co_return;
    auto* dialog = new AppFormDialog(context, QStringLiteral("Relatório de envios"), { .requestedWidth = 560 });
    dialog->setObjectName(QStringLiteral("reminderCoverageDialog"));
    // The API is looked up at each call of the loader, not once here. With initialData the view
    // draws at once and makes no first request.
    dialog->fields()->addFullWidthField(
        new ReminderCoverageView([](QDate shown) { return readProvider(agendaApiProvider).getReminderCoverage(shown); },
            day, std::move(initialData)));
    auto* close = makeTextButton(QStringLiteral("Fechar"));
    QObject::connect(close, &QPushButton::clicked, dialog, [dialog] { dialog->closeWith(true); });
    dialog->setActions({ close });
    co_await runAppDialog(dialog, QStringLiteral("reminderCoverage"));
}

} // namespace oravela
