/*
 * Runs the plan tab of the appointment form: it asks the service which plans cover the patient and
 * activity, and lets the user tie the booking to their items. The state is the link, the last
 * coverage answer and a ticket that tells the current request from older ones. User actions work
 * on a copy of the link and hand it to setLink, which stores it, redraws and emits linkChanged
 * when it differs. Each redraw rebuilds the content and the banner from that state. The form must
 * call formChanged when the patient or activity changes, as the tab compares them with the last
 * values it saw.
 */
#include "features/appointment_form/plan/plan_tab.h"

#include "core/api/procedure_catalog/procedure_catalog_api.h"
#include "core/api/treatment_plan/treatment_plan_api.h"
#include "core/async/while_alive.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/notices/app_notice.h"
#include "features/appointment_form/appointment_form_hooks.h"
#include "features/appointment_form/plan/plan_cards.h"
#include "features/appointment_form/plan/plan_coverage_banner.h"
#include "features/appointment_form/plan/plan_widget_parts.h"
#include "features/appointment_form/plan/schedule_plan_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

PlanTab::PlanTab(PlanFormHooks hooks, PlanLink initialLink, PlanCoverageBanner* banner, QWidget* parent)
    : QWidget(parent)
    , m_hooks(std::move(hooks))
    , m_link(std::move(initialLink))
    , m_banner(banner)
    , m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("planTab"));
    m_layout->setContentsMargins(0, 8, 0, 0);
    const PlanFormContext context = m_hooks.context();
    // Remembering the starting patient and activity keeps the first formChanged from treating them
    // as a change and dropping the initial link.
    m_lastPatient = context.patientId;
    m_lastProcedure = context.procedureId;
    if (m_hooks.patientPicker) {
        m_patientPicker = m_hooks.patientPicker();
        m_patientPicker->setParent(this);
        // Added ahead of the content widget, so it stays above it through every redraw.
        m_layout->addWidget(m_patientPicker);
    }
    connect(m_banner, &PlanCoverageBanner::linkToggleRequested, this, &PlanTab::toggleMatch);
    connect(m_banner, &PlanCoverageBanner::additionalLinkRequested, this, [this](const CoveredAdditional& entry) {
        // The hooks in this group are optional, so each one is checked before it is called.
        if (m_hooks.visit.linkRow)
            m_hooks.visit.linkRow(entry);
    });
    // Rows added, edited or removed on the general tab change the banners and the ticked sessions.
    if (m_hooks.visit.watchRows)
        m_hooks.visit.watchRows(this, [this] { redraw(); });
    redraw();
    loadCoverage(false);
}

void PlanTab::formChanged()
{
    const PlanFormContext context = m_hooks.context();
    if (context.patientId != m_lastPatient) {
        // Another patient: nothing of the previous one's plans may stay linked or shown.
        m_lastPatient = context.patientId;
        // Both remembered values are updated before the hooks and signals below run, so that a
        // nested formChanged finds nothing new and does not reset again.
        m_lastProcedure = context.procedureId;
        PlanLink link = m_link;
        resetPlanLink(link, false);
        if (m_hooks.visit.removeAllActivities)
            m_hooks.visit.removeAllActivities();
        // Comes before setLink, whose redraw would otherwise draw the previous patient's plans
        // once more.
        forgetCoverage();
        setLink(link);
        loadCoverage(false);
        return;
    }
    if (context.procedureId != m_lastProcedure) {
        m_lastProcedure = context.procedureId;
        PlanLink link = m_link;
        // Passing true lets a stock link survive the change, since it does not depend on the
        // activity. A service link does, and goes.
        resetPlanLink(link, true);
        forgetCoverage();
        setLink(link);
        loadCoverage(false);
        return;
    }
    redraw();
}

// Raising the ticket makes an answer still on its way count as outdated. That answer will then not
// clear the loading flag, so it is cleared here.
void PlanTab::forgetCoverage()
{
    ++m_ticket;
    m_coverage = PlanCoverage {};
    m_error.reset();
    m_loading = false;
}

