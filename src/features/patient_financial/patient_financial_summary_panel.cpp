/*
 * Shows one patient's finances: key figures, appointments without a charge, and tabs for budgets,
 * schedule, pending entries, reports and deleted budgets. The first show starts a load into
 * m_state, and redraw() derives everything visible from that value, splitting the entries into
 * m_schedule and m_pending on the way. Filter and sort changes only run fillSchedule() on those
 * two lists, while entry actions go to m_actions, which calls back into reload(). Inside an
 * appointment only the schedule and pending tabs are offered, so tab numbers and body numbers
 * differ there and must be converted. The frame has to be built before anything is filled or a tab
 * is chosen.
 */
#include "features/patient_financial/patient_financial_summary_panel.h"

#include "core/api/financial/financial_api.h"
#include "core/api/financial_register/financial_register_api.h"
#include "core/async/load_into.h"
#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/desktop/service_link.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_breakpoints.h"
#include "core/theme/app_colors.h"
#include "core/theme/badge_tone.h"
#include "core/time/service_instant.h"
#include "core/utils/money_text.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_create_button.h"
#include "core/widgets/data/data_column.h"
#include "core/widgets/data/data_table.h"
#include "core/widgets/data/kpi_card.h"
#include "core/widgets/data/kpi_row.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/navigation/app_tab_bar.h"
#include "core/widgets/navigation/app_tab_chip_bar.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/empty_state.h"
#include "core/widgets/page/error_state.h"
#include "core/widgets/page/loading_state.h"
#include "core/widgets/page/page_scroll_area.h"
#include "domain/financial/financial_entry.h"
#include "domain/financial/patient_entry_status.h"
#include "features/budgets/patient_budgets_panel.h"
#include "features/patient_financial/models/patient_financial_rules.h"
#include "features/patient_financial/register_financial_payment.h"
#include "features/patient_financial/widgets/charge_appointment_dialog.h"
#include "features/patient_financial/widgets/deleted_budgets_tab.h"
#include "features/patient_financial/widgets/entry_payments_dialog.h"
#include "features/patient_financial/widgets/entry_schedule_view.h"
#include "features/patient_financial/widgets/patient_entry_actions.h"
#include "features/patient_financial/widgets/patient_financial_reports_tab.h"
#include "features/patient_financial/widgets/uncharged_appointments_card.h"
#include "features/payment_account/charge_patient.h"
#include "features/payments/patient_receipt.h"
#include "features/payments/receive_patient_payment_dialog.h"
#include "features/payments/reverse_receipt_dialog.h"
#include "features/treatment_plans/patient_treatment_plans_panel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace oravela {

namespace {

const QString summaryLoadFailure = QStringLiteral("Erro ao carregar resumo financeiro");

// The position of a key is cast to ScheduleSortColumn in sortBy(), so this order must follow the
// enum: "amount_cents" stands at 3, as does `amount`. The keys must also equal those given to the
// columns in entryColumns().
const QStringList scheduleColumnKeys { QStringLiteral("due_date"), QStringLiteral("paid_at"),
    QStringLiteral("reference"), QStringLiteral("amount_cents"), QStringLiteral("payment_method"),
    QStringLiteral("status") };

// With no user signed in the check runs on an empty record.
bool userSeesMoney() { return userSeesValues(readProvider(authProvider).user().value_or(QJsonObject())); }

QString dayText(std::optional<QDate> day) { return day ? financialDateText(*day) : QStringLiteral("—"); }

// An entry's status on the clinic's day now.
QString summaryEntryStatus(const QJsonObject& entry) { return effectiveEntryStatus(entry, financialToday()); }

// Passed along with the status wherever a label or tone is chosen, so the card, the pill and the
// table badge agree on an entry without a due date.
bool isUndated(const QJsonObject& entry) { return readText(entry, u"due_date").isEmpty(); }

// A standalone entry already received reads in green; an instalment of a budget or plan keeps the usual ink.
QColor paidAmountColor(const QJsonObject& entry)
{
    return summaryEntryStatus(entry) == u"paid" && !isScheduleBackedEntry(entry) ? appColors().success : QColor();
}

KpiCard* summaryKpi(
    QWidget* parent, const QString& label, const QString& value, const QString& icon, const KpiCard::Look& look = {})
{
    auto* card = new KpiCard(label, value, AppIconKind::payments, parent);
    card->setIconName(icon);
    card->setLook(look);
    return card;
}

// One colour serves the whole look, with the second part at 12 % opacity.
KpiCard::Look tinted(const QColor& color) { return { color, withOpacity(color, 0.12), color, color }; }

QString unchargedSubtitle(qint64 count)
{
    // The count fills the first marker and the noun the second: 1 gives "1 atendimento realizado
    // sem lançamento", 3 gives "3 atendimentos realizados sem lançamento".
    return QStringLiteral("%1 %2 sem lançamento")
        .arg(count)
        .arg(count == 1 ? QStringLiteral("atendimento realizado") : QStringLiteral("atendimentos realizados"));
}

} // namespace

// Turns the user's rights into the flags the panel works with. `forAppointment` is not set here
// and keeps its default, so a panel meant for an appointment needs it set before construction.
PatientFinancialSummaryInputs PatientFinancialSummaryInputs::ofUser(
    QString patientId, const UserMap& user, std::optional<QString> highlightEntryId)
{
    return { .patientId = std::move(patientId),
        .canManage = canManagePatientFinancials(user),
        .canDelete = canTenantAction(user, QStringLiteral("financial"), QStringLiteral("delete")),
        .highlightEntryId = std::move(highlightEntryId) };
}

