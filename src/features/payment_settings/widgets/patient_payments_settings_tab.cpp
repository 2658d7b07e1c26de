/*
 * Builds the page on which a clinic connects, opens, renames and removes its payment accounts,
 * with the cards that depend on them. load fetches configuration and routing rules and hands the
 * outcome to loaded, which stores them, redraws if they changed and schedules the next readiness
 * poll. render picks the page state, while renderContent rebuilds the cards from m_config and
 * m_rules. Changes go through runChange, or through dialogs that send for themselves, and a
 * success leads to a new load. m_busy keeps two runChange calls from overlapping and locks the
 * registered controls meanwhile.
 */
#include "features/payment_settings/widgets/patient_payments_settings_tab.h"

#include "core/api/patient_payment_settings/patient_payment_settings_api.h"
#include "core/async/load_into.h"
#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/desktop/service_link.h"
#include "core/diagnostics/error_message.h"
#include "core/navigation/permissions.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/time/app_clock.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/app_surface_card.h"
#include "core/widgets/data/status_badge.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/empty_state.h"
#include "core/widgets/page/loading_state.h"
#include "core/widgets/page/page_header.h"
#include "core/widgets/page/page_scaffold.h"
#include "features/payment_settings/models/patient_payments_rules.h"
#include "features/payment_settings/widgets/account_name_dialog.h"
#include "features/payment_settings/widgets/api_key_connect_dialog.h"
#include "features/payment_settings/widgets/asaas_documents_dialog.h"
#include "features/payment_settings/widgets/asaas_readiness_indicator.h"
#include "features/payment_settings/widgets/open_account_dialog.h"
#include "features/payment_settings/widgets/outflow_confirmation_card.h"
#include "features/payment_settings/widgets/patient_payments_statement_card.h"
#include "features/payment_settings/widgets/payment_offer_row.h"
#include "features/payment_settings/widgets/payment_preferences_card.h"
#include "features/payment_settings/widgets/payment_routing_card.h"
#include "features/payment_settings/widgets/payment_settings_parts.h"
#include "features/payment_settings/widgets/payment_webhook_card.h"
#include "features/payments/asaas_seal.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QVariant>

#include <memory>

