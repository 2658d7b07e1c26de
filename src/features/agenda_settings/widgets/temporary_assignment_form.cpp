/*
 * Builds the dialog that records a temporary substitution and reports how it ended.
 * showTemporaryAssignmentForm has assignmentForm lay out the fields and wire the buttons, then
 * waits on runFormDialog. A press on save puts the choices through refusal(), turns them into a
 * request body and hands the request to the SaveAction. Both functions work with that action's
 * lost-answer flag, which has to be filled in before the dialog runs.
 */
#include "features/agenda_settings/widgets/temporary_assignment_form.h"

#include "core/api/agenda/agenda_api.h"
#include "core/state/provider_scope.h"
#include "core/utils/member_options.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_form_dialog.h"
#include "core/widgets/dialogs/form_dialog_end.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_date_field.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/select/app_select_field.h"
#include "features/agenda_settings/models/temporary_assignments.h"

#include <QLineEdit>
#include <QPushButton>

#include <memory>

namespace oravela {

namespace {

AppFormDialog* assignmentForm(QWidget* context, const JsonList& members, std::shared_ptr<const bool>& lost)
{
    auto* dialog = new AppFormDialog(context, QStringLiteral("Nova substituição"), { .requestedWidth = 420 });
    dialog->setObjectName(QStringLiteral("temporaryAssignmentForm"));
    // Both selects get this same list, so the fields themselves do not keep the two choices apart;
    // refusal() sees them together on save.
    QList<AppSelectOption> options;
    for (const QJsonObject& member : members)
        options.append(memberOptionRequired(member));
    auto* original = new AppSelectField(QStringLiteral("Profissional titular"));
    original->setObjectName(QStringLiteral("assignmentOriginal"));
    original->setOptions(options);
    auto* substitute = new AppSelectField(QStringLiteral("Substituto"));
    substitute->setObjectName(QStringLiteral("assignmentSubstitute"));
    substitute->setOptions(options);
    auto* start = new AppDateField(QStringLiteral("Início"));
    start->setObjectName(QStringLiteral("assignmentStart"));
    auto* end = new AppDateField(QStringLiteral("Fim"));
    end->setObjectName(QStringLiteral("assignmentEnd"));
    // Each date is bounded on its own, from 1 January 2020 to 1 January 2100; the pair is handed
    // to refusal() on save.
    for (AppDateField* day : { start, end })
        day->setLimits(QDate(2020, 1, 1), QDate(2100, 1, 1));
    auto* reason = new QLineEdit;
    reason->setObjectName(QStringLiteral("assignmentReason"));
    dialog->fields()->addFullWidthField(original);
    dialog->fields()->addFullWidthField(substitute);
    dialog->fields()->addFieldRow({ start, end });
    dialog->fields()->addFullWidthField(new AppFieldFrame(QStringLiteral("Motivo (opcional)"), reason));
    auto* cancel = makeTextButton(QStringLiteral("Cancelar"));
    QObject::connect(cancel, &QPushButton::clicked, dialog, [dialog] { dialog->closeWith(false); });
    auto* save = makeFilledButton(QStringLiteral("Salvar"));
    save->setObjectName(QStringLiteral("assignmentSave"));
    dialog->setActions({ cancel, save });
    auto* action = new SaveAction(dialog, save, QStringLiteral("Erro ao salvar"));
    action->setFailureNoticeType(AppNoticeType::info);
    // Shared ownership keeps the flag readable even once the dialog and its action are gone.
    lost = action->answerLost();
    // What is chosen while the save runs would be dropped when the form closes on its answer.
    action->lockWhileSaving({ cancel, dialog->fields() });
    QObject::connect(save, &QPushButton::clicked, dialog, [=] {
        const QString from = original->value().toString();
        const QString to = substitute->value().toString();
        // A refusal is the text to show. Returning here sends nothing and leaves the form open
        // with its choices.
        if (const auto refused = temporary_assignments::refusal(from, to, start->value(), end->value())) {
            AppNotice::info(dialog, *refused);
            return;
        }
        const QJsonObject body = temporary_assignments::body(from, to, start->value(), end->value(), reason->text());
        // The body is captured by value, so the request carries what was chosen at the press,
        // whatever the fields hold later.
        action->run([body]() -> QCoro::Task<> {
            auto task = readProvider(agendaApiProvider).createAgendaTemporaryAssignment(body);
            co_await std::move(task);
        });
    });
    return dialog;
}

} // namespace

QCoro::Task<FormDialogEnd> showTemporaryAssignmentForm(QWidget* context, JsonList members)
{
    std::shared_ptr<const bool> lost;
    AppFormDialog* dialog = assignmentForm(context, members, lost);
    // assignmentForm must come first: it sets `lost`, and this call would otherwise pass on an
    // empty pointer.
    QCoro::Task<FormDialogEnd> running = runFormDialog(dialog, temporaryAssignmentFormKey, lost);
    const FormDialogEnd end = co_await std::move(running);
    co_return end;
}

} // namespace oravela
