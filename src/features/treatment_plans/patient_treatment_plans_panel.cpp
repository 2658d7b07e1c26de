/*
 * Shows one patient's plans as treatments, quotes or trash, and runs the flow that creates a new
 * one. load() puts the service's answer in m_state, and redraw() rebuilds the header and the list
 * from it together with the view flags, search and open summaries. Handlers therefore change a
 * field first and then call redraw(), or load() when the request itself differs. Summary widgets
 * are the exception to rebuilding: they are kept by plan id and moved into the new cards. The
 * coroutines hold a QPointer to the panel because it can be destroyed while they wait.
 */
#include "features/treatment_plans/patient_treatment_plans_panel.h"

#include "core/api/access_member/access_member_api.h"
#include "core/api/request_owner.h"
#include "core/api/treatment_plan/treatment_plan_api.h"
#include "core/auth/auth_notifier.h"
#include "core/diagnostics/error_message.h"
#include "core/navigation/permissions.h"
#include "core/routing/app_router.h"
#include "core/routing/app_router_waits.h"
#include "core/routing/route_location.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_breakpoints.h"
#include "core/theme/app_colors.h"
#include "core/utils/after_next_frame.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_create_button.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/data/app_surface_card.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/navigation/filter_bar.h"
#include "core/widgets/navigation/filter_bar_search_field.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/page_body.h"
#include "core/widgets/page/page_header.h"
#include "core/widgets/select/app_chip_select.h"
#include "features/medical_records/medical_record_signals.h"
#include "features/treatment_plans/models/plan_panel_rules.h"
#include "features/treatment_plans/widgets/patient_plan_actions.h"
#include "features/treatment_plans/widgets/patient_plan_card.h"
#include "features/treatment_plans/widgets/plan_create_dialog.h"
#include "features/treatment_plans/widgets/plan_widget_parts.h"
#include "features/treatment_plans/widgets/treatment_plan_dashboard.h"

#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScopeGuard>
#include <QStyle>
#include <QVBoxLayout>

