/*
 * Shows one patient's record: a header with actions, notices, and tabs whose panels are built when
 * first opened. One load reads the record into m_state; redraw hands it to the header, the notices
 * and those of the details and timeline panels that exist, and a second load fills the tab counts.
 * Deactivating, merging and denying a deletion read the record again, while an approved deletion
 * leaves for the patient list. build must run before anything else, since showTab and redraw use
 * the widgets it creates.
 */
#include "features/patient_record/screens/patient_detail_screen.h"

#include "core/api/error_texts.h"
#include "core/api/fiscal/fiscal_api.h"
#include "core/api/patient/patient_api.h"
#include "core/api/patient_file/clinical_photo_api.h"
#include "core/api/patient_file/patient_budget_api.h"
#include "core/api/patient_record/patient_record_api.h"
#include "core/api/request_failure.h"
#include "core/api/request_owner.h"
#include "core/api/retried_write.h"
#include "core/api/signature/signature_api.h"
#include "core/api/treatment_plan/treatment_plan_api.h"
#include "core/api/write_action.h"
#include "core/async/load_into.h"
#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/diagnostics/error_message.h"
#include "core/navigation/permissions.h"
#include "core/routing/app_router.h"
#include "core/routing/route_location.h"
#include "core/state/provider_scope.h"
#include "core/time/service_instant.h"
#include "core/utils/after_next_frame.h"
#include "core/widgets/buttons/app_create_button.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/patient_avatar.h"
#include "core/widgets/data/status_badge.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/form_dialog_end.h"
#include "core/widgets/navigation/app_tab_bar.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/page_header.h"
#include "core/widgets/page/page_scaffold.h"
#include "core/widgets/page/wide_content_cap.h"
#include "features/budgets/patient_budgets_panel.h"
#include "features/clinical_media/patient_photos_panel.h"
#include "features/modules/module_placeholder_page.h"
#include "features/patient_documents/patient_certificates_panel.h"
#include "features/patient_documents/patient_contracts_panel.h"
#include "features/patient_record/models/patient_record_tabs.h"
#include "features/patient_record/widgets/patient_app_invite_dialog.h"
#include "features/patient_record/widgets/patient_appointments_panel.h"
#include "features/patient_record/widgets/patient_details_tab.h"
#include "features/patient_record/widgets/patient_fiscal_invoices_panel.h"
#include "features/patient_record/widgets/patient_formularios_panel.h"
#include "features/patient_record/widgets/patient_health_panel.h"
#include "features/patient_record/widgets/patient_record_notice.h"
#include "features/patient_record/widgets/patient_reminder_group_action.h"
#include "features/patient_record/widgets/patient_timeline_tab.h"
#include "features/patient_record/widgets/whatsapp_refused_notice.h"
#include "features/patients/patient_merge.h"
#include "features/patients/patient_wristband_preview.h"
#include "features/patients/registration_links.h"
#include "features/signatures/patient_signatures_panel.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

#include <utility>

