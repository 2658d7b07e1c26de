/*
 * Builds the form that records money received for one financial entry and sends it to the service.
 * The constructor turns the entry into an opening state, adds the sections that state calls for,
 * then asks for accounts, card machines and the patient's credit in the background. Edits that
 * change the figures end in refresh(), which takes a new draft from the widgets and derives
 * visibility, totals and button texts from it. On submit that draft is copied into a job, and a
 * free coroutine uploads the receipts, updates the fiscal note mode if it changed and registers
 * the payment. Spending credit runs through a separate, shorter coroutine, and both share one flag
 * that records a lost answer.
 */
#include "features/payments/register_payment_dialog.h"

#include "core/api/file/file_api.h"
#include "core/api/financial/financial_api.h"
#include "core/api/financial_register/financial_register_api.h"
#include "core/api/lost_answer_note.h"
#include "core/api/patient_record/patient_record_api.h"
#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/navigation/permissions.h"
#include "core/service_files/stored_file_uploader.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/utils/app_masks.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/form_dialog_end.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_date_field.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/fields/input_formatter_binding.h"
#include "core/widgets/fields/text_area_lines.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/select/app_select_field.h"
#include "domain/financial/financial_entry.h"
#include "features/payments/widgets/partial_payment_section.h"
#include "features/payments/widgets/payment_callout.h"
#include "features/payments/widgets/payment_discount_section.h"
#include "features/payments/widgets/payment_receipts_field.h"
#include "features/payments/widgets/payment_split_row.h"
#include "features/payments/widgets/payment_summary_box.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

// Everything one confirmation sends, copied out of the dialog so that it runs to its end even when the
// dialog is gone.
struct RegisterPaymentJob
{
    QString entryId;
    RegisterPaymentDraft draft;
    // Names and bytes of the chosen receipts, uploaded one after another before the payment is
    // sent.
    QList<ChosenFile> files;
    // Two levels of optional: the outer one empty means the mode is left alone, the inner one
    // empty means it is cleared. Going from "on_paid" to "A definir" gives a set outer value with
    // an empty inner one, which is sent as null.
    std::optional<std::optional<QString>> nfseChange;
    // Empty when no receipt can be offered; the notice then has no action button.
    std::function<void()> onPrintReceipt;
    // Set when a write's answer was lost: the payment may be stored even if the dialog is then left.
    std::shared_ptr<bool> lost;
};

// Outside the coroutine: GCC 12 mis-builds designated initialisers inside a coroutine frame.
void announceRegisteredPayment(QWidget* context, const QString& notice, const std::function<void()>& onPrintReceipt)
{
    // An empty function would throw when called, so the notice gets its action only when there is
    // something to run.
    if (!onPrintReceipt) {
        AppNotice::success(context, notice);
        return;
    }
    AppNoticeOptions options;
    options.actionLabel = QStringLiteral("Imprimir recibo");
    options.onAction = onPrintReceipt;
    options.duration = std::chrono::seconds(8);
    AppNotice::success(context, notice, options);
}

QString receiptResourceType() { return QStringLiteral("financial"); }

// An empty mode becomes an explicit JSON null rather than a missing key, so the request still
// names the field it clears.
QJsonObject nfseModeBody(const std::optional<QString>& mode)
{
    return { { "nfse_mode", mode ? QJsonValue(*mode) : QJsonValue(QJsonValue::Null) } };
}

// The allocation is a list even for one entry: 5000 cents on entry "7" gives one object with
// entry_id "7" and amount_cents 5000.
JsonList creditAllocation(const QString& entryId, qint64 cents)
{
    return { QJsonObject { { "entry_id", entryId }, { "amount_cents", cents } } };
}

QString creditNotice(qint64 cents)
{
    return QStringLiteral("Crédito de %1 usado nesta cobrança.").arg(formatFinancialCents(cents));
}

// Takes its arguments by value because they must live in the coroutine frame: the dialog may be
// destroyed between two awaits, and nothing here reads it. The steps run strictly in order, and an
// exception from one of them ends the run, so a failed upload or mode update means that no payment
// is sent.
QCoro::Task<> runRegisterPayment(RegisterPaymentJob job, QPointer<QWidget> noticeContext)
{
    FileApi& files = readProvider(fileApiProvider);
    const FinancialApi& financial = readProvider(financialApiProvider);
    QStringList receiptIds;
    const auto resourceType = receiptResourceType();
    // Uploads come first because the payment body carries the ids they return. They are not tied
    // to the lost flag, since an uploaded file alone does not register a payment.
    for (const ChosenFile& file : job.files) {
        auto uploaded = co_await uploadStoredFile(files, file.name, file.bytes, resourceType);
        receiptIds.append(std::move(uploaded));
    }
    // Sent before the payment, so that the payment is not requested until the mode change has been
    // answered.
    if (job.nfseChange) {
        const auto nfseBody = nfseModeBody(*job.nfseChange);
        auto updating = notingLostAnswer(financial.updateFinancialEntry(job.entryId, nfseBody), job.lost);
        co_await std::move(updating);
    }
    // Built only now, when receiptIds is complete; the order of the ids is the order of the chosen
    // files.
    const auto paymentBody = registerPaymentBody(job.draft, receiptIds).toJson();
    auto registering = notingLostAnswer(financial.registerFinancialPayment(job.entryId, paymentBody), job.lost);
    co_await std::move(registering);
    // The payment is stored by this point. If the widget under the dialog has been destroyed
    // meanwhile, the QPointer is null and only the notice is dropped.
    if (!noticeContext)
        co_return;
    announceRegisteredPayment(
        noticeContext, registerPaymentNotice(job.draft, int(receiptIds.size())), job.onPrintReceipt);
}