// Without force, a request for the patient and activity already loaded is skipped. Force is needed
// when the same question may have a new answer, as after the refresh button or a newly created
// plan.
void PlanTab::loadCoverage(bool force)
{
    const PlanFormContext context = m_hooks.context();
    if (!context.patientId) {
        forgetCoverage();
        redraw();
        return;
    }
    const QString patientId = *context.patientId;
    const QString key = planCoverageKey(patientId, context.procedureId);
    if (!force && m_coverage.key == key)
        return;
    // Each request takes its own number, so when two overlap only the later one may change the
    // tab.
    const int ticket = ++m_ticket;
    m_loading = true;
    m_error.reset();
    redraw();
    whileAlive(
        this, readProvider(treatmentPlanApiProvider).checkTreatmentPlanCoverage(patientId, context.procedureId),
        [this, ticket, patientId, key](const QJsonObject& body) {
            // An answer for an older question, or for another patient, is never shown or linked.
            if (ticket != m_ticket || m_hooks.context().patientId != patientId)
                return;
            m_loading = false;
            m_coverage = readPlanCoverage(body, patientId, key);
            PlanLink link = m_link;
            // The initial link may not say that its main item is a supply. The loaded plan does,
            // and without this flag applyItem would take the item for a linked service.
            if (link.planItemId) {
                const std::optional<PlanItemRef> found = findPendingPlanItem(m_coverage.plans, *link.planItemId);
                if (found && readText(found->item, u"item_mode") == u"stock")
                    link.stockLinkMode = true;
            }
            // Also needed when the link stays equal, because its redraw is what shows the new
            // coverage.
            setLink(link);
        },
        [this, ticket](const std::exception_ptr&) {
            if (ticket != m_ticket)
                return;
            m_loading = false;
            // The coverage already held is kept, but fillContent shows this message in its place.
            m_error = QStringLiteral("Não foi possível consultar a cobertura.");
            redraw();
        });
}

// Has a value only when the main linked item is still pending in the loaded plans and its next
// session lists supplies, so callers never get an empty list.
std::optional<SupplyList> PlanTab::linkedNextSupplies() const
{
    if (!m_link.planItemId)
        return std::nullopt;
    const std::optional<PlanItemRef> found = findPendingPlanItem(m_coverage.plans, *m_link.planItemId);
    const JsonList next = found ? readList(found->item, u"next_composition") : JsonList();
    return next.isEmpty() ? std::nullopt : std::optional(supplyEntriesFromJson(next));
}

// A match without a title is passed over, and the search goes on.
std::optional<QString> PlanTab::linkedPlanTitle() const
{
    if (!m_link.planId)
        return std::nullopt;
    for (const QJsonObject& match : m_coverage.matches) {
        const QString title = readText(match, u"title");
        if (jsonIdAsString(match.value("treatment_plan_id")) == m_link.planId && !title.isEmpty())
            return title;
    }
    return std::nullopt;
}

// The single way the link changes after construction. The new link is stored before the redraw and
// the signal, so listeners that ask the tab back see the new state; an equal link redraws without
// emitting.
void PlanTab::setLink(const PlanLink& link)
{
    const bool changed = link != m_link;
    m_link = link;
    redraw();
    if (changed)
        Q_EMIT linkChanged();
}

void PlanTab::toggleMatch(const QJsonObject& match)
{
    PlanLink link = m_link;
    toggleLinkPlan(link, match);
    setLink(link);
}