PatientFinancialSummaryPanel::PatientFinancialSummaryPanel(PatientFinancialSummaryInputs inputs, QWidget* parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs))
{
    // An appointment opens on what is still owed: pending, overdue and partly paid entries.
    if (m_inputs.forAppointment)
        m_filter = QStringLiteral("open");
    // Must exist before buildFrame(), which connects buttons and tables to it. The host passes
    // functions instead of values, so after setPatientId() or a reload the actions see the current
    // patient and data; the data pointer is null while nothing is loaded.
    m_actions = new PatientEntryActions(this,
        PatientEntryActionsHost { [this] { return m_inputs.patientId; },
            [this]() -> const PatientFinancialData* { return m_state.hasValue() ? &*m_state.value() : nullptr; },
            [this](bool silent) { reload(silent); } });
    buildFrame();
    // A highlighted entry can only be seen in a table of entries, and an appointment has no
    // budgets tab, so both start on the schedule.
    setCurrentTab(m_inputs.highlightEntryId || m_inputs.forAppointment ? scheduleTab : budgetsTab);
    // Nothing is loaded yet, so this puts up the spinner page.
    redraw();
}

PatientFinancialSummaryPanel::~PatientFinancialSummaryPanel() = default;

void PatientFinancialSummaryPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Show events come again each time the panel is brought back, for instance by a tab around it;
    // the flag keeps the automatic load to the first one. A panel that is never shown asks for
    // nothing.
    if (m_loadStarted)
        return;
    m_loadStarted = true;
    reload();
}

// Points the panel at another patient; the same id changes nothing. What belongs to the former
// patient goes first (highlight, loaded data, budget panel), then the view is redrawn without
// data, and only then is the new load started.
void PatientFinancialSummaryPanel::setPatientId(QString patientId)
{
    if (patientId == m_inputs.patientId)
        return;
    m_inputs.patientId = std::move(patientId);
    m_inputs.highlightEntryId.reset();
    m_state.reset();
    m_deletedTab->setPatientId(m_inputs.patientId);
    // The inner panel was built for the former id, so it cannot be kept; fillBudgets() makes a new
    // one once the pointer is empty.
    if (m_budgetPanel)
        delete m_budgetPanel.data();
    m_showLegacyBudgets = false;
    redraw();
    // A panel not yet shown leaves the loading to its first show event, which will use the new id.
    if (m_loadStarted)
        reload();
}

// Loads the patient's data into m_state and draws twice: once right after the request to show the
// state it starts in, and once from the callback with the outcome. A failure also raises a notice,
// which is the only sign of it if m_state still has a value, since redraw() then keeps the content
// page.
void PatientFinancialSummaryPanel::reload(bool silent)
{
    Q_UNUSED(silent);
    loadInto(this, m_state, loadPatientFinancialData(m_inputs.patientId), [this](std::exception_ptr error) {
        if (error)
            AppNotice::error(this, errorNotice(summaryLoadFailure, error));
        redraw();
    });
    redraw();
}

// Gives the index of the body, not of the tab in the bar; the tab constants such as `scheduleTab`
// are body indexes too.
int PatientFinancialSummaryPanel::currentTab() const { return m_bodies->currentIndex(); }

// The appointment's bar starts at the schedule. As the schedule is the second body, tab 0 there
// means body 1 and tab 1 means body 2; elsewhere the numbers are the same.
int PatientFinancialSummaryPanel::bodyOfTab(int tabIndex) const
{
    return m_inputs.forAppointment ? tabIndex + scheduleTab : tabIndex;
}

// The reverse of bodyOfTab(), needed whenever the bar is set from a body index.
int PatientFinancialSummaryPanel::tabOfBody(int body) const
{
    return m_inputs.forAppointment ? body - scheduleTab : body;
}

void PatientFinancialSummaryPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The banner takes at most 40 % of the appointment view and scrolls beyond.
    if (m_unchargedBox)
        m_unchargedBox->setMaximumHeight(height() * 2 / 5);
    // The room for the buttons depends on the width, so their row is chosen again at every resize.
    placeTabActions();
}

// On a compact window the two buttons stand in their own row above the tabs, else after them; so too where
// they would leave the tabs less than their first two (beside the record's side panel the first tab was cut
// to a few letters).
void PatientFinancialSummaryPanel::placeTabActions()
{
    // A resize that comes before the row exists has nothing to place.
    if (!m_tabRow)
        return;
    const QTabBar* bar = m_tabs->tabBar();
    // right() is the last pixel inside the rectangle, hence the + 1: tabs of 100 and 120 pixels
    // from zero end at 219 and take 220.
    const int leastTabs = bar->count() > 1 ? bar->tabRect(1).right() + 1 : bar->sizeHint().width();
    const int buttons = m_receive->sizeHint().width() + m_newBudget->sizeHint().width() + 2 * m_tabRow->spacing();
    // The content's margins, a scroll bar and the tabs' arrows.
    constexpr int besides = 48 + 40;
    // With 220 for the tabs, 300 for the buttons and 88 besides, the buttons move above once the
    // panel is narrower than 608.
    const bool above = AppBreakpoints::isCompact(this) || width() < leastTabs + buttons + besides;
    QHBoxLayout* target = above ? m_compactActions : m_tabRow;
    // The two buttons move together, so finding one in the target row means there is nothing to
    // do. This spares the layouts needless changes while the window is dragged.
    if (target->indexOf(m_receive) >= 0)
        return;
    QHBoxLayout* source = target == m_tabRow ? m_compactActions : m_tabRow;
    source->removeWidget(m_receive);
    source->removeWidget(m_newBudget);
    // In the tab row the buttons follow the tabs; in the compact row they go in front of the
    // stretch, which holds them to the left.
    const int at = target == m_tabRow ? target->count() : 0;
    target->insertWidget(at, m_receive);
    target->insertWidget(at + 1, m_newBudget);
}