// By value for the same reason as in runRegisterPayment: the frame owns its copies across the
// await. The shared flag lets the opener learn of a lost answer after the dialog has gone.
QCoro::Task<> runUseCredit(
    QString patientId, QString entryId, qint64 cents, std::shared_ptr<bool> lost, QPointer<QWidget> noticeContext)
{
    const auto allocation = creditAllocation(entryId, cents);
    auto applying
        = notingLostAnswer(readProvider(patientRecordApiProvider).applyPatientCredit(patientId, allocation), lost);
    // A failure throws here, so the notice below appears only after the credit was applied. It
    // offers no receipt to print.
    co_await std::move(applying);
    if (noticeContext)
        announceRegisteredPayment(noticeContext, creditNotice(cents), {});
}

QString registerMoney(qint64 cents) { return formatFinancialCents(cents); }

// Both lists are asked at once; the machines only when the opener gave none.
QCoro::Task<PaymentReferences> loadPaymentReferences(bool loadMachines)
{
    const FinancialRegisterApi& api = readProvider(financialRegisterApiProvider);
    // QCoro tasks start when they are created, not when awaited, so this request is already under
    // way while the machines are asked for below.
    QCoro::Task<JsonList> accounts = api.getBankAccounts(true);
    std::optional<QCoro::Task<JsonList>> machines;
    if (loadMachines)
        machines.emplace(api.getCardMachines(true));
    PaymentReferences loaded;
    // Awaiting in turn costs no extra round trip, as both requests are running. If either one
    // throws, the whole load fails and the caller gets neither list.
    auto awaitedAccounts = co_await std::move(accounts);
    loaded.accounts = std::move(awaitedAccounts);
    if (machines) {
        auto awaitedMachines = co_await std::move(*machines);
        loaded.machines = std::move(awaitedMachines);
    }
    co_return loaded;
}

// The callback is taken by value so that it stays in this frame while its own coroutine is
// suspended. A reference into the dialog's options would dangle if the dialog closed meanwhile,
// and so would the captures of a lambda coroutine. The list is read only after the callback's task
// has finished, so it can include what was just registered.
QCoro::Task<JsonList> manageThenLoadMachines(std::function<QCoro::Task<>()> manage)
{
    co_await manage();
    JsonList machines = co_await readProvider(financialRegisterApiProvider).getCardMachines(true);
    co_return machines;
}

JsonList activeMachines(const JsonList& machines)
{
    JsonList kept;
    for (const QJsonObject& machine : machines) {
        // A machine without an is_active value, or with one that is not a boolean, counts as
        // active; only an explicit false removes it.
        if (machine.value(u"is_active").toBool(true))
            kept.append(machine);
    }
    return kept;
}

QLabel* mutedLine(const QString& text, QWidget* parent = nullptr)
{
    auto* label = new QLabel(text, parent);
    // Plain text keeps QLabel from guessing that a string is rich text and interpreting markup in
    // it.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setProperty("textRole", QStringLiteral("muted"));
    return label;
}

} // namespace

