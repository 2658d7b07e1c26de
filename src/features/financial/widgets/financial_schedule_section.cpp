/*
 * Builds the controls of one schedule and turns the page's batch into the rows of its table.
 * Entries come in by setData, refresh reads them through the pill and the range, and showRows
 * hands what they keep to the table along with the count and the pay button. A click on a pill or
 * a new range runs refresh again on the entries already held, while a deductible choice just
 * leaves as a signal and waits for the page's next setData. The entries and their reading are
 * replaced together, so that one keeps describing the other.
 */
#include "features/financial/widgets/financial_schedule_section.h"

#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_create_button.h"
#include "core/widgets/data/count_badge.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/navigation/app_tab_chip.h"
#include "core/widgets/page/page_header.h"
#include "core/widgets/select/app_chip_select.h"
#include "features/financial/widgets/schedule_range_filter.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

struct SchedulePillKind
{
    // ASCII, as it is read with fromLatin1. It serves as the value of m_pill, the key into the
    // counts and the tail of the pill's object name.
    const char* key;
    // Accented text, so it has to be read as UTF-8.
    const char* label;
};

// The pills are drawn in this order.
constexpr SchedulePillKind schedulePillKinds[] = {
    { "todos", "Todos" },
    { "pendentes", "Em aberto" },
    { "vencidos", "Vencidos" },
    { "em_analise", "Em análise" },
    { "pagos", "Pagos" },
};

QVariant scheduleDeductibleValue(std::optional<bool> deductible)
{
    return deductible ? QVariant(*deductible) : QVariant();
}

} // namespace

FinancialScheduleSection::FinancialScheduleSection(bool income, QWidget* parent)
    : QWidget(parent)
    , m_income(income)
    , m_pills(new QWidget(this))
    , m_pillRow(new FlowLayout(m_pills, 8, 8))
    , m_deductible(new AppChipSelect(QStringLiteral("Dedutível"), m_pills))
    , m_rangeFilter(new ScheduleRangeFilter(QStringLiteral("Período do cronograma"), this))
    , m_badgeHolder(new QWidget(this))
    , m_table(new FinancialScheduleTable({}, this))
{
    setObjectName(income ? QStringLiteral("incomeSchedule") : QStringLiteral("expenseSchedule"));
    m_pillRow->setContentsMargins(0, 0, 0, 0);
    // Before the deductible chip joins the row, so that the chip comes after the pills.
    buildPills();
    m_deductible->setLabelWhenEmpty(true);
    m_deductible->setOptions(labeledValueOptions({ { QVariant(), QStringLiteral("Todos") },
        { QVariant(true), QStringLiteral("Só dedutíveis") }, { QVariant(false), QStringLiteral("Não dedutíveis") } }));
    connect(m_deductible, &AppChipSelect::valueChanged, this, [this](const QVariant& value) {
        emit deductibleChosen(value.isNull() ? std::nullopt : std::optional<bool>(value.toBool()));
    });
    connect(m_rangeFilter, &ScheduleRangeFilter::rangeChanged, this, [this](const ScheduleRange& range) {
        m_range = range;
        refresh();
    });
    // The pills and the deductible chip wrap together on a narrow page.
    m_pillRow->addWidget(m_deductible);

    auto* badgeRow = new QHBoxLayout(m_badgeHolder);
    badgeRow->setContentsMargins(0, 0, 0, 0);
    // The count stands beside the period it counts: beside a side panel the buttons alone fill the actions' line.
    auto* middle = new QWidget(this);
    auto* middleRow = new QHBoxLayout(middle);
    middleRow->setContentsMargins(0, 0, 0, 0);
    middleRow->setSpacing(8);
    middleRow->addWidget(m_rangeFilter);
    middleRow->addWidget(m_badgeHolder);
    QList<QWidget*> actions;
    // Receivables get neither button; m_payTicked then stays null, and showRows tests for that.
    if (!income) {
        auto* payBill = new AppCreateButton(
            QStringLiteral("Pagar boleto"), AppIconKind::payments, AppCreateButtonStyle::tonal, false, this);
        payBill->setObjectName(QStringLiteral("financialPayBill"));
        connect(payBill, &AppCreateButton::clicked, this, &FinancialScheduleSection::payBillRequested);
        actions.append(payBill);
        m_payTicked = makeFilledButton(QStringLiteral("Pagar selecionadas"), this);
        m_payTicked->setObjectName(QStringLiteral("financialPayTicked"));
        connect(m_payTicked, &QPushButton::clicked, this, &FinancialScheduleSection::payTickedRequested);
        actions.append(m_payTicked);
    }
    auto* header = new PageHeader(
        income ? QStringLiteral("Cronograma de receitas") : QStringLiteral("Cronograma de despesas"), this);
    header->setActions(actions);
    header->setMiddle(middle);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(m_pills);
    layout->addWidget(header);
    layout->addWidget(m_table, 1);
    m_table->setMinimumHeight(360);
}

