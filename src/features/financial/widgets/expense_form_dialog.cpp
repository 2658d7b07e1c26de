/*
 * Runs the form that creates or edits one expense. The constructor builds the fields, fills them
 * and keeps a snapshot in m_opened, then loads accounts and suppliers in the background. Selects
 * keep their choice in members such as m_topCategory, texts and checkboxes are read from their
 * widgets, and values() joins the two. submit() checks the input and copies it into an
 * ExpenseSaveJob; saveExpense() then uploads the files, adds a new creditor to the suppliers and
 * writes the expense. Its findings go into an ExpenseFormResult shared with
 * showExpenseFormDialog(), which reads them after the dialog has closed.
 */
#include "features/financial/widgets/expense_form_dialog.h"

#include "core/api/file/file_api.h"
#include "core/api/financial/financial_api.h"
#include "core/api/financial_register/financial_register_api.h"
#include "core/api/lost_answer_note.h"
#include "core/api/request_failure.h"
#include "core/api/supplier/supplier_api.h"
#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/json/json_changes.h"
#include "core/service_files/stored_file_uploader.h"
#include "core/state/provider_scope.h"
#include "core/utils/app_masks.h"
#include "core/utils/payment_methods.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_date_picker.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/completion_list_placement.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/fields/form_validation.h"
#include "core/widgets/fields/input_formatter_binding.h"
#include "core/widgets/fields/picker_open_key.h"
#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/select/app_select_field.h"
#include "domain/financial/financial_entry.h"
#include "features/financial/widgets/expense_plan_section.h"
#include "features/financial/widgets/expense_recurrence_section.h"
#include "features/financial/widgets/financial_fields.h"
#include "features/financial/widgets/receipt_attachments_field.h"

#include <QAction>
#include <QCheckBox>
#include <QCompleter>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStringListModel>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace oravela {

namespace {

// Everything one save needs, copied out of the dialog so that the save never reads it again.
struct ExpenseSaveJob
{
    // Its presence alone decides in saveExpense() between updating an entry and creating one.
    std::optional<QString> entryId;
    ExpenseFormValues values;
    // Receipts, installments and recurrence. They reach the service only through the creation
    // body; an update ignores them.
    ExpenseCreation creation;
    QList<ChosenFile> files;
    bool addsSupplier = false;
    // The edited entry as the dialog opened: the service takes a partial update, so only what changed goes.
    QJsonObject opened;
};

// The order matters: the creation body carries the file ids, so uploads come first, and a failed
// upload throws before a supplier or an expense has been written. Both parameters are taken by
// value, so the coroutine owns what it reads across its awaits.
QCoro::Task<> saveExpense(ExpenseSaveJob job, std::shared_ptr<ExpenseFormResult> result)
{
    FileApi& files = readProvider(fileApiProvider);
    const SupplierApi& suppliers = readProvider(supplierApiProvider);
    const FinancialApi& financial = readProvider(financialApiProvider);
    const QString resourceType = QStringLiteral("financial");
    for (const ChosenFile& file : job.files) {
        auto upload = uploadStoredFile(files, file.name, file.bytes, resourceType);
        const QString id = co_await std::move(upload);
        job.creation.receiptStoredFileIds.append(id);
    }
    const QString creditor = job.values.supplier.trimmed();
    if (job.addsSupplier) {
        const QJsonObject supplier { { QStringLiteral("name"), creditor }, { QStringLiteral("is_active"), true } };
        try {
            co_await suppliers.createSupplier(supplier);
            // Lives in the dialog's result, not in the job: if the expense is refused afterwards
            // and saved again, submit() counts this name among the known suppliers.
            result->joinedSuppliers.append(creditor);
        } catch (...) {
            // A creditor that could not join the suppliers still goes on the expense; one whose answer was
            // lost may have joined, and the expense refused after it must not add it again.
            if (isOutcomeUnknown(std::current_exception()))
                result->joinedSuppliers.append(creditor);
        }
    }
    // Both sides of the comparison come from expenseEntryBody(), so a field left alone is equal on
    // both and is not sent. Editing only the notes sends only the notes.
    const QJsonObject body = job.entryId ? changedEntries(job.opened, expenseEntryBody(job.values))
                                         : expenseCreationBody(job.values, job.creation);
    // Each request is made in its own statement: GCC 12 mishandles a co_await inside a conditional.
    QCoro::Task<QJsonObject> request
        = job.entryId ? financial.updateFinancialEntry(*job.entryId, body) : financial.createFinancialEntry(body);
    // The aliasing shared_ptr points at the flag but owns the whole result, so the flag can still
    // be written when the dialog is gone.
    QCoro::Task<QJsonObject> noted
        = notingLostAnswer(std::move(request), std::shared_ptr<bool>(result, &result->answerLost));
    const QJsonObject reply = co_await std::move(noted);
    // The service answered with success: the expense exists even when the answer lacks it, and saving again
    // would enter it twice.
    result->outcome.entry = readMap(reply, u"entry");
}

// A category without a name is still offered, as a dash. One without an id gets an empty value,
// which textOrNone() reads as no choice.
QList<AppSelectOption> expenseCategoryOptions(const JsonList& categories)
{
    QList<AppSelectOption> options;
    for (const QJsonObject& category : categories) {
        const QString name = readText(category, u"name");
        options.append(labeledValueOption(
            name.isEmpty() ? QStringLiteral("—") : name, jsonIdAsString(category.value(u"id")).value_or(QString())));
    }
    return sortAppSelectOptionsByLabel(options);
}

// Takes whole cents: 12345 is formatted as 123.45. In the amount field the text is parsed back to
// cents by totalCents().
QString expenseMoneyText(qint64 cents) { return AppMasks::formatCurrency(double(cents) / 100.0); }

AppDialogTitle* expenseFormTitle(bool editing)
{
    return new AppDialogTitle(editing ? QStringLiteral("Editar despesa") : QStringLiteral("Lançar despesa"));
}

// Turns a select's value into a choice. Null, as carried by "Sem subcategoria", and empty text
// both mean none, so the members never hold an empty id.
std::optional<QString> textOrNone(const QVariant& value)
{
    return value.isNull() || value.toString().isEmpty() ? std::nullopt : std::optional<QString>(value.toString());
}

} // namespace