// Selects a tab by its body index. The bar's signal is blocked because showTab() is called
// directly: that way it runs exactly once, even if the bar already stood on this tab and would
// have sent no signal.
void PatientFinancialSummaryPanel::setCurrentTab(int tab)
{
    const QSignalBlocker quiet(m_tabs);
    m_tabs->setCurrentIndex(tabOfBody(tab));
    showTab(tab);
}

// The plans are built and the deleted budgets asked for only when their tab is first shown.
void PatientFinancialSummaryPanel::showTab(int tab)
{
    m_bodies->setCurrentIndex(tab);
    // Schedule and pending are missing here because redraw() fills them whether or not they are
    // visible.
    if (tab == budgetsTab)
        fillBudgets();
    if (tab == reportsTab)
        fillReports();
    if (tab == deletedTab)
        m_deletedTab->loadOnce();
}

void PatientFinancialSummaryPanel::setScheduleFilter(const QString& key)
{
    m_filter = key;
    // Redraws the chips as well as the table, so the selected mark follows the new key.
    fillSchedule();
}

// ---- Frame ----------------------------------------------------------------------------------------------

void PatientFinancialSummaryPanel::buildFrame()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // redraw() picks these pages by number: 0 is the spinner, 1 the error with its retry, 2 the
    // content. Their order of adding must stay as it is.
    m_pages = new QStackedWidget(this);
    outer->addWidget(m_pages);
    m_pages->addWidget(LoadingState::spinner(m_pages));
    m_error = new ErrorState(QStringLiteral("Não foi possível carregar o resumo"), m_pages);
    connect(m_error, &ErrorState::retryRequested, this, [this] { reload(); });
    m_pages->addWidget(m_error);

    // On a short window the panel scrolls as a whole instead of squeezing its cards' lines into each other.
    auto* scroll = new PageScrollArea(m_pages);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* content = new QWidget(scroll->viewport());
    scroll->setWidget(content);
    m_pages->addWidget(scroll);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 8);
    column->setSpacing(12);
    QLabel* title = makeWrappedLabel(QStringLiteral("Resumo Financeiro"), content, "title");
    title->setVisible(!m_inputs.forAppointment);
    column->addWidget(title);
    // An empty place in the column: fillKpis() puts a newly made row of cards here on every
    // redraw.
    m_kpiSlot = new QVBoxLayout;
    column->addLayout(m_kpiSlot);
    m_unchargedSlot = new QVBoxLayout;
    // Inside an appointment the list of uncharged appointments gets its own scroll area, whose
    // height resizeEvent() limits. Either way the card is later added to m_unchargedSlot, so
    // fillUncharged() needs no such distinction.
    if (m_inputs.forAppointment) {
        m_unchargedBox = new QScrollArea(content);
        m_unchargedBox->setWidgetResizable(true);
        m_unchargedBox->setFrameShape(QFrame::NoFrame);
        auto* box = new QWidget(m_unchargedBox);
        box->setLayout(m_unchargedSlot);
        m_unchargedSlot->setContentsMargins(0, 0, 0, 0);
        m_unchargedBox->setWidget(box);
        column->addWidget(m_unchargedBox);
    } else
        column->addLayout(m_unchargedSlot);

    // Holds only a stretch until placeTabActions() moves the two buttons here.
    m_compactActions = new QHBoxLayout;
    m_compactActions->addStretch(1);
    column->addLayout(m_compactActions);
    auto* tabRow = new QHBoxLayout;
    m_tabRow = tabRow;
    // These labels only stand in until fillTabs() runs at the end of this method; it also cuts the
    // bar down to two tabs inside an appointment.
    m_tabs = new AppTabBar(
        { { QStringLiteral("Orçamentos") }, { QStringLiteral("Cronograma (0)") }, { QStringLiteral("Pendências (0)") },
            { QStringLiteral("Relatórios") }, { QStringLiteral("Excluídos") } },
        content);
    // Beside the two buttons the last tabs may lie past the edge on smaller windows: arrows say so.
    m_tabs->setShowScrollArrows(true);
    tabRow->addWidget(m_tabs, 1);
    m_receive = makeOutlinedButton(QStringLiteral("Receber valor"), content);
    m_receive->setObjectName(QStringLiteral("receive-patient-payment"));
    m_receive->setIcon(appIcon(AppIconKind::payments, appColors().sage600, 18));
    connect(m_receive, &QPushButton::clicked, m_actions, &PatientEntryActions::receivePayment);
    tabRow->addWidget(m_receive);
    m_newBudget = new AppCreateButton(
        QStringLiteral("Novo orçamento"), AppIconKind::add, AppCreateButtonStyle::primary, false, content);
    connect(m_newBudget, &AppCreateButton::clicked, this, [this] { openNewBudget(); });
    tabRow->addWidget(m_newBudget);
    column->addLayout(tabRow);

    // The order of adding gives the body indexes: budgets, schedule, pending, reports, deleted.
    // The tab constants, bodyOfTab() and the tabs in fillTabs() all rely on it.
    m_bodies = new QStackedWidget(content);
    m_bodies->addWidget(buildBudgetsBody());
    m_bodies->addWidget(buildScheduleBody());
    m_bodies->addWidget(buildPendingBody());
    m_reportsTab = new PatientFinancialReportsTab(m_bodies);
    m_bodies->addWidget(m_reportsTab);
    m_deletedTab = new DeletedBudgetsTab(
        { .patientId = m_inputs.patientId, .canRestore = m_inputs.canManage, .canDelete = m_inputs.canDelete },
        [this](qint64 cents) { return money(cents); }, m_bodies);
    connect(m_deletedTab, &DeletedBudgetsTab::countChanged, this, &PatientFinancialSummaryPanel::fillTabs);
    // A restored budget changes the totals and the entries, so everything is fetched again.
    connect(m_deletedTab, &DeletedBudgetsTab::restored, this, [this] { reload(true); });
    m_bodies->addWidget(m_deletedTab);
    column->addWidget(m_bodies, 1);
    // Users' clicks arrive as bar indexes and are converted before showTab() uses them.
    connect(m_tabs, &AppTabBar::currentChanged, this, [this](int index) { showTab(bodyOfTab(index)); });
    // Has to come last: it reads the current body and the number of deleted budgets, so both
    // widgets must exist.
    fillTabs();
}

