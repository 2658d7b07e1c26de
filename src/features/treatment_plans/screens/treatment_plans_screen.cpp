/*
 * Asks the service for plans or templates, narrows the answer here by the search text and shows it
 * newest first as cards. A filter change, mode switch, refresh or retry runs through load, which
 * sends a request built from the filter fields and passes it to showPlans; a search change only
 * runs redraw over the rows already held. redraw is the one place that brings header, filter bar,
 * page status and cards in line with the fields. The two card lists share one body column and take
 * turns being visible. Filter widgets are made anew on a mode switch, so the chip pointers are
 * null while templates are shown.
 */
#include "features/treatment_plans/screens/treatment_plans_screen.h"

#include "core/api/request_owner.h"
#include "core/api/treatment_plan/treatment_plan_api.h"
#include "core/async/load_into.h"
#include "core/auth/unit_scope.h"
#include "core/auth/unit_scope_listener.h"
#include "core/routing/app_router.h"
#include "core/routing/patient_paths.h"
#include "core/routing/route_location.h"
#include "core/state/provider_scope.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_create_button.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/data/count_badge.h"
#include "core/widgets/data/data_card_list.h"
#include "core/widgets/navigation/app_segmented_bar.h"
#include "core/widgets/navigation/filter_bar.h"
#include "core/widgets/navigation/filter_bar_search_field.h"
#include "core/widgets/page/empty_state.h"
#include "core/widgets/page/page_header.h"
#include "core/widgets/page/page_scaffold.h"
#include "core/widgets/page/page_status.h"
#include "core/widgets/select/app_chip_select.h"
#include "features/treatment_plans/models/plan_list_rules.h"
#include "features/treatment_plans/widgets/plan_list_cards.h"

#include <QEvent>
#include <QVBoxLayout>

#include <future>

