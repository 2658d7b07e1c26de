/*
 * Builds the form for one received amount, previews how it is spread over the patient's open
 * charges, and sends it to the service. The amount text, the ticked charges and the credit switch
 * feed allocation(), from which the preview, the request body and the receipt choice are all
 * derived. Payment method and destination drive a second chain: the method decides which
 * destinations are listed, and the destination decides which card fields appear. Accounts and
 * machines arrive asynchronously, so the destination list is filled again when they do. Saving
 * runs in a coroutine that reports on the parent widget rather than on the dialog.
 */
#include "features/payments/receive_patient_payment_dialog.h"

#include "core/api/financial_register/financial_register_api.h"
#include "core/api/patient_record/patient_record_api.h"
#include "core/async/while_alive.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/time/clinic_clock.h"
#include "core/time/service_instant.h"
#include "core/utils/app_masks.h"
#include "core/utils/payment_methods.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/form_dialog_end.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_date_field.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/fields/form_validation.h"
#include "core/widgets/fields/input_formatter_binding.h"
#include "core/widgets/fields/text_area_lines.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/select/app_select_field.h"
#include "domain/financial/financial_entry.h"
#include "features/payments/models/payment_split.h"
#include "features/payments/models/register_payment_draft.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace oravela {

namespace {

QString receiveMoney(qint64 cents) { return formatFinancialCents(cents); }

// Credit below one cent leaves the sentence about credit out. The print action needs both an entry
// to print and a callback; with either missing, a plain notice is shown.
void announcePatientReceipt(QWidget* context, qint64 credit, const std::optional<QString>& receiptEntry,
    const ReceivePatientPaymentDialog::PrintReceipt& onPrint)
{
    const QString notice = credit < 1
        ? QStringLiteral("Pagamento registrado.")
        : QStringLiteral("Pagamento registrado. Ficou %1 de crédito.").arg(receiveMoney(credit));
    if (!receiptEntry || !onPrint) {
        AppNotice::success(context, notice);
        return;
    }
    AppNoticeOptions options;
    options.actionLabel = QStringLiteral("Imprimir recibo");
    // The id is copied into the action because the button may be pressed long after this call and
    // its reference parameters are gone.
    options.onAction = [onPrint, id = *receiptEntry] { onPrint(id); };
    options.duration = std::chrono::seconds(8);
    AppNotice::success(context, notice, options);
}

// Parameters are taken by value so that the coroutine frame owns them across the await. A failed
// request is not caught here: it passes through the task to whoever awaits it.
QCoro::Task<> sendPatientReceipt(QString patientId, QJsonObject body, std::optional<QString> receiptEntry,
    ReceivePatientPaymentDialog::PrintReceipt onPrint, QPointer<QWidget> noticeContext)
{
    const QJsonObject reply = co_await readProvider(patientRecordApiProvider).receivePatientPayment(patientId, body);
    // By now the service has answered, so a vanished context costs only the notice, not the
    // payment.
    if (!noticeContext)
        co_return;
    // The credit shown is the one the service reports, not the dialog's preview; a reply without a
    // readable figure counts as 0.
    announcePatientReceipt(
        noticeContext, jsonWholePart(reply.value(u"credit_cents")).value_or(0), receiptEntry, onPrint);
}

QCoro::Task<PaymentReferences> loadReceiveReferences()
{
    const FinancialRegisterApi& api = readProvider(financialRegisterApiProvider);
    // QCoro tasks start when they are called, so both requests are under way before the first
    // await and the wait is that of the slower one. If either fails the exception leaves the
    // coroutine and no half-filled result is returned.
    QCoro::Task<JsonList> accounts = api.getBankAccounts(true);
    QCoro::Task<JsonList> machines = api.getCardMachines(true);
    PaymentReferences loaded;
    auto awaitedAccounts = co_await std::move(accounts);
    loaded.accounts = std::move(awaitedAccounts);
    auto awaitedMachines = co_await std::move(machines);
    loaded.machines = std::move(awaitedMachines);
    co_return loaded;
}

QString chargeSubtitle(const QJsonObject& entry)
{
    QStringList parts;
    const QJsonObject appointment = readMap(entry, u"appointment");
    // A null start (an appointment not yet placed) gives way to the due day, as a missing one does.
    const QJsonValue start = appointment.value(u"starts_at");
    // The day comes from the appointment's start or, without one, from the due date. If the value
    // picked does not read as a day, the creation moment is tried; if that fails too, the subtitle
    // simply has no date.
    std::optional<QDate> day
        = serviceClinicDay(start.isNull() || start.isUndefined() ? entry.value(u"due_date") : start);
    if (!day)
        day = serviceClinicDay(entry.value(u"created_at"));
    if (day)
        parts.append(financialDateText(*day));
    // Any status other than completed, a missing one included, reads as not carried out.
    parts.append(appointment.value(u"status").toString() == u"completed" ? QStringLiteral("Realizado")
                                                                         : QStringLiteral("Não realizado"));
    parts.append(QStringLiteral("Em aberto ") + receiveMoney(patientOpenCents(entry)));
    return parts.join(QStringLiteral(" · "));
}

} // namespace

