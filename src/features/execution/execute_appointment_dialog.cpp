/*
 * Runs one appointment's execution: it loads the execution composition into m_form, spreads the
 * form over six tabs, keeps a draft of it through m_saver, and finally posts it as executed. The
 * constructor builds the frame first and then starts two independent loads, the composition and
 * the members, which may finish in either order. Edits in the tabs arrive at edited(), which
 * notifies the saver and calls refresh(), where buttons, banners and status are derived again from
 * the state. m_loaded, m_submitting, m_executed and m_leaving decide what may still be saved, sent
 * or closed. The same class also works as an embedded page of another dialog, without its own
 * title, service row and action bar. Each coroutine holds a QPointer to the dialog and checks it
 * after a wait before touching members.
 */
#include "features/execution/execute_appointment_dialog.h"

#include "core/api/access_member/access_member_api.h"
#include "core/api/appointment/appointment_api.h"
#include "core/api/document/document_api.h"
#include "core/api/procedure_catalog/procedure_catalog_api.h"
#include "core/api/request_failure.h"
#include "core/api/retried_write.h"
#include "core/api/stock/stock_api.h"
#include "core/api/write_action.h"
#include "core/auth/auth_notifier.h"
#include "core/diagnostics/error_message.h"
#include "core/navigation/permissions.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_breakpoints.h"
#include "core/theme/app_colors.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "core/widgets/files/safe_file_picker.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/foundation/tab_chain.h"
#include "core/widgets/navigation/app_tab_bar.h"
#include "core/widgets/notices/app_notice.h"
#include "features/documents/document_form_screen.h"
#include "features/documents/document_print_preview_dialog.h"
#include "features/execution/execution_signature.h"
#include "features/execution/models/execution_draft_status.h"
#include "features/execution/models/execution_numbers.h"
#include "features/execution/models/execution_photo_upload.h"
#include "features/execution/services/execution_draft_saver.h"
#include "features/execution/services/execution_requests.h"
#include "features/execution/widgets/execution_action_bar.h"
#include "features/execution/widgets/execution_control_tab.h"
#include "features/execution/widgets/execution_history_page.h"
#include "features/execution/widgets/execution_label.h"
#include "features/execution/widgets/execution_main_tab.h"
#include "features/execution/widgets/execution_material_picking.h"
#include "features/execution/widgets/execution_materials_tab.h"
#include "features/execution/widgets/execution_notes_tab.h"
#include "features/execution/widgets/execution_photos_section.h"
#include "features/execution/widgets/execution_services_row.h"
#include "features/execution/widgets/execution_summary_card.h"

#include <QCryptographicHash>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace oravela {

namespace {

// The values double as page indexes of m_states, so they must follow the order in which buildFrame
// adds the loading, failure and work pages.
enum ExecutionDialogState { stateLoading, stateFailed, stateWorking };

// An appointment without an id gives an empty string, which the callers test before they contact
// the service.
QString executeDialogId(const QJsonObject& appointment)
{
    return jsonIdAsString(appointment.value(u"id")).value_or(QString());
}

} // namespace

// Embedded, the given context is the parent itself; otherwise dialogParentFor chooses one. The
// rest of the class reads its window through parentWidget() for sizing, resize events and Escape.
ExecuteAppointmentDialog::ExecuteAppointmentDialog(
    QWidget* context, QJsonObject appointment, JsonList procedures, ExecutionEmbedding embedding)
    : AppDialog(embedding.embedded ? context : dialogParentFor(context))
    , m_appointment(std::move(appointment))
    , m_procedures(std::move(procedures))
    , m_embedding(std::move(embedding))
{
    // A QDialog is a window of its own by default; Qt::Widget turns it into a plain child that can
    // sit in the holder's layout.
    if (m_embedding.embedded)
        setWindowFlags(Qt::Widget);
    setObjectName(QStringLiteral("executeAppointmentDialog"));
    // What is typed goes to the draft kept on the service: closing loses nothing.
    setAsksBeforeDroppingChanges(false);
    // The id is copied into the saving lambda, so a save does not read m_appointment, which a
    // submission changes. The second lambda builds the payload from m_form when the saver asks for
    // it, so a save carries the form as it is at that moment.
    const QString id = executeDialogId(m_appointment);
    AppointmentApi* api = &readProvider(appointmentApiProvider);
    m_saver = new ExecutionDraftSaver([api, id](QJsonObject payload) { return api->saveExecutionDraft(id, payload); },
        [this] { return m_form.draftPayload(); }, this);
    connect(m_saver, &ExecutionDraftSaver::statusChanged, this, &ExecuteAppointmentDialog::refreshStatus);
    AuthNotifier& auth = readProvider(authProvider);
    // The signed-in user is the starting performer; setPerformer can replace it later.
    if (auth.user())
        m_form.setPerformer(executionUserId(auth.user()->value(u"id")));
    // The known user may lack a permission granted since sign-in, so it is fetched again. The
    // answer comes back through the changed signal below, and refresh() then reads mayExecute()
    // anew.
    if (!mayExecute())
        auth.refreshUser();
    connect(&auth, &AuthNotifier::changed, this, &ExecuteAppointmentDialog::refresh);
    // Must come before the loads: an appointment without an id makes loadComposition write to
    // m_failure and m_states at once, without waiting for anything.
    buildFrame();
    // The returned tasks are dropped on purpose. A QCoro task starts when it is called and keeps
    // running after its handle is gone.
    loadComposition();
    loadMembers();
}

// Sends what was typed since the last save. m_saver is a child object and m_form a member, so both
// still exist in this body. Nothing is flushed before the composition arrived, as the form would
// be empty, nor after execution, when the draft has served its purpose.
ExecuteAppointmentDialog::~ExecuteAppointmentDialog()
{
    if (m_loaded && !m_executed)
        m_saver->flush();
}

// Answers 0 until the tab bar exists, so refresh() can call it at any stage.
int ExecuteAppointmentDialog::currentTabIndex() const { return m_tabs ? m_tabs->currentIndex() : 0; }