namespace oravela {

namespace {

void plansGo(const QString& location) { readProvider(appRouterProvider).go(location); }

QList<AppSelectOption> plansStatusOptions()
{
    // The null value of the first option is what plansChoice turns into no filter; the other
    // values are the codes sent as the status filter.
    return { { QVariant(), QStringLiteral("Todos") }, { QStringLiteral("draft"), QStringLiteral("Rascunho") },
        { QStringLiteral("active"), QStringLiteral("Ativo") },
        { QStringLiteral("completed"), QStringLiteral("Concluído") },
        { QStringLiteral("interrupted"), QStringLiteral("Interrompido") },
        { QStringLiteral("cancelled"), QStringLiteral("Cancelado") } };
}

// Below this a list is put in order at once: a thread would cost more than the sort.
constexpr qsizetype plansOrderedApartFrom = 1000;

// Newest first; a long list is put in order on other threads while the page around it is redrawn.
std::future<JsonList> plansInOrder(const JsonList& rows)
{
    // With 999 rows the list is sorted before this returns; with 1000 the sort goes to its own
    // thread. The rows are captured by value, so the thread does not depend on the caller's list
    // staying alive.
    if (rows.size() >= plansOrderedApartFrom)
        return std::async(std::launch::async, [rows] { return newestPlansFirst(rows); });
    // The result is stored before the future is handed out, so get() returns at once, and the
    // caller treats short and long lists alike. The future keeps the result after the promise is
    // gone.
    std::promise<JsonList> ordered;
    ordered.set_value(newestPlansFirst(rows));
    return ordered.get_future();
}

std::optional<QString> plansChoice(const QVariant& value)
{
    return value.isNull() || value.toString().isEmpty() ? std::nullopt : std::optional(value.toString());
}

} // namespace

TreatmentPlansScreen::TreatmentPlansScreen(std::optional<QString> initialStatus, QWidget* parent)
    : QWidget(parent)
    , m_status(std::move(initialStatus))
{
    setObjectName(QStringLiteral("treatmentPlansScreen"));
    // Asked before the page is made, so the plans travel and are decoded meanwhile; shown once it is whole.
    QCoro::Task<JsonList> first = plansRequest();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scaffold = new PageScaffold(this);
    layout->addWidget(m_scaffold);
    buildHeader();
    m_body = new QWidget;
    auto* column = new QVBoxLayout(m_body);
    column->setContentsMargins(0, 0, 0, 0);
    m_scaffold->setContent(m_body);
    // The refresh task ends as soon as the request is under way, not when the plans arrive;
    // progress is shown by the page status that redraw sets.
    m_scaffold->setOnRefresh([this]() -> QCoro::Task<> {
        load();
        co_return;
    });
    connect(m_scaffold, &PageScaffold::retryRequested, this, &TreatmentPlansScreen::load);
    // Runs the same load as refresh and retry, so the chosen filters and the search stay applied.
    new UnitScopeListener(this, [this] { load(); });
    rebuildFilters();
    // Comes last because it redraws at once, and redraw uses the header actions, the filter bar,
    // the scaffold and the body layout made above. The task can only be moved, not copied.
    showPlans(std::move(first));
}

void TreatmentPlansScreen::buildHeader()
{
    m_header = new PageHeader(QStringLiteral("Planos de Tratamento"));
    // The actions stay for the page's life: a redraw asked by one of them must not delete it.
    m_count = new AppBadge(QString(), BadgeTone::sage);
    m_count->setObjectName(QStringLiteral("treatmentPlansCount"));
    // Left without segments here; the first redraw fills it, since m_modeShown starts empty.
    m_mode = new AppSegmentedBar({});
    m_mode->setObjectName(QStringLiteral("treatmentPlansMode"));
    m_create = new AppCreateButton(QStringLiteral("Novo plano"), AppIconKind::add);
    m_create->setObjectName(QStringLiteral("treatmentPlansCreate"));
    // The location is worked out at the click, so this one button follows the mode without being
    // connected again.
    connect(m_create, &AppCreateButton::clicked, this, [this] { plansGo(createLocation()); });
    m_refresh = new AppIconButton(AppIconKind::refresh, QStringLiteral("Atualizar"));
    connect(m_refresh, &AppIconButton::clicked, this, &TreatmentPlansScreen::load);
    m_header->setActions({ m_count, m_mode, m_create, m_refresh });
    m_scaffold->setHeader(m_header);
}

// A list of plans or templates in the body, opening what is clicked.
DataCardList* TreatmentPlansScreen::addCardList(RecordCardContent content, const QString& name)
{
    auto* cards = new DataCardList(std::move(content), m_body);
    cards->setObjectName(name);
    cards->setShowActions(true);
    connect(cards, &DataCardList::cardActivated, this, [this](const QJsonObject& plan) { openPlan(plan); });
    // The action's name is ignored: both lists offer the single action "open", which does what a
    // click on the card does.
    connect(cards, &DataCardList::actionTriggered, this,
        [this](const QJsonObject& plan, const QString&) { openPlan(plan); });
    // The cast relies on the constructor having given m_body a QVBoxLayout. Both lists are added
    // to it with stretch 1, and redraw hides the one not in use.
    static_cast<QVBoxLayout*>(m_body->layout())->addWidget(cards, 1);
    return cards;
}

// Built once the plans are asked for: the loading frame shows no list, and the list is built while the answer
// is on its way.
DataCardList* TreatmentPlansScreen::planCards()
{
    if (!m_plans)
        m_plans = addCardList(planRowCardContent({ { QStringLiteral("open"), QStringLiteral("open_in_new"),
                                  QStringLiteral("Abrir plano") } }),
            QStringLiteral("treatmentPlansRows"));
    return m_plans;
}

// Built when the templates are first shown: most visits never leave the plans.
DataCardList* TreatmentPlansScreen::templateCards()
{
    if (!m_templateCards)
        m_templateCards = addCardList(planTemplateCardContent({ { QStringLiteral("open"), QStringLiteral("open_in_new"),
                                          QStringLiteral("Abrir modelo") } }),
            QStringLiteral("treatmentPlanTemplatesRows"));
    return m_templateCards;
}

QString TreatmentPlansScreen::createLocation() const
{
    return m_templates ? QStringLiteral("/planos/novo?template=true") : QStringLiteral("/planos/novo");
}

void TreatmentPlansScreen::rebuildFilters()
{
    m_filters = new FilterBar(m_templates ? QStringLiteral("Buscar modelo") : QStringLiteral("Buscar plano"),
        m_templates ? QStringLiteral("Título ou descrição") : QStringLiteral("Título, paciente ou status"));
    m_filters->setObjectName(QStringLiteral("treatmentPlansFilters"));
    connect(m_filters, &FilterBar::searchTextChanged, this, [this](const QString& text) { setSearch(text); });
    connect(m_filters, &FilterBar::clearRequested, this, [this] { setSearch({}); });
    connect(m_filters, &FilterBar::clearFiltersRequested, this, &TreatmentPlansScreen::clearFilters);
    // Cleared first so that in templates mode nothing reaches the chips of the former bar; redraw
    // and clearFilters test these pointers before using them.
    m_patientChip = nullptr;
    m_statusChip = nullptr;
    if (!m_templates) {
        m_patientChip = new AppChipSelect(QStringLiteral("Paciente"));
        m_patientChip->setObjectName(QStringLiteral("treatmentPlansPatient"));
        m_patientChip->installEventFilter(this);
        connect(m_patientChip, &AppChipSelect::aboutToOpen, this, [this] {
            if (!m_patientsFrom)
                return;
            // Gathering the patients first empties m_patientsFrom, so refreshPatientChip fills the
            // options even if the chip does not count as visible. When nothing is waiting, the
            // options are already up to date.
            patients();
            refreshPatientChip();
        });
        connect(m_patientChip, &AppChipSelect::valueChanged, this,
            [this](const QVariant& value) { setPatientFilter(plansChoice(value)); });
        m_statusChip = new AppChipSelect(QStringLiteral("Status"));
        m_statusChip->setObjectName(QStringLiteral("treatmentPlansStatus"));
        m_statusChip->setOptions(plansStatusOptions());
        // Set before valueChanged is connected, so showing the initial status cannot ask for the
        // plans a second time.
        m_statusChip->setValue(m_status ? QVariant(*m_status) : QVariant());
        connect(m_statusChip, &AppChipSelect::valueChanged, this,
            [this](const QVariant& value) { setStatusFilter(plansChoice(value)); });
        m_filters->setFilters({ m_patientChip, m_statusChip });
    }
    m_filters->setClearFiltersEnabled(true);
    m_scaffold->setToolbar(m_filters);
}

void TreatmentPlansScreen::load() { showPlans(plansRequest()); }

QCoro::Task<JsonList> TreatmentPlansScreen::plansRequest()
{
    TreatmentPlanFilters filters;
    filters.templatesOnly = m_templates;
    // Templates are asked for without patient or status, the same two filters that
    // hasActiveFilters ignores in that mode.
    if (!m_templates) {
        filters.patientId = m_patientId;
        filters.status = m_status;
    }
    // This function is not a coroutine: the guard covers the call that starts the request and is
    // gone once the task is returned, before the answer is awaited.
    const RequestOwnerGuard owner(this);
    return readProvider(treatmentPlanApiProvider).getTreatmentPlans(filters);
}

void TreatmentPlansScreen::showPlans(QCoro::Task<JsonList> plans)
{
    // Decided when the plans are asked for, not when they arrive. An answer narrowed to one
    // patient would leave the picker with that patient alone, so the earlier list is kept; a
    // status filter does narrow the patients offered.
    const bool rebuildPatients = !m_templates && !m_patientId;
    if (!m_templates)
        planCards();
    loadInto(this, m_state, std::move(plans), [this, rebuildPatients](std::exception_ptr error) {
        if (!error && rebuildPatients)
            m_patientsFrom = *m_state.value();
        redraw();
    });
    // Shows the state of the new request right away; the callback above redraws again once it
    // ends, with or without an error.
    redraw();
}

const JsonList& TreatmentPlansScreen::patients() const
{
    // Gathers at most once for each answer: the waiting rows are dropped afterwards, and later
    // calls return the stored list. The fields are mutable because this happens inside a const
    // getter.
    if (m_patientsFrom) {
        m_patients = planPatientsOf(*m_patientsFrom);
        m_patientsFrom.reset();
    }
    return m_patients;
}

// The options wait while the picker is hidden and its patients are still to be gathered.
void TreatmentPlansScreen::refreshPatientChip()
{
    if (!m_patientsFrom || m_patientChip->isVisible()) {
        QList<AppSelectOption> options { { QVariant(), QStringLiteral("Todos os pacientes") } };
        for (const QJsonObject& patient : patients())
            options.append(
                { jsonIdAsString(patient.value(u"id")).value_or(QString()), readText(patient, u"full_name") });
        m_patientChip->setOptions(options);
    }
    // Set even when the options are left waiting, so the chip follows m_patientId after
    // clearFilters or a call to setPatientFilter.
    m_patientChip->setValue(m_patientId ? QVariant(*m_patientId) : QVariant());
}

bool TreatmentPlansScreen::eventFilter(QObject* watched, QEvent* event)
{
    // Qt marks a widget visible before sending its show event, so the isVisible() test in
    // refreshPatientChip already passes here and the waiting options are filled in.
    if (watched == m_patientChip && event->type() == QEvent::Show && m_patientsFrom)
        refreshPatientChip();
    return QWidget::eventFilter(watched, event);
}

JsonList TreatmentPlansScreen::matchingRows() const
{
    if (!m_state.hasValue())
        return {};
    // Templates are searched as plans are: title, patient, description and status label.
    return matchingPlans(*m_state.value(), m_search);
}

// Sorts on the calling thread whatever the length, giving the same rows in the same order as
// redraw hands to the cards.
JsonList TreatmentPlansScreen::shownRows() const { return newestPlansFirst(matchingRows()); }

bool TreatmentPlansScreen::hasActiveFilters() const
{
    return !m_search.isEmpty() || (!m_templates && (m_patientId || m_status));
}

void TreatmentPlansScreen::redraw()
{
    const JsonList rows = matchingRows();
    std::future<JsonList> ordering = plansInOrder(rows);
    // Counts the rows left after the search, not all those held: 40 plans of which 3 match are
    // counted as 3.
    m_count->setLabel(
        CountBadge::countLabel(int(rows.size()), m_templates ? QStringLiteral("modelo") : QStringLiteral("plano"),
            m_templates ? QStringLiteral("modelos") : QStringLiteral("planos")));
    // Its segments are made anew by each setItems: only a change of mode gives them.
    if (m_modeShown != m_templates) {
        // An empty optional differs from both true and false, so the first redraw also passes this
        // test and gives the bar its segments.
        m_modeShown = m_templates;
        m_mode->setItems(
            { { QStringLiteral("Planos"), !m_templates, [this] { switchMode(false); }, AppIconKind::assignment },
                { QStringLiteral("Modelos"), m_templates, [this] { switchMode(true); }, AppIconKind::copy } });
    }
    m_create->setText(m_templates ? QStringLiteral("Novo modelo") : QStringLiteral("Novo plano"));
    m_refresh->setEnabled(m_state.status() != LoadStatus::loading);
    m_header->setSubtitle(unitScopePageSubtitle());
    if (m_patientChip)
        refreshPatientChip();
    m_filters->setHasActiveFilters(hasActiveFilters());
    // A failed refresh is told even over the plans held: they come back with the next answer.
    const PageStatus status
        = m_state.status() == LoadStatus::failed ? PageStatus::error : pageStatusOf(m_state, rows.isEmpty());
    // Made when first shown, before the page shows its own.
    if (status == PageStatus::empty)
        showEmptyState();
    if (m_state.status() == LoadStatus::failed)
        m_scaffold->setErrorMessage(QStringLiteral("Não foi possível carregar os planos."));
    m_scaffold->setStatus(status);
    if (m_plans)
        m_plans->setVisible(!m_templates);
    // In templates mode this builds the list if needed; in plans mode it only hides one that was
    // already built.
    if (m_templates || m_templateCards)
        templateCards()->setVisible(m_templates);
    // get() waits here if the other thread is still sorting, and would rethrow an exception from
    // the sort. It may be called once per future, so just the visible list receives the rows.
    if (DataCardList* cards = m_templates ? templateCards() : m_plans)
        cards->setRecords(ordering.get());
}

// Made again only when what it says changes: each redraw of a long list would otherwise build and lay out
// a new one that is rarely shown.
void TreatmentPlansScreen::showEmptyState()
{
    // These two flags decide every text, icon and target in buildEmptyState; anything new that it
    // depends on has to join this key, or an outdated empty state would stay.
    const std::pair<bool, bool> now { hasActiveFilters(), m_templates };
    if (m_emptyFor == now)
        return;
    m_emptyFor = now;
    m_scaffold->setEmptyState(buildEmptyState());
}

EmptyState* TreatmentPlansScreen::buildEmptyState()
{
    if (hasActiveFilters()) {
        auto* none = new EmptyState(
            QStringLiteral("Nenhum item encontrado"), QStringLiteral("Ajuste a busca ou os filtros aplicados."));
        none->setIconName(QStringLiteral("search_off"));
        return none;
    }
    auto* empty = m_templates
        ? new EmptyState(QStringLiteral("Nenhum modelo ainda"),
            QStringLiteral("Um modelo é um plano pronto que você reaproveita para novos pacientes."))
        : new EmptyState(QStringLiteral("Nenhum plano ainda"),
            QStringLiteral("Um plano reúne os procedimentos e os valores combinados com o paciente."));
    empty->setIconName(m_templates ? QStringLiteral("content_copy") : QStringLiteral("assignment"));
    QPushButton* first = makeFilledButton(
        m_templates ? QStringLiteral("Criar o primeiro modelo") : QStringLiteral("Criar o primeiro plano"));
    // The target is fixed when the button is made. That holds because a mode change alters the key
    // in showEmptyState, which builds a new button before the empty state is shown again.
    connect(first, &QPushButton::clicked, this, [target = createLocation()] { plansGo(target); });
    empty->setAction(first);
    return empty;
}

void TreatmentPlansScreen::switchMode(bool templates)
{
    if (templates == m_templates)
        return;
    m_templates = templates;
    m_search.clear();
    m_patientId.reset();
    m_status.reset();
    // Drops the rows of the former mode; otherwise the redraw during loading could put plans into
    // the template cards, or the reverse.
    m_state.reset();
    // Must follow the resets, since the new bar reads m_templates and m_status, and precede load,
    // whose redraw uses the new bar and chips.
    rebuildFilters();
    load();
}

void TreatmentPlansScreen::setPatientFilter(const std::optional<QString>& patientId)
{
    m_patientId = patientId;
    load();
}

void TreatmentPlansScreen::setStatusFilter(const std::optional<QString>& status)
{
    m_status = status;
    load();
}

void TreatmentPlansScreen::setSearch(const QString& text)
{
    // Text of blanks alone becomes empty and so counts as no search. No request is sent, as
    // matching is done on the rows held.
    m_search = text.trimmed();
    redraw();
}

void TreatmentPlansScreen::clearFilters()
{
    m_filters->clearSearch();
    m_search.clear();
    m_patientId.reset();
    m_status.reset();
    // The status chip is set by hand because redraw does not touch its value, while the patient
    // chip gets its own from refreshPatientChip during load.
    if (m_statusChip)
        m_statusChip->setValue(QVariant());
    load();
}

void TreatmentPlansScreen::openPlan(const QJsonObject& plan)
{
    const std::optional<QString> id = jsonIdAsString(plan.value(u"id"));
    if (!id)
        return;
    // A template with id 7 opens "/planos/7/editar?template=true"; the id is encoded so that it
    // stays a single path segment.
    if (readBool(plan, u"is_template")) {
        plansGo(QStringLiteral("/planos/") + encodePathSegment(*id) + QStringLiteral("/editar?template=true"));
        return;
    }
    // A plan leads to its patient's plans tab rather than to the plan itself, and one without a
    // patient id goes nowhere.
    if (const std::optional<QString> patientId = jsonIdAsString(plan.value(u"patient_id")))
        plansGo(patientPlansTabPath(*patientId));
}

} // namespace oravela

#include "moc_treatment_plans_screen.cpp"