// Members are initialised in the order the class declares them. m_chosen is computed from m_open,
// so m_open must stay declared before it.
ReceivePatientPaymentDialog::ReceivePatientPaymentDialog(
    QWidget* context, QString patientId, const JsonList& entries, PrintReceipt onPrint)
    : AppFormDialog(context, QStringLiteral("Receber valor"), FormDialogSizing { 820, 1100 })
    , m_patientId(std::move(patientId))
    , m_open(receivableEntriesInOrder(entries))
    , m_chosen(initiallyChosenEntries(m_open, readProvider(clinicClockProvider).now()))
    , m_onPrint(std::move(onPrint))
    , m_paidAt(financialToday())
{
    setObjectName(QStringLiteral("receivePatientPaymentDialog"));
    // The payment fields connect the amount to refresh(), which uses the switch, the list and the
    // credit label made by addAllocationSection(). The amount must therefore not be changed
    // between these two calls.
    addPaymentFields();
    addAllocationSection();
    m_notes = new QPlainTextEdit;
    m_notes->setObjectName(QStringLiteral("receiveNotes"));
    keepTextAreaLines(m_notes, 1, 3);
    fields()->addFullWidthField(new AppFieldFrame(QStringLiteral("Observações (opcional)"), m_notes));

    QPushButton* cancel = makeTextButton(QStringLiteral("Cancelar"));
    m_submit = makeFilledButton(QStringLiteral("Confirmar recebimento"));
    m_submit->setObjectName(QStringLiteral("receive-submit"));
    connect(cancel, &QPushButton::clicked, this, [this] { closeWith(false); });
    connect(m_submit, &QPushButton::clicked, this, &ReceivePatientPaymentDialog::submit);
    setActions({ cancel, m_submit });
    m_saveAction = new SaveAction(this, m_submit, QStringLiteral("Erro ao receber"));
    m_saveAction->lockWhileSaving({ cancel, fields() });
    // The words in place of the spinner, which would otherwise be drawn over them.
    m_saveAction->setSavingLabel(QStringLiteral("Registrando..."));
    // Both calls need the finished form: the first fills the preview for an empty amount, the
    // second rewrites the destination field at once and again when the lists arrive.
    refresh();
    loadReferences();
}

ReceivePatientPaymentDialog::~ReceivePatientPaymentDialog() = default;

qint64 ReceivePatientPaymentDialog::amountCents() const
{
    // Text that does not parse, such as an empty field, counts as 0, which the amount's validator
    // rejects.
    return AppMasks::parseCurrencyCents(m_amount->text()).value_or(0);
}

// Computed afresh on each call and never stored, so preview and request cannot drift apart. With
// the credit switch on the list is empty, whatever charges are ticked; the ticks are kept and
// count again once it is off.
QList<PatientAllocation> ReceivePatientPaymentDialog::allocation() const
{
    return m_asCredit->isChecked() ? QList<PatientAllocation>() : allocateInOrder(m_open, m_chosen, amountCents());
}

// What the allocation leaves over: 10000 received with parts of 6000 and 2500 gives 1500. In
// credit mode nothing is subtracted and the whole amount remains.
qint64 ReceivePatientPaymentDialog::creditCents() const
{
    qint64 credit = amountCents();
    for (const PatientAllocation& part : allocation())
        credit -= part.cents;
    return credit;
}

