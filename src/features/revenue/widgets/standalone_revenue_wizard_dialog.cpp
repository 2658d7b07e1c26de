/*
 * Every edit lands in `m_form`, and redraw() then shows the form again in the selects, the step
 * chips, the buttons and the payment total. The constructor builds the pages before load() starts,
 * since load() fills selects that the pages create. Prices depend on each other, so their texts
 * are refreshed by showPricing(), apart from redraw(), after a change of service, quantity or
 * price. Moving between steps only changes `m_form.step`. Creating and saving a draft both send
 * budgetPayload(), with a flag telling them apart, and the shell runs the request.
 */
#include "features/revenue/widgets/standalone_revenue_wizard_dialog.h"

#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/navigation/permissions.h"
#include "core/state/provider_scope.h"
#include "core/time/clinic_clock.h"
#include "core/utils/app_masks.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/input_formatter_binding.h"
#include "core/widgets/foundation/layout_items.h"
#include "core/widgets/foundation/tab_chain.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/select/app_select_field.h"
#include "features/revenue/models/revenue_seller.h"
#include "features/revenue/services/revenue_reference_lists.h"
#include "features/revenue/widgets/revenue_fields.h"
#include "features/revenue/widgets/revenue_payment_step_card.h"
#include "features/revenue/widgets/revenue_review.h"
#include "features/revenue/widgets/revenue_section_card.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

// Read afresh for each payload, so a wizard left open past midnight is stored with the day of the
// save.
QDate standaloneToday() { return readProvider(clinicClockProvider).today(); }

} // namespace

StandaloneRevenueWizardDialog::StandaloneRevenueWizardDialog(QWidget* context, QString patientId, QString patientName)
    : RevenueWizardShell(context, QStringLiteral("Nova Receita — Serviço Avulso"),
        QStringLiteral("Crie uma receita de serviço avulso para este paciente."))
    , m_patientId(std::move(patientId))
    , m_patientName(std::move(patientName))
{
    setObjectName(QStringLiteral("standaloneRevenueWizard"));
    // Set before addClosingPages() builds the payment card on `m_form.payment`, so the card finds
    // it there from the start.
    m_form.payment.cardReceivables = cardReceivablesOn();
    // Pages are added in the order of the steps, as a step's number picks its page: 0 is the
    // service, 1 the pricing, and addClosingPages() adds payment, notes and review as 2, 3 and 4.
    addPage(servicePage());
    addPage(pricingPage());
    // The payment card and the notes field write into `m_form` through the pointers given here,
    // which is why no handler is connected for them in this class.
    const ClosingPages closing
        = addClosingPages(&m_form.payment, QStringLiteral("Notas adicionais sobre a receita..."), &m_form.notes);
    m_payment = closing.payment;
    m_notes = closing.notes;
    m_review = closing.review;
    m_reviewColumn = columnOf(m_review);
    // What redraw() switches off while a save runs. A new input has to be listed too, or it stays
    // editable during the save. The list is filled after the pages are built, because the pointers
    // are null until then.
    m_inputs = { m_name, m_seller, m_service, m_quantity, m_integral, m_discountMode, m_discount, m_final, m_notes,
        m_payment };

    redraw();
    load();
}

QCoro::Task<> StandaloneRevenueWizardDialog::load()
{
    // The wizard can be closed while the lists load, and the coroutine may still resume
    // afterwards. Qt clears this pointer when the dialog is destroyed, so it is checked before any
    // member is touched after the wait.
    QPointer<StandaloneRevenueWizardDialog> self(this);
    QCoro::Task<RevenueReferenceLists> loading
        = loadRevenueReferences(QPointer<QObject>(this), RevenueReferenceSet::standalone);
    const RevenueReferenceLists lists = co_await std::move(loading);
    if (!self)
        co_return;
    // `m_loading` stays true after a failure: isLoading() turns false only once the lists have
    // arrived. The retry runs this coroutine again from its start.
    if (lists.failed) {
        // Empty lists would read as a clinic without services, members or accounts.
        showLoadFailure([this] { load(); });
        co_return;
    }
    // The form keeps the lists as well as the selects, since the review looks up the seller's name
    // and the bank accounts there.
    m_form.procedures = lists.procedures;
    m_form.members = lists.members;
    m_form.bankAccounts = lists.bankAccounts;
    m_service->setOptions(revenueServiceOptions(lists.procedures));
    m_seller->setOptions(revenueSellerOptions(lists.members));
    m_payment->setBankAccounts(lists.bankAccounts);
    m_loading = false;
    setLoading(false);
    redraw();
}

