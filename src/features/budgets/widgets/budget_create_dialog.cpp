/*
 * Collects a new budget in a dialog and sends it to the service. runBudgetCreateDialog loads the
 * procedures, opens the dialog and waits for it to close; meanwhile the widgets hold the entries,
 * and form() gathers them afresh both for refresh(), which redraws the totals and the preview, and
 * for submit(), which checks them and hands the request body to createBudget. The result travels
 * through one shared BudgetCreateOutcome, filled by createBudget and read after the dialog has
 * closed.
 */
#include "features/budgets/widgets/budget_create_dialog.h"

#include "core/api/patient_file/patient_budget_api.h"
#include "core/api/procedure_catalog/procedure_catalog_api.h"
#include "core/api/request_owner.h"
#include "core/async/while_alive.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/time/clinic_clock.h"
#include "core/utils/app_masks.h"
#include "core/utils/money_text.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_date_field.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/fields/input_formatter_binding.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/foundation/tab_chain.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/select/app_select_field.h"
#include "features/budgets/models/budget_record.h"
#include "features/budgets/widgets/budget_item_editor.h"
#include "features/budgets/widgets/budget_label.h"
#include "features/budgets/widgets/budget_procedures_manage.h"
#include "features/budgets/widgets/budget_terms_fields.h"
#include "features/budgets/widgets/budget_totals_box.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

// The parameters are taken by value so that they live in the coroutine's frame across the
// co_await. Sharing the outcome keeps it writable even when the dialog is gone before the answer
// arrives.
QCoro::Task<> createBudget(QString patientId, QJsonObject body, std::shared_ptr<BudgetCreateOutcome> outcome)
{
    // Set before the request starts: if the await throws, `created` stays empty but `sent` still
    // tells that the service may have stored the budget.
    outcome->sent = true;
    QCoro::Task<QJsonObject> request = readProvider(patientBudgetApiProvider).createPatientBudget(patientId, body);
    const QJsonObject answer = co_await std::move(request);
    outcome->created = readMap(answer, u"budget");
}

} // namespace

BudgetCreateDialog::BudgetCreateDialog(
    QWidget* context, QString patientId, JsonList procedures, QDate today, std::shared_ptr<BudgetCreateOutcome> outcome)
    : AppFormDialog(context, QStringLiteral("Novo orçamento"))
    , m_patientId(std::move(patientId))
    , m_procedures(std::move(procedures))
    , m_outcome(std::move(outcome))
{
    setObjectName(QStringLiteral("budgetCreateDialog"));
    addNameAndItems();
    addTermsFields(today);
    QPushButton* cancel = makeTextButton(QStringLiteral("Cancelar"), this);
    connect(cancel, &QPushButton::clicked, this, &BudgetCreateDialog::reject);
    QPushButton* confirm = makeFilledButton(QStringLiteral("Criar"), this);
    confirm->setObjectName(QStringLiteral("budgetCreate"));
    connect(confirm, &QPushButton::clicked, this, &BudgetCreateDialog::submit);
    setActions({ cancel, confirm });
    m_save = new SaveAction(this, confirm, QStringLiteral("Erro ao criar orçamento"));
    m_save->lockWhileSaving({ cancel, fields() });
    // The first refresh that runs to its end; the one made by addItem() during the building
    // returns early because the totals box does not exist yet.
    refresh();
    m_name->setFocus();
}

void BudgetCreateDialog::addNameAndItems()
{
    m_name = new QLineEdit;
    m_name->setObjectName(QStringLiteral("budgetName"));
    m_nameFrame = new AppFieldFrame(QStringLiteral("Nome do orçamento"), m_name);
    // Typing takes away the error that submit() put on the field; the name is checked again only
    // at the next submit.
    connect(m_name, &QLineEdit::textChanged, this, [this] { m_nameFrame->setErrorText({}); });
    fields()->addFullWidthField(m_nameFrame);
    fields()->addFullWidthField(budgetLabel(QStringLiteral("Itens"), QStringLiteral("subtitle")));
    auto* items = new QWidget;
    m_itemsColumn = new QVBoxLayout(items);
    m_itemsColumn->setContentsMargins(0, 0, 0, 0);
    fields()->addFullWidthField(items);
    // Needs m_itemsColumn, set just above. The form opens with one blank item, and removeItem()
    // never lets the count fall below that.
    addItem();
    fields()->addFullWidthField(makeAddBudgetItemRow([this] { addItem(); }));
    fields()->addFullWidthField(new DividerLine);
}

