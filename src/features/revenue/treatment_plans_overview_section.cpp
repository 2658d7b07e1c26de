/*
 * Shows one clinic-wide list of plans, either budgets or plans in follow-up depending on the mode,
 * with filters, stage changes, a detail dialog and a CSV export. setMode clears the state and
 * loads; load reads the plans into m_plans, and redraw derives the header, the visible page and
 * the list from m_plans and m_filters. Filtering happens on the loaded records, without a new
 * request. Stage changes go through one writer per plan, and a read that crosses such a change is
 * corrected before it is stored. Plan details are fetched on first opening and kept until the mode
 * changes.
 */
#include "features/revenue/treatment_plans_overview_section.h"

#include "core/api/latest_value_writer.h"
#include "core/api/treatment_plan/treatment_plan_api.h"
#include "core/async/load_into.h"
#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/routing/app_router.h"
#include "core/routing/patient_paths.h"
#include "core/routing/route_location.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_create_button.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/data/count_badge.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/navigation/filter_bar.h"
#include "core/widgets/navigation/filter_bar_search_field.h"
#include "core/widgets/navigation/period_filter.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/notices/download_or_notice.h"
#include "core/widgets/page/empty_state.h"
#include "core/widgets/page/page_header.h"
#include "core/widgets/select/app_chip_select.h"
#include "features/revenue/models/treatment_plans_csv.h"
#include "features/revenue/widgets/plan_overview_detail_dialog.h"
#include "features/revenue/widgets/plan_overview_list.h"

#include <QKeyEvent>
#include <QListView>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <map>