// The initialisers build on one another and run in the order the members are declared: the opening
// reads m_entry, m_paidAt copies m_today, and the remaining cents and fiscal mode are copied from
// the opening. Reordering those members in the class would read values that are not set yet. A
// signed-out user is passed on as an empty object.
RegisterPaymentDialog::RegisterPaymentDialog(QWidget* context, QJsonObject entry, RegisterPaymentOptions options)
    : AppFormDialog(context, QStringLiteral("Registrar pagamento"), FormDialogSizing { 820, 1100 })
    , m_entry(std::move(entry))
    , m_options(std::move(options))
    , m_opening(registerPaymentOpening(m_entry, readProvider(authProvider).user().value_or(QJsonObject())))
    , m_today(financialToday())
    , m_paidAt(m_today)
    , m_remainingCents(m_opening.remainingCents)
    , m_nfseMode(m_opening.nfseMode)
{
    setObjectName(QStringLiteral("registerPaymentDialog"));
    m_summary = new PaymentSummaryBox(m_entry);
    fields()->addFullWidthField(m_summary);
    addCreditOffer();
    if (m_opening.alreadyPaid)
        fields()->addFullWidthField(new PaymentCallout(appColors().success, QStringLiteral("check_circle"),
            QStringLiteral("Esta parcela já está totalmente quitada. Você pode anexar comprovantes de pagamento "
                           "abaixo.")));
    addZeroAmount();
    // A settled entry gets none of these widgets, so m_discount, m_settled, m_partial and the
    // split widgets stay null and m_rows stays empty. Code that uses them has to check for that.
    if (!m_opening.alreadyPaid) {
        addDateField();
        m_discount = new PaymentDiscountSection(m_opening.discountLimit);
        // The check takes a new draft each time it is called, so it judges the current amount and
        // not the one at opening.
        m_discount->setProblemCheck([this] { return discountProblem(draft()); });
        connect(m_discount, &PaymentDiscountSection::typeChanged, this, &RegisterPaymentDialog::changeDiscountType);
        connect(m_discount, &PaymentDiscountSection::textChanged, this, &RegisterPaymentDialog::syncDiscountAmount);
        fields()->addFullWidthField(m_discount);
        m_settled = new PaymentCallout(appColors().success, QStringLiteral("volunteer_activism"), QString());
        fields()->addFullWidthField(m_settled);
        addSplitsSection();
    }
    addClosingSections();
    // Comes after the sections because the save actions need the credit button and the form. Until
    // m_submit exists refresh() returns at once, which lets the sections call it while the form is
    // half built.
    addButtons();
    // Set before showReferences(), so the first row can offer the opener's machines while the
    // accounts are still loading.
    if (m_options.cardMachines)
        m_references.machines = activeMachines(*m_options.cardMachines);
    showReferences();
    refresh();
    // Both loads start after the first refresh(), so their answers find a complete form. Neither
    // holds up the opening of the dialog.
    loadReferences();
    loadCredit();
}

RegisterPaymentDialog::~RegisterPaymentDialog() = default;

// Reads both actions without a null check, so it may be called only after addButtons().
bool RegisterPaymentDialog::isSaving() const { return m_saveAction->isSaving() || m_creditAction->isSaving(); }

// Built hidden and without texts, because the balance is not known yet. refresh() fills in the
// amounts and shows it once loadCredit() has found a balance that can be spent on this entry.
void RegisterPaymentDialog::addCreditOffer()
{
    m_credit = new PaymentCallout(appColors().sage800, QStringLiteral("savings"), QString());
    m_creditButton = makeTonalButton(QString());
    m_creditButton->setObjectName(QStringLiteral("use-patient-credit"));
    m_creditButton->setIcon(themedIcon(u"savings", appColors().sage700));
    connect(m_creditButton, &QPushButton::clicked, this, &RegisterPaymentDialog::useCredit);
    m_credit->addChild(m_creditButton);
    m_credit->hide();
    fields()->addFullWidthField(m_credit);
}

void RegisterPaymentDialog::addZeroAmount()
{
    if (m_opening.alreadyPaid)
        return;
    // Built for an entry with an amount as well, and left to refresh() to show or hide. The amount
    // field below is made only when the entry started at zero.
    m_zeroCallout = new PaymentCallout(appColors().sage800, QStringLiteral("info"),
        QStringLiteral("Este atendimento entrou sem valor. Informe abaixo quanto foi cobrado para receber agora, ou "
                       "confirme a baixa sem valor para ele sair das pendências."));
    fields()->addFullWidthField(m_zeroCallout);
    if (!m_opening.startedZeroed)
        return;
    m_zeroAmount = new QLineEdit;
    m_zeroAmount->setObjectName(QStringLiteral("zeroAmount"));
    m_zeroAmount->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    installInputFormatter(m_zeroAmount, AppMasks::currency());
    auto* frame = new AppFieldFrame(QStringLiteral("Valor do atendimento (R$)"), m_zeroAmount);
    frame->setHelperText(QStringLiteral("Deixe em branco para dar baixa sem valor."));
    connect(m_zeroAmount, &QLineEdit::textChanged, this, &RegisterPaymentDialog::zeroAmountChanged);
    fields()->addFullWidthField(frame);
}