// Indexes out of range are ignored, which lets the previous and next buttons pass the current
// index minus or plus one without checking the ends.
void ExecuteAppointmentDialog::goToTab(int index)
{
    if (m_tabs && index >= 0 && index < tabCount)
        m_tabs->setCurrentIndex(index);
}

// The note tabs exist only once the composition has loaded; text applied earlier is dropped.
void ExecuteAppointmentDialog::applyTriage(const QString& text)
{
    if (m_triage)
        m_triage->replaceText(text);
}

void ExecuteAppointmentDialog::applyEvolution(const QString& text)
{
    if (m_evolution)
        m_evolution->replaceText(text);
}

// The control tab does not follow the form by itself, so it is rebuilt when it already exists.
// Before that the form alone keeps the choice and buildTabs picks it up.
void ExecuteAppointmentDialog::setPerformer(std::optional<qint64> userId)
{
    m_form.setPerformer(userId);
    if (m_control)
        rebuildControl();
}

// Standing alone, the dialog watches its parent's window from here on to follow its size.
// Installing the same filter again on a later show is harmless, since Qt keeps one entry per
// filter object. An embedded page is sized by its holder's layout.
void ExecuteAppointmentDialog::showEvent(QShowEvent* event)
{
    if (!m_embedding.embedded) {
        if (QWidget* window = parentWidget() ? parentWidget()->window() : nullptr)
            window->installEventFilter(this);
        applySizing();
    }
    AppDialog::showEvent(event);
}

// Only observes: the event is passed on in every case, so the window still handles its own resize.
bool ExecuteAppointmentDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize && !m_embedding.embedded && parentWidget()
        && watched == parentWidget()->window())
        applySizing();
    return AppDialog::eventFilter(watched, event);
}

// Reached by Escape, the title's close button and the bar's cancel button, so they all share the
// rules below.
void ExecuteAppointmentDialog::reject()
{
    // Embedded, Escape belongs to the dialog that holds this one.
    if (m_embedding.embedded) {
        if (auto* owner = qobject_cast<QDialog*>(parentWidget() ? parentWidget()->window() : nullptr))
            owner->reject();
        return;
    }
    // Closing is ignored while a submission runs. m_submitting also stays set after a success, so
    // nothing can answer "not done" between the stored execution and closeWith(true).
    if (!m_submitting)
        leave();
}

// Below 720 pixels of width the dialog fills the whole window. Above it, the width is at most 900
// with 80 left free, and the height is the smaller of 92 % and the height less 48. A 1280 x 1000
// window gives 900 x 920; an 800 x 500 one gives 720 x 452. The two height limits meet at 600.
void ExecuteAppointmentDialog::applySizing()
{
    const QWidget* window = parentWidget() ? parentWidget()->window() : nullptr;
    if (!window)
        return;
    const QSize area = window->size();
    if (area.width() < 720) {
        resize(area);
        return;
    }
    resize(std::min(900, area.width() - 80), std::min(int(area.height() * 0.92), area.height() - 48));
}

// Makes every widget that refresh() touches, except the title, which exists only in the standalone
// form and is tested for null there.
void ExecuteAppointmentDialog::buildFrame()
{
    auto* layout = new QVBoxLayout(this);
    if (!m_embedding.embedded) {
        m_title = new AppDialogTitle(QStringLiteral("Executar serviço"), this);
        m_title->setNamedIcon(QStringLiteral("vaccines"), currentAccent().primary);
        m_title->setCloseAction([this] { reject(); });
        layout->addWidget(m_title);
        layout->addWidget(new DividerLine(this));
    } else {
        layout->setContentsMargins(0, 0, 0, 0);
    }
    // Made even when embedded and only hidden, because refresh(), showComposition() and leave()
    // use it without a null check. The action bar below is treated the same way.
    m_services = new ExecutionServicesRow(m_form, m_appointment, m_procedures, this);
    connect(m_services, &ExecutionServicesRow::edited, this, &ExecuteAppointmentDialog::edited);
    connect(m_services, &ExecutionServicesRow::extrasChanged, this, &ExecuteAppointmentDialog::refresh);
    layout->addWidget(m_services);
    // A page of a visit adds services through the visit's own bar: one of its own would add them here.
    m_services->setVisible(!m_embedding.embedded);
    m_permission = executionDangerBanner(QStringLiteral("lock"),
        QStringLiteral("Seu perfil não tem a marcação \"Executar agendamentos\", então este atendimento não pode ser "
                       "concluído. Peça a um administrador da clínica em Configurações > Equipe e acesso."),
        this);
    layout->addWidget(m_permission);
    // The order in which the pages are added must match ExecutionDialogState.
    m_states = new QStackedWidget(this);
    m_states->addWidget(buildLoadingPage());
    m_states->addWidget(buildFailurePage());
    m_states->addWidget(buildWorkPage());
    layout->addWidget(m_states, 1);
    m_error = executionLabel({}, QStringLiteral("danger"), this);
    layout->addWidget(m_error);
    layout->addWidget(new DividerLine(this));
    m_stockWarning
        = executionLabel(QStringLiteral("Remova ou ajuste o insumo com estoque insuficiente para continuar."),
            QStringLiteral("danger"), this);
    layout->addWidget(m_stockWarning, 0, Qt::AlignRight);
    // Both execute buttons end in submitForBatch, directly or after the signature question, so its
    // checks hold for either. An embedding dialog hides this bar and can call submitForBatch
    // itself.
    m_actions = new ExecutionActionBar(this);
    connect(m_actions, &ExecutionActionBar::cancelRequested, this, &ExecuteAppointmentDialog::reject);
    connect(m_actions, &ExecutionActionBar::nextRequested, this, [this] { goToTab(currentTabIndex() + 1); });
    connect(m_actions, &ExecutionActionBar::executeRequested, this, [this] { submit(); });
    connect(m_actions, &ExecutionActionBar::executeAndSignRequested, this, [this] { submitAndSign(); });
    layout->addWidget(m_actions);
    m_actions->setVisible(!m_embedding.embedded);
    // Comes last because it reads or writes nearly every widget made above.
    refresh();
}