// The title and m_entry read inputs before it is moved into m_inputs; keep the move after them.
// The calls in the body depend on their order too: filling needs the fields, and the snapshot
// needs the filled form.
ExpenseFormDialog::ExpenseFormDialog(QWidget* context, ExpenseFormInputs inputs)
    : AppFormDialog(context, expenseFormTitle(inputs.entry.has_value()))
    , m_entry(inputs.entry)
    , m_inputs(std::move(inputs))
    , m_result(std::make_shared<ExpenseFormResult>())
{
    setObjectName(QStringLiteral("expenseFormDialog"));
    buildFields();
    addButtons();
    fillFromEntry();
    // Taken from the filled form rather than from the entry, so a value the form merely words
    // differently is not mistaken for an edit when the save compares the two.
    m_opened = values();
    loadReferences();
    // Focus waits for the next event loop pass, after the constructor has returned. With m_name as
    // context, the call is dropped if the field is destroyed first.
    if (!isEditing())
        QTimer::singleShot(0, m_name, [name = m_name] { name->setFocus(Qt::OtherFocusReason); });
}

ExpenseFormDialog::~ExpenseFormDialog() = default;

// A new expense has no entry, so its amount is never hidden.
bool ExpenseFormDialog::isAmountHidden() const { return m_entry && readBool(*m_entry, u"amount_hidden"); }

// The call order is the order of the fields in the grid. The creation sections are skipped for an
// edit, which is why other methods test m_plan, m_recurrence and m_attachments before using them.
void ExpenseFormDialog::buildFields()
{
    addNameField();
    addCategoryFields();
    addAmountAndDueFields();
    addChoiceFields();
    addCreditorField();
    addNotesField();
    if (!isEditing())
        addCreationSections();
    addReminderAndTaxFields();
}

void ExpenseFormDialog::addNameField()
{
    m_name = new QLineEdit;
    m_name->setObjectName(QStringLiteral("expenseName"));
    m_name->setPlaceholderText(QStringLiteral("Ex.: Energia elétrica, Aluguel, Material de limpeza"));
    auto* frame = new AppFieldFrame(QStringLiteral("Nome da despesa"), m_name);
    frame->setValidator([name = m_name]() -> std::optional<QString> {
        // A name made only of spaces counts as empty.
        if (name->text().trimmed().isEmpty())
            return QStringLiteral("Informe o nome da despesa.");
        return std::nullopt;
    });
    fields()->addFullWidthField(frame);
}

