/*
 * Loads the financial notices, shows them by tab and segment, and hands the record the user picks
 * back to the caller. load() fills m_state and render() redraws from it; render() also runs after
 * a change of tab or segment, so what is on screen follows from m_state, the current tab and
 * m_segment. Six entry lists share one order, income before expenses with three segments each, and
 * are reached by tab * 3 + segment. A row's button ends in pick(), which closes the dialog with
 * the target and the record, and showFinancialNotificationsDialog() unpacks them.
 */
#include "features/financial/widgets/financial_notifications_dialog.h"

#include "core/api/financial_report/financial_report_api.h"
#include "core/api/treatment_plan/treatment_plan_api.h"
#include "core/async/load_into.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_breakpoints.h"
#include "core/theme/app_colors.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/data_card_list.h"
#include "core/widgets/data/data_table.h"
#include "core/widgets/data/json_record_model.h"
#include "core/widgets/data/kit_cell_delegate.h"
#include "core/widgets/data/record_card_delegate.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/navigation/app_segmented_bar.h"
#include "core/widgets/navigation/app_tab_bar.h"
#include "core/widgets/page/empty_state.h"
#include "core/widgets/page/error_state.h"
#include "domain/financial/financial_entry.h"
#include "features/financial/models/financial_notice_rules.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStackedWidget>
#include <QTabBar>
#include <QTableView>
#include <QVBoxLayout>

