/*
 * Builds the form for one receivable or payable, new or edited, and saves it through the financial
 * service. showFinancialEntryDialog creates the dialog, waits for it to end and turns the answer
 * into an outcome for its caller. The constructor creates the fields, then the buttons, and only
 * then fills in values, because redraw works on widgets from both earlier steps. After that, user
 * changes land in members such as m_type and m_category or stay in the widgets, and redraw shows
 * or hides fields to match. submit reads the form back through newValues or editValues, checks it
 * and starts saveFinancialEntry, which writes into a FinancialEntryResult shared by dialog, save
 * and caller.
 */
#include "features/financial/widgets/financial_entry_dialog.h"

#include "core/api/financial/financial_api.h"
#include "core/api/lost_answer_note.h"
#include "core/api/request_failure.h"
#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/json/json_changes.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/time/clinic_clock.h"
#include "core/utils/app_masks.h"
#include "core/utils/member_options.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_date_field.h"
#include "core/widgets/fields/app_date_picker.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/fields/input_formatter_binding.h"
#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/select/app_select_field.h"
#include "domain/financial/financial_entry.h"
#include "features/financial/models/expense_payload.h"
#include "features/financial/widgets/entry_installment_preview.h"
#include "features/financial/widgets/financial_fields.h"
#include "features/patients/patient_picker_field.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <algorithm>

namespace oravela {

namespace {

// Everything one save needs, copied out of the dialog so that the save never reads it again.
struct EntrySaveJob
{
    // Decides the request: with an id the entry is updated, without one a new entry is created.
    std::optional<QString> entryId;
    // The full entry when creating, only the changed keys when updating.
    QJsonObject body;
};

// Both parameters are taken by value, so the coroutine frame owns them across the wait and the
// dialog may go away meanwhile.
QCoro::Task<> saveFinancialEntry(EntrySaveJob job, std::shared_ptr<FinancialEntryResult> result)
{
    const FinancialApi& api = readProvider(financialApiProvider);
    // Each request is made in its own statement: GCC 12 mishandles a co_await inside a conditional.
    QCoro::Task<QJsonObject> request
        = job.entryId ? api.updateFinancialEntry(*job.entryId, job.body) : api.createFinancialEntry(job.body);
    // The second shared_ptr points at the answerLost flag but shares ownership of the whole
    // result, so the flag stays valid for as long as the request holds it.
    QCoro::Task<QJsonObject> noted
        = notingLostAnswer(std::move(request), std::shared_ptr<bool>(result, &result->answerLost));
    // A failed request throws here, so outcome.entry is filled only from a reply that did arrive.
    const QJsonObject reply = co_await std::move(noted);
    result->outcome.entry = readMap(reply, u"entry");
}

// Turns code and label pairs into options. An empty code becomes a null QVariant, the form in
// which the select fields here report "nothing chosen"; the value handlers and redraw test for
// null, not for an empty string.
QList<AppSelectOption> entryCodeOptions(const QList<std::pair<QString, QString>>& choices)
{
    QList<AppSelectOption> options;
    for (const auto& [code, label] : choices)
        options.append(labeledValueOption(label, code.isEmpty() ? QVariant() : QVariant(code)));
    return options;
}

// The way back from entryCodeValue: null becomes an empty string and a code stays as it is, so ""
// goes to null and returns as "".
QString entryOptionText(const QVariant& value) { return value.isNull() ? QString() : value.toString(); }

QVariant entryCodeValue(const QString& code) { return code.isEmpty() ? QVariant() : QVariant(code); }

// A short number field taking at most four digits, so 0 to 9999, or nothing at all. The validator
// sets no lower limit and lets the field be empty; the text goes unparsed into newValues and is
// judged by newEntryProblem on saving.
QLineEdit* entryDigitsField(const QString& name, const QString& text)
{
    auto* field = new QLineEdit(text);
    field->setObjectName(name);
    field->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,4}")), field));
    field->setInputMethodHints(Qt::ImhDigitsOnly);
    return field;
}

QCheckBox* entryWholeRowCheck(FormFieldGrid* grid, const QString& name, const QString& text)
{
    auto* box = new QCheckBox(text);
    box->setObjectName(name);
    grid->addFullWidthField(box);
    return box;
}

// The editing title does not name the type, which is why chooseType rewrites the title only for a
// new entry. For a new entry, a type other than "income" reads as a payable.
QString entryDialogTitle(const FinancialEntryInputs& inputs)
{
    if (inputs.entry)
        return QStringLiteral("Editar lançamento");
    return inputs.type == u"income" ? QStringLiteral("Novo a receber") : QStringLiteral("Novo a pagar");
}

} // namespace