QWidget* PatientFinancialSummaryPanel::buildBudgetsBody()
{
    auto* body = new QWidget(m_bodies);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 8, 0, 0);
    // Made without text; fillBudgets() sets its label and icon and decides whether it is visible.
    m_legacyToggle = makeTextButton(QString(), body);
    m_legacyToggle->setObjectName(QStringLiteral("legacy-budgets-toggle"));
    connect(m_legacyToggle, &QPushButton::clicked, this, [this] {
        m_showLegacyBudgets = !m_showLegacyBudgets;
        fillBudgets();
    });
    column->addWidget(m_legacyToggle, 0, Qt::AlignLeft);
    m_budgetSlot = new QVBoxLayout;
    column->addLayout(m_budgetSlot, 1);
    return body;
}

QWidget* PatientFinancialSummaryPanel::buildScheduleBody()
{
    auto* body = new QWidget(m_bodies);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 8, 0, 0);
    m_chips = new AppTabChipBar({}, body);
    column->addWidget(m_chips);
    m_scheduleTable = makeEntryTable(body);
    column->addWidget(m_scheduleTable, 1);
    // Shares the place below the chips with the table: fillSchedule() shows one and hides the
    // other, so the stretch goes to whichever is visible.
    m_scheduleEmpty = makeWrappedLabel(QString(), body, "muted");
    m_scheduleEmpty->setAlignment(Qt::AlignCenter);
    column->addWidget(m_scheduleEmpty, 1);
    return body;
}

QWidget* PatientFinancialSummaryPanel::buildPendingBody()
{
    auto* body = new QWidget(m_bodies);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 8, 0, 0);
    column->addWidget(makeWrappedLabel(
        QStringLiteral("Atendimento marcado que ainda não tem data de pagamento. Defina data, forma e parcelas "
                       "pelo lápis, ou deixe como está: executar na agenda faz vencer no dia."),
        body, "caption"));
    // The same kind of table as the schedule's, with the same columns and actions, but without
    // filter chips.
    m_pendingTable = makeEntryTable(body);
    column->addWidget(m_pendingTable, 1);
    m_pendingEmpty = new EmptyState(QStringLiteral("Nenhuma pendência"),
        QStringLiteral("Tudo que foi marcado já tem o pagamento configurado."), PageStateIconKind::inbox, body);
    m_pendingEmpty->setIconName(QStringLiteral("check_circle"));
    column->addWidget(m_pendingEmpty, 1);
    return body;
}

// Builds a view that can show entries both as table rows and as cards, so each fact is described
// twice: here for the card and in entryColumns() for the table. A change to one usually belongs in
// the other. The functions read m_state when they are called, which lets the tables be built
// before any data has arrived.
EntryScheduleView* PatientFinancialSummaryPanel::makeEntryTable(QWidget* parent)
{
    RecordCardContent card;
    card.dot = true;
    card.joinedRows = true;
    card.footerLine = true;
    card.circleColor = [this](const QJsonObject& entry, int) {
        const QString status = summaryEntryStatus(entry);
        return badgeColors(entryStatusTone(status, isUndated(entry))).text;
    };
    card.title = [this](const QJsonObject& entry) {
        return entryReference(entry, m_state.hasValue() ? m_state.value()->budgets : JsonList());
    };
    card.titleLines = 2;
    card.pillBesideSubtitle = true;
    card.trailingText = [this](const QJsonObject& entry) { return money(financialAmountCents(entry)); };
    card.trailingTextColor = paidAmountColor;
    card.highlighted = [this](const QJsonObject& entry) {
        // The highlight is tested first because two absent ids compare equal: without it, every
        // entry lacking an id would be marked when nothing is highlighted.
        return m_inputs.highlightEntryId && jsonIdAsString(entry.value(u"id")) == m_inputs.highlightEntryId;
    };
    card.subtitle = [](const QJsonObject& entry) {
        // The due part always stands, with a dash when there is no date; payment day and method
        // are added only if present. An entry due on the 5th and paid on the 6th reads "Venc.
        // 05/03/2025 · Pago 06/03/2025", followed by its method.
        QStringList parts { QStringLiteral("Venc. ") + dayText(financialDueDate(entry)) };
        if (const std::optional<QDate> paid = serviceClinicDay(entry.value(u"paid_at")))
            parts.append(QStringLiteral("Pago ") + dayText(paid));
        if (const QJsonValue method = entry.value(u"payment_method"); method.isString() && !method.toString().isEmpty())
            parts.append(entryPaymentMethodLabel(method));
        return parts.join(QStringLiteral(" · "));
    };
    card.pill = [this](const QJsonObject& entry) {
        const QString status = summaryEntryStatus(entry);
        const BadgeTone tone = entryStatusTone(status, isUndated(entry));
        return std::optional(RecordCardPill { entryStatusLabel(status, isUndated(entry)), badgeColors(tone).text });
    };
    // A card has the room the table's one actions column lacks: the undo chip keeps its label there.
    card.actions = entryActions();
    // entryActions() returns a new list on each call, so the labels changed here do not reach the
    // table's own actions.
    for (RecordAction& action : card.actions) {
        if (action.key == u"reverse")
            action.label = action.tooltip;
    }
    auto* view = new EntryScheduleView(entryColumns(), std::move(card), parent);
    // Both tables feed the same sort settings, so sorting one of them reorders the other as well.
    connect(view->table(), &DataTable::sortRequested, this, &PatientFinancialSummaryPanel::sortBy);
    connect(view, &EntryScheduleView::actionTriggered, m_actions, &PatientEntryActions::run);
    return view;
}