// Carries out a press on a plan item. applyPlanItem settles stock items and unticks on its own;
// service and category items come back as needsActivity, and the rest of this method finds their
// activity. Such an item becomes the main link, or a further activity of the visit when a service
// is already linked.
void PlanTab::applyItem(const QJsonObject& plan, const QJsonObject& item, bool catalogueFetched)
{
    const QString planId = jsonIdAsString(plan.value("id")).value_or(QString());
    const QString itemId = jsonIdAsString(item.value("id")).value_or(QString());
    if (planId.isEmpty() || itemId.isEmpty())
        return;
    if (m_lookingUp.contains(itemId)) {
        // A second press while the first one's activity is still being looked up would untick it again.
        redraw();
        return;
    }
    PlanLink link = m_link;
    // Read before applyPlanItem, which may change the copy.
    const bool serviceLinked = link.planItemId && !link.stockLinkMode;
    const PlanItemOutcome outcome = applyPlanItem(link, plan, item);
    using Kind = PlanItemOutcome::Kind;
    // The item is already a further activity of the visit, so this press takes it out again. The
    // main link is left alone.
    if (outcome.kind == Kind::needsActivity && visitItemIds().contains(itemId)) {
        m_hooks.visit.removeActivity(itemId);
        redraw();
        return;
    }
    if (outcome.notice)
        AppNotice::info(this, *outcome.notice);
    if (outcome.stockItem) {
        // Linking or adding a stock item raises its supply by 1; for any other outcome that
        // carries a stock item, the item is leaving and the supply drops by 1.
        const bool joins = outcome.kind == Kind::linkedStock || outcome.kind == Kind::addedExtraStock;
        bumpItemSupply(*outcome.stockItem, joins ? 1 : -1);
    }
    if (outcome.kind != Kind::needsActivity) {
        setLink(link);
        return;
    }
    // Tested before an activity is requested, so a refused item leaves the form as it was.
    if (!serviceLinked && m_link.stockLinkMode && m_link.planId && *m_link.planId != planId) {
        AppNotice::info(this, QStringLiteral("Os insumos extras precisam ser do mesmo plano."));
        redraw();
        return;
    }
    // The flag limits each press to one fetch: if the activity is still unknown afterwards,
    // itemActivity reports it instead of fetching again.
    if (!catalogueFetched && activityMissing(item)) {
        fetchCatalogueThenApply(plan, item);
        return;
    }
    const std::optional<PlanItemActivity> activity = itemActivity(item);
    if (!activity) {
        // The link did not change, but the redraw puts the pressed tick back to its real state.
        redraw();
        return;
    }
    if (serviceLinked) {
        // The main session stays; this one follows it in the same visit.
        addVisitActivity(planId, itemId, item, *activity);
        redraw();
        loadCoverage(true);
        return;
    }
    // The activity first: choosing it resets a service link, which this item then replaces.
    const PlanLink before = m_link;
    if (activity->procedure)
        Q_EMIT activityRequested(*activity->procedure);
    else
        Q_EMIT pendingCategoryRequested(activity->categoryId);
    PlanLink linked = before;
    linkPlanService(linked, m_coverage.plans, planId, itemId);
    // Takes over the activity the form now holds, so a later formChanged does not see it as a
    // change and reset the link that is about to be set.
    m_lastProcedure = m_hooks.context().procedureId;
    setLink(linked);
    loadCoverage(true);
}

// True only for a service item that names a procedure the form does not know. An item without a
// procedure id is left out, as a fresh catalogue could not resolve it.
bool PlanTab::activityMissing(const QJsonObject& item) const
{
    const std::optional<QString> procedureId = jsonIdAsString(item.value("procedure_id"));
    return readText(item, u"item_mode", QStringLiteral("service")) == u"service" && procedureId
        && !m_hooks.procedureById(*procedureId);
}

