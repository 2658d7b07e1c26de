#include "features/financial/screens/financial_screen.h"

#include "core/api/financial/financial_api.h"
#include "core/api/financial_register/financial_register_api.h"
#include "core/api/request_owner.h"
#include "core/async/load_into.h"
#include "core/async/while_alive.h"
#include "core/auth/unit_scope_listener.h"
#include "core/routing/app_router.h"
#include "core/routing/patient_paths.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/utils/money_text.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_create_button.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/page_header.h"
#include "core/widgets/page/page_scaffold.h"
#include "core/widgets/page/page_status.h"
#include "core/widgets/scope/unit_write_prompt.h"
#include "domain/financial/financial_entry.h"
#include "features/financial/expense_dialogs.h"
#include "features/financial/financial_notices.h"
#include "features/financial/financial_schedule_table.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

QCoro::Task<ExpenseScheduleData> fetchExpenseSchedule(
    const FinancialApi* financial, const FinancialRegisterApi* registers)
{
    // Both requests run together.
    FinancialEntryFilter expenses;
    expenses.type = QStringLiteral("expense");
    QCoro::Task<JsonList> entries = financial->getFinancialEntries(expenses);
    QCoro::Task<JsonList> categories = registers->getFinancialCategories();
    ExpenseScheduleData data;
    data.entries = co_await std::move(entries);
    for (const QJsonObject& category : co_await std::move(categories)) {
        if (readText(category, u"type") == u"expense")
            data.categories.append(category);
    }
    co_return data;
}

} // namespace