namespace oravela {

namespace {

// A plan without a readable id gives an empty string, so callers can compare ids without
// unwrapping an optional.
QString panelPlanId(const QJsonObject& plan) { return jsonIdAsString(plan.value(u"id")).value_or(QString()); }

const UserMap& signedInUser() { return readProvider(authProvider).user(); }

QList<AppSelectOption> panelStatusOptions()
{
    return { { QVariant(), QStringLiteral("Todos") }, { QStringLiteral("draft"), QStringLiteral("Rascunho") },
        { QStringLiteral("active"), QStringLiteral("Ativo") },
        { QStringLiteral("completed"), QStringLiteral("Concluído") },
        { QStringLiteral("interrupted"), QStringLiteral("Interrompido") },
        { QStringLiteral("cancelled"), QStringLiteral("Cancelado") } };
}

// Both lists of the create flow; either failing leaves it empty.
QCoro::Task<JsonList> listOrNothing(QCoro::Task<JsonList> task)
{
    try {
        co_return co_await std::move(task);
    } catch (...) {
        co_return JsonList {};
    }
}

QCoro::Task<JsonList> planTemplates()
{
    // A failure here reaches the caller. The create flow wraps its first reading in listOrNothing,
    // but gives the dialog this plain form for reloading.
    TreatmentPlanFilters filters;
    filters.templatesOnly = true;
    auto reading = readProvider(treatmentPlanApiProvider).getTreatmentPlans(filters);
    co_return co_await std::move(reading);
}

} // namespace

// The starting view is read from m_options because the parameter has been moved from; this relies
// on m_options being declared before m_showQuotes.
PatientTreatmentPlansPanel::PatientTreatmentPlansPanel(
    QString patientId, PatientTreatmentPlansPanelOptions options, QWidget* parent)
    : QWidget(parent)
    , m_patientId(std::move(patientId))
    , m_options(std::move(options))
    , m_showQuotes(m_options.startWithQuotes)
    , m_actions(new PatientPlanActions(this))
{
    setObjectName(QStringLiteral("patientTreatmentPlansPanel"));
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(8);
    // Takes the place of the header and the body while there is nothing to show yet; redraw()
    // switches between them.
    m_spinner = new QWidget(this);
    auto* spinnerLayout = new QVBoxLayout(m_spinner);
    spinnerLayout->addWidget(new BusySpinner(32, appColors().sage500, m_spinner), 0, Qt::AlignCenter);
    m_layout->addWidget(m_spinner, 1);
    buildHeader();
    buildFilters();
    m_body = new PageBody(this);
    m_body->setObjectName(QStringLiteral("patientPlansList"));
    m_body->setContentPadding({});
    m_body->setScrollable(true);
    m_body->setOnRefresh([this]() { return load(); });
    // The holder stays for the panel's lifetime; redraw() replaces only the list inside its
    // layout.
    auto* holder = new QWidget;
    m_bodyLayout = new QVBoxLayout(holder);
    m_bodyLayout->setContentsMargins(0, 0, 0, 0);
    m_body->setContent(holder);
    m_body->setStatus(PageStatus::data);
    m_layout->addWidget(m_body, 1);
    // The rights come from the signed-in user, so a change there needs new buttons and cards but
    // no new request.
    connect(&readProvider(authProvider), &AuthNotifier::changed, this, &PatientTreatmentPlansPanel::redraw);
    if (m_options.createRequest)
        connect(m_options.createRequest, &Notifier::changed, this, &PatientTreatmentPlansPanel::consumeCreateRequest);
    // load() redraws before its first wait, so the width flag and the widgets built above must be
    // ready by now.
    m_wide = !AppBreakpoints::isCompact(this);
    load();
    // The connection hears only later changes; this call picks up a request that was set before
    // the panel existed.
    consumeCreateRequest();
}

PatientTreatmentPlansPanel::~PatientTreatmentPlansPanel() = default;

void PatientTreatmentPlansPanel::buildHeader()
{
    m_header = new PageHeader(QStringLiteral("Planos de tratamento"), this);
    m_header->setObjectName(QStringLiteral("patientPlansHeader"));
    m_header->setWideFrom(600);
    m_create = new AppCreateButton(QStringLiteral("Criar novo Plano"), AppIconKind::add);
    m_create->setObjectName(QStringLiteral("patientPlansCreate"));
    // The returned task is dropped here: the flow keeps running by itself and guards against a
    // second press.
    connect(m_create, &AppCreateButton::clicked, this, [this] { openCreateFlow(); });
    m_viewSwitch = makeOutlinedButton(QString());
    m_viewSwitch->setObjectName(QStringLiteral("plans-toggle-quotes"));
    m_viewSwitch->setIconSize(QSize(18, 18));
    connect(m_viewSwitch, &QPushButton::clicked, this, [this] { setShowQuotes(!m_showQuotes); });
    m_trashCount = new AppBadge(QString(), BadgeTone::neutral);
    m_trashCount->setObjectName(QStringLiteral("patientPlansTrashCount"));
    m_trashToggle = new AppIconButton(AppIconKind::remove, QStringLiteral("Excluídos"));
    m_trashToggle->setIconName(QStringLiteral("restore_from_trash"));
    m_trashToggle->setObjectName(QStringLiteral("patientPlansTrash"));
    connect(m_trashToggle, &AppIconButton::clicked, this, &PatientTreatmentPlansPanel::toggleTrashMode);
    m_refresh = new AppIconButton(AppIconKind::refresh, QStringLiteral("Atualizar"));
    m_refresh->setObjectName(QStringLiteral("patientPlansRefresh"));
    connect(m_refresh, &AppIconButton::clicked, this, [this] { load(); });
    m_header->setActions({ m_create, m_viewSwitch, m_trashCount, m_trashToggle, m_refresh });
    m_layout->addWidget(m_header);
}

void PatientTreatmentPlansPanel::buildFilters()
{
    m_filters = new FilterBar(QStringLiteral("Buscar plano"), QStringLiteral("Título ou status"), this);
    m_filters->setObjectName(QStringLiteral("patientPlansFilters"));
    m_statusChip = new AppChipSelect(QStringLiteral("Status"));
    m_statusChip->setObjectName(QStringLiteral("patientPlansStatus"));
    m_statusChip->setOptions(panelStatusOptions());
    m_statusChip->setValue(QVariant());
    m_filters->setFilters({ m_statusChip });
    m_filters->setClearFiltersEnabled(true);
    connect(m_statusChip, &AppChipSelect::valueChanged, this, [this](const QVariant& value) {
        // Both a null and an empty choice mean no filter, so an empty status is never sent.
        setStatusFilter(value.isNull() || value.toString().isEmpty() ? std::nullopt : std::optional(value.toString()));
    });
    connect(m_filters, &FilterBar::searchTextChanged, this, [this](const QString& text) { setSearch(text); });
    // This clears the search alone; the next signal also resets the status and loads again.
    connect(m_filters, &FilterBar::clearRequested, this, [this] { setSearch({}); });
    connect(m_filters, &FilterBar::clearFiltersRequested, this, &PatientTreatmentPlansPanel::clearFilters);
    m_layout->addWidget(m_filters);
}

// Without a loaded value this is an empty list, so callers can count and loop without asking
// whether an answer has come.
JsonList PatientTreatmentPlansPanel::plans() const { return m_state.value().value_or(JsonList {}); }

JsonList PatientTreatmentPlansPanel::shownPlans() const
{
    return shownPatientPlans(plans(), m_showQuotes, m_trash, m_search);
}

// A reload while plans are still held does not count, so the cards stay on screen instead of
// giving way to the spinner.
bool PatientTreatmentPlansPanel::isLoading() const { return m_state.isLoading() && plans().isEmpty(); }

PlanRights PatientTreatmentPlansPanel::rights() const { return planRightsOf(signedInUser()); }

QCoro::Task<> PatientTreatmentPlansPanel::load()
{
    const QPointer<PatientTreatmentPlansPanel> self(this);
    TreatmentPlanFilters filters;
    filters.patientId = m_patientId;
    // The trash ignores the chosen status, but m_statusFilter keeps it and it applies again on the
    // way back.
    filters.status = m_trash ? std::nullopt : m_statusFilter;
    filters.trashedOnly = m_trash;
    std::optional<QCoro::Task<JsonList>> task;
    {
        // The guard covers only the making of the request and ends before the wait. The optional
        // lets the task outlive this block.
        const RequestOwnerGuard owner(this);
        task.emplace(readProvider(treatmentPlanApiProvider).getTreatmentPlans(filters));
    }
    // The newest request decides: a list asked before the trash was entered never lands in it.
    const auto ticket = m_state.begin();
    // Drawn after the request is registered, so the spinner appears and the trash and refresh
    // buttons are disabled while it runs.
    redraw();
    std::exception_ptr failure;
    JsonList loaded;
    try {
        auto awaitedLoaded = co_await std::move(*task);
        loaded = std::move(awaitedLoaded);
    } catch (...) {
        // Kept for later, because the error can be shown only after the check that the panel still
        // exists.
        failure = std::current_exception();
    }
    // No member may be touched before this check, m_state included.
    if (!self)
        co_return;
    if (failure) {
        // A request that a newer one has replaced fails silently: no notice and no redraw.
        if (m_state.fail(ticket, messageFromError(failure))) {
            AppNotice::error(this, errorNotice(QStringLiteral("Erro ao carregar planos"), failure));
            redraw();
        }
        co_return;
    }
    if (!m_state.succeed(ticket, std::move(loaded)))
        co_return;
    // The focus waits for a list outside the trash and is applied once, until toggleTrashMode()
    // asks for it again.
    if (!m_focusApplied && !m_trash)
        applyFocus();
    // The first load only shows what was there. A later one may follow a change, so listeners of
    // the provider are told.
    if (m_loadedOnce)
        readProvider(treatmentPlansChangedProvider).increment();
    m_loadedOnce = true;
    // A kept summary is not rebuilt with its card, so it has to be told to fetch its own data
    // again.
    for (const QPointer<TreatmentPlanDashboard>& summary : std::as_const(m_summaries)) {
        if (summary)
            summary->load();
    }
    redraw();
}

void PatientTreatmentPlansPanel::applyFocus()
{
    m_openSummaries.clear();
    // Opens the focused plan's summary and switches to the view that lists it, quote or treatment.
    // If the plan is not in the list, the view stays as it was.
    if (m_options.focusPlanId) {
        for (const QJsonObject& plan : plans()) {
            if (panelPlanId(plan) == *m_options.focusPlanId) {
                m_openSummaries.insert(*m_options.focusPlanId);
                m_showQuotes = planIsQuote(plan);
                break;
            }
        }
    }
    // Set even when nothing was found, so that a later reload does not reopen a summary the user
    // has closed or change the view again.
    m_focusApplied = true;
}

void PatientTreatmentPlansPanel::consumeCreateRequest()
{
    ValueNotifier<bool>* request = m_options.createRequest;
    if (!request || request->value() != true)
        return;
    // Lowered before the flow starts, so one request opens one dialog. If this raises `changed`
    // again, the check above ends that call.
    request->setValue(false);
    // The constructor can lead here too, so the dialog is left until after the next frame.
    afterNextFrame(this, [this] { openCreateFlow(); });
}

QCoro::Task<> PatientTreatmentPlansPanel::openCreateFlow()
{
    const QPointer<PatientTreatmentPlansPanel> self(this);
    // The lists are read before the dialog shows: a second press meanwhile would open a second dialog.
    if (m_creating)
        co_return;
    m_creating = true;
    // Releases the flag on every way out, exceptions included, but only if the panel still exists.
    // It stays raised while the editor is open and until the reload after it has finished.
    const auto finished = qScopeGuard([self] {
        if (self)
            self->m_creating = false;
    });
    const bool admin = isAdminRole(signedInUser());
    auto membersReading = listOrNothing(readProvider(accessMemberApiProvider).getMembers());
    const JsonList members = co_await std::move(membersReading);
    // No check of the panel is needed between the two readings, since neither uses a member; the
    // one below comes before the panel is used as the dialog's parent.
    auto templatesReading = listOrNothing(planTemplates());
    const JsonList templates = co_await std::move(templatesReading);
    if (!self)
        co_return;
    auto asking = askPlanCreateChoice(this,
        { .quotes = m_showQuotes,
            .members = members,
            .templates = templates,
            .mayManageTemplates = admin,
            .reloadTemplates = [] { return planTemplates(); } });
    const std::optional<PlanCreateChoice> choice = co_await std::move(asking);
    if (!choice || !self)
        co_return;
    // A single service is booked in the agenda, so no plan editor opens and no reload follows.
    if (choice->singleService) {
        readProvider(appRouterProvider).go(QStringLiteral("/agenda?patient=") + encodeQueryComponent(m_patientId));
        co_return;
    }
    // For patient 106 and template 7 this becomes /planos/novo?patient_id=106&from_template=7; the
    // seller is added only when one was chosen.
    QString location = QStringLiteral("/planos/novo?patient_id=") + encodeQueryComponent(m_patientId);
    if (choice->templateId)
        location += QStringLiteral("&from_template=") + encodeQueryComponent(*choice->templateId);
    if (choice->sellerId)
        location += QStringLiteral("&sold_by=") + QString::number(*choice->sellerId);
    // Resumes once the user is back from the editor, whether or not a plan was saved there.
    auto editing = pushAndWaitUntilBack(location);
    co_await std::move(editing);
    if (!self)
        co_return;
    // Counted before the reload replaces the list. Going from 2 quotes to 3 means that the new
    // plan became a quote, which the treatments view would not show, so the view switches and a
    // notice explains it.
    const int quotesBefore = planQuoteCount(plans());
    auto reloading = load();
    co_await std::move(reloading);
    if (!self || m_showQuotes || planQuoteCount(plans()) <= quotesBefore)
        co_return;
    m_showQuotes = true;
    redraw();
    AppNotice::info(this,
        QStringLiteral(
            "Salvo como orçamento. Ao aprovar, ele passa para Tratamento e as parcelas vão para o financeiro."));
}

void PatientTreatmentPlansPanel::setShowQuotes(bool quotes)
{
    // Treatments and quotes come in the same answer, so switching needs no request.
    m_showQuotes = quotes;
    redraw();
}

void PatientTreatmentPlansPanel::toggleTrashMode()
{
    // Flipped first, because load() reads it to choose between the trash and the normal list.
    m_trash = !m_trash;
    // Forgetting the list also drops the answers still on their way.
    m_state.reset();
    m_search.clear();
    // Coming back from the trash applies the focused plan again, as the open summaries are
    // forgotten here.
    m_focusApplied = false;
    m_openSummaries.clear();
    m_filters->clearSearch();
    load();
}

void PatientTreatmentPlansPanel::toggleSummary(const QString& planId)
{
    // remove() tells whether the id was there: an open summary closes, a closed one opens.
    if (!m_openSummaries.remove(planId))
        m_openSummaries.insert(planId);
    redraw();
}

void PatientTreatmentPlansPanel::setSearch(const QString& text)
{
    // The search narrows the plans already loaded, whereas the status filter asks the service
    // again.
    m_search = text.trimmed();
    redraw();
}

void PatientTreatmentPlansPanel::setStatusFilter(const std::optional<QString>& status)
{
    if (status == m_statusFilter)
        return;
    m_statusFilter = status;
    redraw();
    load();
}

void PatientTreatmentPlansPanel::clearFilters()
{
    m_filters->clearSearch();
    m_search.clear();
    // Reset before the chip, so that if the chip reports its new value, setStatusFilter() finds
    // nothing changed and does not start a second load.
    m_statusFilter.reset();
    m_statusChip->setValue(QVariant());
    redraw();
    load();
}

void PatientTreatmentPlansPanel::setBusyPlan(std::optional<QString> planId)
{
    // While a plan is set, the menus of all cards are locked, its own card is marked busy and its
    // restore button is disabled; an empty value ends this.
    m_busyPlanId = std::move(planId);
    redraw();
}

void PatientTreatmentPlansPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const bool wide = !AppBreakpoints::isCompact(this);
    // Resizing raises many events; the list is rebuilt only when the width crosses the compact
    // limit.
    if (wide != m_wide) {
        m_wide = wide;
        redraw();
    }
}