// Takes the plan and item by value because the coroutine goes on after the caller has returned,
// and references could be dangling by then.
QCoro::Task<> PlanTab::fetchCatalogueThenApply(QJsonObject plan, QJsonObject item)
{
    // The tab can be destroyed during the wait, so after it members are reached only through this
    // guarded pointer.
    QPointer<PlanTab> self(this);
    // The key stands for the patient and activity at the time of the press; it is compared once
    // the catalogue has arrived.
    const QString askedFor = m_coverage.key;
    const QString itemId = jsonIdAsString(item.value("id")).value_or(QString());
    m_lookingUp.append(itemId);
    QCoro::Task<JsonList> request = readProvider(procedureCatalogApiProvider).getProcedures(std::nullopt, true);
    std::optional<JsonList> fetched;
    try {
        auto awaitedFetched = co_await std::move(request);
        fetched = std::move(awaitedFetched);
    } catch (...) {
        // A failed fetch is told by the missing-activity notice that follows.
    }
    if (!self)
        co_return;
    // Must come before applyItem, which would otherwise stop at its own check for a running
    // lookup. It also precedes the key check, so the item can be pressed again even when this
    // press is dropped.
    self->m_lookingUp.removeOne(itemId);
    if (fetched && self->m_hooks.replaceProcedures)
        self->m_hooks.replaceProcedures(*fetched);
    // The item was ticked among another patient's or activity's plans: it is no session of this booking.
    if (self->m_coverage.key != askedFor)
        co_return;
    self->applyItem(plan, item, true);
}

// Finds what the item stands for: a procedure, or a category whose procedure is chosen later. When
// neither is in the catalogue it shows the error itself and answers nullopt, so callers need no
// message of their own.
std::optional<PlanItemActivity> PlanTab::itemActivity(const QJsonObject& item)
{
    if (readText(item, u"item_mode", QStringLiteral("service")) == u"service") {
        const QString procedureId = jsonIdAsString(item.value("procedure_id")).value_or(QString());
        const std::optional<QJsonObject> procedure
            = procedureId.isEmpty() ? std::nullopt : m_hooks.procedureById(procedureId);
        if (!procedure) {
            // The "Gerenciar" label is passed only when the form supplies an action for it.
            AppNotice::error(this,
                QStringLiteral("A atividade vendida neste plano não está no catálogo desta unidade. "
                               "Confira em Configurações › Serviços."),
                m_hooks.manageProcedures ? QStringLiteral("Gerenciar") : QString(), m_hooks.manageProcedures);
            return std::nullopt;
        }
        return PlanItemActivity { .procedure = procedure };
    }
    const QString categoryId = jsonIdAsString(item.value("procedure_category_id")).value_or(QString());
    const JsonList candidates = planCategoryCandidates(m_hooks.procedures(), categoryId);
    // A category with exactly one candidate leaves nothing to choose, so that procedure is used at
    // once. With none or several, the category itself is passed on as pending.
    if (!categoryId.isEmpty() && candidates.size() == 1)
        return PlanItemActivity { .procedure = candidates.first() };
    if (categoryId.isEmpty() || !m_hooks.categoryExists(categoryId)) {
        AppNotice::error(this,
            QStringLiteral("A categoria vendida neste plano não está no catálogo desta unidade. "
                           "Confira em Configurações › Categorias."),
            m_hooks.manageCategories ? QStringLiteral("Gerenciar") : QString(), m_hooks.manageCategories);
        return std::nullopt;
    }
    return PlanItemActivity { .categoryId = categoryId };
}

// Describes the item as a further row of the visit and hands it to the form. The row carries
// either a procedure id or a pending category id, and the main link stays unchanged.
void PlanTab::addVisitActivity(
    const QString& planId, const QString& itemId, const QJsonObject& item, const PlanItemActivity& activity)
{
    if (!m_hooks.visit.addActivity)
        return;
    PlanLinkedActivity row { .planId = planId, .planItemId = itemId };
    if (activity.procedure) {
        const QJsonObject& procedure = *activity.procedure;
        row.procedureId = jsonIdAsString(procedure.value("id"));
        row.label = readText(procedure, u"label", readText(procedure, u"name")).trimmed();
        row.roomMinutes = int(readInt(procedure, u"duration_minutes"));
        const qint64 companion = readInt(procedure, u"companion_duration_minutes");
        // A zero or negative companion time means none was set, so the row gets no professional
        // time instead of 0 minutes.
        row.professionalMinutes = companion > 0 ? std::optional(int(companion)) : std::nullopt;
    } else {
        row.pendingCategoryId = activity.categoryId;
        row.label = m_hooks.categoryPath(activity.categoryId);
        const qint64 planMinutes = readInt(item, u"estimated_duration_minutes");
        // The plan's own estimate comes first: 45 gives 45 minutes, while 0 falls back to the
        // category's duration and then to 0.
        row.roomMinutes = planMinutes > 0 ? int(planMinutes) : m_hooks.categoryMinutes(activity.categoryId).value_or(0);
    }
    m_hooks.visit.addActivity(row);
}

