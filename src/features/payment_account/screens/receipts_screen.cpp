/*
 * Fills a page of balances and record lists from one main load, then adds three optional blocks in
 * a second round. m_state holds the figures and flags; the section widgets are built once, and
 * render() and renderBlocks() copy the state into them. Each load raises m_generation, and the
 * answers of side blocks and further transfer pages are dropped if it has moved on since they were
 * asked for. The withdraw, pay and anticipate dialogs lead back to load(), so a changed balance is
 * always read from the service and not worked out here.
 */
#include "features/payment_account/screens/receipts_screen.h"

#include "core/api/payment_account/payment_account_api.h"
#include "core/api/request_owner.h"
#include "core/async/load_into.h"
#include "core/async/while_alive.h"
#include "core/desktop/service_link.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/utils/after_next_frame.h"
#include "core/utils/money_text.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/loading_state.h"
#include "core/widgets/page/page_header.h"
#include "core/widgets/page/page_scaffold.h"
#include "features/payment_account/models/receipts_page_texts.h"
#include "features/payment_account/services/receipts_page_loader.h"
#include "features/payment_account/widgets/anticipate_dialog.h"
#include "features/payment_account/widgets/automatic_anticipation_card.h"
#include "features/payment_account/widgets/charge_text.h"
#include "features/payment_account/widgets/money_dialog_parts.h"
#include "features/payment_account/widgets/patient_payments_setup_state.h"
#include "features/payment_account/widgets/pay_pix_dialog.h"
#include "features/payment_account/widgets/pix_receive_dialog.h"
#include "features/payment_account/widgets/receipt_row_list.h"
#include "features/payment_account/widgets/receipts_balance_card.h"
#include "features/payment_account/widgets/receipts_rows.h"
#include "features/payment_account/widgets/receipts_section.h"
#include "features/payment_account/widgets/withdraw_dialog.h"

#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

// Ids of the row actions. Each of the two lists that use them has a single action, so their
// handlers ignore the id they receive.
const QString openChargeKey = QStringLiteral("open_charge");
const QString receiptKey = QStringLiteral("receipt");

void openReceiptsLink(QWidget* context, const QString& address)
{
    if (!openServiceLink(address))
        AppNotice::info(context, QStringLiteral("Este endereço não pôde ser aberto."));
}

} // namespace

// m_chargeId, the charge the page was opened for, is used only by the open charges block, for its
// rows and their order.
ReceiptsScreen::ReceiptsScreen(QString chargeId, QWidget* parent)
    : QWidget(parent)
    , m_chargeId(std::move(chargeId))
    , m_scaffold(new PageScaffold(this))
    , m_content(new QWidget)
{
    setObjectName(QStringLiteral("receiptsScreen"));
    // Asked before the page is made, so the figures travel and are decoded meanwhile; they are read once the
    // page is whole (the event loop does not turn in between).
    QCoro::Task<ReceiptsLoad> first = loadRequest();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scaffold);
    auto* header = new PageHeader(QStringLiteral("Recebimentos"));
    header->setSubtitle(QStringLiteral("O que já está disponível, o que ainda vai entrar e o que caiu na sua conta."));
    m_scaffold->setHeader(header);
    m_scaffold->setErrorMessage(QStringLiteral("Não foi possível carregar os recebimentos. Tente de novo."));
    // A spinner rather than rows of placeholders: the page is blocks of different shapes, and it is painted
    // all the while it waits.
    m_scaffold->setLoading(LoadingState::spinner());
    buildContent();
    m_scaffold->setScrollable(true);
    m_scaffold->setContent(m_content);
    // The task ends as soon as the load is started, not when its answer arrives. It never
    // suspends, so the captured this is not used after a wait.
    m_scaffold->setOnRefresh([this]() -> QCoro::Task<> {
        load();
        co_return;
    });
    connect(m_scaffold, &PageScaffold::retryRequested, this, &ReceiptsScreen::load);
    render();
    // The answer is attached only now, when all the widgets that loaded() goes on to update exist.
    showLoad(std::move(first));
}