namespace oravela {

namespace {

// Returns both replies or throws, so the page never gets a configuration without its rules. If
// both requests fail, the configuration's error is the one passed on.
QCoro::Task<PatientPaymentsLoad> fetchPatientPaymentsLoad()
{
    const PatientPaymentSettingsApi& api = readProvider(patientPaymentSettingsApiProvider);
    // Both requests run together; each is awaited before a failure is passed on.
    QCoro::Task<QJsonObject> configTask = api.getPatientPaymentConfig();
    QCoro::Task<JsonList> rulesTask = api.getPatientPaymentRoutingRules();
    PatientPaymentsLoad load;
    // The error is kept here instead of leaving the function at once, so the second task is still
    // awaited after the first one failed.
    std::exception_ptr failure;
    try {
        auto awaitedConfig = co_await std::move(configTask);
        load.config = std::move(awaitedConfig);
    } catch (...) {
        failure = std::current_exception();
    }
    try {
        auto awaitedRules = co_await std::move(rulesTask);
        load.rules = std::move(awaitedRules);
    } catch (...) {
        if (!failure)
            failure = std::current_exception();
    }
    if (failure)
        std::rethrow_exception(failure);
    co_return load;
}

// An id that cannot be turned into text becomes an empty string, so callers need no check for a
// missing value.
QString accountId(const QJsonObject& account) { return jsonIdAsString(account.value(u"id")).value_or(QString()); }

// Removing an account asks for the delete action on "financial", apart from the "financial.write"
// permission that opens the page. A user may therefore see the rename button without the remove
// one.
bool mayDeletePayments()
{
    return canTenantAction(readProvider(authProvider).user(), QStringLiteral("financial"), QStringLiteral("delete"));
}

} // namespace

PatientPaymentsSettingsTab::PatientPaymentsSettingsTab(QWidget* parent)
    : QWidget(parent)
    , m_scaffold(new PageScaffold(this))
    , m_content(new QWidget)
{
    setObjectName(QStringLiteral("patientPaymentsSettingsTab"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scaffold);
    auto* header = new PageHeader(QStringLiteral("Cobrança de pacientes"));
    auto* refresh = new AppIconButton(AppIconKind::refresh, QStringLiteral("Atualizar"), header);
    refresh->setObjectName(QStringLiteral("patientPaymentsRefresh"));
    connect(refresh, &QAbstractButton::clicked, this, &PatientPaymentsSettingsTab::load);
    // The header outlives the redraws of the cards, so this button is registered once, here.
    lockedWhileBusy(refresh);
    header->setActions({ refresh });
    m_scaffold->setHeader(header);
    m_column = new QVBoxLayout(m_content);
    m_column->setContentsMargins(0, 0, 0, 16);
    m_column->setSpacing(16);
    // The stretch stays last, because renderContent inserts its blocks before it; it takes up the
    // spare height and keeps the cards at the top.
    m_column->addStretch(1);
    m_scaffold->setScrollable(true);
    m_scaffold->setContent(m_content);
    m_scaffold->setLoading(LoadingState::cards(2));
    m_scaffold->setErrorMessage(QStringLiteral("Não foi possível carregar a configuração de pagamentos."));
    // The callback finishes as soon as the load has started; it does not wait for the data.
    m_scaffold->setOnRefresh([this]() -> QCoro::Task<> {
        load();
        co_return;
    });
    connect(m_scaffold, &PageScaffold::retryRequested, this, &PatientPaymentsSettingsTab::load);
    // A change of user or permissions switches between the locked page and the normal one without
    // a new request. The header must be set before this, since render uses it.
    connect(&readProvider(authProvider), &AuthNotifier::changed, this, &PatientPaymentsSettingsTab::render);
    render();
}

PatientPaymentsSettingsTab::~PatientPaymentsSettingsTab() = default;

// The first request waits until the tab is first shown. Later shows do not read again, and neither
// does the first one if load has already run by another way.
void PatientPaymentsSettingsTab::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_started)
        return;
    m_started = true;
    load();
}

bool PatientPaymentsSettingsTab::canManage() const
{
    return hasTenantPermission(readProvider(authProvider).user(), QStringLiteral("financial.write"));
}

// Used by the first show, the refresh and retry actions, the poll timer and finished changes.
void PatientPaymentsSettingsTab::load()
{
    m_started = true;
    // The loading state is for a page with nothing to show yet. Once a configuration was read, a
    // reload leaves the current cards on screen.
    if (!m_hasConfig)
        m_loading = true;
    m_error = false;
    loadInto(this, m_loads, fetchPatientPaymentsLoad(), [this](std::exception_ptr error) { loaded(error); });
    render();
}

// On failure m_config and m_rules keep their last values, though the page switches to the error
// state. Polling is scheduled in both cases, so a later poll can bring the page back without a
// click.
void PatientPaymentsSettingsTab::loaded(std::exception_ptr error)
{
    if (error) {
        m_error = true;
    } else {
        m_config = m_loads.value()->config;
        m_rules = m_loads.value()->rules;
        // A readiness look comes every few seconds: redrawing unchanged cards would close the list the user
        // has open and take the focus away.
        const bool unchanged = m_hasConfig && m_config == m_drawnConfig && m_rules == m_drawnRules;
        // Set after the comparison above: on the first load it is still false there, so the cards
        // are drawn even when both replies equal the empty initial copies.
        m_hasConfig = true;
        if (!unchanged)
            renderContent();
    }
    m_loading = false;
    render();
    scheduleReadinessPoll();
}