namespace oravela {

namespace {

// The values are the tab positions in the bar the constructor makes. Income and expenses must stay
// 0 and 1, because the tab number also selects a group of three in noticeSegments and in the
// loaded lists.
enum NoticeTab { noticeIncomeTab, noticeExpenseTab, noticePlansTab };

// Wide enough for a bold dd/MM/yyyy inside the kit's cell padding.
constexpr int noticeDayWidth = 132;
// The values are page positions in m_body, so they must follow the order in which buildBody() adds
// the pages.
enum NoticePage { noticeLoadingPage, noticeErrorPage, noticeContentPage };

// The text on a segment and the message shown when its list is empty. Both are UTF-8 with accents,
// so they are read with fromUtf8(), not fromLatin1().
struct NoticeSegment
{
    const char* label;
    const char* empty;
};

// Indexed by tab * 3 + segment: the last expense segment is 1 * 3 + 2 = 5, "Pendentes". The order
// must match the requests in loadFinancialNotices(), or a list would appear under another list's
// name.
constexpr std::array<NoticeSegment, 6> noticeSegments { {
    { "Vencidas", "Nenhuma receita vencida." },
    { "A vencer (7 dias)", "Nada a receber nos próximos 7 dias." },
    { "Pendências", "Nenhuma receita esperando data de pagamento." },
    { "Vencidas", "Nenhuma despesa vencida." },
    { "A vencer (7 dias)", "Nada a pagar nos próximos 7 dias." },
    { "Pendentes", "Nenhum honorário de atendimento em aberto." },
} };

// The due day of a notice, bold and red when the service says the entry is overdue.
class NoticeDueDelegate : public KitCellDelegate
{
public:
    using KitCellDelegate::KitCellDelegate;

protected:
    // Draws the day itself instead of using the cell's text, because the colour and weight depend
    // on the whole record. save() and restore() keep the bold font and the red pen from reaching
    // whatever the painter draws next.
    void paintContent(QPainter& painter, const QRect& content, const QStyleOptionViewItem& option,
        const QModelIndex& index) const override
    {
        const QJsonObject record = index.data(JsonRecordModel::RecordRole).toJsonObject();
        painter.save();
        QFont font = option.font;
        const bool overdue = noticeIsOverdue(record);
        font.setBold(overdue);
        painter.setFont(font);
        painter.setPen(overdue ? appColors().danger : appColors().ink);
        painter.drawText(content, Qt::AlignLeft | Qt::AlignVCenter, noticeDueText(record));
        painter.restore();
    }
};

// The filter is taken by value because the coroutine goes on after the caller's temporary is gone;
// a reference would dangle at the first suspension.
QCoro::Task<JsonList> noticeReceivables(FinancialReceivablesFilter filter)
{
    const QJsonObject reply = co_await readProvider(financialReportApiProvider).getFinancialReceivables(filter);
    co_return readList(reply, u"receivables");
}

// Gathers what the dialog shows into one result. An error in any request is thrown again where it
// is awaited and ends the load, so the lists already collected are dropped rather than shown as a
// partial answer.
QCoro::Task<FinancialNoticeLists> loadFinancialNotices()
{
    // Takes the type first, while the filter's fields run scope, days, type. The days stay unset
    // except for the two "upcoming" requests.
    const auto scope = [](const char* type, const char* scope, std::optional<qint64> days = std::nullopt) {
        return FinancialReceivablesFilter { QString::fromLatin1(scope), days, QString::fromLatin1(type) };
    };
    // Tasks start at once: the six requests run together and are then collected in order.
    std::array<QCoro::Task<JsonList>, 6> requests { noticeReceivables(scope("income", "overdue")),
        noticeReceivables(scope("income", "upcoming", 7)), noticeReceivables(scope("income", "undated")),
        noticeReceivables(scope("expense", "overdue")), noticeReceivables(scope("expense", "upcoming", 7)),
        noticeReceivables(scope("expense", "fees")) };
    FinancialNoticeLists lists;
    // Awaiting by index puts each reply in its own place, whichever request finishes first. A task
    // cannot be copied, so it is moved out of the array.
    for (std::size_t index = 0; index < requests.size(); ++index) {
        auto awaitedEntries = co_await std::move(requests[index]);
        lists.entries[index] = std::move(awaitedEntries);
    }
    // The plans are requested after the six lists are in, so this wait adds to theirs.
    TreatmentPlanFilters plans;
    plans.awaitingApprovalDays = 7;
    auto awaitedPlans = co_await readProvider(treatmentPlanApiProvider).getTreatmentPlans(plans);
    lists.plans = std::move(awaitedPlans);
    co_return lists;
}

QString noticeEntryHolderTitle(bool receivable)
{
    return receivable ? QStringLiteral("Paciente") : QStringLiteral("Titular");
}

// The buttons of an entry: one for an expense, two for an income, three when the charge report is
// offered. The first text of each is the key that buildBody() compares to choose a target, so a
// new action needs a branch there, and the column in noticeEntryColumns() needs room for it.
QList<RecordAction> noticeEntryActions(bool receivable, bool offerCharge)
{
    QList<RecordAction> actions { { QStringLiteral("entry"), QStringLiteral("my_location"),
        receivable ? QStringLiteral("Ver no cronograma de receitas")
                   : QStringLiteral("Ver no cronograma de despesas") } };
    if (!receivable)
        return actions;
    RecordAction patient { QStringLiteral("patientFinance"), QStringLiteral("folder_shared"),
        QStringLiteral("Abrir o financeiro do paciente") };
    // Without a patient there is no record to open, so the button is disabled and its tooltip
    // gives the reason.
    patient.enabledFor
        = [](const QJsonObject& entry) { return jsonIdAsString(entry.value(u"patient_id")).has_value(); };
    patient.disabledTooltip = QStringLiteral("Lançamento sem paciente");
    actions.append(patient);
    if (offerCharge)
        actions.append({ QStringLiteral("charge"), QStringLiteral("campaign"),
            QStringLiteral("Relatório de cobrança deste débito") });
    return actions;
}

DataColumn noticeActionsColumn(QList<RecordAction> actions, int width)
{
    // The widths callers pass come to 48 for each button.
    DataColumn column = DataColumn::actionButtons(std::move(actions)).withWidth(width);
    column.key = QStringLiteral("actions");
    return column;
}

// The amount owed, at the right and in semi-bold, as money columns read elsewhere.
DataColumn noticeValueColumn(RecordReader read)
{
    DataColumn column
        = DataColumn::text(QStringLiteral("value"), QStringLiteral("Valor")).readBy(std::move(read)).withWidth(108);
    column.keepsWholeText = true;
    column.alignment = Qt::AlignRight | Qt::AlignVCenter;
    return column.withStrongText();
}

DataColumn noticePaymentColumn()
{
    // Read through noticePaymentText(), as on the compact cards, so both layouts word the payment
    // alike.
    DataColumn column = DataColumn::text(QStringLiteral("payment"), QStringLiteral("Pagamento"))
                            .readBy([](const QJsonObject& entry) { return noticePaymentText(entry); })
                            .withShare(2);
    column.textColor = [](const QJsonObject&) { return appColors().inkMuted; };
    return column;
}

// The due day must stay the first column, since showEntries() puts NoticeDueDelegate on column 0.
// The fixed widths come to 132 + 108 + 144 = 384 for income with the charge button and 132 + 108 +
// 48 = 288 for expenses; holder, description and payment have shares of 3, 4 and 2.
QList<DataColumn> noticeEntryColumns(bool receivable, bool offerCharge)
{
    return {
        DataColumn::text(QStringLiteral("due"), QStringLiteral("Vencimento"))
            .readBy([](const QJsonObject& entry) { return noticeDueText(entry); })
            .withWidth(noticeDayWidth),
        DataColumn::text(QStringLiteral("holder"), noticeEntryHolderTitle(receivable))
            .readBy([receivable](const QJsonObject& entry) { return noticeHolderName(entry, receivable); })
            .withShare(3),
        DataColumn::text(QStringLiteral("description"), QStringLiteral("Descrição"))
            .readBy([](const QJsonObject& entry) {
                const QString text = readText(entry, u"description");
                return text.isEmpty() ? QStringLiteral("—") : text;
            })
            .withShare(4),
        noticePaymentColumn(),
        noticeValueColumn([](const QJsonObject& entry) { return noticeValueText(entry); }),
        noticeActionsColumn(noticeEntryActions(receivable, offerCharge), receivable ? (offerCharge ? 144 : 96) : 48),
    };
}

RecordAction noticePlanAction()
{
    RecordAction open { QStringLiteral("plan"), QStringLiteral("open_in_new"),
        QStringLiteral("Abrir o plano na ficha do paciente") };
    open.enabledFor = [](const QJsonObject& plan) { return jsonIdAsString(plan.value(u"patient_id")).has_value(); };
    // The same words in both states: a plan without a patient keeps the button's usual tooltip.
    open.disabledTooltip = open.tooltip;
    return open;
}

QString noticePlanPatient(const QJsonObject& plan)
{
    // The name sits in a nested "patient" object, unlike "patient_id", which the action reads from
    // the plan itself.
    const QString name = readText(readMap(plan, u"patient"), u"full_name");
    return name.isEmpty() ? QStringLiteral("—") : name;
}

QString noticePlanTitle(const QJsonObject& plan)
{
    const QString title = readText(plan, u"title");
    return title.isEmpty() ? QStringLiteral("Plano de acompanhamento") : title;
}

// The same table as the entries, with other columns. The clinic's clock is read inside the reader,
// at each call, not once when the columns are made.
QList<DataColumn> noticePlanColumns()
{
    const RecordAction open = noticePlanAction();
    return {
        DataColumn::text(QStringLiteral("created"), QStringLiteral("Criado"))
            .readBy(
                [](const QJsonObject& plan) { return noticePlanCreatedText(plan, readProvider(clinicClockProvider)); })
            .withWidth(noticeDayWidth),
        DataColumn::text(QStringLiteral("patient"), QStringLiteral("Paciente")).readBy(noticePlanPatient).withShare(3),
        DataColumn::text(QStringLiteral("title"), QStringLiteral("Plano")).readBy(noticePlanTitle).withShare(4),
        noticeValueColumn([](const QJsonObject& plan) { return noticePlanValueText(plan); }),
        noticeActionsColumn({ open }, 48),
    };
}

// A compact card: the holder with the value at the right, then the description, then the day and the payment.
// A list with dividers; the dot is red for an overdue one.
RecordCardContent noticeCardContent(bool receivable, bool offerCharge)
{
    RecordCardContent content;
    content.circleColor = [](const QJsonObject& entry, int) {
        return noticeIsOverdue(entry) ? appColors().danger : appColors().sage500;
    };
    content.dot = true;
    content.joinedRows = true;
    content.title = [receivable](const QJsonObject& entry) { return noticeHolderName(entry, receivable); };
    content.trailingText = [](const QJsonObject& entry) { return noticeValueText(entry); };
    // The day and the payment share the second line, joined by a dot. The number of lines returned
    // here has to agree with stackedLineCount below.
    content.stackedLines = [](const QJsonObject& entry) {
        const QString description = readText(entry, u"description");
        return QList<RecordCardLine> { { description.isEmpty() ? QStringLiteral("—") : description },
            { noticeDueText(entry) + QStringLiteral(" · ") + noticePaymentText(entry) } };
    };
    content.stackedLineCount = 2;
    // The buttons on a line of their own, so the head keeps the value beside the holder.
    content.footerLine = true;
    // The same actions as in the table, so both layouts send the same keys.
    content.actions = noticeEntryActions(receivable, offerCharge);
    return content;
}

// A compact plan: the patient with the value at the right, then the plan, then the day it was made.
RecordCardContent noticePlanCardContent()
{
    RecordCardContent content;
    // The dot has one colour here: a plan has no overdue state in this dialog.
    content.circleColor = [](const QJsonObject&, int) { return appColors().sage500; };
    content.dot = true;
    content.joinedRows = true;
    content.title = noticePlanPatient;
    content.trailingText = [](const QJsonObject& plan) { return noticePlanValueText(plan); };
    content.stackedLines = [](const QJsonObject& plan) {
        return QList<RecordCardLine> { { noticePlanTitle(plan) },
            { QStringLiteral("Criado em ") + noticePlanCreatedText(plan, readProvider(clinicClockProvider)) } };
    };
    content.stackedLineCount = 2;
    content.footerLine = true;
    content.actions = { noticePlanAction() };
    return content;
}

} // namespace

// Adds the six entry lists and the plans: sizes 2, 0, 1, 3, 0, 0 with 4 plans give 10. A record
// present in two lists counts twice.
int FinancialNoticeLists::total() const
{
    int count = int(plans.size());
    for (const JsonList& list : entries)
        count += int(list.size());
    return count;
}

// Whether the dialog is compact is decided once, from the context, so resizing it later does not
// switch between table and cards. The header, the tabs and the body must exist before load(),
// because load() calls render(), which writes to all of them.
FinancialNotificationsDialog::FinancialNotificationsDialog(QWidget* context, bool offerCharge)
    : AppDialog(dialogParentFor(context))
    , m_offerCharge(offerCharge)
    , m_compact(AppBreakpoints::isCompact(context))
{
    setObjectName(QStringLiteral("financialNotificationsDialog"));
    const QWidget* window = dialogParentFor(context);
    // Without a window to measure, the size is worked out as if for one of 1280 by 800.
    const int windowWidth = window ? window->width() : 1280;
    const int windowHeight = window ? window->height() : 800;
    setFixedWidth(std::min(1040, int(DialogMetrics::dialogWidth(windowWidth, 1040))));
    // width() already returns the fixed width set just above, so only the height is new here. The
    // height stays adjustable.
    resize(width(), int(DialogMetrics::dialogHeight(windowHeight, windowWidth, 0.86)));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 20);
    column->setSpacing(12);
    column->addWidget(buildHeader());
    m_tabs = new AppTabBar({ { QStringLiteral("Receitas"), AppIconKind::trendingUp },
                               { QStringLiteral("Despesas"), AppIconKind::trendingDown },
                               { QStringLiteral("Orçamentos"), AppIconKind::requestQuote } },
        this);
    m_tabs->setObjectName(QStringLiteral("noticeTabs"));
    column->addWidget(m_tabs);
    column->addWidget(buildBody(), 1);
    // Connected after the body is built, since render() needs it. The new index is not passed on:
    // render() asks the bar for it.
    connect(m_tabs, &AppTabBar::currentChanged, this, [this] { render(); });
    load();
}