ReceiptsScreen::~ReceiptsScreen() = default;

// Creates the blocks in their order on the page, and must run before the first render(), which
// uses their pointers unchecked. Whether a block is seen is settled later, in renderBlocks().
void ReceiptsScreen::buildContent()
{
    m_column = new QVBoxLayout(m_content);
    m_column->setContentsMargins(0, 0, 0, 16);
    m_column->setSpacing(24);

    m_bannerBox = new QFrame(m_content);
    m_bannerBox->setObjectName(QStringLiteral("receiptsBanner"));
    m_bannerBox->setStyleSheet(
        QStringLiteral("QFrame#receiptsBanner { background: %1; border: 1px solid %2; border-radius: 10px; }")
            .arg(appColors().gold50.name(), appColors().gold200.name()));
    auto* banner = new QVBoxLayout(m_bannerBox);
    banner->setContentsMargins(14, 10, 14, 10);
    m_banner = chargeText({}, 12, ChargeTextLook::plain, m_bannerBox);
    banner->addWidget(m_banner);
    // The banner speaks of the balance under it: a small gap, not the blocks' wider one.
    auto* top = new QVBoxLayout;
    top->setSpacing(8);
    top->addWidget(m_bannerBox);
    m_column->addLayout(top);

    m_balance = new ReceiptsBalanceCard(m_content);
    // Showing the receive dialog gives no result to act on, so unlike withdrawing and paying it
    // does not reload the page.
    connect(m_balance, &ReceiptsBalanceCard::receivePixRequested, this,
        [this] { whileAlive(this, showPixReceiveDialog(this), [] {}); });
    connect(m_balance, &ReceiptsBalanceCard::withdrawRequested, this, &ReceiptsScreen::openWithdraw);
    connect(m_balance, &ReceiptsBalanceCard::payPixRequested, this, &ReceiptsScreen::openPayPix);
    top->addWidget(m_balance);

    m_automatic = new AutomaticAnticipationCard(m_content);
    connect(m_automatic, &AutomaticAnticipationCard::changeRequested, this,
        [this](bool on) { run(toggleAutomaticAnticipation(on)); });
    m_column->addWidget(m_automatic);

    RecordAction openCharge { openChargeKey, QStringLiteral("open_in_new"),
        QStringLiteral("Abrir a cobrança do paciente") };
    // The action appears only on charges that have an address to open. The handler below asks for
    // the address again, since the row passes it the charge and not the link.
    openCharge.shownFor = [](const QJsonObject& charge) { return openChargeAddress(charge).has_value(); };
    // The row builders here read m_state.amountsHidden each time they run instead of capturing its
    // value, so rows made after the flag changes follow it.
    m_openCharges = new ReceiptsSection(QStringLiteral("Cobranças em andamento"),
        { [this](const QJsonObject& charge) { return openChargeRow(charge, m_chargeId, m_state.amountsHidden); },
            { openCharge }, QStringLiteral("text"), 2 },
        m_content);
    m_openCharges->setObjectName(QStringLiteral("receiptsOpenCharges"));
    m_openCharges->setSubtitle(QStringLiteral("O que a cobrança automática está tocando agora, com a próxima ação."));
    connect(m_openCharges->rows(), &ReceiptRowList::actionTriggered, this,
        [this](const QJsonObject& charge, const QString&) {
            if (const std::optional<QString> address = openChargeAddress(charge))
                openReceiptsLink(this, *address);
        });
    m_column->addWidget(m_openCharges);

    m_upcoming = new ReceiptsSection(QStringLiteral("A caminho"),
        { [this](const QJsonObject& day) { return upcomingDayRow(day, m_state.amountsHidden); }, {},
            QStringLiteral("anticipate"), 1 },
        m_content);
    m_upcoming->setObjectName(QStringLiteral("receiptsUpcoming"));
    m_upcoming->setEmptyText(QStringLiteral("Quando alguém pagar no cartão, a data de crédito aparece aqui."));
    connect(m_upcoming->rows(), &ReceiptRowList::actionTriggered, this,
        [this](const QJsonObject& day, const QString&) { anticipate(day); });
    m_column->addWidget(m_upcoming);

    m_splits = new ReceiptsSection(QStringLiteral("Repasses recebidos"),
        { [this](const QJsonObject& split) { return receivedSplitRow(split, m_state.amountsHidden); }, {} }, m_content);
    m_splits->setObjectName(QStringLiteral("receiptsSplits"));
    m_splits->setSubtitle(QStringLiteral("Valores que outra conta dividiu com a sua."));
    m_column->addWidget(m_splits);

    RecordAction receipt { receiptKey, QStringLiteral("receipt"), QStringLiteral("Ver comprovante") };
    // Transfers without a receipt address do not offer the action, which is why the handler opens
    // the address without testing it first.
    receipt.shownFor = [](const QJsonObject& transfer) { return !readText(transfer, u"receipt_url").isEmpty(); };
    m_transfers = new ReceiptsSection(QStringLiteral("Caiu na sua conta"),
        { [this](const QJsonObject& transfer) { return transferRow(transfer, m_state.amountsHidden); }, { receipt },
            QStringLiteral("text"), 2 },
        m_content);
    m_transfers->setObjectName(QStringLiteral("receiptsTransfers"));
    m_transfers->setSubtitle(QStringLiteral("Transferências do saldo para o seu banco."));
    m_transfers->setEmptyText(QStringLiteral("Nenhuma transferência para o banco até agora."));
    connect(m_transfers->rows(), &ReceiptRowList::actionTriggered, this,
        [this](const QJsonObject& transfer, const QString&) {
            openReceiptsLink(this, readText(transfer, u"receipt_url"));
        });
    m_more = withBusyIcon(
        makeTextButton(QStringLiteral("Carregar mais transferências"), m_transfers), QStringLiteral("expand_more"));
    m_more->setObjectName(QStringLiteral("receiptsMoreTransfers"));
    connect(m_more, &QPushButton::clicked, this, [this] { run(loadMoreTransfers()); });
    m_transfers->footer()->addWidget(m_more, 0, Qt::AlignLeft);
    m_column->addWidget(m_transfers);
    m_column->addStretch(1);
}