// An item without a stock id has no supply to adjust and is skipped.
void PlanTab::bumpItemSupply(const QJsonObject& item, double delta)
{
    const std::optional<QString> stockItemId = jsonIdAsString(item.value("stock_item_id"));
    if (!stockItemId || !m_hooks.visit.bumpSupply)
        return;
    const SupplyEntry supply { .stockItemId = *stockItemId,
        .itemName = readText(item, u"label", QStringLiteral("Insumo")),
        .unit = readText(item, u"unit") };
    m_hooks.visit.bumpSupply(supply, delta);
}

QStringList PlanTab::visitItemIds() const
{
    return m_hooks.visit.activityItemIds ? m_hooks.visit.activityItemIds() : QStringList();
}

// Opens the scheduling dialog filled from the form and waits for it. Without a patient or plan id
// nothing opens, and planScheduled is emitted only when the dialog reports success and the tab
// still exists.
QCoro::Task<> PlanTab::scheduleWholePlan(QJsonObject plan)
{
    QPointer<PlanTab> self(this);
    const PlanFormContext context = m_hooks.context();
    const std::optional<QString> planId = jsonIdAsString(plan.value("id"));
    if (!context.patientId || !planId)
        co_return;
    SchedulePlanRequest request { .patientId = *context.patientId,
        .planId = *planId,
        .planTitle = readText(plan, u"title"),
        .initialProfessionalName
        = context.professionalName.isEmpty() ? std::nullopt : std::optional(context.professionalName),
        .initialRoom = context.room,
        .initialTime = context.time };
    const bool scheduled = co_await SchedulePlanDialog::show(this, request);
    if (self && scheduled)
        Q_EMIT self->planScheduled();
}

void PlanTab::clearContent()
{
    // Redraws start from the content's own buttons: the old content goes once their signal returned.
    if (m_content) {
        m_content->hide();
        m_content->deleteLater();
    }
    m_content = new QWidget(this);
    m_layout->addWidget(m_content);
}

// Replaces the whole content, so pointers to widgets inside it do not survive this call. The
// redrawn signal comes last, when the new content is complete and visible.
void PlanTab::redraw()
{
    clearContent();
    if (m_patientPicker)
        m_patientPicker->setVisible(!m_hooks.context().patientId);
    fillContent();
    // Built apart from the shown tab, so it is shown at once rather than by the layout's next pass.
    m_content->show();
    Q_EMIT redrawn();
}