// The title is taken from inputs before the move, since the base class is initialised first;
// m_type then has to read m_inputs. An edited entry gives its own type and inputs.type is ignored.
FinancialEntryDialog::FinancialEntryDialog(QWidget* context, FinancialEntryInputs inputs)
    : AppFormDialog(context, entryDialogTitle(inputs))
    , m_inputs(std::move(inputs))
    , m_result(std::make_shared<FinancialEntryResult>())
    , m_type(m_inputs.entry ? (isIncomeEntry(*m_inputs.entry) ? QStringLiteral("income") : QStringLiteral("expense"))
                            : m_inputs.type)
{
    setObjectName(QStringLiteral("financialEntryDialog"));
    buildFields();
    addButtons();
    fillInitialValues();
    redraw();
    // Taken last, once the form shows the stored entry. The baseline is built from the form and
    // not from the raw entry, so an untouched field gives the same value here and in submit and
    // does not count as a change.
    if (isEditing())
        m_openedBody = editEntryBody(editValues(), m_storedPaidOn);
}

FinancialEntryDialog::~FinancialEntryDialog() = default;

// The calls set the order of the fields on screen. Several fields run redraw when they change, and
// redraw uses widgets created further down, so nothing here may write into a field that is already
// connected.
void FinancialEntryDialog::buildFields()
{
    addTypeAndCategory();
    addIncomeFields();
    m_description = new QLineEdit;
    m_description->setObjectName(QStringLiteral("entryDescription"));
    fields()->addFullWidthField(new AppFieldFrame(QStringLiteral("Descrição"), m_description));
    addAmountAndDue();
    addStatusFields();
    m_method = new AppSelectField(QStringLiteral("Forma de pagamento"));
    m_method->setObjectName(QStringLiteral("entryMethod"));
    m_method->setOptions(paymentMethodChoices(PaymentMethodSet::all));
    fields()->addField(m_method);
    addPlanFields();
    addOtherFields();
    addReminder();
}

void FinancialEntryDialog::addTypeAndCategory()
{
    m_typeField = new AppSelectField(QStringLiteral("Tipo"));
    m_typeField->setObjectName(QStringLiteral("entryType"));
    m_typeField->setOptions(entryCodeOptions(entryTypeChoices()));
    connect(m_typeField, &AppSelectField::valueChanged, this,
        [this](const QVariant& value) { chooseType(entryOptionText(value)); });
    fields()->addField(m_typeField);
    // Only a new entry gets this hint, so showCategories has to test the pointer.
    if (!isEditing()) {
        m_noCategory = new QLabel;
        m_noCategory->setObjectName(QStringLiteral("entryNoCategory"));
        m_noCategory->setWordWrap(true);
        m_noCategory->setStyleSheet(QStringLiteral("color: %1").arg(appColors().danger.name()));
        fields()->addFullWidthField(m_noCategory);
    }
    m_categoryField = new AppSelectField(QStringLiteral("Categoria"));
    m_categoryField->setObjectName(QStringLiteral("entryCategory"));
    m_categoryField->setPlaceholder(QStringLiteral("Selecione"));
    // Without manage the field has no button for managing categories, and manageCategories is then
    // never called.
    if (m_inputs.manage)
        m_categoryField->setManage(AppSelectManage {
            [this] { manageCategories(); }, m_inputs.manage->enabled, QStringLiteral("Gerenciar categorias") });
    // The choice is kept in m_category and not read from the field later, because showCategories
    // rebuilds the options and sets the value again from this member.
    connect(m_categoryField, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        m_category = value.isNull() ? std::nullopt : std::optional<QString>(value.toString());
        redraw();
    });
    fields()->addField(m_categoryField);
}

