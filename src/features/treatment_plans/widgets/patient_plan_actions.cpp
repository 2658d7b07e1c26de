/*
 * Carries out the actions of a patient's plan: approve, change status, delete, restore, copy as a
 * template, print, book and notify. A write usually asks in a dialog, sends the request, reads the
 * panel's list again and then shows a notice. The actions share the panel's busy plan and keep one
 * retry record for each kind of write, which is told of an attempt before sending and again if it
 * fails. The panel can close during a wait, so `self` and `m_panel` are tested again before either
 * is used.
 */
#include "features/treatment_plans/widgets/patient_plan_actions.h"

#include "core/api/request_owner.h"
#include "core/api/treatment_plan/treatment_plan_api.h"
#include "core/api/write_action.h"
#include "core/diagnostics/error_message.h"
#include "core/json/json_read.h"
#include "core/routing/app_router.h"
#include "core/routing/app_router_waits.h"
#include "core/routing/patient_paths.h"
#include "core/routing/route_location.h"
#include "core/state/provider_scope.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/notices/app_notice.h"
#include "features/appointment_form/schedule_plan.h"
#include "features/documents/document_print_preview_dialog.h"
#include "features/tasks/quick_task_dialog.h"
#include "features/treatment_plans/models/plan_panel_rules.h"
#include "features/treatment_plans/patient_treatment_plans_panel.h"
#include "features/treatment_plans/treatment_plan_approval.h"
#include "features/treatment_plans/widgets/plan_action_dialogs.h"
#include "features/treatment_plans/widgets/plan_link_attendance_dialog.h"
#include "features/treatment_plans/widgets/plan_reason_dialog.h"
#include "features/treatment_plans/widgets/plan_schedule_pdf.h"

#include <QJsonArray>

#include <memory>
#include <optional>

