/*
 * Shows a patient's open instalments in two tabs, not yet due and overdue, and offers to start
 * automated collection or to create a collection task. load() reads entries, budgets and the
 * running automation, fill() splits the entries by the clinic's today and builds the rows, and
 * refresh() derives the page, the automation line and the buttons from the members.
 * startAutomation() changes m_automation and m_starting and calls refresh() to show it.
 * createTask() writes its text from the same entries as the tabs, which is why it needs a load
 * that succeeded.
 */
#include "features/medical_records/widgets/diary_financial_dialog.h"

#include "core/api/error_texts.h"
#include "core/api/financial/financial_api.h"
#include "core/api/patient_file/patient_budget_api.h"
#include "core/api/patient_record/patient_record_api.h"
#include "core/api/write_action.h"
#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/diagnostics/error_message.h"
#include "core/json/json_read.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/time/clinic_clock.h"
#include "core/time/service_instant.h"
#include "core/utils/money_text.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/foundation/busy_button_icon.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/navigation/app_tab_bar.h"
#include "core/widgets/notices/app_notice.h"
#include "features/medical_records/models/diary_financial_rules.h"
#include "features/medical_records/widgets/diary_amount_row_delegate.h"
#include "features/medical_records/widgets/diary_dialog_parts.h"
#include "features/tasks/quick_task_dialog.h"

#include <QLabel>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include <optional>