void FinancialScheduleSection::setData(const JsonList& entries, FinancialScheduleInputs table, QDate today,
    std::optional<QDate> floor, ScheduleReading reading)
{
    // Set once, on the first batch: with today on the 17th, the anchor is the 1st of that month.
    // Later batches keep the anchor the user has moved to.
    if (!m_range.anchor.isValid())
        m_range.anchor = QDate(today.year(), today.month(), 1);
    // A reading made for another day still serves: the pills are read again for the day they are counted on.
    const bool fits = reading && reading->size() == std::size_t(entries.size());
    // The batch it shows given again (as when the page hands it over before the rest of its batch came): the
    // pills and rows stay.
    const bool same = m_shownRead && fits && reading == m_read && entries.size() == m_entries.size()
        && entries.constData() == m_entries.constData() && today == m_today && floor == m_floor;
    // Replaced after the comparison above. The old list was still holding its storage there, so an
    // equal address meant the same shared entries and not a new list at a reused address.
    m_entries = entries;
    // A reading whose size differs from the entries' can't describe them, so it is dropped and the
    // entries are read here: 40 entries with a reading of 38 are read again.
    m_read = fits ? std::move(reading)
                  : std::make_shared<const std::vector<ScheduleRangeEntry>>(scheduleRangeEntries(entries, today));
    m_inputs = std::move(table);
    m_today = today;
    m_floor = floor;
    // The inputs may have changed even when the entries did not, for instance the ticked ids, so
    // the rows go to the table either way; the pills and the range are worked out again just for a
    // new batch.
    if (same)
        showRows();
    else
        refresh();
}

void FinancialScheduleSection::setDeductible(std::optional<bool> deductible)
{
    // Without the blocker, a value set by the page would come back to it as deductibleChosen.
    const QSignalBlocker blocker(m_deductible);
    m_deductible->setValue(scheduleDeductibleValue(deductible));
}

void FinancialScheduleSection::resetFilters(const QString& pill, ScheduleRangeKind kind)
{
    // The anchor is left alone: a link changes the kind of range, not the month it starts from.
    m_pill = pill;
    m_range.kind = kind;
    // Until its first entries come nothing shows the pill and range: the first setData does, once.
    if (m_shownRead)
        refresh();
}

void FinancialScheduleSection::refresh()
{
    // The range filter is given the first day of today's month, whatever month m_range is anchored
    // on.
    m_rangeFilter->setState(m_range, QDate(m_today.year(), m_today.month(), 1), m_floor);
    // Counts, universe and shown rows come from one pass over the same entries, range and day, so
    // the numbers on the pills agree with the rows below.
    SchedulePillView view = schedulePillView(m_entries, *m_read, m_income, m_range, m_pill, m_today, true);
    m_universe = std::move(view.universe);
    showPills(view.counts);
    m_shown = std::move(view.shown);
    // Every entry showing, the table shares the section's reading rather than a copy of it.
    m_shownRead = view.shownIsBatch
        ? m_read
        : std::make_shared<const std::vector<ScheduleRangeEntry>>(std::move(view.shownRead));
    showRows();
}

void FinancialScheduleSection::showRows()
{
    // A copy, so that m_inputs stays as the page gave it and the next pill click starts from it
    // again.
    FinancialScheduleInputs inputs = m_inputs;
    inputs.entries = m_shown;
    inputs.sharedRead = m_shownRead;
    inputs.isIncome = m_income;
    const qsizetype shown = inputs.entries.size();
    // Deletes the old badge but not the holder's layout, which is no widget. With no rows the
    // holder stays empty rather than showing a zero.
    qDeleteAll(m_badgeHolder->findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
    if (shown > 0) {
        auto* badge = new CountBadge(static_cast<int>(shown), QStringLiteral("lançamento"),
            QStringLiteral("lançamentos"), BadgeTone::sage, {}, m_badgeHolder);
        m_badgeHolder->layout()->addWidget(badge);
        // At once: a badge added to a shown header would only show at a later turn of the loop.
        badge->show();
    }
    if (m_payTicked) {
        // Counts the page's ticked ids, whether or not the current pill shows them; without a set
        // of ids it is 0. Three ticked give "Pagar selecionadas (3)", none gives the plain text
        // and a disabled button.
        const qsizetype ticked = inputs.selectedIds ? inputs.selectedIds->size() : 0;
        m_payTicked->setEnabled(ticked > 0);
        m_payTicked->setText(
            ticked > 0 ? QStringLiteral("Pagar selecionadas (%1)").arg(ticked) : QStringLiteral("Pagar selecionadas"));
    }
    m_table->setInputs(std::move(inputs));
}

void FinancialScheduleSection::buildPills()
{
    for (const SchedulePillKind& kind : schedulePillKinds) {
        const QString key = QString::fromLatin1(kind.key);
        // Payables have no "Em análise" pill.
        if (key == u"em_analise" && !m_income)
            continue;
        auto* pill = new AppTabChip(QString::fromUtf8(kind.label), false, std::nullopt, m_pills);
        pill->setObjectName(QStringLiteral("schedulePill_") + key);
        pill->setCount(0);
        // The key is captured by value because it ends with this turn of the loop. The click
        // leaves the pill's look to showPills, which refresh calls.
        connect(pill, &QAbstractButton::clicked, this, [this, key] {
            m_pill = key;
            refresh();
        });
        m_pillRow->addWidget(pill);
    }
}

void FinancialScheduleSection::showPills(const QHash<QString, int>& counts)
{
    for (const SchedulePillKind& kind : schedulePillKinds) {
        const QString key = QString::fromLatin1(kind.key);
        // Finds nothing for "em_analise" on payables, where buildPills skipped it.
        if (auto* pill = m_pills->findChild<AppTabChip*>(QStringLiteral("schedulePill_") + key)) {
            // A key absent from the counts reads as 0.
            pill->setCount(counts.value(key));
            pill->setSelected(key == m_pill);
        }
    }
}

} // namespace oravela

#include "moc_financial_schedule_section.cpp"
