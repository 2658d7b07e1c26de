/*
 * Runs the whole charge of a patient: loads the entry's charges, cards and accounts, estimates the
 * costs, sends the charge and acts on those already made. ChargePatientState holds what is known;
 * handlers change it and then call a render method, which rebuilds the body or the charge list and
 * updates the rest. Work with the service runs in coroutines started by run(), which look at a
 * QPointer after a wait before touching the dialog again. Sending goes through generate() and most
 * follow-up actions through perform(); both reuse their keys after a lost answer, so that a retry
 * is the same action.
 */
#include "features/payment_account/widgets/charge_patient_dialog.h"

#include "core/api/error_texts.h"
#include "core/api/patient_charge/patient_charge_api.h"
#include "core/api/request_failure.h"
#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/diagnostics/error_message.h"
#include "core/navigation/permissions.h"
#include "core/routing/app_router.h"
#include "core/routing/route_location.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/utils/money_text.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/foundation/busy_button_icon.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/clipboard.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/notices/link_or_notice.h"
#include "core/widgets/select/app_manage_dialog.h"
#include "features/payment_account/models/patient_charge_texts.h"
#include "features/payment_account/payment_account_hooks.h"
#include "features/payment_account/services/charge_dialog_loader.h"
#include "features/payment_account/widgets/charge_collection_panel.h"
#include "features/payment_account/widgets/charge_details_dialog.h"
#include "features/payment_account/widgets/charge_form_view.h"
#include "features/payment_account/widgets/charge_simulation_card.h"
#include "features/payment_account/widgets/charge_text.h"
#include "features/payment_account/widgets/charge_tile.h"
#include "features/payments/asaas_seal.h"
#include "features/payments/card_form_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace oravela {

namespace {

// Names the notice that tellUnconfirmedCharge shows and generate withdraws, so both must use this
// constant.
const QString unconfirmedChargeTopic = QStringLiteral("unconfirmed_patient_charge");

AppDialogTitle* chargeDialogTitle()
{
    auto* title = new AppDialogTitle(QStringLiteral("Cobrança do paciente"));
    title->setNamedIcon(QStringLiteral("auto_awesome"), appColors().sage600);
    return title;
}

// The service's own message wins over the text prepared here.
QString chargeAnswerMessage(const QJsonObject& answer, const QString& fallback)
{
    const QString message = answer.value(u"message").toString();
    return message.isEmpty() ? fallback : message;
}

// Gives a request without an answer the type perform() expects: success becomes an empty object,
// and an exception passes through unchanged.
QCoro::Task<QJsonObject> chargeDialogWithoutAnswer(QCoro::Task<> request)
{
    co_await std::move(request);
    co_return QJsonObject();
}

// Stores a new card of the patient with the entry (and the account chosen, when there is one).
QCoro::Task<> storeChargeDialogCard(QJsonObject card, QString entryId, std::optional<QString> accountId)
{
    card.insert(QStringLiteral("financial_entry_id"), entryId);
    if (accountId)
        card.insert(QStringLiteral("account_id"), *accountId);
    auto stored = readProvider(patientChargeApiProvider).storePatientSavedCard(card);
    co_await std::move(stored);
}

// Moves keyboard focus to the control of the same name in a part drawn again.
void refocusChargeDialogPart(QWidget* part, const QString& focusedName)
{
    if (focusedName.isEmpty())
        return;
    // Matched by object name, as the old control is about to be deleted. If the new part has no
    // control of that name, the focus is left alone.
    if (auto* again = part->findChild<QWidget*>(focusedName))
        again->setFocus(Qt::OtherFocusReason);
}

} // namespace

// Builds the parts that stay for the dialog's life: description, amount, estimate, seal and
// buttons. The body and the list of charges are not here; the render methods put them between
// these parts.
ChargePatientDialog::ChargePatientDialog(QWidget* context, ChargePatientInputs inputs)
    : AppFormDialog(context, chargeDialogTitle(), FormDialogSizing { .requestedWidth = 460 })
    , m_inputs(std::move(inputs))
    , m_state(m_inputs.amountCents, m_inputs.paymentMethod)
{
    setObjectName(QStringLiteral("chargePatientDialog"));
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("chargePatientContent"));
    m_content = new QVBoxLayout(content);
    m_content->setContentsMargins(0, 0, 0, 0);
    m_content->setSpacing(12);
    QLabel* description = chargeText(m_inputs.description, 15, ChargeTextLook::semiBold, content);
    description->setObjectName(QStringLiteral("chargeDescription"));
    m_content->addWidget(description);
    m_content->addWidget(
        chargeText(QStringLiteral("Valor: ") + formatCents(m_inputs.amountCents), 14, ChargeTextLook::bold, content));
    m_simulationHolder = new QWidget(content);
    auto* holder = new QVBoxLayout(m_simulationHolder);
    holder->setContentsMargins(0, 0, 0, 0);
    m_simulation = new ChargeSimulationCard(m_simulationHolder);
    holder->addWidget(m_simulation);
    m_content->addWidget(m_simulationHolder);
    m_seal = new AsaasSeal(content);
    m_content->addWidget(m_seal, 0, Qt::AlignLeft);
    fields()->addFullWidthField(content);

    m_close = makeTextButton(QStringLiteral("Fechar"));
    // The dialog's answer is whether anything may have changed at the service, for the opener to
    // act on.
    connect(m_close, &QPushButton::clicked, this, [this] { closeWith(m_state.changed); });
    m_main = makeFilledButton(QStringLiteral("Iniciar cobrança"));
    m_main->setObjectName(QStringLiteral("chargeMain"));
    m_mainBusy = new BusyButtonIcon(m_main, appColors().surface);
    connect(m_main, &QPushButton::clicked, this, &ChargePatientDialog::startGenerate);
    setActions({ m_close, m_main });
    // The charge cannot be left behind while it is on its way.
    setLeaveGuard([this] { return !m_state.generating; }, {});
    // Needs all the fixed parts above, as it sets the estimate, the seal and the buttons. It runs
    // before the load, so the dialog has a body while it waits.
    render();
    run(load());
}