// Keeps one pending timer at most and limits how often an unchanged readiness is asked about. The
// chain is load, loaded, this method, timer, load.
void PatientPaymentsSettingsTab::scheduleReadinessPoll()
{
    // Dropping the old timer first means a manual refresh replaces the pending poll instead of
    // adding a second chain.
    m_pollTimer.reset();
    m_pollDelay.reset();
    const ReadinessPoll poll = readinessPollOf(configAccounts(m_config));
    // A new signature means the readiness moved on, so the count starts again. With the same
    // signature it grows by one per scheduled poll, and once it reaches maxReadinessPolls no timer
    // is started, not even after a manual refresh.
    if (poll.signature != m_pollSignature) {
        m_pollSignature = poll.signature;
        m_pollCount = 0;
    }
    // Without a delay there is nothing to wait for, and m_pollDelay stays empty.
    if (!poll.delaySeconds || m_pollCount >= maxReadinessPolls)
        return;
    ++m_pollCount;
    m_pollDelay = poll.delaySeconds;
    // The timer fires once; the next one is started when the load it triggers has ended.
    m_pollTimer
        = readProvider(appClockProvider).start(std::chrono::seconds(*poll.delaySeconds), TimerRepeat::once, [this] {
              load();
          });
}

// Merges fields into m_config without drawing. m_drawnConfig is left alone, so the next load
// compares its reply with what is on screen, and a redraw before that already uses the merged
// values.
void PatientPaymentsSettingsTab::keepAccepted(const QJsonObject& fields)
{
    for (auto field = fields.begin(); field != fields.end(); ++field)
        m_config.insert(field.key(), field.value());
}

// Registers a control to be disabled during a change and returns it, so the call can sit inside
// addWidget. The control takes the current state at once: one created while a change is running
// starts disabled.
QWidget* PatientPaymentsSettingsTab::lockedWhileBusy(QWidget* control)
{
    m_busyLocked.append(control);
    control->setEnabled(!m_busy);
    return control;
}

void PatientPaymentsSettingsTab::setBusy(bool busy)
{
    m_busy = busy;
    // The entries are QPointers, which turn null when a redraw deletes their button, so the list
    // may hold dead entries but no dangling ones.
    for (const QPointer<QWidget>& control : std::as_const(m_busyLocked)) {
        if (control)
            control->setEnabled(!busy);
    }
    m_busyLocked.removeAll(nullptr);
}

// Runs one change at a time: lock the controls, await the change, then reload or report the error,
// and unlock. A call made while another change is running is dropped, not queued.
void PatientPaymentsSettingsTab::runChange(std::function<QCoro::Task<>()> change, QString failureContext)
{
    if (m_busy)
        return;
    setBusy(true);
    // The lambda captures nothing and takes what it needs as parameters. Those are stored in the
    // coroutine frame and outlive this function, as does the change function, whose own captures
    // must last until its task ends.
    auto run = [](QPointer<PatientPaymentsSettingsTab> self, std::function<QCoro::Task<>()> change,
                   QString context) -> QCoro::Task<> {
        try {
            auto sending = change();
            co_await std::move(sending);
            if (self)
                self->load();
        } catch (...) {
            if (self) {
                const std::exception_ptr error = std::current_exception();
                AppNotice::info(self, errorNotice(context, error));
                // The controls go back to what the service holds; when the answer was lost, the change may
                // have been made, so that is read again.
                self->renderContent();
                if (isOutcomeUnknown(error))
                    self->load();
            }
        }
        // Comes after the redraw in the failure path: buttons created there start disabled,
        // because m_busy is still set, and are enabled here.
        if (self)
            self->setBusy(false);
    };
    whileAlive(this, run(this, std::move(change), std::move(failureContext)), [] {});
}

// Chooses the page state and leaves the cards alone. Permission is checked first, so a user
// without it sees the locked page even while loading or after an error.
void PatientPaymentsSettingsTab::render()
{
    if (!canManage()) {
        auto* locked = new EmptyState(QStringLiteral("Acesso restrito"),
            QStringLiteral("Somente quem gerencia o financeiro pode configurar os gateways de cobrança."));
        locked->setIconName(QStringLiteral("lock"));
        m_scaffold->setEmptyState(locked);
        m_scaffold->header()->setVisible(false);
        m_scaffold->setStatus(PageStatus::empty);
        return;
    }
    // The refresh button lives in the header and disappears with it; in the error state the
    // scaffold's retry signal leads to load instead.
    m_scaffold->header()->setVisible(!m_loading && !m_error);
    if (m_loading)
        m_scaffold->setStatus(PageStatus::loading);
    else if (m_error)
        m_scaffold->setStatus(PageStatus::error);
    else
        m_scaffold->setStatus(PageStatus::data);
}