namespace oravela {

namespace {

// Must match the number of entries in patientRecordTabs(): build makes this many slots, and
// buildPanel uses the same index to look up the tab's key.
constexpr int detailTabCount = 13;

// The three loads run side by side; the custom fields are optional, the patient and timeline are not.
QCoro::Task<PatientRecordData> loadPatientRecordData(QString id)
{
    // QCoro tasks start when they are created, so all three requests are on their way before the
    // first co_await. The id is a by-value parameter so that it lives as long as the coroutine.
    auto patientTask = readProvider(patientApiProvider).getPatient(id);
    auto timelineTask = readProvider(patientRecordApiProvider).getPatientTimeline(id);
    auto fieldsTask = readProvider(patientApiProvider).getPatientFieldSettings();
    PatientRecordData data;
    // Held until all three tasks have been awaited. The patient's failure takes precedence over
    // the timeline's, so a 404 for the patient reaches reload even if the timeline failed for
    // another reason.
    std::exception_ptr failure;
    try {
        auto awaitedPatient = co_await std::move(patientTask);
        data.patient = std::move(awaitedPatient);
    } catch (...) {
        failure = std::current_exception();
    }
    try {
        auto awaitedTimeline = co_await std::move(timelineTask);
        data.timeline = std::move(awaitedTimeline);
    } catch (...) {
        if (!failure)
            failure = std::current_exception();
    }
    try {
        const QJsonObject settings = co_await std::move(fieldsTask);
        data.customFields = readList(settings, u"custom_fields");
    } catch (...) {
        // Without the clinic's field definitions the sheet simply shows no custom fields.
    }
    if (failure)
        std::rethrow_exception(failure);
    co_return data;
}

// Six lists, of which only the lengths matter. The invoices count alone falls back to 0.
QCoro::Task<PatientRecordCounts> loadPatientRecordCounts(QString id)
{
    // The filters narrow the plans and the invoices to this patient; the other lists take the id
    // directly.
    TreatmentPlanFilters plans;
    plans.patientId = id;
    FiscalInvoiceFilter invoiceFilter;
    invoiceFilter.patientId = id;
    auto appointmentsTask = readProvider(patientRecordApiProvider).getPatientAppointments(id);
    auto plansTask = readProvider(treatmentPlanApiProvider).getTreatmentPlans(plans);
    auto budgetsTask = readProvider(patientBudgetApiProvider).getPatientBudgets(id);
    auto photosTask = readProvider(clinicalPhotoApiProvider).getClinicalPhotos(id);
    auto signaturesTask = readProvider(signatureApiProvider).getDigitalSignatures({}, {}, id);
    auto invoicesTask = readProvider(fiscalApiProvider).getFiscalInvoices(invoiceFilter);
    PatientRecordCounts counts;
    std::exception_ptr failure;
    // Pairs each count key with its running task. Pointers are used because the tasks stay in the
    // locals above and are only moved from when awaited. The keys are the ones redrawTabLabels
    // looks up through a tab's countKey.
    const std::pair<const char*, QCoro::Task<JsonList>*> lists[]
        = { { "atendimentos", &appointmentsTask }, { "planos", &plansTask }, { "orcamentos", &budgetsTask },
              { "fotos", &photosTask }, { "assinaturas", &signaturesTask } };
    for (const auto& [key, task] : lists) {
        try {
            const JsonList list = co_await std::move(*task);
            counts.insert(QLatin1String(key), list.size());
        } catch (...) {
            // A later failure replaces an earlier one. Which one survives does not matter, as
            // loadCounts only asks whether there was an error.
            failure = std::current_exception();
        }
    }
    try {
        const QJsonObject invoices = co_await std::move(invoicesTask);
        counts.insert(QStringLiteral("notas"), readArray(invoices, u"invoices").size());
    } catch (...) {
        counts.insert(QStringLiteral("notas"), 0);
    }
    // One failed list among the five discards the whole set, including the counts already read.
    if (failure)
        std::rethrow_exception(failure);
    co_return counts;
}

// The match is on the exact status word; anything else is neutral.
BadgeTone patientStatusTone(const QString& status)
{
    if (status == u"Ativo")
        return BadgeTone::success;
    if (status == u"Lead")
        return BadgeTone::gold;
    return BadgeTone::neutral;
}

// Read from the signed-in user at each call, so a change of user is seen at the next redraw.
bool patientDetailIsAdmin() { return isAdminRole(readProvider(authProvider).user()); }

} // namespace

PatientDetailScreen::PatientDetailScreen(QString id, std::optional<QString> tab, std::optional<QString> contract,
    QWidget* parent, PatientRecordSlots recordSlots)
    : QWidget(parent)
    , m_id(std::move(id))
    , m_contract(std::move(contract))
    , m_slots(std::move(recordSlots))
{
    setObjectName(QStringLiteral("patientDetailScreen"));
    build();
    // A tab index outside the range is brought back to the first or last tab.
    const int first = std::clamp(patientRecordTabIndex(tab), 0, detailTabCount - 1);
    m_tabs->setCurrentIndex(first);
    // Called directly as well, so the first panel exists even if setting the index emitted no
    // change. A repeated call finds the panel already built.
    showTab(first);
    // The deletion notice differs for administrators, so a change of the signed-in user has to
    // redraw the page.
    connect(&readProvider(authProvider), &AuthNotifier::changed, this, &PatientDetailScreen::redraw);
    redraw();
    // The first read waits for the next frame, after the redraw above has given the page its
    // initial state.
    afterNextFrame(this, [this] { load(); });
}

PatientDetailScreen::~PatientDetailScreen() = default;

// An empty object until the record has been read, so callers can look up fields without a check
// and get undefined values.
QJsonObject PatientDetailScreen::patient() const { return m_state.value() ? m_state.value()->patient : QJsonObject {}; }

void PatientDetailScreen::build()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scaffold = new PageScaffold(this);
    m_scaffold->setObjectName(QStringLiteral("patientRecordScaffold"));
    layout->addWidget(m_scaffold);
    m_header = new PageHeader(QStringLiteral("Paciente"));
    m_header->setObjectName(QStringLiteral("patientRecordHeader"));
    m_scaffold->setHeader(m_header);
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_notices = new QWidget(body);
    m_noticesLayout = new QVBoxLayout(m_notices);
    m_noticesLayout->setContentsMargins(0, 0, 0, 0);
    m_noticesLayout->setSpacing(12);
    column->addWidget(m_notices);
    QList<AppTab> tabs;
    for (const PatientRecordTab& tab : patientRecordTabs())
        tabs.append({ tab.label });
    m_tabs = new AppTabBar(tabs, body);
    m_tabs->setObjectName(QStringLiteral("patientRecordTabs"));
    m_tabs->setShowScrollArrows(true);
    column->addWidget(m_tabs);
    column->addSpacing(16);
    m_stack = new QStackedWidget(body);
    m_stack->setObjectName(QStringLiteral("patientRecordPanels"));
    column->addWidget(m_stack, 1);
    // Each tab gets an empty slot in the stack and a null entry in m_panels under the same index.
    // The slots stay for the life of the page; only the panels inside them are created and
    // deleted.
    for (int index = 0; index < detailTabCount; ++index) {
        m_stack->addWidget(new QWidget(m_stack));
        m_panels.append(nullptr);
    }
    // Connected after the slots exist, because showTab indexes both m_panels and the stack.
    connect(m_tabs, &AppTabBar::currentChanged, this, &PatientDetailScreen::showTab);
    connect(m_scaffold, &PageScaffold::retryRequested, this, &PatientDetailScreen::load);
    m_scaffold->setContent(new WideContentCap(body));
    m_scaffold->setScrollable(false);
}

