/*
 * Shows a patient's deleted budgets as cards and sends their restores and permanent deletions. A
 * load fills `m_budgets`, and `redraw` turns that state into cards and a page status, so each
 * change of the state is followed by a `redraw`. Both writes take the same path: `beginWrite`
 * claims the budget's id, `sent` awaits the service and tells a failure, and the outcome decides
 * whether the id is released and the list read again. Each coroutine holds a QPointer to the tab
 * and checks it after a wait, because the tab may be destroyed meanwhile.
 */
#include "features/patient_financial/widgets/deleted_budgets_tab.h"

#include "core/api/patient_file/patient_budget_api.h"
#include "core/async/load_into.h"
#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/time/service_instant.h"
#include "core/widgets/data/data_card_list.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/empty_state.h"
#include "core/widgets/page/page_body.h"
#include "domain/financial/financial_entry.h"

#include <QListView>
#include <QPointer>
#include <QVBoxLayout>

namespace oravela {

namespace {

QString deletedBudgetName(const QJsonObject& budget)
{
    const QString name = readText(budget, u"budget_name");
    return name.isEmpty() ? QStringLiteral("Orçamento") : name;
}

QString deletedBudgetId(const QJsonObject& budget) { return jsonIdAsString(budget.value(u"id")).value_or(QString()); }

// The restored budget's answer is not needed: the panel loads again.
QCoro::Task<> awaitRestoredBudget(QCoro::Task<QJsonObject> restore) { co_await std::move(restore); }

} // namespace

// `canRestore` and `canDelete` are read here alone: they decide which actions exist, and
// `setPatientId` later changes only the patient. With neither right the action list stays empty
// and the cards show no action area.
DeletedBudgetsTab::DeletedBudgetsTab(Inputs inputs, MoneyText money, QWidget* parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs))
    , m_money(std::move(money))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 8, 0, 0);
    // The cards scroll by themselves; the wheel pulled on at their top reads the list again.
    m_body = new PageBody(this);
    m_body->setScrollable(false);
    m_body->setPullOnOwnScroller(true);
    m_body->setContentPadding(QMargins());
    // The refresh task ends at once, without waiting for the answer; progress is shown by the page
    // status that `load` sets through `redraw`.
    m_body->setOnRefresh([this]() -> QCoro::Task<> {
        load();
        co_return;
    });
    column->addWidget(m_body);
    auto* empty = new EmptyState(QStringLiteral("Nenhum orçamento excluído"), {}, PageStateIconKind::inbox);
    empty->setIconName(QStringLiteral("delete"));
    m_body->setEmptyState(empty);
    QList<RecordAction> actions;
    // A budget whose restore or deletion is on its way takes no second click.
    const auto idle = [this](const QJsonObject& budget) { return !m_writing.contains(deletedBudgetId(budget)); };
    if (m_inputs.canRestore)
        actions.append({ .key = QStringLiteral("restore"),
            .icon = QStringLiteral("restore"),
            .tooltip = QStringLiteral("Restaurar"),
            .enabledFor = idle,
            .label = QStringLiteral("Restaurar") });
    if (m_inputs.canDelete)
        actions.append({ .key = QStringLiteral("force-delete"),
            .icon = QStringLiteral("delete_forever"),
            .tooltip = QStringLiteral("Excluir definitivamente"),
            .danger = true,
            .enabledFor = idle });
    const RecordCardContent content { .circleColor = [](const QJsonObject&, int) { return appColors().inkMuted; },
        .icon = [](const QJsonObject&) { return QStringLiteral("delete"); },
        .title = deletedBudgetName,
        .subtitle =
            [this](const QJsonObject& budget) {
                // The deletion time is added only when `deleted_at` can be read, as in "<money> ·
                // Excluído em 05/03/2024 às 14:30"; otherwise the money stands alone.
                QString text = m_money(financialCents(budget, u"final_value_cents"));
                if (const std::optional<QDateTime> at = serviceClinicTime(budget.value(u"deleted_at")))
                    text += QStringLiteral(" · Excluído em ") + at->toString(u"dd/MM/yyyy 'às' HH:mm");
                return text;
            },
        .actions = actions };
    m_list = new DataCardList(content, m_body->contentParent());
    m_list->setActivatable(false);
    m_list->setShowActions(!actions.isEmpty());
    // The keys must match those given to the actions above; another key does nothing. The budget
    // goes into the coroutines by value, since the signal's reference need not outlive the first
    // wait.
    connect(m_list, &DataCardList::actionTriggered, this, [this](const QJsonObject& budget, const QString& key) {
        if (key == u"restore")
            whileAlive(this, restore(budget), [] {});
        else if (key == u"force-delete")
            whileAlive(this, deleteForGood(budget), [] {});
    });
    m_body->setContent(m_list);
    // Comes last because `redraw` uses both `m_body` and `m_list`.
    redraw();
}

// After a failed first load no value is held, so opening the tab again asks again.
void DeletedBudgetsTab::loadOnce()
{
    if (!m_budgets.hasValue() && !m_budgets.isLoading())
        load();
}

// Does not load by itself. The count falls to zero with the reset, which is why `countChanged` is
// emitted here as well.
void DeletedBudgetsTab::setPatientId(QString patientId)
{
    m_inputs.patientId = std::move(patientId);
    m_budgets.reset();
    redraw();
    Q_EMIT countChanged();
}