// The provider field exists for new and edited entries as long as there are members to offer;
// invoice and patient exist only for new ones. Code using these pointers must therefore test them.
// redraw hides them all for an expense but does not clear them.
void FinancialEntryDialog::addIncomeFields()
{
    if (!m_inputs.members.isEmpty()) {
        m_providerField = new AppSelectField(QStringLiteral("Prestador (opcional)"));
        m_providerField->setObjectName(QStringLiteral("entryProvider"));
        m_providerField->setOptions(memberSelectOptions(m_inputs.members, QStringLiteral("Sem prestador")));
        connect(m_providerField, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
            m_provider = value.isNull() ? std::nullopt : std::optional<QString>(value.toString());
        });
        fields()->addField(m_providerField);
    }
    if (isEditing())
        return;
    m_invoiceField = new AppSelectField(QStringLiteral("Nota fiscal"));
    m_invoiceField->setObjectName(QStringLiteral("entryInvoice"));
    m_invoiceField->setOptions({ labeledValueOption(QStringLiteral("A definir"), QVariant()),
        labeledValueOption(QStringLiteral("Emitir ao quitar (NF pré-pronta)"), QStringLiteral("on_paid")) });
    fields()->addField(m_invoiceField);
    m_patient = new PatientPickerField(QStringLiteral("Paciente (opcional)"));
    m_patient->setObjectName(QStringLiteral("entryPatient"));
    fields()->addField(m_patient);
}

// Amount and due date both run redraw on each change, because the instalment preview is worked out
// from their text.
void FinancialEntryDialog::addAmountAndDue()
{
    m_amount = new QLineEdit;
    m_amount->setObjectName(QStringLiteral("entryAmount"));
    m_amount->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    installInputFormatter(m_amount, AppMasks::currency());
    m_amountFrame = new AppFieldFrame(QStringLiteral("Valor (R$)"), m_amount);
    fields()->addField(m_amountFrame);
    connect(m_amount, &QLineEdit::textChanged, this, &FinancialEntryDialog::redraw);

    m_due = new QLineEdit;
    m_due->setObjectName(QStringLiteral("entryDueDate"));
    m_due->setPlaceholderText(QStringLiteral("dd/mm/aaaa"));
    // Only a new entry gets the date mask and the calendar action. fillInitialValues accordingly
    // writes this field with setMaskedText for a new entry and with plain setText for an edited
    // one.
    if (!isEditing()) {
        installInputFormatter(m_due, AppMasks::newDate());
        QAction* pick
            = m_due->addAction(appIcon(AppIconKind::calendar, appColors().inkMuted, 20), QLineEdit::TrailingPosition);
        pick->setObjectName(QStringLiteral("entryDuePick"));
        pick->setToolTip(QStringLiteral("Escolher data"));
        connect(pick, &QAction::triggered, this, &FinancialEntryDialog::pickDueDate);
    }
    connect(m_due, &QLineEdit::textChanged, this, &FinancialEntryDialog::redraw);
    fields()->addField(new AppFieldFrame(QStringLiteral("Vencimento (dd/MM/yyyy)"), m_due));
}

// Status and payment day belong to a stored entry, so both pointers stay null for a new one. The
// status options are not set here: they depend on the entry and on the current status, and redraw
// sets them each time.
void FinancialEntryDialog::addStatusFields()
{
    if (!isEditing())
        return;
    m_statusField = new AppSelectField(QStringLiteral("Status"));
    m_statusField->setObjectName(QStringLiteral("entryStatus"));
    connect(m_statusField, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        m_status = entryOptionText(value);
        redraw();
    });
    fields()->addField(m_statusField);
    m_paidField = new AppDateField(QStringLiteral("Data do pagamento"));
    m_paidField->setObjectName(QStringLiteral("entryPaidOn"));
    // The latest day allowed is today by the clinic's clock, so a payment cannot be dated in the
    // future through this field.
    const QDate today = readProvider(clinicClockProvider).today();
    m_paidField->setLimits(QDate(2020, 1, 1), today);
    fields()->addField(m_paidField);
}