QWidget* FinancialNotificationsDialog::buildHeader()
{
    auto* header = new QWidget(this);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    auto* bell = new QLabel(header);
    bell->setPixmap(iconPixmap(u"notifications", appColors().gold700, 24));
    row->addWidget(bell);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* title = new QLabel(QStringLiteral("Avisos do financeiro"), header);
    title->setProperty("textRole", QStringLiteral("subtitle"));
    texts->addWidget(title);
    // Left without text here; render() writes either the loading text or the count.
    m_subtitle = new QLabel(header);
    m_subtitle->setObjectName(QStringLiteral("noticeSubtitle"));
    m_subtitle->setProperty("textRole", QStringLiteral("muted"));
    texts->addWidget(m_subtitle);
    row->addLayout(texts, 1);
    m_refresh = new AppIconButton(AppIconKind::refresh, QStringLiteral("Atualizar"), header);
    m_refresh->setObjectName(QStringLiteral("noticeRefresh"));
    connect(m_refresh, &AppIconButton::clicked, this, &FinancialNotificationsDialog::load);
    row->addWidget(m_refresh);
    auto* close = new AppIconButton(AppIconKind::close, QStringLiteral("Fechar"), header);
    connect(close, &AppIconButton::clicked, this, &QDialog::reject);
    row->addWidget(close);
    return header;
}

