/*
 * Draws the payment step from the editor's state and sends each choice back through
 * PlanEditor::edit, so the widgets hold no plan data of their own. A plan change leads to redraw,
 * which builds the content anew from the payment block and, unless the plan is a template, the
 * invoice section. The split is edited in a dialog that configurePayment opens once the bank
 * accounts have been asked for. The builders parent their widgets to m_content, so they may run
 * only after redraw has renewed it.
 */
#include "features/treatment_plans/widgets/plan_payment_step.h"

#include "core/api/financial_register/financial_register_api.h"
#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/navigation/permissions.h"
#include "core/routing/app_router_waits.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/utils/money_text.h"
#include "core/utils/plural_text.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/select/app_select_field.h"
#include "features/treatment_plans/models/plan_editor.h"
#include "features/treatment_plans/models/plan_pricing.h"
#include "features/treatment_plans/services/plan_catalogue_loader.h"
#include "features/treatment_plans/widgets/plan_widget_parts.h"
#include "features/treatment_plans/widgets/treatment_plan_payments_dialog.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

// The editor is kept as a reference and read on every redraw, so it has to outlive this step.
PlanPaymentStep::PlanPaymentStep(PlanEditor& editor, bool pagesReachable, QWidget* parent)
    : QWidget(parent)
    , m_editor(editor)
    , m_pagesReachable(pagesReachable)
    , m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("planPaymentStep"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    redrawAfterPlanChanges(this, editor, [this] { redraw(); });
    redraw();
}

// Anything that must survive a redraw belongs in the editor's state, because the widgets are built
// again each time. The content has to be renewed first: the builders below take m_content as their
// parent.
void PlanPaymentStep::redraw()
{
    QVBoxLayout* column = renewPlanContent(m_content, this, m_layout);
    column->addWidget(makeWrappedLabel(QStringLiteral("Forma de pagamento (opcional)"), m_content, "subtitle"));
    column->addWidget(buildPaymentBlock());
    if (!m_editor.isTemplate()) {
        column->addSpacing(24);
        column->addWidget(buildInvoiceSection());
    }
    column->addStretch(1);
    // The content is new at every redraw, so the editor's busy lock has to be applied to it again
    // here.
    m_content->setEnabled(!m_editor.isBusy());
    // A child created under a parent that is already visible starts hidden, so the new content is
    // shown explicitly.
    m_content->show();
}

QWidget* PlanPaymentStep::buildPaymentBlock()
{
    const PlanFormState& state = m_editor.state();
    // An empty list is what marks the payment as not configured. Removing the split below clears
    // that list, which leads back to this single button.
    if (state.payments.isEmpty()) {
        QPushButton* configure
            = makePlanIconButton(QStringLiteral("Configurar pagamento"), QStringLiteral("payments"), false, m_content);
        configure->setObjectName(QStringLiteral("planConfigurePayment"));
        connect(configure, &QPushButton::clicked, this, [this] { configurePayment(); });
        auto* holder = new QWidget(m_content);
        auto* row = new QHBoxLayout(holder);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(configure);
        row->addStretch(1);
        return holder;
    }
    const AppColorsExt& colors = appColors();
    const PlanPricingPreview preview = planPricingPreview(state, m_editor.catalogues());
    qint64 launched = 0;
    for (const QJsonObject& part : state.payments)
        launched += readInt(part, u"amount_cents");
    auto* box = new QFrame(m_content);
    box->setObjectName(QStringLiteral("planPaymentSummary"));
    box->setStyleSheet(
        QStringLiteral("QFrame#planPaymentSummary { background: %1; border-radius: 10px; }").arg(colors.sage50.name()));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(14, 10, 8, 10);
    auto* texts = new QVBoxLayout;
    texts->addWidget(
        makeWrappedLabel(QStringLiteral("%1 · lançado %2")
                             .arg(countedText(state.payments.size(), QStringLiteral("parte"), QStringLiteral("partes")),
                                 formatCents(launched)),
            box));
    // The net amount is what was launched less the card fee: 100000 cents with a fee of 3000 shows
    // 97000 as "líquido". Below one cent of fee the line is left out.
    if (preview.cardFeeCents >= 1)
        texts->addWidget(
            makeWrappedLabel(QStringLiteral("Taxa de cartão %1 · líquido %2")
                                 .arg(formatCents(preview.cardFeeCents), formatCents(launched - preview.cardFeeCents)),
                box, "caption"));
    // The sign of the gap picks the badge. With a final value of 100000 cents, 90000 launched
    // gives -10000 and "Faltam", negated so that a positive amount is printed; 110000 gives
    // "Excedido" with 10000. Only equality to the cent is "Completo".
    const qint64 gap = launched - preview.finalCents;
    AppBadge* badge = gap == 0 ? new AppBadge(QStringLiteral("Completo"), BadgeTone::success, {}, box)
        : gap > 0 ? new AppBadge(QStringLiteral("Excedido ") + formatCents(gap), BadgeTone::danger, {}, box)
                  : new AppBadge(QStringLiteral("Faltam ") + formatCents(-gap), BadgeTone::gold, {}, box);
    badge->setObjectName(QStringLiteral("planPaymentBalance"));
    texts->addWidget(badge, 0, Qt::AlignLeft);
    row->addLayout(texts, 1);
    QPushButton* edit = makeTextButton(QStringLiteral("Editar"), box);
    edit->setObjectName(QStringLiteral("planEditPayment"));
    connect(edit, &QPushButton::clicked, this, [this] { configurePayment(); });
    row->addWidget(edit);
    auto* remove = new AppIconButton(AppIconKind::close, QStringLiteral("Remover pagamento"), box);
    remove->setIconName(QStringLiteral("delete"));
    remove->setObjectName(QStringLiteral("planRemovePayment"));
    connect(remove, &AppIconButton::clicked, this,
        [this] { m_editor.edit([](PlanFormState& s) { s.payments.clear(); }, PlanChange::payments); });
    row->addWidget(remove);
    return box;
}