// Instalments and repetition are two ways of planning a new entry and exclude each other. All
// pointers set here stay null when editing; redraw uses m_installments as the sign for the whole
// group.
void FinancialEntryDialog::addPlanFields()
{
    if (isEditing())
        return;
    auto* split = new QWidget;
    auto* splitLayout = new QVBoxLayout(split);
    splitLayout->setContentsMargins(0, 0, 0, 0);
    splitLayout->setSpacing(2);
    m_installments = new QCheckBox(split);
    m_installments->setObjectName(QStringLiteral("entryInstallments"));
    splitLayout->addWidget(m_installments);
    auto* subtitle = new QLabel(QStringLiteral("Divide o valor total em parcelas mensais"), split);
    subtitle->setStyleSheet(QStringLiteral("color: %1").arg(appColors().inkMuted.name()));
    splitLayout->addWidget(subtitle);
    fields()->addFullWidthField(split);
    // Turning instalments on clears the repetition. redraw then hides that field, and without the
    // reset newValues would still hand over the hidden choice next to the instalments.
    connect(m_installments, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            m_recurrence->setValue(QVariant());
        redraw();
    });
    // The starting text is given on construction, before the signal is connected, so it does not
    // run redraw while fields are still missing.
    m_count = entryDigitsField(QStringLiteral("entryInstallmentCount"), QStringLiteral("2"));
    connect(m_count, &QLineEdit::textChanged, this, &FinancialEntryDialog::redraw);
    m_countFrame = new AppFieldFrame(QStringLiteral("Número de parcelas"), m_count);
    fields()->addField(m_countFrame);
    m_preview = new EntryInstallmentPreview;
    fields()->addFullWidthField(m_preview);
    m_recurrence = new AppSelectField(QStringLiteral("Repetir"));
    m_recurrence->setObjectName(QStringLiteral("entryRecurrence"));
    m_recurrence->setOptions(entryCodeOptions(entryRecurrenceChoices()));
    connect(m_recurrence, &AppSelectField::valueChanged, this, &FinancialEntryDialog::redraw);
    fields()->addField(m_recurrence);
    // Not connected to redraw, as nothing else in the form depends on the number of occurrences.
    m_occurrences = entryDigitsField(QStringLiteral("entryOccurrences"), QStringLiteral("12"));
    m_occurrencesFrame = new AppFieldFrame(QStringLiteral("Quantidade de ocorrências"), m_occurrences);
    fields()->addField(m_occurrencesFrame);
}

void FinancialEntryDialog::addOtherFields()
{
    m_supplier = new QLineEdit;
    m_supplier->setObjectName(QStringLiteral("entrySupplier"));
    fields()->addField(new AppFieldFrame(QStringLiteral("Fornecedor / credor (opcional)"), m_supplier));
    m_classification = new AppSelectField(QStringLiteral("Classificação"));
    m_classification->setObjectName(QStringLiteral("entryClassification"));
    m_classification->setOptions(entryCodeOptions(expenseClassifications()));
    fields()->addField(m_classification);
    if (!isEditing()) {
        m_notes = new QPlainTextEdit;
        m_notes->setObjectName(QStringLiteral("entryNotes"));
        // Room for two lines of text plus 18 pixels: with a line spacing of 16 the box is 2 * 16 +
        // 18 = 50 pixels high.
        m_notes->setFixedHeight(2 * m_notes->fontMetrics().lineSpacing() + 18);
        fields()->addFullWidthField(new AppFieldFrame(QStringLiteral("Observações (opcional)"), m_notes));
    }
    m_taxDeductible
        = entryWholeRowCheck(fields(), QStringLiteral("entryTaxDeductible"), QStringLiteral("Dedutível de imposto"));
}