// Deletes and rebuilds the two stateless blocks and puts the kept cards back between them. It
// reads only stored data, so it can also undo a control the user moved when the change behind it
// failed.
void PatientPaymentsSettingsTab::renderContent()
{
    delete m_cards;
    delete m_after;
    // Deleting the blocks destroyed their buttons and left null entries in the list.
    m_busyLocked.removeAll(nullptr);
    // Records what is on screen, so loaded can tell whether a new reply needs a redraw.
    m_drawnConfig = m_config;
    m_drawnRules = m_rules;
    // Everything in a block is a child of one widget, so deleting that widget on the next redraw
    // removes its cards together.
    const auto block = [this] {
        auto* widget = new QWidget(m_content);
        auto* column = new QVBoxLayout(widget);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(16);
        return std::pair { widget, column };
    };
    const auto [cards, column] = block();
    m_cards = cards;
    column->addWidget(buildIntro(cards));
    column->addWidget(accountsCard(cards));
    column->addWidget(addAccountCard(cards));
    m_column->insertWidget(0, cards);
    const bool connected = !connectedConfigAccounts(m_config).isEmpty();
    keepAccountCards(connected);
    const auto [after, afterColumn] = block();
    m_after = after;
    if (connected) {
        afterColumn->addWidget(buildPaymentPreferencesCard(*this, after));
        afterColumn->addWidget(buildPaymentRoutingCard(*this, after));
    }
    // The webhook card does not depend on a connected account; its builder may return null, and
    // then nothing is added.
    if (QWidget* webhooks = buildPaymentWebhookCard(m_config, after))
        afterColumn->addWidget(webhooks);
    // The statement and outflow cards keep their own state across loads, between the blocks drawn again.
    m_column->insertWidget(m_column->indexOf(cards) + 1, after);
    // Each insertion goes directly after the first block and pushes the earlier ones down.
    // Starting from cards, after, the outflow card gives cards, outflow, after, and the statement
    // then gives cards, statement, outflow, after.
    if (m_outflow)
        m_column->insertWidget(m_column->indexOf(cards) + 1, m_outflow);
    if (m_statement)
        m_column->insertWidget(m_column->indexOf(cards) + 1, m_statement);
    // Made inside a page already shown: they show with it.
    for (QWidget* block : { cards, after })
        block->show();
}

// Creates the two cards when the first account is connected and drops them when none is left. The
// pointers are cleared after deletion, because renderContent tests them and a later connection
// must create new cards.
void PatientPaymentsSettingsTab::keepAccountCards(bool connected)
{
    if (!connected) {
        delete m_statement;
        delete m_outflow;
        m_statement = nullptr;
        m_outflow = nullptr;
        return;
    }
    if (!m_statement) {
        // Gives the statement card a way to reload the page; the guarded pointer makes the
        // callback do nothing once the tab is gone.
        m_statement = new PatientPaymentsStatementCard(m_content, [self = QPointer(this)]() -> QCoro::Task<> {
            if (self)
                self->load();
            co_return;
        });
    }
    // Creating this card starts its own read of the contacts, so keeping it across redraws saves
    // that request and preserves half-typed contacts.
    if (!m_outflow)
        m_outflow = new OutflowConfirmationCard(m_content);
}

QWidget* PatientPaymentsSettingsTab::buildIntro(QWidget* parent)
{
    auto* intro = new QWidget(parent);
    auto* column = new QVBoxLayout(intro);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(mutedPaymentText(QStringLiteral("Aqui a clínica recebe dos pacientes por Pix, boleto e cartão. "
                                                      "Escolha a conta que recebe por padrão e, se precisar, uma "
                                                      "conta diferente para um paciente ou procedimento específico."),
        13, intro));
    column->addWidget(new AsaasSeal(intro), 0, Qt::AlignLeft);
    return intro;
}

