/*
 * Shows one status of card-machine receivables at a time and lets the pending ones be ticked and
 * settled. load() asks for the records of m_status, and showItems() redraws every widget from the
 * members, so a change of state ends in a call to it. Ticks live in m_chosen as ids, apart from
 * the records, and count only while chosen() finds a pending record for them in m_items. receive()
 * and anticipate() copy that selection, set m_acting and hand a dialog the function that sends it.
 * Their outcome comes back through dialogActionEnded() or dialogActionBroke(), which release the
 * buttons.
 */
#include "features/payments/card_receivables_section.h"

#include "core/api/financial/financial_api.h"
#include "core/api/financial_register/financial_register_api.h"
#include "core/api/lost_answer_note.h"
#include "core/async/while_alive.h"
#include "core/diagnostics/unexpected_error.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_breakpoints.h"
#include "core/theme/app_colors.h"
#include "core/utils/money_text.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/data/count_badge.h"
#include "core/widgets/data/data_column.h"
#include "core/widgets/data/data_table.h"
#include "core/widgets/data/json_record_model.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/empty_state.h"
#include "core/widgets/page/page_header.h"
#include "core/widgets/select/app_chip_select.h"
#include "domain/financial/financial_entry.h"
#include "features/payments/models/card_receivable_rules.h"
#include "features/payments/widgets/card_receivable_compact_list.h"
#include "features/payments/widgets/settle_receivables_dialogs.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace oravela {

namespace {

// The columns shared by all statuses; applyColumns() puts the tick column in front of them when
// the status allows settling.
QList<DataColumn> receivableColumns()
{
    const auto dash = [](const QString& text) { return text.isEmpty() ? QStringLiteral("—") : text; };
    return {
        DataColumn::date(QStringLiteral("expected_at"), QStringLiteral("Cai em")).withWidth(120),
        DataColumn::text(QStringLiteral("patient_name"), QStringLiteral("Paciente"))
            .readBy([dash](const QJsonObject& r) { return dash(readText(r, u"patient_name")); })
            .withWidth(170),
        DataColumn::text(QStringLiteral("description"), QStringLiteral("Referente"))
            .readBy([dash](const QJsonObject& r) { return dash(readText(r, u"description")); })
            .withWidth(260),
        DataColumn::text(QStringLiteral("machine"), QStringLiteral("Maquininha"))
            .readBy([](const QJsonObject& r) { return receivableMachineName(r); })
            .withWidth(170),
        DataColumn::text(QStringLiteral("installment"), QStringLiteral("Parcela"))
            .readBy([](const QJsonObject& r) { return receivableInstallment(r); })
            .withWidth(95),
        DataColumn::date(QStringLiteral("sold_at"), QStringLiteral("Venda")).withWidth(120),
        DataColumn::money(QStringLiteral("gross_cents"), QStringLiteral("Bruto")).withWidth(120),
        DataColumn::money(QStringLiteral("fee_cents"), QStringLiteral("Taxa")).withWidth(100),
        DataColumn::money(QStringLiteral("net_cents"), QStringLiteral("Líquido"))
            .withWidth(135)
            .keepingWholeText()
            .withStrongAmounts(),
        DataColumn::badges(QStringLiteral("Situação"),
            [](const QJsonObject& r) {
                const auto [text, tone] = receivableSituation(r);
                return DataBadge { text, tone };
            })
            .withWidth(170),
    };
}

// The accounts only add a choice to the anticipation dialog, so a failed read gives an empty list
// and the anticipation goes on.
QCoro::Task<JsonList> activeAccountsOrNone()
{
    try {
        JsonList accounts = co_await readProvider(financialRegisterApiProvider).getBankAccounts(true);
        co_return accounts;
    } catch (const std::exception&) {
        co_return JsonList(); // the dialog then opens without the account field
    }
}

} // namespace