// The reminder is offered only for a new entry. The number of days starts at 0, the due day
// itself, and redraw shows it only while the box is checked.
void FinancialEntryDialog::addReminder()
{
    if (isEditing())
        return;
    m_reminder
        = entryWholeRowCheck(fields(), QStringLiteral("entryReminder"), QStringLiteral("Avisar antes de vencer"));
    connect(m_reminder, &QCheckBox::toggled, this, &FinancialEntryDialog::redraw);
    m_reminderDays = entryDigitsField(QStringLiteral("entryReminderDays"), QStringLiteral("0"));
    m_reminderDaysFrame = new AppFieldFrame(QStringLiteral("Dias antes (0 = no dia do vencimento)"), m_reminderDays);
    fields()->addField(m_reminderDaysFrame);
}

// Both save buttons lead to submit and differ only in payNow. "Salvar e pagar" exists only for a
// new entry, and redraw decides when it is shown.
void FinancialEntryDialog::addButtons()
{
    m_cancel = makeTextButton(QStringLiteral("Cancelar"));
    m_cancel->setObjectName(QStringLiteral("entryCancel"));
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    m_save = makeFilledButton(QStringLiteral("Salvar"));
    m_save->setObjectName(QStringLiteral("entrySave"));
    connect(m_save, &QPushButton::clicked, this, [this] { submit(false); });
    QList<QPushButton*> buttons { m_cancel };
    // The save button is not in this list because SaveAction receives it directly. The second save
    // button has to be added below, or it would stay enabled while a save runs.
    QList<QWidget*> locked { m_cancel, fields() };
    if (!isEditing()) {
        m_saveAndPay = makeOutlinedButton(QStringLiteral("Salvar e pagar"));
        m_saveAndPay->setObjectName(QStringLiteral("entrySaveAndPay"));
        connect(m_saveAndPay, &QPushButton::clicked, this, [this] { submit(true); });
        buttons.append(m_saveAndPay);
        locked.append(m_saveAndPay);
    }
    buttons.append(m_save);
    setActions(buttons);
    const QString failure
        = isEditing() ? QStringLiteral("Erro ao atualizar lançamento") : QStringLiteral("Erro ao criar lançamento");
    // The failure text is captured by value in the wording below, since that function is called
    // long after this method has returned.
    m_saveAction = new SaveAction(this, m_save, failure);
    // The service's own words stand alone; without them the dialog's sentence stands in.
    m_saveAction->setFailureWording(
        [failure](std::exception_ptr error) { return requestFailureNotice(failure, std::move(error)); });
    m_saveAction->lockWhileSaving(locked);
}

// Writing amount or due date emits textChanged and so runs redraw while the form is only half
// filled. That passing state does not matter, because the constructor calls redraw once more after
// this.
void FinancialEntryDialog::fillInitialValues()
{
    const ClinicClock& clock = readProvider(clinicClockProvider);
    if (!isEditing()) {
        m_description->setText(m_inputs.initialDescription);
        // An amount is filled in only from one cent up: 12345 cents are formatted as 123.45, while
        // 0 or no amount leaves the field empty for the user.
        if (m_inputs.initialAmountCents && *m_inputs.initialAmountCents >= 1)
            setMaskedText(m_amount, AppMasks::formatCurrency(double(*m_inputs.initialAmountCents) / 100.0));
        setMaskedText(m_due, financialDateText(m_inputs.initialDueDate.value_or(clock.today())));
        m_supplier->setText(m_inputs.initialSupplier);
        showCategories();
        return;
    }
    const QJsonObject& entry = *m_inputs.entry;
    // An entry without a category keeps none until the user picks one.
    m_category = jsonIdAsString(entry.value(u"category_id"));
    m_description->setText(readText(entry, u"description"));
    setMaskedText(m_amount, AppMasks::formatCurrency(double(financialCents(entry, u"amount_cents")) / 100.0));
    m_due->setText(financialDateText(financialDueDate(entry).value_or(clock.today())));
    m_status = financialEntryStatus(entry);
    // Two separate days: m_storedPaidOn is what the entry holds, possibly none, and is passed to
    // editEntryBody for both the baseline and the save. m_paidOn is the day in the form and falls
    // back to today, so that an unpaid entry switched to "paid" starts with a usable day.
    m_storedPaidOn = entryPaidDay(entry, clock);
    m_paidOn = m_storedPaidOn.value_or(clock.today());
    m_paidField->setValue(m_paidOn);
    keepDayOnClear(m_paidField, [this](QDate day) { m_paidOn = day; });
    m_method->setValue(entryCodeValue(readText(entry, u"payment_method")));
    m_supplier->setText(readText(entry, u"supplier"));
    m_classification->setValue(entryCodeValue(readText(entry, u"classification")));
    m_taxDeductible->setChecked(readBool(entry, u"is_tax_deductible"));
    // Read even when there is no provider field, so that editValues still returns the stored
    // provider and saving does not count it as removed.
    m_provider = jsonIdAsString(entry.value(u"provider_user_id"));
    if (m_providerField)
        m_providerField->setValue(m_provider ? QVariant(*m_provider) : QVariant());
    showCategories();
}