QWidget* ExecuteAppointmentDialog::buildLoadingPage()
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    layout->addStretch(1);
    layout->addWidget(new BusySpinner(32, currentAccent().primary, page), 0, Qt::AlignCenter);
    layout->addStretch(1);
    return page;
}

// loadComposition fills in m_failure before it switches to this page.
QWidget* ExecuteAppointmentDialog::buildFailurePage()
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    layout->addStretch(1);
    m_failure = executionLabel({}, QStringLiteral("danger"), page);
    m_failure->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_failure);
    auto* retry = makeOutlinedButton(QStringLiteral("Tentar novamente"), page);
    // Retry goes back to the spinner and loads again. The tabs are built only after a load
    // succeeds, so repeated failures never build them twice.
    connect(retry, &QPushButton::clicked, this, [this] {
        m_states->setCurrentIndex(stateLoading);
        loadComposition();
    });
    layout->addWidget(retry, 0, Qt::AlignCenter);
    layout->addStretch(1);
    return page;
}

// Makes the strip, the status line and an empty m_pages. The tabs and their pages follow in
// buildTabs, once the composition is known.
QWidget* ExecuteAppointmentDialog::buildWorkPage()
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* strip = new QHBoxLayout;
    // Made in the order they stand, which is the order Tab walks them.
    m_previous = new AppIconButton(AppIconKind::chevronLeft, QStringLiteral("Anterior"), page);
    m_tabs = new AppTabBar({}, page);
    m_next = new AppIconButton(AppIconKind::chevronRight, QStringLiteral("Próximo"), page);
    strip->addWidget(m_previous);
    strip->addWidget(m_tabs, 1);
    strip->addWidget(m_next);
    layout->addLayout(strip);
    m_statusRow = new QWidget(page);
    auto* statusLine = new QHBoxLayout(m_statusRow);
    statusLine->setContentsMargins(0, 0, 0, 0);
    statusLine->setSpacing(6);
    m_statusMark = new QLabel(m_statusRow);
    m_statusMark->setObjectName(QStringLiteral("executionDraftStatusMark"));
    statusLine->addWidget(m_statusMark);
    m_status = executionLabel({}, QStringLiteral("caption"), m_statusRow);
    m_status->setObjectName(QStringLiteral("executionDraftStatus"));
    statusLine->addWidget(m_status, 1);
    layout->addWidget(m_statusRow);
    m_pages = new QStackedWidget(page);
    layout->addWidget(m_pages, 1);
    connect(m_previous, &QAbstractButton::clicked, this, [this] { goToTab(currentTabIndex() - 1); });
    connect(m_next, &QAbstractButton::clicked, this, [this] { goToTab(currentTabIndex() + 1); });
    // The tab bar drives the page stack, so goToTab only has to change the tab.
    connect(m_tabs, &AppTabBar::currentChanged, this, [this](int index) {
        m_pages->setCurrentIndex(index);
        // edited() does not rebuild the control tab, so it is rebuilt on entry to show what was
        // changed in the other tabs meanwhile.
        if (index == control && m_control)
            rebuildControl();
        refresh();
    });
    return page;
}

// Ends on one of two pages: the failure page with a message, or the work page through
// showComposition. It runs once from the constructor and again for each press of the retry button.
QCoro::Task<> ExecuteAppointmentDialog::loadComposition()
{
    const QString id = executeDialogId(m_appointment);
    if (id.isEmpty()) {
        m_failure->setText(QStringLiteral("Agendamento sem identificação: não há o que executar."));
        m_states->setCurrentIndex(stateFailed);
        co_return;
    }
    // The dialog can be closed and destroyed while the reply is awaited. The QPointer then turns
    // null, and no member may be used any more.
    QPointer<ExecuteAppointmentDialog> self(this);
    std::optional<ExecutionComposition> composition;
    std::exception_ptr failure;
    try {
        auto load = readProvider(appointmentApiProvider).getExecutionComposition(id);
        const QJsonObject reply = co_await std::move(load);
        composition = readExecutionComposition(reply);
    } catch (...) {
        // The exception is carried out of the handler so that a single check of self covers both
        // the failed and the successful outcome. A reply that readExecutionComposition rejects by
        // throwing also lands here.
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        m_failure->setText(errorNotice(QStringLiteral("Erro ao carregar a execução"), failure));
        m_states->setCurrentIndex(stateFailed);
        co_return;
    }
    // The optional is filled here: either the try block finished and assigned it, or failure was
    // set and the method has returned.
    showComposition(*composition);
}

// May finish before or after the composition. If it is first, the tab pointers are still null and
// buildTabs passes the members on from m_form; if it is last, the existing widgets are updated
// here.
QCoro::Task<> ExecuteAppointmentDialog::loadMembers()
{
    QPointer<ExecuteAppointmentDialog> self(this);
    try {
        auto load = readProvider(accessMemberApiProvider).getMembers();
        JsonList members = co_await std::move(load);
        if (!self)
            co_return;
        m_form.setMembers(std::move(members));
        // Rebuilt before the summary gets its members below, so the summary that receives them is
        // the one standing after the rebuild.
        if (m_control)
            rebuildControl();
        if (m_history)
            m_history->setMembers(m_form.members());
        if (m_control)
            m_control->summary()->setMembers(m_form.members());
        if (m_summary)
            m_summary->setMembers(m_form.members());
    } catch (...) {
        // Without the members the performer is offered as "Não informado" only.
    }
}