// Draws twice: once right after the request starts, to show the loading state, and once when it
// ends, whether with a list or an error. The error is told before the redraw.
void DeletedBudgetsTab::load()
{
    auto task = readProvider(patientBudgetApiProvider).getDeletedPatientBudgets(m_inputs.patientId);
    loadInto(this, m_budgets, std::move(task), [this](std::exception_ptr error) {
        if (error)
            AppNotice::error(this, errorNotice(QStringLiteral("Erro ao carregar excluídos"), error));
        redraw();
        Q_EMIT countChanged();
    });
    redraw();
}

// The loading page appears only while no list is held. During a reload with a list still held, the
// cards stay in place instead of giving way to it.
void DeletedBudgetsTab::redraw()
{
    const JsonList budgets = m_budgets.value().value_or(JsonList());
    m_list->setRecords(budgets);
    if (m_budgets.isLoading() && !m_budgets.hasValue())
        m_body->setStatus(PageStatus::loading);
    else
        m_body->setStatus(budgets.isEmpty() ? PageStatus::empty : PageStatus::data);
}

// Turns a thrown failure into a value, so the callers can choose their next step without a try
// block of their own. A refusal and a lost answer are both told with `failureContext`; only the
// returned value tells them apart. The result is returned even when the tab is gone, so callers
// must check their own pointer before touching members.
QCoro::Task<DeletedBudgetsTab::Sent> DeletedBudgetsTab::sent(QCoro::Task<> write, QString failureContext)
{
    const QPointer<DeletedBudgetsTab> alive(this);
    try {
        co_await std::move(write);
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (alive)
            AppNotice::error(this, errorNotice(failureContext, error));
        co_return isOutcomeUnknown(error) ? Sent::unknown : Sent::refused;
    }
    co_return Sent::done;
}

// The check and the insert run with no wait between them, so two clicks on one budget cannot both
// pass. The viewport is repainted because the actions' `enabledFor` reads `m_writing`, and nothing
// else tells the view that it changed.
bool DeletedBudgetsTab::beginWrite(const QString& budgetId)
{
    if (m_writing.contains(budgetId))
        return false;
    m_writing.insert(budgetId);
    m_list->view()->viewport()->update();
    return true;
}

void DeletedBudgetsTab::endWrite(const QString& budgetId)
{
    m_writing.remove(budgetId);
    m_list->view()->viewport()->update();
}

// Done keeps the id claimed, reloads, emits `restored` and tells success. Refused releases the id
// and stops there, as nothing changed. Unknown releases the id but still reloads and emits
// `restored`, without the success notice.
QCoro::Task<> DeletedBudgetsTab::restore(QJsonObject budget)
{
    const QString id = deletedBudgetId(budget);
    if (!beginWrite(id))
        co_return;
    const QPointer<DeletedBudgetsTab> alive(this);
    auto write = readProvider(patientBudgetApiProvider).restorePatientBudget(m_inputs.patientId, id);
    auto sending = sent(awaitRestoredBudget(std::move(write)), QStringLiteral("Erro ao restaurar"));
    const Sent outcome = co_await std::move(sending);
    if (!alive)
        co_return;
    // A restored budget keeps its card inert until the list read again drops it: a click would be refused.
    if (outcome != Sent::done)
        endWrite(id);
    // A lost answer may have restored it: both lists are read again to show which.
    if (outcome == Sent::refused)
        co_return;
    load();
    Q_EMIT restored();
    if (outcome == Sent::done)
        AppNotice::info(this, QStringLiteral("Orçamento restaurado."));
}

// Claims the budget before asking, so its card is inert while the question is open and a second
// question for it cannot appear. Each way out that leaves the budget in the list must therefore
// release the id.
QCoro::Task<> DeletedBudgetsTab::deleteForGood(QJsonObject budget)
{
    const QString id = deletedBudgetId(budget);
    if (!beginWrite(id))
        co_return;
    const QPointer<DeletedBudgetsTab> alive(this);
    const ConfirmOptions question { .title = QStringLiteral("Excluir definitivamente"),
        .message = QStringLiteral("Excluir \"%1\" permanentemente? Esta ação não pode ser desfeita.")
                       .arg(deletedBudgetName(budget)),
        .confirmLabel = QStringLiteral("Excluir"),
        .destructive = true };
    auto confirm = confirmAction(this, question);
    const bool confirmed = co_await std::move(confirm);
    if (!alive)
        co_return;
    if (!confirmed) {
        endWrite(id);
        co_return;
    }
    auto write = readProvider(patientBudgetApiProvider).forceDeletePatientBudget(m_inputs.patientId, id);
    auto sending = sent(std::move(write), QStringLiteral("Erro ao excluir"));
    const Sent outcome = co_await std::move(sending);
    if (!alive)
        co_return;
    // After success the id stays claimed, so the card still on screen takes no click until the
    // reload drops it.
    if (outcome != Sent::done)
        endWrite(id);
    if (outcome == Sent::refused)
        co_return;
    load();
    if (outcome == Sent::done)
        AppNotice::info(this, QStringLiteral("Orçamento excluído definitivamente."));
}

} // namespace oravela

#include "moc_deleted_budgets_tab.cpp"