// Describes the table's columns. A column that is to sort needs a key found in
// `scheduleColumnKeys`; the sort itself works on the entry's fields, not on the text shown here.
QList<DataColumn> PatientFinancialSummaryPanel::entryColumns() const
{
    DataColumn reference = DataColumn::text(QStringLiteral("reference"), QStringLiteral("Referente"))
                               .readBy([this](const QJsonObject& entry) {
                                   const JsonList budgets = m_state.hasValue() ? m_state.value()->budgets : JsonList();
                                   return QVariant(entryReference(entry, budgets));
                               })
                               .namingRows()
                               .withMinWidth(200);
    DataColumn amount
        = DataColumn::text(QStringLiteral("amount_cents"), QStringLiteral("Valor"))
              .readBy([this](const QJsonObject& entry) { return QVariant(money(financialAmountCents(entry))); })
              .withWidth(120)
              .withMinWidth(110);
    amount.alignment = Qt::AlignRight | Qt::AlignVCenter;
    amount.textColor = paidAmountColor;
    DataColumn status = DataColumn::badges(QStringLiteral("Status"),
        [this](const QJsonObject& entry) {
            const QString status = summaryEntryStatus(entry);
            return DataBadge { entryStatusLabel(status, isUndated(entry)), entryStatusTone(status, isUndated(entry)) };
        })
                            .withWidth(132)
                            .withMinWidth(120);
    // Set by hand, as this column is created from a heading and a function only; sortBy() looks
    // for this very key.
    status.key = QStringLiteral("status");
    DataColumn actions = DataColumn::actionButtons(entryActions());
    actions.key = QStringLiteral("actions");
    return {
        DataColumn::text(QStringLiteral("due_date"), QStringLiteral("Vencimento"))
            .readBy([](const QJsonObject& entry) { return QVariant(dayText(financialDueDate(entry))); })
            // The two date headings stay whole with the sort mark beside them.
            .withWidth(140),
        DataColumn::text(QStringLiteral("paid_at"), QStringLiteral("Pagamento"))
            .readBy(
                [](const QJsonObject& entry) { return QVariant(dayText(serviceClinicDay(entry.value(u"paid_at")))); })
            .withWidth(140),
        reference,
        amount,
        DataColumn::text(QStringLiteral("payment_method"), QStringLiteral("Forma Pgto"))
            .readBy([](const QJsonObject& entry) {
                return QVariant(entryPaymentMethodLabel(entry.value(u"payment_method")));
            })
            .withWidth(140),
        status,
        actions,
    };
}