void PatientTreatmentPlansPanel::redraw()
{
    const bool loading = isLoading();
    m_spinner->setVisible(loading);
    m_header->setVisible(!loading);
    m_body->setVisible(!loading);
    const JsonList all = plans();
    const JsonList shown = shownPlans();
    redrawHeader(int(shown.size()));
    // Three plans or fewer need no filter bar, but an active search or status keeps it visible: a
    // filter that leaves 2 plans must still be possible to clear.
    m_filters->setVisible(!loading && !m_trash && (all.size() > 3 || !m_search.isEmpty() || m_statusFilter));
    m_filters->setHasActiveFilters(!m_search.isEmpty() || m_statusFilter);
    // Must come before the old list is retired: it takes the open summaries out of their cards, so
    // they do not go away with them.
    keepSummaries();
    retirePlanContent(m_list);
    m_list = m_trash ? buildTrashList(shown) : buildCards(shown);
    m_bodyLayout->addWidget(m_list);
    m_list->show();
}

void PatientTreatmentPlansPanel::redrawHeader(int shownCount)
{
    const PlanRights can = rights();
    const qsizetype loaded = plans().size();
    const int quotes = planQuoteCount(plans());
    m_header->setTitle(m_trash ? QStringLiteral("Planos excluídos")
            : m_showQuotes     ? QStringLiteral("Orçamentos")
                               : QStringLiteral("Planos de tratamento"));
    // When the panel was given a create request, the flow is started through that and the button
    // is hidden. Otherwise the user needs both the right to create and the right to see money.
    m_create->setVisible(!m_trash && !m_options.createRequest && can.create && can.seesMoney);
    m_create->setText(m_showQuotes ? QStringLiteral("Novo orçamento")
            : m_wide               ? QStringLiteral("Criar novo Plano")
                                   : QStringLiteral("Novo plano"));
    m_viewSwitch->setVisible(!m_trash);
    // The switch shows the count of the view it leads to: with 5 plans loaded, 2 of them quotes,
    // the quotes view offers "Ver tratamentos (3)". The search does not affect these counts.
    const qsizetype treatments = loaded - quotes;
    if (m_wide) {
        m_viewSwitch->setText(m_showQuotes ? QStringLiteral("Ver tratamentos (%1)").arg(treatments)
                                           : QStringLiteral("Ver orçamentos (%1)").arg(quotes));
        m_viewSwitch->setIcon(themedIcon(m_showQuotes ? u"medical_services" : u"description", appColors().ink));
    } else {
        m_viewSwitch->setText(m_showQuotes ? QStringLiteral("Tratamentos (%1)").arg(treatments)
                                           : QStringLiteral("Orçamentos (%1)").arg(quotes));
        m_viewSwitch->setIcon(QIcon());
    }
    // Compact, the switch is a text button so the create button stands out.
    const QVariant kind = m_wide ? QVariant() : QVariant(QStringLiteral("text"));
    // Qt does not restyle a widget when a dynamic property changes, so it is unpolished and
    // polished again, but only on a real change, as this runs at every redraw.
    if (m_viewSwitch->property("variant") != kind) {
        m_viewSwitch->setProperty("variant", kind);
        m_viewSwitch->style()->unpolish(m_viewSwitch);
        m_viewSwitch->style()->polish(m_viewSwitch);
    }
    m_trashCount->setVisible(m_trash && loaded > 0);
    m_trashCount->setLabel(QStringLiteral("%1 de %2").arg(shownCount).arg(loaded));
    m_trashToggle->setToolTip(m_trash ? QStringLiteral("Voltar aos planos ativos") : QStringLiteral("Excluídos"));
    m_trashToggle->setIconName(
        m_trash ? QStringLiteral("restore_from_trash_filled") : QStringLiteral("restore_from_trash"));
    m_trashToggle->setIconColor(m_trash ? appColors().sage600 : QColor());
    m_trashToggle->setEnabled(!m_state.isLoading());
    m_refresh->setEnabled(!m_state.isLoading());
}