FinancialScreen::FinancialScreen(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("financialScreen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scaffold = new PageScaffold(this);
    layout->addWidget(m_scaffold);
    m_scaffold->setHeader(buildHeader());
    m_schedule = new FinancialScheduleTable({});
    m_schedule->setMinimumHeight(360);
    m_scaffold->setContent(m_schedule);
    m_scaffold->setScrollable(false);
    connect(m_scaffold, &PageScaffold::retryRequested, this, &FinancialScreen::load);
    new UnitScopeListener(this, [this] { load(); });
    load();
}

FinancialScreen::~FinancialScreen() = default;

QWidget* FinancialScreen::buildHeader()
{
    auto* header = new PageHeader(QStringLiteral("Financeiro"));
    header->setSubtitle(QStringLiteral("Cronograma de despesas"));
    QPushButton* assistant = makeOutlinedButton(QStringLiteral("IA financeira"));
    assistant->setIcon(themedIcon(u"auto_awesome", appColors().sage700));
    connect(assistant, &QPushButton::clicked, this, [this] { whileAlive(this, showFinancialAiDialog(this), [] {}); });
    QPushButton* notices = makeOutlinedButton(QStringLiteral("Avisos"));
    notices->setIcon(themedIcon(u"notifications", appColors().gold700));
    connect(notices, &QPushButton::clicked, this, &FinancialScreen::openNotices);
    m_payTicked = makeFilledButton(QString());
    m_payTicked->setObjectName(QStringLiteral("financialPayTicked"));
    m_payTicked->hide();
    connect(m_payTicked, &QPushButton::clicked, this, &FinancialScreen::payTicked);
    auto* create = new AppCreateButton(QStringLiteral("Nova despesa"), AppIconKind::add);
    create->setObjectName(QStringLiteral("financialNewExpense"));
    connect(create, &AppCreateButton::clicked, this, &FinancialScreen::createExpense);
    header->setActions({ assistant, notices, m_payTicked, create });
    return header;
}

void FinancialScreen::load()
{
    const RequestOwnerGuard owner(this);
    loadInto(this, m_state,
        fetchExpenseSchedule(&readProvider(financialApiProvider), &readProvider(financialRegisterApiProvider)),
        [this](std::exception_ptr error) {
            if (error && m_state.hasValue())
                AppNotice::show(this, errorNotice(QStringLiteral("Erro ao carregar o financeiro"), error));
            redraw();
        });
    redraw();
}

void FinancialScreen::redraw()
{
    if (m_state.status() == LoadStatus::failed)
        m_scaffold->setErrorMessage(QStringLiteral("Erro ao carregar o financeiro: ") + m_state.error());
    // The schedule says itself when it has nothing to show.
    m_scaffold->setStatus(pageStatusOf(m_state, false));
    showSchedule();
}

void FinancialScreen::showSchedule()
{
    const ExpenseScheduleData data = m_state.value().value_or(ExpenseScheduleData {});
    // Ticks of entries that left the list (paid elsewhere, deleted) are dropped.
    QSet<QString> kept;
    for (const QJsonObject& entry : data.entries) {
        const std::optional<QString> id = financialEntryId(entry);
        if (id && m_selected.contains(*id) && isSelectableScheduleRow(entry))
            kept.insert(*id);
    }
    m_selected = kept;
    FinancialScheduleInputs inputs;
    inputs.entries = data.entries;
    inputs.categories = data.categories;
    inputs.onRegisterPayment = [this](const QJsonObject& entry) { payExpense(entry); };
    inputs.onEdit = [this](const QJsonObject& entry) { editExpense(entry); };
    inputs.highlightedEntryId = m_focused;
    inputs.selectedIds = m_selected;
    inputs.onSelectionChanged = [this](const QSet<QString>& ids) {
        m_selected = ids;
        showSchedule();
    };
    m_schedule->setInputs(inputs);
    m_payTicked->setText(QStringLiteral("Pagar selecionadas (%1)").arg(m_selected.size()));
    m_payTicked->setVisible(!m_selected.isEmpty());
}

void FinancialScreen::createExpense()
{
    whileAlive(this, promptUnitSelectionForWrite(this, QStringLiteral("lançar uma despesa")), [this](bool allowed) {
        if (!allowed)
            return;
        ExpenseFormInputs inputs;
        inputs.categories = m_state.value() ? m_state.value()->categories : JsonList();
        whileAlive(this, showExpenseFormDialog(this, inputs), [this](std::optional<ExpenseFormOutcome> outcome) {
            if (!outcome)
                return;
            load();
            if (outcome->payNow)
                payExpense(outcome->entry);
        });
    });
}

void FinancialScreen::editExpense(const QJsonObject& entry)
{
    ExpenseFormInputs inputs;
    inputs.categories = m_state.value() ? m_state.value()->categories : JsonList();
    inputs.entry = entry;
    whileAlive(this, showExpenseFormDialog(this, inputs), [this](std::optional<ExpenseFormOutcome> outcome) {
        if (outcome)
            load();
    });
}

void FinancialScreen::payExpense(const QJsonObject& entry)
{
    if (const std::optional<QString> reason = hiddenValuePaymentReason(entry)) {
        AppNotice::info(this, *reason);
        return;
    }
    whileAlive(this, showPayExpenseDialog(this, entry), [this](bool paid) {
        if (paid)
            load();
    });
}

void FinancialScreen::payTicked()
{
    JsonList ticked;
    for (const QJsonObject& entry : m_state.value().value_or(ExpenseScheduleData {}).entries) {
        const std::optional<QString> id = financialEntryId(entry);
        if (!id || !m_selected.contains(*id))
            continue;
        if (const std::optional<QString> reason = hiddenValuePaymentReason(entry)) {
            AppNotice::info(this, *reason);
            return;
        }
        ticked.append(entry);
    }
    whileAlive(this, showBulkPayExpensesDialog(this, ticked), [this](bool paid) {
        if (!paid)
            return;
        m_selected.clear();
        load();
    });
}

void FinancialScreen::openNotices()
{
    // Charging patients belongs to the payment account, not built here: the notices do not offer it.
    whileAlive(
        this, showFinancialNotificationsDialog(this, false), [this](std::optional<FinancialNotificationAction> action) {
            if (!action)
                return;
            const QString patientId = jsonIdAsString(action->item.value(u"patient_id")).value_or(QString());
            switch (action->target) {
            case FinancialNotificationTarget::entry:
                if (!isIncomeEntry(action->item)) {
                    focusEntry(financialEntryId(action->item).value_or(QString()));
                    return;
                }
                // The receivables schedule is not on this page: the patient's financial tab shows the entry.
                [[fallthrough]];
            case FinancialNotificationTarget::patientFinance:
                if (!patientId.isEmpty())
                    readProvider(appRouterProvider)
                        .go(patientRecordPath(patientId) + QStringLiteral("?tab=financeiro"));
                return;
            case FinancialNotificationTarget::plan:
                if (!patientId.isEmpty())
                    readProvider(appRouterProvider)
                        .go(patientRecordPath(patientId) + QStringLiteral("?tab=tratamento"));
                return;
            case FinancialNotificationTarget::charge:
                return;
            }
        });
}

void FinancialScreen::focusEntry(const QString& id)
{
    m_focused = id.isEmpty() ? std::nullopt : std::optional<QString>(id);
    load();
}

} // namespace oravela

#include "moc_financial_screen.cpp"