void RegisterPaymentDialog::addDateField()
{
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* date = new AppDateField(QStringLiteral("Data do pagamento"), box);
    date->setObjectName(QStringLiteral("paymentDate"));
    // m_today is read once, in the constructor. The limits and the hint about a different date are
    // therefore measured from the day the dialog was opened, even if it stays open past midnight.
    const auto [first, last] = paymentDateLimits(m_today);
    date->setLimits(first, last);
    // A payment always has a day: the end shows the calendar, not a clear button.
    date->setClearable(false);
    date->setValue(m_paidAt);
    connect(date, &AppDateField::valueChanged, this, [this, date](QDate day) {
        if (!day.isValid()) {
            date->setValue(m_paidAt); // the payment always has a day
            return;
        }
        m_paidAt = day;
        // The rows keep their own copy of the day, so a change has to be handed to each of them;
        // rows added later get it in addSplitRow().
        for (PaymentSplitRow* row : std::as_const(m_rows))
            row->setPaidAt(day);
        refresh();
    });
    layout->addWidget(date);
    m_dateDiffers = new QWidget(box);
    m_dateDiffers->setObjectName(QStringLiteral("paymentDateDiffers"));
    auto* differs = new QHBoxLayout(m_dateDiffers);
    differs->setContentsMargins(0, 0, 0, 0);
    differs->setSpacing(4);
    auto* icon = new QLabel(m_dateDiffers);
    icon->setObjectName(QStringLiteral("paymentDateDiffersIcon"));
    icon->setPixmap(iconPixmap(u"info", appColors().gold700, 14));
    differs->addWidget(icon);
    auto* text = new QLabel(QStringLiteral("Data diferente de hoje"), m_dateDiffers);
    text->setStyleSheet(QStringLiteral("color: %1; font-size: 12px;").arg(appColors().gold700.name()));
    differs->addWidget(text, 1);
    layout->addWidget(m_dateDiffers);
    fields()->addFullWidthField(box);
}

// Creates the rows' container, the first row and the section for a partial payment. The first row
// is added before m_partial exists, which works because refresh() still returns early and draft()
// and showReferences() check m_partial for null.
void RegisterPaymentDialog::addSplitsSection()
{
    m_splitsBox = new QWidget;
    auto* layout = new QVBoxLayout(m_splitsBox);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* heading = new QLabel(QStringLiteral("Formas de pagamento"), m_splitsBox);
    heading->setProperty("textRole", QStringLiteral("subtitle"));
    layout->addWidget(heading);
    m_rowsLayout = new QVBoxLayout;
    layout->addLayout(m_rowsLayout);
    QPushButton* add = makeOutlinedButton(QStringLiteral("Adicionar forma de pagamento"), m_splitsBox);
    add->setIcon(themedIcon(u"add", appColors().sage700));
    connect(add, &QPushButton::clicked, this, &RegisterPaymentDialog::addSplit);
    layout->addWidget(add, 0, Qt::AlignLeft);
    auto* totalBox = new QWidget(m_splitsBox);
    totalBox->setObjectName(QStringLiteral("splitsTotalBox"));
    totalBox->setAttribute(Qt::WA_StyledBackground);
    // The selector names the object so that the background applies to this box alone and is not
    // inherited by the labels inside it.
    totalBox->setStyleSheet(QStringLiteral("QWidget#splitsTotalBox { background: %1; border-radius: 8px; }")
                                .arg(appColors().sage50.name()));
    auto* totalLine = new QHBoxLayout(totalBox);
    totalLine->addWidget(new QLabel(QStringLiteral("Total a pagar"), totalBox), 1);
    m_total = new QLabel(totalBox);
    m_total->setObjectName(QStringLiteral("splitsTotal"));
    totalLine->addWidget(m_total);
    layout->addWidget(totalBox);
    m_excessLine = new QWidget(m_splitsBox);
    m_excessLine->setObjectName(QStringLiteral("splitsExcess"));
    auto* excess = new QHBoxLayout(m_excessLine);
    excess->setContentsMargins(0, 0, 0, 0);
    excess->setSpacing(4);
    auto* excessIcon = new QLabel(m_excessLine);
    excessIcon->setObjectName(QStringLiteral("splitsExcessIcon"));
    excessIcon->setPixmap(iconPixmap(u"warning_amber", appColors().gold700, 14));
    excess->addWidget(excessIcon);
    m_excess = new QLabel(m_excessLine);
    m_excess->setStyleSheet(QStringLiteral("color: %1; font-size: 12px;").arg(appColors().gold700.name()));
    excess->addWidget(m_excess, 1);
    layout->addWidget(m_excessLine);
    fields()->addFullWidthField(m_splitsBox);
    PaymentSplit first;
    first.method = m_opening.firstMethod;
    // The first row starts with the method and amount the opening worked out; later rows get the
    // amount that is still uncovered.
    addSplitRow(first, m_opening.firstSplitCents);
    // Passed as a function, not as a number, because the balance moves with each change of amount,
    // discount or interest.
    m_partial = new PartialPaymentSection(m_today, [this] { return draft().balanceWithInterestCents(); });
    connect(m_partial, &PartialPaymentSection::changed, this, &RegisterPaymentDialog::refresh);
    fields()->addFullWidthField(m_partial);
}

