/*
 * Loads what the lead editor offers, shows it as a form and saves the changes.
 * `showCrmEditLeadDialog` is the way in: it waits for members, stages and open quotes before it
 * builds the dialog, which then fetches no lists itself. `m_opened` keeps the values the form
 * started from; on saving, `values` gathers the current ones and both go into the request body.
 * Status, loss reason and responsible live in members rather than being read from their widgets,
 * because a choice may need a second answer or may not be in the list.
 */
#include "features/crm/widgets/crm_lead_editor_dialog.h"

#include "core/api/access_member/access_member_api.h"
#include "core/api/crm/crm_api.h"
#include "core/api/crm_funnel/crm_funnel_api.h"
#include "core/api/treatment_plan/treatment_plan_api.h"
#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/routing/app_router.h"
#include "core/routing/route_location.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/time/clinic_clock.h"
#include "core/utils/app_masks.h"
#include "core/utils/member_options.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/data/app_interactive_list_row.h"
#include "core/widgets/dialogs/form_dialog_end.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_date_field.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/fields/form_validation.h"
#include "core/widgets/fields/input_formatter_binding.h"
#include "core/widgets/fields/text_area_lines.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/select/app_select_field.h"
#include "features/crm/crm_dialogs.h"
#include "features/crm/crm_format.h"
#include "features/crm/widgets/crm_stage_choice.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>
#include <QVariant>

#include <memory>

