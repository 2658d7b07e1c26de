/*
 * Shows the period's figures, the bank accounts and the paid movements, which can be narrowed to
 * one account. The three figure cards are made once and only get new values; everything below them
 * is thrown away and built again by rebuild, after new inputs or another choice of account. The
 * tab loads and stores nothing itself: it works on the inputs it was given, asks for fresh ones
 * with reloadRequested and passes a clicked movement on with entryChosen.
 */
#include "features/financial/widgets/reconciliation_tab.h"

#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_create_button.h"
#include "core/widgets/data/app_interactive_list_row.h"
#include "core/widgets/data/app_surface_card.h"
#include "core/widgets/data/kpi_card.h"
#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/navigation/app_tab_chip.h"
#include "domain/financial/financial_entry.h"
#include "features/financial/models/reconciliation_rules.h"
#include "features/financial/widgets/bank_account_tile.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

// Applies only while all accounts are shown; the list of a single account is not cut.
constexpr int reconciliationRecentCount = 10;

// Labels are made without a parent and get one from the layout they are added to.
QLabel* reconciliationText(const QString& text, const QString& style = {})
{
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setStyleSheet(style);
    return label;
}

QLabel* reconciliationTitle(const QString& text)
{
    return reconciliationText(text, QStringLiteral("font-size: 18px; font-weight: 600"));
}

QLabel* reconciliationHint(const QString& text)
{
    return reconciliationText(text, QStringLiteral("color: %1").arg(appColors().inkMuted.name()));
}

} // namespace