namespace oravela {

namespace {

std::optional<QString> overviewChipValue(const QVariant& value)
{
    if (value.isNull() || value.toString().isEmpty())
        return std::nullopt;
    return value.toString();
}

// The stage the list holds for a plan (undefined when it has none), or nothing when the plan is not listed.
std::optional<QJsonValue> heldStage(const JsonList& plans, const QString& planId)
{
    for (const QJsonObject& record : plans) {
        if (jsonIdAsString(record.value(u"id")) == planId)
            return record.value(u"commercial_stage");
    }
    return std::nullopt;
}

// The reverse of overviewChipValue: an unset filter becomes the null value that the "all" option
// carries, which selects that option.
QVariant overviewChipOf(const std::optional<QString>& value) { return value ? QVariant(*value) : QVariant(); }

AppChipSelect* overviewChip(const QString& label, const QString& objectName, QList<AppSelectOption> options)
{
    auto* chip = new AppChipSelect(label);
    chip->setObjectName(objectName);
    chip->setLabelWhenEmpty(true);
    chip->setOptions(std::move(options));
    return chip;
}

} // namespace

TreatmentPlansOverviewSection::TreatmentPlansOverviewSection(
    QString mode, std::function<void()> onOpenSchedule, QWidget* parent)
    : QWidget(parent)
    , m_mode(std::move(mode))
    , m_onOpenSchedule(std::move(onOpenSchedule))
{
    setObjectName(QStringLiteral("treatmentPlansOverview"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(12);
    m_header = new PageHeader(QString());
    column->addWidget(m_header);
    m_filterBar = new FilterBar(QStringLiteral("Buscar plano"), QStringLiteral("Paciente ou nome do plano"));
    m_filterBar->setObjectName(QStringLiteral("plansOverviewFilters"));
    m_filterBar->setAlwaysExpanded(true);
    m_filterBar->setClearFiltersEnabled(true);
    // The query is trimmed, so typing only spaces filters nothing out by text.
    connect(m_filterBar, &FilterBar::searchTextChanged, this, [this](const QString& text) {
        m_filters.query = text.trimmed();
        redraw();
    });
    connect(m_filterBar, &FilterBar::clearRequested, this, [this] {
        m_filterBar->clearSearch();
        m_filters.query.clear();
        redraw();
    });
    // resetFilters leaves the search text alone, because a mode change keeps it; clearing
    // everything therefore has to empty the field and the query as well.
    connect(m_filterBar, &FilterBar::clearFiltersRequested, this, [this] {
        m_filterBar->clearSearch();
        m_filters.query.clear();
        resetFilters();
        redraw();
    });
    column->addWidget(m_filterBar);

    // The loading page must be added first: redraw selects it by index 0, while the other pages
    // are selected by pointer.
    m_body = new QStackedWidget;
    auto* loading = new QWidget;
    auto* loadingRow = new QVBoxLayout(loading);
    loadingRow->addWidget(new BusySpinner(32, currentAccent().primary, loading), 0, Qt::AlignHCenter | Qt::AlignTop);
    m_body->addWidget(loading);
    m_error = new EmptyState(
        QStringLiteral("Erro ao carregar"), QStringLiteral("Não foi possível carregar os planos. Tente de novo."));
    m_error->setIcon(AppIconKind::errorOutline);
    QPushButton* retry = makeOutlinedButton(QStringLiteral("Tentar de novo"));
    connect(retry, &QPushButton::clicked, this, &TreatmentPlansOverviewSection::load);
    m_error->setAction(retry);
    m_body->addWidget(m_error);
    m_list = new QListView;
    m_list->setObjectName(QStringLiteral("plansOverviewList"));
    m_list->setMouseTracking(true);
    m_list->setUniformItemSizes(true);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Key presses on the list reach eventFilter before the list handles them, which is how Enter
    // and Space get their own meaning here.
    m_list->installEventFilter(this);
    m_model = new PlanOverviewListModel(m_list);
    m_list->setModel(m_model);
    m_body->addWidget(m_list);
    // A placeholder that gives redraw something to delete; it is replaced each time an empty page
    // is shown.
    m_empty = new EmptyState(QString());
    m_body->addWidget(m_empty);
    column->addWidget(m_body, 1);
    // Comes last because setMode touches the header, the filter bar, the list and the body, all of
    // which must exist by then.
    setMode(m_mode);
}

TreatmentPlansOverviewSection::~TreatmentPlansOverviewSection() = default;

void TreatmentPlansOverviewSection::setMode(const QString& mode)
{
    // The header starts with an empty title and gets one below, so an empty title marks the
    // constructor's call. Without this exception that call would return at once, as m_mode already
    // equals the mode passed.
    const bool first = m_header->title().isEmpty();
    if (!first && mode == m_mode)
        return;
    // What was loaded for the old mode is dropped before the filters are rebuilt, so the seller
    // chip cannot offer people from the other list. The stage writers are kept, and a write under
    // way goes on.
    m_mode = mode;
    m_plans.reset();
    m_details.clear();
    m_detailsLoading.clear();
    resetFilters();
    m_header->setTitle(budgets() ? QStringLiteral("Orçamentos de plano") : QStringLiteral("Planos de acompanhamento"));
    // The delegate is told at construction whether it paints budgets, so a new mode needs a new
    // one.
    auto* delegate = new PlanOverviewDelegate(budgets(), m_list);
    connect(delegate, &PlanOverviewDelegate::tileClicked, this, &TreatmentPlansOverviewSection::openPlan);
    connect(delegate, &PlanOverviewDelegate::stageClicked, this, &TreatmentPlansOverviewSection::showStageMenu);
    QAbstractItemDelegate* previous = m_list->itemDelegate();
    m_list->setItemDelegate(delegate);
    // setItemDelegate does not delete the delegate it replaces, so the old one would otherwise
    // stay until the list is destroyed. Only a delegate that the list owns is removed.
    if (previous && previous->parent() == m_list)
        previous->deleteLater();
    load();
}

void TreatmentPlansOverviewSection::resetFilters()
{
    // The status, stage and seller chips belong to different modes, so all are cleared together; a
    // leftover stage could otherwise filter a list that has no chip to show or undo it.
    m_filters.status.reset();
    m_filters.stage.reset();
    m_filters.seller.reset();
    m_filters.period = { QStringLiteral("all"), {}, {} };
    buildFilters();
}

// Makes all filter controls anew and gives each the value held in m_filters, so a rebuild after a
// load keeps the user's choices. It does not redraw the list; callers do that.
void TreatmentPlansOverviewSection::buildFilters()
{
    QList<QWidget*> controls;
    // A new period chooser each time the period is reset, so it shows "all" again.
    auto* period = new PeriodFilter(m_filters.period);
    period->setObjectName(QStringLiteral("period-") + m_filters.period.preset);
    connect(period, &PeriodFilter::selectionChanged, this, [this](const PeriodSelection& selection) {
        m_filters.period = selection;
        redraw();
    });
    controls.append(period);
    // The field is passed as a pointer to member, so one lambda ties any chip to its filter. The
    // value is set before the signal is connected, so restoring it does not trigger a redraw.
    const auto bind = [this](AppChipSelect* chip, std::optional<QString> PlanOverviewFilters::*field) {
        chip->setValue(overviewChipOf(m_filters.*field));
        connect(chip, &AppChipSelect::valueChanged, this, [this, field](const QVariant& value) {
            m_filters.*field = overviewChipValue(value);
            redraw();
        });
        return chip;
    };
    if (budgets()) {
        QList<AppSelectOption> stages { { QVariant(), QStringLiteral("Todas") } };
        for (const auto& [value, label] : planCommercialStages())
            stages.append({ value, label });
        controls.append(bind(overviewChip(QStringLiteral("Etapa"), QStringLiteral("plansStageFilter"), stages),
            &PlanOverviewFilters::stage));
        // Sellers are taken from the loaded plans, so before the first load the chip is absent;
        // load calls this method again once the plans are there.
        const QList<std::pair<QString, QString>> sellers = planSellers(m_plans.value().value_or(JsonList()));
        if (!sellers.isEmpty()) {
            QList<AppSelectOption> options { { QVariant(), QStringLiteral("Todos") } };
            for (const auto& [id, name] : sellers)
                options.append({ id, name });
            controls.append(
                bind(overviewChip(QStringLiteral("Profissional"), QStringLiteral("plansSellerFilter"), options),
                    &PlanOverviewFilters::seller));
        }
    } else {
        controls.append(bind(
            overviewChip(QStringLiteral("Situação"), QStringLiteral("plansStatusFilter"),
                { { QVariant(), QStringLiteral("Todos") }, { QStringLiteral("active"), QStringLiteral("Em aberto") },
                    { QStringLiteral("completed"), QStringLiteral("Finalizados") } }),
            &PlanOverviewFilters::status));
    }
    m_filterBar->setFilters(controls);
}

void TreatmentPlansOverviewSection::load()
{
    const QString mode = m_mode;
    // The filters are rebuilt before the redraw, and this callback runs after a failure too, where
    // redraw picks the error page.
    loadInto(this, m_plans, readPlans(mode), [this](std::exception_ptr) {
        // The sellers' chip offers the sellers of what was loaded.
        if (budgets())
            buildFilters();
        redraw();
    });
    // Draws at once, without waiting for the answer, so the spinner shows and the refresh button
    // follows the loading state.
    redraw();
}

QCoro::Task<JsonList> TreatmentPlansOverviewSection::readPlans(QString mode)
{
    // Guards the members after the wait: the section may be destroyed while the request is out,
    // and the stage check below would then read freed memory.
    const QPointer<TreatmentPlansOverviewSection> alive(this);
    // Records how many choices each writer had made before the request leaves. Comparing that with
    // the count on arrival tells whether the answer may be older than a choice, so the snapshot
    // has to be taken before the call.
    std::map<QString, quint64> choicesAtStart;
    for (const auto& [id, writer] : m_stageWriters)
        choicesAtStart.emplace(id, writer->choiceCount());
    auto task = readProvider(treatmentPlanApiProvider).getTreatmentPlansOverview(mode);
    JsonList plans = co_await std::move(task);
    if (alive)
        keepNewerStages(plans, choicesAtStart);
    co_return plans;
}

// A stage chosen while the read travelled is newer than what it found: the plan keeps the choice, and is
// read again once its writes ended.
void TreatmentPlansOverviewSection::keepNewerStages(JsonList& plans, const std::map<QString, quint64>& choicesAtStart)
{
    bool readAgain = false;
    for (const auto& [id, writer] : m_stageWriters) {
        // A writer created after the read started has no entry and is compared with 0, as it had
        // made no choice by then.
        const auto found = choicesAtStart.find(id);
        if (writer->readIsCurrent(found == choicesAtStart.end() ? 0 : found->second))
            continue;
        // The fetched records are corrected before they are stored, so the list does not jump back
        // to the old stage and forward again. A plan that the answer no longer holds is left out.
        for (QJsonObject& record : plans) {
            if (jsonIdAsString(record.value(u"id")) == id)
                record.insert(QStringLiteral("commercial_stage"), writer->shown());
        }
        readAgain = true;
    }
    if (!readAgain)
        return;
    // One waiting writer is enough: its reload passes through this same check and meets any writer
    // that is still busy then. With none busy, the reload is queued so that it starts after the
    // current read has been handed over.
    for (const auto& [id, writer] : m_stageWriters) {
        if (writer->isWriting()) {
            writer->readAgainWhenIdle();
            return;
        }
    }
    // No write runs any more: the list read once more shows what the service ended on.
    QMetaObject::invokeMethod(this, &TreatmentPlansOverviewSection::load, Qt::QueuedConnection);
}

JsonList TreatmentPlansOverviewSection::filtered() const
{
    return m_filters.apply(m_plans.value().value_or(JsonList()));
}

void TreatmentPlansOverviewSection::redraw()
{
    // The filtered list is computed once and shared, so the header's sums and count describe the
    // same plans as the list.
    const JsonList shown = filtered();
    // The header is drawn before the early returns below, so the refresh button is also updated
    // while loading and after a failure.
    redrawHeader(shown);
    m_filterBar->setHasActiveFilters(m_filters.isActive());
    if (m_plans.isLoading()) {
        m_body->setCurrentIndex(0);
        return;
    }
    if (m_plans.status() == LoadStatus::failed) {
        m_body->setCurrentWidget(m_error);
        return;
    }
    m_model->setPlans(shown);
    if (!shown.isEmpty()) {
        m_body->setCurrentWidget(m_list);
        return;
    }
    // Tells an empty list from one emptied by the filters. With 5 plans loaded and none matching,
    // the text blames the filters; with 0 loaded, it says there are none.
    const bool nothing = m_plans.value().value_or(JsonList()).isEmpty();
    // Deleting the page also takes it out of the stack, so the pages do not pile up. The pointer
    // is set again below, before anything else can use it.
    delete m_empty;
    QString title = QStringLiteral("Nenhum plano para os filtros");
    QString message;
    if (nothing) {
        title = budgets() ? QStringLiteral("Nenhum orçamento em aberto")
                          : QStringLiteral("Nenhum plano de acompanhamento");
        if (!budgets())
            message = QStringLiteral("Planos aprovados aparecem aqui com as parcelas e o andamento.");
    }
    m_empty = new EmptyState(title, message);
    m_body->addWidget(m_empty);
    m_body->setCurrentWidget(m_empty);
}

void TreatmentPlansOverviewSection::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The flag is set when the user leaves to create a budget, so the first return reloads the
    // list and later ones do not. It is cleared before loading so that one visit causes one
    // reload.
    if (m_reloadOnShow) {
        m_reloadOnShow = false;
        load();
    }
}

// The painted tiles answer the keyboard as they answer the mouse: Enter opens the plan, Space its stage menu.
bool TreatmentPlansOverviewSection::eventFilter(QObject* watched, QEvent* event)
{
    // Other objects, other events and a list without a current row go through the normal handling.
    if (watched != m_list || event->type() != QEvent::KeyPress || !m_list->currentIndex().isValid())
        return QWidget::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    const QJsonObject plan = m_list->currentIndex().data(Qt::UserRole).toJsonObject();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        openPlan(plan);
        return true;
    }
    // Plans in follow-up have no stage menu, so Space keeps its usual effect there.
    if (key == Qt::Key_Space && budgets()) {
        // The stage area is painted, not a widget, so its place is computed from the row's
        // rectangle. That rectangle is in viewport coordinates, hence the mapping from the
        // viewport and not from the list.
        const QRect stage = PlanOverviewDelegate::stageRect(m_list->visualRect(m_list->currentIndex()));
        showStageMenu(plan, m_list->viewport()->mapToGlobal(stage.bottomLeft()));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TreatmentPlansOverviewSection::redrawHeader(const JsonList& shown)
{
    // The actions are built anew on each redraw, since the badges depend on the filtered plans and
    // the buttons on the mode.
    QList<QWidget*> actions;
    if (budgets()) {
        auto* create = new AppCreateButton(QStringLiteral("Novo orçamento"), AppIconKind::add);
        create->setObjectName(QStringLiteral("plansCreateBudget"));
        connect(create, &QAbstractButton::clicked, this, [this] {
            // Set before the navigation, so that the flag is already up when this section is next
            // shown.
            m_reloadOnShow = true;
            readProvider(appRouterProvider).push(QStringLiteral("/planos/novo"));
        });
        actions.append(create);
    }
    const JsonList loaded = m_plans.value().value_or(JsonList());
    // With nothing shown, the sum, the count and the export button are all left out; the refresh
    // button stays.
    if (!shown.isEmpty()) {
        const QString sum = planOpenSumMoney(shown, loaded);
        actions.append(new AppBadge(
            (budgets() ? QStringLiteral("orçado ") : QStringLiteral("falta receber ")) + sum, BadgeTone::gold));
        // Adds up the overdue instalments of the shown plans only. The badge needs at least one
        // and switches to the plural from 2: "1 parcela vencida", "2 parcelas vencidas".
        const qint64 overdue = planOverdueSum(shown);
        if (!budgets() && overdue > 0) {
            actions.append(new AppBadge(overdue == 1 ? QStringLiteral("1 parcela vencida")
                                                     : QString::number(overdue) + QStringLiteral(" parcelas vencidas"),
                BadgeTone::danger));
        }
        actions.append(
            new CountBadge(int(shown.size()), QStringLiteral("plano"), QStringLiteral("planos"), BadgeTone::sage));
        QPushButton* exporting = makeTextButton(QStringLiteral("Exportar"));
        exporting->setObjectName(QStringLiteral("plansExport"));
        exporting->setIcon(themedIcon(u"download", appColors().sage700));
        connect(exporting, &QPushButton::clicked, this, &TreatmentPlansOverviewSection::exportCsv);
        actions.append(exporting);
    }
    auto* refresh = new AppIconButton(AppIconKind::refresh, QStringLiteral("Atualizar"));
    refresh->setObjectName(QStringLiteral("plansRefresh"));
    refresh->setEnabled(!m_plans.isLoading());
    connect(refresh, &QAbstractButton::clicked, this, &TreatmentPlansOverviewSection::load);
    actions.append(refresh);
    m_header->setActions(actions);
}

// Opens without blocking and deletes itself on closing. The plan is copied into each action
// because a reload may replace the list while the menu is open.
void TreatmentPlansOverviewSection::showStageMenu(const QJsonObject& plan, const QPoint& at)
{
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const QString current = planStageOf(plan);
    for (const auto& [value, label] : planCommercialStages()) {
        QAction* action = menu->addAction(label);
        action->setCheckable(true);
        action->setChecked(value == current);
        connect(action, &QAction::triggered, this, [this, plan, value] { changeStage(plan, value); });
    }
    menu->popup(at);
}

void TreatmentPlansOverviewSection::changeStage(const QJsonObject& plan, const QString& stage)
{
    const std::optional<QString> id = jsonIdAsString(plan.value(u"id"));
    // A plan without an id cannot be addressed, an empty stage is no choice, and without loaded
    // plans there is nothing to compare with.
    if (!id || stage.isEmpty() || !m_plans.hasValue())
        return;
    // The comparison uses the list and not the plan passed in, which dates from the moment the
    // menu opened. If a reload has since brought the chosen stage, nothing is written; if it
    // dropped the plan, the choice is ignored.
    const std::optional<QJsonValue> held = heldStage(*m_plans.value(), *id);
    if (!held || *held == QJsonValue(stage))
        return;
    // The held stage only matters when the writer is created here; an existing one keeps its own
    // idea of the stage, which is why it may need the reset below.
    LatestValueWriter<QJsonValue>& writer = stageWriter(*id, *held);
    // A reload may have brought another stage since the writer last wrote.
    if (!writer.isWriting() && writer.shown() != *held)
        writer.reset(*held);
    writer.choose(stage);
}

LatestValueWriter<QJsonValue>& TreatmentPlansOverviewSection::stageWriter(const QString& planId, const QJsonValue& held)
{
    // A plan keeps the same writer for all its changes, so a second choice made during a write is
    // handled by the object that knows about the first.
    auto found = m_stageWriters.find(planId);
    if (found != m_stageWriters.end())
        return *found->second;
    // The three callbacks send a stage to the service, show a stage in the list and report an
    // error. They capture the plan's id and not its record, which a reload may replace.
    auto writer = std::make_unique<LatestValueWriter<QJsonValue>>(
        this, held,
        [planId](QJsonValue stage) {
            return readProvider(treatmentPlanApiProvider).updateTreatmentPlanCommercialStage(planId, stage.toString());
        },
        [this, planId](const QJsonValue& stage) { showStage(planId, stage); },
        [this](std::exception_ptr error) {
            AppNotice::error(
                this, refusedOrUnconfirmed(error, QStringLiteral("Não foi possível mudar a etapa. Tente de novo.")));
        });
    // This is the reload that keepNewerStages asks for through readAgainWhenIdle; without it, a
    // list corrected during a write would have nothing to read it again.
    writer->setReload([this] { load(); });
    // The map owns the writer through a pointer, so the returned reference stays valid when more
    // writers are added.
    return *m_stageWriters.emplace(planId, std::move(writer)).first->second;
}

void TreatmentPlansOverviewSection::showStage(const QString& planId, const QJsonValue& stage)
{
    // No stored list, no change: the stage is then seen at the next load.
    JsonList* held = m_plans.edit();
    if (!held)
        return;
    for (QJsonObject& record : *held) {
        if (jsonIdAsString(record.value(u"id")) == planId)
            record.insert(QStringLiteral("commercial_stage"), stage);
    }
    // A full redraw is needed because the new stage may no longer match the stage filter, and the
    // plan then leaves the list, the sum and the count.
    redraw();
}

void TreatmentPlansOverviewSection::openPlan(const QJsonObject& plan)
{
    const QString id = jsonIdAsString(plan.value(u"id")).value_or(QString());
    auto* dialog = new PlanOverviewDetailDialog(this, plan);
    // The dialog can be closed and destroyed while its details are still loading, so the lambdas
    // hold a guarded pointer.
    const QPointer<PlanOverviewDetailDialog> shown(dialog);
    // Passes on both the kept details and whether they are being fetched, which gives the dialog
    // three cases: details present, none but loading, and none and not loading, the last being a
    // failed fetch.
    const auto showHeld = [this, shown, id] {
        if (shown)
            shown->showDashboard(m_details.contains(id) ? std::optional(m_details.value(id)) : std::nullopt,
                m_detailsLoading.contains(id));
    };
    connect(dialog, &PlanOverviewDetailDialog::paymentsRequested, this, [this, plan] { showInstallments(plan); });
    // The dialog is the context object, so the connection ends with it. The signal serves all
    // plans, hence the comparison of ids.
    connect(this, &TreatmentPlansOverviewSection::detailChanged, dialog, [showHeld, id](const QString& changed) {
        if (changed == id)
            showHeld();
    });
    // The dialog is closed before the route changes, so it does not stay over the patient's
    // record. The plan's id is encoded because it becomes part of a query string.
    connect(dialog, &PlanOverviewDetailDialog::recordRequested, this, [plan, shown] {
        const QString patientId = jsonIdAsString(plan.value(u"patient_id")).value_or(QString());
        const QString planId = jsonIdAsString(plan.value(u"id")).value_or(QString());
        if (shown)
            shown->closeWith(true);
        readProvider(appRouterProvider)
            .go(patientRecordPath(patientId) + QStringLiteral("?tab=planos&plan=") + encodeQueryComponent(planId));
    });
    // Started without being awaited. The task runs up to its first wait at once, so the loading
    // mark is already set when showHeld draws. That call is still needed, as details already held
    // make loadDetail return without a signal.
    loadDetail(id);
    showHeld();
    whileAlive(this, runAppDialog(dialog, QStringLiteral("plan_overview_detail")), [](std::optional<QVariant>) {});
}

QCoro::Task<> TreatmentPlansOverviewSection::loadDetail(QString planId)
{
    // Prevents a second request for details that are held or on their way. A failed fetch leaves
    // neither mark, which is what allows another try.
    if (planId.isEmpty() || m_details.contains(planId) || m_detailsLoading.contains(planId))
        co_return;
    QPointer<TreatmentPlansOverviewSection> self(this);
    // Marked before the signal, because listeners read this set to decide what to show.
    m_detailsLoading.insert(planId);
    Q_EMIT detailChanged(planId);
    std::optional<QJsonObject> dashboard;
    try {
        QCoro::Task<QJsonObject> fetching = readProvider(treatmentPlanApiProvider).getTreatmentPlanDashboard(planId);
        auto awaitedDashboard = co_await std::move(fetching);
        dashboard = std::move(awaitedDashboard);
    } catch (...) {
        // The summary says it could not be loaded; the next opening tries again.
    }
    // Everything below touches members, so it must not run if the section was destroyed during the
    // request.
    if (!self)
        co_return;
    // The loading mark is removed and the result stored before the signal goes out, so a listener
    // sees the final state and not a spinner.
    m_detailsLoading.remove(planId);
    if (dashboard)
        m_details.insert(planId, *dashboard);
    Q_EMIT detailChanged(planId);
}

// The plan is taken by value because the coroutine outlives the click that started it.
QCoro::Task<> TreatmentPlansOverviewSection::showInstallments(QJsonObject plan)
{
    QPointer<TreatmentPlansOverviewSection> self(this);
    const QString id = jsonIdAsString(plan.value(u"id")).value_or(QString());
    QCoro::Task<> detail = loadDetail(id);
    co_await std::move(detail);
    if (!self)
        co_return;
    // After a failed fetch nothing is held under the id, so the instalments are read from an empty
    // object and the dialog still opens.
    const JsonList installments = readList(m_details.value(id), u"installments");
    QCoro::Task<bool> showing = showPlanInstallmentsDialog(this, plan, installments);
    const bool toSchedule = co_await std::move(showing);
    // Checked again after the second wait: the section may have gone while the dialog was open.
    // Any answer but true ends here and leaves the detail dialog as it was.
    if (!self || !toSchedule)
        co_return;
    // The detail dialogs are closed first, so that they do not cover the schedule. They are looked
    // up from the window because this coroutine holds no pointer to the one it was started from.
    if (window()) {
        for (auto* open : window()->findChildren<PlanOverviewDetailDialog*>())
            open->closeWith(true);
    }
    // The callback is optional; without it the dialogs are closed and nothing else follows.
    if (m_onOpenSchedule)
        m_onOpenSchedule();
}

void TreatmentPlansOverviewSection::exportCsv()
{
    const QDate today = readProvider(clinicClockProvider).today();
    // Exports the plans that pass the current filters, as in the list, and not everything that was
    // loaded.
    const QByteArray bytes = buildTreatmentPlansCsv(filtered()).toUtf8();
    const QString name = treatmentPlansCsvFileName(budgets(), today);
    // The extension is passed on its own, so the last four characters, ".csv", are cut from the
    // name: "planos.csv" becomes "planos".
    saveDownloadOrNotice(this, bytes,
        { .name = name.chopped(4),
            .extension = QStringLiteral(".csv"),
            .success = QStringLiteral("Planilha baixada."),
            .failureContext = QStringLiteral("Não foi possível baixar o arquivo") });
}

} // namespace oravela

#include "moc_treatment_plans_overview_section.cpp"