namespace oravela {

namespace {

constexpr int financialContentHeight = 420;
// The values are page indexes: the first two pages come from makeDiaryDialogBody() and the lists
// are added right after them.
enum FinancialPage { financialLoadingPage, financialErrorPage, financialListsPage };

// The reference and the due date are two lines of one text, while the badge and the amount travel
// in roles of their own for DiaryAmountRowDelegate to read.
QStandardItem* entryItem(const QJsonObject& entry, const JsonList& budgets)
{
    const std::optional<QDate> due = parseServiceDate(entry.value(u"due_date"));
    const QString detail = due ? QStringLiteral("Vence em ") + due->toString(QStringLiteral("dd/MM/yyyy"))
                               : QStringLiteral("Sem vencimento");
    auto* item = new QStandardItem(diaryEntryReference(entry, budgets) + u'\n' + detail);
    item->setEditable(false);
    if (readText(entry, u"status") == u"partial")
        item->setData(QStringLiteral("Parcial"), DiaryFinancialDialog::badgeRole);
    // An amount that is absent or null is shown as "****" rather than as zero; an amount of 0 is
    // present and is formatted like any other.
    const bool hidden = entry.value(u"amount_cents").isUndefined() || entry.value(u"amount_cents").isNull();
    item->setData(
        hidden ? QStringLiteral("****") : formatCents(openEntryCents(entry)), DiaryFinancialDialog::amountRole);
    return item;
}

// Not yet due comes first and overdue second, the order used by the pages, the models and fill().
// Counts of 3 and 1 give "A vencer (3)" and "Vencido (1)".
QList<AppTab> tabsWith(qsizetype notYetDue, qsizetype overdue)
{
    return { AppTab { QStringLiteral("A vencer (%1)").arg(notYetDue), AppIconKind::clock },
        AppTab { .label = QStringLiteral("Vencido (%1)").arg(overdue), .iconName = QStringLiteral("warning") } };
}

// The summary is taken by value, as the coroutine may outlive the caller's text. The answer given
// by the button is not read; the task simply ends with the dialog.
QCoro::Task<> tellAutomationRunning(QWidget* context, QString summary)
{
    auto* dialog = new AppFormDialog(
        context, QStringLiteral("Cobrança automatizada"), FormDialogSizing { .requestedWidth = 420 });
    dialog->fields()->addFullWidthField(makeWrappedLabel(
        QStringLiteral("O processo de cobrança automatizada já está em funcionamento. ") + summary, dialog));
    QPushButton* understood = makeFilledButton(QStringLiteral("Entendi"), dialog);
    QObject::connect(understood, &QPushButton::clicked, dialog, [dialog] { dialog->closeWith(true); });
    dialog->setActions({ understood });
    auto shown = runAppDialog(dialog, DiaryFinancialDialog::runningKey);
    co_await std::move(shown);
}

} // namespace

DiaryFinancialDialog::DiaryFinancialDialog(QWidget* context, QString patientId, QString patientName)
    : DiaryDialog(context, QStringLiteral("Financeiro: ") + patientName, FormDialogSizing { .requestedWidth = 560 })
    , m_patientId(std::move(patientId))
    , m_patientName(std::move(patientName))
{
    setObjectName(QStringLiteral("diaryFinancialDialog"));
    const DiaryDialogBody body = makeDiaryDialogBody(context, this, financialContentHeight);
    m_content = body.pages;
    m_error = body.message;
    // Becomes page 2, financialListsPage, so nothing may be added to the stack before it.
    m_content->addWidget(buildLists(m_content));
    fields()->addFullWidthField(m_content);

    m_task = makeOutlinedButton(QStringLiteral("Criar tarefa"), this);
    m_task->setIcon(themedIcon(u"add_task", appColors().sage700));
    connect(m_task, &QPushButton::clicked, this, [this] { createTask(); });
    m_start = makeFilledButton(QStringLiteral("Iniciar cobrança automatizada"), this);
    m_start->setIcon(themedIcon(u"autorenew", appColors().surface));
    m_startBusy = new BusyButtonIcon(m_start, appColors().surface);
    connect(m_start, &QPushButton::clicked, this, [this] { whileAlive(this, startAutomation(), [] {}); });
    setCloseAnd({ m_task, m_start });
    // Last, because refresh() uses the automation line and both buttons. Until the load ends it
    // leaves the spinner showing and both actions disabled.
    refresh();
}

DiaryFinancialDialog::~DiaryFinancialDialog() = default;

// Each tab is itself a stack, with the list at 0 and the empty text at 1, and fill() picks one of
// them. The order of the two texts below fixes which tab is which.
QWidget* DiaryFinancialDialog::buildLists(QWidget* parent)
{
    auto* host = new QWidget(parent);
    auto* column = new QVBoxLayout(host);
    column->setContentsMargins(0, 0, 0, 0);
    m_automationLine = makeWrappedLabel(QString(), host, "caption");
    m_automationLine->setObjectName(QStringLiteral("diaryAutomationLine"));
    m_automationLine->setStyleSheet(QStringLiteral("color: %1;").arg(appColors().gold700.name()));
    column->addWidget(m_automationLine);
    m_tabs = new AppTabBar(tabsWith(0, 0), host);
    column->addWidget(m_tabs);
    m_pages = new QStackedWidget(host);
    for (const QString& emptyText :
        { QStringLiteral("Nenhuma parcela a vencer."), QStringLiteral("Nenhuma parcela vencida.") }) {
        auto* page = new QStackedWidget(m_pages);
        auto* model = new QStandardItemModel(page);
        auto* list = new QListView(page);
        list->setModel(model);
        list->setWordWrap(true);
        list->setEditTriggers(QAbstractItemView::NoEditTriggers);
        list->setSelectionMode(QAbstractItemView::NoSelection);
        // The delegate must be given the same two roles that entryItem() fills, or the badge and
        // the amount would not be found.
        list->setItemDelegate(new DiaryAmountRowDelegate(badgeRole, amountRole, list));
        page->addWidget(list);
        QLabel* empty = makeWrappedLabel(emptyText, page, "muted");
        empty->setAlignment(Qt::AlignCenter);
        page->addWidget(empty);
        m_lists.append(list);
        m_models.append(model);
        m_empties.append(empty);
        m_pages->addWidget(page);
    }
    connect(m_tabs, &AppTabBar::currentChanged, m_pages, &QStackedWidget::setCurrentIndex);
    column->addWidget(m_pages, 1);
    return host;
}

QListView* DiaryFinancialDialog::list(int tab) const { return m_lists.value(tab); }

// The three reads are asked before the first wait and so run side by side. Entries and budgets
// share a failure slot, and either one failing shows the message page, while the automation is
// read apart because the lists are useful without it.
QCoro::Task<> DiaryFinancialDialog::load()
{
    const QPointer<DiaryFinancialDialog> alive(this);
    const FinancialEntryFilter filter { .patientId = m_patientId };
    auto entriesTask = readProvider(financialApiProvider).getFinancialEntries(filter);
    auto budgetsTask = readProvider(patientBudgetApiProvider).getPatientBudgets(m_patientId);
    auto automationTask = readProvider(patientRecordApiProvider).getActivePatientAutomation(m_patientId);
    const auto failure = std::make_shared<std::exception_ptr>();
    auto settledEntries = settledList(std::move(entriesTask), failure);
    JsonList entries = co_await std::move(settledEntries);
    auto settledBudgets = settledList(std::move(budgetsTask), failure);
    JsonList budgets = co_await std::move(settledBudgets);
    std::optional<QJsonObject> automation;
    // Awaited in its own try, so a failure here never reaches `failure` and only leaves the
    // automation line hidden.
    try {
        auto awaitedAutomation = co_await std::move(automationTask);
        automation = std::move(awaitedAutomation);
    } catch (...) {
        // Unknown counts as not running.
    }
    // Tested after the last of the three waits, since the dialog may be closed during any of them
    // and everything below writes to members.
    if (!alive)
        co_return;
    m_loading = false;
    if (*failure)
        m_error->setText(friendlyNoticeText(errorNotice(QStringLiteral("Erro ao carregar o financeiro"), *failure)));
    else {
        m_entries = std::move(entries);
        m_budgets = std::move(budgets);
        m_automation = std::move(automation);
        fill();
    }
    refresh();
}

// The day comes from the clinic's clock, not from the computer's, and createTask() uses the same
// clock, so both take the same day as the limit for what is overdue.
void DiaryFinancialDialog::fill()
{
    const OpenIncomeEntries split = splitOpenIncomeEntries(m_entries, readProvider(clinicClockProvider).today());
    const JsonList* lists[] = { &split.notYetDue, &split.overdue };
    for (int tab = 0; tab < 2; ++tab) {
        m_models[tab]->clear();
        for (const QJsonObject& entry : *lists[tab]) {
            m_models[tab]->appendRow(entryItem(entry, m_budgets));
        }
        // The cast holds because buildLists() adds nothing but stacks to m_pages. An empty tab
        // shows its text, page 1.
        static_cast<QStackedWidget*>(m_pages->widget(tab))->setCurrentIndex(lists[tab]->isEmpty() ? 1 : 0);
    }
    m_tabs->setTabs(tabsWith(split.notYetDue.size(), split.overdue.size()));
    // Opens on the overdue tab as soon as it has one entry, and otherwise on the first.
    m_tabs->setCurrentIndex(split.overdue.isEmpty() ? 0 : 1);
    // Sets the page directly instead of counting on currentChanged, so bar and page agree even
    // when the index did not change.
    m_pages->setCurrentIndex(m_tabs->currentIndex());
}

// Reads only members, so it can follow any change of state. A set error text is what marks a
// failed load.
void DiaryFinancialDialog::refresh()
{
    if (m_loading)
        m_content->setCurrentIndex(financialLoadingPage);
    else
        m_content->setCurrentIndex(m_error->text().isEmpty() ? financialListsPage : financialErrorPage);
    m_automationLine->setVisible(m_automation.has_value());
    if (m_automation)
        m_automationLine->setText(
            QStringLiteral("Cobrança automatizada em funcionamento. ") + automationSummary(*m_automation));
    // Unlike the task, starting needs only the patient's id, so it stays possible after a failed
    // load.
    m_start->setEnabled(!m_loading && !m_starting);
    // Without the entries the task would speak of a debt of nothing.
    m_task->setEnabled(!m_loading && m_error->text().isEmpty());
    m_startBusy->setBusy(m_starting);
}

// Leaves at once while a start is under way or the data is loading. m_starting is set before the
// request, so a second click cannot send another one.
QCoro::Task<> DiaryFinancialDialog::startAutomation()
{
    if (m_starting || m_loading)
        co_return;
    const QPointer<DiaryFinancialDialog> alive(this);
    m_starting = true;
    refresh();
    try {
        // The optional lets the task outlive the block below: the guard covers only the making of
        // the call and is gone before the wait, while the task is awaited after it.
        std::optional<QCoro::Task<QJsonObject>> start;
        {
            const WriteActionGuard keys(m_startWrites.begin(m_patientId));
            start.emplace(readProvider(patientRecordApiProvider).startPatientAutomation(m_patientId));
        }
        const QJsonObject answer = co_await std::move(*start);
        if (!alive)
            co_return;
        const QJsonObject automation = readMap(answer, u"automation");
        // An answer without an automation keeps the one already known instead of clearing the
        // line.
        if (!automation.isEmpty())
            m_automation = automation;
        // Reset before the explanation opens, or the button would stay busy until that dialog is
        // closed.
        m_starting = false;
        refresh();
        // An automation that was already running is explained in a dialog with its summary; a
        // newly started one needs just a notice.
        if (readBool(answer, u"already_active")) {
            auto told = tellAutomationRunning(this, automationSummary(automation));
            co_await std::move(told);
        } else
            AppNotice::info(this, QStringLiteral("Cobrança automatizada ativada para ") + m_patientName + u'.');
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (alive) {
            // The failure is recorded under the same patient id that begin() was given, so both
            // speak of the same write. A closed dialog records and shows nothing.
            m_startWrites.failed(m_patientId, error);
            AppNotice::error(this, errorNotice(QStringLiteral("Erro ao ativar a cobrança"), error));
        }
    }
    if (!alive)
        co_return;
    // Needed after a failure, which skips the reset above; after a success it repeats it without
    // effect.
    m_starting = false;
    refresh();
}

// Completes when the dialog closes and returns nothing to the caller.
QCoro::Task<> showDiaryFinancialDialog(QWidget* context, QString patientId, QString patientName)
{
    auto* dialog = new DiaryFinancialDialog(context, std::move(patientId), std::move(patientName));
    auto shown = runAppDialog(dialog, DiaryFinancialDialog::dialogKey);
    co_await std::move(shown);
}

// Works from the loaded entries without a new read. With no signed-in user the author's name is an
// empty text.
void DiaryFinancialDialog::createTask()
{
    const QString author = readText(readProvider(authProvider).user().value_or(QJsonObject()), u"name");
    const CollectionTaskText text
        = collectionTaskText(m_entries, readProvider(clinicClockProvider).today(), m_patientName, author);
    QuickTaskOptions options;
    options.initialTitle = text.title;
    options.initialDescription = text.description;
    // Title and description are locked, so the task keeps the text worked out from the entries.
    options.lockContent = true;
    // Lets the task point back to where it came from: for patient 12 the route is
    // "/pacientes/12/prontuario?tab=financeiro".
    options.origin
        = QJsonObject { { "route", QStringLiteral("/pacientes/%1/prontuario?tab=financeiro").arg(m_patientId) },
              { "label", QString(QStringLiteral("Financeiro de ") + m_patientName) } };
    // The task dialog creates the task itself; this dialog stays open.
    showQuickTaskDialog(this, std::move(options));
}

} // namespace oravela

#include "moc_diary_financial_dialog.cpp"