void BudgetCreateDialog::addTermsFields(QDate today)
{
    m_terms = new BudgetTermsFields(today, today.addDays(-1), today.addDays(1095), this);
    connect(m_terms, &BudgetTermsFields::changed, this, &BudgetCreateDialog::refresh);
    for (QWidget* field :
        QList<QWidget*> { m_terms->discountKindField(), m_terms->discountValueFrame(), m_terms->discountPercentFrame(),
            m_terms->paymentField(), m_terms->installmentsFrame(), m_terms->firstDueField() })
        fields()->addField(field);
    // Under the first due date, before the validity.
    fields()->addFullWidthField(buildPreview());
    m_validUntil = new AppDateField(QStringLiteral("Validade do orçamento (opcional)"));
    m_validUntil->setObjectName(QStringLiteral("budgetValidUntil"));
    // With today at 1 March 2025 the field accepts dates up to 1 March 2027 and starts at 31 March
    // 2025.
    m_validUntil->setLimits(today, today.addDays(730));
    m_validUntil->setInitialDate(today.addDays(30));
    m_validUntil->setCalendarKeptBesideClear(true);
    fields()->addField(m_validUntil);
    // Created last because refresh() takes its presence as the sign that the form is complete. Any
    // other widget that refresh() or form() reads has to be made before this line.
    m_totals = new BudgetTotalsBox(QStringLiteral("Total"));
    fields()->addFullWidthField(m_totals);
}

// The instalments and their first due date, in one shaded box.
QWidget* BudgetCreateDialog::buildPreview()
{
    m_preview = new QFrame;
    m_preview->setObjectName(QStringLiteral("budgetInstallmentPreview"));
    m_preview->setAttribute(Qt::WA_StyledBackground);
    // The rule selects by object name, so the background stays on the frame and off the labels
    // inside it; renaming the object means changing the selector too.
    m_preview->setStyleSheet(QStringLiteral("#budgetInstallmentPreview { background: %1; border-radius: 8px; }")
                                 .arg(appColors().sage50.name()));
    auto* column = new QVBoxLayout(m_preview);
    column->setContentsMargins(12, 8, 12, 8);
    column->setSpacing(2);
    m_previewAmounts = budgetLabel({});
    m_previewAmounts->setObjectName(QStringLiteral("budgetInstallmentAmounts"));
    column->addWidget(m_previewAmounts);
    m_previewDueDates = budgetLabel({}, QStringLiteral("caption"));
    m_previewDueDates->setObjectName(QStringLiteral("budgetInstallmentDueDates"));
    column->addWidget(m_previewDueDates);
    return m_preview;
}

// Adds an editor filled from `draft`, blank by default, both for the first item and for the row
// that adds more. It is wired to refresh() before it joins the list, and the closing refresh()
// brings the totals and the remove buttons in line with the new count.
void BudgetCreateDialog::addItem(const BudgetItemDraft& draft)
{
    auto* editor = new BudgetItemEditor(m_procedures, draft);
    editor->setProceduresManage(budgetProceduresManage([this] { manageProcedures(); }));
    connect(editor, &BudgetItemEditor::changed, this, &BudgetCreateDialog::refresh);
    connect(editor, &BudgetItemEditor::removeRequested, this, [this, editor] { removeItem(editor); });
    m_items.append(editor);
    m_itemsColumn->addWidget(editor);
    // A child added under a parent that is already on screen starts hidden, so it is shown at
    // once.
    editor->show();
    // An item added later would otherwise be walked after the page's buttons.
    keepTabStopsInPlace(m_itemsColumn->parentWidget());
    refresh();
}

// Ignores the request when only one item is left. The editor leaves the list before refresh(), so
// the totals no longer count it, and it is deleted later because the call comes from a signal it
// is still emitting.
void BudgetCreateDialog::removeItem(BudgetItemEditor* editor)
{
    if (m_items.size() < 2)
        return;
    m_items.removeOne(editor);
    editor->deleteLater();
    refresh();
}

// Reads the widgets on each call and caches nothing, so the result is a snapshot: take one and use
// it throughout a step, as refresh() and submit() do.
BudgetCreateForm BudgetCreateDialog::form() const
{
    BudgetCreateForm form;
    form.name = m_name->text();
    // Drops whatever items a new form starts with, so that the list matches the editors one for
    // one and in the same order.
    form.items.clear();
    for (const BudgetItemEditor* editor : m_items)
        form.items.append(editor->draft());
    form.discountKind = m_terms->discountKind();
    form.discountText = m_terms->discountText();
    form.paymentType = m_terms->paymentType();
    form.installmentsText = m_terms->installmentsText();
    form.firstDueDate = m_terms->firstDueDate();
    form.validUntil = m_validUntil->value();
    return form;
}