// Lists what can be done with an entry, each with its conditions, which are worked out per entry
// from its status of the day. The keys are what m_actions receives when a button is pressed, so
// renaming one here means changing it there too.
QList<RecordAction> PatientFinancialSummaryPanel::entryActions() const
{
    // Makes a condition for one receipt action. As entryReceiptAction() gives a single answer per
    // entry, at most one of the three buttons using it appears.
    const auto receiptIs = [this](EntryReceiptAction wanted) {
        return [this, wanted](
                   const QJsonObject& entry) { return entryReceiptAction(entry, summaryEntryStatus(entry)) == wanted; };
    };
    const auto hidden = [](const QJsonObject& entry) { return hiddenValuePaymentReason(entry).has_value(); };
    // Where the value is hidden, "pay" stays visible but disabled and its tooltip gives the
    // reason, while "charge" disappears altogether.
    QList<RecordAction> actions {
        { .key = QStringLiteral("pay"),
            .icon = QStringLiteral("credit_card"),
            .tooltip = QStringLiteral("Pagar"),
            .shownFor = [this](const QJsonObject& entry) { return isPayable(entry); },
            .enabledFor = [hidden](const QJsonObject& entry) { return !hidden(entry); },
            .disabledTooltipFor
            = [](const QJsonObject& entry) { return hiddenValuePaymentReason(entry).value_or(QString()); },
            .label = QStringLiteral("Pagar") },
        { .key = QStringLiteral("charge"),
            .icon = QStringLiteral("qr_code"),
            .tooltip = QStringLiteral("Cobrar (Pix/boleto/link)"),
            .shownFor =
                [this, hidden](const QJsonObject& entry) {
                    // A charge also needs someone to address it to, so entries without a patient
                    // id do not offer it.
                    return isPayable(entry) && !hidden(entry) && jsonIdAsString(entry.value(u"patient_id"));
                } },
        { .key = QStringLiteral("view-receipt"),
            .icon = QStringLiteral("visibility"),
            .tooltip = QStringLiteral("Ver recibo"),
            .shownFor =
                [this](const QJsonObject& entry) {
                    const QString status = summaryEntryStatus(entry);
                    // Concerns instalments only: a standalone entry never shows this button, even
                    // when paid.
                    return (status == u"paid" || status == u"in_review") && isScheduleBackedEntry(entry);
                } },
        { .key = QStringLiteral("attach-receipt"),
            .icon = QStringLiteral("attach_file"),
            .tooltip = QStringLiteral("Anexar comprovante"),
            .shownFor = receiptIs(EntryReceiptAction::attach) },
        { .key = QStringLiteral("view-receipts"),
            .icon = QStringLiteral("attach_file"),
            .tooltip = QStringLiteral("Ver comprovantes"),
            .shownFor = receiptIs(EntryReceiptAction::view) },
        { .key = QStringLiteral("no-receipts"),
            .icon = QStringLiteral("attach_file"),
            .tooltip = QStringLiteral("Sem comprovantes"),
            .shownFor = receiptIs(EntryReceiptAction::noneAttached),
            .color = appColors().inkMuted },
        { .key = QStringLiteral("attach-another"),
            .icon = QStringLiteral("note_add"),
            .tooltip = QStringLiteral("Anexar outro comprovante"),
            .shownFor =
                [this, hidden](const QJsonObject& entry) {
                    // Goes together with the view button: once a paid entry has a receipt,
                    // "attach" gives way to viewing it and adding another.
                    return summaryEntryStatus(entry) == u"paid" && entryHasReceipts(entry) && !hidden(entry);
                } },
        { .key = QStringLiteral("history"),
            .icon = QStringLiteral("history"),
            .tooltip = QStringLiteral("Histórico de pagamentos") },
        { .key = QStringLiteral("reverse"),
            .icon = QStringLiteral("undo"),
            .tooltip = QStringLiteral("Desfazer recebimento"),
            .shownFor = [](const QJsonObject& entry) { return mayReverseReceipt(entry); } },
    };
    // Without the right to delete there is no button at all. With it, the button is there for each
    // entry but disabled where a rule forbids deletion, and the tooltip says which: a paid
    // standalone entry shows "Lançamento pago não pode ser excluído." The right is read when the
    // tables are built, not per entry.
    if (m_inputs.canDelete) {
        actions.append({ .key = QStringLiteral("delete"),
            .icon = QStringLiteral("delete"),
            .tooltip = QStringLiteral("Excluir"),
            .danger = true,
            .enabledFor
            = [this](const QJsonObject& entry) { return !entryDeleteBlockedReason(entry, summaryEntryStatus(entry)); },
            .disabledTooltipFor =
                [this](const QJsonObject& entry) {
                    return entryDeleteBlockedReason(entry, summaryEntryStatus(entry)).value_or(QString());
                } });
    }
    return actions;
}

// ---- Drawing --------------------------------------------------------------------------------------------

void PatientFinancialSummaryPanel::redraw()
{
    // The error page appears only when a load failed and left no value; before and during a first
    // load the spinner shows.
    if (!m_state.hasValue()) {
        m_pages->setCurrentIndex(m_state.status() == LoadStatus::failed ? 1 : 0);
        return;
    }
    m_pages->setCurrentIndex(2);
    const PatientFinancialData& data = *m_state.value();
    const SplitEntries split = splitOpenIncomeEntries(data.entries);
    // Kept as members so that a change of filter or sort can refill the tables without splitting
    // the entries again, and so that fillTabs() can count them.
    m_schedule = split.schedule;
    m_pending = split.pending;
    const bool seesMoney = userSeesMoney();
    // Taking a payment needs the right to manage as well as to see values; a new budget only asks
    // for the latter. Neither is offered inside an appointment.
    m_receive->setVisible(seesMoney && m_inputs.canManage && !m_inputs.forAppointment);
    m_newBudget->setVisible(seesMoney && !m_inputs.forAppointment);
    fillKpis(data);
    fillUncharged(data);
    fillTabs();
    fillSchedule();
    // Budgets and reports are refreshed only while on screen; showTab() fills them from the
    // current data when they are opened later.
    if (currentTab() == budgetsTab)
        fillBudgets();
    if (currentTab() == reportsTab)
        fillReports();
}

void PatientFinancialSummaryPanel::fillReports()
{
    // The reports tab can be opened before the first load ends; redraw() then fills it when the
    // data arrives.
    if (!m_state.hasValue())
        return;
    const PatientFinancialData& data = *m_state.value();
    m_reportsTab->show(data.entries, data.budgets, pricesHidden(), financialToday());
}