// Adds the loading, error and content pages in the order of NoticePage. The content page holds a
// table, a card list and a placeholder in one column with equal stretch, so whichever is visible
// fills the space below the segments.
QWidget* FinancialNotificationsDialog::buildBody()
{
    m_body = new QStackedWidget(this);
    auto* loading = new QWidget(m_body);
    auto* loadingColumn = new QVBoxLayout(loading);
    loadingColumn->addWidget(new BusySpinner(32, appColors().sage600, loading), 0, Qt::AlignCenter);
    m_body->addWidget(loading);
    m_error = new ErrorState(QStringLiteral("Não foi possível carregar os avisos do financeiro."), m_body);
    // Retry takes the same path as the refresh button, including the check against a load already
    // running.
    connect(m_error, &ErrorState::retryRequested, this, &FinancialNotificationsDialog::load);
    m_body->addWidget(m_error);

    m_content = new QWidget(m_body);
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    // Made with its three segments, so later changes only rename them (the bar is laid out once).
    m_segments = new AppSegmentedBar({ { QStringLiteral("Vencidas"), true }, { QStringLiteral("A vencer (7 dias)") },
                                         { QStringLiteral("Pendências") } },
        m_content);
    m_segments->setObjectName(QStringLiteral("noticeSegments"));
    column->addWidget(m_segments);
    m_table = new DataTable(m_content);
    m_table->setObjectName(QStringLiteral("noticeTable"));
    // No minimum width of its own: narrower than its columns, the table scrolls them sideways within the
    // dialog, where a wider table would run past the dialog's edge with its actions cut off.
    column->addWidget(m_table, 1);
    // The income content is just a start: showEntries() and showPlans() set their own before
    // giving the list its records.
    m_cards = new DataCardList(noticeCardContent(true, m_offerCharge), m_content);
    m_cards->setObjectName(QStringLiteral("noticeCards"));
    m_cards->setShowPill(false);
    m_cards->setActivatable(false);
    column->addWidget(m_cards, 1);
    // Made with an empty message, which differs from those showEmpty() receives, so the first
    // empty list replaces this placeholder.
    m_empty = new EmptyState(QStringLiteral("Tudo em dia"), {}, PageStateIconKind::inbox, m_content);
    m_empty->setIcon(AppIconKind::check);
    column->addWidget(m_empty, 1);
    m_body->addWidget(m_content);

    // One handler for the table and the cards, matching the keys set in noticeEntryActions() and
    // noticePlanAction(). A key that is not listed does nothing.
    const auto act = [this](const QJsonObject& record, const QString& key) {
        if (key == u"entry")
            pick(FinancialNotificationTarget::entry, record);
        else if (key == u"patientFinance")
            pick(FinancialNotificationTarget::patientFinance, record);
        else if (key == u"charge")
            pick(FinancialNotificationTarget::charge, record);
        else if (key == u"plan")
            pick(FinancialNotificationTarget::plan, record);
    };
    connect(m_table, &DataTable::actionTriggered, this, act);
    connect(m_cards, &DataCardList::actionTriggered, this, act);
    return m_body;
}