int PatientDetailScreen::currentTab() const { return m_tabs->currentIndex(); }

void PatientDetailScreen::showTab(int index)
{
    if (index < 0 || index >= detailTabCount)
        return;
    // Builds the panel on the first visit only. Later visits just switch the stack, so a panel
    // keeps its contents and what the user did in it.
    if (!m_panels.at(index)) {
        QWidget* slot = m_stack->widget(index);
        auto* slotLayout = qobject_cast<QVBoxLayout*>(slot->layout());
        // After rebuildPanels the slot still has its layout, which is used again, since a widget
        // can hold only one.
        if (!slotLayout)
            slotLayout = new QVBoxLayout(slot);
        slotLayout->setContentsMargins(0, 0, 0, 0);
        QWidget* panel = buildPanel(index);
        panel->setParent(slot);
        slotLayout->addWidget(panel);
        m_panels[index] = panel;
    }
    m_stack->setCurrentIndex(index);
}

// Chooses the panel by the tab's key, not by its position, so the tabs can be reordered without
// touching this. Called by showTab when the slot has no panel.
QWidget* PatientDetailScreen::buildPanel(int index)
{
    const QString& key = patientRecordTabs().at(index).key;
    const NavigateTo go = [this](const QString& location) { this->go(location); };
    if (key == u"dados") {
        m_details = new PatientDetailsTab;
        // The insurance cards come from another module and are optional. They get load as their
        // callback, so a saved or deleted card reads the record again.
        if (m_slots.insuranceCards)
            m_details->setInsuranceSection(m_slots.insuranceCards(
                m_id, [this] { load(); }, nullptr));
        // If the record is already here the new tab is filled at once; otherwise redraw fills it
        // when the load ends.
        if (m_state.value())
            m_details->setPatient(m_state.value()->patient, m_state.value()->customFields);
        return m_details;
    }
    if (key == u"timeline") {
        m_timeline = new PatientTimelineTab([this] { load(); });
        if (m_state.value())
            m_timeline->setEvents(m_state.value()->timeline);
        return m_timeline;
    }
    if (key == u"atendimentos")
        return new PatientAppointmentsPanel(m_id, go);
    // Without a provided panel the condition fails and the key falls through to the placeholder
    // page at the end. The "financeiro" tab works the same way.
    if (key == u"planos" && m_slots.plansPanel)
        return m_slots.plansPanel(m_id);
    if (key == u"orcamentos")
        return new PatientBudgetsPanel(m_id);
    if (key == u"financeiro" && m_slots.financialPanel)
        return m_slots.financialPanel(m_id);
    if (key == u"notas")
        return new PatientFiscalInvoicesPanel(m_id, go);
    if (key == u"saude")
        return new PatientHealthPanel(m_id);
    if (key == u"formularios")
        return new PatientFormulariosPanel(m_id, true);
    if (key == u"fotos")
        return createPatientPhotosPanel(m_id);
    if (key == u"assinaturas")
        return createPatientDigitalSignaturesPanel(m_id);
    if (key == u"atestados")
        return new PatientCertificatesPanel(m_id, patientDetailIsAdmin());
    if (key == u"juridico") {
        // Returns an empty holder that fillContractsSlot fills now, or after the load if the
        // patient has not been read yet.
        m_contractsSlot = new QWidget;
        new QVBoxLayout(m_contractsSlot);
        m_contractsSlot->layout()->setContentsMargins(0, 0, 0, 0);
        fillContractsSlot();
        return m_contractsSlot;
    }
    // The panels of the modules still to come show the module's page meanwhile.
    return new ModulePlaceholderPage(patientRecordTabs().at(index).label, false);
}