void ExpenseFormDialog::addCategoryFields()
{
    m_category = new AppSelectField(QStringLiteral("Categoria"));
    m_category->setObjectName(QStringLiteral("expenseCategory"));
    m_category->setOptions(expenseCategoryOptions(expenseTopCategories(m_inputs.categories)));
    m_category->setPlaceholder(QStringLiteral("Selecione"));
    // The manage action exists only when the opener supplied one; manageCategories() relies on
    // that and reads m_inputs.manage without a test.
    if (m_inputs.manage)
        m_category->setManage(AppSelectManage {
            [this] { manageCategories(); }, m_inputs.manage->enabled, QStringLiteral("Gerenciar categorias") });
    connect(m_category, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        m_topCategory = textOrNone(value);
        // A subcategory belongs to its parent, so a new parent drops it. This must precede
        // showSubcategories(), which writes m_subcategory into the field.
        m_subcategory.reset();
        showSubcategories();
    });
    fields()->addField(m_category);

    m_subcategoryField = new AppSelectField(QStringLiteral("Subcategoria"));
    m_subcategoryField->setObjectName(QStringLiteral("expenseSubcategory"));
    connect(m_subcategoryField, &AppSelectField::valueChanged, this,
        [this](const QVariant& value) { m_subcategory = textOrNone(value); });
    fields()->addField(m_subcategoryField);

    m_class = new AppSelectField(QStringLiteral("Classe"));
    m_class->setObjectName(QStringLiteral("expenseClass"));
    QList<AppSelectOption> classes;
    // The empty code becomes a null value, the same one fillFromEntry() sets when the entry has no
    // classification, so that option is the one selected.
    for (const auto& [code, label] : expenseClassifications())
        classes.append(labeledValueOption(label, code.isEmpty() ? QVariant() : QVariant(code)));
    m_class->setOptions(classes);
    connect(m_class, &AppSelectField::valueChanged, this,
        [this](const QVariant& value) { m_classification = value.isNull() ? QString() : value.toString(); });
    fields()->addField(m_class);
}

void ExpenseFormDialog::addAmountAndDueFields()
{
    m_amount = new QLineEdit;
    m_amount->setObjectName(QStringLiteral("expenseAmount"));
    m_amount->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    installInputFormatter(m_amount, AppMasks::currency());
    m_amountFrame = new AppFieldFrame(QStringLiteral("Valor (R$)"), m_amount);
    // An empty or unreadable amount gives 0 in totalCents(), so the single test refuses it along
    // with zero.
    m_amountFrame->setValidator([this]() -> std::optional<QString> {
        if (totalCents() <= 0)
            return QStringLiteral("Informe um valor válido.");
        return std::nullopt;
    });
    // Amount and due date both feed inputsChanged(), which keeps the installment plan in step
    // while the user types.
    connect(m_amount, &QLineEdit::textChanged, this, &ExpenseFormDialog::inputsChanged);
    if (isAmountHidden()) {
        // Kept (owned by the form, never shown) so the rest of the form reads one amount field.
        m_amountFrame->setParent(fields());
        m_amountFrame->hide();
    } else {
        fields()->addField(m_amountFrame);
    }

    m_dueDate = new QLineEdit;
    m_dueDate->setObjectName(QStringLiteral("expenseDueDate"));
    m_dueDate->setPlaceholderText(QStringLiteral("dd/mm/aaaa"));
    installInputFormatter(m_dueDate, AppMasks::newDate());
    QAction* pick
        = m_dueDate->addAction(appIcon(AppIconKind::calendar, appColors().inkMuted, 20), QLineEdit::TrailingPosition);
    pick->setObjectName(QStringLiteral("expenseDuePick"));
    pick->setToolTip(QStringLiteral("Escolher data"));
    connect(pick, &QAction::triggered, this, &ExpenseFormDialog::pickDueDate);
    new PickerOpenKey(m_dueDate, [this] { pickDueDate(); });
    connect(m_dueDate, &QLineEdit::textChanged, this, &ExpenseFormDialog::inputsChanged);
    m_dueFrame = new AppFieldFrame(QStringLiteral("Vencimento (dd/MM/yyyy)"), m_dueDate);
    fields()->addField(m_dueFrame);
}