// Turns the loaded composition into the working dialog. The form is filled before the tabs are
// built, because the tabs are constructed from it.
void ExecuteAppointmentDialog::showComposition(const ExecutionComposition& composition)
{
    m_form.supplies.setToday(readProvider(clinicClockProvider).today());
    m_form.apply(composition);
    // A stored draft shows its own status right away; without one the saver's status is left as it
    // was.
    if (composition.draft)
        m_saver->setStatus(executionDraftStatusOf(*composition.draft, std::nullopt));
    buildTabs();
    keepPagesInTabOrder();
    // Set only after the tabs are built and connected, so an edited signal raised while they fill
    // does not count as a change to save. From here on the draft is saved, the destructor flushes
    // and executing becomes possible.
    m_loaded = true;
    m_states->setCurrentIndex(stateWorking);
    m_services->showTexts();
    // Embedded, the tab is left alone, even when the form asks for the last one.
    if (m_form.opensOnLastTab() && !m_embedding.embedded)
        goToTab(control);
    refresh();
}

// Called once, from showComposition. The order of addWidget calls, the order of the labels in
// setTabs and the tab names used as indexes, such as materials and control, must all agree, since
// one index selects both the label and the page.
void ExecuteAppointmentDialog::buildTabs()
{
    const ExecutionComposition& composition = m_form.composition();
    m_main = new ExecutionMainTab(m_form, m_pages);
    m_triage = new ExecutionNotesTab(m_form,
        { &ExecutionTexts::triage, QStringLiteral("Triagem do paciente..."), QStringLiteral("triage"),
            QStringLiteral("Aplicar modelo de triagem"), composition.triageTemplates },
        m_pages);
    m_evolution = new ExecutionNotesTab(m_form,
        { &ExecutionTexts::evolution, QStringLiteral("Evolução clínica do atendimento..."), QStringLiteral("evolution"),
            QStringLiteral("Aplicar modelo de evolução"), composition.evolutionTemplates },
        m_pages);
    // Each note tab gets its own photo section: "before" for triage and "after" for evolution. The
    // moment is captured by value, so each section asks for photos under its own.
    for (auto* tab : { m_triage, m_evolution }) {
        auto* photos = new ExecutionPhotosSection(
            m_form, tab == m_triage ? QStringLiteral("before") : QStringLiteral("after"), tab);
        tab->addSection(photos);
        m_photoSections.append(photos);
        connect(photos, &ExecutionPhotosSection::addRequested, this,
            [this, moment = photos->moment()] { addPhoto(moment); });
        connect(photos, &ExecutionPhotosSection::removed, this, &ExecuteAppointmentDialog::photosChanged);
    }
    m_materials = new ExecutionMaterialsTab(m_form, m_pages);
    m_control = new ExecutionControlTab(m_form, m_appointment, m_pages);
    m_control->summary()->setMembers(m_form.members());
    m_summary = new ExecutionSummaryCard(m_appointment);
    m_summary->setMembers(m_form.members());
    m_main->addSummary(m_summary);
    m_pages->addWidget(m_main);
    m_history = new ExecutionHistoryPage(composition.procedureHistory, m_pages);
    m_history->setMembers(m_form.members());
    m_pages->addWidget(m_history);
    m_pages->addWidget(m_triage);
    m_pages->addWidget(m_evolution);
    m_pages->addWidget(m_materials);
    m_pages->addWidget(m_control);
    // Set after the pages are in the stack, so a currentChanged raised by this call finds the page
    // it points to.
    m_tabs->setTabs({ { QStringLiteral("Execução"), AppIconKind::checklist },
        { QStringLiteral("Histórico (%1)").arg(composition.procedureHistory.size()), AppIconKind::history },
        { QStringLiteral("Triagem"), AppIconKind::assignment }, { QStringLiteral("Evolução"), AppIconKind::trendingUp },
        { QStringLiteral("Materiais (%1)").arg(m_form.supplies.size()), AppIconKind::inventory },
        { QStringLiteral("Controle"), AppIconKind::factCheck } });
    connectTabs();
}

// Connects the tabs to the dialog and to each other. They share m_form, but a tab redraws only
// when told, hence the direct links between the main and materials tabs.
void ExecuteAppointmentDialog::connectTabs()
{
    connect(m_main, &ExecutionMainTab::edited, this, &ExecuteAppointmentDialog::edited);
    connect(m_triage, &ExecutionNotesTab::edited, this, &ExecuteAppointmentDialog::edited);
    connect(m_evolution, &ExecutionNotesTab::edited, this, &ExecuteAppointmentDialog::edited);
    connect(m_materials, &ExecutionMaterialsTab::edited, this, &ExecuteAppointmentDialog::edited);
    // Copying a note is offered only when the embedding supplies a receiver, which gets the kind
    // of note and its text.
    if (m_embedding.onCopyNote) {
        m_triage->offerCopy();
        m_evolution->offerCopy();
        connect(m_triage, &ExecutionNotesTab::copyRequested, this,
            [this](const QString& text) { m_embedding.onCopyNote(QStringLiteral("triage"), text); });
        connect(m_evolution, &ExecutionNotesTab::copyRequested, this,
            [this](const QString& text) { m_embedding.onCopyNote(QStringLiteral("evolution"), text); });
    }
    connect(m_triage, &ExecutionNotesTab::manageTemplatesRequested, this, [this] { manageTemplates(true); });
    connect(m_evolution, &ExecutionNotesTab::manageTemplatesRequested, this, [this] { manageTemplates(false); });
    connect(m_control, &ExecutionControlTab::previewRequested, this, [this] { previewGuide(); });
    // A supply change made on the main tab refreshes the quantities on the materials tab; a dose
    // change made there refreshes the texts on the main tab a few lines below.
    connect(m_main, &ExecutionMainTab::suppliesChanged, m_materials, &ExecutionMaterialsTab::showQuantities);
    connect(m_main, &ExecutionMainTab::goToMaterials, this, [this] { goToTab(materials); });
    connect(m_materials, &ExecutionMaterialsTab::doseChanged, m_main, &ExecutionMainTab::showTexts);
    connect(m_materials, &ExecutionMaterialsTab::addRequested, this, [this] { addMaterials(); });
    // Rows were added or removed: the new widgets need their place in the Tab order again, and the
    // count in the tab label is no longer right.
    connect(m_materials, &ExecutionMaterialsTab::structureChanged, this, [this] {
        keepPagesInTabOrder();
        m_tabs->tabBar()->setTabText(materials, QStringLiteral("Materiais (%1)").arg(m_form.supplies.size()));
    });
}