// Receipts, the loading line and notes are added for a settled entry too, since attaching a
// receipt is what that entry is opened for. Only the fiscal note part is left out then.
void RegisterPaymentDialog::addClosingSections()
{
    m_receipts = new PaymentReceiptsField;
    fields()->addFullWidthField(m_receipts);
    m_referencesLine = new QWidget;
    auto* line = new QHBoxLayout(m_referencesLine);
    line->setContentsMargins(0, 0, 0, 0);
    m_referencesText = mutedLine(QStringLiteral("Carregando contas e maquininhas..."), m_referencesLine);
    line->addWidget(m_referencesText, 1);
    QPushButton* retry = makeTextButton(QStringLiteral("Tentar novamente"), m_referencesLine);
    retry->setObjectName(QStringLiteral("referencesRetry"));
    connect(retry, &QPushButton::clicked, this, &RegisterPaymentDialog::loadReferences);
    line->addWidget(retry);
    fields()->addFullWidthField(m_referencesLine);
    m_notes = new QPlainTextEdit;
    m_notes->setObjectName(QStringLiteral("paymentNotes"));
    keepTextAreaLines(m_notes, 2, 4);
    fields()->addFullWidthField(new AppFieldFrame(QStringLiteral("Observações (opcional)"), m_notes));
    // Built also for an entry without value: it shows once an amount is typed.
    if (m_opening.alreadyPaid)
        return;
    // The mode of a plan's entry is shown as a line of text with nothing to select, so m_nfseMode
    // keeps its opening value; submit() also excludes plan entries from the change.
    if (m_opening.isPlanEntry) {
        m_nfse = mutedLine(
            QStringLiteral("Nota fiscal: segue a regra do plano de acompanhamento. Para mudar, edite o plano."));
        fields()->addFullWidthField(m_nfse);
        return;
    }
    auto* nfse = new AppSelectField(QStringLiteral("Nota fiscal"));
    nfse->setObjectName(QStringLiteral("nfseMode"));
    // A null QVariant stands for "no mode chosen" and is turned back into an empty optional when
    // the value changes.
    nfse->setOptions({ { QVariant(), QStringLiteral("A definir") },
        { QStringLiteral("on_paid"), QStringLiteral("Emitir ao quitar (NF pré-pronta)") } });
    nfse->setValue(m_nfseMode ? QVariant(*m_nfseMode) : QVariant());
    connect(nfse, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        m_nfseMode = value.isNull() ? std::nullopt : std::optional<QString>(value.toString());
    });
    m_nfse = nfse;
    fields()->addFullWidthField(nfse);
}

void RegisterPaymentDialog::addButtons()
{
    m_cancel = makeTextButton(QStringLiteral("Cancelar"));
    // Created without text; refresh() picks the words that fit the entry and its amount.
    m_submit = makeFilledButton(QString());
    m_submit->setObjectName(QStringLiteral("registerPaymentSubmit"));
    connect(m_cancel, &QPushButton::clicked, this, [this] { closeWith(false); });
    connect(m_submit, &QPushButton::clicked, this, &RegisterPaymentDialog::submit);
    setActions({ m_cancel, m_submit });
    m_saveAction = new SaveAction(this, m_submit, QStringLiteral("Erro ao registrar pagamento"));
    // The button says what is under way; a spinner on top would hide the words.
    m_saveAction->setSavingLabel(QStringLiteral("Registrando..."));
    m_creditAction = new SaveAction(this, m_creditButton, QStringLiteral("Erro ao usar o crédito"));
    // While either runs nothing else starts and the dialog cannot be left: a payment stored unseen would
    // invite a second one.
    m_saveAction->lockWhileSaving({ m_cancel, m_creditButton, fields(), static_cast<QWidget*>(dialogTitle()) });
    // The mirror of the lock above: while credit is being spent the submit button is locked, as
    // the credit button is while a payment is being stored.
    m_creditAction->lockWhileSaving({ m_cancel, m_submit, fields(), static_cast<QWidget*>(dialogTitle()) });
    // Each save action guards the dialog alone; with two, the guard must hear both.
    setLeaveGuard([this] { return !isSaving(); }, {});
    for (SaveAction* action : { m_saveAction, m_creditAction }) {
        // Runs at the start and at the end of either save. The receipts field is locked by its own
        // call, and refresh() puts back the submit text that fits the entry once saving is over.
        connect(action, &SaveAction::savingChanged, this, [this](bool saving) {
            m_receipts->setLocked(saving);
            refresh();
        });
    }
}

// Serves the first load and the retry button alike. Both flags are cleared first, so a retry goes
// back to the loading text and hides the button until the new answer arrives.
void RegisterPaymentDialog::loadReferences()
{
    m_referencesFailed = false;
    m_referencesLoaded = false;
    showReferences();
    // Depends only on whether the opener gave a list, even an empty one. In that case the loaded
    // result has no machines, and copying it would wipe the opener's list, hence the check in the
    // callback.
    const bool loadMachines = !m_options.cardMachines.has_value();
    whileAlive(
        this, loadPaymentReferences(loadMachines),
        [this, loadMachines](PaymentReferences loaded) {
            m_references.accounts = loaded.accounts;
            if (loadMachines)
                m_references.machines = loaded.machines;
            // Set before showReferences(), which reads it to hide the loading line and to tell the
            // rows that the lists are final.
            m_referencesLoaded = true;
            showReferences();
            // The account (or machine) the entry was made with is not asked for again.
            if (!m_rows.isEmpty())
                m_rows.first()->takeDestinationOf(m_entry);
            refresh();
        },
        [this](std::exception_ptr) {
            // Shown with a retry; the lists stay as they were (the opener's machines included).
            m_referencesFailed = true;
            showReferences();
        });
}