// Runs a task nobody waits for, tied to the life of the screen. No error handler is passed: the
// two coroutines given to it catch the failures of the requests they await and show them on the
// page.
void ReceiptsScreen::run(QCoro::Task<> task)
{
    whileAlive(this, std::move(task), [] {});
}

void ReceiptsScreen::load() { showLoad(loadRequest()); }

// Starts the load without showing anything, so the constructor can ask early and attach the answer
// later. The owner guard lasts only while the request is started; the returned task outlives it.
QCoro::Task<ReceiptsLoad> ReceiptsScreen::loadRequest()
{
    const RequestOwnerGuard owner(this);
    return fetchReceiptsLoad();
}

void ReceiptsScreen::showLoad(QCoro::Task<ReceiptsLoad> loading)
{
    // Raised before the new load is attached, so that everything still on its way for the previous
    // one is out of date from this moment, even if this load fails.
    ++m_generation;
    // The loading status is for a page with no figures yet. Once a balance is known, a reload
    // leaves the old figures on screen until the new ones replace them.
    if (!m_state.balanceCents)
        m_state.loading = true;
    loadInto(this, m_loads, std::move(loading), [this](std::exception_ptr error) { loaded(error); });
    render();
}

// Puts the result into m_state first and draws afterwards. m_loads.value() is read only without an
// error, and after a failure the optional blocks are not asked for at all.
void ReceiptsScreen::loaded(std::exception_ptr error)
{
    if (error)
        m_state.applyLoadFailure(error);
    else
        m_state.applyLoad(*m_loads.value());
    render();
    if (error)
        return;
    // The optional blocks are asked for once the figures are on screen: they come below them, and their
    // requests would otherwise hold up the ones the page waits for. A newer load asks for its own.
    afterNextFrame(this, [this, generation = m_generation] {
        if (generation != m_generation)
            return;
        const RequestOwnerGuard owner(this);
        loadSideBlocks();
    });
}