// The contracts need the patient's name and contacts: the panel waits for the patient.
void PatientDetailScreen::fillContractsSlot()
{
    // The count check makes this run once per holder: later loads leave the existing contracts
    // panel alone, with the patient data it was given at the start.
    if (!m_contractsSlot || !m_state.value() || m_contractsSlot->layout()->count() > 0)
        return;
    m_contractsSlot->layout()->addWidget(
        new PatientContractsPanel(PatientContractsInputs::ofPatient(m_id, m_state.value()->patient, m_contract)));
}

void PatientDetailScreen::load() { reload({}); }

// Reads the record again and runs `afterwards` when that read has ended, whether it worked or
// failed. Only a 404 drops it, since the page is left then.
void PatientDetailScreen::reload(std::function<void()> afterwards)
{
    // Callbacks are collected in a list, so several reloads close together keep all of theirs
    // until a read ends.
    if (afterwards)
        m_afterLoad.append(std::move(afterwards));
    // An optional lets the task outlive the guard's scope. The guard has to be alive during
    // emplace, because the coroutine issues its requests there, before its first wait.
    std::optional<QCoro::Task<PatientRecordData>> task;
    {
        const RequestOwnerGuard owner(this);
        task.emplace(loadPatientRecordData(m_id));
    }
    loadInto(this, m_state, std::move(*task), [this](std::exception_ptr error) {
        if (error) {
            AppNotice::error(this, errorNotice(QStringLiteral("Erro ao carregar paciente"), error));
            // Only a patient that is gone sends the user away; any other failure keeps the record to retry.
            if (failureStatus(error) == 404) {
                m_afterLoad.clear();
                go(QStringLiteral("/pacientes"));
                return;
            }
            redraw();
        } else {
            redraw();
            fillContractsSlot();
            // The counts are asked for only after a successful read, so a failed record does not
            // start six more requests.
            loadCounts();
        }
        // What waited for the record to be read again, once the newest read ended on this page.
        for (const std::function<void()>& next : std::exchange(m_afterLoad, {}))
            next();
    });
    // Shows the loading state right away; the callback above draws the outcome later.
    redraw();
}

// Uses the same guard and optional as reload, with a state of its own, so a failure here does not
// touch the record on the page.
void PatientDetailScreen::loadCounts()
{
    std::optional<QCoro::Task<PatientRecordCounts>> task;
    {
        const RequestOwnerGuard owner(this);
        task.emplace(loadPatientRecordCounts(m_id));
    }
    // Counts are a hint on the tabs: a failed list leaves them as they were.
    loadInto(this, m_counts, std::move(*task), [this](std::exception_ptr error) {
        if (!error)
            redrawTabLabels();
    });
}

