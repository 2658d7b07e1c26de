/*
 * Lets the user write a treatment plan or a plan template step by step and stores it with the
 * service, either as a page of its own or inside a host that passes m_onSaved. The steps share one
 * PlanEditor: open() fills it from the saved record and then from the local draft, goToStep()
 * shows one step, and refreshFrame() derives the header and buttons from its state. A timer keeps
 * a draft on this computer until a save is complete. save() runs in a fixed order: checks, reason,
 * plan, payments, then the draft is dropped and the screen left. open() and save() can outlive the
 * widget, so they test a QPointer after an await before touching members.
 */
#include "features/treatment_plans/screens/treatment_plan_form_screen.h"

#include "core/api/patient/patient_api.h"
#include "core/api/request_failure.h"
#include "core/api/treatment_plan/treatment_plan_api.h"
#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/diagnostics/error_message.h"
#include "core/navigation/session_identity.h"
#include "core/routing/app_router.h"
#include "core/routing/patient_paths.h"
#include "core/service_files/draft_autosaver.h"
#include "core/state/provider_scope.h"
#include "core/storage/editor_draft.h"
#include "core/theme/app_breakpoints.h"
#include "core/theme/app_colors.h"
#include "core/time/app_clock.h"
#include "core/utils/after_next_frame.h"
#include "core/utils/money_text.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/dialogs/app_dialog.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/foundation/busy_button_icon.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/foundation/glide_to_end.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/empty_state.h"
#include "core/widgets/page/page_header.h"
#include "core/widgets/page/page_scaffold.h"
#include "features/recording/recording_controller.h"
#include "features/treatment_plans/models/plan_editor.h"
#include "features/treatment_plans/models/plan_protocol.h"
#include "features/treatment_plans/models/plan_record_reader.h"
#include "features/treatment_plans/models/plan_record_writer.h"
#include "features/treatment_plans/models/plan_step_validation.h"
#include "features/treatment_plans/services/plan_catalogue_loader.h"
#include "features/treatment_plans/services/plan_procedure_compositions.h"
#include "features/treatment_plans/utils/treatment_plan_navigation.h"
#include "features/treatment_plans/widgets/locked_plan_items_notice.h"
#include "features/treatment_plans/widgets/plan_composition_step.h"
#include "features/treatment_plans/widgets/plan_information_step.h"
#include "features/treatment_plans/widgets/plan_payment_step.h"
#include "features/treatment_plans/widgets/plan_pricing_step.h"
#include "features/treatment_plans/widgets/plan_protocol_step.h"
#include "features/treatment_plans/widgets/plan_reason_dialog.h"
#include "features/treatment_plans/widgets/plan_steps_header.h"
#include "features/treatment_plans/widgets/plan_widget_parts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace oravela {

namespace {

// The signed-in user and clinic go into the key, so the same draft key gives separate stored
// drafts to two users, or to one user in two clinics.
QString planFormStorageKey(const QString& draftKey)
{
    return EditorDraft::storageKey(userAndClinicKey(readProvider(authProvider).user()), draftKey);
}

// The record is the reply's "plan" when that is a map, else the reply itself.
QJsonObject planOfReply(const QJsonObject& reply)
{
    return reply.value(u"plan").isObject() ? reply.value(u"plan").toObject() : reply;
}

// The order of the tests matters: a stored draft being completed is also an edit, so
// completingDraft has to be asked first or its button would read "Salvar alterações".
QString planMainLabel(const PlanEditor& editor)
{
    if (editor.state().completingDraft)
        return QStringLiteral("Concluir plano");
    if (editor.editing())
        return QStringLiteral("Salvar alterações");
    return editor.isTemplate() ? QStringLiteral("Criar modelo") : QStringLiteral("Criar plano");
}

} // namespace

// A set m_onSaved means a host shows this editor and is told the outcome; without it the screen is
// a page and navigates by itself. The parameters are moved into members first, so m_editor and
// m_draftKey read m_inputs and depend on it being declared ahead of them.
TreatmentPlanFormScreen::TreatmentPlanFormScreen(TreatmentPlanFormInputs inputs, PlanFormSaved onSaved, QWidget* parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs))
    , m_onSaved(std::move(onSaved))
    , m_editor(new PlanEditor(m_inputs, this))
    , m_compositions(new PlanProcedureCompositions(this))
    , m_draftKey(planDraftKey(m_inputs))
{
    setObjectName(QStringLiteral("treatmentPlanFormScreen"));
    // Kept on this computer only: the plan editor has no copy at the service.
    m_autosaver = new DraftAutosaver(planFormStorageKey(m_draftKey), std::nullopt, this);
    buildFrame();
    connect(m_editor, &PlanEditor::busyChanged, this, &TreatmentPlanFormScreen::refreshFrame);
    // Of the editor's data the frame shows the patient's name and labels that follow the plan's
    // kind, so edits of plain fields don't need a redraw here.
    connect(m_editor, &PlanEditor::changed, this, [this](PlanChange what) {
        if (what == PlanChange::patient || what == PlanChange::everything)
            refreshFrame();
    });
    // Loading begins after the constructor has returned, with the frame already built and showing
    // its loading status.
    afterNextFrame(this, [this] { open(); });
}