void ReceivePatientPaymentDialog::addPaymentFields()
{
    m_amount = new QLineEdit;
    m_amount->setObjectName(QStringLiteral("receive-amount"));
    m_amount->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    installInputFormatter(m_amount, AppMasks::currency());
    auto* amountFrame = new AppFieldFrame(QStringLiteral("Valor recebido (R$) *"), m_amount);
    amountFrame->setValidator([this]() -> std::optional<QString> {
        return amountCents() < 1 ? std::optional<QString>(QStringLiteral("Informe o valor")) : std::nullopt;
    });
    connect(m_amount, &QLineEdit::textChanged, this, &ReceivePatientPaymentDialog::refresh);
    fields()->addField(amountFrame);

    auto* date = new AppDateField(QStringLiteral("Data do pagamento"));
    date->setObjectName(QStringLiteral("receiveDate"));
    // Payments received since the program's first year may still be booked, never one still to come.
    date->setLimits(QDate(2020, 1, 1), m_paidAt);
    // A payment always has a day: the end shows the calendar, not a clear button.
    date->setClearable(false);
    date->setValue(m_paidAt);
    // An invalid day is not stored; the field is put back to the last valid one, so m_paidAt
    // always holds a day for the request.
    connect(date, &AppDateField::valueChanged, this, [this, date](QDate day) {
        if (day.isValid())
            m_paidAt = day;
        else
            date->setValue(m_paidAt);
    });
    fields()->addField(date);

    m_methodField = new AppSelectField(QStringLiteral("Forma de pagamento"));
    m_methodField->setObjectName(QStringLiteral("receiveMethod"));
    QList<AppSelectOption> methods;
    for (const PaymentMethod& method : paymentMethods(PaymentMethodSet::patientReceipt))
        methods.append({ method.key, method.label });
    m_methodField->setOptions(methods);
    // Set before the signal is connected: chooseMethod() writes to m_installmentsField, which is
    // still null at this point.
    m_methodField->setValue(m_method);
    connect(m_methodField, &AppSelectField::valueChanged, this, &ReceivePatientPaymentDialog::chooseMethod);
    fields()->addField(m_methodField);

    // Created without a label because fillDestinations() sets one that fits the payment method.
    m_destinationField = new AppSelectField(QString());
    m_destinationField->setObjectName(QStringLiteral("receiveDestination"));
    // The validator looks at m_destination, not at the value it is given, so chooseDestination()
    // has to keep that member in step with the field.
    m_destinationField->setValidator([this](const QVariant&) -> std::optional<QString> {
        return m_destination ? std::nullopt : std::optional<QString>(QStringLiteral("Escolha onde o pagamento entrou"));
    });
    connect(m_destinationField, &AppSelectField::valueChanged, this, &ReceivePatientPaymentDialog::chooseDestination);
    fields()->addField(m_destinationField);
    m_retry = makeTextButton(QStringLiteral("Tentar novamente"));
    m_retry->hide();
    connect(m_retry, &QPushButton::clicked, this, &ReceivePatientPaymentDialog::loadReferences);
    fields()->addFullWidthField(m_retry);

    m_brand = new AppSelectField(QStringLiteral("Bandeira"));
    // The "Não informada" option carries a null value, stored as no brand at all, and the request
    // then omits the key. The rate below works the same way.
    connect(m_brand, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        m_cardBrand = value.isNull() ? std::nullopt : std::optional<QString>(value.toString());
    });
    fields()->addField(m_brand);
    m_rate = new AppSelectField(QStringLiteral("Condição / taxa"));
    connect(m_rate, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        m_rateLabel = value.isNull() ? std::nullopt : std::optional<QString>(value.toString());
    });
    fields()->addField(m_rate);
    m_installmentsField = new AppSelectField(QStringLiteral("Parcelas"));
    QList<AppSelectOption> counts;
    for (int count = 1; count <= 18; ++count)
        counts.append({ count, QStringLiteral("%1x").arg(count) });
    m_installmentsField->setOptions(counts);
    m_installmentsField->setValue(1);
    connect(m_installmentsField, &AppSelectField::valueChanged, this,
        [this](const QVariant& value) { m_installments = value.isNull() ? 1 : value.toInt(); });
    fields()->addField(m_installmentsField);
    // These two calls write to the destination, brand, rate and instalment fields, so they come
    // after all of them exist. The lists are still empty here and only the placeholder option is
    // offered.
    fillDestinations();
    showCardFields();
}