// Replaces the whole row of cards instead of updating it, since their number and colours change
// with the figures. The old row is deleted before the appointment check, and an appointment gets
// no new one.
void PatientFinancialSummaryPanel::fillKpis(const PatientFinancialData& data)
{
    if (m_kpis)
        delete m_kpis.data();
    if (m_inputs.forAppointment)
        return;
    const AppColorsExt& colors = appColors();
    // These totals are worked out here from budgets and entries; only the uncharged count and sum
    // below are taken from the loaded summary.
    const PatientFinancialKpis kpis = computePatientFinancialKpis(data.budgets, data.entries, financialToday());
    const QJsonObject uncharged = readMap(data.summary, u"uncharged_appointments");
    // A missing or unreadable count or sum becomes zero, which draws the card in its muted look.
    const qint64 unchargedCount = jsonWholePart(uncharged.value(u"count")).value_or(0);
    const qint64 unchargedCents = jsonWholePart(uncharged.value(u"total_cents")).value_or(0);
    auto* holder = new QWidget(m_pages->widget(2));
    auto* holderLayout = new QVBoxLayout(holder);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    KpiCard* overdue
        = summaryKpi(holder, QStringLiteral("Em Atraso"), money(kpis.overdueCents), QStringLiteral("warning"),
            kpis.overdueCents > 0 ? tinted(colors.danger) : KpiCard::Look { colors.inkMuted, {}, {}, {} });
    // A debt past due outlines its card too.
    if (kpis.overdueCents > 0)
        overdue->setBorderColor(colors.danger);
    QList<KpiCard*> cards {
        summaryKpi(holder, QStringLiteral("Total Contratado"), money(kpis.contractedCents),
            QStringLiteral("account_balance_wallet")),
        summaryKpi(holder, QStringLiteral("Total Pago"), money(kpis.paidCents), QStringLiteral("check_circle"),
            tinted(colors.success)),
        summaryKpi(holder, QStringLiteral("A Receber"), money(kpis.receivableCents), QStringLiteral("schedule"),
            tinted(colors.gold600)),
        overdue,
    };
    // The credit card appears only when there is credit, so the row has five cards or six.
    if (kpis.creditCents > 0) {
        KpiCard* credit = summaryKpi(holder, QStringLiteral("Crédito disponível"), money(kpis.creditCents),
            QStringLiteral("savings"), tinted(colors.sage800));
        credit->setSubtitle(QStringLiteral("Use em Registrar pagamento"));
        cards.append(credit);
    }
    KpiCard* notCharged
        = summaryKpi(holder, QStringLiteral("Não cobrado"), money(unchargedCents), QStringLiteral("receipt"),
            unchargedCount >= 1 ? tinted(colors.gold600) : KpiCard::Look { colors.inkMuted, {}, {}, {} });
    if (unchargedCount >= 1)
        notCharged->setSubtitle(unchargedSubtitle(unchargedCount));
    cards.append(notCharged);
    holderLayout->addWidget(new KpiRow(cards, holder));
    m_kpis = holder;
    m_kpiSlot->addWidget(holder);
    // A child created under a parent that is already visible starts hidden, so it is shown
    // explicitly.
    holder->show();
}

void PatientFinancialSummaryPanel::fillUncharged(const PatientFinancialData& data)
{
    if (m_uncharged)
        delete m_uncharged.data();
    // Left empty without the right to manage, so the card receives no action to offer.
    UnchargedAppointmentsCard::ChargeAction charge;
    if (m_inputs.canManage)
        charge = [this](const QJsonObject& appointment) { m_actions->chargeAppointment(appointment); };
    const QJsonObject uncharged = readMap(data.summary, u"uncharged_appointments");
    auto* card = new UnchargedAppointmentsCard(uncharged, !m_inputs.forAppointment, charge);
    m_uncharged = card;
    m_unchargedSlot->addWidget(card);
    // The visibility is set after the card has joined the layout: it is created without a parent,
    // and showing it before then would open it as a window of its own. With no items the card
    // stays hidden.
    card->setVisible(!UnchargedAppointmentsCard::items(uncharged).isEmpty());
}

// Writes the counts into the tab labels; runs on every redraw and when the number of deleted
// budgets changes. Replacing the tabs may move the bar's selection, so the current body is used to
// put it back, and the blocked signals keep this from being taken for a change of tab.
void PatientFinancialSummaryPanel::fillTabs()
{
    const int current = currentTab();
    const QSignalBlocker quiet(m_tabs);
    const AppTab schedule { QStringLiteral("Cronograma (%1)").arg(m_schedule.size()) };
    const AppTab pending { QStringLiteral("Pendências (%1)").arg(m_pending.size()) };
    if (m_inputs.forAppointment) {
        m_tabs->setTabs({ { schedule.label, AppIconKind::calendar }, { pending.label, AppIconKind::pendingActions } });
        // The current body has to be converted, as the bar holds only two tabs here.
        m_tabs->setCurrentIndex(tabOfBody(current));
        return;
    }
    const qsizetype deleted = m_deletedTab->count();
    m_tabs->setTabs({ { QStringLiteral("Orçamentos") }, schedule, pending, { QStringLiteral("Relatórios") },
        { deleted > 0 ? QStringLiteral("Excluídos (%1)").arg(deleted) : QStringLiteral("Excluídos") } });
    m_tabs->setCurrentIndex(current);
}

