/*
 * Lets the user split a plan's payment into parts, previews the resulting schedule and balance,
 * and answers with the list of payment entries. The dialog owns the parts and each card edits one
 * of them in place through a pointer, so a card's change signal only has to trigger refresh(),
 * which recomputes both previews from the parts. save() checks the split when the plan is being
 * approved and closes with a JSON array. The coroutine at the end opens the dialog, waits for it
 * and turns that array back into a list.
 */
#include "features/treatment_plans/widgets/treatment_plan_payments_dialog.h"

#include "core/api/financial_register/financial_register_api.h"
#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/navigation/permissions.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/time/clinic_clock.h"
#include "core/utils/money_text.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/data/pricing_section.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/dialog_actions.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/notices/app_notice.h"
#include "features/financial/bank_accounts_manage.h"
#include "features/treatment_plans/widgets/plan_payment_part_card.h"
#include "features/treatment_plans/widgets/plan_widget_parts.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace oravela {

namespace {

// The compact form leaves out the running total. The header list decides how many columns are
// drawn: the cells below always number four, and the loops stop at the header count.
QWidget* paymentsScheduleTable(const QList<PlanScheduleRow>& rows, bool compact, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(makeWrappedLabel(QStringLiteral("Cronograma"), box, "subtitle"));
    QWidget* table = makePlanCard(QStringLiteral("planPaymentsSchedule"), box);
    auto* grid = new QGridLayout(table);
    grid->setContentsMargins(12, 8, 12, 8);
    QStringList headers { QStringLiteral("Data"), QStringLiteral("Forma"), QStringLiteral("Valor") };
    if (!compact)
        headers.append(QStringLiteral("Acumulado"));
    for (int c = 0; c < headers.size(); ++c)
        grid->addWidget(makeWrappedLabel(headers.at(c), table, "caption"), 0, c);
    for (int r = 0; r < rows.size(); ++r) {
        const PlanScheduleRow& row = rows.at(r);
        const QStringList cells { row.dueDate ? planDateText(*row.dueDate) : QStringLiteral("a definir"),
            planPaymentMethodLabel(row.method), formatCents(row.amountCents), formatCents(row.runningCents) };
        for (int c = 0; c < headers.size(); ++c) {
            QLabel* cell = makeWrappedLabel(cells.at(c), table);
            // Every second row is shaded.
            if (r % 2 == 1)
                cell->setStyleSheet(QStringLiteral("background: %1;").arg(appColors().sage50.name()));
            // Grid row 0 holds the headers, so schedule row r sits at r + 1: the second entry, r =
            // 1, is shaded and lands in grid row 2.
            grid->addWidget(cell, r + 1, c);
        }
    }
    column->addWidget(table);
    return box;
}

} // namespace