// Adds one row per open charge, in the order of m_open. The allocation labels are appended in that
// same order, and refresh() pairs them with the charges by index, so a charge without a label
// would shift the rest.
void ReceivePatientPaymentDialog::addAllocationSection()
{
    auto* section = new QWidget;
    auto* layout = new QVBoxLayout(section);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* modeRow = new QHBoxLayout;
    modeRow->addWidget(new QLabel(QStringLiteral("Abater cobranças em aberto"), section));
    m_asCredit = new AppSwitch(section);
    m_asCredit->setObjectName(QStringLiteral("receiveAsCredit"));
    m_asCredit->setCheckable(true);
    connect(m_asCredit, &AppSwitch::toggled, this, &ReceivePatientPaymentDialog::refresh);
    modeRow->addWidget(m_asCredit);
    modeRow->addWidget(new QLabel(QStringLiteral("Deixar como crédito"), section));
    modeRow->addStretch(1);
    layout->addLayout(modeRow);

    m_entries = new QWidget(section);
    auto* list = new QVBoxLayout(m_entries);
    list->setContentsMargins(0, 0, 0, 0);
    auto* intro = new QLabel(m_open.isEmpty()
            ? QStringLiteral("Este paciente não tem cobrança em aberto. O valor fica de crédito.")
            : QStringLiteral("Marque o que este pagamento abate. A ordem é: realizadas primeiro, das mais antigas; a "
                             "última que couber fica parcial."),
        m_entries);
    intro->setWordWrap(true);
    intro->setProperty("textRole", QStringLiteral("muted"));
    list->addWidget(intro);
    for (const QJsonObject& entry : std::as_const(m_open)) {
        const QString id = financialEntryId(entry).value_or(QString());
        auto* row = new QWidget(m_entries);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        auto* check = new QCheckBox(row);
        check->setObjectName(QStringLiteral("receiveEntry-") + id);
        // Ticked before the signal is connected. Otherwise toggled would call refresh() while
        // m_credit is still null and the later rows have no label yet.
        check->setChecked(m_chosen.contains(id));
        // Only the set of ids changes here. The order in which charges are paid comes from m_open,
        // so the order of ticking has no effect.
        connect(check, &QCheckBox::toggled, this, [this, id](bool on) {
            if (on)
                m_chosen.insert(id);
            else
                m_chosen.remove(id);
            refresh();
        });
        line->addWidget(check);
        auto* texts = new QVBoxLayout;
        const QString description = readText(entry, u"description");
        texts->addWidget(new ElidedLabel(description.isEmpty() ? QStringLiteral("Cobrança") : description, row));
        auto* subtitle = new QLabel(chargeSubtitle(entry), row);
        subtitle->setTextFormat(Qt::PlainText);
        subtitle->setProperty("textRole", QStringLiteral("muted"));
        texts->addWidget(subtitle);
        line->addLayout(texts, 1);
        auto* allocated = new QLabel(row);
        allocated->setTextFormat(Qt::PlainText);
        allocated->setObjectName(QStringLiteral("receiveAllocation-") + id);
        allocated->setStyleSheet(QStringLiteral("font-weight: 600;"));
        line->addWidget(allocated);
        m_allocationLabels.append(allocated);
        list->addWidget(row);
    }
    layout->addWidget(m_entries);
    m_credit = new QLabel(section);
    m_credit->setObjectName(QStringLiteral("receive-credit-preview"));
    m_credit->setStyleSheet(QStringLiteral("color: %1; font-weight: 600;").arg(appColors().sage700.name()));
    layout->addWidget(m_credit);
    fields()->addFullWidthField(section);
}

// Runs once from the constructor and again from the retry button. Hiding that button for the time
// of the load keeps a second click from starting another one.
void ReceivePatientPaymentDialog::loadReferences()
{
    m_referencesState = ReferencesState::loading;
    m_retry->hide();
    // Redrawn in the loading state, which clears the failure hint of an earlier attempt.
    fillDestinations();
    whileAlive(
        this, loadReceiveReferences(),
        [this](PaymentReferences loaded) {
            m_accounts = loaded.accounts;
            m_machines = loaded.machines;
            m_referencesState = ReferencesState::loaded;
            // The card fields are refreshed as well, since brands and rates are looked up in the
            // machines just stored. The failure path leaves the machines as they were and needs
            // only the new hint.
            fillDestinations();
            showCardFields();
        },
        [this](std::exception_ptr) {
            // Said as a failure, never as "no account registered"; nothing can be sent without a destination.
            m_referencesState = ReferencesState::failed;
            m_retry->show();
            fillDestinations();
        });
}

void ReceivePatientPaymentDialog::chooseMethod(const QVariant& value)
{
    m_method = value.isNull() ? QStringLiteral("pix") : value.toString();
    // A machine is offered only for card methods. Were the old choice kept, going from card to pix
    // would still send a card_machine_id. Brand, rate and instalments go with it, as they describe
    // the card payment being dropped.
    m_destination.reset();
    m_cardBrand.reset();
    m_rateLabel.reset();
    m_installments = 1;
    m_installmentsField->setValue(1);
    fillDestinations();
    showCardFields();
}