// An empty value or the current type changes nothing. The second test also ends the round trip
// from redraw, which writes m_type back into the type field.
void FinancialEntryDialog::chooseType(const QString& type)
{
    if (type.isEmpty() || type == m_type)
        return;
    m_type = type;
    // Categories belong to one type, so the old choice cannot stay. showCategories then picks the
    // first one of the new type for a new entry; an edited entry has none until the user chooses.
    m_category.reset();
    if (!isEditing())
        dialogTitle()->setText(type == u"income" ? QStringLiteral("Novo a receber") : QStringLiteral("Novo a pagar"));
    showCategories();
    redraw();
}

// Keeps the order of m_inputs.categories, which matters because showCategories takes the first one
// as the default.
JsonList FinancialEntryDialog::categoriesOfType() const
{
    JsonList ofType;
    for (const QJsonObject& category : m_inputs.categories) {
        if (readText(category, u"type") == m_type)
            ofType.append(category);
    }
    return ofType;
}

// Rebuilds the choices for the current type and brings m_category in line with them. Call it after
// each change to m_type or m_inputs.categories.
void FinancialEntryDialog::showCategories()
{
    const JsonList categories = categoriesOfType();
    QList<AppSelectOption> options;
    bool known = false;
    for (const QJsonObject& category : categories) {
        const QString id = jsonIdAsString(category.value(u"id")).value_or(QString());
        known = known || (m_category && id == *m_category);
        options.append(labeledValueOption(readText(category, u"name"), id));
    }
    // A new entry always has a category of its type when there is one.
    if (!isEditing() && !known)
        m_category = categories.isEmpty() ? std::nullopt : jsonIdAsString(categories.first().value(u"id"));
    m_categoryField->setOptions(options);
    // When editing, a category that is not among the options is still passed on and stays in
    // m_category, so opening and saving the entry does not drop it.
    m_categoryField->setValue(m_category ? QVariant(*m_category) : QVariant());
    if (m_noCategory) {
        m_noCategory->setText(QStringLiteral("Nenhuma categoria de %1 cadastrada. Cadastre pela engrenagem ao lado do "
                                             "campo Categoria.")
                                  .arg(m_type == u"income" ? QStringLiteral("receita") : QStringLiteral("despesa")));
        m_noCategory->setVisible(categories.isEmpty());
    }
}

// Reached only through the button that addTypeAndCategory sets up when m_inputs.manage is present,
// so the optional can be dereferenced here.
void FinancialEntryDialog::manageCategories()
{
    whileAlive(
        this, m_inputs.manage->open(this),
        [this](JsonList categories) {
            m_inputs.categories = std::move(categories);
            // A category deleted meanwhile is no longer a choice; everything else typed stays.
            const JsonList& offered = m_inputs.categories;
            // Looks through the categories of both types, not only the current one. With no
            // category chosen the result is false and the reset below changes nothing.
            const bool stillThere = std::any_of(offered.begin(), offered.end(), [this](const QJsonObject& category) {
                return m_category && jsonIdAsString(category.value(u"id")) == *m_category;
            });
            if (!stillThere)
                m_category.reset();
            showCategories();
            redraw();
        },
        [this](std::exception_ptr error) {
            AppNotice::error(this, errorNotice(QStringLiteral("Erro ao carregar categorias"), error));
        });
}