void ExpenseFormDialog::addChoiceFields()
{
    m_method = new AppSelectField(QStringLiteral("Forma de pagamento (opcional)"));
    m_method->setObjectName(QStringLiteral("expenseMethod"));
    m_method->setOptions(paymentMethodChoices(PaymentMethodSet::all));
    connect(m_method, &AppSelectField::valueChanged, this,
        [this](const QVariant& value) { m_paymentMethod = value.isNull() ? QString() : value.toString(); });
    fields()->addField(m_method);

    m_account = new AppSelectField(QStringLiteral("Conta de origem (opcional)"));
    m_account->setObjectName(QStringLiteral("expenseAccount"));
    // Filled without accounts at first, so the select is usable at once; loadReferences() puts in
    // the real list when it comes.
    m_account->setOptions(bankAccountChoices({}));
    connect(m_account, &AppSelectField::valueChanged, this,
        [this](const QVariant& value) { m_bankAccountId = textOrNone(value); });
    fields()->addField(m_account);
}

void ExpenseFormDialog::addCreditorField()
{
    m_creditor = new QLineEdit;
    m_creditor->setObjectName(QStringLiteral("expenseCreditor"));
    m_creditorSuggestions = new QStringListModel(this);
    m_creditorCompleter = new QCompleter(m_creditorSuggestions, this);
    // The list is already the matches; the completer only shows and picks them.
    m_creditorCompleter->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    m_creditor->setCompleter(m_creditorCompleter);
    CompletionListPlacement::keepInView(m_creditorCompleter);
    // textEdited fires for typing only, so the setText() in fillFromEntry() does not open the
    // suggestion list.
    connect(m_creditor, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_creditorSuggestions->setStringList(supplierSuggestions(text, m_supplierNames));
        if (m_creditorSuggestions->rowCount() > 0)
            m_creditorCompleter->complete();
    });
    auto* frame = new AppFieldFrame(QStringLiteral("Credor (opcional)"), m_creditor);
    frame->setHelperText(QStringLiteral("Nome novo entra na lista de fornecedores"));
    fields()->addField(frame);
}

void ExpenseFormDialog::addNotesField()
{
    m_notes = new QPlainTextEdit;
    m_notes->setObjectName(QStringLiteral("expenseNotes"));
    const int line = m_notes->fontMetrics().lineSpacing();
    // The height follows the font: a line spacing of 17 gives 2 × 17 + 18 = 52 pixels.
    m_notes->setFixedHeight(2 * line + 18);
    fields()->addFullWidthField(new AppFieldFrame(QStringLiteral("Observações (opcional)"), m_notes));
}

void ExpenseFormDialog::addCreationSections()
{
    m_attachments = new ReceiptAttachmentsField(QStringLiteral("Anexos (nota fiscal, boleto)"));
    fields()->addFullWidthField(m_attachments);
    m_plan = new ExpensePlanSection;
    fields()->addFullWidthField(m_plan);
    m_recurrence = new ExpenseRecurrenceSection;
    fields()->addFullWidthField(m_recurrence);
    // Installments and recurrence exclude each other. Switching the plan on turns recurrence off
    // before showModes() reads both; the reverse needs no handler, as the recurrence section is
    // hidden while the plan is on.
    connect(m_plan, &ExpensePlanSection::toggled, this, [this](bool on) {
        if (on)
            m_recurrence->setOn(false);
        showModes();
    });
    connect(m_recurrence, &ExpenseRecurrenceSection::toggled, this, &ExpenseFormDialog::showModes);
}