void RegisterPaymentDialog::showReferences()
{
    m_referencesLine->setVisible(!m_referencesLoaded);
    m_referencesText->setText(m_referencesFailed ? QStringLiteral("Não foi possível carregar as contas e maquininhas.")
                                                 : QStringLiteral("Carregando contas e maquininhas..."));
    // The button is found by its object name and used without a null check, so this name and the
    // one set in addClosingSections() must stay the same.
    m_referencesLine->findChild<QPushButton*>(QStringLiteral("referencesRetry"))->setVisible(m_referencesFailed);
    for (PaymentSplitRow* row : std::as_const(m_rows))
        row->setReferences(m_references, m_referencesLoaded);
    if (m_partial)
        m_partial->setAccounts(m_references.accounts);
}

void RegisterPaymentDialog::loadCredit()
{
    const std::optional<QString> patientId = jsonIdAsString(m_entry.value(u"patient_id"));
    // Credit is looked up only for a patient's unpaid receivable that has something left and is
    // not itself an advance payment. This is tested once, at opening, so an entry that opens at
    // zero is not looked up later when an amount is typed.
    if (!patientId || m_opening.isExpense || m_opening.alreadyPaid || m_remainingCents <= 0
        || m_entry.value(u"is_advance_payment").toBool())
        return;
    whileAlive(
        this, readProvider(patientRecordApiProvider).getPatientCredit(*patientId),
        [this](QJsonObject credit) {
            // A missing or unreadable balance counts as 0, which keeps the offer hidden.
            m_creditCents = jsonWholePart(credit.value(u"balance_cents")).value_or(0);
            refresh();
        },
        [](std::exception_ptr) {
            // Without the balance no credit is offered; paying still works.
        });
}

void RegisterPaymentDialog::useCredit()
{
    if (isSaving())
        return;
    // Spends no more than is owed and no more than there is: a credit of 5000 against 12000 left
    // uses 5000, and a credit of 20000 uses 12000.
    const qint64 cents = std::min(m_creditCents, m_remainingCents);
    const QString patientId = jsonIdAsString(m_entry.value(u"patient_id")).value_or(QString());
    const QString entryId = financialEntryId(m_entry).value_or(QString());
    // The lambda is not a coroutine itself: it hands copies to runUseCredit(), which keeps them in
    // its frame. The notice goes to the parent widget because the dialog closes after a stored
    // save.
    m_creditAction->run([patientId, entryId, cents, lost = m_answerLost, context = QPointer<QWidget>(parentWidget())] {
        return runUseCredit(patientId, entryId, cents, lost, context);
    });
}

// A new row is given the current day and lists here, because the updates in addDateField() and
// showReferences() reach only the rows that exist at that moment. It joins m_rows before
// refresh(), so the new totals include it.
PaymentSplitRow* RegisterPaymentDialog::addSplitRow(const PaymentSplit& split, qint64 cents)
{
    auto* row = new PaymentSplitRow(split, cents, m_opening.isExpense, m_splitsBox);
    row->setPaidAt(m_paidAt);
    row->setReferences(m_references, m_referencesLoaded);
    if (m_options.onManageMachines) {
        // The permission is passed along with the action, so the select is told whether this user
        // may register machines.
        const bool allowed = hasTenantPermission(readProvider(authProvider).user(), QStringLiteral("financial.write"));
        row->setManage(
            AppSelectManage { [this] { refreshMachines(); }, allowed, QStringLiteral("Cadastrar maquininha") });
    }
    m_rows.append(row);
    m_rowsLayout->addWidget(row);
    connect(row, &PaymentSplitRow::changed, this, &RegisterPaymentDialog::refresh);
    connect(row, &PaymentSplitRow::removeRequested, this, [this, row] { removeSplit(row); });
    refresh();
    return row;
}

void RegisterPaymentDialog::addSplit()
{
    const RegisterPaymentDraft current = draft();
    // What the rows do not cover yet: with 10000 payable and 6000 entered the new row starts at
    // 4000. With 12000 entered the rest is -2000 and the row starts at 0.
    const qint64 rest = current.payableCents() - current.totalCents();
    PaymentSplit split;
    split.method = QStringLiteral("dinheiro");
    addSplitRow(split, rest >= 1 ? rest : 0);
}