QWidget* PatientTreatmentPlansPanel::emptyLine(const QString& text)
{
    // Created without a parent; the layout it is added to takes it over.
    auto* line = new QWidget;
    line->setFixedHeight(120);
    auto* layout = new QVBoxLayout(line);
    QLabel* label = makeWrappedLabel(text, line, "muted");
    label->setObjectName(QStringLiteral("patientPlansEmpty"));
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label, 0, Qt::AlignCenter);
    return line;
}

TreatmentPlanDashboard* PatientTreatmentPlansPanel::summaryOf(const QString& planId)
{
    // The reference points into the map, so a new widget is stored there as it is made. A null
    // pointer means that none was made yet or that it has been destroyed.
    QPointer<TreatmentPlanDashboard>& summary = m_summaries[planId];
    if (!summary)
        summary = new TreatmentPlanDashboard(planId);
    return summary;
}

// The open summaries outlive the cards drawn around them, so a redraw does not load them again.
void PatientTreatmentPlansPanel::keepSummaries()
{
    for (auto it = m_summaries.begin(); it != m_summaries.end();) {
        if (!it.value() || !m_openSummaries.contains(it.key())) {
            // Deleted later, as the redraw may have been started from a click inside this very
            // widget.
            if (it.value())
                it.value()->deleteLater();
            // erase() already returns the next entry, so this branch must not advance the iterator
            // too.
            it = m_summaries.erase(it);
            continue;
        }
        // Parked, hidden, under the panel until buildCards() puts it in its new card and shows it.
        it.value()->hide();
        it.value()->setParent(this);
        ++it;
    }
}