QWidget* StandaloneRevenueWizardDialog::servicePage()
{
    QWidget* page = stepPage();
    auto* column = columnOf(page);
    m_name = new QLineEdit;
    m_name->setObjectName(QStringLiteral("revenueName"));
    auto* nameFrame = new AppFieldFrame(QStringLiteral("Nome da Receita"), m_name);
    nameFrame->setHelperText(QStringLiteral("Opcional. Se vazio, usará o nome do serviço."));
    column->addWidget(nameFrame);
    connect(m_name, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_form.name = text;
        redraw();
    });
    m_seller = addPatientAndSeller(column, m_patientName, &m_form.soldBy);
    m_service = new AppSelectField(QStringLiteral("Serviço"));
    m_service->setObjectName(QStringLiteral("revenueService"));
    m_service->setSortByLabel(true);
    m_service->setOptions(revenueServiceOptions({}));
    column->addWidget(m_service);
    connect(m_service, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        // A cleared select gives a null value, kept as no service at all; saveDraft() relies on
        // telling the two apart.
        m_form.procedureId = value.isNull() ? std::nullopt : std::optional(value.toString());
        // The service has to be in the form before prefillPricing() works from it. showPricing()
        // then carries the new prices to the fields of the pricing page, whose texts redraw() does
        // not write.
        m_form.prefillPricing();
        showPricing();
        redraw();
    });
    m_quantity = new QLineEdit(m_form.quantityText);
    m_quantity->setObjectName(QStringLiteral("revenueQuantity"));
    installInputFormatter(m_quantity, AppMasks::digitsOnly());
    auto* quantityFrame = new AppFieldFrame(QStringLiteral("Quantidade"), m_quantity);
    quantityFrame->setFixedWidth(120);
    column->addWidget(quantityFrame);
    connect(m_quantity, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_form.quantityText = text;
        m_form.prefillPricing();
        showPricing();
        redraw();
    });
    // What counts is what is shown: an empty or zero quantity is one unit, and the field says so.
    connect(m_quantity, &QLineEdit::editingFinished, this, [this] {
        // Runs when the field is left or Enter is pressed, not on each key, so the user can empty
        // the field before typing another number. With "0" typed, quantity() gives 1; "1" differs
        // from "0", so the form and the field both become "1".
        if (QString::number(m_form.quantity()) != m_quantity->text().trimmed()) {
            m_form.quantityText = QString::number(m_form.quantity());
            m_quantity->setText(m_form.quantityText);
        }
    });
    column->addStretch(1);
    return page;
}

// The amounts and the discount mode depend on each other, so their handlers share one order: store
// the input in the form, let the form work out the others, show the prices, redraw.
QWidget* StandaloneRevenueWizardDialog::pricingPage()
{
    QWidget* page = stepPage();
    auto* card = new RevenueSectionCard(page);
    columnOf(page)->addWidget(card);
    columnOf(page)->addStretch(1);
    card->column()->addWidget(makeWrappedLabel(QStringLiteral("Precificação"), card, "subtitle"));
    auto* row = new QHBoxLayout;
    m_integral = makeRevenueMoneyEdit(QStringLiteral("revenueIntegral"));
    row->addWidget(new AppFieldFrame(QStringLiteral("Valor Integral"), m_integral), 1);
    m_discountMode = makeRevenueDiscountModeSelect(QStringLiteral("Tipo de Desconto"));
    row->addWidget(m_discountMode, 1);
    m_discount = new RevenueDiscountField;
    row->addWidget(m_discount, 1);
    card->column()->addLayout(row);
    m_final = makeRevenueMoneyEdit(QStringLiteral("revenueFinal"));
    QFont bold = m_final->font();
    bold.setWeight(QFont::DemiBold);
    m_final->setFont(bold);
    card->column()->addWidget(new AppFieldFrame(QStringLiteral("Valor Final"), m_final));
    // textEdited is emitted for the user's typing and not for text set by code, so showPricing()
    // can write to all these fields without starting their handlers in a loop.
    connect(m_integral, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_form.integralText = text;
        m_form.onIntegralChanged();
        showPricing();
        redraw();
    });
    connect(m_discount->edit(), &QLineEdit::textEdited, this, [this](const QString& text) {
        m_form.discount.text = text;
        m_form.onDiscountChanged();
        showPricing();
        redraw();
    });
    connect(m_final, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_form.finalText = text;
        m_form.onFinalChanged();
        showPricing();
        redraw();
    });
    connect(m_discountMode, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        m_form.toggleDiscountMode(value.toString());
        showPricing();
        redraw();
    });
    return page;
}