void RegisterPaymentDialog::removeSplit(PaymentSplitRow* row)
{
    // An unsettled entry keeps at least one row; refresh() also makes a lone row not removable.
    if (m_rows.size() < 2)
        return;
    // Taken out of the list first, so that draft() no longer counts it. The call comes from the
    // row's own signal, so deleting it directly would destroy an object still running its code;
    // deleteLater() waits for the event loop and hide() removes it from view until then.
    m_rows.removeOne(row);
    row->hide();
    row->deleteLater();
    refresh();
}

void RegisterPaymentDialog::refreshMachines()
{
    whileAlive(
        this, manageThenLoadMachines(m_options.onManageMachines),
        [this](JsonList machines) {
            // Replaces the opener's list as well, so a machine registered a moment ago can be
            // chosen without reopening the dialog.
            m_references.machines = machines;
            showReferences();
            refresh();
        },
        [](std::exception_ptr) {
            // The machines shown before stay.
        });
}

// Tells whether the only row still holds the amount the form put there, so that a discount may
// adjust it without overwriting what the user typed. With 10000 left and 1000 already applied, a
// row of 9000 follows and a row of 5000 does not. An entry with earlier payments, or with several
// rows, never follows.
bool RegisterPaymentDialog::splitFollowsPayable() const
{
    if (m_opening.paidCents != 0 || m_rows.size() != 1)
        return false;
    // The upper bound is raised to at least 0 because std::clamp is undefined when the upper bound
    // is below the lower one, as a negative remainder would make it.
    const qint64 before
        = std::clamp<qint64>(m_remainingCents - m_appliedDiscountCents, 0, std::max<qint64>(m_remainingCents, 0));
    return m_rows.first()->cents() == before;
}

void RegisterPaymentDialog::changeDiscountType()
{
    // Asked before the applied discount is reset, since the answer compares the row with the old
    // discount. A row that follows returns to the full remainder: 9000 goes back to 10000.
    const bool follows = splitFollowsPayable();
    m_appliedDiscountCents = 0;
    if (follows)
        m_rows.first()->setAmountCents(m_remainingCents);
    refresh();
}

void RegisterPaymentDialog::syncDiscountAmount()
{
    // The row must be compared with the discount applied last time, so this comes before
    // m_appliedDiscountCents changes. With 10000 left and a first discount of 1000, the row of
    // 10000 matches the old figure and is then set to the new payable amount. Asked afterwards, it
    // would be compared with 9000 and stay behind.
    const bool follows = splitFollowsPayable();
    const RegisterPaymentDraft current = draft();
    m_appliedDiscountCents = current.discountCents();
    if (follows)
        m_rows.first()->setAmountCents(current.payableCents());
    refresh();
}

void RegisterPaymentDialog::zeroAmountChanged()
{
    // Empty or unreadable text counts as 0, which is the state for settling without value. A lone
    // row takes the typed amount; with several rows the split is the user's and is left as it is.
    m_remainingCents = AppMasks::parseCurrencyCents(m_zeroAmount->text()).value_or(0);
    if (m_rows.size() == 1)
        m_rows.first()->setAmountCents(m_remainingCents);
    refresh();
}

// Gathers the form's state into a value that later edits do not touch, so a running save keeps
// what was confirmed. A settled entry has no discount or partial section, and notes are empty
// while the form is still being built.
RegisterPaymentDraft RegisterPaymentDialog::draft() const
{
    RegisterPaymentDraft draft;
    draft.opening = m_opening;
    draft.remainingCents = m_remainingCents;
    draft.paidAt = m_paidAt;
    // A discount left in a hidden section must not count, so it is read only while something is
    // open and the entry allows one.
    if (m_discount && m_remainingCents > 0 && m_opening.canDiscount)
        draft.discount = m_discount->input();
    for (const PaymentSplitRow* row : m_rows)
        draft.splits.append({ row->split(), row->cents() });
    if (m_partial) {
        draft.reconcileBalance = m_partial->reconcile();
        draft.interest = m_partial->interest();
        draft.balance = m_partial->balance();
    }
    draft.notes = m_notes ? m_notes->toPlainText() : QString();
    draft.references = m_references;
    draft.referencesLoaded = m_referencesLoaded;
    return draft;
}