ChargePatientDialog::~ChargePatientDialog() = default;

// Starts a coroutine nobody waits for and ties it to the dialog. The completion handler is empty
// because each coroutine shows its own result.
void ChargePatientDialog::run(QCoro::Task<> task)
{
    whileAlive(this, std::move(task), [] {});
}

// Reads everything the dialog shows and then asks for a new estimate. It is used for the first
// load, for a retry and after actions that change the charges, and finishes only when the estimate
// has finished too.
QCoro::Task<> ChargePatientDialog::load()
{
    QPointer<ChargePatientDialog> self(this);
    const auto ticket = m_loads.begin();
    auto fetching = fetchChargeDialogData(m_inputs.entryId);
    std::optional<ChargeDialogData> data;
    std::exception_ptr failure;
    try {
        data.emplace(co_await std::move(fetching));
    } catch (...) {
        // Kept for later, since the dialog has to be checked first: it may have been closed during
        // the wait, and then nothing of it may be touched.
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        // When m_loads refuses the ticket, here or in succeed() below, the answer is dropped
        // without changing the state or drawing anything.
        if (!m_loads.fail(ticket, messageFromError(failure)))
            co_return;
        // With nothing loaded yet, the error takes the place of the form. After an earlier success
        // the loaded data is kept and only a notice appears.
        if (m_state.loading || !m_state.loadError.isEmpty()) {
            m_state.loadError = m_loads.error();
        } else {
            // What is on screen stays; the user is told it may be behind.
            tell(QStringLiteral("Não foi possível atualizar as cobranças: ") + m_loads.error());
        }
    } else if (!m_loads.succeed(ticket, *data)) {
        co_return;
    } else {
        m_state.applyLoaded(*data);
    }
    m_state.loading = false;
    render();
    // Without data there is nothing to estimate, and the failure with its retry button stays on
    // screen.
    if (!m_state.loadError.isEmpty())
        co_return;
    auto estimate = simulate();
    co_await std::move(estimate);
}

QCoro::Task<> ChargePatientDialog::simulate()
{
    QPointer<ChargePatientDialog> self(this);
    // Each call takes a new number, and an answer counts only if its number is still the latest.
    // If call 4 asks for Pix and call 5 for a boleto, a late answer to 4 finds 5 here and is
    // dropped. The number rises even when no estimate is wanted, which also cancels one on its
    // way.
    const quint64 number = ++m_state.simulationSeq;
    // The old estimate goes before the wait starts, so that it never stands beside a choice it was
    // not made for.
    m_state.simulation.reset();
    m_state.simulating = m_state.estimates();
    renderSimulation();
    if (!m_state.simulating)
        co_return;
    const std::optional<QJsonObject> account = m_state.selectedAccount();
    const std::optional<QString> accountId = account ? jsonIdAsString(account->value(u"id")) : std::nullopt;
    auto asking = readProvider(patientChargeApiProvider)
                      .simulatePatientPayment(
                          m_state.amountCents, m_state.billingType, m_state.estimateInstallments(), accountId);
    std::optional<QJsonObject> estimate;
    try {
        auto awaitedEstimate = co_await std::move(asking);
        estimate = std::move(awaitedEstimate);
    } catch (...) {
        // A failed estimate only leaves the card out: the charge itself does not depend on it.
    }
    if (!self || number != m_state.simulationSeq)
        co_return;
    // After a failure `estimate` is still empty, so the same lines end the wait in both cases.
    m_state.simulation = estimate;
    m_state.simulating = false;
    renderSimulation();
}

// The charge is taken from the form at the moment of the click; later changes to the state do not
// reach the one being sent.
void ChargePatientDialog::startGenerate() { run(generate(m_state.entryCharge())); }