void ExpenseFormDialog::addReminderAndTaxFields()
{
    auto* reminder = new QWidget;
    auto* layout = new QVBoxLayout(reminder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    m_reminder = new QCheckBox(QStringLiteral("Avisar antes de vencer"), reminder);
    m_reminder->setObjectName(QStringLiteral("expenseReminder"));
    layout->addWidget(m_reminder);
    // The starting value for a new expense; fillFromEntry() replaces it only when the entry holds
    // a number of days.
    m_reminderDays = new QLineEdit(QStringLiteral("3"));
    m_reminderDays->setObjectName(QStringLiteral("expenseReminderDays"));
    // Allows up to three digits, so 0 to 999, and also an empty field while typing.
    m_reminderDays->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,3}")), m_reminderDays));
    m_reminderDays->setInputMethodHints(Qt::ImhDigitsOnly);
    m_reminderDaysFrame
        = new AppFieldFrame(QStringLiteral("Dias antes (0 = no dia do vencimento)"), m_reminderDays, reminder);
    m_reminderDaysFrame->setMaximumWidth(320);
    m_reminderDaysFrame->hide();
    layout->addWidget(m_reminderDaysFrame);
    // Must be connected before fillFromEntry(), whose setChecked(true) is what shows the days for
    // an entry with a reminder.
    connect(m_reminder, &QCheckBox::toggled, m_reminderDaysFrame, &QWidget::setVisible);
    fields()->addFullWidthField(reminder);

    m_taxDeductible = new QCheckBox(QStringLiteral("Dedutível de imposto"));
    m_taxDeductible->setObjectName(QStringLiteral("expenseTaxDeductible"));
    fields()->addFullWidthField(m_taxDeductible);
}

void ExpenseFormDialog::addButtons()
{
    m_cancel = makeTextButton(QStringLiteral("Cancelar"));
    m_cancel->setObjectName(QStringLiteral("expenseCancel"));
    m_save = makeFilledButton(QStringLiteral("Salvar"));
    m_save->setObjectName(QStringLiteral("expenseSave"));
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_save, &QPushButton::clicked, this, [this] { submit(false); });
    QList<QPushButton*> buttons { m_cancel };
    // Paying at once is offered only for a new expense, so m_saveAndPay must be tested before use.
    if (!isEditing()) {
        m_saveAndPay = makeOutlinedButton(QStringLiteral("Salvar e pagar"));
        m_saveAndPay->setObjectName(QStringLiteral("expenseSaveAndPay"));
        m_saveAndPay->setIcon(themedIcon(u"payments", appColors().sage700));
        connect(m_saveAndPay, &QPushButton::clicked, this, [this] { submit(true); });
        buttons.append(m_saveAndPay);
    }
    buttons.append(m_save);
    setActions(buttons);
    m_saveAction = new SaveAction(this, m_save, QStringLiteral("Não foi possível salvar a despesa"));
    m_saveAction->setFailureWording([](std::exception_ptr error) {
        return requestFailureNotice(QStringLiteral("Não foi possível salvar a despesa"), std::move(error));
    });
    // Cancel is locked together with the fields, so while a save runs the form can be neither
    // changed nor left by that button. m_save is not listed because SaveAction receives it
    // directly.
    QList<QWidget*> locked { m_cancel, fields() };
    if (m_saveAndPay)
        locked.append(m_saveAndPay);
    m_saveAction->lockWhileSaving(locked);
}