void RegisterPaymentDialog::refresh()
{
    if (!m_submit)
        return;
    const RegisterPaymentDraft current = draft();
    m_summary->showFigures(current);
    // "Open" means unsettled with an amount above zero. The discount, splits and fiscal note
    // depend on it, so they stay hidden for an entry at zero until an amount is typed.
    const bool open = !m_opening.alreadyPaid && m_remainingCents > 0;
    const qint64 creditOffer = std::min(m_creditCents, m_remainingCents);
    m_credit->setVisible(m_creditCents > 0 && !m_opening.alreadyPaid && creditOffer > 0);
    m_credit->setText(QStringLiteral("Este paciente tem %1 de crédito.").arg(registerMoney(m_creditCents)));
    m_creditButton->setText(QStringLiteral("Usar crédito (%1)").arg(registerMoney(creditOffer)));
    if (m_zeroCallout)
        m_zeroCallout->setVisible(current.isZeroOpen());
    if (m_nfse)
        m_nfse->setVisible(open);
    if (m_dateDiffers)
        m_dateDiffers->setVisible(m_paidAt != m_today);
    // One check covers the settled callout, the split widgets and the partial section too, because
    // the constructor builds them in the same branch as m_discount.
    if (m_discount) {
        m_discount->setVisible(open && m_opening.canDiscount);
        // When the discount alone settles the balance there is nothing left to split, so the
        // callout takes the place of the rows and the partial section.
        const bool settles = current.discountSettlesBalance();
        m_discount->showPayable(
            current.discountCents() > 0 && !settles ? std::optional(current.payableCents()) : std::nullopt);
        m_settled->setVisible(open && settles);
        m_settled->setText(current.isCourtesyDiscount()
                ? QStringLiteral("Cortesia integral: o saldo será quitado sem forma de pagamento.")
                : QStringLiteral("Saldo quitado com desconto: não é necessário informar uma nova forma de pagamento."));
        m_splitsBox->setVisible(open && !settles);
        m_total->setText(registerMoney(current.totalCents()));
        m_total->setStyleSheet(QStringLiteral("font-weight: 700; color: %1;")
                                   .arg((current.isExcess() ? appColors().danger : appColors().success).name()));
        m_excessLine->setVisible(current.isExcess());
        // Written even while the line is hidden, when the difference may be zero or negative; the
        // user sees it only when the draft reports an excess.
        m_excess->setText(QStringLiteral("Valor pago excede o restante em %1 (juros/multa?)")
                              .arg(registerMoney(current.totalCents() - current.payableCents())));
        for (PaymentSplitRow* row : std::as_const(m_rows))
            row->setRemovable(m_rows.size() > 1);
        m_partial->setVisible(open && !settles && current.isPartial());
        m_partial->refresh(current.leftCents(), current.balanceAllocatedCents());
    }
    const bool saving = m_saveAction && m_saveAction->isSaving();
    // The order decides: a running save comes first, then a settled entry, which can only receive
    // receipts, then settling without value, and last an ordinary payment.
    m_submit->setText(saving        ? QStringLiteral("Registrando...")
            : m_opening.alreadyPaid ? QStringLiteral("Anexar comprovante")
            : current.isZeroOpen()  ? QStringLiteral("Dar baixa")
                                    : QStringLiteral("Confirmar pagamento"));
}

void RegisterPaymentDialog::submit()
{
    if (isSaving())
        return;
    // A hidden discount section is not validated, because the user could not see or correct a
    // problem reported there.
    if (m_discount && m_discount->isVisible() && !m_discount->validate())
        return;
    const RegisterPaymentDraft current = draft();
    // The number of receipts is passed apart from the draft because the draft does not hold the
    // files.
    if (const std::optional<QString> problem = registerPaymentProblem(current, int(m_receipts->files().size()))) {
        AppNotice::warning(this, *problem);
        return;
    }
    // The values follow the order of the struct's members; the two empty braces are the mode
    // change and the print action, filled in below only when their conditions hold.
    RegisterPaymentJob job { financialEntryId(m_entry).value_or(QString()), current, m_receipts->files(), {}, {},
        m_answerLost };
    // Sent only when it differs from the mode at opening, so an untouched select causes no extra
    // write. Assigning an empty m_nfseMode still sets the outer optional, which is how clearing
    // the mode gets sent.
    if (!m_opening.isPlanEntry && !m_opening.alreadyPaid && m_remainingCents > 0 && m_nfseMode != m_opening.nfseMode)
        job.nfseChange = m_nfseMode;
    if (m_options.onPrintReceipt && !m_opening.alreadyPaid && m_remainingCents >= 1
        && jsonIdAsString(m_entry.value(u"patient_id")))
        job.onPrintReceipt = m_options.onPrintReceipt;
    // The job is copied into the action, so later edits or the end of the dialog cannot change
    // what is being stored.
    m_saveAction->run([job, context = QPointer<QWidget>(parentWidget())] { return runRegisterPayment(job, context); });
}

QCoro::Task<bool> showRegisterPaymentDialog(QWidget* context, QJsonObject entry, RegisterPaymentOptions options)
{
    // Checked before the entry is moved into the dialog. It also means that the empty id used as a
    // fallback when saving does not arise for a dialog opened through here.
    if (!financialEntryId(entry))
        co_return false;
    auto* dialog = new RegisterPaymentDialog(context, std::move(entry), std::move(options));
    auto running = runFormDialog(dialog, RegisterPaymentDialog::dialogKey, dialog->answerLost());
    const FormDialogEnd end = co_await std::move(running);
    // Any end other than leaving counts as a possible change. The shared flag is handed over above
    // so that a payment whose answer was lost can be told apart from a plain cancel.
    co_return end != FormDialogEnd::left;
}

} // namespace oravela

#include "moc_register_payment_dialog.cpp"