// The timer goes first so that no tick can reach a disposed autosaver. The editor is a child
// object and is deleted by QObject's destructor after this body, so its state can still be read
// here. After a completed save m_autosaver is null and nothing is written, which keeps a finished
// plan from leaving a draft behind.
TreatmentPlanFormScreen::~TreatmentPlanFormScreen()
{
    m_autosave.reset();
    // What was typed since the last write is kept for the next opening.
    if (m_autosaver) {
        writeDraft();
        m_autosaver->dispose();
    }
}

QString TreatmentPlanFormScreen::draftStorageKey() const { return planFormStorageKey(m_draftKey); }

void TreatmentPlanFormScreen::buildFrame()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scaffold = new PageScaffold(this);
    layout->addWidget(m_scaffold);
    m_header = new PageHeader(planFormTitle(m_inputs));
    auto* action = m_onSaved ? new AppIconButton(AppIconKind::close, QStringLiteral("Fechar"))
                             : new AppIconButton(AppIconKind::chevronLeft, QStringLiteral("Voltar para planos"));
    if (!m_onSaved)
        action->setIconName(QStringLiteral("arrow_back"));
    action->setObjectName(QStringLiteral("planFormLeave"));
    connect(action, &AppIconButton::clicked, this, &TreatmentPlanFormScreen::leave);
    m_headerAction = action;
    m_header->setActions({ action });
    m_scaffold->setHeader(m_header);
    // The card has a scroll area of its own, so the step header and the button row stay in place
    // while a long step scrolls.
    m_scaffold->setScrollable(false);
    // Only the replacement text is set here. The editor is still built and loaded, and
    // showLoaded() decides between the two by the page status it sets.
    if (!userSeesValues(readProvider(authProvider).user().value_or(QJsonObject()))) {
        auto* locked = new EmptyState(QStringLiteral("Sem permissão para valores de venda"),
            QStringLiteral(
                "O plano de acompanhamento é montado com preço. Peça a quem administra a clínica para marcar "
                "\"ver valores de venda\" no seu perfil de acesso."));
        locked->setIconName(QStringLiteral("lock"));
        m_scaffold->setEmptyState(locked);
    }
    m_scaffold->setContent(buildEditorCard());
    m_scaffold->setStatus(PageStatus::loading);
}