namespace oravela {

// `m_opened` is read from `m_lead`, and the three members after it from `m_opened`. Members are
// initialized in the order the class declares them, so the declarations must keep this order too.
CrmLeadEditorDialog::CrmLeadEditorDialog(QWidget* context, CrmLeadEditorInputs inputs)
    : AppFormDialog(context, QStringLiteral("Editar lead"))
    , m_lead(std::move(inputs.lead))
    , m_members(std::move(inputs.members))
    , m_stages(std::move(inputs.stages))
    , m_quotes(std::move(inputs.openQuotes))
    , m_opened(crmLeadEditValues(m_lead))
    , m_statusValue(m_opened.status)
    , m_lostReason(m_opened.lostReason)
    , m_responsibleId(m_opened.responsibleId)
{
    setObjectName(QStringLiteral("crmLeadEditorDialog"));
    QPushButton* call = makeTextButton(QStringLiteral("Registrar ligação"));
    call->setObjectName(QStringLiteral("crmEditorCall"));
    call->setIcon(themedIcon(QStringLiteral("call"), palette().color(QPalette::ButtonText)));
    // The call dialog gets the lead as it was handed to the editor, without edits still waiting in
    // the fields. Its result is not needed here, hence the empty callback.
    connect(
        call, &QPushButton::clicked, this, [this] { whileAlive(this, showCrmCallDialog(this, m_lead), [](bool) {}); });
    fields()->addFullWidthField(call);
    m_name = addLine(QStringLiteral("Nome"), QStringLiteral("crmEditorName"), m_opened.name);
    m_email = addLine(QStringLiteral("E-mail"), QStringLiteral("crmEditorEmail"), m_opened.email);
    // The phone starts empty and gets its text only after the formatter is installed, so the
    // formatter is in place before the first value arrives. The amount below follows the same
    // order.
    m_phone = addLine(QStringLiteral("Telefone"), QStringLiteral("crmEditorPhone"), QString());
    installInputFormatter(m_phone, AppMasks::phone());
    m_phone->setText(m_opened.phone);
    m_value
        = addLine(QStringLiteral("Valor (R$)"), QStringLiteral("crmEditorValue"), QString(), QStringLiteral("0,00"));
    installInputFormatter(m_value, AppMasks::currency());
    m_value->setText(m_opened.valueText);
    m_source = addLine(QStringLiteral("Origem"), QStringLiteral("crmEditorSource"), m_opened.source);
    addStatusField();
    addCloseDateField();
    // Without stages, for instance after a failed load, the form has no stage field and `values`
    // keeps the stage the lead was opened with.
    if (!m_stages.isEmpty())
        addStageField();
    addResponsibleField();
    m_notes = new QPlainTextEdit(m_opened.notes);
    m_notes->setObjectName(QStringLiteral("crmEditorNotes"));
    keepTextAreaLines(m_notes, 3, 3);
    fields()->addFullWidthField(new AppFieldFrame(QStringLiteral("Notas"), m_notes));
    if (!m_quotes.isEmpty())
        addQuotes();

    QPushButton* cancel = makeTextButton(QStringLiteral("Cancelar"));
    QPushButton* save = makeFilledButton(QStringLiteral("Salvar"));
    save->setObjectName(QStringLiteral("crmEditorSave"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(save, &QPushButton::clicked, this, &CrmLeadEditorDialog::save);
    setActions({ cancel, save });
    m_saveAction = new SaveAction(this, save, QStringLiteral("Erro ao salvar lead"));
    m_saveAction->setFailureNoticeType(AppNoticeType::info);
    // Every field, and the quotes that leave the dialog: a change made meanwhile would not be sent.
    m_saveAction->lockWhileSaving({ cancel, call, m_name, m_email, m_phone, m_value, m_source, m_status, m_reason,
        m_closeDate, m_stage, m_responsible, m_notes, m_quoteLinks });
}

// Builds one text field with its frame and adds it to the form. The validator is picked by object
// name, so renaming `crmEditorName` in the constructor alone would drop the required check from
// the field.
QLineEdit* CrmLeadEditorDialog::addLine(
    const QString& label, const QString& name, const QString& text, const QString& hint)
{
    auto* edit = new QLineEdit(text);
    edit->setObjectName(name);
    edit->setPlaceholderText(hint);
    auto* frame = new AppFieldFrame(label, edit);
    if (name == u"crmEditorName")
        frame->setValidator([edit]() { return crmLeadRequiredFieldError(edit->text()); });
    fields()->addField(frame);
    return edit;
}

void CrmLeadEditorDialog::addStatusField()
{
    m_status = new AppSelectField(QStringLiteral("Status"));
    m_status->setObjectName(QStringLiteral("crmEditorStatus"));
    QList<AppSelectOption> options;
    for (const QString& status : crmStatuses())
        options.append(labeledValueOption(crmStatusLabel(status), status));
    m_status->setOptions(options);
    // Set before the connection below, so that opening a lead that is already lost cannot run
    // `chooseStatus` and ask for a reason at once.
    m_status->setValue(m_statusValue);
    connect(m_status, &AppSelectField::valueChanged, this,
        [this](const QVariant& value) { chooseStatus(value.toString()); });
    fields()->addField(m_status);
    m_reason = makeTextButton(QString());
    m_reason->setObjectName(QStringLiteral("crmEditorLossReason"));
    connect(m_reason, &QPushButton::clicked, this, [this] { askLossReason(false); });
    fields()->addField(m_reason);
    // Comes last because it needs `m_reason` to exist; it also decides whether the button is
    // visible on opening.
    showLossReason();
}

// Takes over every status at once except lost, which has to go through the reason question first.
// Leaving lost hides the reason but does not clear `m_lostReason`.
void CrmLeadEditorDialog::chooseStatus(const QString& status)
{
    if (status == u"lost") {
        // The select goes back to what holds until a reason came.
        m_status->setValue(m_statusValue);
        askLossReason(true);
        return;
    }
    m_statusValue = status;
    showLossReason();
}

// With `changingStatus` the answer also makes the lead lost; without it, from the reason button,
// only the text changes. Example: an open lead is set to lost and the question is cancelled, so
// `m_statusValue` is still open and nothing else changes.
void CrmLeadEditorDialog::askLossReason(bool changingStatus)
{
    // One question at a time: a further request while the dialog is up is dropped, and the flag is
    // cleared as soon as an answer or a cancel arrives.
    if (m_askingReason)
        return;
    m_askingReason = true;
    whileAlive(this, showCrmLossReasonDialog(this), [this, changingStatus](std::optional<QString> reason) {
        m_askingReason = false;
        // Tests whether there was an answer, not whether it has text: an empty reason would still
        // be accepted and be shown as "Não informado".
        if (!reason)
            return;
        if (changingStatus)
            m_statusValue = QStringLiteral("lost");
        m_lostReason = *reason;
        // The status has to be stored before the select shows it. The select must not report this
        // as a new choice, since `chooseStatus` would then ask for the reason again.
        m_status->setValue(m_statusValue);
        showLossReason();
    });
}

void CrmLeadEditorDialog::showLossReason()
{
    const bool lost = m_statusValue == u"lost";
    m_reason->setVisible(lost);
    const QString reason = m_lostReason.value_or(QString());
    m_reason->setText(QStringLiteral("Motivo: ") + (reason.isEmpty() ? QStringLiteral("Não informado") : reason)
        + QStringLiteral(" · Alterar"));
}

void CrmLeadEditorDialog::addCloseDateField()
{
    m_closeDate = new AppDateField(QStringLiteral("Previsão de fechamento"));
    m_closeDate->setObjectName(QStringLiteral("crmEditorCloseDate"));
    m_closeDate->setHint(QStringLiteral("Selecionar data"));
    m_closeDate->setClearTip(QStringLiteral("Limpar data"));
    const QDate today = readProvider(clinicClockProvider).today();
    // The limits follow the clinic's clock, not the computer's. They run from 1 January of last
    // year to 1 January five years ahead, so the rest of that fifth year cannot be picked.
    m_closeDate->setLimits(QDate(today.year() - 1, 1, 1), QDate(today.year() + 5, 1, 1));
    m_closeDate->setValue(m_opened.closeDate.value_or(QDate()));
    // Hands the field the stored text as it stands, so a date that could not be read does not look
    // like a lead without one.
    if (m_opened.unreadableCloseDate)
        m_closeDate->setUnreadText(readText(m_lead, u"expected_close_date"));
    fields()->addField(m_closeDate);
}

void CrmLeadEditorDialog::addStageField()
{
    m_stage = new AppSelectField(QStringLiteral("Estágio"));
    m_stage->setObjectName(QStringLiteral("crmEditorStage"));
    // The helper gets the select, the stages and the opening stage; from then on the dialog only
    // asks it for `chosen()` when the values are gathered.
    m_stageChoice = new CrmStageChoice(m_stage, m_stages, m_opened.stageId, this);
    fields()->addField(m_stage);
}

void CrmLeadEditorDialog::addResponsibleField()
{
    m_responsible = new AppSelectField(QStringLiteral("Responsável"));
    m_responsible->setObjectName(QStringLiteral("crmEditorResponsible"));
    m_responsible->setOptions(memberSelectOptions(m_members));
    if (m_responsibleId) {
        // A responsible the list lacks (or a list that failed) stays the lead's until someone else is chosen.
        const QString shown = readText(readMap(m_lead, u"assigned_user"), u"name");
        // Without a name the id stands in for it: a responsible with id 42 is shown as
        // "Responsável 42".
        m_responsible->setPlaceholder(shown.isEmpty() ? QStringLiteral("Responsável %1").arg(*m_responsibleId) : shown);
    }
    m_responsible->setValue(m_responsibleId ? QVariant(*m_responsibleId) : QVariant());
    // Connected after the opening value is set, so `m_responsibleId` changes only after that. A
    // null or empty choice becomes no responsible.
    connect(m_responsible, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        const QString id = value.isNull() ? QString() : value.toString();
        m_responsibleId = id.isEmpty() ? std::nullopt : std::optional<QString>(id);
    });
    fields()->addField(m_responsible);
}

// Adds one clickable row per open quote. The block is kept in `m_quoteLinks` so that a running
// save can lock it, because a click on a row closes the dialog.
void CrmLeadEditorDialog::addQuotes()
{
    auto* block = new QWidget;
    block->setObjectName(QStringLiteral("crmEditorQuotes"));
    m_quoteLinks = block;
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 4, 0, 0);
    column->setSpacing(4);
    auto* title = new QLabel(QStringLiteral("Orçamentos em aberto"), block);
    title->setProperty("textRole", QStringLiteral("title"));
    column->addWidget(title);
    const AppColorsExt& colors = appColors();
    for (const QJsonObject& quote : m_quotes) {
        const QString name = readText(quote, u"title");
        auto* icon = new QLabel(block);
        icon->setPixmap(iconPixmap(u"request_quote", colors.sage700, 20));
        auto* open = new QLabel(block);
        open->setPixmap(iconPixmap(u"open_in_new", colors.inkMuted, 18));
        auto* entry = new AppInteractiveListRow(
            makeWrappedLabel(name.isEmpty() ? QStringLiteral("Orçamento") : name, block), open, block);
        entry->setObjectName(QStringLiteral("crmEditorQuote"));
        entry->setLeading(icon);
        entry->setSubtitle(makeWrappedLabel(crmQuoteSummary(quote), block, "caption"));
        entry->setClickable(true);
        entry->setToolTip(QStringLiteral("Abrir no prontuário"));
        // The row's handler keeps its own copy of the quote, since the loop variable is gone by
        // the time of the click.
        connect(entry, &AppInteractiveListRow::clicked, this, [this, quote] { openQuote(quote); });
        column->addWidget(entry);
    }
    fields()->addFullWidthField(block);
}

// Leaves the editor without saving and goes to the plan in the patient's record. With patient 7
// and plan 12 the path is /pacientes/7/prontuario?tab=planos&plan=12. The patient's id is encoded
// as a path segment and the plan's as a query value, as the two have different rules.
void CrmLeadEditorDialog::openQuote(const QJsonObject& quote)
{
    const QString patientId = jsonIdAsString(m_lead.value(u"converted_patient_id")).value_or(QString());
    const QString planId = crmLeadId(quote);
    const QString path = QStringLiteral("/pacientes/") + encodePathSegment(patientId)
        + QStringLiteral("/prontuario?tab=planos&plan=") + encodeQueryComponent(planId);
    // The path is complete before the dialog closes, so nothing after this line reads the dialog
    // or the quote.
    closeWith(false);
    readProvider(appRouterProvider).go(path);
}

// Starts from a copy of `m_opened`, so whatever the form does not show keeps its opening value and
// does not look edited.
CrmLeadEditValues CrmLeadEditorDialog::values() const
{
    CrmLeadEditValues values = m_opened;
    values.name = m_name->text();
    values.email = m_email->text();
    values.phone = formattedFieldValue(m_phone);
    values.source = m_source->text();
    values.notes = m_notes->toPlainText();
    values.valueText = m_value->text();
    values.responsibleId = m_responsibleId;
    if (m_stageChoice)
        values.stageId = m_stageChoice->chosen();
    values.status = m_statusValue;
    values.lostReason = m_lostReason;
    // An empty date field gives an invalid date, which is turned into no date here.
    const QDate close = m_closeDate->value();
    values.closeDate = close.isValid() ? std::optional<QDate>(close) : std::nullopt;
    return values;
}

void CrmLeadEditorDialog::save()
{
    // Said on every press, beside the error the field keeps under it.
    if (const std::optional<QString> nameError = crmLeadRequiredFieldError(m_name->text()))
        AppNotice::info(this, *nameError);
    // Checks all the fields, so a blank name stops here too, after its notice.
    if (!validateAndScrollToFirstError(fields()))
        return;
    const QJsonObject body = crmLeadUpdateBody(m_opened, values());
    const QString id = crmLeadId(m_lead);
    const CrmApi& crm = readProvider(crmApiProvider);
    // The action works on its own copies of id and body, so later changes in the fields cannot
    // reach the request. `crm` is held by reference and must outlive the call.
    m_saveAction->run([&crm, id, body] { return discardValue(crm.updateCrmLead(id, body)); });
}

// The flag is shared, so whoever runs the dialog can still read it after the dialog is destroyed.
std::shared_ptr<const bool> CrmLeadEditorDialog::answerLost() const { return m_saveAction->answerLost(); }

namespace {

// Set on the caller while one of its leads is read for the editor or edited: the editor waits for the service
// before it shows, and a second click meanwhile opens no second one.
constexpr char editingCrmLead[] = "editingCrmLead";

// The lists the editor offers; what fails stays empty, told once.
QCoro::Task<CrmLeadEditorInputs> crmEditorInputs(QPointer<QWidget> view, QJsonObject lead)
{
    // Filled step by step, so a failure keeps what was loaded before it. Members and stages share
    // one try block: when the members fail, the stages are not requested and both lists stay
    // empty.
    CrmLeadEditorInputs inputs;
    inputs.lead = lead;
    try {
        QCoro::Task<JsonList> members = readProvider(accessMemberApiProvider).getMembers();
        auto awaitedMembers = co_await std::move(members);
        inputs.members = std::move(awaitedMembers);
        QCoro::Task<JsonList> stages = readProvider(crmFunnelApiProvider).getCrmStages();
        auto awaitedStages = co_await std::move(stages);
        inputs.stages = std::move(awaitedStages);
    } catch (...) {
        // The widget may have been destroyed during the wait, which leaves the QPointer null and
        // nowhere to show the notice.
        if (view)
            AppNotice::info(view, errorNotice(QStringLiteral("Erro ao carregar membros"), std::current_exception()));
    }
    // Quotes belong to a patient, so they are requested only for a lead that was converted into
    // one.
    const std::optional<QString> patientId = jsonIdAsString(lead.value(u"converted_patient_id"));
    if (patientId && !patientId->isEmpty()) {
        try {
            QCoro::Task<QJsonObject> quotes = readProvider(treatmentPlanApiProvider).getPatientOpenQuotes(*patientId);
            const QJsonObject answer = co_await std::move(quotes);
            inputs.openQuotes = readList(answer, u"quotes");
        } catch (...) {
            // Without its quotes the editor still edits the lead.
        }
    }
    co_return inputs;
}

} // namespace

// Gives false when an editor is already under way for this widget, when the widget disappears
// during loading, or when the form ends as `left`; every other end gives true. The caller must
// pass a widget that exists, as it is read at once.
QCoro::Task<bool> showCrmEditLeadDialog(QWidget* context, QJsonObject lead)
{
    if (context->property(editingCrmLead).toBool())
        co_return false;
    QPointer<QWidget> view(context);
    // Set before the first wait, so a second click already finds it. It is kept per widget, so an
    // editor opened from another widget is not held back.
    context->setProperty(editingCrmLead, true);
    // Clears the mark on every way out, exceptions included, and only if the widget still exists.
    const auto done = qScopeGuard([view] {
        if (view)
            view->setProperty(editingCrmLead, false);
    });
    QCoro::Task<CrmLeadEditorInputs> loading = crmEditorInputs(view, std::move(lead));
    CrmLeadEditorInputs inputs = co_await std::move(loading);
    // Without its parent widget there is nothing to show the editor on, so the loaded lists are
    // dropped.
    if (!view)
        co_return false;
    auto* dialog = new CrmLeadEditorDialog(view, std::move(inputs));
    QCoro::Task<FormDialogEnd> asking = runFormDialog(dialog, CrmLeadEditorDialog::dialogKey, dialog->answerLost());
    const FormDialogEnd end = co_await std::move(asking);
    co_return end != FormDialogEnd::left;
}

} // namespace oravela

#include "moc_crm_lead_editor_dialog.cpp"