void PatientDetailScreen::redrawTabLabels()
{
    const QList<PatientRecordTab>& tabs = patientRecordTabs();
    const PatientRecordCounts counts = this->counts();
    for (int index = 0; index < tabs.size(); ++index) {
        const PatientRecordTab& tab = tabs.at(index);
        std::optional<qsizetype> count;
        // A tab without a key, or whose count has not been read, passes no count;
        // patientRecordTabCount decides what is shown then.
        if (tab.countKey && counts.contains(*tab.countKey))
            count = counts.value(*tab.countKey);
        m_tabs->setTabCount(index, patientRecordTabCount(tab, count));
    }
}

// Brings the header, the notices and the open panels in line with m_state. It can run at any time
// after build, also before the first read, when patient() is empty.
void PatientDetailScreen::redraw()
{
    const QJsonObject p = patient();
    // Means that no record has been read yet, which is also true after a failed first read. A
    // later reload does not set it while the old record is kept.
    const bool loading = !m_state.hasValue();
    if (m_state.status() == LoadStatus::failed)
        m_scaffold->setErrorMessage(m_state.error());
    m_scaffold->setStatus(pageStatusOf(m_state, false));
    const QString name = p.value(u"full_name").toString(QStringLiteral("Paciente"));
    m_header->setTitle(name);
    const QJsonValue recordNumber = p.value(u"record_number");
    // Text and numbers are both accepted, and a missing or null number leaves the subtitle empty.
    m_header->setSubtitle(recordNumber.isUndefined() || recordNumber.isNull()
            ? QString()
            : QStringLiteral("Prontuário nº ") + recordNumber.toVariant().toString());
    // Must come before the next line, because its first run creates m_refresh.
    redrawHeaderParts(p, name, loading);
    // Disabled only while the first read is running. After a failure it can be pressed to try
    // again, and with a record on screen it stays enabled during reloads.
    m_refresh->setEnabled(!(m_state.isLoading() && loading));

    redrawNotices();
    if (m_state.value()) {
        // These two are null until their tabs are opened, and again after rebuildPanels.
        if (m_details)
            m_details->setPatient(p, m_state.value()->customFields);
        if (m_timeline)
            m_timeline->setEvents(m_state.value()->timeline);
    }
}

// Builds the avatar, the status badge and the action buttons, but only when something they show
// has changed. redraw runs at the start and the end of every load, and an unchanged patient keeps
// the same widgets.
void PatientDetailScreen::redrawHeaderParts(const QJsonObject& p, const QString& name, bool loading)
{
    // Until the patient is read, no status is known and nothing can be done with it but leave or reload.
    const QString status = loading ? QString() : patientRecordStatus(p);
    // The name shown derives from these.
    const QString key = QStringList { loading ? QStringLiteral("1") : QStringLiteral("0"),
        p.value(u"full_name").toString(), p.value(u"name").toString(), p.value(u"photo_url").toString(), status }
                            .join(QChar(0x1f));
    // The m_refresh check covers the first run, when there are no buttons to keep.
    if (key == m_headerPartsKey && m_refresh)
        return;
    m_headerPartsKey = key;
    m_header->setLeading(PatientAvatar::fromMap(p, 18, true));
    StatusBadge* badge = nullptr;
    if (!loading) {
        badge = new StatusBadge(status, patientStatusTone(status));
        badge->setObjectName(QStringLiteral("patientStatusBadge"));
        // The status is a word or two: a long name gives way first.
        badge->setMinimumWidth(badge->sizeHint().width());
    }
    m_header->setTrailing(badge);

    auto* back = new AppIconButton(AppIconKind::chevronLeft, QStringLiteral("Voltar para pacientes"));
    back->setIconName(QStringLiteral("arrow_back"));
    connect(back, &AppIconButton::clicked, this, &PatientDetailScreen::goBack);
    QList<QWidget*> actions { back };
    // There is no menu button until the patient is read, and openMenu tests this pointer.
    m_menuButton = nullptr;
    if (!loading)
        actions << patientActions(name);
    m_refresh = new AppIconButton(AppIconKind::refresh, QStringLiteral("Atualizar"));
    connect(m_refresh, &AppIconButton::clicked, this, &PatientDetailScreen::load);
    actions.append(m_refresh);
    m_header->setActions(actions);
}