// Builds the five steps at once and keeps them alive, so changing step only changes visibility and
// loses nothing typed.
QWidget* TreatmentPlanFormScreen::buildEditorCard()
{
    QWidget* card = makePlanCard(QStringLiteral("planFormCard"), m_scaffold->contentParent());
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(12);
    m_steps = new PlanStepsHeader(card);
    connect(m_steps, &PlanStepsHeader::stepRequested, this, &TreatmentPlanFormScreen::requestStep);
    column->addWidget(m_steps);
    m_scroll = new QScrollArea(card);
    m_scroll->setObjectName(QStringLiteral("planFormBody"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // One step shown at a time; the hidden ones take no room (a long schedule leaves no blank under a short step).
    m_stack = new QWidget(m_scroll->viewport());
    auto* steps = new QVBoxLayout(m_stack);
    steps->setContentsMargins(0, 0, 8, 0);
    // Inside a host the steps are told that other pages cannot be reached, since going to one
    // would leave the host's flow.
    const bool pagesReachable = !m_onSaved;
    m_information = new PlanInformationStep(*m_editor, m_stack);
    m_composition = new PlanCompositionStep(*m_editor, *m_compositions, { .pagesReachable = pagesReachable }, m_stack);
    m_protocol = new PlanProtocolStep(*m_editor, *m_compositions, m_stack);
    m_pricing = new PlanPricingStep(*m_editor, m_stack);
    m_payment = new PlanPaymentStep(*m_editor, pagesReachable, m_stack);
    // The order here is the step number and has to match the list in goToStep(). All start hidden;
    // the first goToStep(), made by showLoaded(), reveals one.
    for (QWidget* step : QList<QWidget*> { m_information, m_composition, m_protocol, m_pricing, m_payment }) {
        steps->addWidget(step);
        step->hide();
    }
    connect(m_composition, &PlanCompositionStep::lineAppended, this, [this] {
        // Once laid out, the new line is at the end.
        glideToEnd(m_scroll);
    });
    m_scroll->setWidget(m_stack);
    column->addWidget(m_scroll, 1);
    column->addWidget(new DividerLine(card));
    column->addWidget(buildNavigation());
    return card;
}

QWidget* TreatmentPlanFormScreen::buildNavigation()
{
    // Created without a parent; the card's layout takes it over when buildEditorCard() adds the
    // returned widget.
    m_navigation = new QWidget;
    auto* row = new QHBoxLayout(m_navigation);
    row->setContentsMargins(0, 0, 0, 0);
    m_cancel = makeOutlinedButton(QStringLiteral("Cancelar"), m_navigation);
    m_cancel->setObjectName(QStringLiteral("planFormCancel"));
    connect(m_cancel, &QPushButton::clicked, this, &TreatmentPlanFormScreen::leave);
    row->addWidget(m_cancel);
    row->addStretch(1);
    m_back = makePlanIconButton(QStringLiteral("Voltar"), QStringLiteral("chevron_left"), false, m_navigation);
    m_back->setObjectName(QStringLiteral("planFormBack"));
    // On the first step this would ask for -1, which requestStep() refuses; the button is hidden
    // there as well.
    connect(m_back, &QPushButton::clicked, this, [this] { requestStep(m_step - 1); });
    row->addWidget(m_back);
    m_draft = makePlanIconButton(QStringLiteral("Salvar rascunho"), QStringLiteral("bookmark"), false, m_navigation);
    m_draft->setObjectName(QStringLiteral("planSaveDraft"));
    connect(m_draft, &QPushButton::clicked, this, [this] { save(true); });
    row->addWidget(m_draft);
    m_main = makePlanIconButton(QStringLiteral("Avançar"), QStringLiteral("chevron_right"), true, m_navigation);
    m_main->setObjectName(QStringLiteral("planFormMain"));
    m_mainBusy = new BusyButtonIcon(m_main, appColors().surface);
    // One button does both jobs: on any step before the last it moves on by one, checked by
    // requestStep(), and on the last it starts the full save. m_step is read at the click, so the
    // connection never has to be remade.
    connect(m_main, &QPushButton::clicked, this, [this] {
        if (m_step < planStepCount - 1)
            requestStep(m_step + 1);
        else
            save(false);
    });
    row->addWidget(m_main);
    if (!m_onSaved) {
        // The navigation row is the connection's context object, so the connection ends with the
        // widget whose margins the slot changes. The direct call after it covers a recording that
        // was already running when the screen opened.
        connect(&readProvider(recordingProvider), &Notifier::changed, m_navigation, [this] { keepClearOfRecording(); });
        keepClearOfRecording();
    }
    return m_navigation;
}

// The floating recording pill sits at the bottom right of the window while a recording is on or unfinished; a
// dialog has none over it.
void TreatmentPlanFormScreen::keepClearOfRecording()
{
    // On a page the right margin is 328 while the recording is active and 76 otherwise, never 0.
    // In a host this method isn't called and the row keeps the zero margins from
    // buildNavigation().
    const int margin = readProvider(recordingProvider).isActive() ? 328 : 76;
    m_navigation->layout()->setContentsMargins(0, 0, margin, 0);
}

// Recomputes the whole frame from the editor, m_step, m_saving and m_phoneWidth, so it can be
// called after a change to any of them without knowing what it was before.
void TreatmentPlanFormScreen::refreshFrame()
{
    const PlanEditor& editor = *m_editor;
    const bool busy = editor.isBusy();
    const std::optional<QJsonObject>& patient = editor.state().chosenPatient;
    const QString name = patient && !editor.isTemplate() ? readText(*patient, u"full_name").trimmed() : QString();
    // The id comes from the editor and not from m_inputs, because a plan created here gets its id
    // during save() and the title has to follow.
    m_header->setTitle(planFormTitle({ .planId = editor.planId(), .isTemplate = editor.isTemplate() }));
    m_header->setSubtitle(name.isEmpty() ? QString() : QStringLiteral("Paciente: ") + name);
    if (m_headerAction)
        m_headerAction->setEnabled(!busy);
    m_steps->setCurrent(m_step);
    m_steps->setLocked(busy);
    m_cancel->setEnabled(!busy);
    m_back->setVisible(m_step > 0);
    m_back->setEnabled(!busy);
    // Templates are never drafts; an edited plan saves as one only while it still is one.
    const bool canDraft = !editor.isTemplate() && (!editor.editing() || editor.state().completingDraft);
    m_draft->setVisible(canDraft);
    m_draft->setEnabled(!busy);
    m_main->setEnabled(!busy);
    const bool last = m_step == planStepCount - 1;
    m_main->setText(last ? planMainLabel(editor) : QStringLiteral("Avançar"));
    refreshNavigationWidth();
    // The check turns into a progress circle while the plan it saves is on its way (not a draft's save).
    const bool turning = m_saving && !m_savingDraft;
    if (!turning) {
        m_mainBusy->setBusy(false);
        // On a phone-wide window the last step's longer label, such as "Salvar alterações", goes
        // without an icon; "Avançar" keeps its chevron.
        const bool bare = m_phoneWidth && last;
        m_main->setIcon(bare ? QIcon() : themedIcon(last ? u"check" : u"chevron_right", appColors().surface));
    }
    m_mainBusy->setBusy(turning);
}

// On a phone-wide window the row drops "Cancelar" (the header's action leaves too) and shortens the rest.
void TreatmentPlanFormScreen::refreshNavigationWidth()
{
    m_cancel->setVisible(!m_phoneWidth);
    m_back->setText(m_phoneWidth ? QString() : QStringLiteral("Voltar"));
    // Without its text the button shows just an icon, so the tooltip and the accessible name carry
    // the word instead.
    m_back->setToolTip(m_phoneWidth ? QStringLiteral("Voltar") : QString());
    m_back->setAccessibleName(QStringLiteral("Voltar"));
    m_draft->setText(m_phoneWidth ? QStringLiteral("Rascunho") : QStringLiteral("Salvar rascunho"));
    m_draft->setIcon(m_phoneWidth ? QIcon() : themedIcon(u"bookmark", appColors().ink));
}

// Acts only when the width crosses the phone limit, not on each pixel of a drag. It calls
// refreshFrame() and not just refreshNavigationWidth() because the main button's icon depends on
// the width too.
void TreatmentPlanFormScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const bool phoneWidth = AppBreakpoints::isMobile(this);
    if (phoneWidth == m_phoneWidth)
        return;
    m_phoneWidth = phoneWidth;
    refreshFrame();
}

// Ends the loading phase. Clearing m_loading is what lets writeDraft() and save() work, so it must
// come after the record and the draft are in the editor. goToStep() then shows the step a restored
// draft was left on, or the one m_step already held.
void TreatmentPlanFormScreen::showLoaded()
{
    m_loading = false;
    const bool mayPrice = userSeesValues(readProvider(authProvider).user().value_or(QJsonObject()));
    m_scaffold->setStatus(mayPrice ? PageStatus::data : PageStatus::empty);
    goToStep(m_step);
}

// Fills the editor in layers: the record (the plan itself or the template it starts from), then
// the local draft over it. If the record can't be read, the screen reports or navigates away with
// m_loading untouched.
QCoro::Task<> TreatmentPlanFormScreen::open()
{
    const QPointer<TreatmentPlanFormScreen> self(this);
    // QCoro tasks start when called, so the catalogues load while the record is being fetched. The
    // task is awaited once: before the prefill if there is a record or a draft, otherwise after
    // the form is shown.
    auto catalogues = loadPlanCatalogues(m_inputs.isTemplate);
    if (!m_inputs.isTemplate)
        ensurePatient(m_inputs.patientId);
    std::optional<QJsonObject> record;
    const std::optional<QString> fetched = m_inputs.planId ? m_inputs.planId : m_inputs.fromTemplateId;
    if (fetched) {
        try {
            auto asking = readProvider(treatmentPlanApiProvider).getTreatmentPlan(*fetched);
            auto awaitedRecord = co_await std::move(asking);
            record = std::move(awaitedRecord);
        } catch (...) {
            if (self) {
                AppNotice::error(this, errorNotice(QStringLiteral("Erro ao carregar dados"), std::current_exception()));
                if (m_onSaved)
                    m_onSaved(std::nullopt);
                else
                    navigateTreatmentPlanFallback(m_inputs.isTemplate, m_inputs.patientId);
            }
            co_return;
        }
        if (!self)
            co_return;
    }
    // A local draft is read from this computer's preferences at once.
    auto reading = m_autosaver->restore();
    std::optional<QJsonObject> draft = co_await std::move(reading);
    if (!self)
        co_return;
    if (draft && draft->isEmpty())
        draft.reset();
    // Prefilling and restoring both look things up in the catalogues, so these have to be in the
    // editor first. A blank new plan needs neither and is shown without this wait.
    if (record || draft) {
        PlanCatalogues loaded = co_await std::move(catalogues);
        if (!self)
            co_return;
        m_editor->setCatalogues(std::move(loaded));
    }
    const PlanRecordMode mode { .editing = m_inputs.editing(), .isTemplate = m_inputs.isTemplate };
    if (record) {
        m_editor->edit([&](PlanFormState& state) { prefillPlanForm(state, m_editor->catalogues(), *record, mode); },
            PlanChange::everything);
        // The baseline for leftAsOpened() and planEditChanges() is taken here, before any draft is
        // laid over the record. Taken later, it would contain the draft's changes and a save would
        // see nothing to send. A plan started from a template gets no baseline, as there is no
        // stored plan to compare with.
        if (m_inputs.editing()) {
            m_editor->setSavedProtocolKey(planProtocolKey(m_editor->state()));
            m_openedBody = buildPlanSaveBody(
                m_editor->state(), m_editor->catalogues(), { .isTemplate = m_inputs.isTemplate, .editing = true });
            m_openedPayments = m_editor->state().payments;
        }
        if (!m_inputs.isTemplate)
            ensurePatient(m_editor->state().patientId);
    }
    // The question arises only for a stored plan. With a new plan begun from a template the draft
    // simply wins, since nobody else can have saved that plan.
    if (draft && record && m_inputs.editing()) {
        auto deciding = useDraftOver(*record, *draft);
        const bool keep = co_await std::move(deciding);
        if (!self)
            co_return;
        if (!keep)
            draft.reset();
    }
    // The draft goes in last and so overrides the record. It also carries the step: one left on
    // step 3 reopens there through showLoaded(), which goes through goToStep() and so fills in the
    // pricing step.
    if (draft) {
        int step = 0;
        m_editor->edit([&](PlanFormState& state) { step = restorePlanDraft(state, m_editor->catalogues(), *draft); },
            PlanChange::everything);
        m_step = step;
        AppNotice::info(this, QStringLiteral("Recuperei o que você tinha escrito aqui"));
        if (!m_inputs.isTemplate)
            ensurePatient(m_editor->state().patientId);
    }
    startAutosave();
    showLoaded();
    // This is the exact opposite of the earlier test, since a draft is dropped in between only
    // when there is a record. So the catalogue task is not awaited twice.
    if (!record && !draft) {
        PlanCatalogues loaded = co_await std::move(catalogues);
        if (!self)
            co_return;
        m_editor->setCatalogues(std::move(loaded));
    }
    // Comes last because the payment step works on the plan's state and on the catalogues, both of
    // which are in place by now.
    if (m_inputs.openPayment)
        m_payment->configurePayment();
}

// Answers whether the draft should be used. Record and draft are taken by value because the
// coroutine is suspended while the dialog is open. If both carry the same updated_at, it answers
// true without asking; if the record's is newer than the draft's base, the user chooses.
QCoro::Task<bool> TreatmentPlanFormScreen::useDraftOver(QJsonObject record, QJsonObject draft)
{
    const std::optional<QString> stored = readOptionalText(record, u"updated_at");
    // Unchanged since the draft began (or the service does not say): the draft goes on where it was.
    if (!stored || planDraftBase(draft) == stored)
        co_return true;
    auto asking = confirmAction(this,
        { .title = QStringLiteral("O plano mudou depois do seu rascunho"),
            .message = QStringLiteral("Alguém salvou este plano depois que você começou o rascunho neste computador. "
                                      "Continuar do rascunho desfaz o que foi salvo depois; usar a versão salva "
                                      "descarta o rascunho."),
            .confirmLabel = QStringLiteral("Continuar do rascunho"),
            .cancelLabel = QStringLiteral("Usar a versão salva") });
    const bool keep = co_await std::move(asking);
    co_return keep;
}

// Sets the patient's id at once and fetches the record only when no name is known for that id.
// Null and empty ids are ignored, so a plan without a patient stays as it is. The id is copied for
// the reply, since the argument may refer to the editor's own state and that can change meanwhile.
void TreatmentPlanFormScreen::ensurePatient(const std::optional<QString>& patientId)
{
    if (!patientId || patientId->isEmpty())
        return;
    const std::optional<QJsonObject>& chosen = m_editor->state().chosenPatient;
    const bool known = chosen && jsonIdAsString(chosen->value(u"id")) == patientId
        && !readText(*chosen, u"full_name").trimmed().isEmpty();
    m_editor->edit([&](PlanFormState& state) { state.patientId = patientId; }, PlanChange::patient);
    if (known)
        return;
    whileAlive(
        this, readProvider(patientApiProvider).getPatient(*patientId),
        [this, asked = *patientId](QJsonObject patient) {
            const std::optional<QJsonObject> summary = planPatientSummary(patient);
            // A patient picked while this one was on its way stays the plan's.
            if (!summary || m_editor->state().patientId != asked)
                return;
            m_editor->edit(
                [&](PlanFormState& state) {
                    state.patientId = jsonIdAsString(summary->value(u"id"));
                    state.chosenPatient = summary;
                },
                PlanChange::patient);
        },
        // The id stays and no name is shown.
        [](std::exception_ptr) {});
}

void TreatmentPlanFormScreen::startAutosave()
{
    m_autosave
        = readProvider(appClockProvider).start(autosaveInterval, TimerRepeat::periodic, [this] { writeDraft(); });
}

// Does nothing while loading, so a half-filled form can't replace the stored draft, and nothing
// once dropLocalDraft() has cleared m_autosaver. The timer, the destructor and useDraftKey() can
// therefore call it at any time.
void TreatmentPlanFormScreen::writeDraft()
{
    if (m_autosaver && !m_loading)
        m_autosaver->write(buildPlanDraftSnapshot(m_editor->state(), m_editor->catalogues(), m_step));
}

// Moves the draft to another key: the old one is discarded and the current state is written at
// once under the new one, without waiting for the next tick. The running timer needs no restart,
// as writeDraft() looks up m_autosaver on each call.
void TreatmentPlanFormScreen::useDraftKey(const QString& draftKey)
{
    if (draftKey == m_draftKey)
        return;
    if (m_autosaver) {
        m_autosaver->discard();
        m_autosaver->deleteLater();
    }
    m_draftKey = draftKey;
    m_autosaver = new DraftAutosaver(planFormStorageKey(m_draftKey), std::nullopt, this);
    writeDraft();
}

bool TreatmentPlanFormScreen::validateStep(int step)
{
    const std::optional<QString> problem
        = planStepProblem(m_editor->state(), m_editor->catalogues(), step, m_editor->isTemplate());
    if (problem)
        AppNotice::info(this, *problem);
    return !problem;
}

// Going back is free; going forward checks the steps being passed but not the target. From step 0
// to 3 it checks 0, 1 and 2: a problem in 1 lands on 1, while a problem in 0 stays put and keeps
// the scroll position.
void TreatmentPlanFormScreen::requestStep(int step)
{
    if (m_saving || m_editor->isBusy() || step == m_step || step < 0 || step >= planStepCount)
        return;
    if (step < m_step) {
        goToStep(step);
        return;
    }
    for (int passed = m_step; passed < step; ++passed) {
        if (!validateStep(passed)) {
            if (passed != m_step)
                goToStep(passed);
            return;
        }
    }
    goToStep(step);
}

// Makes no checks, so callers decide whether the move is allowed. The clamp matters for a step
// number read from a stored draft.
void TreatmentPlanFormScreen::goToStep(int step)
{
    m_step = std::clamp(step, 0, planStepCount - 1);
    // Step 3 is the pricing step. Its prefill runs on each entry, before the page is shown,
    // because the earlier steps may have changed what is being priced.
    if (m_step == 3)
        m_pricing->prefill();
    const QList<QWidget*> pages { m_information, m_composition, m_protocol, m_pricing, m_payment };
    for (int index = 0; index < pages.size(); ++index)
        pages.at(index)->setVisible(index == m_step);
    // The steps share one scroll area, so a new one would otherwise open at the previous one's
    // offset.
    m_scroll->verticalScrollBar()->setValue(0);
    refreshFrame();
}

// Leaving discards nothing: the local draft stays and the destructor writes it once more. A host
// is given nullopt, meaning that no plan was saved.
void TreatmentPlanFormScreen::leave()
{
    if (m_saving)
        return;
    if (m_onSaved) {
        m_onSaved(std::nullopt);
        return;
    }
    navigateTreatmentPlanFallback(m_inputs.isTemplate, m_inputs.patientId);
}

// The flags change before setBusy(), because its busyChanged signal runs refreshFrame(), which
// reads them. The dialog's guard holds a QPointer and allows closing once the screen is gone.
void TreatmentPlanFormScreen::setSaving(bool saving)
{
    m_saving = saving;
    if (!saving)
        m_savingDraft = false;
    m_editor->setBusy(saving);
    // The editor cannot be left while a save runs: its dialog refuses to close too.
    if (auto* dialog = qobject_cast<AppDialog*>(window()); dialog && m_onSaved)
        dialog->setLeaveGuard(
            [self = QPointer<TreatmentPlanFormScreen>(this)] { return !self || !self->m_saving; }, {});
}

// Updates when the editor has a plan id, else creates, and returns the plan's id. locked refers to
// a variable in the awaiting save() and receives the number of items the service left unchanged.
// After the await it uses only locals, since the screen may have been closed meanwhile.
QCoro::Task<std::optional<QString>> TreatmentPlanFormScreen::sendPlan(QJsonObject body, int& locked)
{
    const TreatmentPlanApi& api = readProvider(treatmentPlanApiProvider);
    std::optional<QCoro::Task<QJsonObject>> sending;
    {
        // The guard spans just the starting of the request and is gone before the await, so other
        // writes made meanwhile don't run under these keys.
        const WriteActionGuard keys(m_writes);
        if (m_editor->planId())
            sending.emplace(api.updateTreatmentPlan(*m_editor->planId(), body));
        else
            sending.emplace(api.createTreatmentPlan(body));
    }
    const bool creating = !m_editor->planId().has_value();
    const std::optional<QString> previousId = m_editor->planId();
    const QJsonObject reply = co_await std::move(*sending);
    const QJsonObject plan = planOfReply(reply);
    std::optional<QString> savedId = jsonIdAsString(plan.value(u"id"));
    // The id may be missing from the plan itself. A create then looks beside it in the reply,
    // while an update falls back on the id it was sent to.
    if (!savedId)
        savedId = creating ? jsonIdAsString(reply.value(u"id")) : previousId;
    // Without an id nothing more can be said of the new plan: not its payments, not where it is.
    if (!savedId)
        throw PlainFailure(QStringLiteral("o serviço não devolveu o plano criado"));
    locked = creating ? 0 : int(readInt(reply, u"locked_items"));
    co_return savedId;
}

QCoro::Task<> TreatmentPlanFormScreen::save(bool asDraft)
{
    const QPointer<TreatmentPlanFormScreen> self(this);
    if (m_saving || m_loading)
        co_return;
    if (!asDraft) {
        // Rechecks the steps from the first one, since an earlier step can have become invalid
        // after it was passed, and stops at the first problem.
        for (int step = 0; step < planStepCount; ++step) {
            if (!validateStep(step)) {
                goToStep(step);
                co_return;
            }
        }
    }
    const PlanFormState& state = m_editor->state();
    // A draft has to pass this one check only, that of step 0; the other steps may be incomplete.
    const std::optional<QString> basic = planStepProblem(state, m_editor->catalogues(), 0, m_editor->isTemplate());
    if (basic) {
        AppNotice::info(this, *basic);
        goToStep(0);
        co_return;
    }
    if (!asDraft) {
        if (const std::optional<QString> protocol = planProtocolValidationError(state, m_editor->catalogues())) {
            AppNotice::info(this, *protocol);
            goToStep(2);
            co_return;
        }
    }
    // Nothing changed: no reason to ask and nothing to write (a reason alone would add a history entry).
    if (!asDraft && leftAsOpened()) {
        dropLocalDraft();
        finishSave(m_editor->planId());
        co_return;
    }
    auto asking = askPlanJustification(this, state.approved);
    // No value means the question was cancelled and nothing is sent. An empty reason is a valid
    // answer and goes to the payments call as none.
    const std::optional<QString> justification = co_await std::move(asking);
    if (!self || !justification)
        co_return;
    // Fixed before the request on purpose: setPlanId() below turns the editor into an editing one,
    // yet the rest of this save still has to act as a create.
    const bool creating = !m_editor->editing();
    QJsonObject body = buildPlanSaveBody(m_editor->state(), m_editor->catalogues(),
        { .isTemplate = m_editor->isTemplate(),
            .editing = !creating,
            .asDraft = asDraft,
            .soldByUserId = m_inputs.soldByUserId,
            .justification = *justification });
    // An update sends just what differs from the opened plan. A plan created in this same editor
    // has no opened body, so its later saves send everything.
    if (!creating && !m_openedBody.isEmpty())
        body = planEditChanges(m_openedBody, body);
    // A create whose answer was lost goes again as it was, under its key, so the service holds one plan and
    // what changed since follows as an update (a changed update draws a key of its own).
    const bool retryingCreate = creating && m_unconfirmedBody;
    const QJsonObject sent = retryingCreate ? *m_unconfirmedBody : body;
    // Has to be set before setSaving(), whose refresh uses it to decide whether the main button
    // shows progress.
    m_savingDraft = asDraft;
    setSaving(true);
    int locked = 0;
    std::optional<QString> savedId;
    try {
        auto sending = sendPlan(sent, locked);
        auto awaitedSavedId = co_await std::move(sending);
        savedId = std::move(awaitedSavedId);
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (!self)
            co_return;
        // The body is kept only when it is unknown whether the service got it. After a definite
        // refusal the next attempt is built afresh from the form.
        m_unconfirmedBody = isOutcomeUnknown(error) ? std::optional(sent) : std::nullopt;
        showSaveFailure(error);
        co_return;
    }
    if (!self)
        co_return;
    m_unconfirmedBody.reset();
    // This write is confirmed, so the next one must count as a new action and not as a repeat of
    // it.
    m_writes.renew();
    // The service holds this protocol now: its schedule may be downloaded even if the editor stays open.
    m_editor->setSavedProtocolKey(planProtocolKey(m_editor->state()));
    if (creating) {
        // The plan exists now: another save changes it instead of creating a second one, and the work left
        // on this computer is this plan's own.
        m_editor->setPlanId(*savedId);
        // Saved as a draft, the plan goes on being completed and the main button reads "Concluir
        // plano"; saved in full, it is an ordinary edit from here on.
        m_editor->edit([asDraft](PlanFormState& s) { s.completingDraft = asDraft; }, PlanChange::fields);
        useDraftKey(planDraftKey({ .planId = savedId, .isTemplate = m_editor->isTemplate() }));
    }
    // Example: a plan is sent with title A, the answer is lost and the title becomes B. The retry
    // sends A again, and this second call sends B as an update, since sendPlan() now finds a plan
    // id.
    if (retryingCreate && sent != body) {
        // What was changed after the lost answer, laid over the plan the retry found.
        const PlanSaveContext update {
            .isTemplate = m_editor->isTemplate(), .editing = true, .asDraft = asDraft, .justification = *justification
        };
        try {
            const QJsonObject changes = buildPlanSaveBody(m_editor->state(), m_editor->catalogues(), update);
            auto updating = sendPlan(changes, locked);
            co_await std::move(updating);
        } catch (...) {
            if (self)
                showSaveFailure(std::current_exception());
            co_return;
        }
        if (!self)
            co_return;
        m_writes.renew();
    }
    // Payments are a separate call that needs the plan's id, so they can fail after the plan is
    // stored. The editor then stays open with its draft, and another save updates the plan and
    // sends the payments again.
    try {
        auto syncing = readProvider(treatmentPlanApiProvider)
                           .syncTreatmentPlanPayments(*savedId, m_editor->state().payments,
                               justification->isEmpty() ? std::nullopt : std::optional(*justification));
        co_await std::move(syncing);
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (!self)
            co_return;
        // The plan stays saved; its draft too, until the payments are stored.
        setSaving(false);
        AppNotice::error(this, errorNotice(QStringLiteral("Plano salvo, mas o pagamento falhou"), error));
        co_return;
    }
    if (!self)
        co_return;
    // Dropped before the notices, so that a timer tick during the awaited dialog can't write the
    // draft back.
    dropLocalDraft();
    if (creating || locked < 1) {
        AppNotice::success(this,
            asDraft        ? QStringLiteral("Rascunho salvo. Ele fica na lista do paciente até você concluir.")
                : creating ? QStringLiteral("Plano de tratamento criado")
                           : QStringLiteral("Plano de tratamento atualizado"));
    } else {
        auto telling = showLockedPlanItemsNotice(this, locked);
        co_await std::move(telling);
        if (!self)
            co_return;
    }
    // Must precede finishSave(): while m_saving is set, the guard on the host's dialog refuses to
    // let it close.
    setSaving(false);
    finishSave(savedId);
}

void TreatmentPlanFormScreen::showSaveFailure(std::exception_ptr error)
{
    // A lost answer keeps the keys: the same save sent again is done once.
    if (!isOutcomeUnknown(error))
        m_writes.renew();
    setSaving(false);
    AppNotice::error(this, errorNotice(QStringLiteral("Erro ao salvar plano"), error));
}

// Stops the timer and clears m_autosaver, which also turns the destructor's last write into a
// no-op.
void TreatmentPlanFormScreen::dropLocalDraft()
{
    m_autosave.reset();
    if (m_autosaver) {
        m_autosaver->discard();
        m_autosaver->deleteLater();
        m_autosaver = nullptr;
    }
}

// True only for a stored plan opened here whose body and payments are unchanged. A draft being
// completed never counts as unchanged, because finishing it is itself a change. Payments are
// compared apart because they aren't sent with the body. The body is built with the same options
// as the baseline in open(); different options would show up as differences.
bool TreatmentPlanFormScreen::leftAsOpened() const
{
    if (!m_editor->editing() || m_openedBody.isEmpty() || m_editor->state().completingDraft)
        return false;
    const QJsonObject now = buildPlanSaveBody(
        m_editor->state(), m_editor->catalogues(), { .isTemplate = m_inputs.isTemplate, .editing = true });
    return planEditChanges(m_openedBody, now).isEmpty() && m_editor->state().payments == m_openedPayments;
}

// Hands the id to the host if there is one. Otherwise templates return to their settings tab, and
// a plan without a patient takes the general fallback.
void TreatmentPlanFormScreen::finishSave(std::optional<QString> savedId)
{
    if (m_onSaved) {
        m_onSaved(savedId);
        return;
    }
    AppRouter& router = readProvider(appRouterProvider);
    if (m_inputs.isTemplate) {
        router.go(QStringLiteral("/configuracoes?tab=planos-modelos"));
        return;
    }
    const std::optional<QString> patientId = m_editor->state().patientId;
    if (!patientId) {
        navigateTreatmentPlanFallback(false, m_inputs.patientId);
        return;
    }
    // Only a new plan begun on the patient's page goes back there; any other saved plan is shown among its
    // patient's plans.
    if (m_inputs.patientId && router.canPop())
        router.pop();
    else
        router.go(patientPlansTabPath(*patientId));
}

} // namespace oravela

#include "moc_treatment_plan_form_screen.cpp"