QWidget* PatientTreatmentPlansPanel::buildCards(const JsonList& shown)
{
    auto* list = new QWidget;
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 4, 0, 8);
    column->setSpacing(12);
    if (shown.isEmpty()) {
        // An active filter explains an empty list better than the view does, so its message comes
        // first.
        column->addWidget(
            emptyLine(!m_search.isEmpty() || m_statusFilter ? QStringLiteral("Nenhum plano corresponde aos filtros")
                    : m_showQuotes                          ? QStringLiteral("Nenhum orçamento aguardando aprovação")
                                   : QStringLiteral("Nenhum plano de tratamento para este paciente")));
        column->addStretch(1);
        return list;
    }
    PatientPlanCardLook look;
    look.rights = rights();
    look.menusLocked = m_busyPlanId.has_value();
    look.compact = !m_wide;
    // True from a panel width of 520 up (480 + 40).
    look.oneRow = width() >= 480 + 40;
    const UserMap& user = signedInUser();
    for (const QJsonObject& plan : shown) {
        const QString id = panelPlanId(plan);
        PatientPlanCardLook cardLook = look;
        // Without a focused plan the optional is empty and matches no card.
        cardLook.focused = m_options.focusPlanId == id;
        cardLook.summaryOpen = m_openSummaries.contains(id);
        cardLook.busy = m_busyPlanId == id;
        cardLook.mayBookSessions = planCanBookSessions(plan, user);
        PatientPlanCardActions actions;
        // The callbacks outlive this loop, so each keeps its own copy of the id or the plan.
        actions.toggleSummary = [this, id] { toggleSummary(id); };
        actions.edit = [this, plan] { m_actions->edit(plan); };
        actions.scheduleWhole = [this, plan] { m_actions->scheduleWholePlan(plan); };
        actions.bookSessions = [this, plan] { m_actions->bookSessions(plan); };
        actions.approve = [this, plan] { m_actions->approve(plan); };
        actions.schedulePdf = [this, plan] { m_actions->openSchedulePdf(plan); };
        actions.notify = [this, plan] { m_actions->notify(plan); };
        actions.menu = [this, plan](const QString& entry) { m_actions->runMenuEntry(plan, entry); };
        TreatmentPlanDashboard* summary = cardLook.summaryOpen ? summaryOf(id) : nullptr;
        column->addWidget(buildPatientPlanCard(plan, cardLook, actions, summary));
        // keepSummaries() hid it, and a hidden widget does not reappear just because its new
        // parent is shown.
        if (summary)
            summary->show();
    }
    column->addStretch(1);
    return list;
}