void PlanTab::fillContent()
{
    const PlanFormContext context = m_hooks.context();
    const ClinicClock& clock = readProvider(clinicClockProvider);
    const PlanDayContext day { clock, context.appointmentDay };
    // The banner sits outside the tab's content, so it is refreshed before the early return below;
    // otherwise it would keep an old text when the patient is cleared.
    m_banner->showModel(planMatchBanner(m_coverage, m_link, context.editing, day, visitItemIds()));
    const QList<PlanVisitRow> rows = m_hooks.visit.rows ? m_hooks.visit.rows() : QList<PlanVisitRow>();
    m_banner->showAdditional(additionalsCoveredByPlan(m_coverage.plans, m_link.planItemId, rows, m_hooks.procedures()));
    auto* layout = new QVBoxLayout(m_content);
    layout->setContentsMargins(0, 0, 0, 0);
    const AppColorsExt& colors = appColors();
    if (!context.patientId) {
        layout->addWidget(planText(
            QStringLiteral("Selecione o paciente para ver a cobertura de planos."), m_content, colors.inkMuted));
        layout->addStretch(1);
        return;
    }
    auto* header = new QHBoxLayout;
    layout->addLayout(header);
    header->addWidget(planText(QStringLiteral("Cobertura por plano"), m_content, {}, true));
    header->addStretch(1);
    auto* refresh = new AppIconButton(AppIconKind::refresh, QStringLiteral("Atualizar"), m_content);
    refresh->setObjectName(QStringLiteral("planTabRefresh"));
    // Disabled during a request; the redraw after the answer builds it enabled again.
    refresh->setEnabled(!m_loading);
    connect(refresh, &AppIconButton::clicked, this, [this] { loadCoverage(true); });
    header->addWidget(refresh);
    layout->addWidget(planText(QStringLiteral("Vincule esta sessão a um plano ativo — ela entra como inclusa no plano "
                                              "(sem cobrança) e deduz uma sessão ao ser executada."),
        m_content, colors.inkMuted));
    // The linked plan is not among the matches, as happens while the first answer is awaited or
    // when the plan does not cover this activity. The badge then keeps the link visible.
    const bool linkedElsewhere = m_link.planId
        && std::ranges::none_of(m_coverage.matches,
            [this](const QJsonObject& m) { return jsonIdAsString(m.value("treatment_plan_id")) == m_link.planId; });
    if (linkedElsewhere)
        layout->addWidget(
            new AppBadge(QStringLiteral("Vinculada a um plano"), BadgeTone::info, {}, m_content), 0, Qt::AlignLeft);
    // The order matters: a running request hides older results, and an error hides the coverage
    // kept from before it. An empty key means that no answer is held, so the user is offered the
    // check.
    if (m_loading) {
        auto* spinner = new BusySpinner(24, currentAccent().primary, m_content);
        spinner->setObjectName(QStringLiteral("planTabLoading"));
        layout->addWidget(spinner, 0, Qt::AlignCenter);
    } else if (m_error) {
        layout->addWidget(planText(*m_error, m_content, colors.danger));
    } else if (m_coverage.key.isEmpty()) {
        QPushButton* check = makeOutlinedButton(QStringLiteral("Verificar cobertura"), m_content);
        check->setIcon(appIcon(AppIconKind::search, colors.ink, 16));
        connect(check, &QPushButton::clicked, this, [this] { loadCoverage(true); });
        layout->addWidget(check, 0, Qt::AlignLeft);
    } else {
        buildResults(context);
    }
    layout->addStretch(1);
}