// Brings labels, options and visibility in line with the current state. It can run at any time
// after addButtons and may be repeated freely, as it derives everything from the members and
// fields and keeps no state of its own.
void FinancialEntryDialog::redraw()
{
    const bool income = m_type == u"income";
    m_typeField->setValue(m_type);
    if (m_providerField)
        m_providerField->setVisible(income);
    // Both are null when editing, hence the test in the loop; the casts give the two field types a
    // common one.
    for (QWidget* field : { static_cast<QWidget*>(m_invoiceField), static_cast<QWidget*>(m_patient) }) {
        if (field)
            field->setVisible(income);
    }
    m_classification->setVisible(!income);
    if (m_statusField) {
        // Options come before the value, since the choices offered depend on the current status.
        m_statusField->setOptions(entryCodeOptions(entryStatusChoices(*m_inputs.entry, m_status)));
        m_statusField->setValue(m_status);
        m_paidField->setVisible(m_status == u"paid");
    }
    // Everything below uses fields that only a new entry has, so an edited entry stops here.
    if (!m_installments)
        return;
    const bool split = m_installments->isChecked();
    // A repetition counts only without instalments. With neither of them the entry is a single
    // one, which is the case the last line of this method needs.
    const bool repeats = !split && !m_recurrence->value().isNull();
    m_installments->setText(income ? QStringLiteral("Parcelar receita") : QStringLiteral("Parcelar despesa"));
    m_amountFrame->setLabel(split ? QStringLiteral("Valor total (R$)") : QStringLiteral("Valor (R$)"));
    m_countFrame->setVisible(split);
    m_preview->setVisible(split);
    // The preview gets its inputs only while it is shown. Checking the box runs redraw, so it
    // starts from the current texts.
    if (split)
        m_preview->setInputs(m_amount->text(), m_count->text(), m_due->text());
    m_recurrence->setVisible(!split);
    m_occurrencesFrame->setVisible(repeats);
    m_reminderDaysFrame->setVisible(m_reminder->isChecked());
    // Paying at once makes sense for a single entry only. An expense with neither instalments nor
    // repetition shows the button; an income also needs canReceiveNow; checking instalments hides
    // it for both.
    m_saveAndPay->setVisible(!split && !repeats && (!income || m_inputs.canReceiveNow));
}

void FinancialEntryDialog::pickDueDate()
{
    // The calendar opens on the typed day if the text is a full valid date, otherwise on the
    // clinic's today. Closing it without a choice leaves the text as it was.
    const QDate start = strictEntryDay(m_due->text()).value_or(readProvider(clinicClockProvider).today());
    whileAlive(this, showAppDatePicker(this, QDate(2000, 1, 1), start, QDate(2100, 1, 1)),
        [this](std::optional<QDate> chosen) {
            if (chosen)
                setMaskedText(m_due, financialDateText(*chosen));
        });
}

// Collects the form as typed: amount, dates and counts stay text, for newEntryProblem to check and
// newEntryBody to convert. Fields that may not exist give empty text or false, and hidden fields
// are read like visible ones.
NewEntryValues FinancialEntryDialog::newValues() const
{
    NewEntryValues values;
    values.type = m_type;
    values.categoryId = m_category;
    values.description = m_description->text();
    values.amountText = m_amount->text();
    values.dueText = m_due->text();
    values.paymentMethod = entryOptionText(m_method->value());
    values.installments = m_installments && m_installments->isChecked();
    values.installmentCountText = m_count ? m_count->text() : QString();
    values.recurrence = m_recurrence ? entryOptionText(m_recurrence->value()) : QString();
    values.recurrenceCountText = m_occurrences ? m_occurrences->text() : QString();
    values.supplier = m_supplier->text();
    values.classification = entryOptionText(m_classification->value());
    values.taxDeductible = m_taxDeductible->isChecked();
    values.providerId = m_provider;
    values.invoiceOnPaid = m_invoiceField && entryOptionText(m_invoiceField->value()) == u"on_paid";
    if (m_patient && m_patient->patient())
        values.patientId = jsonIdAsString(m_patient->patient()->value(u"id"));
    values.notes = m_notes ? m_notes->toPlainText() : QString();
    values.reminder = m_reminder && m_reminder->isChecked();
    values.reminderDaysText = m_reminderDays ? m_reminderDays->text() : QString();
    return values;
}