// Sends one charge and follows it to its end, which is one of three. If the outcome is unknown,
// the keys are kept and a retry is offered; if it was refused, the form is released with a
// message; if it was made, the list is reloaded and the result handed over. The main button and
// the notice's retry both come through here.
QCoro::Task<> ChargePatientDialog::generate(EntryCharge charge)
{
    // Stops a second send while one is running, for instance from the notice's retry, which does
    // not pass through the disabled button.
    if (m_state.generating || !m_state.offersMainButton())
        co_return;
    QPointer<ChargePatientDialog> self(this);
    // Another choice after a lost answer is another charge, with keys of its own.
    if (m_unconfirmed && *m_unconfirmed != charge)
        m_writes.renew();
    // Cleared before the send: from here on an older retry no longer matches, and only another
    // lost answer sets it again.
    m_unconfirmed.reset();
    // This send answers for the lost one: its "Tentar de novo", pressed later, would go under keys drawn anew.
    AppNotice::withdraw(this, unconfirmedChargeTopic);
    const bool savedCard = charge.paymentMethodId.has_value();
    m_state.generating = true;
    render();
    std::optional<QCoro::Task<QJsonObject>> sending;
    {
        // The inner scope limits the guard to the start of the request; it is gone before the wait
        // below.
        const WriteActionGuard keys(m_writes);
        sending.emplace(readProvider(patientChargeApiProvider).chargeFinancialEntry(m_inputs.entryId, charge));
    }
    QJsonObject created;
    std::exception_ptr failure;
    try {
        auto awaitedCreated = co_await std::move(*sending);
        created = std::move(awaitedCreated);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure && isOutcomeUnknown(failure)) {
        // The charge may exist: the list shows what the service holds, and a retry sends the same keys.
        m_unconfirmed = charge;
        // Reported as a change although nobody knows: the opener would otherwise miss a charge
        // that was in fact made.
        m_state.changed = true;
        auto reload = load();
        co_await std::move(reload);
        if (!self)
            co_return;
        // Released only after the reload, so the user sees a possibly existing charge in the list
        // before the button works again.
        m_state.generating = false;
        render();
        tellUnconfirmedCharge(charge, failure);
        co_return;
    }
    // The outcome is known from here on, whether made or refused, so the next send is a new action
    // and gets new keys. The branch above must return before this line, or its retry could charge
    // twice.
    m_writes.renew();
    if (failure) {
        m_state.generating = false;
        render();
        // A failed request is explained in a short message; any other error goes to an error
        // notice that carries the exception.
        if (isRequestFailure(failure))
            tell(messageFromError(failure, QStringLiteral("Não foi possível gerar a cobrança.")));
        else
            AppNotice::error(this, errorNotice(QStringLiteral("Não foi possível gerar a cobrança"), failure));
        co_return;
    }
    m_state.changed = true;
    // Reloaded before the messages below, so the new charge is already in the list when the user
    // is told of it.
    auto reload = load();
    co_await std::move(reload);
    if (!self)
        co_return;
    // What follows depends on how the patient pays: a saved card needs only the result told, a
    // link is copied to be sent on, and the other types go to surface().
    if (savedCard) {
        const QString status = chargeStatus(created);
        tell(status == u"confirmed" || status == u"received" ? QStringLiteral("Pagamento aprovado no cartão salvo.")
                                                             : QStringLiteral("Cobrança enviada para o cartão salvo."));
    } else if (charge.billingType == u"link") {
        const QString address = readText(created, u"hosted_url");
        if (!address.isEmpty())
            copy(address, QStringLiteral("Link de pagamento copiado. Envie ao paciente."));
    } else {
        surface(created);
    }
    // Held until the very end, because the leave guard and the locked controls depend on it.
    m_state.generating = false;
    render();
}

// Offers to send the same charge again after a lost answer. The notice holds the charge as it was
// sent, not the form's present choices: generate() then finds it equal to m_unconfirmed and leaves
// the keys as they are. A charge that differs in any compared field would get new ones.
void ChargePatientDialog::tellUnconfirmedCharge(const EntryCharge& charge, std::exception_ptr failure)
{
    AppNoticeOptions options;
    options.actionLabel = QStringLiteral("Tentar de novo");
    options.duration = std::chrono::seconds(10);
    options.topic = unconfirmedChargeTopic;
    // The notice may outlive the dialog, hence the QPointer rather than a plain `this`.
    options.onAction = [self = QPointer<ChargePatientDialog>(this), charge] {
        // Only while that charge is still the unknown one: once sent again, its keys may be new.
        if (self && self->m_unconfirmed == charge)
            self->run(self->generate(charge));
    };
    // Not a failure: the card may have been charged, and the same keys go again.
    AppNotice::show(this, unconfirmedSaveText(failure), AppNoticeType::warning, options);
}

// Hands the user the one thing needed to pay, and the first one found wins: Pix code, then boleto
// line, then the payment page. A charge with both a Pix code and a boleto line copies only the Pix
// code. With none of them nothing happens, and the charge is still in the list.
void ChargePatientDialog::surface(const QJsonObject& charge)
{
    if (const QString pix = readText(charge, u"pix_payload"); !pix.isEmpty()) {
        copy(pix, QStringLiteral("Código Pix copiado para a área de transferência."));
        return;
    }
    if (const QString line = readText(charge, u"boleto_line"); !line.isEmpty()) {
        copy(line, QStringLiteral("Linha digitável do boleto copiada."));
        return;
    }
    // Only addresses fit for the browser leave the program.
    if (const QString address = readText(charge, u"hosted_url"); isWebAddress(address))
        openLinkOrNotice(this, address);
}