// Refills the chips, the schedule and the pending table from m_schedule and m_pending, without a
// new load. The day is read once, so the chip counts and the rows chosen below cannot disagree
// around midnight.
void PatientFinancialSummaryPanel::fillSchedule()
{
    const QDate today = financialToday();
    QList<AppTabChipItem> chips;
    JsonList matching;
    for (const ScheduleFilter& filter : scheduleFilters(false)) {
        qsizetype count = 0;
        for (const QJsonObject& entry : m_schedule) {
            if (matchesScheduleFilter(effectiveEntryStatus(entry, today), filter.key))
                ++count;
        }
        chips.append({ .label = QStringLiteral("%1 (%2)").arg(filter.label).arg(count),
            .selected = filter.key == m_filter,
            .onTap = [this, key = filter.key] { setScheduleFilter(key); } });
    }
    m_chips->setItems(chips);
    // The strip is filled while its tab may be hidden: it keeps the height of its chips.
    m_chips->setFixedHeight(m_chips->sizeHint().height());
    for (const QJsonObject& entry : m_schedule) {
        if (matchesScheduleFilter(effectiveEntryStatus(entry, today), m_filter))
            matching.append(entry);
    }
    m_scheduleTable->setRecords(sorted(matching));
    m_scheduleTable->setVisible(!matching.isEmpty());
    m_scheduleEmpty->setVisible(matching.isEmpty());
    // Tells a schedule with no entries at all from one where just the chosen filter finds nothing.
    m_scheduleEmpty->setText(m_schedule.isEmpty() ? QStringLiteral("Nenhum pagamento agendado")
                                                  : QStringLiteral("Não há itens com este status."));
    // Done after every filling, so the highlighted entry is selected again among the new records.
    if (m_inputs.highlightEntryId)
        m_scheduleTable->selectIds({ *m_inputs.highlightEntryId });
    // The chips do not apply to pending entries, but the chosen sort does.
    m_pendingTable->setRecords(sorted(m_pending));
    m_pendingTable->setVisible(!m_pending.isEmpty());
    m_pendingEmpty->setVisible(m_pending.isEmpty());
}

// The plans (shown as quotes) or, on request, the old budgets; built when the tab is first shown.
void PatientFinancialSummaryPanel::fillBudgets()
{
    // May run before any data is there; the count is then zero and the switch to the old budgets
    // stays hidden.
    const qsizetype budgets = m_state.hasValue() ? m_state.value()->budgets.size() : 0;
    m_legacyToggle->setVisible(budgets > 0);
    m_legacyToggle->setText(m_showLegacyBudgets ? QStringLiteral("Voltar aos orçamentos")
                                                : QStringLiteral("Orçamentos antigos (%1)").arg(budgets));
    m_legacyToggle->setIcon(m_showLegacyBudgets ? themedIcon(QStringLiteral("arrow_back"), appColors().sage600)
                                                : appIcon(AppIconKind::history, appColors().sage600, 18));
    // The type of the existing panel tells what is on screen, and m_showLegacyBudgets what is
    // wanted. If they agree the panel is left alone, so a redraw does not throw away what the user
    // is doing in it.
    const bool legacyShown = qobject_cast<PatientBudgetsPanel*>(m_budgetPanel.data()) != nullptr;
    if (m_budgetPanel && legacyShown == m_showLegacyBudgets)
        return;
    if (m_budgetPanel)
        delete m_budgetPanel.data();
    QWidget* holder = m_bodies->widget(budgetsTab);
    if (m_showLegacyBudgets) {
        m_budgetPanel = new PatientBudgetsPanel(
            m_inputs.patientId, { .showCreateButton = false, .onChanged = [this] { reload(true); } }, holder);
    } else {
        m_budgetPanel = new PatientTreatmentPlansPanel(
            m_inputs.patientId, { .startWithQuotes = true, .createRequest = &m_planCreateRequest }, holder);
    }
    m_budgetSlot->addWidget(m_budgetPanel);
}

void PatientFinancialSummaryPanel::openNewBudget()
{
    // The order matters: with the flag cleared, setCurrentTab() makes sure the plans panel is the
    // one in place, and only then is the request raised for it. The switch would otherwise leave
    // the old budgets on screen.
    m_showLegacyBudgets = false;
    setCurrentTab(budgetsTab);
    m_planCreateRequest.setValue(true);
}

void PatientFinancialSummaryPanel::sortBy(const QString& key, Qt::SortOrder order)
{
    // An unknown key gives -1, which is raised to 0 and so sorts by due date; "status" gives 5.
    m_sortColumn = std::max<int>(static_cast<int>(scheduleColumnKeys.indexOf(key)), 0);
    m_sortAscending = order == Qt::AscendingOrder;
    fillSchedule();
}

JsonList PatientFinancialSummaryPanel::sorted(const JsonList& entries) const
{
    return sortScheduleEntries(
        entries, static_cast<ScheduleSortColumn>(m_sortColumn), m_sortAscending, financialToday());
}

// Amounts in the cards, the tables and the deleted budgets pass through here, so that hidden
// prices are masked the same way in each.
QString PatientFinancialSummaryPanel::money(qint64 cents) const
{
    return pricesHidden() ? QStringLiteral("****") : formatCents(cents);
}

bool PatientFinancialSummaryPanel::pricesHidden() const
{
    // Without loaded data the answer is no, though there are then no amounts to draw either. The
    // namespace is spelled out because this method's own name would otherwise hide the free
    // function and the call would not compile.
    return m_state.hasValue() && oravela::pricesHidden(m_state.value()->summary);
}

// Payable means still owed, even in part: paid, in-review and cancelled entries are out, and so is
// everything for a user who may not manage. It decides over both "pay" and "charge".
bool PatientFinancialSummaryPanel::isPayable(const QJsonObject& entry) const
{
    const QString status = summaryEntryStatus(entry);
    return m_inputs.canManage && isPatientIncomeEntry(entry)
        && (status == u"pending" || status == u"partial" || status == u"vencido");
}

} // namespace oravela

#include "moc_patient_financial_summary_panel.cpp"