QWidget* PatientPaymentsSettingsTab::accountsCard(QWidget* parent)
{
    const PaymentSettingsCard card = makePaymentSettingsCard(parent);
    card.card->setObjectName(QStringLiteral("patientPaymentsAccounts"));
    card.column->addWidget(paymentCardTitle(
        QStringLiteral("account_balance_wallet"), QStringLiteral("Contas conectadas"), card.column->parentWidget()));
    const JsonList accounts = configAccounts(m_config);
    if (accounts.isEmpty()) {
        card.column->addWidget(
            mutedPaymentText(QStringLiteral("Nenhuma conta conectada. Adicione uma abaixo para começar a cobrar."), 14,
                card.column->parentWidget()));
    }
    for (const QJsonObject& account : accounts)
        card.column->addWidget(accountTile(account, card.column->parentWidget()));
    return card.card;
}

// Builds one row of the list. The handlers capture a copy of the account, so they keep working on
// the account they were drawn for even if m_config is replaced meanwhile.
QWidget* PatientPaymentsSettingsTab::accountTile(const QJsonObject& account, QWidget* parent)
{
    auto* tile = new QWidget(parent);
    tile->setObjectName(QStringLiteral("paymentAccountTile"));
    // deleteAccount finds the tile again by this property together with the object name, so the
    // two must change together.
    tile->setProperty("accountId", accountId(account));
    auto* row = new QHBoxLayout(tile);
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(12);
    const bool connected = isConnectedAccount(account);
    const QString provider = readText(account, u"provider");
    row->addWidget(paymentIcon(provider == u"mercado_pago" ? QStringLiteral("payments") : QStringLiteral("bolt"),
                       connected ? currentAccent().primary : appColors().inkMuted, 20, tile),
        0, Qt::AlignTop);

    auto* texts = new QWidget(tile);
    auto* column = new QVBoxLayout(texts);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto* titleLine = new QWidget(texts);
    auto* titleRow = new QHBoxLayout(titleLine);
    titleRow->setContentsMargins(0, 0, 0, 0);
    titleRow->setSpacing(8);
    const QString label = readText(account, u"label");
    auto* name = new ElidedLabel(label.isEmpty() ? QStringLiteral("—") : label, titleLine);
    name->setObjectName(QStringLiteral("paymentAccountName"));
    QFont bold = name->font();
    bold.setWeight(QFont::DemiBold);
    name->setFont(bold);
    titleRow->addWidget(name);
    const bool isDefault = account.value(u"is_default").toBool(false);
    if (isDefault)
        titleRow->addWidget(new StatusBadge(QStringLiteral("Padrão"), BadgeTone::sage, {}, titleLine));
    titleRow->addStretch(1);
    column->addWidget(titleLine);
    QString details = readText(account, u"provider_label") + QStringLiteral(" · ")
        + paymentEnvironmentLabel(readText(account, u"environment"));
    if (!connected)
        details += QStringLiteral(" · desconectada");
    column->addWidget(mutedPaymentText(details, 12, texts));
    const QJsonValue readiness = account.value(u"readiness");
    // Readiness is drawn for Asaas accounts whose reply carries a readiness object;
    // manageDocuments makes the same test on the object before it opens the dialog.
    if (provider == u"asaas" && readiness.isObject()) {
        auto* indicator = new AsaasReadinessIndicator(readiness.toObject(), texts);
        connect(indicator, &AsaasReadinessIndicator::manageRequested, this,
            [this, account] { whileAlive(this, manageDocuments(account), [] {}); });
        column->addWidget(indicator);
    }
    row->addWidget(texts, 1);

    // A disconnected account cannot be made the default here, and the current default needs no
    // such button.
    if (connected && !isDefault) {
        auto* makeDefault = new AppIconButton(AppIconKind::add, QStringLiteral("Tornar padrão"), tile);
        makeDefault->setIconName(QStringLiteral("star_outline"));
        connect(makeDefault, &QAbstractButton::clicked, this, [this, account] { setDefault(account); });
        row->addWidget(lockedWhileBusy(makeDefault), 0, Qt::AlignTop);
    }
    auto* renameButton = new AppIconButton(AppIconKind::add, QStringLiteral("Renomear"), tile);
    renameButton->setIconName(QStringLiteral("edit"));
    connect(
        renameButton, &QAbstractButton::clicked, this, [this, account] { whileAlive(this, rename(account), [] {}); });
    row->addWidget(lockedWhileBusy(renameButton), 0, Qt::AlignTop);
    if (mayDeletePayments()) {
        auto* remove = new AppIconButton(AppIconKind::add, QStringLiteral("Remover"), tile);
        remove->setIconName(QStringLiteral("delete"));
        remove->setIconColor(appColors().danger);
        connect(remove, &QAbstractButton::clicked, this,
            [this, account] { whileAlive(this, deleteAccount(account), [] {}); });
        row->addWidget(lockedWhileBusy(remove), 0, Qt::AlignTop);
    }
    return tile;
}