// The buttons that need a patient, in the order shown. The caller puts them between back and
// refresh.
QList<QWidget*> PatientDetailScreen::patientActions(const QString& name)
{
    // The id is encoded as one path segment, so that a special character in it cannot change the
    // route.
    const QString base = QStringLiteral("/pacientes/") + encodePathSegment(m_id);
    auto* edit = new AppCreateButton(QStringLiteral("Editar"), AppIconKind::edit, AppCreateButtonStyle::primary, true);
    connect(edit, &AppCreateButton::clicked, this, [this, base] { go(base + QStringLiteral("/editar")); });
    auto* record = new AppCreateButton(
        QStringLiteral("Prontuário"), AppIconKind::description, AppCreateButtonStyle::tonal, true);
    connect(
        record, &AppCreateButton::clicked, this, [this, base] { go(base + QStringLiteral("/prontuario?de=ficha")); });
    m_menuButton = new AppIconButton(AppIconKind::expandMore, QStringLiteral("Mais ações"));
    m_menuButton->setIconName(QStringLiteral("more_vert"));
    connect(m_menuButton, &AppIconButton::clicked, this, &PatientDetailScreen::openMenu);
    return { edit, record, m_menuButton, new PatientReminderGroupAction(m_id, name) };
}

// Builds the notices anew from the current record on each redraw, so no notice has to be updated
// in place.
void PatientDetailScreen::redrawNotices()
{
    // Deleted at once, not later: the deleted widgets leave the layout, and the counts below then
    // see only the new notices.
    qDeleteAll(m_notices->findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
    const QJsonObject p = patient();
    if (p.value(u"pending_deletion").isObject())
        m_noticesLayout->addWidget(pendingDeletionNotice(p.value(u"pending_deletion").toObject()));
    // A missing or unreadable date gives no value and therefore no notice.
    if (const std::optional<QDateTime> refused = parseServiceInstant(p.value(u"whatsapp_refused_at"))) {
        auto* notice = new WhatsAppRefusedNotice(
            *refused,
            [this] { go(QStringLiteral("/pacientes/") + encodePathSegment(m_id) + QStringLiteral("/editar")); },
            m_notices);
        m_noticesLayout->addWidget(notice);
    }
    // The space below the notices is there only when one is shown; otherwise the tabs would sit 12
    // pixels lower for nothing.
    m_noticesLayout->setContentsMargins(0, 0, 0, m_noticesLayout->count() > 0 ? 12 : 0);
    m_notices->setVisible(m_noticesLayout->count() > 0);
}

// Everyone sees who asked and why, but only an administrator gets the two buttons; others get a
// line saying who can approve. A blank name changes the title to the general wording.
QWidget* PatientDetailScreen::pendingDeletionNotice(const QJsonObject& pending)
{
    const QString requestedBy = pending.value(u"requested_by").toString().trimmed();
    const QString title = requestedBy.isEmpty()
        ? QStringLiteral("Exclusão deste paciente aguardando o proprietário ou o gestor")
        : requestedBy + QStringLiteral(" pediu para excluir este paciente");
    QStringList lines;
    const QString reason = pending.value(u"reason").toString().trimmed();
    if (!reason.isEmpty())
        lines.append(QStringLiteral("Motivo: ") + reason);
    const bool admin = patientDetailIsAdmin();
    if (!admin)
        lines.append(QStringLiteral("Só o proprietário ou o gestor pode aprovar."));
    auto* notice = new PatientRecordNotice(QStringLiteral("delete_forever"), title, lines, m_notices);
    notice->setObjectName(QStringLiteral("pendingDeletionNotice"));
    if (admin) {
        QPushButton* deny = notice->addButton(QStringLiteral("Negar"), false, false);
        QPushButton* approve = notice->addButton(QStringLiteral("Excluir paciente"), true, false);
        connect(deny, &QPushButton::clicked, this, [this] { decidePendingDeletion(false); });
        connect(approve, &QPushButton::clicked, this, [this] { decidePendingDeletion(true); });
        const QString requestId = jsonIdAsString(pending.value(u"id")).value_or(QString());
        // A redraw can happen while the decision is being sent. Since the notice is built anew,
        // this check keeps its buttons disabled for the request already decided.
        const bool decided = !m_decidedRequestId.isEmpty() && requestId == m_decidedRequestId;
        deny->setEnabled(!decided);
        approve->setEnabled(!decided);
    }
    return notice;
}

// Finds the notice by its object name, because a redraw may have replaced it since the click. Does
// nothing when no notice is shown.
void PatientDetailScreen::enableDeletionDecision(bool enabled)
{
    if (auto* notice = m_notices->findChild<QWidget*>(QStringLiteral("pendingDeletionNotice"))) {
        for (QPushButton* button : notice->findChildren<QPushButton*>())
            button->setEnabled(enabled);
    }
}

// Sends the approval or the denial of the pending request. The request id is taken from the
// current record at the time of the click.
void PatientDetailScreen::decidePendingDeletion(bool approve)
{
    const QString requestId
        = jsonIdAsString(patient().value(u"pending_deletion").toObject().value(u"id")).value_or(QString());
    // Stops a second click, or the opposite button, while the first decision is on its way.
    if (requestId.isEmpty() || requestId == m_decidedRequestId)
        return;
    m_decidedRequestId = requestId;
    enableDeletionDecision(false);
    const PatientApi& patients = readProvider(patientApiProvider);
    // Names both the choice and the request, so "approve:17" and "deny:17" are separate writes and
    // a repeated try of one is recognised as the same.
    const QString decision = (approve ? QStringLiteral("approve:") : QStringLiteral("deny:")) + requestId;
    std::optional<QCoro::Task<void>> task;
    {
        const RequestOwnerGuard owner(this);
        // Like the owner guard, it must be alive while the call starts, hence the shared scope.
        const WriteActionGuard keys(m_deletionDecisions.begin(decision));
        task.emplace(approve ? patients.approvePatientDeletionRequest(requestId)
                             : patients.denyPatientDeletionRequest(requestId));
    }
    whileAlive(
        this, std::move(*task),
        [this, approve] {
            // On success m_decidedRequestId stays set, so the buttons of this request stay
            // disabled until the page is left or the new record arrives without it.
            if (approve) {
                AppNotice::success(this, QStringLiteral("Paciente excluído."));
                go(QStringLiteral("/pacientes"));
                return;
            }
            AppNotice::success(this, QStringLiteral("Exclusão cancelada. O paciente continua na lista."));
            load();
        },
        [this, decision](std::exception_ptr error) {
            // Reported under the same text that began the write, so that the next try can be
            // matched with this one.
            m_deletionDecisions.failed(decision, error);
            // Cleared so that the user can decide again; otherwise the check at the top would
            // ignore every further click on this request.
            m_decidedRequestId.clear();
            enableDeletionDecision(true);
            AppNotice::error(this, errorNotice(QStringLiteral("Não foi possível concluir"), error));
        });
}

void PatientDetailScreen::openMenu()
{
    if (!m_menuButton)
        return;
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("patientRecordMenu"));
    // A new menu is made for each opening with the state of that moment, and it deletes itself
    // when closed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const auto add = [this, menu](const QString& text, auto handler) {
        connect(menu->addAction(text), &QAction::triggered, this, handler);
    };
    if (patientDetailIsAdmin())
        add(QStringLiteral("Juntar com outro cadastro"), [this] { mergePatient(); });
    add(QStringLiteral("Imprimir pulseira"), [this] {
        whileAlive(this, showPatientWristbandPreview(this, m_id, patient().value(u"full_name").toString()), [] {});
    });
    // A link or an invitation on its way is not asked for again: each one reaches the patient.
    const auto addOnce = [this, menu](const QString& text, bool& running, auto send) {
        QAction* action = menu->addAction(text);
        // The flag is a member of the screen, not of the menu, so a menu opened again during the
        // send shows the entry disabled.
        action->setEnabled(!running);
        connect(action, &QAction::triggered, this, [this, &running, send] {
            // Checked again because the menu may have been opened before the flag was set.
            if (running)
                return;
            running = true;
            // Both ends clear the flag; if the failure path did not, the entry would stay disabled
            // for as long as the page is open.
            whileAlive(
                this, send(), [&running] { running = false; },
                [&running](std::exception_ptr error) {
                    running = false;
                    reportUnexpectedError(error);
                });
        });
    };
    addOnce(QStringLiteral("Enviar link de cadastro"), m_sendingRegistrationLink,
        [this] { return sendPatientRegistrationLink(this, m_id); });
    addOnce(QStringLiteral("Convidar para o app"), m_invitingToApp,
        [this] { return sendPatientAppInvite(this, m_id, m_appInvites); });
    QAction* toggle = menu->addAction(
        patientRecordIsActive(patient()) ? QStringLiteral("Inativar paciente") : QStringLiteral("Reativar paciente"));
    toggle->setEnabled(!m_togglingActive);
    connect(toggle, &QAction::triggered, this, [this] { togglePatientActive(); });
    // popup returns at once, and the menu opens under the button's lower left corner.
    menu->popup(m_menuButton->mapToGlobal(QPoint(0, m_menuButton->height())));
}