// The pages and the rows they rebuild are made after the action bar: Tab still walks them before it.
void ExecuteAppointmentDialog::keepPagesInTabOrder() { keepTabStopsInPlace(m_pages); }

// Needs m_control to exist, which the callers check. The rebuilt widgets would otherwise come last
// in the Tab order, hence the second step.
void ExecuteAppointmentDialog::rebuildControl()
{
    m_control->rebuild();
    keepPagesInTabOrder();
}

// The common end of every edit. Before loading there is no draft to keep, and after execution a
// save would bring one back, so the saver is told only in between; the display is refreshed
// regardless.
void ExecuteAppointmentDialog::edited()
{
    if (m_loaded && !m_executed)
        m_saver->changed();
    refresh();
}

// Reads the current user on each call, so a permission that arrives with a refreshed user takes
// effect at the next refresh().
bool ExecuteAppointmentDialog::mayExecute() const
{
    return hasTenantPermission(readProvider(authProvider).user(), QStringLiteral("agenda.execute"));
}

// Derives the whole frame from the current state and keeps nothing itself, so it can be called
// after any change and as often as needed.
void ExecuteAppointmentDialog::refresh()
{
    // Until the composition has loaded the supplies say nothing about stock, so no warning is
    // shown.
    const bool shortStock = m_loaded && m_form.supplies.hasInsufficientStock();
    const int tab = currentTabIndex();
    m_permission->setVisible(!mayExecute());
    m_stockWarning->setVisible(shortStock);
    // The label takes no room while empty. Whoever sets its text must therefore call refresh()
    // afterwards, or it stays hidden.
    m_error->setVisible(!m_error->text().isEmpty());
    m_previous->setEnabled(tab > 0);
    m_next->setEnabled(tab < tabCount - 1);
    m_services->setSubmitting(m_submitting);
    if (m_title)
        m_title->closeButton()->setEnabled(!m_submitting);
    // Insufficient stock blocks both advancing and executing, while a missing permission blocks
    // only executing: the user can still fill in and walk through the form.
    m_actions->setState({ .lastTab = tab >= control,
        .submitting = m_submitting,
        .extraCount = int(m_form.extras.size()),
        .canExecute = m_loaded && !shortStock && mayExecute(),
        .canAdvance = !shortStock });
    refreshStatus();
}

// Runs on every status change and on every refresh(), so it is kept cheap.
void ExecuteAppointmentDialog::refreshStatus()
{
    const std::optional<QString> label = executionDraftStatusLabel(m_saver->status());
    m_status->setText(label.value_or(QString()));
    const QString icon = executionDraftStatusIcon(m_saver->status());
    // The icon's name is kept as a property on the label, so the pixmap is rendered only when the
    // icon really changes and not at each keystroke.
    if (m_statusMark->property("icon").toString() != icon) {
        m_statusMark->setProperty("icon", icon);
        m_statusMark->setPixmap(iconPixmap(icon, appColors().inkMuted, 16));
    }
    m_statusRow->setVisible(label.has_value());
}

// Loads the stock list at the first use and keeps it for the life of the dialog. A failed load
// leaves m_catalogue unset, so the next press tries again.
QCoro::Task<> ExecuteAppointmentDialog::addMaterials()
{
    QPointer<ExecuteAppointmentDialog> self(this);
    if (!m_catalogue) {
        m_materials->setLoadingCatalogue(true);
        std::exception_ptr failure;
        try {
            auto load = readProvider(stockApiProvider).getAllStockItems(std::nullopt, true);
            JsonList items = co_await std::move(load);
            // The member may be written only while the dialog exists; the general check follows
            // after the handler because it applies to the failed case too.
            if (self)
                m_catalogue = std::move(items);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!self)
            co_return;
        m_materials->setLoadingCatalogue(false);
        if (failure) {
            m_error->setText(errorNotice(QStringLiteral("Erro ao carregar o estoque"), failure));
            refresh();
            co_return;
        }
    }
    // The ids of supplies already on the form are handed to the picker along with the catalogue.
    auto pick = pickExecutionMaterials(this, *m_catalogue, m_form.supplies.stockItemIds());
    const QList<PickedExecutionMaterial> picked = co_await std::move(pick);
    if (!self || picked.isEmpty())
        co_return;
    for (const PickedExecutionMaterial& material : picked)
        m_form.supplies.append(material.supply, material.quantity);
    // The form was changed from outside the tab, so its rows, the Tab order and the count in the
    // label are brought up to date here, and edited() then passes the change to the saver.
    m_materials->rebuild();
    keepPagesInTabOrder();
    m_tabs->tabBar()->setTabText(materials, QStringLiteral("Materiais (%1)").arg(m_form.supplies.size()));
    edited();
}