// Sends the flag with an empty label, as this action has no new name to give. The badge moves when
// the reload after the change redraws the list.
void PatientPaymentsSettingsTab::setDefault(const QJsonObject& account)
{
    const QString id = accountId(account);
    runChange([id]() -> QCoro::Task<> {
        const PatientPaymentSettingsApi& api = readProvider(patientPaymentSettingsApiProvider);
        const std::optional<QString> noLabel;
        const std::optional<bool> isDefault = true;
        co_await api.updatePatientPaymentAccount(id, noLabel, isDefault);
    });
}

QCoro::Task<> PatientPaymentsSettingsTab::rename(QJsonObject account)
{
    QPointer self(this);
    // Refuses to open the dialog during a running change. The rename does not go through
    // runChange, so it does not set m_busy itself.
    if (m_busy)
        co_return;
    // The dialog sends the new name itself, so it stays open until the service took it.
    const auto id = accountId(account);
    const QString label = readText(account, u"label");
    const FormDialogEnd end = co_await showAccountNameDialog(this, id, label);
    // Left after a lost answer, the account may carry the new name: the list shows what the service holds.
    if (self && end != FormDialogEnd::left)
        load();
}

QCoro::Task<> PatientPaymentsSettingsTab::deleteAccount(QJsonObject account)
{
    QPointer self(this);
    const ConfirmOptions question { QStringLiteral("Remover conta de pagamento"),
        QStringLiteral("As credenciais serão removidas e esta conta deixa de gerar novas cobranças. As cobranças já "
                       "emitidas continuam válidas. Continuar?"),
        QStringLiteral("Remover"), QStringLiteral("Cancelar"), true };
    const bool confirmed = co_await confirmAction(this, question);
    // m_busy is tested after the question, since another change may have started while it was
    // open.
    if (!self || !confirmed || m_busy)
        co_return;
    const QString id = accountId(account);
    // The id is copied into the change, which does not depend on the tile or the account object
    // any longer. The tab itself is reached through a guarded pointer, because it may close before
    // the service answers.
    runChange(
        [id, self]() -> QCoro::Task<> {
            co_await readProvider(patientPaymentSettingsApiProvider).deletePatientPaymentAccount(id);
            if (!self)
                co_return;
            // Gone at once: its buttons, live again before the reload lands, would remove it a second time.
            for (QWidget* tile : self->findChildren<QWidget*>(QStringLiteral("paymentAccountTile"))) {
                if (tile->property("accountId").toString() == id)
                    tile->hide();
            }
            AppNotice::info(self, QStringLiteral("Conta removida."));
        },
        QStringLiteral("Erro ao remover"));
}

// An account without a usable id or a readiness object opens nothing. Once the dialog ends the
// page is read again whatever was done there, because the documents may have changed the
// readiness.
QCoro::Task<> PatientPaymentsSettingsTab::manageDocuments(QJsonObject account)
{
    QPointer self(this);
    const std::optional<QString> id = optionalText(account.value(u"id"));
    const QJsonValue readiness = account.value(u"readiness");
    if (!id || !readiness.isObject())
        co_return;
    const QJsonObject readinessFields = readiness.toObject();
    co_await showAsaasDocumentsDialog(this, *id, readinessFields);
    if (self)
        load();
}