CardReceivablesSection::CardReceivablesSection(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("cardReceivablesSection"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(buildHeader());
    auto* explanation
        = new QLabel(QStringLiteral("Venda no cartão fica \"Em análise\" no cronograma até o primeiro repasse "
                                    "ser marcado aqui como recebido ou antecipado."),
            this);
    explanation->setWordWrap(true);
    explanation->setProperty("textRole", QStringLiteral("muted"));
    layout->addWidget(explanation);
    layout->addWidget(buildFilters());
    layout->addWidget(buildBody(), 1);
    // Last, because load() redraws at once through showItems(), which uses the header, the filters
    // and the body without null checks.
    load();
}

CardReceivablesSection::~CardReceivablesSection() = default;

QWidget* CardReceivablesSection::buildHeader()
{
    m_header = new PageHeader(QStringLiteral("A receber das maquininhas"), this);
    m_refresh = new AppIconButton(AppIconKind::refresh, QStringLiteral("Atualizar"), m_header);
    m_refresh->setObjectName(QStringLiteral("receivablesRefresh"));
    connect(m_refresh, &AppIconButton::clicked, this, &CardReceivablesSection::load);
    m_header->setActions({ m_refresh });
    return m_header;
}

// The list, or in its place the spinner of a load, why it failed or why it is empty.
QWidget* CardReceivablesSection::buildBody()
{
    m_body = new QStackedWidget(this);
    auto* loading = new QWidget(m_body);
    loading->setObjectName(QStringLiteral("receivablesLoading"));
    (new QVBoxLayout(loading))->addWidget(new BusySpinner(28, appColors().sage600, loading), 0, Qt::AlignCenter);
    // The spinner must stay the first page added: showItems() selects it by index 0, while the
    // other pages are selected by pointer.
    m_body->addWidget(loading);
    m_failed = new EmptyState(QStringLiteral("Erro ao carregar"),
        QStringLiteral("Não foi possível carregar os repasses. Tente de novo."), PageStateIconKind::cloudOff, m_body);
    m_failed->setObjectName(QStringLiteral("receivablesFailed"));
    QPushButton* retry = makeOutlinedButton(QStringLiteral("Tentar de novo"));
    connect(retry, &QPushButton::clicked, this, &CardReceivablesSection::load);
    m_failed->setAction(retry);
    m_body->addWidget(m_failed);
    m_nothingPending = new EmptyState(QStringLiteral("Nada a receber das maquininhas"),
        QStringLiteral("Ao registrar um pagamento no cartão escolhendo a maquininha, os repasses aparecem aqui com a "
                       "data em que caem."),
        PageStateIconKind::inbox, m_body);
    m_nothingPending->setObjectName(QStringLiteral("receivablesNothingPending"));
    m_body->addWidget(m_nothingPending);
    m_nothing = new EmptyState(QStringLiteral("Nenhum repasse"), {}, PageStateIconKind::inbox, m_body);
    m_nothing->setObjectName(QStringLiteral("receivablesNothing"));
    m_body->addWidget(m_nothing);
    m_table = new DataTable(m_body);
    // Needs m_table to exist; m_status decides whether the first column is the ticks.
    applyColumns();
    connect(m_table, &DataTable::checkToggled, this, &CardReceivablesSection::toggle);
    connect(m_table, &DataTable::headerCheckToggled, this, &CardReceivablesSection::toggleAllShown);
    m_body->addWidget(m_table);
    m_compact = new CardReceivableCompactList(m_body);
    connect(m_compact, &CardReceivableCompactList::toggled, this, &CardReceivablesSection::toggle);
    m_body->addWidget(m_compact);
    return m_body;
}

QWidget* CardReceivablesSection::buildFilters()
{
    auto* strip = new QWidget(this);
    // The chips and the buttons go on to a second line on a narrow window.
    auto* line = new FlowLayout(strip);
    line->setContentsMargins(0, 0, 0, 0);
    auto* status = new AppChipSelect(QStringLiteral("Situação"), strip);
    status->setObjectName(QStringLiteral("receivablesStatus"));
    status->setOptions({ { QStringLiteral("pending"), QStringLiteral("A receber") },
        { QStringLiteral("confirmed"), QStringLiteral("Recebidos") },
        { QStringLiteral("all"), QStringLiteral("Todos") } });
    // Set before the connection, so the starting value cannot reach chooseStatus() while m_table
    // is still null.
    status->setValue(m_status);
    connect(status, &AppChipSelect::valueChanged, this, &CardReceivablesSection::chooseStatus);
    line->addWidget(status);
    m_machine = new AppChipSelect(QStringLiteral("Maquininha"), strip);
    m_machine->setObjectName(QStringLiteral("receivablesMachine"));
    // While every machine is listed the chip reads "Maquininha".
    m_machine->setLabelWhenEmpty(true);
    connect(m_machine, &AppChipSelect::valueChanged, this, [this](const QVariant& value) {
        // "Todas" carries a null value, which becomes no filter. The filter works on the records
        // already loaded, so a redraw is enough and no request is sent. Ticks on rows it hides
        // stay in m_chosen and still count in the buttons.
        m_machineId = value.isNull() ? std::nullopt : std::optional<QString>(value.toString());
        showItems();
    });
    line->addWidget(m_machine);
    m_receive = makeFilledButton(QStringLiteral("Marcar como recebido"), strip);
    m_receive->setObjectName(QStringLiteral("receivablesReceive"));
    connect(m_receive, &QPushButton::clicked, this, &CardReceivablesSection::receive);
    line->addWidget(m_receive);
    m_anticipate = makeOutlinedButton(QStringLiteral("Antecipar"), strip);
    m_anticipate->setObjectName(QStringLiteral("receivablesAnticipate"));
    connect(m_anticipate, &QPushButton::clicked, this, &CardReceivablesSection::anticipate);
    line->addWidget(m_anticipate);
    m_hint = new QLabel(QStringLiteral("Marque os repasses na lista."), strip);
    m_hint->setProperty("textRole", QStringLiteral("muted"));
    line->addWidget(m_hint);
    return strip;
}

void CardReceivablesSection::load()
{
    // Numbered: an answer to an older request (another status) never replaces the newer list.
    const int generation = ++m_generation;
    // Drawn before the request starts, so the spinner shows and the refresh button is disabled
    // while waiting. m_items is left alone until the answer, so the header's badges keep their
    // last values meanwhile.
    m_loading = true;
    m_failedLoad = false;
    showItems();
    whileAlive(
        this, readProvider(financialApiProvider).getCardReceivables(m_status),
        [this, generation](QJsonObject answer) {
            // Example: "pending" is asked as 1, then "confirmed" as 2. When answer 1 arrives,
            // m_generation is 2 and it is dropped, with m_loading left true for request 2.
            if (generation != m_generation)
                return;
            m_items = cardReceivablesOf(answer);
            // Before showItems(), so the redraw no longer holds ticks of records this answer left
            // out.
            keepChosenOf(m_items);
            m_loading = false;
            m_failedLoad = false;
            showItems();
        },
        [this, generation](std::exception_ptr) {
            if (generation != m_generation)
                return;
            m_loading = false;
            m_failedLoad = true;
            // Without records the badges and the machine filter go too, and the buttons are
            // disabled. m_chosen is kept, so a retry that works brings back the ticks of what is
            // still listed.
            m_items.clear();
            showItems();
        });
}

void CardReceivablesSection::chooseStatus(const QVariant& value)
{
    // A cleared chip counts as "pending", the status the section starts with.
    const QString status = value.isNull() ? QStringLiteral("pending") : value.toString();
    if (status == m_status)
        return;
    m_status = status;
    // Ticks do not carry over from one status to another. m_status is set before applyColumns()
    // and load(), because both read it.
    m_chosen.clear();
    applyColumns();
    load();
}

// Redraws everything from the current state and sends no request, so it can be called after any
// change of ticks, filter, width or load.
void CardReceivablesSection::showItems()
{
    JsonList visible;
    for (const QJsonObject& item : std::as_const(m_items)) {
        if (!m_machineId || receivableMachineId(item) == *m_machineId)
            visible.append(item);
    }
    // The total covers every machine, the count only the rows shown. With pending nets of 5000 and
    // 3000 cents on two machines and one machine picked, the badges tell 8000 cents and 1
    // receivable.
    showHeaderBadges(pendingReceivablesNetCents(m_items), int(visible.size()));
    m_refresh->setEnabled(!m_loading);
    // Built from m_items and not from the visible rows; otherwise picking one machine would take
    // the others out of the choice.
    QList<AppSelectOption> machines { { QVariant(), QStringLiteral("Todas") } };
    for (const auto& [id, name] : receivableMachines(m_items))
        machines.append({ id, name });
    {
        // Without the blocker, setting the value here could emit valueChanged, whose handler calls
        // showItems() again.
        const QSignalBlocker quiet(m_machine);
        m_machine->setOptions(machines);
        m_machine->setValue(m_machineId ? QVariant(*m_machineId) : QVariant());
    }
    // "Todas" is always there, so more than 2 options means at least two machines; with one there
    // is nothing to choose.
    m_machine->setVisible(machines.size() > 2);
    // "pending" and "all" can both hold something to settle; "confirmed" cannot, so the buttons
    // and the hint are hidden there.
    const bool settling = m_status != u"confirmed";
    // Counts what would be sent, not m_chosen.size(): a tick whose record is gone or no longer
    // pending is left out.
    const int count = int(chosen().size());
    m_receive->setText(
        count > 0 ? QStringLiteral("Marcar %1 como recebido").arg(count) : QStringLiteral("Marcar como recebido"));
    for (QPushButton* action : { m_receive, m_anticipate }) {
        action->setVisible(settling);
        // receive() and anticipate() make the same two tests, so a call that gets past a disabled
        // button still does nothing.
        action->setEnabled(count > 0 && !m_acting);
    }
    m_hint->setVisible(settling && count == 0);
    // Filled even while the compact list is on view, because shownPendingIds() reads the rows from
    // the table's model.
    m_table->setRecordsKeepingCurrent(visible);
    // The title's box follows the ticks.
    m_table->view()->horizontalHeader()->viewport()->update();
    // The order matters. A failed load also leaves no rows, so failure is tested before emptiness;
    // otherwise an error would read as an empty list.
    if (m_loading)
        m_body->setCurrentIndex(0);
    else if (m_failedLoad)
        m_body->setCurrentWidget(m_failed);
    else if (visible.isEmpty())
        m_body->setCurrentWidget(m_status == u"pending" ? m_nothingPending : m_nothing);
    else if (m_narrow)
        m_body->setCurrentWidget(m_compact);
    else
        m_body->setCurrentWidget(m_table);
    // The compact list is filled only while it is in use; resizeEvent() redraws when the width
    // class changes, which fills it in time.
    if (m_narrow)
        m_compact->setRows(visible, m_chosen, settling);
}

// A narrow window lists the receivables as rows of a card rather than as a table.
void CardReceivablesSection::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Only crossing the breakpoint redraws, since a drag of the window sends many resize events.
    // m_narrow starts false, so a section first laid out narrow switches here.
    if (AppBreakpoints::isCompact(this) != m_narrow) {
        m_narrow = !m_narrow;
        showItems();
    }
}