void PlanTab::buildResults(const PlanFormContext& context)
{
    auto* layout = static_cast<QVBoxLayout*>(m_content->layout());
    const AppColorsExt& colors = appColors();
    const PlanDayContext day { readProvider(clinicClockProvider), context.appointmentDay };
    const PlanCardState state { m_coverage, m_link, day, context.editing, m_openSchedulePlanId, m_wide,
        visitItemIds() };
    const PlanCardActions actions {
        .toggleMatch = [this](const QJsonObject& match) { toggleMatch(match); },
        .applyItem = [this](const QJsonObject& plan, const QJsonObject& item) { applyItem(plan, item); },
        .scheduleWholePlan = [this](const QJsonObject& plan) { scheduleWholePlan(plan); },
        .toggleSchedule =
            [this](const QString& planId) {
                // At most one schedule is open: pressing the open plan closes it, and pressing
                // another plan moves the schedule there.
                m_openSchedulePlanId = m_openSchedulePlanId == planId ? std::nullopt : std::optional(planId);
                redraw();
            },
    };
    // Pending sessions decide the layout. If any plan has some, only the plan cards with tickable
    // items are drawn; the simpler match cards are used when none has.
    const bool anyPending = std::ranges::any_of(
        m_coverage.plans, [](const QJsonObject& plan) { return !pendingItemsOf(plan).isEmpty(); });
    if (anyPending) {
        if (m_coverage.matches.isEmpty() && context.procedureId)
            layout->addWidget(planText(QStringLiteral("Nenhum plano cobre a atividade selecionada — mas o paciente tem "
                                                      "sessões pendentes nos planos abaixo."),
                m_content, colors.inkMuted));
        QString how = QStringLiteral("Marque as sessões que entram neste agendamento — a aba Geral é preenchida "
                                     "automaticamente, e cada sessão a mais vira um bloco.");
        if (!context.editing)
            how += QStringLiteral(" Para já marcar as próximas datas, ligue \"Repetir este agendamento\" no fim da aba "
                                  "Geral.");
        layout->addWidget(planText(how, m_content, colors.inkMuted));
        for (const QJsonObject& plan : m_coverage.plans) {
            if (!pendingItemsOf(plan).isEmpty())
                layout->addWidget(buildPlanCard(m_content, plan, state, actions));
        }
        return;
    }
    for (const QJsonObject& match : m_coverage.matches)
        layout->addWidget(buildPlanMatchCard(m_content, match, state, actions));
    if (!m_coverage.matches.isEmpty() || !m_coverage.plans.isEmpty())
        return;
    const QString hint = quotePendingApprovalHint(m_coverage.quoteTitles)
                             .value_or(QStringLiteral("Este paciente não tem plano ativo com sessões pendentes."));
    QLabel* hintLabel = planText(hint, m_content, colors.inkMuted);
    hintLabel->setAlignment(Qt::AlignCenter);
    hintLabel->setContentsMargins(24, 24, 24, 24);
    layout->addWidget(hintLabel);
    // The button appears only when the application provides a way to create plans.
    if (!readProvider(appointmentFormHooksProvider).createTreatmentPlan)
        return;
    QPushButton* create = makeOutlinedButton(QStringLiteral("Criar plano para este paciente"), m_content);
    create->setObjectName(QStringLiteral("planTabCreatePlan"));
    create->setIcon(appIcon(AppIconKind::add, colors.ink, 16));
    connect(create, &QPushButton::clicked, this, [this] { createPlan(); });
    layout->addWidget(create, 0, Qt::AlignCenter);
}

// Looks the open plan up in the current coverage, so it answers nullopt while that is empty or no
// longer holds the plan. The id is kept meanwhile, and the schedule returns when a new answer
// contains the plan.
std::optional<QJsonObject> PlanTab::schedulePlan() const
{
    if (!m_openSchedulePlanId)
        return std::nullopt;
    for (const QJsonObject& plan : m_coverage.plans)
        if (jsonIdAsString(plan.value("id")) == m_openSchedulePlanId)
            return plan;
    return std::nullopt;
}

void PlanTab::closeSchedule()
{
    m_openSchedulePlanId.reset();
    redraw();
}

// Skips equal values, so resizing the window rebuilds the content only when it crosses the wide
// limit.
void PlanTab::setWideWindow(bool wide)
{
    if (wide == m_wide)
        return;
    m_wide = wide;
    redraw();
}

QCoro::Task<> PlanTab::createPlan()
{
    const QPointer<PlanTab> self(this);
    const std::optional<QString> patientId = m_hooks.context().patientId;
    // The reference is used only to start the editor, before the coroutine suspends.
    const auto& open = readProvider(appointmentFormHooksProvider).createTreatmentPlan;
    if (!patientId || !open)
        co_return;
    auto editing = open(this, *patientId);
    const std::optional<QString> saved = co_await std::move(editing);
    // A new plan may cover this booking: the coverage is asked for again.
    if (self && saved)
        self->loadCoverage(true);
}

} // namespace oravela

#include "moc_plan_tab.cpp"