void PatientDetailScreen::mergePatient()
{
    // The dialog needs a patient that has been read.
    if (!m_state.hasValue())
        return;
    whileAlive(this, showPatientMergeDialog(this, patient()), [this](FormDialogEnd end) {
        // Only this end means that nothing was sent. Any other rebuilds the panels and reloads,
        // but the success notice is kept for a confirmed save.
        if (end == FormDialogEnd::left)
            return;
        // The history moved in (or may have, after a lost answer): every tab reads its data again.
        rebuildPanels();
        if (end == FormDialogEnd::saved)
            AppNotice::info(this, QStringLiteral("Cadastros juntados. O histórico está nesta ficha."));
        load();
    });
}

// Deletes every built panel and builds only the current tab again; the others are built when next
// opened and read their data then.
void PatientDetailScreen::rebuildPanels()
{
    for (QPointer<QWidget>& panel : m_panels) {
        delete panel.data();
        panel = nullptr;
    }
    // These point at panels just deleted, and redraw would write to them if they were not reset
    // before the next load.
    m_details = nullptr;
    m_timeline = nullptr;
    showTab(currentTab());
}

// Asks for confirmation, sends the opposite of the current status and reads the record again.
// m_togglingActive covers the time from the confirmed request to the end of that read, and the
// menu entry is disabled meanwhile.
void PatientDetailScreen::togglePatientActive()
{
    if (!m_state.hasValue() || m_togglingActive)
        return;
    const QJsonObject p = patient();
    // Taken before the dialog and passed on, so that what is sent matches the question the user
    // confirmed even if the record is reloaded meanwhile.
    const bool active = patientRecordIsActive(p);
    const QString verb = active ? QStringLiteral("inativar") : QStringLiteral("reativar");
    ConfirmOptions options;
    options.title = active ? QStringLiteral("Inativar paciente") : QStringLiteral("Reativar paciente");
    options.message = QStringLiteral("Deseja ") + verb + u' ' + p.value(u"full_name").toString() + u'?';
    options.confirmLabel = QStringLiteral("Confirmar");
    whileAlive(this, confirmAction(this, options), [this, active](bool confirmed) {
        // The flag is tested a second time because the dialog was open in between and another
        // change could have started.
        if (!confirmed || m_togglingActive)
            return;
        m_togglingActive = true;
        std::optional<QCoro::Task<QJsonObject>> task;
        {
            const RequestOwnerGuard owner(this);
            task.emplace(
                readProvider(patientApiProvider).updatePatient(m_id, QJsonObject { { "is_active", !active } }));
        }
        whileAlive(
            this, std::move(*task),
            [this, active](const QJsonObject&) {
                // Told once the record shows the change.
                reload([this, active] {
                    m_togglingActive = false;
                    AppNotice::info(this, QStringLiteral("Paciente ") + (active ? u"inativado" : u"reativado"));
                });
            },
            [this](std::exception_ptr error) {
                AppNotice::error(this, errorNotice(QStringLiteral("Erro ao atualizar paciente"), error));
                // A definite failure changed nothing, so the entry is released at once without
                // reading the record.
                if (!isOutcomeUnknown(error)) {
                    m_togglingActive = false;
                    return;
                }
                // The change may be stored: the record read again shows which status holds.
                reload([this] { m_togglingActive = false; });
            });
    });
}

// The screen does not navigate by itself here: it emits the wanted location and leaves the move to
// whoever is connected.
void PatientDetailScreen::go(const QString& location) { Q_EMIT navigationRequested(location); }

// Returns to the page the user came from, or to the patient list when there is none, for example
// when the record was the first page opened.
void PatientDetailScreen::goBack()
{
    AppRouter& router = readProvider(appRouterProvider);
    if (router.canPop())
        router.pop();
    else
        go(QStringLiteral("/pacientes"));
}

} // namespace oravela

#include "moc_patient_detail_screen.cpp"