void ExpenseFormDialog::fillFromEntry()
{
    // A new expense reads from an empty object, so the same lines clear the choices; only
    // description, amount, due date and creditor have initial values of their own.
    const QJsonObject entry = m_entry.value_or(QJsonObject());
    const QString description = readText(entry, u"description");
    m_name->setText(m_entry ? description : m_inputs.initialDescription);
    const std::optional<qint64> amount
        = m_entry ? jsonWholePart(entry.value(u"amount_cents")) : m_inputs.initialAmountCents;
    // A missing or zero amount leaves the field blank instead of showing a zero, and the validator
    // then asks for one.
    if (amount && *amount >= 1)
        setMaskedText(m_amount, expenseMoneyText(*amount));
    // With no valid date at hand, the field starts at today.
    const std::optional<QDate> due = m_entry ? financialDueDate(entry) : m_inputs.initialDueDate;
    setMaskedText(m_dueDate, financialDateText(due && due->isValid() ? *due : financialToday()));
    m_notes->setPlainText(readText(entry, u"notes"));
    m_creditor->setText(m_entry ? readText(entry, u"supplier") : m_inputs.initialSupplier);
    // Each member is set along with its select, since values() reads the member. The two agree
    // even if setValue() does not signal a change.
    m_classification = readText(entry, u"classification");
    m_class->setValue(m_classification.isEmpty() ? QVariant() : QVariant(m_classification));
    m_paymentMethod = readText(entry, u"payment_method");
    m_method->setValue(m_paymentMethod.isEmpty() ? QVariant() : QVariant(m_paymentMethod));
    m_bankAccountId = jsonIdAsString(entry.value(u"bank_account_id"));
    m_account->setValue(m_bankAccountId ? QVariant(*m_bankAccountId) : QVariant());
    m_taxDeductible->setChecked(readBool(entry, u"is_tax_deductible"));
    m_reminder->setChecked(readBool(entry, u"reminder_enabled"));
    if (const std::optional<qint64> days = jsonWholePart(entry.value(u"reminder_days_before")))
        m_reminderDays->setText(QString::number(*days));
    // The entry stores a single category id, which may be a parent or a child. It is split here
    // for the two selects and joined again by chosenCategory().
    const ExpenseCategoryChoice choice
        = expenseCategoryChoice(m_inputs.categories, jsonIdAsString(entry.value(u"category_id")));
    m_topCategory = choice.topLevel;
    m_subcategory = choice.subcategory;
    m_category->setValue(m_topCategory ? QVariant(*m_topCategory) : QVariant());
    showSubcategories();
    // Comes last: it sets the labels for the current mode and passes the filled amount and date to
    // the plan.
    showModes();
}

// The two loads are independent and the form does not wait for them, so a save may start before
// either has answered.
void ExpenseFormDialog::loadReferences()
{
    whileAlive(
        this, readProvider(financialRegisterApiProvider).getBankAccounts(true),
        [this](JsonList accounts) {
            m_account->setOptions(bankAccountChoices(accounts));
            // The options offered until now lacked this account, so the choice is set again.
            // m_bankAccountId has held the id since fillFromEntry().
            m_account->setValue(m_bankAccountId ? QVariant(*m_bankAccountId) : QVariant());
        },
        [](std::exception_ptr) {
            // Only "Não informada" is offered; the form stays usable.
        });
    whileAlive(
        this, readProvider(supplierApiProvider).getSuppliers(true),
        [this](JsonList suppliers) {
            m_supplierNames.clear();
            for (const QJsonObject& supplier : suppliers) {
                const QString name = readText(supplier, u"name").trimmed();
                if (!name.isEmpty())
                    m_supplierNames.append(name);
            }
            // Tells an empty supplier list from one that has not come; submit() passes no list at
            // all in the second case.
            m_suppliersLoaded = true;
        },
        [](std::exception_ptr) {
            // No suggestions; any creditor can still be typed.
        });
}

void ExpenseFormDialog::manageCategories()
{
    whileAlive(
        this, m_inputs.manage->open(this),
        [this](const JsonList& categories) {
            m_inputs.categories.clear();
            for (const QJsonObject& category : categories) {
                // The list handed back may hold other types of category; only expense ones belong
                // in this form.
                if (readText(category, u"type") == u"expense")
                    m_inputs.categories.append(category);
            }
            showCategories();
        },
        [this](std::exception_ptr error) {
            AppNotice::error(this, errorNotice(QStringLiteral("Erro ao carregar categorias"), error));
        });
}

// Checks the current choice against the new list before showing it, first the parent and then the
// child, since the child is looked up under the parent that remains.
void ExpenseFormDialog::showCategories()
{
    const JsonList top = expenseTopCategories(m_inputs.categories);
    // An absent id counts as not offered, so a form without a top category also takes the branch
    // below.
    const auto offers = [](const JsonList& list, const std::optional<QString>& id) {
        return id && std::any_of(list.begin(), list.end(), [&id](const QJsonObject& category) {
            return jsonIdAsString(category.value(u"id")) == *id;
        });
    };
    // What was deleted meanwhile is no longer a choice; a new expense falls back to the first category.
    if (!offers(top, m_topCategory)) {
        m_topCategory = isEditing() ? std::nullopt : expenseCategoryChoice(m_inputs.categories, std::nullopt).topLevel;
        m_subcategory.reset();
    }
    // The first test guards the dereference. Without a parent the branch above has already cleared
    // the subcategory.
    if (m_topCategory && !offers(expenseSubcategories(m_inputs.categories, *m_topCategory), m_subcategory))
        m_subcategory.reset();
    m_category->setOptions(expenseCategoryOptions(top));
    m_category->setValue(m_topCategory ? QVariant(*m_topCategory) : QVariant());
    showSubcategories();
}