void ChargePatientDialog::copy(const QString& text, const QString& done)
{
    // The clipboard routine tells a failed copy itself.
    if (copyToClipboard(text, this))
        tell(done);
}

// The choose methods share one order: change the state, draw it, then ask for an estimate. Drawing
// first makes the choice visible at once instead of after the answer.
void ChargePatientDialog::chooseBillingType(const QString& type)
{
    m_state.billingType = type;
    render();
    run(simulate());
}

void ChargePatientDialog::chooseInstallments(int count)
{
    // Anything below 1 becomes 1, so 0 is one payment.
    m_state.installments = count < 1 ? 1 : count;
    renderBody();
    run(simulate());
}

void ChargePatientDialog::chooseCard(const std::optional<QString>& cardId)
{
    m_state.chooseCard(cardId);
    render();
    run(simulate());
}

void ChargePatientDialog::chooseAccount(const std::optional<QString>& accountId)
{
    m_state.selectedAccountId = accountId;
    render();
    run(simulate());
}

void ChargePatientDialog::setAuthorizeOnly(bool reserve)
{
    m_state.authorizeOnly = reserve;
    // The check box already shows its new state, so only the buttons are updated, and no new
    // estimate is asked for.
    renderActions();
}

// Looks up the guarantee of one charge on demand and keeps the result by charge id, from where
// renderCharges hands it to the tile.
QCoro::Task<> ChargePatientDialog::viewGuarantee(QString chargeId)
{
    QPointer<ChargePatientDialog> self(this);
    auto asking = readProvider(patientChargeApiProvider).getChargeEscrow(chargeId);
    std::optional<QJsonObject> escrow;
    std::exception_ptr failure;
    try {
        auto awaitedEscrow = co_await std::move(asking);
        escrow = std::move(awaitedEscrow);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    // Stored for an empty answer as well as for a 404: both mean that there is no guarantee, which
    // is a result to show and not a failure.
    const QJsonObject none { { QStringLiteral("status_label"), QStringLiteral("Sem garantia nesta cobrança") } };
    if (escrow) {
        m_state.escrows.insert(chargeId, escrow->isEmpty() ? none : *escrow);
    } else if (failureStatus(failure) == 404) {
        m_state.escrows.insert(chargeId, none);
    } else {
        // Not an answer about the guarantee: the button stays for another try.
        tell(messageFromError(failure, QStringLiteral("Não foi possível consultar a garantia.")));
        co_return;
    }
    renderCharges();
}

// The common path of the follow-up actions: send under the attempt's keys, note the outcome, run
// the step's hooks, reload, release the controls, draw and tell the result. The caller sets its
// busy flag beforehand and resets it in `finish`. The hooks may capture a plain `this`, because
// they run only after the check that the dialog still exists.
QCoro::Task<> ChargePatientDialog::perform(std::function<QCoro::Task<QJsonObject>()> send, ChargeDialogStep step)
{
    QPointer<ChargePatientDialog> self(this);
    std::optional<QCoro::Task<QJsonObject>> request;
    {
        // Keys belong to the attempt's name. "capture:42" pressed again after a lost answer finds
        // its earlier keys, while "capture:43" has its own.
        const WriteActionGuard keys(m_followUps.begin(step.attempt));
        // The request is passed as a function so that it is created here, under the guard. A task
        // made by the caller would have started before the keys were in force.
        request.emplace(send());
    }
    QJsonObject answer;
    std::exception_ptr failure;
    try {
        auto awaitedAnswer = co_await std::move(*request);
        answer = std::move(awaitedAnswer);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    // Called after success too, with a null pointer, so that m_followUps learns of each outcome.
    m_followUps.failed(step.attempt, failure);
    // A lost answer may hide a done action: the dialog shows what the service now holds, and the same button
    // sends the same keys again.
    const bool unknown = failure && isOutcomeUnknown(failure);
    if (!failure || unknown) {
        // Only ever turned on: a later step that changes nothing must not hide an earlier change
        // from the opener.
        m_state.changed = m_state.changed || step.changes;
        if (unknown && step.onUnknown)
            step.onUnknown();
        if (!unknown && step.onAnswer)
            step.onAnswer(answer);
        if (step.reload) {
            auto reload = load();
            co_await std::move(reload);
            if (!self)
                co_return;
        }
    }
    // Runs after success, refusal and a lost answer alike, and only after the reload, so the
    // controls are not released over old data.
    if (step.finish)
        step.finish();
    render();
    if (unknown)
        AppNotice::show(this, unconfirmedSaveText(failure), AppNoticeType::warning);
    else if (failure)
        tellRequestFailure(failure, step.fallback);
    else
        tell(step.answerSpeaks ? chargeAnswerMessage(answer, step.done) : step.done);
}

// Releases the guarantee of one charge. Only the list shows this state, so only the list is drawn
// while waiting.
QCoro::Task<> ChargePatientDialog::releaseGuarantee(QString chargeId)
{
    m_state.releasingChargeId = chargeId;
    renderCharges();
    ChargeDialogStep step { .done = QStringLiteral("Garantia liberada."),
        .fallback = QStringLiteral("Não foi possível liberar a garantia."),
        .reload = false };
    // The release is told by the answer's guarantee; the charges themselves do not change.
    step.onAnswer = [this, chargeId](const QJsonObject& answer) {
        // An answer without the guarantee leaves the known one in place.
        if (answer.value(u"escrow").isObject())
            m_state.escrows.insert(chargeId, answer.value(u"escrow").toObject());
    };
    // Whether it was released is looked up again.
    step.onUnknown = [this, chargeId] { m_state.escrows.remove(chargeId); };
    step.finish = [this] { m_state.releasingChargeId.reset(); };
    step.attempt = QStringLiteral("release:") + chargeId;
    auto performing = perform(
        [chargeId] { return readProvider(patientChargeApiProvider).releaseChargeEscrow(chargeId); }, std::move(step));
    co_await std::move(performing);
}

QCoro::Task<> ChargePatientDialog::capture(QString chargeId)
{
    // One id serves all tiles: it disables capturing everywhere and marks the tile at work, so one
    // capture runs at a time.
    m_state.capturingChargeId = chargeId;
    renderCharges();
    ChargeDialogStep step { .done = QStringLiteral("Valor capturado."),
        .fallback = QStringLiteral("Não foi possível capturar."),
        .changes = true };
    step.finish = [this] { m_state.capturingChargeId.reset(); };
    step.attempt = QStringLiteral("capture:") + chargeId;
    auto performing
        = perform([chargeId] { return readProvider(patientChargeApiProvider).captureAuthorizedCharge(chargeId); },
            std::move(step));
    co_await std::move(performing);
}

void ChargePatientDialog::showDetails(const QJsonObject& charge)
{
    const std::optional<QString> id = jsonIdAsString(charge.value(u"id"));
    // Without an id there is nothing to ask for, so the click does nothing.
    if (!id)
        return;
    auto details = readProvider(patientChargeApiProvider).getPatientChargeDetails(*id);
    // A wide dialog, sized by the program's window rather than by this narrow one.
    QWidget* over = parentWidget() ? parentWidget() : this;
    run(showChargeDetailsDialog(over, std::move(details)));
}

QCoro::Task<> ChargePatientDialog::authorizeCard(QString cardId)
{
    // Authorizing and removing share this flag, so only one card action runs at a time. It is set
    // before the first wait, and a quick second click already finds it.
    if (m_state.cardBusy)
        co_return;
    m_state.cardBusy = true;
    renderBody();
    ChargeDialogStep step { .done = QStringLiteral("Autorização registrada."),
        .fallback = QStringLiteral("Não foi possível registrar."),
        .answerSpeaks = false };
    step.finish = [this] { m_state.cardBusy = false; };
    step.attempt = QStringLiteral("authorize:") + cardId;
    auto performing = perform(
        [cardId] { return readProvider(patientChargeApiProvider).updatePatientSavedCard(cardId); }, std::move(step));
    co_await std::move(performing);
}

QCoro::Task<> ChargePatientDialog::removeCard(QString cardId)
{
    if (m_state.cardBusy)
        co_return;
    m_state.cardBusy = true;
    renderBody();
    ChargeDialogStep step { .done = QStringLiteral("Cartão removido."),
        .fallback = QStringLiteral("Não foi possível remover."),
        .answerSpeaks = false };
    // The choice falls back to a new card through the payment page.
    step.onAnswer = [this](const QJsonObject&) { m_state.selectedCardId.reset(); };
    step.finish = [this] { m_state.cardBusy = false; };
    step.attempt = QStringLiteral("remove:") + cardId;
    auto performing = perform(
        [cardId] {
            // Deleting returns no object, so it is wrapped to fit what perform() takes.
            return chargeDialogWithoutAnswer(readProvider(patientChargeApiProvider).deletePatientSavedCard(cardId));
        },
        std::move(step));
    co_await std::move(performing);
}

// Opens the card form and reads the card list again afterwards. Storing the card happens inside
// that form through `save`, so that a failure can be dealt with there.
QCoro::Task<> ChargePatientDialog::addPatientCard()
{
    QPointer<ChargePatientDialog> self(this);
    // Entry and account are copied now; the form uses the account that was chosen when it opened.
    CardFormDialog::SaveCard save = [entryId = m_inputs.entryId, accountId = m_state.selectedAccountId](
                                        QJsonObject card) { return storeChargeDialogCard(card, entryId, accountId); };
    const QString note = QStringLiteral(
        "O cartão fica salvo para este paciente. Cobrar nele exige a autorização registrada do paciente.");
    // Shared with the card form, which can thus report a lost answer in addition to its yes, no or
    // nothing.
    const auto lost = std::make_shared<bool>(false);
    auto asking = showCardFormDialog(this, std::move(save), note, lost);
    const std::optional<bool> saved = co_await std::move(asking);
    // Left after a lost answer, the card may be stored all the same: the list is read again, without a word.
    if (!self || (saved != true && !*lost))
        co_return;
    if (saved == true)
        tell(QStringLiteral("Cartão salvo. Registre a autorização do paciente para cobrar nele."));
    // Only the cards are read again, not the whole dialog, so the other choices in the form are
    // kept.
    auto reading = readProvider(patientChargeApiProvider).getFinancialEntryCards(m_inputs.entryId);
    try {
        JsonList cards = co_await std::move(reading);
        if (!self)
            co_return;
        m_state.cards = std::move(cards);
    } catch (...) {
        // The card is stored; the list shows it on the next load.
        co_return;
    }
    render();
}

QCoro::Task<> ChargePatientDialog::manageAccounts()
{
    const PaymentAccountHooks& hooks = readProvider(paymentAccountHooksProvider);
    // Without the settings tab there is nothing to open; buildForm leaves the entry out in the
    // same case.
    if (!hooks.paymentSettingsTab)
        co_return;
    QPointer<ChargePatientDialog> self(this);
    auto managing = showAppManageDialog(this, hooks.paymentSettingsTab());
    co_await std::move(managing);
    if (!self)
        co_return;
    // Accounts may have been added or changed in the meantime, and the form's list comes from the
    // load.
    auto reload = load();
    co_await std::move(reload);
}

QCoro::Task<> ChargePatientDialog::setCollectionPaused(QString chargeId, bool paused)
{
    // Locks both advancing and pausing until `finish`, as the action row has one busy flag for the
    // two.
    m_state.dunningBusy = true;
    renderBody();
    ChargeDialogStep step { .done = QStringLiteral("Cobrança atualizada."),
        .fallback = QStringLiteral("Não foi possível alterar a cobrança.") };
    step.finish = [this] { m_state.dunningBusy = false; };
    // Pausing and resuming are separate attempts, so a lost "pause:42" does not lend its keys to
    // "resume:42".
    step.attempt = (paused ? QStringLiteral("pause:") : QStringLiteral("resume:")) + chargeId;
    auto performing = perform(
        [chargeId, paused] { return readProvider(patientChargeApiProvider).setChargeDunningPaused(chargeId, paused); },
        std::move(step));
    co_await std::move(performing);
}

// Runs the collection's next step now. `nextStep` is not sent to the service; it only makes the
// attempt's name distinct for each step.
QCoro::Task<> ChargePatientDialog::advanceCollection(QString chargeId, QString nextStep)
{
    m_state.dunningBusy = true;
    renderBody();
    ChargeDialogStep step { .done = QStringLiteral("Ação executada."),
        .fallback = QStringLiteral("Não foi possível antecipar a cobrança."),
        .changes = true };
    step.finish = [this] { m_state.dunningBusy = false; };
    // Once the step it ran shows done, advancing again is another action.
    step.attempt = QStringLiteral("advance:") + chargeId + u':' + nextStep;
    auto performing = perform(
        [chargeId] { return readProvider(patientChargeApiProvider).advanceChargeDunning(chargeId); }, std::move(step));
    co_await std::move(performing);
}

void ChargePatientDialog::openInReceipts(const QString& chargeId)
{
    AppRouter& router = readProvider(appRouterProvider);
    // Closed before the move to the other page, with the same answer the close button gives. The
    // router is fetched first, so nothing more is needed from the dialog afterwards.
    closeWith(m_state.changed);
    router.go(QStringLiteral("/recebimentos?charge=") + encodeQueryComponent(chargeId));
}

// Draws everything from the state. Callers that know what changed use the narrower methods
// instead, which leave the rest of the dialog untouched.
void ChargePatientDialog::render()
{
    renderBody();
    renderSimulation();
    renderCharges();
    renderActions();
}

// Replaces the middle part with the one the state calls for, in this order: spinner, load failure,
// running collection, form. A whole new widget is built each time, so nothing in it may hold state
// of its own.
void ChargePatientDialog::renderBody()
{
    QWidget* focused = focusWidget();
    // Remembered before the old body is hidden, as hiding takes the focus away. Focus outside the
    // body, say on the close button, gives an empty name and is not moved.
    const QString focusedName = focused && m_body && m_body->isAncestorOf(focused) ? focused->objectName() : QString();
    QWidget* body = nullptr;
    if (m_state.loading) {
        body = new QWidget;
        auto* centred = new QHBoxLayout(body);
        centred->setContentsMargins(0, 16, 0, 16);
        centred->addStretch(1);
        centred->addWidget(new BusySpinner(28, appColors().sage600, body));
        centred->addStretch(1);
    } else if (!m_state.loadError.isEmpty()) {
        body = buildLoadFailure();
    } else if (const std::optional<QJsonObject> active = m_state.activeCharge()) {
        body = buildPanel(*active);
    } else {
        body = buildForm();
    }
    // Parts that named themselves, such as "chargeForm", keep their name; the spinner's widget has
    // none and gets the general one.
    body->setObjectName(body->objectName().isEmpty() ? QStringLiteral("chargeBody") : body->objectName());
    // The old part may be the one whose signal led here: it goes once that signal is done.
    if (m_body) {
        m_content->removeWidget(m_body);
        // Hidden at once, because deleteLater() acts only when control is back in the event loop
        // and both bodies would be visible until then.
        m_body->hide();
        m_body->deleteLater();
    }
    m_body = body;
    QWidget* content = m_content->parentWidget();
    body->setParent(content);
    // Position 2 is right after the description (0) and the amount (1). A fixed line added above
    // must raise this number.
    m_content->insertWidget(2, body);
    body->show();
    refocusChargeDialogPart(body, focusedName);
    updateSizing();
}

QWidget* ChargePatientDialog::buildLoadFailure()
{
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("chargeLoadFailure"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 8, 0, 8);
    QLabel* reason = chargeText(
        QStringLiteral("Não foi possível carregar as cobranças: ") + m_state.loadError, 14, ChargeTextLook::plain, box);
    reason->setProperty("textRole", QStringLiteral("danger"));
    column->addWidget(reason);
    QPushButton* retry = makeOutlinedButton(QStringLiteral("Tentar de novo"), box);
    retry->setIcon(themedIcon(u"refresh", appColors().sage700));
    connect(retry, &QPushButton::clicked, this, [this] {
        // renderBody looks at `loading` before `loadError`, so the spinner replaces the failure
        // although its text is still set. load() also reads that flag to show another failure in
        // the same place.
        m_state.loading = true;
        render();
        run(load());
    });
    column->addWidget(retry, 0, Qt::AlignLeft);
    return box;
}

// Builds the panel for the active charge, copying the id and the flags into its handlers, as the
// charge passed in is only a reference.
QWidget* ChargePatientDialog::buildPanel(const QJsonObject& charge)
{
    const QString id = jsonIdAsString(charge.value(u"id")).value_or(QString());
    const QJsonObject dunning = readMap(charge, u"dunning");
    const bool paused = dunning.value(u"paused").toBool();
    const QJsonObject next = readMap(dunning, u"next");
    // Label and time together identify the step: the same action planned for another time gives
    // another name, and so another attempt in advanceCollection.
    const QString nextStep = readText(next, u"label") + u'@' + readText(next, u"at");
    ChargeDunningActions::Inputs actions;
    actions.busy = m_state.dunningBusy;
    actions.onAdvance = [this, id, nextStep] { run(advanceCollection(id, nextStep)); };
    // Asks for the opposite of what is drawn, as an explicit value. Sending it twice therefore
    // ends in the same state, which a bare switch would not.
    actions.onTogglePause = [this, id, paused] { run(setCollectionPaused(id, !paused)); };
    actions.onOpenInReceipts = [this, id] { openInReceipts(id); };
    return new ChargeCollectionPanel(charge, std::move(actions));
}

// Connects the form to the dialog. ChargeFormView calls these without checking, so each must be
// set; only the manage entry is optional.
QWidget* ChargePatientDialog::buildForm()
{
    ChargeFormView::Inputs inputs;
    inputs.onBillingType = [this](const QString& type) { chooseBillingType(type); };
    inputs.onAuthorizeOnly = [this](bool reserve) { setAuthorizeOnly(reserve); };
    inputs.onInstallments = [this](int count) { chooseInstallments(count); };
    inputs.onCard = [this](const std::optional<QString>& id) { chooseCard(id); };
    inputs.onAccount = [this](const std::optional<QString>& id) { chooseAccount(id); };
    inputs.onAddCard = [this] { run(addPatientCard()); };
    inputs.onAuthorizeCard = [this](const QString& id) { run(authorizeCard(id)); };
    inputs.onRemoveCard = [this](const QString& id) { run(removeCard(id)); };
    if (readProvider(paymentAccountHooksProvider).paymentSettingsTab)
        inputs.manageAccounts = AppSelectManage { [this] { run(manageAccounts()); },
            hasTenantPermission(readProvider(authProvider).user(), QStringLiteral("financial.write")),
            QStringLiteral("Gerenciar contas de pagamento") };
    return new ChargeFormView(m_state, std::move(inputs));
}

// Updates the estimate card, and shows it only beside the form: the first condition mirrors the
// case in which renderBody picks buildForm.
void ChargePatientDialog::renderSimulation()
{
    const bool formShown = !m_state.loading && m_state.loadError.isEmpty() && !m_state.activeCharge();
    m_simulation->setEstimate(m_state.simulation, m_state.simulating);
    m_simulationHolder->setVisible(formShown && m_state.estimates());
    // The seal depends on the account and not on the form, so it also shows beside a running
    // collection.
    m_seal->setVisible(!m_state.loading && m_state.selectedAccountIsAsaas());
    updateSizing();
}

// Rebuilds the list of the other charges; the active one has its own panel and is not repeated
// here.
void ChargePatientDialog::renderCharges()
{
    if (m_charges) {
        m_content->removeWidget(m_charges);
        m_charges->hide();
        m_charges->deleteLater();
        // Cleared at once, because the return below may leave the dialog without a list and the
        // next call must not touch the old one.
        m_charges = nullptr;
    }
    const JsonList others = m_state.otherCharges();
    if (m_state.loading || others.isEmpty()) {
        updateSizing();
        return;
    }
    QWidget* content = m_content->parentWidget();
    m_charges = new QWidget(content);
    m_charges->setObjectName(QStringLiteral("chargeList"));
    auto* column = new QVBoxLayout(m_charges);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(new DividerLine(m_charges));
    column->addWidget(chargeText(QStringLiteral("Cobranças geradas"), 13, ChargeTextLook::muted, m_charges));
    for (const QJsonObject& charge : others) {
        const QString id = jsonIdAsString(charge.value(u"id")).value_or(QString());
        ChargeTile::Inputs inputs;
        if (m_state.escrows.contains(id))
            inputs.escrow = m_state.escrows.value(id);
        // With charge 42 being captured, every tile gets `captureBusy` but only the tile of 42
        // gets `capturingThis`. The release flags work the same way.
        inputs.captureBusy = m_state.capturingChargeId.has_value();
        inputs.capturingThis = m_state.capturingChargeId == id;
        inputs.releaseBusy = m_state.releasingChargeId.has_value();
        inputs.releasingThis = m_state.releasingChargeId == id;
        inputs.onCopy = [this](const QString& text, const QString& done) { copy(text, done); };
        inputs.onOpen = [this](const QString& address) { openLinkOrNotice(this, address); };
        inputs.onViewGuarantee = [this, id] { run(viewGuarantee(id)); };
        inputs.onReleaseGuarantee = [this, id] { run(releaseGuarantee(id)); };
        inputs.onCapture = [this, id] { run(capture(id)); };
        // The charge is captured by value, since the tile outlives the local list it comes from.
        inputs.onDetails = [this, charge] { showDetails(charge); };
        column->addWidget(new ChargeTile(charge, std::move(inputs), m_charges));
    }
    // Below the form and the estimate, above the provider's line.
    m_content->insertWidget(m_content->indexOf(m_seal), m_charges);
    m_charges->show();
    updateSizing();
}

void ChargePatientDialog::renderActions()
{
    m_close->setEnabled(!m_state.generating);
    m_main->setVisible(m_state.offersMainButton());
    m_main->setEnabled(m_state.mainButtonEnabled());
    m_main->setText(m_state.mainButtonLabel());
    m_mainBusy->setBusy(m_state.generating);
    // While busy the icon belongs to m_mainBusy, so the normal one is put back only afterwards.
    if (!m_state.generating)
        m_main->setIcon(themedIcon(u"bolt", appColors().surface));
}

void ChargePatientDialog::tell(const QString& text) { AppNotice::show(this, text, AppNoticeType::info); }

// Tells a failed request and lets everything else go on as an exception, out of perform() and its
// caller to the task started by run(). The pointer must not be null.
void ChargePatientDialog::tellRequestFailure(std::exception_ptr error, const QString& fallback)
{
    if (!isRequestFailure(error))
        std::rethrow_exception(error);
    tell(messageFromError(error, fallback));
}

QCoro::Task<std::optional<bool>> showChargePatientDialog(QWidget* context, ChargePatientInputs inputs)
{
    auto* dialog = new ChargePatientDialog(context, std::move(inputs));
    auto running = runAppDialog(dialog, chargePatientDialogKey);
    const std::optional<QVariant> answer = co_await std::move(running);
    // No answer, or an invalid one, means that the dialog did not close through its own buttons,
    // and the caller gets nullopt instead of a guess. Otherwise the value is whether something
    // changed.
    if (!answer || !answer->isValid())
        co_return std::nullopt;
    co_return answer->toBool();
}

// Takes the dialog's inputs from a financial entry, with a replacement for each value that is
// missing.
ChargePatientInputs ChargePatientInputs::ofEntry(const QJsonObject& entry, bool withPaymentMethod)
{
    ChargePatientInputs inputs;
    inputs.entryId = jsonIdAsString(entry.value(u"id")).value_or(QString());
    const QString description = readText(entry, u"description");
    inputs.description = description.isEmpty() ? QStringLiteral("Cobrança") : description;
    std::optional<qint64> open = jsonWholePart(entry.value(u"remaining_amount_cents"));
    // The full amount is used only if the remaining one is missing or unreadable. An entry of
    // 12000 with 5000 remaining is charged 5000, and a remaining 0 stays 0, because the optional
    // then holds a value.
    if (!open)
        open = jsonWholePart(entry.value(u"amount_cents"));
    inputs.amountCents = open.value_or(0);
    if (withPaymentMethod)
        inputs.paymentMethod = readOptionalText(entry, u"payment_method");
    return inputs;
}

} // namespace oravela

#include "moc_charge_patient_dialog.cpp"