void FinancialNotificationsDialog::load()
{
    // One load at a time: a refresh or retry during a load starts no second set of requests.
    if (m_state.isLoading())
        return;
    // The callback ignores the exception because render() tells failure from m_state's status. The
    // render() after this call shows the loading page while the requests run.
    loadInto(this, m_state, loadFinancialNotices(), [this](std::exception_ptr) { render(); });
    render();
}

// Falls back to a shared empty result, so render() can count and index the lists before the first
// load has finished. Use the reference at once and do not keep it: a later load may replace the
// value behind it.
const FinancialNoticeLists& FinancialNotificationsDialog::lists() const
{
    static const FinancialNoticeLists none;
    return m_state.value() ? *m_state.value() : none;
}

// The header and the tab titles are updated in each state; the content page is filled only when
// nothing is loading and the last load did not fail.
void FinancialNotificationsDialog::render()
{
    const bool loading = m_state.isLoading();
    const FinancialNoticeLists& shown = lists();
    m_refresh->setEnabled(!loading);
    m_subtitle->setText(loading ? QStringLiteral("Carregando…") : noticeCountText(shown.total()));
    // Adds the three segments of one tab, given its first index: 0 for income (0 to 2), 3 for
    // expenses (3 to 5). Sizes of 2, 0 and 1 give 3.
    const auto sum = [&shown](int first) {
        return int(shown.entries[first].size() + shown.entries[first + 1].size() + shown.entries[first + 2].size());
    };
    // The titles change in place: setting the tabs again would move the user back to the first one.
    QTabBar* tabs = m_tabs->tabBar();
    tabs->setTabText(noticeIncomeTab, QStringLiteral("Receitas") + noticeCountSuffix(sum(0)));
    tabs->setTabText(noticeExpenseTab, QStringLiteral("Despesas") + noticeCountSuffix(sum(3)));
    tabs->setTabText(noticePlansTab, QStringLiteral("Orçamentos") + noticeCountSuffix(int(shown.plans.size())));
    if (loading) {
        m_body->setCurrentIndex(noticeLoadingPage);
        return;
    }
    if (m_state.status() == LoadStatus::failed) {
        m_body->setCurrentIndex(noticeErrorPage);
        return;
    }
    m_body->setCurrentIndex(noticeContentPage);
    // The tab and its segment survive a refresh, because neither is reset by a load.
    const int tab = m_tabs->currentIndex();
    if (tab == noticePlansTab)
        showPlans();
    else
        showEntries(tab);
}

