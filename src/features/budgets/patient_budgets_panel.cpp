/*
 * Shows one patient's budgets as a scrolling list of cards and runs the actions pressed on them.
 * What is drawn comes from member state: a filter, an answer or an action changes a member, then
 * redraw() builds the list anew. The card writes go out under an attempt name given to m_writes
 * and mark the panel busy; afterwards load() reads the budgets again or the host is told. The
 * coroutines may outlive the panel, so they hold a QPointer and test it before touching members
 * after a wait. The header, filters and scroll area must exist before the first redraw(), which
 * uses them unchecked.
 */
#include "features/budgets/patient_budgets_panel.h"

#include "core/api/financial/financial_api.h"
#include "core/api/patient_file/patient_budget_api.h"
#include "core/api/request_owner.h"
#include "core/api/treatment_plan/treatment_plan_api.h"
#include "core/api/write_action.h"
#include "core/auth/auth_notifier.h"
#include "core/diagnostics/error_message.h"
#include "core/navigation/permissions.h"
#include "core/routing/app_router.h"
#include "core/routing/route_location.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/time/clinic_clock.h"
#include "core/utils/money_text.h"
#include "core/widgets/buttons/app_create_button.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/data/status_badge.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/navigation/filter_bar.h"
#include "core/widgets/navigation/filter_bar_search_field.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/empty_state.h"
#include "core/widgets/page/page_header.h"
#include "core/widgets/select/app_chip_select.h"
#include "features/budgets/models/budget_record.h"
#include "features/budgets/models/budget_views.h"
#include "features/budgets/widgets/budget_card.h"
#include "features/budgets/widgets/budget_create_dialog.h"
#include "features/budgets/widgets/budget_dialogs.h"
#include "features/payments/patient_receipt.h"
#include "features/payments/register_payment_dialog.h"

#include <QLabel>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <utility>