// The buttons start this coroutine without awaiting it, so it goes on by itself and the step may
// be destroyed during either wait. After each wait `self` has to be checked before any member is
// touched, m_editor included.
QCoro::Task<> PlanPaymentStep::configurePayment()
{
    const QPointer<PlanPaymentStep> self(this);
    // The total is fixed before the first wait, from the same pricing preview that the balance
    // badge uses.
    const qint64 total = planPricingPreview(m_editor.state(), m_editor.catalogues()).finalCents;
    m_editor.setBusy(true);
    JsonList accounts;
    try {
        auto asking = readProvider(financialRegisterApiProvider).getBankAccounts(true);
        auto awaitedAccounts = co_await std::move(asking);
        accounts = std::move(awaitedAccounts);
    } catch (...) {
        // The dialog opens without accounts.
    }
    if (!self)
        co_return;
    m_editor.setBusy(false);
    // The parts are read from the state only now, after the accounts have arrived, so the dialog
    // starts from the split as it stands at this moment.
    auto dialog = showTreatmentPlanPaymentsDialog(
        this, { .initialPayments = m_editor.state().payments, .bankAccounts = accounts, .planTotalCents = total });
    // No value means that the dialog gave no split, and the plan keeps the one it has. A list that
    // is present but empty is still an answer and would leave the plan without payments.
    const std::optional<JsonList> chosen = co_await std::move(dialog);
    if (!self || !chosen)
        co_return;
    m_editor.edit([&](PlanFormState& state) { state.payments = *chosen; }, PlanChange::payments);
}

QWidget* PlanPaymentStep::buildInvoiceSection()
{
    const PlanFormState& state = m_editor.state();
    auto* section = new QWidget(m_content);
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(makeWrappedLabel(QStringLiteral("Nota fiscal (opcional)"), section, "subtitle"));
    auto* row = new QHBoxLayout;
    // The option with a null QVariant stands for "nothing chosen". It maps to an empty optional in
    // the state, in both directions: here when the value is shown and in the handler when it is
    // picked.
    auto* emission = new AppSelectField(QStringLiteral("Emissão de NFS-e"), section);
    emission->setObjectName(QStringLiteral("planInvoiceEmission"));
    emission->setOptions({ { QVariant(), QStringLiteral("A definir") },
        { QStringLiteral("per_receipt"), QStringLiteral("A cada recebimento") },
        { QStringLiteral("on_settlement"), QStringLiteral("À quitação total") } });
    // Set before valueChanged is connected, so showing the stored value can't come back to the
    // editor as an edit.
    emission->setValue(state.nfseEmissionMode ? QVariant(*state.nfseEmissionMode) : QVariant());
    connect(emission, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        m_editor.edit(
            [&](PlanFormState& s) {
                s.nfseEmissionMode = value.isNull() ? std::nullopt : std::optional(value.toString());
            },
            PlanChange::fields);
    });
    row->addWidget(emission, 1, Qt::AlignTop);
    auto* issuer = new AppSelectField(QStringLiteral("Prestador da NF (CNPJ)"), section);
    issuer->setObjectName(QStringLiteral("planInvoiceIssuer"));
    QList<AppSelectOption> issuers { { QVariant(), QStringLiteral("Emissor padrão") } };
    // Ids are turned into strings because the stored nfseFiscalProfileId is compared as one. The
    // label falls back from name to legal_name and then to "Emissor", so an entry without names
    // can still be picked.
    for (const QJsonObject& entry : m_editor.catalogues().fiscalIssuers)
        issuers.append({ jsonIdAsString(entry.value(u"id")).value_or(QString()),
            readText(entry, u"name", readText(entry, u"legal_name", QStringLiteral("Emissor"))) });
    issuer->setOptions(issuers);
    issuer->setValue(state.nfseFiscalProfileId ? QVariant(*state.nfseFiscalProfileId) : QVariant());
    // Managing the issuers pushes another page, so the entry is offered only where pages can be
    // pushed over the editor.
    if (m_pagesReachable)
        issuer->setManage(AppSelectManage { [this] { manageIssuers(); }, isAdminRole(readProvider(authProvider).user()),
            QStringLiteral("Gerenciar emissores") });
    connect(issuer, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        m_editor.edit(
            [&](PlanFormState& s) {
                s.nfseFiscalProfileId = value.isNull() ? std::nullopt : std::optional(value.toString());
            },
            PlanChange::fields);
    });
    row->addWidget(issuer, 1, Qt::AlignTop);
    column->addLayout(row);
    if (QWidget* equivalence = buildHospitalEquivalence())
        column->addWidget(equivalence);
    return section;
}