// Stores the choice for the current tab, so income and expenses each remember their own segment
// when the user moves between them.
void FinancialNotificationsDialog::selectSegment(int segment)
{
    const int tab = m_tabs->currentIndex();
    // The plans have no segments, so there is no choice to store for that tab.
    if (tab == noticePlansTab)
        return;
    // Clamped because the value becomes part of a list index: -1 would become 0, and 5 would
    // become 2.
    m_segment[std::size_t(tab)] = std::clamp(segment, 0, 2);
    render();
}

// Fills the content page for income or expenses. On the expenses tab with the middle segment
// chosen, the list is 1 * 3 + 1 = 4, the expenses falling due.
void FinancialNotificationsDialog::showEntries(int tab)
{
    const bool receivable = tab == noticeIncomeTab;
    const int chosen = m_segment[std::size_t(tab)];
    QList<AppSegmentedItem> items;
    for (int segment = 0; segment < 3; ++segment) {
        const JsonList& list = lists().entries[std::size_t(tab * 3 + segment)];
        const QString label = QString::fromUtf8(noticeSegments[std::size_t(tab * 3 + segment)].label);
        // A list of 4 reads "Vencidas (4)"; an empty one shows the bare label.
        items.append({ list.isEmpty() ? label : QStringLiteral("%1 (%2)").arg(label).arg(list.size()),
            segment == chosen, [this, segment] { selectSegment(segment); } });
    }
    m_segments->setItems(items);
    // Undoes the hide() of showPlans() when the user comes back from that tab.
    m_segments->show();
    const JsonList& list = lists().entries[std::size_t(tab * 3 + chosen)];
    // The three conditions exclude one another, so exactly one of placeholder, table and cards is
    // visible.
    m_empty->setVisible(list.isEmpty());
    m_table->setVisible(!list.isEmpty() && !m_compact);
    m_cards->setVisible(!list.isEmpty() && m_compact);
    // Returning here leaves old records in the hidden table or cards; they are replaced before
    // either is shown again.
    if (list.isEmpty()) {
        showEmpty(
            QStringLiteral("Tudo em dia"), QString::fromUtf8(noticeSegments[std::size_t(tab * 3 + chosen)].empty));
        return;
    }
    if (m_compact) {
        // The plans tab uses the same card list, so the readers must be changed to those for
        // entries before the entries go in.
        m_cards->delegate()->setContent(noticeCardContent(receivable, m_offerCharge));
        m_cards->setRecords(list);
        return;
    }
    m_table->setColumns(noticeEntryColumns(receivable, m_offerCharge));
    // A view does not take ownership of a column delegate, so it is made the delegate's parent,
    // which deletes it along with the view.
    m_table->view()->setItemDelegateForColumn(0, new NoticeDueDelegate(m_table->view()));
    m_table->setRecords(list);
}