// "a receber" with every pending receivable loaded, and the count of those shown, each only when there is one.
void CardReceivablesSection::showHeaderBadges(qint64 pendingCents, int shown)
{
    // showItems() runs on every tick, and the badges below are new widgets each time, so they are
    // built only when a number changed. Both remembered values start at -1, so a first call with 0
    // and 0 still gets through.
    if (pendingCents == m_shownPendingCents && shown == m_shownCount)
        return;
    m_shownPendingCents = pendingCents;
    m_shownCount = shown;
    QList<QWidget*> actions;
    if (pendingCents > 0) {
        auto* total = new AppBadge(QStringLiteral("a receber ") + formatCents(pendingCents), BadgeTone::gold);
        total->setObjectName(QStringLiteral("receivablesPendingTotal"));
        actions.append(total);
    }
    if (shown > 0) {
        auto* count = new CountBadge(shown, QStringLiteral("repasse"), QStringLiteral("repasses"), BadgeTone::sage);
        count->setObjectName(QStringLiteral("receivablesCount"));
        actions.append(count);
    }
    actions.append(m_refresh);
    m_header->setActions(actions);
}

// The tick column only where something can be settled; a pending receivable alone can be ticked.
void CardReceivablesSection::applyColumns()
{
    QList<DataColumn> columns;
    if (m_status != u"confirmed") {
        // Looks the id up in m_chosen whenever it is asked, so a tick needs no new columns, only a
        // redraw.
        auto tick = DataColumn::checkBoxes([this](const QJsonObject& receivable) {
            return m_chosen.contains(jsonIdAsString(receivable.value(u"id")).value_or(QString()));
        });
        tick.key = QStringLiteral("chosen");
        tick.checkable = isPendingReceivable;
        tick.headerChecked = [this] {
            // Asked at each paint of the titles: with nothing ticked, the rows need not be read.
            if (m_chosen.isEmpty())
                return Qt::Unchecked;
            const QStringList ids = shownPendingIds();
            // Counts among the rows shown, because m_chosen may also hold ticks the machine filter
            // hides. With three pending rows shown, two of them ticked, and a hidden tick, this
            // passes 2 of 3, not 3 of 3.
            const auto chosen
                = std::count_if(ids.cbegin(), ids.cend(), [this](const QString& id) { return m_chosen.contains(id); });
            return headerCheckState(chosen, ids.size());
        };
        columns.append(tick);
    }
    columns += receivableColumns();
    m_table->setColumns(columns);
}