// Opens the document editor for a new triage or evolution template, then reloads the template
// lists. The flag below stays set through all of it, until the coroutine ends.
QCoro::Task<> ExecuteAppointmentDialog::manageTemplates(bool triage)
{
    // A second press while the folders load would open a second editor over the first.
    if (m_openingTemplates)
        co_return;
    m_openingTemplates = true;
    QPointer<ExecuteAppointmentDialog> self(this);
    // Clears the flag on every way out, early returns included. The check is needed because the
    // dialog may be gone by then.
    const auto done = qScopeGuard([self] {
        if (self)
            self->m_openingTemplates = false;
    });
    // Taken before the editor opens, to tell at the end whether a template was added.
    const int before = (triage ? m_triage : m_evolution)->templateCount();
    std::optional<QString> folder;
    try {
        auto load = readProvider(documentApiProvider).getDocumentFolders();
        const JsonList folders = co_await std::move(load);
        // The folder is recognised by its icon value and not by its name; the first match wins.
        for (const QJsonObject& entry : folders)
            if (readText(entry, u"icon") == (triage ? u"system-triagem" : u"system-evolucoes")) {
                folder = jsonIdAsString(entry.value(u"id"));
                break;
            }
    } catch (...) {
        // Without the folder the template is created where the editor puts it.
    }
    if (!self)
        co_return;
    auto* editor = new AppDialog(this);
    auto* layout = new QVBoxLayout(editor);
    layout->setContentsMargins(16, 16, 16, 16);
    DocumentFormInputs inputs;
    inputs.folderId = folder;
    inputs.embedded = true;
    inputs.onClose = [editor] { editor->closeWith(false); };
    inputs.onSaved = [editor] { editor->closeWith(true); };
    layout->addWidget(new DocumentFormScreen(std::move(inputs), editor));
    // Sized by the app's window, as other dialogs are, not by the execute dialog it opens over.
    const QWidget* window = AppBreakpoints::applicationWindow(this);
    const QSize room = window ? window->size() : size();
    editor->resize(int(DialogMetrics::dialogWidth(room.width(), 720)),
        int(DialogMetrics::dialogHeight(room.height(), room.width())));
    auto run = runAppDialog(editor, QStringLiteral("execution_template_editor"));
    // The editor's answer is not used: the lists are reloaded after a cancel as well, and the
    // count decides about the notice.
    co_await std::move(run);
    if (!self)
        co_return;
    try {
        auto reload = readProvider(appointmentApiProvider).getExecutionComposition(executeDialogId(m_appointment));
        const QJsonObject composition = co_await std::move(reload);
        if (!self)
            co_return;
        // Only the template lists are taken from this reply. Applying the whole composition would
        // overwrite what has been typed since the first load.
        m_triage->setTemplates(executionMapList(composition.value(u"triage_templates")));
        m_evolution->setTemplates(executionMapList(composition.value(u"evolution_templates")));
    } catch (...) {
        // A failed reload is silent: the previous lists stay and no notice is given.
        co_return;
    }
    // With 3 templates before and 4 after, the notice appears; with 3 and 3, as after a cancelled
    // editor, it does not.
    if ((triage ? m_triage : m_evolution)->templateCount() > before)
        AppNotice::info(this,
            QStringLiteral("Modelo salvo em Configurações > Modelos, aba Agenda, ")
                + (triage ? QStringLiteral("Triagem") : QString::fromUtf8("Evolução")) + u'.');
}