QWidget* PatientPaymentsSettingsTab::addAccountCard(QWidget* parent)
{
    const PaymentSettingsCard card = makePaymentSettingsCard(parent);
    QWidget* inside = card.column->parentWidget();
    card.column->addWidget(
        paymentCardTitle(QStringLiteral("account_balance_wallet"), QStringLiteral("Receber de pacientes"), inside));
    // A missing onboarding map or flag counts as unavailable.
    const bool available = readMap(m_config, u"onboarding").value(u"available").toBool(false);
    auto* open = makeFilledButton(QStringLiteral("Abrir conta"));
    open->setObjectName(QStringLiteral("patientPaymentsOpenAccount"));
    open->setIcon(themedIcon(u"add", appColors().surface));
    connect(open, &QPushButton::clicked, this, [this] { whileAlive(this, openAccount(), [] {}); });
    card.column->addWidget(new PaymentOfferRow(open, QStringLiteral("rocket_launch"),
        QStringLiteral("Abra sua conta de recebimento aqui mesmo: Pix, boleto e cartão no nome da clínica, sem sair do "
                       "sistema e sem criar conta em outro lugar. O dinheiro cai direto para você."),
        inside));
    lockedWhileBusy(open);
    if (!available) {
        open->setEnabled(false);
        // Taken off the list again, or the end of the next change would enable a button that must
        // stay disabled.
        m_busyLocked.removeAll(open);
        card.column->addWidget(
            mutedPaymentText(QStringLiteral("Indisponível no momento. Fale com o suporte."), 12, inside));
    }
    card.column->addWidget(new DividerLine(inside));
    auto* connectButton = makeOutlinedButton(QStringLiteral("Conectar minha conta"));
    connectButton->setObjectName(QStringLiteral("patientPaymentsConnect"));
    connectButton->setIcon(themedIcon(u"vpn_key", currentAccent().primary));
    connect(connectButton, &QPushButton::clicked, this, [this] { whileAlive(this, connectApiKey(), [] {}); });
    card.column->addWidget(new PaymentOfferRow(connectButton, QStringLiteral("vpn_key"),
        QStringLiteral("Já tem conta Asaas? conecte a sua pela chave de API — cobrança, extrato e transferências "
                       "funcionam igual. Só a confirmação de pagamento depende de você colar a URL de webhook no "
                       "painel do Asaas (aparece aqui embaixo depois de conectar)."),
        inside));
    lockedWhileBusy(connectButton);
    return card.card;
}

// An accepted opening reloads and shows the notice; a lost answer reloads without claiming
// success; a plain cancel does neither.
QCoro::Task<> PatientPaymentsSettingsTab::openAccount()
{
    QPointer self(this);
    const QJsonObject prefill = readMap(readMap(m_config, u"onboarding"), u"prefill");
    // Shared with the dialog, which can report a lost answer through it beside its plain true or
    // false result.
    const auto lost = std::make_shared<bool>(false);
    const bool opened = co_await showOpenAccountDialog(this, prefill, lost);
    // Left after a lost answer, the account may be open: the accounts read again tell.
    if (self && !opened && *lost)
        load();
    if (!self || !opened)
        co_return;
    load();
    AppNotice::info(this,
        QStringLiteral("Conta aberta. Falta o Asaas conferir os documentos do titular — o passo a passo está no "
                       "cartão da conta."));
}

QCoro::Task<> PatientPaymentsSettingsTab::connectApiKey()
{
    QPointer self(this);
    const auto lost = std::make_shared<bool>(false);
    const bool connected = co_await showApiKeyConnectDialog(this, lost);
    // Reloads after a connection or a lost answer, when the account may exist on the service; a
    // cancelled dialog costs no request.
    if (self && (connected || *lost))
        load();
}

} // namespace oravela

#include "moc_patient_payments_settings_tab.cpp"