// Sends three independent requests and draws after each answer, so a slow block does not hold back
// the others.
void ReceiptsScreen::loadSideBlocks()
{
    const PaymentAccountApi& account = readProvider(paymentAccountApiProvider);
    // Copied into the handlers. If these requests belong to load 3 and a withdrawal starts load 4,
    // their answers compare 3 with 4 and are dropped. That goes for failures too, which could
    // otherwise empty a list the newer load had filled.
    const quint64 generation = m_generation;
    // These blocks are optional: a failure leaves the block out, without a word.
    const auto current = [this, generation] { return generation == m_generation; };
    whileAlive(
        this, account.getOpenPatientCharges(),
        [this, current](QJsonObject answer) {
            if (!current())
                return;
            m_state.openCharges = readList(answer, u"charges");
            renderBlocks();
        },
        [this, current](std::exception_ptr) {
            if (!current())
                return;
            // An empty list is what hides the block in renderBlocks(). Rows from an earlier load
            // are not kept beside newer figures.
            m_state.openCharges.clear();
            renderBlocks();
        });
    whileAlive(
        this, account.getReceivedSplits(),
        [this, current](QJsonObject answer) {
            if (!current())
                return;
            m_state.receivedSplits = readList(answer, u"items");
            renderBlocks();
        },
        [this, current](std::exception_ptr) {
            if (!current())
                return;
            m_state.receivedSplits.clear();
            renderBlocks();
        });
    whileAlive(
        this, account.getAutomaticAnticipation(),
        [this, current](bool on) {
            // While a change of the switch is under way this answer may predate it, and would put
            // the switch back to its old position. toggleAutomaticAnticipation() sets the value
            // itself in that case.
            if (!current() || m_state.togglingAutoAnticipation)
                return;
            m_state.autoAnticipation = on;
            renderBlocks();
        },
        [this, current](std::exception_ptr) {
            if (!current() || m_state.togglingAutoAnticipation)
                return;
            // Without a value the card is hidden, and a change cannot be asked for.
            m_state.autoAnticipation.reset();
            renderBlocks();
        });
}

QCoro::Task<> ReceiptsScreen::loadMoreTransfers()
{
    // The screen can be destroyed while the coroutine is suspended, so no member may be touched
    // after a co_await until this pointer has been checked.
    const QPointer<ReceiptsScreen> self(this);
    // Tested and set before the first co_await, so a second click cannot ask for the same offset
    // twice.
    if (m_state.loadingMoreTransfers || !m_state.transfersHasMore)
        co_return;
    const quint64 generation = m_generation;
    m_state.loadingMoreTransfers = true;
    renderBlocks();
    std::optional<QCoro::Task<ObjectWithRecords>> asking;
    {
        // The guard has to end before the co_await, as other code runs during the wait and its
        // requests are not part of this one. The optional carries the task out of the block.
        const RequestOwnerGuard owner(this);
        asking.emplace(
            readProvider(paymentAccountApiProvider).getPatientPaymentTransfers(m_state.nextTransfersOffset()));
    }
    ObjectWithRecords page;
    bool failed = false;
    try {
        auto awaitedPage = co_await std::move(*asking);
        page = std::move(awaitedPage);
    } catch (...) {
        // The failure is only noted here: m_state belongs to the screen, which has not yet been
        // checked to be alive.
        failed = true;
    }
    if (!self)
        co_return;
    // Cleared before the generations are compared, so a page dropped as out of date frees the
    // button as well.
    m_state.loadingMoreTransfers = false;
    // A page asked for before the newest load belongs to a list that load replaced.
    if (generation == m_generation) {
        try {
            if (failed)
                m_state.applyTransfersPageFailure();
            else
                m_state.applyTransfersPage(page);
        } catch (...) {
            // A page that arrives but cannot be applied is handled like one that never came.
            m_state.applyTransfersPageFailure();
        }
    }
    renderBlocks();
}