namespace oravela {

namespace {

// Stands for "no status filter" in the chip select. It never reaches filterBudgets(): the
// valueChanged handler turns it into an empty optional.
const QString allStatuses = QStringLiteral("all");

QJsonObject signedInUser() { return readProvider(authProvider).user().value_or(QJsonObject {}); }

// An id that cannot be read gives an empty text, so callers always have a string to put into paths
// and attempt names.
QString budgetIdOf(const QJsonObject& budget) { return jsonIdAsString(budget.value(u"id")).value_or(QString()); }

} // namespace

PatientBudgetsPanel::PatientBudgetsPanel(QString patientId, PatientBudgetsPanelOptions options, QWidget* parent)
    : QWidget(parent)
    , m_patientId(std::move(patientId))
    , m_options(std::move(options))
{
    // The order below matters: buildHeader() and buildFilters() add themselves to layout(), so the
    // column must be there first, and the scroll area comes after them to stand at the bottom.
    setObjectName(QStringLiteral("patientBudgetsPanel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    buildHeader();
    buildFilters();
    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    column->addWidget(m_scroll, 1);
    // Signing in or out, or a change of the user, alters which buttons may show, so the list is
    // drawn again without a new request.
    connect(&readProvider(authProvider), &AuthNotifier::changed, this, &PatientBudgetsPanel::redraw);
    // m_loading starts true, so this draws the spinner. load() then finds the flag already set and
    // does not draw it a second time.
    redraw();
    load();
}

void PatientBudgetsPanel::buildHeader()
{
    m_header = new PageHeader(QStringLiteral("Orçamentos"), this);
    m_header->setWideFrom(600);
    m_newBudget
        = new AppCreateButton(QStringLiteral("Novo orçamento"), AppIconKind::add, AppCreateButtonStyle::primary, true);
    connect(m_newBudget, &AppCreateButton::clicked, this, [this] { create(); });
    m_count = new AppBadge(QString(), BadgeTone::neutral);
    m_count->setObjectName(QStringLiteral("budgetsCount"));
    m_refresh = new AppIconButton(AppIconKind::refresh, QStringLiteral("Atualizar"));
    connect(m_refresh, &AppIconButton::clicked, this, [this] { load(); });
    m_header->setActions({ m_newBudget, m_count, m_refresh });
    layout()->addWidget(m_header);
}

void PatientBudgetsPanel::buildFilters()
{
    m_filters = new FilterBar(QStringLiteral("Buscar"), QStringLiteral("Nome, forma de pagamento ou itens"), this);
    m_status = new AppChipSelect(QStringLiteral("Status"));
    QList<AppSelectOption> options { { allStatuses, QStringLiteral("Todos") } };
    for (const BudgetCode& status : budgetStatuses())
        options.append({ status.code, status.label });
    m_status->setOptions(options);
    // Set before valueChanged is connected: the handler calls redraw(), and m_scroll is still null
    // while the filters are being built.
    m_status->setValue(allStatuses);
    m_filters->setFilters({ m_status });
    m_filters->setClearFiltersEnabled(true);
    connect(m_status, &AppChipSelect::valueChanged, this, [this](const QVariant& value) {
        m_statusFilter = value.toString() == allStatuses ? std::nullopt : std::optional(value.toString());
        redraw();
    });
    connect(m_filters, &FilterBar::searchTextChanged, this, [this](const QString& text) {
        m_search = text.trimmed();
        redraw();
    });
    // Clears the search text alone and leaves the status as chosen; clearFilters(), connected
    // below, drops both.
    connect(m_filters, &FilterBar::clearRequested, this, [this] {
        m_filters->clearSearch();
        m_search.clear();
        redraw();
    });
    connect(m_filters, &FilterBar::clearFiltersRequested, this, &PatientBudgetsPanel::clearFilters);
    layout()->addWidget(m_filters);
}

void PatientBudgetsPanel::clearFilters()
{
    // The widgets and the members are two copies of the same filter, so both are reset here. The
    // redraw at the end works from the members.
    m_filters->clearSearch();
    m_search.clear();
    m_statusFilter.reset();
    m_status->setValue(allStatuses);
    redraw();
}

// One rule for both ways to start a budget from this panel, the header's button and the one in the
// empty list.
bool PatientBudgetsPanel::userSeesMoney() const { return userSeesValues(signedInUser()); }

QCoro::Task<> PatientBudgetsPanel::load()
{
    QPointer<PatientBudgetsPanel> self(this);
    // Numbers the loads so that the latest wins. With a list on screen, refresh can be pressed
    // twice: the first load takes 1, the second 2, and when the answer to 1 arrives it no longer
    // equals m_generation and is dropped, even if it comes last.
    const int generation = ++m_generation;
    // The spinner replaces the tab only while there is nothing to keep on screen. A patient
    // without budgets, or one whose first load failed, therefore sees it again on each reload.
    if (m_budgets.isEmpty() && !m_loading) {
        m_loading = true;
        redraw();
    }
    std::optional<QCoro::Task<JsonList>> task;
    {
        // The guard covers just the call that makes the request. The block ends before the
        // co_await, so the guard is not still in force while other code runs on the event loop.
        const RequestOwnerGuard owner(this);
        task.emplace(readProvider(patientBudgetApiProvider).getPatientBudgets(m_patientId));
    }
    std::exception_ptr failure;
    JsonList loaded;
    try {
        auto awaitedLoaded = co_await std::move(*task);
        loaded = std::move(awaitedLoaded);
    } catch (...) {
        failure = std::current_exception();
    }
    // An overtaken load leaves m_loading alone too: the newer one is still on its way and will
    // clear it.
    if (!self || generation != m_generation)
        co_return;
    if (failure) {
        AppNotice::error(this, errorNotice(QStringLiteral("Erro ao carregar orçamentos"), failure));
    } else {
        // Replaced only on success, so a failed reload keeps the cards already shown. The first
        // successful load is not reported to the host, since nothing changed from its point of
        // view; later ones are.
        m_budgets = std::move(loaded);
        if (m_loadedOnce)
            notifyChanged();
        m_loadedOnce = true;
    }
    m_loading = false;
    redraw();
}

void PatientBudgetsPanel::notifyChanged()
{
    if (m_options.onChanged)
        m_options.onChanged();
}

// Redraws at once because the flag is built into the cards as an option: cards drawn earlier would
// keep their buttons enabled.
void PatientBudgetsPanel::setBusy(bool busy)
{
    m_busy = busy;
    redraw();
}

void PatientBudgetsPanel::redraw()
{
    m_newBudget->setVisible(m_options.showCreateButton && userSeesMoney());
    m_newBudget->setEnabled(!m_busy);
    m_count->setVisible(!m_budgets.isEmpty());
    // Counts what the filters let through against what was loaded: with 5 budgets of which 2
    // match, the badge reads "2 de 5".
    m_count->setLabel(QStringLiteral("%1 de %2")
                          .arg(filterBudgets(m_budgets, m_search, m_statusFilter).size())
                          .arg(m_budgets.size()));
    m_refresh->setEnabled(!m_loading && !m_busy);
    // While the first list is on its way the tab is only its progress indicator.
    m_header->setVisible(!m_loading);
    m_filters->setVisible(!m_loading);
    m_filters->setHasActiveFilters(!m_search.isEmpty() || m_statusFilter.has_value());
    // The new list would start at the top, so the position is read before the old one is taken out
    // and put back at the end. The scroll bar clamps it when the new list is shorter.
    const int scrolled = m_scroll->verticalScrollBar()->value();
    // The old list goes after the current event: the click that asked for this redraw may come from it.
    if (QWidget* old = m_scroll->takeWidget())
        old->deleteLater();
    m_scroll->setWidget(buildList());
    m_scroll->verticalScrollBar()->setValue(scrolled);
}

QWidget* PatientBudgetsPanel::buildList()
{
    // Made without a parent because redraw() hands it to setWidget(), which takes ownership.
    auto* list = new QWidget;
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 8, 0, 8);
    rows->setSpacing(12);
    if (m_loading) {
        rows->addStretch(1);
        rows->addWidget(new BusySpinner(28, appColors().sage500, list), 0, Qt::AlignCenter);
        rows->addStretch(1);
        return list;
    }
    const JsonList shown = filterBudgets(m_budgets, m_search, m_statusFilter);
    if (shown.isEmpty())
        rows->addWidget(emptyState());
    const QJsonObject user = signedInUser();
    const BudgetCardOptions options { .busy = m_busy,
        .narrow = width() < 600,
        .mayReceive = canManagePatientFinancials(user),
        .mayDelete = canTenantAction(user, QStringLiteral("financial"), QStringLiteral("delete")) };
    QPointer<PatientBudgetsPanel> self(this);
    // Read once per drawing, so that the schedules opened from these cards agree on the same day.
    const QDate today = readProvider(clinicClockProvider).today();
    // These handlers serve every card, as each is called with its own budget or item.
    BudgetCardActions actions;
    actions.approve = [this](const QJsonObject& b) { updateStatus(b, QStringLiteral("approved")); };
    actions.cancel = [this](const QJsonObject& b) { updateStatus(b, QStringLiteral("cancelled")); };
    actions.receive = [this](const QJsonObject& b) { receivePayment(b); };
    actions.view = [this](const QJsonObject& b) { view(b); };
    actions.history = [this](const QJsonObject& b) { showHistory(b); };
    actions.edit = [this](const QJsonObject& b) { edit(b); };
    actions.remove = [this](const QJsonObject& b) { remove(b); };
    actions.sendForAcceptance = [this](const QJsonObject& b) { sendAcceptanceLink(b); };
    actions.generatePlan = [this](const QJsonObject& b) { generatePlan(b); };
    actions.body.showSessions = [this](const QJsonObject& item) { showItemSessionsDialog(this, item); };
    for (const QJsonObject& budget : shown) {
        // showSchedule takes no argument, so it has to carry its budget itself. It is set on a
        // copy; writing it into the shared actions would be overwritten by the next turn of the
        // loop.
        BudgetCardActions forBudget = actions;
        forBudget.body.showSchedule = [this, budget, today] { showBudgetScheduleDialog(this, budget, today); };
        rows->addWidget(buildBudgetCard(budget, options, forBudget));
    }
    rows->addStretch(1);
    return list;
}

QWidget* PatientBudgetsPanel::emptyState()
{
    const bool seesMoney = userSeesMoney();
    // Budgets exist but the filters hide them all. Offering "create the first one" would be wrong
    // here, so this case comes before the truly empty one.
    if (!m_budgets.isEmpty())
        return new EmptyState(QStringLiteral("Nenhum orçamento encontrado"),
            QStringLiteral("Nenhum orçamento corresponde aos filtros."), PageStateIconKind::search);
    auto* empty = new EmptyState(QStringLiteral("Nenhum orçamento"),
        seesMoney ? QStringLiteral("Crie o primeiro orçamento deste paciente.")
                  : QStringLiteral("Este paciente ainda não tem orçamento."),
        PageStateIconKind::inbox);
    if (seesMoney) {
        auto* first = new AppCreateButton(QStringLiteral("Criar primeiro orçamento"), AppIconKind::add);
        first->setEnabled(!m_busy);
        connect(first, &AppCreateButton::clicked, this, [this] { create(); });
        empty->setAction(first);
    }
    return empty;
}

void PatientBudgetsPanel::requestCreate()
{
    if (!m_busy)
        create();
}

QCoro::Task<> PatientBudgetsPanel::create()
{
    // A second click while the catalogue loads would open a second dialog.
    if (m_busy || std::exchange(m_creating, true))
        co_return;
    // The panel can be destroyed while the dialog is open; after each wait below, self tells
    // whether the members may still be used.
    QPointer<PatientBudgetsPanel> self(this);
    QCoro::Task<BudgetCreateOutcome> dialog = runBudgetCreateDialog(this, m_patientId);
    const BudgetCreateOutcome outcome = co_await std::move(dialog);
    if (!self)
        co_return;
    // Cleared as soon as the dialog is over, whatever its outcome, or the create button would stay
    // dead for the life of the panel.
    m_creating = false;
    if (!outcome.created) {
        // Left after a lost answer: what the service holds shows, so the budget is not written again.
        if (outcome.sent) {
            QCoro::Task<> reload = load();
            co_await std::move(reload);
        }
        co_return;
    }
    // A reference into outcome, which lives in the coroutine's frame and so stays valid over the
    // reload.
    const std::optional<QJsonObject>& created = outcome.created;
    setBusy(true);
    QCoro::Task<> reload = load();
    co_await std::move(reload);
    if (!self)
        co_return;
    setBusy(false);
    if (!offerAcceptanceAfterCreate(*created)) {
        AppNotice::info(this, QStringLiteral("Orçamento criado"));
        co_return;
    }
    // Copied for the notice's button: it can be pressed up to ten seconds later, when this
    // coroutine and its outcome are gone.
    const QJsonObject budget = *created;
    AppNotice::success(this, QStringLiteral("Orçamento criado. Quer mandar para o paciente aceitar?"),
        { .actionLabel = QStringLiteral("Enviar para aceite"),
            .onAction =
                [self, budget] {
                    // The patient's page may have been closed while the notice was still showing.
                    if (self)
                        self->sendAcceptanceLink(budget);
                },
            .duration = std::chrono::seconds(10) });
}

// The budget comes by value because setBusy() and load() rebuild the cards: a reference to the
// pressed card's data could end before the answer comes. The other coroutines that act on a card
// take it the same way.
QCoro::Task<> PatientBudgetsPanel::sendAcceptanceLink(QJsonObject budget)
{
    QPointer<PatientBudgetsPanel> self(this);
    setBusy(true);
    // The prefix keeps the kinds of write apart in the shared m_writes: for budget 12 this is
    // "link:12", while generating its plan is "plan:12" and deleting it "delete:12".
    const QString attempt = QStringLiteral("link:") + budgetIdOf(budget);
    std::optional<QString> url;
    // Telling the failure needs a co_await, which C++ forbids inside a catch block, so the
    // exception is carried out of it.
    std::exception_ptr failure;
    try {
        std::optional<QCoro::Task<QJsonObject>> task;
        {
            const RequestOwnerGuard owner(this);
            const WriteActionGuard keys(m_writes.begin(attempt));
            task.emplace(
                readProvider(patientBudgetApiProvider).createBudgetAcceptanceLink(m_patientId, budgetIdOf(budget)));
        }
        const QJsonObject answer = co_await std::move(*task);
        if (answer.value(u"url").isString())
            url = answer.value(u"url").toString();
        if (self) {
            QCoro::Task<> reload = load();
            co_await std::move(reload);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure && self) {
        QCoro::Task<> told = tellWriteFailed(attempt, QStringLiteral("Erro ao gerar link de aceite"), failure);
        co_await std::move(told);
    }
    if (!self)
        co_return;
    // Busy ends before the dialog opens, so the cards behind it are usable. url is filled only
    // from an answer, so after a failed request the notice is all the user sees.
    setBusy(false);
    if (url)
        showAcceptanceLinkDialog(this, readText(budget, u"budget_name"), *url);
}

QCoro::Task<> PatientBudgetsPanel::writeAndReload(
    QString attempt, QString failureContext, std::function<QCoro::Task<>()> write)
{
    QPointer<PatientBudgetsPanel> self(this);
    setBusy(true);
    std::exception_ptr failure;
    try {
        std::optional<QCoro::Task<>> task;
        {
            const RequestOwnerGuard owner(this);
            const WriteActionGuard keys(m_writes.begin(attempt));
            // write() is called here and not by the caller, so that the request it starts is made
            // under both guards.
            task.emplace(write());
        }
        co_await std::move(*task);
        // A write that finished after the panel went away needs no reload, and load() would run on
        // a dead object.
        if (self) {
            QCoro::Task<> reload = load();
            co_await std::move(reload);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // The await on tellWriteFailed() includes its possible reload, so the panel stays busy until
    // the cards are current again.
    if (failure && self) {
        QCoro::Task<> told = tellWriteFailed(attempt, failureContext, failure);
        co_await std::move(told);
    }
    if (self)
        setBusy(false);
}

QCoro::Task<> PatientBudgetsPanel::tellWriteFailed(QString attempt, QString failureContext, std::exception_ptr error)
{
    QPointer<PatientBudgetsPanel> self(this);
    // Must name the same attempt as begin() did, so that the next press of that action is matched
    // with this failure.
    m_writes.failed(attempt, error);
    AppNotice::error(this, errorNotice(failureContext, error));
    // The write may have been done: the cards show what the service holds.
    if (isOutcomeUnknown(error)) {
        QCoro::Task<> reload = load();
        co_await std::move(reload);
    }
}

QCoro::Task<> PatientBudgetsPanel::updateStatus(QJsonObject budget, QString status)
{
    // The new status is all that is sent. Not a coroutine itself: it passes on the task of
    // writeAndReload(). Approving budget 7 makes the body {"status": "approved"} and the attempt
    // "approved:7", so cancelling it counts as another attempt.
    const QJsonObject body { { "status", status } };
    const QString id = budgetIdOf(budget);
    return writeAndReload(
        status + u':' + id, QStringLiteral("Erro ao atualizar status"), [patientId = m_patientId, id, body] {
            return discardValue(readProvider(patientBudgetApiProvider).updatePatientBudget(patientId, id, body));
        });
}

QCoro::Task<> PatientBudgetsPanel::remove(QJsonObject budget)
{
    QPointer<PatientBudgetsPanel> self(this);
    QCoro::Task<bool> asking = confirmAction(this,
        { .title = QStringLiteral("Excluir orçamento"),
            .message = QStringLiteral("Excluir \"%1\"?").arg(readText(budget, u"budget_name")),
            .confirmLabel = QStringLiteral("Excluir"),
            .destructive = true });
    // The panel is not marked busy while the question is open; writeAndReload() does that once the
    // user has agreed.
    const bool confirmed = co_await std::move(asking);
    if (!confirmed || !self)
        co_return;
    const QString id = budgetIdOf(budget);
    QCoro::Task<> removing = writeAndReload(
        QStringLiteral("delete:") + id, QStringLiteral("Erro ao excluir"), [patientId = m_patientId, id] {
            return readProvider(patientBudgetApiProvider).deletePatientBudget(patientId, id);
        });
    co_await std::move(removing);
}

void PatientBudgetsPanel::edit(const QJsonObject& budget)
{
    // Set before the push, as the edit page covers this one: the next showEvent() sees the flag
    // and reloads.
    m_reloadWhenShown = true;
    // The ids are encoded one by one, so a slash inside an id cannot split the path. Patient 5 and
    // budget 12 give /pacientes/5/orcamentos/12/editar.
    readProvider(appRouterProvider)
        .push(QStringLiteral("/pacientes/%1/orcamentos/%2/editar")
                  .arg(encodePathSegment(m_patientId), encodePathSegment(budgetIdOf(budget))));
}

// 600 px is the same limit buildList() uses for narrow cards. Going from 620 to 580 redraws, from
// 580 to 500 does not. During the first load there are no cards, and load() ends with a redraw
// that reads the width of that moment.
void PatientBudgetsPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Cards lay out for narrow or wide widths: draw them again when the width crosses over.
    if ((event->oldSize().width() < 600) != (width() < 600) && !m_loading)
        redraw();
}

void PatientBudgetsPanel::showEvent(QShowEvent* event)
{
    // The exchange clears the flag while reading it, so one visit to the edit page causes one
    // reload. The very first show causes none, as the constructor has already started loading.
    QWidget::showEvent(event);
    // Back from the edit page: what it saved shows.
    if (std::exchange(m_reloadWhenShown, false))
        load();
}

void PatientBudgetsPanel::view(const QJsonObject& budget)
{
    BudgetBodyActions actions;
    const QDate today = readProvider(clinicClockProvider).today();
    actions.showSchedule = [this, budget, today] { showBudgetScheduleDialog(this, budget, today); };
    actions.showSessions = [this](const QJsonObject& item) { showItemSessionsDialog(this, item); };
    // This local hides QWidget::width() on purpose of the next call: whether the body is narrow
    // depends on the dialog's width, not on the panel's.
    const double width = DialogMetrics::dialogWidth(this, 560);
    showBudgetInfoDialog(this, readText(budget, u"budget_name", QStringLiteral("Orçamento")),
        buildBudgetBody(budget, actions, width < 600), width);
}

QCoro::Task<> PatientBudgetsPanel::showHistory(QJsonObject budget)
{
    // The hold lives in the coroutine's frame, so every way out gives the budget's key back, the
    // failing one included. Reading a history does not mark the panel busy, so the other actions
    // stay available.
    std::optional<HeldKeys::Hold> reading = m_historyReads.take(budgetIdOf(budget));
    if (!reading)
        co_return;
    QPointer<PatientBudgetsPanel> self(this);
    JsonList history;
    try {
        std::optional<QCoro::Task<JsonList>> task;
        {
            const RequestOwnerGuard owner(this);
            task.emplace(readProvider(patientBudgetApiProvider).getBudgetEditHistory(m_patientId, budgetIdOf(budget)));
        }
        auto awaitedHistory = co_await std::move(*task);
        history = std::move(awaitedHistory);
    } catch (...) {
        if (self)
            AppNotice::error(this, errorNotice(QStringLiteral("Erro ao carregar histórico"), std::current_exception()));
        co_return;
    }
    if (self)
        showBudgetHistoryDialog(this, budget, history);
}

QCoro::Task<> PatientBudgetsPanel::generatePlan(QJsonObject budget)
{
    QPointer<PatientBudgetsPanel> self(this);
    setBusy(true);
    const QString attempt = QStringLiteral("plan:") + budgetIdOf(budget);
    try {
        std::optional<QCoro::Task<QJsonObject>> task;
        {
            const RequestOwnerGuard owner(this);
            const WriteActionGuard keys(m_writes.begin(attempt));
            task.emplace(readProvider(treatmentPlanApiProvider).createTreatmentPlanFromBudget(budgetIdOf(budget)));
        }
        const QJsonObject answer = co_await std::move(*task);
        // The cards are not read again after a plan was made; the host is told instead, so that it
        // can refresh what it shows of the plans.
        if (self) {
            notifyChanged();
            AppNotice::info(this, readText(answer, u"message", QStringLiteral("Plano gerado.")));
        }
    } catch (...) {
        // Nothing is awaited while handling this failure, so it can be dealt with inside the catch
        // block, unlike in writeAndReload().
        const std::exception_ptr error = std::current_exception();
        if (self) {
            m_writes.failed(attempt, error);
            AppNotice::error(this, errorNotice(QStringLiteral("Erro ao gerar plano"), error));
            // The plan may have been made: the host's plans read themselves again.
            if (isOutcomeUnknown(error))
                notifyChanged();
        }
    }
    if (self)
        setBusy(false);
}

QCoro::Task<> PatientBudgetsPanel::receivePayment(QJsonObject budget)
{
    QPointer<PatientBudgetsPanel> self(this);
    // Busy covers only the search for the instalment. It is cleared before the payment dialog
    // opens and also on the failing path, which returns early.
    setBusy(true);
    JsonList entries;
    try {
        std::optional<QCoro::Task<JsonList>> task;
        {
            const RequestOwnerGuard owner(this);
            task.emplace(readProvider(financialApiProvider).getFinancialEntries({ .patientId = m_patientId }));
        }
        auto awaitedEntries = co_await std::move(*task);
        entries = std::move(awaitedEntries);
    } catch (...) {
        if (self) {
            AppNotice::error(this, errorNotice(QStringLiteral("Erro ao buscar as parcelas"), std::current_exception()));
            setBusy(false);
        }
        co_return;
    }
    if (!self)
        co_return;
    setBusy(false);
    // The request brought the entries of the whole patient; this picks the one to be paid for this
    // budget. None is an ordinary outcome and gets a warning, not an error.
    const std::optional<QJsonObject> entry = nextOpenBudgetEntry(entries, budgetIdOf(budget));
    if (!entry) {
        AppNotice::warning(this, QStringLiteral("Nenhuma parcela em aberto para este orçamento"));
        co_return;
    }
    RegisterPaymentOptions options;
    // Without a readable id there is nothing to print a receipt for, so the option is left unset.
    // The id is copied, as the callback may run later than this block.
    if (const std::optional<QString> entryId = jsonIdAsString(entry->value(u"id")))
        options.onPrintReceipt = [self, id = *entryId] {
            if (self)
                printPatientReceiptAfterPayment(self, id);
        };
    QCoro::Task<bool> paying = showRegisterPaymentDialog(this, *entry, std::move(options));
    const bool paid = co_await std::move(paying);
    // A dialog closed without a payment changed nothing, so the list is not read again.
    if (!paid || !self)
        co_return;
    QCoro::Task<> reload = load();
    co_await std::move(reload);
}

} // namespace oravela

#include "moc_patient_budgets_panel.cpp"