// Reads the table's rows and not m_items, so the title's box acts on what the machine filter lets
// through.
QStringList CardReceivablesSection::shownPendingIds() const
{
    QStringList ids;
    for (const QJsonObject& row : m_table->model()->records()) {
        if (isPendingReceivable(row))
            ids.append(jsonIdAsString(row.value(u"id")).value_or(QString()));
    }
    return ids;
}

bool CardReceivablesSection::allShownPendingChosen() const
{
    const QStringList ids = shownPendingIds();
    // std::all_of is true for an empty list, so emptiness is tested apart: no pending rows does
    // not mean all are ticked.
    return !ids.isEmpty()
        && std::all_of(ids.cbegin(), ids.cend(), [this](const QString& id) { return m_chosen.contains(id); });
}

// The title's box ticks every pending receivable shown, or clears them once all are ticked.
void CardReceivablesSection::toggleAllShown()
{
    // Decided once, before the loop changes any tick. With 2 of 3 rows ticked the first click
    // ticks the third and the next clears all three. Ticks on rows hidden by the machine filter
    // are not touched.
    const bool clearing = allShownPendingChosen();
    for (const QString& id : shownPendingIds()) {
        if (clearing)
            m_chosen.remove(id);
        else
            m_chosen.insert(id);
    }
    showItems();
}