// Picks, uploads and files one photo under the given moment. It does nothing without an
// appointment id or while another upload is running.
QCoro::Task<> ExecuteAppointmentDialog::addPhoto(QString moment)
{
    const QString id = executeDialogId(m_appointment);
    if (id.isEmpty() || m_uploadingPhoto)
        co_return;
    QPointer<ExecuteAppointmentDialog> self(this);
    auto pick
        = readProvider(filePickerProvider).pickFiles(this, { .extensions = { "jpg", "jpeg", "png", "webp", "heic" } });
    const std::optional<QList<ChosenFile>> chosen = co_await std::move(pick);
    if (!self || !chosen || chosen->isEmpty())
        co_return;
    setUploadingPhoto(true);
    // Only the first chosen file is used. The hash below is taken over the bytes that are sent,
    // not over the file as it was picked.
    const ExecutionPhotoFile photo = executionPhotoForUpload(chosen->first().bytes, chosen->first().name);
    std::exception_ptr failure;
    QJsonObject reply;
    // The same photo sent again after a lost answer is its retry: the service files it once.
    const std::pair<QString, QByteArray> attempt { moment,
        QCryptographicHash::hash(photo.bytes, QCryptographicHash::Sha256) };
    try {
        // The lambda keeps the guard alive exactly while the upload is started. It is gone before
        // the wait, so requests started by other code in the meantime do not run under this
        // photo's keys.
        QCoro::Task<QJsonObject> upload = [&] {
            const WriteActionGuard keys(m_photoUploads.begin(attempt));
            return readProvider(appointmentApiProvider).uploadExecutionPhoto(id, photo.bytes, photo.fileName);
        }();
        auto awaitedReply = co_await std::move(upload);
        reply = std::move(awaitedReply);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    // Comes before the outcome is examined, so the sections are released after a failure as well.
    setUploadingPhoto(false);
    if (failure) {
        m_photoUploads.failed(attempt, failure);
        AppNotice::info(this, errorNotice(QStringLiteral("Erro ao enviar foto"), failure));
        co_return;
    }
    // A photo joins the form only when the reply names its stored file, because that id is what
    // the form keeps; the bytes are not kept.
    if (reply.value(u"stored_file_id").isString())
        m_form.photos.append(QJsonObject {
            { "file_id", reply.value(u"stored_file_id") }, { "url", readText(reply, u"url") }, { "moment", moment } });
    photosChanged();
}

// The flag and both sections change together, as one upload at a time is allowed for the whole
// dialog and not per section.
void ExecuteAppointmentDialog::setUploadingPhoto(bool uploading)
{
    m_uploadingPhoto = uploading;
    for (ExecutionPhotosSection* section : m_photoSections)
        section->setUploading(uploading);
}

// Reached after an upload and after a removal. Both sections redraw from the shared list, and the
// draft is saved through saveNow, unlike typed text, which goes through changed().
void ExecuteAppointmentDialog::photosChanged()
{
    for (ExecutionPhotosSection* section : m_photoSections)
        section->showPhotos();
    if (!m_executed)
        m_saver->saveNow();
}

// Shows the control guide as a PDF. The preview is given a loader and not a finished file, so it
// can render again for another print template.
QCoro::Task<> ExecuteAppointmentDialog::previewGuide()
{
    const QString id = executeDialogId(m_appointment);
    if (id.isEmpty())
        co_return;
    QPointer<ExecuteAppointmentDialog> self(this);
    // Each rendering reads the form as it is then, so a template change shows the current texts.
    PdfLoader loader = [self, id](std::optional<QString> printTemplateId) -> QCoro::Task<QByteArray> {
        QJsonObject body = self ? self->m_form.guidePreviewBody() : QJsonObject();
        if (printTemplateId)
            body.insert("print_template_id", *printTemplateId);
        auto render = readProvider(appointmentApiProvider).previewExecutionGuidePdf(id, body);
        co_return co_await std::move(render);
    };
    auto preview = DocumentPrintPreviewDialog::show(this, std::move(loader), QStringLiteral("Guia de controle"),
        { .templateMemoryKey = QStringLiteral("control_guide") });
    co_await std::move(preview);
}

// The plain execute button. The dialog closes only when the execution was stored; otherwise it
// stays open with its message and can be tried again.
QCoro::Task<> ExecuteAppointmentDialog::submit()
{
    QPointer<ExecuteAppointmentDialog> self(this);
    auto run = submitForBatch();
    const bool stored = co_await std::move(run);
    if (stored && self)
        closeWith(true);
}

// Once the execution is stored the dialog closes as done whatever happens to the guide: a failure to make
// it is told, and the execution is never sent a second time.
QCoro::Task<> ExecuteAppointmentDialog::submitAndSign()
{
    const QString id = executeDialogId(m_appointment);
    if (id.isEmpty() || m_submitting)
        co_return;
    QPointer<ExecuteAppointmentDialog> self(this);
    // Asked before anything is sent, so backing out of this question leaves the visit unexecuted.
    auto ask = askExecutionSignatureDelivery(this);
    const std::optional<ExecutionSignatureDelivery> delivery = co_await std::move(ask);
    if (!delivery || !self)
        co_return;
    auto run = submitForBatch();
    const bool stored = co_await std::move(run);
    if (!stored || !self)
        co_return;
    QStringList extraIds;
    const QString service = readText(m_appointment, u"service").trimmed();
    // Names for the message, main service first: "Consulta" with the extra "Curativo" becomes
    // "Consulta e Curativo". A blank main service reads "atendimento"; blank extras are removed
    // before joining, or the text would show an " e " with nothing beside it.
    QStringList services { service.isEmpty() ? QStringLiteral("atendimento") : service };
    for (const QJsonObject& extra : std::as_const(m_form.extras)) {
        extraIds.append(jsonIdAsString(extra.value(u"id")).value_or(QString()));
        services.append(readText(extra, u"service").trimmed());
    }
    std::optional<QString> signUrl;
    try {
        auto ensuring = ensureExecutionSignUrlWithExtras(id, extraIds);
        auto awaitedSignUrl = co_await std::move(ensuring);
        signUrl = std::move(awaitedSignUrl);
    } catch (...) {
        // The execution is already stored, so this is only a notice. signUrl stays empty, the
        // delivery is skipped and the dialog still closes as done.
        if (self)
            AppNotice::info(this,
                errorNotice(QStringLiteral("Atendimento concluído, mas a guia de assinatura não pôde ser gerada"),
                    std::current_exception()));
    }
    if (!self)
        co_return;
    if (signUrl) {
        services.removeAll(QString());
        try {
            auto delivering = deliverExecutionSignature(this, *delivery,
                jsonIdAsString(m_appointment.value(u"patient_id")).value_or(QString()),
                readText(m_appointment, u"patient_name"), services.join(QStringLiteral(" e ")), *signUrl);
            // A PlainFailure carries text meant for the user and is shown as it is, without the
            // prefix errorNotice adds elsewhere.
            co_await std::move(delivering);
        } catch (const PlainFailure& failure) {
            if (self)
                AppNotice::info(this, failure.message());
        }
    }
    if (self)
        closeWith(true);
}

// Checks what the user can still correct. The first problem found opens the tab where it is
// solved, shows one notice and stops the submission; any further problem appears at the next
// attempt.
bool ExecuteAppointmentDialog::blockedBeforeSending()
{
    // Extra services need a justification; one made of spaces counts as missing.
    if (!m_form.extras.isEmpty() && m_form.texts.justification.trimmed().isEmpty()) {
        goToTab(execution);
        AppNotice::error(this, QStringLiteral("Informe a justificativa dos procedimentos adicionais."));
        return true;
    }
    // The value is a row index. Row 0 is a valid hit, so the optional itself is tested and not the
    // number in it.
    if (const std::optional<int> row = m_form.supplies.firstOutOfStock()) {
        goToTab(materials);
        AppNotice::error(this,
            QStringLiteral("Sem estoque de ")
                + readText(m_form.supplies.line(*row).record, u"item_name", QStringLiteral("um insumo"))
                + QStringLiteral(" — ajuste os materiais antes de executar."));
        return true;
    }
    // All three must hold: the procedure tracks dosage, the dose calls for a reason, and none was
    // written.
    if (m_form.tracksDosage() && m_form.doseNeedsJustification()
        && m_form.texts.doseJustification.trimmed().isEmpty()) {
        goToTab(execution);
        AppNotice::error(
            this, QStringLiteral("A dose está fora da sugestão: informe a justificativa na aba Execução."));
        return true;
    }
    return false;
}

// True means go on. The question is put only when the procedure tracks dosage and the dose does
// not read as a number above zero, so "0" is asked about too. Embedded, no question is put.
QCoro::Task<bool> ExecuteAppointmentDialog::confirmMissingDose()
{
    if (m_embedding.embedded || !m_form.tracksDosage() || executionQuantity(m_form.texts.dose) > 0)
        co_return true;
    auto ask = confirmAction(this,
        { QStringLiteral("Dosagem não informada"),
            QStringLiteral("Este procedimento controla dosagem e ela não foi informada. Executar mesmo assim?"),
            QStringLiteral("Executar mesmo assim"), QStringLiteral("Voltar e informar") });
    co_return co_await std::move(ask);
}

// Sends the execution and answers whether it was stored; it leaves closing to the caller, so
// several embedded pages can be run one after another. False covers a blocked form, a declined
// question, a failed request and a dialog that vanished while waiting.
QCoro::Task<bool> ExecuteAppointmentDialog::submitForBatch()
{
    const QString id = executeDialogId(m_appointment);
    // Before the composition arrived there is nothing to send: the materials would go out empty. A visit being
    // left has its added services on their way out.
    if (id.isEmpty() || !m_loaded || m_submitting || m_leaving || blockedBeforeSending())
        co_return false;
    QPointer<ExecuteAppointmentDialog> self(this);
    auto confirm = confirmMissingDose();
    const bool go = co_await std::move(confirm);
    if (!go || !self)
        co_return false;
    // Set before the request starts; from here a second submission and closing are both refused.
    // An earlier error is cleared so it does not stand beside the running attempt.
    m_submitting = true;
    m_error->clear();
    refresh();
    // The performer is sent along with the status only for a visit added in this session;
    // otherwise the extra object stays empty.
    const QJsonObject statusExtra = m_embedding.addedInSession ? m_form.performerAsProfessional() : QJsonObject();
    // An optional, because the task must be started inside the guard's scope but awaited outside
    // it. Waiting inside would keep the guard active while unrelated code runs in the event loop.
    std::optional<QCoro::Task<ExecutionPosting>> post;
    {
        const WriteActionGuard keys(m_executeWrites);
        post.emplace(postExecution(
            id, readText(m_appointment, u"status"), m_form.executeBody(m_embedding.embedded), statusExtra));
    }
    const ExecutionPosting posting = co_await std::move(*post);
    if (!self)
        co_return false;
    // When it is not known whether the service stored the write, the keys are kept, so pressing
    // execute again repeats the same write and does not make a second one. In other cases the next
    // attempt is a new write and gets new keys.
    const bool unknown = isOutcomeUnknown(posting.failure);
    if (!unknown)
        m_executeWrites.renew();
    if (posting.failure) {
        // A visit the service left "in_progress" is not moved there again by the retry.
        if (!posting.statusFailed && (unknown || posting.leftInProgress)
            && readText(m_appointment, u"status") != u"completed")
            m_appointment.insert("status", QStringLiteral("in_progress"));
        failSubmission(executionFailureText(posting));
        co_return false;
    }
    const QJsonObject& reply = posting.reply;
    m_appointment.insert("status", QStringLiteral("in_progress"));
    // Set before the next wait, together with stopping the saver. Otherwise a late edit or the
    // destructor could save a draft for a visit that is already executed.
    m_executed = true;
    m_saver->stop();
    // A reply without plan_deducted counts as not deducted, since toBool() gives false for a
    // missing value. It is only a notice: the execution stands.
    if (m_form.composition().planLinked && !reply.value(u"plan_deducted").toBool())
        AppNotice::info(this,
            QStringLiteral(
                "Atendimento concluído, mas a sessão do plano não foi deduzida. Verifique o vínculo do plano."));
    // The added services follow only after the main execution is stored. Their problems come back
    // as notices and do not change the answer.
    auto extras = executeVisitExtras(m_form.extras, readText(m_appointment, u"service", QStringLiteral("atendimento")),
        m_form.performerAsProfessional(), m_form.performer());
    const QStringList notices = co_await std::move(extras);
    if (self)
        for (const QString& notice : notices)
            AppNotice::info(this, notice);
    // True even when the dialog is gone, because the execution was stored. m_submitting stays set
    // on this path, so it cannot be sent again while the caller finishes.
    co_return true;
}

// Opens the dialog for another attempt. The text is set before refresh(), which shows the label
// only when it has text.
void ExecuteAppointmentDialog::failSubmission(const QString& message)
{
    m_submitting = false;
    m_error->setText(message);
    refresh();
}

QCoro::Task<> ExecuteAppointmentDialog::leave()
{
    // A second Cancelar or Escape while the added services are cancelled would ask and cancel them again.
    if (m_leaving)
        co_return;
    // Never cleared, because each way on from here closes the dialog or finds it gone. It also
    // makes submitForBatch refuse to start.
    m_leaving = true;
    QPointer<ExecuteAppointmentDialog> self(this);
    // Added services are already real appointments, so the user decides about them. After an
    // execution they are part of the finished visit and the question is skipped.
    if (!m_form.extras.isEmpty() && !m_executed) {
        auto ask = confirmAction(this,
            { QStringLiteral("Serviços incluídos"),
                QStringLiteral("Os serviços incluídos nesta sessão já estão na agenda. Removê-los ao fechar?"),
                QStringLiteral("Remover da agenda"), QStringLiteral("Manter na agenda") });
        const bool remove = co_await std::move(ask);
        if (!self)
            co_return;
        if (remove) {
            auto removal = m_services->removeAll();
            // Awaited before closing, so the removal can finish while the service row that runs it
            // still exists.
            co_await std::move(removal);
            if (!self)
                co_return;
        }
    }
    closeWith(false);
}

// True only when the dialog closed with a positive answer; closing without any answer counts as
// not executed.
QCoro::Task<bool> showExecuteAppointmentDialog(QWidget* context, QJsonObject appointment, JsonList procedures)
{
    auto run = runAppDialog(new ExecuteAppointmentDialog(context, std::move(appointment), std::move(procedures)),
        ExecuteAppointmentDialog::dialogKey);
    const std::optional<QVariant> answer = co_await std::move(run);
    co_return answer && answer->toBool();
}

// Fetches the procedure catalogue first and then opens the dialog with it.
QCoro::Task<bool> executeAppointmentWithCatalogue(QWidget* context, QJsonObject appointment)
{
    QPointer<QWidget> alive(context);
    JsonList procedures;
    try {
        auto load = readProvider(procedureCatalogApiProvider).getProcedures();
        auto awaitedProcedures = co_await std::move(load);
        procedures = std::move(awaitedProcedures);
    } catch (...) {
        // Without the catalogue no service can be added to the visit; the execution itself still works.
    }
    // The context can be destroyed during the load. It must not serve as a parent then, so the
    // visit is reported as not executed.
    if (!alive)
        co_return false;
    auto show = showExecuteAppointmentDialog(context, std::move(appointment), std::move(procedures));
    co_return co_await std::move(show);
}

} // namespace oravela

#include "moc_execute_appointment_dialog.cpp"