// Builds the fixed frame first and adds the parts last. That order matters: addPart() ends in
// refresh(), which already needs m_partsColumn, m_schedule and m_balance.
TreatmentPlanPaymentsDialog::TreatmentPlanPaymentsDialog(
    QWidget* context, TreatmentPlanPaymentsInputs inputs, PlanSplitContext split)
    : AppDialog(dialogParentFor(context))
    , m_inputs(std::move(inputs))
    , m_split(split)
{
    setObjectName(QStringLiteral("treatmentPlanPaymentsDialog"));
    setFixedWidth(int(DialogMetrics::dialogWidth(context, 720)));
    // As tall as the window allows: the parts and the schedule scroll inside.
    const QWidget* window = dialogParentFor(context);
    // Without a parent window the height is worked out as for one of 1366 by 768.
    const int height
        = int(DialogMetrics::dialogHeight(window ? window->height() : 768, window ? window->width() : 1366));
    setMaximumHeight(height);
    // Opens at 760 px at most and can be enlarged up to the limit: with a limit of 900 it starts
    // at 760, with 700 it starts at 700.
    resize(width(), std::min(height, 760));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 20);
    column->setSpacing(12);
    column->addWidget(new AppDialogTitle(QStringLiteral("Pagamento do plano")));
    column->addWidget(makeWrappedLabel(m_inputs.approving
            ? QStringLiteral("Para aprovar, defina como o paciente vai pagar. Ao salvar, o orçamento é aprovado e as "
                             "parcelas vão para o financeiro. Dá para dividir em partes (ex.: Pix hoje, cartão em 2x).")
            : QStringLiteral("Divida o pagamento em partes (ex.: Pix hoje, cartão em 2x, dinheiro depois)."),
        this, "caption"));
    auto* body = new QWidget;
    auto* bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(0, 0, 8, 0);
    auto* parts = new QWidget(body);
    m_partsColumn = new QVBoxLayout(parts);
    m_partsColumn->setContentsMargins(0, 0, 0, 0);
    bodyColumn->addWidget(parts);
    QPushButton* add = makePlanIconButton(QStringLiteral("Adicionar parte"), QStringLiteral("add"), false, body);
    add->setObjectName(QStringLiteral("planPaymentsAdd"));
    connect(add, &QPushButton::clicked, this, [this] {
        // A new part closes the others.
        for (const QPointer<PlanPaymentPartCard>& card : std::as_const(m_cards)) {
            // A card may already be deleted, in which case its guarded pointer is null. The flag
            // is changed on the part itself, so the card has to be told to redraw.
            if (card && card->part()->expanded) {
                card->part()->expanded = false;
                card->redraw();
            }
        }
        addPart(PlanPaymentPart { .expanded = true });
    });
    bodyColumn->addWidget(add, 0, Qt::AlignLeft);
    bodyColumn->addWidget(new DividerLine(body));
    m_schedule = new QWidget(body);
    // A layout made with a parent installs itself there and belongs to it; the refresh methods
    // fetch it back through layout().
    new QVBoxLayout(m_schedule);
    m_schedule->layout()->setContentsMargins(0, 0, 0, 0);
    bodyColumn->addWidget(m_schedule);
    bodyColumn->addStretch(1);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(body);
    column->addWidget(scroll, 1);
    m_balance = new QWidget(this);
    new QVBoxLayout(m_balance);
    m_balance->layout()->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_balance);
    QPushButton* cancel = makeTextButton(QStringLiteral("Cancelar"));
    QPushButton* confirm
        = makeFilledButton(m_inputs.approving ? QStringLiteral("Salvar e aprovar") : QStringLiteral("Salvar"));
    confirm->setObjectName(QStringLiteral("planPaymentsSave"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(confirm, &QPushButton::clicked, this, &TreatmentPlanPaymentsDialog::save);
    column->addWidget(new DialogActions({ cancel, confirm }));

    QList<PlanPaymentPart> initial = planPartsFromEntries(m_inputs.initialPayments, m_nextKey);
    // With no stored payments the dialog starts with one open, empty part instead of a blank list.
    if (initial.isEmpty())
        initial.append(PlanPaymentPart { .expanded = true });
    // Approving with one empty part starts it at the plan total.
    if (m_inputs.approving && initial.size() == 1 && initial.first().amountCents == 0 && m_inputs.planTotalCents
        && *m_inputs.planTotalCents > 0)
        initial.first().amountCents = *m_inputs.planTotalCents;
    for (const PlanPaymentPart& part : initial)
        addPart(part);
    refresh();
}

// The members, and with them the parts, are destroyed before the base class deletes the child
// cards, so a card must not read its part in its destructor.
TreatmentPlanPaymentsDialog::~TreatmentPlanPaymentsDialog() = default;

// Returns copies for the rule functions; changing them does not reach the cards or the parts held
// here.
QList<PlanPaymentPart> TreatmentPlanPaymentsDialog::parts() const
{
    QList<PlanPaymentPart> values;
    for (const auto& part : m_parts)
        values.append(*part);
    return values;
}

JsonList TreatmentPlanPaymentsDialog::entries() const { return planEntriesFromParts(parts(), m_split); }

// Takes a part from the stored payments or a new one, gives it a card and refreshes the previews.
// The card keeps a pointer to the stored part, not to the argument.
void TreatmentPlanPaymentsDialog::addPart(PlanPaymentPart part)
{
    // Only a part without a key gets one: with m_nextKey at 3 it becomes p3 and the counter moves
    // on to 4, so keys given here do not repeat.
    if (part.partKey.isEmpty())
        part.partKey = QStringLiteral("p%1").arg(m_nextKey++);
    // Each part has its own heap allocation, so its address holds when m_parts grows or loses
    // another element. Storing the parts by value would leave the cards with dangling pointers.
    m_parts.push_back(std::make_unique<PlanPaymentPart>(std::move(part)));
    auto* card = new PlanPaymentPartCard(m_parts.back().get(), m_split, m_partsColumn->parentWidget());
    card->setBankAccounts(m_inputs.bankAccounts);
    m_cards.append(card);
    m_partsColumn->addWidget(card);
    card->show();
    connect(card, &PlanPaymentPartCard::changed, this, &TreatmentPlanPaymentsDialog::refresh);
    connect(card, &PlanPaymentPartCard::removeRequested, this, [this, card] { removePart(card->part()); });
    connect(card, &PlanPaymentPartCard::manageAccountsRequested, this, &TreatmentPlanPaymentsDialog::manageAccounts);
    refresh();
}

// Opens the account manager and, once it closes, reads the accounts again, whatever was done
// there. The new list goes both to the open cards and into m_inputs, from which addPart() supplies
// later cards.
void TreatmentPlanPaymentsDialog::manageAccounts()
{
    whileAlive(this, showBankAccountsManager(this), [this] {
        whileAlive(
            this, readProvider(financialRegisterApiProvider).getBankAccounts(true),
            [this](JsonList accounts) {
                m_inputs.bankAccounts = std::move(accounts);
                for (const QPointer<PlanPaymentPartCard>& card : std::as_const(m_cards)) {
                    if (card)
                        card->setBankAccounts(m_inputs.bankAccounts);
                }
            },
            // The accounts offered stay as they were.
            [](std::exception_ptr) {});
    });
}

// Takes the card and its part out of the two lists separately, matching each by the part's
// address, so the lists need not share the same indexes. The last part may be removed too, which
// leaves the schedule empty.
void TreatmentPlanPaymentsDialog::removePart(PlanPaymentPart* part)
{
    for (qsizetype index = 0; index < m_cards.size(); ++index) {
        if (m_cards.at(index) && m_cards.at(index)->part() == part) {
            // The card asked for its own removal: it goes once its click returned.
            m_cards.at(index)->hide();
            m_cards.at(index)->deleteLater();
            m_cards.removeAt(index);
            break;
        }
    }
    const auto found
        = std::find_if(m_parts.begin(), m_parts.end(), [part](const auto& held) { return held.get() == part; });
    if (found != m_parts.end()) {
        // The leaving card may still read its part until it is gone: the part stays with the dialog.
        m_removed.push_back(std::move(*found));
        m_parts.erase(found);
    }
    // Comes after the part has left m_parts, since both previews are computed from that list and
    // would still count it.
    refresh();
}

void TreatmentPlanPaymentsDialog::refresh()
{
    refreshSchedule();
    refreshBalance();
}

// Clears the old table and builds a new one, or leaves the area empty when there are no rows.
void TreatmentPlanPaymentsDialog::refreshSchedule()
{
    QLayout* layout = m_schedule->layout();
    while (QLayoutItem* item = layout->takeAt(0)) {
        // Deleting a layout item does not delete its widget, so both are deleted. This can happen
        // at once, unlike with a card: the table holds only labels and sends none of the signals
        // that lead here.
        delete item->widget();
        delete item;
    }
    const QList<PlanScheduleRow> rows = planSchedulePreview(parts(), m_split);
    if (rows.isEmpty())
        return;
    const QWidget* window = dialogParentFor(this);
    // The running total is dropped when the window is narrower than 600 px; without a window the
    // full table is used.
    layout->addWidget(paymentsScheduleTable(rows, window && window->width() < 600, m_schedule));
}

// Compares the sum of the parts with the plan total. Amounts are whole cents, so the test for an
// exact match needs no tolerance.
void TreatmentPlanPaymentsDialog::refreshBalance()
{
    QLayout* layout = m_balance->layout();
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    qint64 launched = 0;
    for (const auto& part : m_parts)
        launched += planPartEffectiveCents(*part, m_split);
    const AppColorsExt& colors = appColors();
    const std::optional<qint64> total = m_inputs.planTotalCents;
    // Without a positive total there is nothing to compare with, so only the launched sum is
    // shown.
    if (!total || *total <= 0) {
        auto* section = new PricingSection(QStringLiteral("BALANÇO"), colors.blue500, m_balance);
        section->addRow(new PriceRow(QStringLiteral("Lançado"), formatCents(launched), true));
        layout->addWidget(section);
        return;
    }
    // Negative means money is still missing. With a total of 100000 and parts worth 60000 and
    // 30000 the gap is -10000, shown as Falta with 10000 in gold; at 110000 it would be Excedido
    // in the danger color. The sign is carried by the word, hence the absolute value.
    const qint64 gap = launched - *total;
    const QColor tone = gap == 0 ? colors.success : (gap > 0 ? colors.danger : colors.gold600);
    const QString state
        = gap == 0 ? QStringLiteral("Completo") : (gap > 0 ? QStringLiteral("Excedido") : QStringLiteral("Falta"));
    auto* section = new PricingSection(QStringLiteral("BALANÇO"), tone, m_balance);
    section->setObjectName(QStringLiteral("planPaymentsBalance"));
    section->addRow(new PriceRow(QStringLiteral("Total do plano"), formatCents(*total)));
    section->addRow(new PriceRow(QStringLiteral("Lançado"), formatCents(launched)));
    section->addRow(new PriceRow(state, formatCents(std::abs(gap)), true, tone));
    layout->addWidget(section);
}

// The rule check applies only when approving; otherwise the split is saved even if it does not
// match the total. When a problem is found the dialog stays open with everything typed.
void TreatmentPlanPaymentsDialog::save()
{
    if (m_inputs.approving) {
        if (const std::optional<QString> problem
            = planApprovalPaymentsProblem(parts(), m_inputs.planTotalCents, m_split)) {
            AppNotice::info(this, *problem);
            return;
        }
    }
    closeWith(toJsonArray(entries()));
}

// Answers with no value when the dialog ends without a save, which differs from an empty list. The
// context widget is used only before the wait, so nothing here touches it after the dialog has
// closed.
QCoro::Task<std::optional<JsonList>> showTreatmentPlanPaymentsDialog(
    QWidget* context, TreatmentPlanPaymentsInputs inputs)
{
    // The date and the card flag are read once, so every preview and the saved entries of this
    // dialog rest on the same day, even if it stays open past midnight.
    const PlanSplitContext split { readProvider(clinicClockProvider).today(),
        hasFlag(readProvider(authProvider).user(), QStringLiteral("financial.card_receivables")) };
    auto running = runAppDialog(
        new TreatmentPlanPaymentsDialog(context, std::move(inputs), split), TreatmentPlanPaymentsDialog::dialogKey);
    const std::optional<QVariant> answer = co_await std::move(running);
    if (!answer)
        co_return std::nullopt;
    co_return toJsonList(answer->toJsonArray());
}

} // namespace oravela

#include "moc_treatment_plan_payments_dialog.cpp"