namespace oravela {

namespace {

QString actionPlanId(const QJsonObject& plan) { return jsonIdAsString(plan.value(u"id")).value_or(QString()); }

// A plan whose `payments` is absent or not a list is worded like one with an empty list, because
// toArray() gives an empty array for both.
QString approvalQuestion(const QJsonObject& plan)
{
    const bool noPayment = plan.value(u"payments").toArray().isEmpty();
    const QString first = noPayment
        ? QStringLiteral(
            "Este plano está sem forma de pagamento. Ao aprovar, você define como o paciente vai pagar e as "
            "parcelas vão para o financeiro.")
        : QStringLiteral("Ao aprovar, as parcelas do pagamento vão para o financeiro.");
    return first
        + QStringLiteral("\n\nDepois de aprovado, sessões já realizadas e valores já pagos ficam travados, e qualquer "
                         "alteração exigirá justificativa registrada no histórico. Aprovar agora?");
}

const TreatmentPlanApi& plansApi() { return readProvider(treatmentPlanApiProvider); }

// Adapts a request that answers an object to the plain task sendMarked holds. The reply is left in
// `into`, which is shared so that it stays alive whichever side finishes first.
QCoro::Task<> keepReply(QCoro::Task<QJsonObject> request, std::shared_ptr<QJsonObject> into)
{
    auto reply = co_await std::move(request);
    *into = std::move(reply);
}

} // namespace

// Sends one write for `attempt` and rethrows its failure, so the dialog that asked for it can
// react. With a `busyId` the plan is marked busy first. A failure clears the mark, which lets the
// user try again; success leaves it set, and the caller clears it once its own follow-up is done.
template <typename Attempt, typename Call>
QCoro::Task<> PatientPlanActions::sendMarked(
    std::optional<QString> busyId, RetriedWrite<Attempt>& writes, Attempt attempt, Call call)
{
    const QPointer<PatientPlanActions> self(this);
    if (m_panel && busyId)
        m_panel->setBusyPlan(busyId);
    // Declared outside the block so that the task outlives the guards: they cover only the start
    // of the request. Held across the co_await, they would still be in place while unrelated code
    // ran on the event loop.
    std::optional<QCoro::Task<>> sending;
    {
        const RequestOwnerGuard owner(m_panel);
        const WriteActionGuard keys(writes.begin(attempt));
        sending.emplace(call());
    }
    try {
        co_await std::move(*sending);
    } catch (...) {
        // `writes` refers to a member of this object, so it must not be touched once the object is
        // gone. The exception is still rethrown below in that case.
        if (self) {
            writes.failed(attempt, std::current_exception());
            if (m_panel && busyId)
                m_panel->setBusyPlan(std::nullopt);
        }
        throw;
    }
}

// The panel is also the QObject parent, so it destroys this object with itself, possibly while one
// of the actions is waiting.
PatientPlanActions::PatientPlanActions(PatientTreatmentPlansPanel* panel)
    : QObject(panel)
    , m_panel(panel)
{
}

// Approves in up to four steps: confirm, read the attendances that could be linked, let the user
// tick them, then send. Once the plan is marked busy, each way out that still has a panel must go
// through `idle`, or the plan would stay busy.
QCoro::Task<> PatientPlanActions::approve(QJsonObject plan)
{
    const QPointer<PatientPlanActions> self(this);
    const QString id = actionPlanId(plan);
    if (m_panel->busyPlanId())
        co_return;
    auto confirming = confirmAction(m_panel,
        { .title = QStringLiteral("Aprovar plano"),
            .message = approvalQuestion(plan),
            .confirmLabel = QStringLiteral("Aprovar") });
    const bool confirmed = co_await std::move(confirming);
    // The busy plan is tested a second time because another action may have started while the
    // question was open.
    if (!confirmed || !self || !m_panel || m_panel->busyPlanId())
        co_return;
    // Busy from the answer on: a press while the attendances are read would start a second approval.
    m_panel->setBusyPlan(id);
    // `self` comes first in the test: `m_panel` is a member and cannot be read after this object
    // is destroyed.
    const auto idle = [self, this] {
        if (self && m_panel)
            m_panel->setBusyPlan(std::nullopt);
    };
    JsonList linkable;
    try {
        std::optional<QCoro::Task<JsonList>> asking;
        {
            const RequestOwnerGuard owner(m_panel);
            asking.emplace(plansApi().getPlanLinkableAppointments(id));
        }
        auto awaitedLinkable = co_await std::move(*asking);
        linkable = std::move(awaitedLinkable);
    } catch (...) {
        // Without the list the approval goes on without linking.
    }
    if (!self || !m_panel)
        co_return;
    QStringList linked;
    // An empty list, whether nothing can be linked or the reading failed, skips the dialog and
    // approves with no links.
    if (!linkable.isEmpty()) {
        auto choosing = showPlanLinkAttendanceDialog(m_panel, linkable);
        const std::optional<QStringList> chosen = co_await std::move(choosing);
        // None means the user gave up the approval. An empty list is a real answer, to approve
        // without linking, and goes on.
        if (!chosen || !self || !m_panel) {
            idle();
            co_return;
        }
        linked = *chosen;
    }
    // Taken from the plan as it was before approval, since the notice needs to know what it used
    // to be after the list has been read again.
    const bool wasQuote = planIsQuote(plan);
    // The ticked ids are part of the attempt, so the same plan approved with other ticks is a
    // different attempt. begin() and failed() must be given the same value.
    const PlanChange attempt { id, QJsonObject { { "link_appointment_ids", QJsonArray::fromStringList(linked) } } };
    try {
        std::optional<QCoro::Task<bool>> approving;
        {
            // approvePlanFillingPayments reads the current write attempt before its first wait. A
            // QCoro task runs up to that wait as soon as it is created, so it has to be created
            // while this guard is alive.
            const WriteActionGuard keys(m_approvalWrites.begin(attempt));
            approving.emplace(approvePlanFillingPayments(m_panel, id, linked));
        }
        const bool approved = co_await std::move(*approving);
        // False means the payments were given up or the panel closed: there is no notice and no
        // reload, and only the busy mark is cleared.
        if (approved && self && m_panel) {
            auto reloading = m_panel->load();
            co_await std::move(reloading);
            if (self && m_panel)
                AppNotice::info(m_panel,
                    wasQuote && m_panel->showsQuotes()
                        ? QStringLiteral("Orçamento aprovado: agora ele está em Tratamento.")
                        : QStringLiteral("Plano aprovado."));
        }
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (self) {
            m_approvalWrites.failed(attempt, error);
            readAgainIfLost(error);
        }
        // Every refusal is told: a plan left unapproved without a word reads as approved.
        if (self && m_panel)
            AppNotice::error(m_panel, writeFailureText(error, QStringLiteral("Não consegui aprovar o plano.")));
    }
    idle();
}

// When the outcome of a write is unknown, the service may have applied it, so the list is read
// again to show what really holds. Other errors leave the list alone. The reload is started and
// not awaited.
void PatientPlanActions::readAgainIfLost(std::exception_ptr error)
{
    if (m_panel && isOutcomeUnknown(error))
        m_panel->load();
}

// The list is read again only when the dialog reports that appointments were created.
QCoro::Task<> PatientPlanActions::scheduleWholePlan(QJsonObject plan)
{
    const QPointer<PatientPlanActions> self(this);
    auto scheduling
        = showSchedulePlanDialog(m_panel, m_panel->patientId(), actionPlanId(plan), readOptionalText(plan, u"title"));
    const bool created = co_await std::move(scheduling);
    if (created && self && m_panel)
        m_panel->load();
}

// Opens the editor as a route, "/planos/34/editar?template=false" for plan 34, and waits for the
// user to come back. The wait says nothing about saving, so the list is read again in either case.
QCoro::Task<> PatientPlanActions::edit(QJsonObject plan)
{
    const QPointer<PatientPlanActions> self(this);
    auto editing = pushAndWaitUntilBack(
        QStringLiteral("/planos/") + encodePathSegment(actionPlanId(plan)) + QStringLiteral("/editar?template=false"));
    co_await std::move(editing);
    if (!self || !m_panel)
        co_return;
    auto reloading = m_panel->load();
    co_await std::move(reloading);
}

// Changes the status in one of two ways. An approved plan needs a reason, so the reason dialog
// calls `send` itself; any other plan calls `send` at once with an empty reason. Both ways then
// reload the panel and report from the same reply.
QCoro::Task<> PatientPlanActions::editStatus(QJsonObject plan)
{
    const QPointer<PatientPlanActions> self(this);
    auto asking = askPlanStatus(m_panel, plan);
    const std::optional<PlanStatusAnswer> chosen = co_await std::move(asking);
    if (!chosen || !self || !m_panel)
        co_return;
    const QString id = actionPlanId(plan);
    // The reason dialog hands back only whether and why the change was sent, so the service's
    // reply travels through this shared object to the notice at the end.
    const auto reply = std::make_shared<QJsonObject>();
    const auto send = [this, id, answer = *chosen, reply](QString reason) {
        QJsonObject body { { "status", answer.status } };
        // The body holds only what applies: "cancelled" with a reason carries `status`,
        // `justification` and `open_receivables`, while "active" without a reason carries `status`
        // alone.
        if (!reason.isEmpty())
            body.insert(QStringLiteral("justification"), reason);
        if (answer.status == u"cancelled" || answer.status == u"interrupted")
            body.insert(QStringLiteral("open_receivables"), answer.openReceivables);
        // The whole body identifies the attempt, so a retry with a reworded reason is a different
        // attempt from the one before.
        const PlanChange attempt { id, body };
        // No busy id is passed, so a status change does not mark the plan busy.
        return sendMarked(std::nullopt, m_statusWrites, attempt,
            [id, body, reply] { return keepReply(plansApi().updateTreatmentPlan(id, body), reply); });
    };
    const QString context = QStringLiteral("Erro ao mudar o status do plano");
    try {
        if (planIsApproved(plan)) {
            // The reason's dialog sends the change itself: a refusal keeps it open with the reason typed.
            auto justifying = askPlanReasonAndSend(m_panel, planJustificationQuestion(), context, send);
            const PlanReasonSent sent = co_await std::move(justifying);
            // Without a reason the dialog was left and no change was confirmed. If an answer was
            // lost on the way, the change may still have been applied, so the list is read again.
            if (!sent.reason) {
                if (sent.unconfirmed && self && m_panel)
                    m_panel->load();
                co_return;
            }
        } else {
            auto sending = send(QString());
            co_await std::move(sending);
        }
        if (!self || !m_panel)
            co_return;
        auto reloading = m_panel->load();
        co_await std::move(reloading);
        if (self && m_panel)
            AppNotice::info(m_panel, planStatusUpdatedNotice(readInt(*reply, u"cancelled_receivables")));
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (self)
            readAgainIfLost(error);
        if (self && m_panel)
            AppNotice::error(m_panel, errorNotice(context, error));
    }
}

// Asks for a reason and moves the plan to the deleted ones through sendDeletion, which the dialog
// calls on confirmation. The list is read again after a success, and also when the user left the
// dialog with the outcome unknown.
QCoro::Task<> PatientPlanActions::remove(QJsonObject plan)
{
    const QPointer<PatientPlanActions> self(this);
    const QString id = actionPlanId(plan);
    // The dialog sends the deletion itself: a refusal keeps it open with the reason typed.
    const auto send = [this, id](QString reason) { return sendDeletion(id, std::move(reason)); };
    PlanReasonQuestion question { .title = QStringLiteral("Excluir plano"),
        .label = QStringLiteral("Motivo da exclusão"),
        .note = QStringLiteral("O plano não é apagado: fica em Excluídos e pode ser restaurado."),
        .confirmLabel = QStringLiteral("Excluir"),
        .minimumLength = 10,
        .width = 760,
        .growsWithWindow = true,
        .dialogKey = planDeletionDialogKey,
        .destructive = true };
    const QString context = QStringLiteral("Erro ao excluir plano");
    try {
        auto asking = askPlanReasonAndSend(m_panel, std::move(question), context, send);
        const PlanReasonSent sent = co_await std::move(asking);
        if (self && m_panel && sent.reason) {
            AppNotice::info(m_panel, QStringLiteral("Plano movido para os excluídos."));
            auto reloading = m_panel->load();
            co_await std::move(reloading);
        } else if (self && m_panel && sent.unconfirmed) {
            // Left after a lost answer: the plan may be in the trash already.
            m_panel->load();
        }
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (self)
            readAgainIfLost(error);
        if (self && m_panel)
            AppNotice::error(m_panel, errorNotice(context, error));
    }
    // sendMarked leaves the plan busy after a success, so the mark is cleared here, once the list
    // has been read again.
    if (self && m_panel)
        m_panel->setBusyPlan(std::nullopt);
}

// The plan is marked busy while the deletion is under way. The reason belongs to the attempt as
// well as to the call, so both must be given the same text.
QCoro::Task<> PatientPlanActions::sendDeletion(QString id, QString reason)
{
    const PlanChange attempt { id, QJsonObject { { "justification", reason } } };
    return sendMarked(id, m_deleteWrites, attempt, [id, reason] { return plansApi().deleteTreatmentPlan(id, reason); });
}

// Sends at once, with no question first. It does not go through sendMarked, because that clears
// the busy mark as soon as a request fails; here the mark stays until the very end.
QCoro::Task<> PatientPlanActions::restore(QJsonObject plan)
{
    const QPointer<PatientPlanActions> self(this);
    const QString id = actionPlanId(plan);
    // Busy until the trash is read again, so the plan restored is never offered a second time.
    const PlanChange attempt { id, {} };
    m_panel->setBusyPlan(id);
    try {
        std::optional<QCoro::Task<QJsonObject>> restoring;
        {
            // Both guards end with the block, before the wait, as in sendMarked.
            const RequestOwnerGuard owner(m_panel);
            const WriteActionGuard keys(m_restoreWrites.begin(attempt));
            restoring.emplace(plansApi().restoreTreatmentPlan(id));
        }
        co_await std::move(*restoring);
        if (self && m_panel) {
            AppNotice::info(m_panel, QStringLiteral("Plano restaurado."));
            auto reloading = m_panel->load();
            co_await std::move(reloading);
        }
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (self) {
            m_restoreWrites.failed(attempt, error);
            readAgainIfLost(error);
        }
        if (self && m_panel)
            AppNotice::error(m_panel, errorNotice(QStringLiteral("Erro ao restaurar plano"), error));
    }
    if (self && m_panel)
        m_panel->setBusyPlan(std::nullopt);
}

// Copies the plan as a template under the name typed. The patient's own list is not read again,
// neither after a success nor after a failure.
QCoro::Task<> PatientPlanActions::saveAsTemplate(QJsonObject plan)
{
    const QPointer<PatientPlanActions> self(this);
    const QString id = actionPlanId(plan);
    // The name's dialog sends the copy itself: a refusal keeps it open with the name typed.
    const auto send = [this, id](QString name) {
        // Plan and name together identify the attempt, so another name for the same plan is a
        // different attempt. discardValue drops the reply, which nothing here uses.
        return sendMarked(id, m_templateWrites, TemplateSave { id, name },
            [id, name] { return discardValue(plansApi().duplicateTreatmentPlan(id, name)); });
    };
    try {
        auto asking = askPlanTemplateNameAndSend(m_panel, readText(plan, u"title"), send);
        const PlanReasonSent sent = co_await std::move(asking);
        // `reason` is the field the shared dialog result uses for the text typed; here it holds
        // the template's name.
        if (self && m_panel && sent.reason)
            AppNotice::info(m_panel,
                QStringLiteral("Modelo \"%1\" salvo. Já aparece ao criar plano em qualquer paciente.")
                    .arg(*sent.reason));
    } catch (...) {
        // Every failure is told, not only the service's refusals.
        if (self && m_panel)
            AppNotice::error(
                m_panel, writeFailureText(std::current_exception(), QStringLiteral("Erro ao salvar modelo.")));
    }
    if (self && m_panel)
        m_panel->setBusyPlan(std::nullopt);
}

// Shows the plan's PDF in the print preview. The variant depends on the plan, on `internal` and on
// whether the user may see money, and it decides the layout, the titles and whether prices are
// asked about.
QCoro::Task<> PatientPlanActions::exportPdf(QJsonObject plan, bool internal)
{
    const QPointer<PatientPlanActions> self(this);
    const PlanExportVariant variant = planExportVariant(plan, internal, m_panel->rights().seesMoney);
    std::optional<QString> prices;
    // When the variant does not ask, `prices` stays empty and is passed on that way. When it does
    // ask, no answer cancels the export.
    if (variant.askPrices) {
        auto asking = askQuotePrices(m_panel);
        auto awaitedPrices = co_await std::move(asking);
        prices = std::move(awaitedPrices);
        if (!prices || !self || !m_panel)
            co_return;
    }
    PrintPreviewOptions options;
    options.showPrintTemplateSelector = false;
    options.plainTitle = true;
    // The preview makes a safe file name of it.
    options.downloadTitle = variant.downloadTitle;
    const QString id = actionPlanId(plan);
    const std::optional<QString> layout = variant.layout;
    // The loader owns copies of its values because the preview may call it after this function has
    // moved on. Its argument is ignored, as the template selector is turned off above.
    auto showing = DocumentPrintPreviewDialog::show(
        m_panel,
        [id, layout, prices](
            std::optional<QString>) { return plansApi().getTreatmentPlanExportPdf(id, layout, prices); },
        variant.title, options);
    co_await std::move(showing);
}

// For patient 12 and plan 34 this opens "/agenda?patient=12&plan=34". Both ids are encoded so that
// a special character cannot break the query.
void PatientPlanActions::bookSessions(const QJsonObject& plan)
{
    readProvider(appRouterProvider)
        .go(QStringLiteral("/agenda?patient=") + encodeQueryComponent(m_panel->patientId()) + QStringLiteral("&plan=")
            + encodeQueryComponent(actionPlanId(plan)));
}

void PatientPlanActions::openSchedulePdf(const QJsonObject& plan)
{
    showPlanSchedulePdf(m_panel, actionPlanId(plan), readText(plan, u"title"));
}

// The task carries a route back to the patient's plans tab, so whoever receives it can open the
// plan from there.
void PatientPlanActions::notify(const QJsonObject& plan)
{
    if (!m_panel)
        return;
    QuickTaskOptions options;
    options.initialTitle = QStringLiteral("Plano: ") + readText(plan, u"title");
    options.origin = QJsonObject { { "route", patientPlansTabPath(m_panel->patientId()) },
        { "label", QStringLiteral("Ver plano de acompanhamento") } };
    showQuickTaskDialog(m_panel, std::move(options));
}

// Starts the chosen action without awaiting it. The coroutines take the plan by value, so they
// keep their own copy after this reference has ended. A value that is not listed does nothing.
void PatientPlanActions::runMenuEntry(const QJsonObject& plan, const QString& value)
{
    if (value == u"edit")
        edit(plan);
    else if (value == u"pdf")
        exportPdf(plan, false);
    else if (value == u"pdf_internal")
        exportPdf(plan, true);
    else if (value == u"schedule")
        openSchedulePdf(plan);
    else if (value == u"status")
        editStatus(plan);
    else if (value == u"template")
        saveAsTemplate(plan);
    else if (value == u"delete")
        remove(plan);
}

} // namespace oravela

#include "moc_patient_plan_actions.cpp"