EditEntryValues FinancialEntryDialog::editValues() const
{
    EditEntryValues values;
    values.type = m_type;
    values.categoryId = m_category;
    values.description = m_description->text();
    values.amountText = m_amount->text();
    values.dueText = m_due->text();
    values.status = m_status;
    // An invalid day is passed as none. The day goes along whatever the status is, and
    // editEntryBody receives both.
    values.paidOn = m_paidOn.isValid() ? std::optional<QDate>(m_paidOn) : std::nullopt;
    values.paymentMethod = entryOptionText(m_method->value());
    values.supplier = m_supplier->text();
    values.classification = entryOptionText(m_classification->value());
    values.providerId = m_provider;
    values.taxDeductible = m_taxDeductible->isChecked();
    return values;
}

// Checks the form, prepares the whole request and the texts for a successful end, then hands over
// to SaveAction. A problem is shown as a notice and leaves the dialog open with nothing sent.
void FinancialEntryDialog::submit(bool payNow)
{
    // A second press while a save is running must not send the entry twice.
    if (m_saveAction->isSaving())
        return;
    const std::optional<QString> problem = isEditing() ? editEntryProblem(editValues()) : newEntryProblem(newValues());
    if (problem) {
        AppNotice::info(this, *problem);
        return;
    }
    EntrySaveJob job;
    if (isEditing()) {
        // Both bodies are built with the same m_storedPaidOn, so they differ only where the user
        // changed something. Editing just the description therefore sends just the description.
        job.entryId = financialEntryId(*m_inputs.entry);
        // The service takes a partial update: only what the user changed is written.
        job.body = changedEntries(m_openedBody, editEntryBody(editValues(), m_storedPaidOn));
        m_result->notice = QStringLiteral("Lançamento atualizado.");
    } else {
        job.body = newEntryBody(newValues());
        m_result->notice
            = m_type == u"income" ? QStringLiteral("Conta a receber criada.") : QStringLiteral("Conta a pagar criada.");
    }
    // Set before the request starts. The type is needed even without a reply, because a lost
    // answer is reported with it.
    m_result->outcome.type = m_type;
    m_result->outcome.payNow = payNow;
    // The lambda holds copies of the job and of the shared result, not the dialog.
    m_saveAction->run([job, result = m_result] { return saveFinancialEntry(job, result); });
}

QCoro::Task<std::optional<FinancialEntryOutcome>> showFinancialEntryDialog(
    QWidget* context, FinancialEntryInputs inputs)
{
    auto* dialog = new FinancialEntryDialog(context, std::move(inputs));
    // Taken before the wait because the dialog is not used after it. The opener is watched by a
    // QPointer, as it may be destroyed while the dialog is open.
    const std::shared_ptr<FinancialEntryResult> result = dialog->result();
    const QPointer<QWidget> opener(context);
    const std::optional<QVariant> answer = co_await runAppDialog(dialog, financialEntryDialogKey);
    // An answer that already is an outcome is returned unchanged and without a notice. This test
    // has to come first: toBool on such a value gives false, and the checks below would take it
    // for a cancel.
    if (answer && answer->userType() == qMetaTypeId<FinancialEntryOutcome>())
        co_return answer->value<FinancialEntryOutcome>();
    // Leaving the dialog after a lost answer is not the same as a plain cancel, since the entry
    // may exist. The caller gets an outcome with an empty entry and payNow off, there being no
    // entry to pay. A later attempt that succeeded answers true and skips this.
    if ((!answer || !answer->toBool()) && result->answerLost)
        co_return FinancialEntryOutcome { {}, result->outcome.type, false };
    if (!answer || !answer->toBool())
        co_return std::nullopt;
    // If the opener is gone only the notice is dropped; the outcome is still returned.
    if (opener)
        AppNotice::info(opener, result->notice);
    co_return result->outcome;
}

} // namespace oravela

#include "moc_financial_entry_dialog.cpp"