// Fills the content page with the plans. m_segment is left alone, so the other tabs keep their
// choices.
void FinancialNotificationsDialog::showPlans()
{
    m_segments->hide();
    const JsonList& plans = lists().plans;
    // Hidden first in either case; showEmpty() brings it back when there are no plans.
    m_empty->hide();
    m_table->setVisible(!plans.isEmpty() && !m_compact);
    m_cards->setVisible(!plans.isEmpty() && m_compact);
    if (plans.isEmpty()) {
        showEmpty(QStringLiteral("Nenhum orçamento parado"),
            QStringLiteral("Todo plano de acompanhamento dos últimos dias já foi fechado ou ainda está dentro do prazo "
                           "de resposta."));
        return;
    }
    if (m_compact) {
        m_cards->delegate()->setContent(noticePlanCardContent());
        m_cards->setRecords(plans);
        return;
    }
    // The table may still have the entry columns, whose readers look for other fields, so the
    // columns change before the records.
    m_table->setColumns(noticePlanColumns());
    m_table->setRecords(plans);
}

// Keeps the present placeholder when both texts already match, so repeated renders of the same
// empty list build nothing new.
void FinancialNotificationsDialog::showEmpty(const QString& title, const QString& message)
{
    // The placeholder's texts are fixed when it is made: a new one replaces the old.
    if (m_empty->title() != title || m_empty->message() != message) {
        auto* empty = new EmptyState(title, message, PageStateIconKind::inbox, m_content);
        empty->setObjectName(QStringLiteral("noticeEmpty"));
        empty->setIcon(AppIconKind::check);
        // replaceWidget() puts the new placeholder in the old one's position and returns the old
        // layout item, which the caller must delete. It does not delete the old widget, hence the
        // separate delete; that one comes second because the layout must still find the widget in
        // order to replace it.
        delete m_content->layout()->replaceWidget(m_empty, empty);
        delete m_empty;
        m_empty = empty;
    }
    // Needed when the placeholder is kept too, since showPlans() has just hidden it.
    m_empty->show();
}

void FinancialNotificationsDialog::pick(FinancialNotificationTarget target, const QJsonObject& item)
{
    // The whole record goes along, so the caller can act on it without loading it again. Opening
    // the target is left to the caller.
    closeWith(QVariant::fromValue(FinancialNotificationAction { target, item }));
}

// Gives the user's pick, or nullopt when the dialog closes without one. `context` is used only to
// build the dialog, before the first suspension.
QCoro::Task<std::optional<FinancialNotificationAction>> showFinancialNotificationsDialog(
    QWidget* context, bool offerCharge)
{
    const std::optional<QVariant> answer = co_await runAppDialog(
        new FinancialNotificationsDialog(context, offerCharge), financialNotificationsDialogKey);
    // The type is checked because value() on another type would return a default-made action,
    // which the caller could not tell from a real pick.
    if (!answer || answer->userType() != qMetaTypeId<FinancialNotificationAction>())
        co_return std::nullopt;
    co_return answer->value<FinancialNotificationAction>();
}

} // namespace oravela

#include "moc_financial_notifications_dialog.cpp"