// Writes the price texts of the form back into the fields, the one being typed in included. Code
// that changes a price anywhere else has to call this as well as redraw().
void StandaloneRevenueWizardDialog::showPricing()
{
    showRevenueText(m_integral, m_form.integralText);
    m_discount->setMode(m_form.discount.mode);
    showRevenueText(m_discount->edit(), m_form.discount.text);
    showRevenueText(m_final, m_form.finalText);
}

void StandaloneRevenueWizardDialog::goTo(int step)
{
    // A step out of range is ignored rather than moved to the nearest one, and the step cannot
    // change while a save runs.
    if (isSaving() || step < 0 || step >= StandaloneRevenueForm::stepCount)
        return;
    m_form.step = step;
    redraw();
}

void StandaloneRevenueWizardDialog::redraw()
{
    const QString label = m_form.procedureLabel();
    m_name->setPlaceholderText(label.isEmpty() ? QStringLiteral("Ex: Botox Facial - Sessão 1") : label);
    showRevenueChoice(m_seller, m_form.soldBy ? QVariant(*m_form.soldBy) : QVariant());
    showRevenueChoice(m_service, m_form.procedureId ? QVariant(*m_form.procedureId) : QVariant());
    showRevenueChoice(m_discountMode, m_form.discount.mode);
    // The card gets the current total before paymentComplete() is asked below, as both work on the
    // same `m_form.payment`.
    m_payment->setTotalCents(m_form.finalCents());
    for (QWidget* input : std::as_const(m_inputs))
        input->setEnabled(!isSaving());
    setSteps(m_form.steps(), m_form.step);
    // Going forward is allowed on incomplete steps too; only creating the revenue waits for a
    // complete payment.
    setNavigation(m_form.step > 0, true, m_form.paymentComplete(), isSaving());
    // Built only while it is the step shown. Edits made on other steps reach it through the redraw
    // in goTo().
    if (m_form.step == StandaloneRevenueForm::stepCount - 1)
        rebuildReview();
}

void StandaloneRevenueWizardDialog::rebuildReview()
{
    deleteLayoutItems(m_reviewColumn);
    // The name falls back in turn: the typed one, the service's, then a dash. A name of blanks
    // only counts as empty, so with "Botox" picked the review shows "Botox".
    const QString typedName = m_form.name.trimmed();
    const QString procedure = m_form.procedureLabel();
    m_reviewColumn->addWidget(revenueReviewCard(QStringLiteral("Serviço"),
        { revenueReviewRow(QStringLiteral("Nome"),
              !typedName.isEmpty() ? typedName : (procedure.isEmpty() ? QStringLiteral("—") : procedure)),
            revenueReviewRow(QStringLiteral("Paciente"), m_patientName),
            revenueReviewRow(QStringLiteral("Responsável"), revenueSellerName(m_form.members, m_form.soldBy)),
            revenueReviewRow(QStringLiteral("Serviço"), procedure.isEmpty() ? QStringLiteral("—") : procedure),
            revenueReviewRow(QStringLiteral("Quantidade"), QString::number(m_form.quantity())) }));
    m_reviewColumn->addWidget(revenuePricingReviewCard(
        QStringLiteral("Valor Integral"), m_form.integralCents(), m_form.discount.reviewText(), m_form.finalCents()));
    addPaymentAndNotesReview(m_reviewColumn, m_form.payment, m_form.bankAccounts, m_form.notes);
    m_reviewColumn->addStretch(1);
    keepTabStopsInPlace(m_review);
}

void StandaloneRevenueWizardDialog::submit()
{
    // Checked here as well as on the button, so a call that comes another way cannot store an
    // incomplete payment.
    if (m_form.paymentComplete())
        runCreate(m_patientId, m_form.budgetPayload(false, standaloneToday()));
}

bool StandaloneRevenueWizardDialog::isDirty() const { return m_form.isDirty(); }

void StandaloneRevenueWizardDialog::saveDraft()
{
    // Without a service there is nothing worth a draft.
    if (!m_form.procedureId) {
        closeWith(false);
        return;
    }
    // Unlike submit(), a draft needs only a service; the payment may still be incomplete.
    runDraft(m_patientId, m_form.budgetPayload(true, standaloneToday()));
}

} // namespace oravela

#include "moc_standalone_revenue_wizard_dialog.cpp"