// Asks the service for the change and then shows the position it answers with, not the one that
// was clicked. If the answer is lost, a second request reads the stored position.
QCoro::Task<> ReceiptsScreen::toggleAutomaticAnticipation(bool on)
{
    const QPointer<ReceiptsScreen> self(this);
    // Nothing is sent before the present position is known, nor while another change is still
    // being answered.
    if (m_state.togglingAutoAnticipation || !m_state.autoAnticipation)
        co_return;
    // Besides shutting out a second change, the flag makes loadSideBlocks() ignore its own reading
    // of the switch until this one has ended.
    m_state.togglingAutoAnticipation = true;
    renderBlocks();
    std::exception_ptr failure;
    try {
        auto changing = readProvider(paymentAccountApiProvider).setAutomaticAnticipation(on);
        const bool answered = co_await std::move(changing);
        if (self) {
            m_state.autoAnticipation = answered;
            AppNotice::info(this,
                answered ? QStringLiteral("Antecipação automática ligada: toda venda no cartão passa a ser antecipada.")
                         : QStringLiteral("Antecipação automática desligada."));
        }
    } catch (...) {
        // Kept for later because C++ does not allow co_await inside a catch handler, and an
        // unknown outcome calls for another request.
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure && isOutcomeUnknown(failure)) {
        // The change may have been made: the switch shows what the service now says.
        AppNotice::show(this, unconfirmedSaveText(failure), AppNoticeType::warning);
        auto reading = readProvider(paymentAccountApiProvider).getAutomaticAnticipation();
        try {
            // For example, the switch is off, turning it on loses its answer, and this read
            // returns true: the switch then shows on, although the first request seemed to fail.
            // The wait is a second chance for the screen to go away, so self is checked again.
            const bool stored = co_await std::move(reading);
            if (self)
                m_state.autoAnticipation = stored;
        } catch (...) {
            // The switch keeps its place; the next load reads it again.
        }
        if (!self)
            co_return;
    } else if (failure) {
        AppNotice::info(
            this, messageFromError(failure, QStringLiteral("Não foi possível mudar a antecipação automática.")));
    }
    // Released only after the second read, so the switch stays busy until its position is settled.
    m_state.togglingAutoAnticipation = false;
    renderBlocks();
}

void ReceiptsScreen::anticipate(const QJsonObject& day)
{
    // A day is anticipated one charge at a time: its first.
    const JsonList charges = readList(day, u"charges");
    // With the amounts hidden, or with no charges in the day, no dialog opens; the same goes for a
    // first charge without a usable id.
    if (charges.isEmpty() || m_state.amountsHidden)
        return;
    const std::optional<QString> id = jsonIdAsString(charges.first().value(u"id"));
    if (!id)
        return;
    whileAlive(this, showAnticipateDialog(this, *id, readOptionalText(charges.first(), u"patient_name"), reloadHook()),
        [this](std::optional<bool> asked) { reloadOnTrue(asked); });
}

void ReceiptsScreen::openWithdraw()
{
    // Tested again at the click, although renderBlocks() also hands this permission to the balance
    // card along with the balance.
    if (!m_state.canMoveMoney())
        return;
    whileAlive(this, showWithdrawDialog(this, reloadHook()), [this](std::optional<bool> sent) { reloadOnTrue(sent); });
}

void ReceiptsScreen::openPayPix()
{
    if (!m_state.canMoveMoney())
        return;
    whileAlive(this, showPayPixDialog(this, reloadHook()), [this](std::optional<bool> paid) { reloadOnTrue(paid); });
}

void ReceiptsScreen::reloadOnTrue(std::optional<bool> moved)
{
    // Only a dialog that answered true reloads. An empty optional and a false both leave the page
    // as it is, whereas testing the optional alone would reload on false too.
    if (moved == true)
        load();
}