void CardReceivablesSection::toggle(const QJsonObject& receivable)
{
    const QString id = jsonIdAsString(receivable.value(u"id")).value_or(QString());
    // A record without a readable id could not be sent or found again, and a settled one has
    // nothing to settle, so neither gets a tick.
    if (id.isEmpty() || !isPendingReceivable(receivable))
        return;
    // QSet::remove returns false when the id was not there, so this one test both clears an
    // existing tick and adds a missing one.
    if (!m_chosen.remove(id))
        m_chosen.insert(id);
    showItems();
}

JsonList CardReceivablesSection::chosen() const { return chosenPendingReceivables(m_items, m_chosen); }

// Of the ticks, those of receivables still listed.
void CardReceivablesSection::keepChosenOf(const JsonList& items)
{
    if (m_chosen.isEmpty())
        return;
    QSet<QString> loaded;
    for (const QJsonObject& item : items)
        loaded.insert(jsonIdAsString(item.value(u"id")).value_or(QString()));
    // Drops ids that are no longer listed. One still listed but settled meanwhile keeps its id
    // here, and chosen() leaves it out by its status.
    m_chosen.intersect(loaded);
}

void CardReceivablesSection::receive()
{
    const JsonList picked = chosen();
    if (picked.isEmpty() || m_acting)
        return;
    // Ids, count and net come from one selection and are copied now. A reload while the dialog is
    // open may change m_items, but the dialog still sends what its text described.
    QStringList ids;
    for (const QJsonObject& item : picked)
        ids.append(jsonIdAsString(item.value(u"id")).value_or(QString()));
    const int count = int(picked.size());
    const qint64 net = receivablesNetCents(picked);
    // Shared by the sending function and the handler of the dialog's end. It is read when the
    // dialog closes, so it must be the same flag and not a copy of its value.
    const auto lost = std::make_shared<bool>(false);
    const SendReceived send = [ids, lost](QDate day) {
        return notingLostAnswer(
            readProvider(financialApiProvider).receiveCardReceivables(ids, day.toString(Qt::ISODate)), lost);
    };
    // The dialog sends the day itself; no other action starts until it is closed.
    m_acting = true;
    showItems();
    whileAlive(
        this, askReceivedDay(this, count, net, send),
        [this, lost](std::optional<QJsonObject> reply) { dialogActionEnded(reply, *lost); },
        [this](std::exception_ptr error) { dialogActionBroke(error); });
}