void ReceivePatientPaymentDialog::chooseDestination(const QVariant& value)
{
    m_destination = value.isNull() ? std::nullopt : std::optional<QString>(value.toString());
    // Brand and rate belong to the machine chosen before and may not exist on the new one. The
    // method is unchanged, so the destination options need no rebuilding.
    m_cardBrand.reset();
    m_rateLabel.reset();
    showCardFields();
}

// One field offers two kinds of record, so each value carries a prefix: machine 7 becomes "m:7"
// and account 7 becomes "b:7". Without it equal ids would clash, and body() could not tell which
// key to send. Accounts are listed for every method, machines only for cards.
void ReceivePatientPaymentDialog::fillDestinations()
{
    const bool card = isCardPaymentMethod(m_method);
    m_destinationField->frame()->setLabel(
        card ? QStringLiteral("Maquininha ou conta *") : QStringLiteral("Conta de destino *"));
    QList<AppSelectOption> options { { QVariant(), QStringLiteral("Selecione") } };
    if (card) {
        for (const QJsonObject& machine : std::as_const(m_machines)) {
            const QString name = readText(machine, u"name");
            options.append({ QString(u"m:" + jsonIdAsString(machine.value(u"id")).value_or(QString())),
                name.isEmpty() ? QStringLiteral("Maquininha") : name });
        }
    }
    for (const QJsonObject& account : std::as_const(m_accounts)) {
        const QString name = readText(account, u"name");
        options.append({ QString(u"b:" + jsonIdAsString(account.value(u"id")).value_or(QString())),
            name.isEmpty() ? QStringLiteral("Conta") : name });
    }
    m_destinationField->setOptions(options);
    // The choice is written back from m_destination after the options are replaced, with null
    // selecting the "Selecione" entry.
    m_destinationField->setValue(m_destination ? QVariant(*m_destination) : QVariant());
    QString hint;
    // No hint is given while loading, because empty lists do not yet mean that nothing is
    // registered.
    if (m_referencesState == ReferencesState::failed)
        hint = QStringLiteral("Não foi possível carregar as contas e maquininhas.");
    else if (m_referencesState == ReferencesState::loaded && m_accounts.isEmpty() && m_machines.isEmpty())
        hint = QStringLiteral(
            "Nenhuma conta cadastrada. Cadastre em Financeiro › Configurações › Contas (basta o nome).");
    m_destinationField->setHelperText(hint, 3);
}

// Fills and shows the fields that depend on the chosen machine. With an account, or nothing, as
// destination no machine id is set, so there are no brands or rates to offer.
void ReceivePatientPaymentDialog::showCardFields()
{
    const bool card = isCardPaymentMethod(m_method);
    PaymentSplit split;
    split.method = m_method;
    if (m_destination && m_destination->startsWith(u"m:"))
        split.cardMachineId = m_destination->mid(2);
    const std::optional<QJsonObject> machine = splitMachineOf(split, m_machines);
    const JsonList brands = machine ? machineBrands(*machine) : JsonList();
    const QStringList labels = machine ? machineRateLabels(*machine) : QStringList();
    QList<AppSelectOption> brandOptions { { QVariant(), QStringLiteral("Não informada") } };
    for (const QJsonObject& brand : brands)
        brandOptions.append({ readText(brand, u"name"), readText(brand, u"name") });
    m_brand->setOptions(brandOptions);
    m_brand->setValue(m_cardBrand ? QVariant(*m_cardBrand) : QVariant());
    m_brand->setVisible(card && !brands.isEmpty());
    QList<AppSelectOption> rateOptions { { QVariant(), QStringLiteral("Não informada") } };
    for (const QString& label : labels)
        rateOptions.append({ label, label });
    m_rate->setOptions(rateOptions);
    m_rate->setValue(m_rateLabel ? QVariant(*m_rateLabel) : QVariant());
    // Brand and rate are alternatives: the rate is offered only for a machine that lists no
    // brands.
    m_rate->setVisible(card && brands.isEmpty() && !labels.isEmpty());
    // Instalments depend on the method alone, so they also show when a credit card payment goes
    // straight to an account.
    m_installmentsField->setVisible(m_method == u"credit_card");
}