// Shows m_subcategory without changing it, so callers clear a stale one beforehand. A parent
// without children hides the field, and the expense is then filed under the parent itself.
void ExpenseFormDialog::showSubcategories()
{
    const JsonList children = m_topCategory ? expenseSubcategories(m_inputs.categories, *m_topCategory) : JsonList();
    QList<AppSelectOption> options { labeledValueOption(QStringLiteral("Sem subcategoria"), QVariant()) };
    options.append(expenseCategoryOptions(children));
    m_subcategoryField->setOptions(options);
    m_subcategoryField->setValue(m_subcategory ? QVariant(*m_subcategory) : QVariant());
    m_subcategoryField->setVisible(!children.isEmpty());
}

// Fits the form to a single, installment or recurring expense. In an edit both sections are null,
// so the form stays in the single mode.
void ExpenseFormDialog::showModes()
{
    const bool installments = m_plan && m_plan->isOn();
    const bool recurring = m_recurrence && m_recurrence->isOn();
    if (m_recurrence)
        m_recurrence->setVisible(!installments);
    // Only a single expense can be saved and paid in one step, so the button goes away in the
    // other two modes.
    if (m_saveAndPay)
        m_saveAndPay->setVisible(!installments && !recurring);
    m_amountFrame->setLabel(installments ? QStringLiteral("Valor total (R$)") : QStringLiteral("Valor (R$)"));
    m_dueFrame->setLabel(
        installments ? QStringLiteral("Vencimento da 1ª parcela") : QStringLiteral("Vencimento (dd/MM/yyyy)"));
    inputsChanged();
}

void ExpenseFormDialog::pickDueDate()
{
    // The picker opens at the date already typed, or at today while the text is not a full date.
    const QDate start = parsedDueDate().value_or(financialToday());
    whileAlive(this, showAppDatePicker(this, QDate(2000, 1, 1), start, QDate(2100, 1, 1)),
        [this](std::optional<QDate> chosen) {
            // Closing the picker without a choice keeps the typed text.
            if (chosen)
                setMaskedText(m_dueDate, financialDateText(*chosen));
        });
}

void ExpenseFormDialog::inputsChanged()
{
    // The plan may receive 0 cents and no date while the user is still typing. In an edit there is
    // no plan to update.
    if (m_plan)
        m_plan->setInputs(totalCents(), parsedDueDate());
}

qint64 ExpenseFormDialog::totalCents() const { return AppMasks::parseCurrencyCents(m_amount->text()).value_or(0); }

std::optional<QDate> ExpenseFormDialog::parsedDueDate() const
{
    const QString text = m_dueDate->text().trimmed();
    // Only a full dd/mm/yyyy text is parsed: "05/03/2025" has 10 characters and goes on, while
    // "5/3/2025" has 8 and counts as no date.
    if (text.size() != 10)
        return std::nullopt;
    return AppMasks::parseDate(text);
}

std::optional<QString> ExpenseFormDialog::chosenCategory() const
{
    // The narrower choice wins; the parent counts only when no subcategory is chosen.
    return m_subcategory ? m_subcategory : m_topCategory;
}

ExpenseFormValues ExpenseFormDialog::values() const
{
    ExpenseFormValues values;
    values.categoryId = chosenCategory().value_or(QString());
    values.description = m_name->text();
    // A hidden amount is left at its default instead of being read from the hidden field. The
    // snapshot in m_opened is made the same way, so the amount never appears as an edit.
    if (!isAmountHidden())
        values.amountCents = totalCents();
    // An unfinished date becomes an invalid QDate. submit() refuses that case before it uses these
    // values.
    values.dueDate = parsedDueDate().value_or(QDate());
    values.paymentMethod = m_paymentMethod;
    values.bankAccountId = m_bankAccountId;
    values.supplier = m_creditor->text();
    values.classification = m_classification;
    values.notes = m_notes->toPlainText();
    values.taxDeductible = m_taxDeductible->isChecked();
    values.reminder = m_reminder->isChecked();
    values.reminderDaysText = m_reminderDays->text();
    return values;
}