std::function<void()> ReceiptsScreen::reloadHook()
{
    // A money action whose answer was lost may have moved the balance: what the service holds shows at once.
    return [self = QPointer<ReceiptsScreen>(this)] {
        if (self)
            self->load();
    };
}

// Chooses one of three page statuses, the first that applies: loading, error, data. The blocks are
// updated only for data, as the other two return early.
void ReceiptsScreen::render()
{
    if (m_state.loading) {
        m_scaffold->setStatus(PageStatus::loading);
        return;
    }
    // A missing payment account is not treated as an error, even if one is stored: the page goes
    // on to the data status and shows the invitation to set the account up.
    if (!m_state.accountMissing && m_state.loadError) {
        m_scaffold->setErrorMessage(*m_state.loadError);
        m_scaffold->setStatus(PageStatus::error);
        return;
    }
    const bool missing = m_state.accountMissing;
    // Made the first time it is needed and put above the other blocks. Later calls only show or
    // hide it, so a reload that finds the account takes the invitation away.
    if (missing && !m_setup) {
        m_setup = new PatientPaymentsSetupState(
            [this] { Q_EMIT navigationRequested(QStringLiteral("/configuracoes?tab=pagamentos")); }, m_content);
        m_column->insertWidget(0, m_setup);
    }
    if (m_setup)
        m_setup->setVisible(missing);
    m_scaffold->setStatus(PageStatus::data);
    renderBlocks();
}

// Copies m_state into the blocks. The side answers, the switch and the transfer pages call it
// directly, without render(), so it works out for itself whether the blocks may be seen. Hidden
// blocks are given their values as well and are ready when they appear.
void ReceiptsScreen::renderBlocks()
{
    const bool shown = !m_state.loading && !m_state.accountMissing && !m_state.loadError;
    const bool hidden = m_state.amountsHidden;
    const std::optional<QString> banner
        = m_state.accountStatus ? accountStatusBanner(*m_state.accountStatus) : std::nullopt;
    m_banner->setText(banner.value_or(QString()));
    m_bannerBox->setVisible(shown && banner);
    m_balance->setVisible(shown);
    // An unknown balance is given as a dash, so it cannot be taken for a balance of zero.
    m_balance->setBalance(moneyFromCents(m_state.balanceCents, QStringLiteral("—"), hidden), m_state.canMoveMoney());
    m_automatic->setVisible(shown && m_state.autoAnticipation);
    // The setting can be on, off or unknown. The false used for unknown is never seen, because the
    // line above hides the card then.
    m_automatic->setState(m_state.autoAnticipation.value_or(false), m_state.togglingAutoAnticipation);
    // This block and the received splits vanish when empty. The upcoming days and the transfers
    // stay, because they have a text for the empty case.
    m_openCharges->setVisible(shown && !m_state.openCharges.isEmpty());
    m_openCharges->setRecords(openChargesInOrder(m_state.openCharges, m_chargeId));
    m_upcoming->setVisible(shown);
    m_upcoming->setSubtitle(upcomingSubtitle(m_state.upcoming, hidden));
    m_upcoming->setRecords(m_state.upcomingDays());
    m_splits->setVisible(shown && !m_state.receivedSplits.isEmpty());
    m_splits->setRecords(receivedSplitsInOrder(m_state.receivedSplits));
    m_transfers->setVisible(shown);
    m_transfers->setNotice(m_state.transfersNotice);
    m_transfers->setRecords(m_state.transfers);
    m_more->setVisible(m_state.transfersHasMore);
    // While a page is being fetched the button stays in place, disabled and busy; it goes away
    // only when there are no more transfers to ask for.
    m_more->setEnabled(!m_state.loadingMoreTransfers);
    moneyDialogButtonBusy(m_more, QStringLiteral("expand_more"), m_state.loadingMoreTransfers);
}

} // namespace oravela

#include "moc_receipts_screen.cpp"