// Collects the labels of the plan's services whose procedure is flagged hospital_equivalent and
// returns null when there is nothing to offer. The caller must therefore check the result before
// adding it to a layout.
QWidget* PlanPaymentStep::buildHospitalEquivalence()
{
    const PlanFormState& state = m_editor.state();
    const PlanCatalogues& catalogues = m_editor.catalogues();
    QStringList names;
    for (const PlanCompositionItem& line : state.items) {
        if (line.mode != planServiceMode)
            continue;
        const std::optional<QJsonObject> procedure = catalogues.procedure(line.procedureId);
        // The flag has to be a JSON true. A missing key, null or the number 1 doesn't count, nor
        // does a procedure the catalogue doesn't have.
        if (!procedure || procedure->value(u"hospital_equivalent") != QJsonValue(true))
            continue;
        const QString label = readText(*procedure, u"label");
        // Two lines with the same label are named once in the text.
        if (!label.isEmpty() && !names.contains(label))
            names.append(label);
    }
    // A split that is already on keeps the block visible even without a matching service;
    // otherwise the user could no longer switch it off after removing the last such line.
    if (names.isEmpty() && !state.nfseSplitByActivity)
        return nullptr;
    QString text = names.isEmpty()
        ? QStringLiteral("Nenhum serviço deste plano está marcado como equiparável.")
        : QStringLiteral("Equiparáveis neste plano: %1.").arg(names.join(QStringLiteral(", ")));
    // One issuer flagged for equivalence is enough to explain how each invoice is divided. Without
    // one, the text tells where to mark it.
    const bool splitIssuer = std::any_of(catalogues.fiscalIssuers.begin(), catalogues.fiscalIssuers.end(),
        [](const QJsonObject& entry) { return entry.value(u"hospital_equivalent") == QJsonValue(true); });
    text += splitIssuer ? QStringLiteral(" Cada nota sai em duas, proporcionais ao valor pago: a dos equiparáveis pelo "
                                         "emissor de equiparação e o resto pelo emissor normal.")
                        : QStringLiteral(" Para separar, marque um emissor como de equiparação hospitalar em Fiscal › "
                                         "Configurações.");
    auto* block = new QWidget(m_content);
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 8, 0, 0);
    auto* box = new QCheckBox(QStringLiteral("Separar a nota por procedimento (equiparação hospitalar)"), block);
    box->setObjectName(QStringLiteral("planSplitByActivity"));
    // Checked before toggled is connected, so drawing the box makes no edit.
    box->setChecked(state.nfseSplitByActivity);
    connect(box, &QCheckBox::toggled, this,
        [this](bool on) { m_editor.edit([on](PlanFormState& s) { s.nfseSplitByActivity = on; }, PlanChange::fields); });
    column->addWidget(box);
    column->addWidget(makeWrappedLabel(text, block, "caption"));
    return block;
}

// Two waits in a row, each bound to this step's lifetime: first until the user is back from the
// fiscal page, then for the issuers, which may have changed there. Loading them earlier would
// fetch the list as it was before the visit.
void PlanPaymentStep::manageIssuers()
{
    whileAlive(this, pushAndWaitUntilBack(QStringLiteral("/fiscal")), [this] {
        // A failed reload keeps the issuers the editor has.
        whileAlive(
            this, loadPlanFiscalIssuers(),
            [this](JsonList issuers) {
                // Replaces only the issuers; the other catalogues in the editor stay as they are.
                m_editor.editCatalogues([&](PlanCatalogues& catalogues) { catalogues.fiscalIssuers = issuers; });
            },
            [](std::exception_ptr) {});
    });
}

} // namespace oravela

#include "moc_plan_payment_step.cpp"