// Checks run from the field validators to category, date and plan, and each failure returns before
// anything is sent. A click during a running save is ignored.
void ExpenseFormDialog::submit(bool payNow)
{
    if (m_saveAction->isSaving() || !validateAndScrollToFirstError(fields()))
        return;
    if (!chosenCategory()) {
        AppNotice::info(this,
            QStringLiteral("Selecione uma categoria. Para criar uma, use a engrenagem ao lado do campo Categoria."));
        return;
    }
    if (!parsedDueDate()) {
        AppNotice::info(this, QStringLiteral("Data de vencimento inválida."));
        return;
    }
    // Read once, so the creditor test and the job see the same input.
    const ExpenseFormValues shown = values();
    // Suppliers joined by an earlier attempt in this dialog count as known, so a repeated save
    // does not see them as new.
    ExpenseSaveJob job { isEditing() ? financialEntryId(*m_entry) : std::nullopt, shown, {}, {},
        // A creditor filled in for a new expense (from a scanned bill) is as new as a typed one.
        creditorJoinsSuppliers(shown.supplier, isEditing() ? m_opened.supplier : QString(),
            m_suppliersLoaded ? std::optional(m_supplierNames + m_result->joinedSuppliers) : std::nullopt),
        expenseEntryBody(m_opened) };
    if (m_plan && m_plan->isOn()) {
        if (const std::optional<ExpensePlanProblem> problem
            = expensePlanProblem(m_plan->rowCents(), totalCents(), m_plan->count())) {
            // Both kinds of problem stop the save; the warning flag only picks the look of the
            // notice.
            AppNotice::show(this, problem->message, problem->warning ? AppNoticeType::warning : AppNoticeType::info);
            return;
        }
        job.creation.installments = m_plan->rows();
    } else if (m_recurrence && m_recurrence->isOn()) {
        job.creation.recurrence = m_recurrence->recurrence();
    }
    // Absent in an edit, which therefore uploads nothing.
    if (m_attachments)
        job.files = m_attachments->files();
    // Set before the save starts, because saveExpense() fills in only the entry, the joined
    // suppliers and the lost-answer flag. The notice is worded here, while the chosen mode is
    // still at hand.
    m_result->outcome.payNow = payNow;
    m_result->notice = expenseSavedNotice(isEditing(), job.creation);
    // Job and result are captured by copy, as the save goes on after this method has returned.
    m_saveAction->run([job, result = m_result] { return saveExpense(job, result); });
}

// Returns nothing when the user leaves without saving, and an outcome when the expense was saved
// or may have been.
QCoro::Task<std::optional<ExpenseFormOutcome>> showExpenseFormDialog(QWidget* context, ExpenseFormInputs inputs)
{
    auto* dialog = new ExpenseFormDialog(context, std::move(inputs));
    // Fetched before the await, since the dialog must not be touched once it has closed.
    const std::shared_ptr<ExpenseFormResult> result = dialog->result();
    // The opener can be destroyed while the dialog is open; the QPointer then turns null and the
    // notice is skipped.
    const QPointer<QWidget> opener(context);
    const std::optional<QVariant> answer = co_await runAppDialog(dialog, expenseFormDialogKey);
    // An answer that already is an outcome is passed on as it stands, without the notice and
    // without reading the shared result.
    if (answer && answer->userType() == qMetaTypeId<ExpenseFormOutcome>())
        co_return answer->value<ExpenseFormOutcome>();
    // The form was left after a save whose answer was lost, so the expense may exist. An outcome
    // without an entry lets the caller tell this from a plain cancel.
    if ((!answer || !answer->toBool()) && result->answerLost)
        co_return ExpenseFormOutcome {};
    if (!answer || !answer->toBool())
        co_return std::nullopt;
    // Shown on the opener because the dialog has closed by now.
    if (opener)
        AppNotice::success(opener, result->notice);
    co_return result->outcome;
}

} // namespace oravela

#include "moc_expense_form_dialog.cpp"