ReconciliationTab::ReconciliationTab(QWidget* parent)
    : QWidget(parent)
    , m_body(new QVBoxLayout)
{
    setObjectName(QStringLiteral("reconciliationTab"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* kpis = new QHBoxLayout;
    // The order counts: rebuild fills the cards by position, with 0 for income, 1 for expenses and
    // 2 for the balance.
    const QList<std::tuple<QString, AppIconKind, QColor>> cards {
        { QStringLiteral("Entradas (período)"), AppIconKind::arrowDown, appColors().success },
        { QStringLiteral("Saídas (período)"), AppIconKind::arrowUp, appColors().danger },
        { QStringLiteral("Saldo do período"), AppIconKind::description, appColors().sage700 },
    };
    for (const auto& [label, icon, color] : cards) {
        auto* card = new KpiCard(label, formatFinancialCents(0), icon);
        KpiCard::Look look;
        look.iconColor = color;
        card->setLook(look);
        m_kpis.append(card);
        kpis->addWidget(card, 1);
    }
    layout->addLayout(kpis);
    m_body->setSpacing(12);
    layout->addLayout(m_body);
    // Takes up spare height, so that a short list stays at the top.
    layout->addStretch(1);
}

void ReconciliationTab::setInputs(ReconciliationInputs inputs)
{
    // The chosen account is left alone, so a reload keeps the user's filter.
    m_inputs = std::move(inputs);
    rebuild();
}

void ReconciliationTab::chooseAccount(const std::optional<QString>& accountId)
{
    // No value means all accounts. The inputs at hand are filtered again without asking for a
    // reload.
    m_accountId = accountId;
    rebuild();
}

void ReconciliationTab::rebuild()
{
    const QJsonObject& dashboard = m_inputs.dashboard;
    // These figures come from the dashboard as they are, so choosing an account does not change
    // them.
    m_kpis[0]->setValue(formatFinancialCents(financialCents(dashboard, u"revenue_cents")));
    m_kpis[1]->setValue(formatFinancialCents(financialCents(dashboard, u"expenses_cents")));
    m_kpis[2]->setValue(formatFinancialCents(financialCents(dashboard, u"balance_cents")));
    // Old parts are deleted at once, not later, so the lookups by object name cannot find rows of
    // the previous build. It also means that a click on one of these parts must not call rebuild
    // directly.
    while (QLayoutItem* item = m_body->takeAt(0)) {
        if (QWidget* widget = item->widget())
            delete widget;
        delete item;
    }
    // The chosen account may be gone from the new inputs, for example after it was deleted. The
    // view then falls back to all accounts, but m_accountId is kept, so the filter returns if the
    // account does.
    const bool chosenExists = m_accountId
        && std::any_of(m_inputs.accounts.cbegin(), m_inputs.accounts.cend(),
            [this](const QJsonObject& account) { return jsonIdAsString(account.value(u"id")) == m_accountId; });
    QList<QWidget*> parts { buildAccounts(), reconciliationTitle(QStringLiteral("Movimentações recentes")) };
    if (!m_inputs.accounts.isEmpty())
        parts.append(buildChips(chosenExists));
    parts.append(buildMovements(chosenExists));
    // The pending sums also come from the dashboard and cover all accounts, whatever chip is
    // chosen.
    const qint64 toReceive = financialCents(dashboard, u"pending_income_cents");
    const qint64 toPay = financialCents(dashboard, u"pending_expense_cents");
    if (toReceive > 0 || toPay > 0) {
        QLabel* pending = reconciliationText(QStringLiteral("Pendentes no período — a receber: ")
            + formatFinancialCents(toReceive) + QStringLiteral(" · a pagar: ") + formatFinancialCents(toPay));
        pending->setStyleSheet(QStringLiteral("background: %1; color: %2; padding: 10px; border-radius: 8px")
                                   .arg(appColors().gold50.name(), appColors().gold700.name()));
        parts.append(pending);
    }
    for (QWidget* part : parts) {
        m_body->addWidget(part);
        // Shown only after it has been added: without a parent, the part would open as a window of
        // its own.
        part->show();
    }
}

QWidget* ReconciliationTab::buildAccounts()
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    auto* header = new QHBoxLayout;
    header->addWidget(reconciliationTitle(QStringLiteral("Contas bancárias")), 1);
    auto* create = new AppCreateButton(QStringLiteral("Nova conta"), AppIconKind::add);
    // No account is passed, in contrast to the edit callback below, which hands over the one
    // chosen. In both cases the list changes only when new inputs arrive after reloadRequested.
    connect(create, &AppCreateButton::clicked, this,
        [this] { editBankAccount(this, this, std::nullopt, [this] { emit reloadRequested(); }); });
    header->addWidget(create);
    column->addLayout(header);
    if (m_inputs.accounts.isEmpty()) {
        column->addWidget(reconciliationHint(QStringLiteral("Nenhuma conta bancária cadastrada.")));
    } else {
        column->addWidget(bankAccountList(
            m_inputs.accounts, m_inputs.canDelete, this,
            [this](const QJsonObject& a) { editBankAccount(this, this, a, [this] { emit reloadRequested(); }); },
            [this](const QJsonObject& a) {
                // m_deletingAccounts belongs to the tab, so it outlasts the account list, which
                // each rebuild replaces.
                deleteBankAccount(this, m_deletingAccounts, a, [this] { emit reloadRequested(); });
            }));
    }
    return box;
}

QWidget* ReconciliationTab::buildChips(bool chosenExists)
{
    auto* strip = new QWidget;
    auto* flow = new FlowLayout(strip, 8, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    // The first chip carries no id, which is also how chooseAccount is told to show all accounts.
    QList<std::pair<std::optional<QString>, QString>> chips { { std::nullopt, QStringLiteral("Todas as contas") } };
    for (const QJsonObject& account : m_inputs.accounts)
        chips.append({ jsonIdAsString(account.value(u"id")), account.value(u"name").toString() });
    for (const auto& [id, label] : chips) {
        // One rule marks the chip: with "7" chosen and present, the chip whose id is "7" is
        // selected; if "7" is no longer among the accounts, the chip without an id is.
        auto* chip = new AppTabChip(label, chosenExists ? id == m_accountId : !id, std::nullopt);
        chip->setObjectName(QStringLiteral("reconciliationChip_") + id.value_or(QStringLiteral("all")));
        // The id is copied into both lambdas, since the list of chips is gone by the time they
        // run.
        connect(chip, &QAbstractButton::clicked, this, [this, id] {
            // The chips are rebuilt: leave the click first.
            QMetaObject::invokeMethod(
                this, [this, id] { chooseAccount(id); }, Qt::QueuedConnection);
        });
        flow->addWidget(chip);
    }
    return strip;
}

// Works in a fixed order: filter by account, total, cut, then build rows. The totals must see the
// list before it is shortened.
QWidget* ReconciliationTab::buildMovements(bool chosenExists)
{
    const ClinicClock& clock = readProvider(clinicClockProvider);
    // An account that no longer exists is treated as none, in line with the chip that is marked.
    const std::optional<QString> account = chosenExists ? m_accountId : std::nullopt;
    QList<ReconciliationMovement> movements = reconciliationMovements(m_inputs.entries, account, clock);
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    if (account) {
        // The period's bounds are passed along, so the line counts by period and not simply by
        // what the list holds.
        const ReconciliationTotals totals = reconciliationTotals(movements, m_inputs.periodFirst, m_inputs.periodLast);
        QLabel* line = reconciliationText(QStringLiteral("Entrou ") + formatFinancialCents(totals.in)
            + QStringLiteral(" · saiu ") + formatFinancialCents(totals.out) + QStringLiteral(" no período"));
        line->setObjectName(QStringLiteral("reconciliationTotals"));
        column->addWidget(line);
    } else if (movements.size() > reconciliationRecentCount) {
        // With 25 movements over all accounts, the first ten are kept, in the order
        // reconciliationMovements returned them.
        movements = movements.mid(0, reconciliationRecentCount);
    }
    // Checked after the totals line was added, so an account without movements still shows its
    // totals above the hint.
    if (movements.isEmpty()) {
        column->addWidget(
            reconciliationHint(account ? QStringLiteral("Nenhuma movimentação paga nesta conta no período.")
                                       : QStringLiteral("Nenhuma movimentação paga no período.")));
        return box;
    }
    auto* list = new QWidget;
    auto* rows = new QVBoxLayout(list);
    for (const ReconciliationMovement& movement : movements) {
        // Settles sign, colour and arrow together, so the three cannot disagree.
        const bool income = isIncomeEntry(movement.entry);
        // Day and bank are each added only if known, and joined with a dot; with neither, the row
        // gets no subtitle.
        QStringList subtitle;
        if (movement.day)
            subtitle.append(financialDateText(*movement.day));
        if (const QString bank = movement.entry.value(u"bank_account_name").toString(); !bank.isEmpty())
            subtitle.append(bank);
        // One line, cut with "…".
        auto* title = new ElidedLabel(readText(movement.entry, u"description", QStringLiteral("—")));
        // shownMovements finds the titles by this name, so the two must change together.
        title->setObjectName(QStringLiteral("movementTitle"));
        const QColor color = income ? appColors().success : appColors().danger;
        QLabel* amount = reconciliationText((income ? QStringLiteral("+ ") : QStringLiteral("- "))
                + formatFinancialCents(financialCents(movement.entry, u"amount_cents")),
            QStringLiteral("font-weight: 700; color: %1").arg(color.name()));
        // Keeps sign and amount on one line; the helper turns wrapping on.
        amount->setWordWrap(false);
        auto* row = new AppInteractiveListRow(title, amount);
        row->setObjectName(QStringLiteral("reconciliationMovement"));
        // Money in points down, money out points up.
        auto* arrow = new QLabel;
        arrow->setObjectName(QStringLiteral("movementArrow"));
        arrow->setPixmap(appIconPixmap(income ? AppIconKind::arrowDown : AppIconKind::arrowUp, color, 20));
        arrow->setProperty("income", income);
        row->setLeading(arrow);
        if (!subtitle.isEmpty())
            row->setSubtitle(reconciliationHint(subtitle.join(QStringLiteral(" · "))));
        row->setClickable(true);
        // Copied for the click handler, because the list of movements ends with this method.
        const QJsonObject entry = movement.entry;
        connect(row, &AppInteractiveListRow::clicked, this, [this, entry] { emit entryChosen(entry); });
        rows->addWidget(row);
    }
    auto* card = new AppSurfaceCard;
    card->setContent(list);
    column->addWidget(card);
    return box;
}

// Reads the titles back from the rows on screen, so it reflects the filter and the cut rather than
// all entries in the inputs.
QStringList ReconciliationTab::shownMovements() const
{
    QStringList titles;
    for (const ElidedLabel* title : findChildren<ElidedLabel*>(QStringLiteral("movementTitle")))
        titles.append(title->text());
    return titles;
}

QString ReconciliationTab::totalsLine() const
{
    const auto* line = findChild<QLabel*>(QStringLiteral("reconciliationTotals"));
    // The line exists only while an account is chosen; otherwise the result is empty.
    return line ? line->text() : QString();
}

} // namespace oravela

#include "moc_reconciliation_tab.cpp"