// Redraws the preview after each change of amount, switch or tick. It reads all its inputs again
// and holds no state of its own, so it can be called at any time once the form is built.
void ReceivePatientPaymentDialog::refresh()
{
    const QList<PatientAllocation> parts = allocation();
    m_entries->setVisible(!m_asCredit->isChecked());
    for (int index = 0; index < m_open.size(); ++index) {
        const QString id = financialEntryId(m_open.at(index)).value_or(QString());
        const auto found
            = std::find_if(parts.begin(), parts.end(), [&id](const PatientAllocation& p) { return p.entryId == id; });
        QString text;
        // A charge open at 8000 that receives 5000 shows "Parcial" with the 5000; receiving all
        // 8000 shows "Quita". A charge the amount does not reach gets an empty text, which also
        // wipes an earlier one.
        if (found != parts.end())
            text = found->cents < patientOpenCents(m_open.at(index))
                ? QStringLiteral("Parcial ") + receiveMoney(found->cents)
                : QStringLiteral("Quita");
        m_allocationLabels.at(index)->setText(text);
    }
    const qint64 credit = creditCents();
    // The line appears only when something is left over, so an empty amount or a fully used one
    // shows nothing.
    m_credit->setVisible(amountCents() > 0 && credit > 0);
    m_credit->setText(QStringLiteral("Fica de crédito do paciente: ") + receiveMoney(credit));
}

// Builds the request from the current form state. Optional keys are left out rather than sent as
// null or empty, and notes made only of blanks count as none.
QJsonObject ReceivePatientPaymentDialog::body() const
{
    QJsonObject body { { "amount_cents", amountCents() }, { "payment_method", m_method },
        { "paid_at", m_paidAt.toString(Qt::ISODate) } };
    const QString notes = m_notes->toPlainText().trimmed();
    if (!notes.isEmpty())
        body.insert("notes", notes);
    // The prefix decides the key, so at most one of the two is sent: "b:4" becomes bank_account_id
    // "4".
    if (m_destination && m_destination->startsWith(u"b:"))
        body.insert("bank_account_id", m_destination->mid(2));
    if (m_destination && m_destination->startsWith(u"m:"))
        body.insert("card_machine_id", m_destination->mid(2));
    if (m_cardBrand)
        body.insert("card_brand", *m_cardBrand);
    if (m_rateLabel)
        body.insert("card_rate_label", *m_rateLabel);
    // Other methods leave the count out, even though m_installments always holds a number.
    if (m_method == u"credit_card")
        body.insert("installments", m_installments);
    QJsonArray allocations;
    for (const PatientAllocation& part : allocation())
        allocations.append(QJsonObject { { "entry_id", part.entryId }, { "amount_cents", part.cents } });
    // Sent even when empty, as in credit mode. The credit itself has no key in the request; it is
    // read from the reply.
    body.insert("allocations", allocations);
    return body;
}

// The click is ignored during a save, so one payment is not sent twice. The destination has a
// check of its own after the form's, and nothing is sent until both pass.
void ReceivePatientPaymentDialog::submit()
{
    if (m_saveAction->isSaving() || !validateAndScrollToFirstError(fields()))
        return;
    if (!m_destinationField->validate())
        return;
    const std::optional<QString> receiptEntry = receiptEntryAfterReceive(allocation());
    // Everything is captured by value, so the body is the one built at the click. The context is
    // the dialog's parent, because the notice and its print action must outlive the dialog.
    m_saveAction->run([patientId = m_patientId, body = body(), receiptEntry, onPrint = m_onPrint,
                          context = QPointer<QWidget>(parentWidget())] {
        return sendPatientReceipt(patientId, body, receiptEntry, onPrint, context);
    });
}

// The flag is shared with the save action, so a holder can still read it after the dialog is
// destroyed.
std::shared_ptr<const bool> ReceivePatientPaymentDialog::answerLost() const { return m_saveAction->answerLost(); }

QCoro::Task<bool> showReceivePatientPaymentDialog(
    QWidget* context, QString patientId, JsonList entries, ReceivePatientPaymentDialog::PrintReceipt onPrint)
{
    auto* dialog = new ReceivePatientPaymentDialog(context, std::move(patientId), entries, std::move(onPrint));
    // The flag is fetched here, while the dialog certainly exists, and handed over before the wait
    // begins.
    auto running = runFormDialog(dialog, ReceivePatientPaymentDialog::dialogKey, dialog->answerLost());
    const FormDialogEnd end = co_await std::move(running);
    // Every end except leaving the form gives true.
    co_return end != FormDialogEnd::left;
}

} // namespace oravela

#include "moc_receive_patient_payment_dialog.cpp"