void BudgetCreateDialog::refresh()
{
    if (!m_totals)
        return; // still being built
    const BudgetCreateForm current = form();
    // Runs over all editors, not just the latest, because going from one item to two also gives
    // the first its remove button back, and going from two to one takes it from the survivor.
    for (BudgetItemEditor* editor : m_items) {
        editor->setRemovable(m_items.size() > 1);
        editor->setRemoveShown(m_items.size() > 1);
    }
    m_terms->updateVisibility();
    m_preview->setVisible(m_terms->takesInstallments());
    // Computed once so that the preview and the totals box work from the same amount.
    const qint64 final = current.finalCents();
    if (m_terms->takesInstallments()) {
        // A count that cannot be read, such as a field emptied while typing, is previewed as one
        // instalment. The labels are filled only while instalments apply; otherwise they keep
        // their last text inside the hidden box.
        const InstallmentPreview preview = budgetInstallmentPreview(
            final, readInstallmentCount(current.installmentsText).value_or(1), current.firstDueDate);
        m_previewAmounts->setText(preview.amounts);
        m_previewDueDates->setText(preview.dueDates);
    }
    m_totals->setTotals(current.subtotalCents(), final, current.discountKind);
}

void BudgetCreateDialog::submit()
{
    if (m_save->isSaving())
        return;
    // The same snapshot is checked and then turned into the request body, so what is sent is
    // exactly what passed the check.
    const BudgetCreateForm current = form();
    if (const std::optional<BudgetFormProblem> problem = budgetFormProblem(current)) {
        // Only one problem is shown per attempt. Discount and instalments mark their own field,
        // the name marks its field and adds a notice, and items and total, which have no single
        // field to mark, use a notice alone.
        switch (problem->field) {
        case BudgetFormProblem::Field::name:
            m_nameFrame->setErrorText(problem->message);
            AppNotice::warning(this, QStringLiteral("Dê um nome ao orçamento para criar"));
            break;
        case BudgetFormProblem::Field::discount:
            m_terms->discountFrame()->setErrorText(problem->message);
            break;
        case BudgetFormProblem::Field::installments:
            m_terms->installmentsFrame()->setErrorText(problem->message);
            break;
        case BudgetFormProblem::Field::items:
            AppNotice::warning(this, problem->message);
            break;
        case BudgetFormProblem::Field::total:
            AppNotice::info(this, problem->message);
            break;
        }
        return;
    }
    // Captures copies and not `this`, so the request does not depend on the dialog's members once
    // it has started.
    m_save->run([patientId = m_patientId, body = budgetCreateBody(current), outcome = m_outcome] {
        return createBudget(patientId, body, outcome);
    });
}

// The context may be destroyed while the procedures load, hence the guarded pointer and the check
// after the await. In that case the answer is an empty outcome with `sent` false, since no dialog
// was shown.
QCoro::Task<BudgetCreateOutcome> runBudgetCreateDialog(QWidget* context, QString patientId)
{
    QPointer<QWidget> guard(context);
    JsonList procedures;
    try {
        // The optional carries the started task out of the block, so that the owner guard is
        // released before the co_await and is not held while the coroutine is suspended.
        std::optional<QCoro::Task<JsonList>> load;
        {
            const RequestOwnerGuard owner(context);
            load.emplace(readProvider(procedureCatalogApiProvider).getProcedures());
        }
        auto awaitedProcedures = co_await std::move(*load);
        procedures = std::move(awaitedProcedures);
    } catch (...) {
        // Without the catalogue the items are written by hand.
    }
    if (!guard)
        co_return BudgetCreateOutcome {};
    auto outcome = std::make_shared<BudgetCreateOutcome>();
    QCoro::Task<std::optional<QVariant>> dialog = runAppDialog(
        new BudgetCreateDialog(context, patientId, procedures, readProvider(clinicClockProvider).today(), outcome),
        BudgetCreateDialog::dialogKey);
    const std::optional<QVariant> closed = co_await std::move(dialog);
    // Closed without a value means the dialog was left, so a budget that still arrived is not
    // reported as created. `sent` is kept, which lets the caller tell this from a dialog where
    // nothing was submitted.
    if (!closed)
        outcome->created.reset();
    co_return *outcome;
}

// The callback runs only while the dialog still exists. No list coming back leaves the current
// procedures as they are.
void BudgetCreateDialog::manageProcedures()
{
    whileAlive(this, manageBudgetProcedures(this), [this](std::optional<JsonList> procedures) {
        if (!procedures)
            return;
        // Stored first, so that items added later start with the new list; the loop then hands it
        // to the editors already open.
        m_procedures = std::move(*procedures);
        for (BudgetItemEditor* editor : std::as_const(m_items))
            editor->setProcedures(m_procedures);
    });
}

} // namespace oravela

#include "moc_budget_create_dialog.cpp"