void CardReceivablesSection::anticipate()
{
    const JsonList picked = chosen();
    if (picked.isEmpty() || m_acting)
        return;
    // The same fixed selection as in receive(): what the dialog describes is what its sending
    // function uses.
    QStringList ids;
    for (const QJsonObject& item : picked)
        ids.append(jsonIdAsString(item.value(u"id")).value_or(QString()));
    const int count = int(picked.size());
    const qint64 net = receivablesNetCents(picked);
    const auto lost = std::make_shared<bool>(false);
    const SendAnticipation send = [ids, lost](const AnticipationResult& result) {
        return notingLostAnswer(
            readProvider(financialApiProvider)
                .anticipateCardReceivables(ids, result.landedCents, result.day.toString(Qt::ISODate), result.accountId),
            lost);
    };
    // The dialog sends the anticipation itself; no other action starts until it is closed.
    m_acting = true;
    showItems();
    // Used for both steps, the accounts and the dialog: whichever breaks, m_acting is reset and
    // the error reported.
    const auto broken = [this](std::exception_ptr error) { dialogActionBroke(error); };
    whileAlive(
        this, activeAccountsOrNone(),
        [this, send, count, net, broken, lost](JsonList accounts) {
            whileAlive(
                this, askAnticipation(this, count, net, accounts, send),
                [this, lost](std::optional<QJsonObject> reply) { dialogActionEnded(reply, *lost); }, broken);
        },
        broken);
}

// A dialog that sent its action itself closed: with what the service stored, or with nothing confirmed. Left
// after an answer that was lost, the list is read again: the receivables may have been settled meanwhile.
void CardReceivablesSection::dialogActionEnded(const std::optional<QJsonObject>& reply, bool answerLost)
{
    // Reset before branching, because each branch reaches showItems(), which enables the buttons
    // by it. A reply wins over a lost answer, as actionStored() reloads anyway. After a plain
    // cancel the ticks are kept, so the same selection can be tried again.
    m_acting = false;
    if (reply)
        actionStored(*reply);
    else if (answerLost)
        load();
    else
        showItems();
}

void CardReceivablesSection::dialogActionBroke(std::exception_ptr error)
{
    // The buttons are given back before the error is reported; the ticks stay as they were.
    m_acting = false;
    showItems();
    reportUnexpectedError(error);
}

void CardReceivablesSection::actionStored(const QJsonObject& reply)
{
    const QString message = readText(reply, u"message");
    // The service's own message is preferred; without one a short fixed text still confirms the
    // action.
    AppNotice::success(this, message.isEmpty() ? QStringLiteral("Registrado.") : message);
    // Cleared before load(), which redraws at once with the old m_items: the ticks left would
    // count the settled receivables as pending until the new answer came.
    m_chosen.clear();
    load();
}

} // namespace oravela

#include "moc_card_receivables_section.cpp"