QWidget* PatientTreatmentPlansPanel::buildTrashList(const JsonList& shown)
{
    auto* list = new QWidget;
    list->setObjectName(QStringLiteral("patientPlansTrashList"));
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 4, 0, 8);
    column->setSpacing(0);
    if (shown.isEmpty()) {
        column->addWidget(emptyLine(QStringLiteral("Nenhum plano excluído")));
        column->addStretch(1);
        return list;
    }
    const bool mayRestore = rights().update;
    bool first = true;
    for (const QJsonObject& plan : shown) {
        // exchange() gives the previous value, so the first row has no divider above it and the
        // others have one.
        if (!std::exchange(first, false))
            column->addWidget(new DividerLine(list));
        auto* row = new QWidget(list);
        row->setObjectName(QStringLiteral("patientPlansTrashRow"));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(4, 8, 4, 8);
        auto* texts = new QVBoxLayout;
        QLabel* title = makeWrappedLabel(readText(plan, u"title"), row);
        title->setStyleSheet(QStringLiteral("font-weight: 600;"));
        texts->addWidget(title);
        // The deletion line and the reason are each left out when empty, leaving no blank row.
        if (const QString deleted = planTrashLine(plan); !deleted.isEmpty())
            texts->addWidget(makeWrappedLabel(deleted, row, "caption"));
        if (const QString reason = readText(plan, u"deletion_reason").trimmed(); !reason.isEmpty())
            texts->addWidget(makeWrappedLabel(QStringLiteral("Motivo: ") + reason, row, "caption"));
        line->addLayout(texts, 1);
        if (mayRestore) {
            QPushButton* restore = makeTextButton(QStringLiteral("Restaurar"), row);
            restore->setObjectName(QStringLiteral("patientPlansRestore"));
            // Only the row being worked on is blocked; the others can still be restored.
            restore->setEnabled(m_busyPlanId != panelPlanId(plan));
            connect(restore, &QPushButton::clicked, this, [this, plan] { m_actions->restore(plan); });
            line->addWidget(restore, 0, Qt::AlignVCenter);
        }
        column->addWidget(row);
    }
    column->addStretch(1);
    return list;
}

} // namespace oravela

#include "moc_patient_treatment_plans_panel.cpp"
