/*
 * Shows one summary of the insurers for a period in two forms, a table when the section is wide
 * and a list of entries when it is narrow. A new period, a change of unit, a retry or the refresh
 * button leads to load, which fetches into m_state. Its answer, a new sort and a change of the
 * signed-in user lead to redraw, which makes the rows once and fills both forms from them.
 * Resizing only switches which form is visible. Whether amounts may be seen is settled in redraw
 * before any row is drawn.
 */
#include "features/convenios/widgets/insurance_summary_section.h"

#include "core/api/request_owner.h"
#include "core/api/tiss/tiss_api.h"
#include "core/async/load_into.h"
#include "core/auth/auth_notifier.h"
#include "core/auth/unit_scope_listener.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_breakpoints.h"
#include "core/utils/money_text.h"
#include "core/utils/table_sort.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/data_table.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/foundation/measured_wrap_label.h"
#include "core/widgets/navigation/period_filter.h"
#include "core/widgets/page/empty_state.h"
#include "core/widgets/page/loading_state.h"
#include "core/widgets/page/page_header.h"
#include "core/widgets/page/page_scaffold.h"
#include "features/convenios/models/insurance_summary_rules.h"
#include "features/convenios/models/tiss_vocabulary.h"
#include "features/convenios/widgets/tiss_page_state.h"
#include "features/convenios/widgets/tiss_table_cells.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QScrollArea>
#include <QTableView>
#include <QVBoxLayout>

namespace oravela {

namespace {

// Marks the row of totals: shownRows gives it this id and compactRow recognises the row by it.
inline const QString summaryTotalId = QStringLiteral("total");

// An invalid date becomes no bound on that side, so a selection with only a start is asked for
// from that day on, and one with neither date is asked for without limits.
QCoro::Task<QJsonObject> fetchInsuranceSummary(PeriodSelection period)
{
    const std::optional<QDate> from = period.start.isValid() ? std::optional(period.start) : std::nullopt;
    const std::optional<QDate> to = period.end.isValid() ? std::optional(period.end) : std::nullopt;
    return readProvider(tissApiProvider).getTissSummary(from, to);
}

// A count that is missing, unreadable, zero or negative gives an empty text, which the callers
// take as nothing to show. A count of 3 gives "3 com pendência".
QString summaryPendingText(const QJsonObject& row)
{
    const qint64 pending = jsonWholePart(row.value(u"pending_count")).value_or(0);
    if (pending <= 0)
        return {};
    return QStringLiteral("%1 com pendência").arg(pending);
}

// Gives the raw value to sort by, not the text in the cell, so 900 comes before 10000. The gloss
// rate is worked out from the row, as it is not read from a key of its own. Missing and null
// values both become an invalid QVariant and are thus treated alike.
QVariant summarySortValue(const QJsonObject& row, const QString& key)
{
    if (key == u"gloss_rate") {
        const std::optional<qint64> rate = insuranceGlossRateTenths(row);
        return rate ? QVariant(*rate) : QVariant();
    }
    const QJsonValue value = row.value(key);
    return value.isUndefined() || value.isNull() ? QVariant() : value.toVariant();
}

} // namespace

// build comes first because load ends in redraw, which needs the table, the scaffold and the
// refresh button. A change of the signed-in user only redraws, since it can change which values
// are shown; a change of unit needs other data and loads again.
InsuranceSummarySection::InsuranceSummarySection(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("insuranceSummarySection"));
    build();
    connect(&readProvider(authProvider), &AuthNotifier::changed, this, &InsuranceSummarySection::redraw);
    new UnitScopeListener(this, [this] { load(); });
    load();
}

InsuranceSummarySection::~InsuranceSummarySection() = default;

void InsuranceSummarySection::build()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scaffold = new PageScaffold(this);
    m_scaffold->setObjectName(QStringLiteral("insuranceSummaryScaffold"));
    m_scaffold->setLoading(LoadingState::list(3));
    m_scaffold->setPadding(QMargins(0, 8, 0, 0));
    layout->addWidget(m_scaffold);
    auto* header = new PageHeader(QStringLiteral("Produção por convênio"));
    m_refresh = new AppIconButton(AppIconKind::refresh, QStringLiteral("Atualizar"));
    m_refresh->setObjectName(QStringLiteral("insuranceSummaryRefresh"));
    connect(m_refresh, &QAbstractButton::clicked, this, &InsuranceSummarySection::load);
    header->setActions({ m_refresh });
    m_scaffold->setHeader(header);

    auto* toolbar = new QWidget;
    auto* column = new QVBoxLayout(toolbar);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* explain
        = new QLabel(QStringLiteral("Pela data do atendimento. Falta enviar: guias com pendência, prontas ou em "
                                    "lote ainda não enviado. A receber: lote enviado, sem retorno da operadora. "
                                    "Glosa: parte glosada do que a operadora já respondeu."),
            toolbar);
    explain->setWordWrap(true);
    explain->setProperty("textRole", QStringLiteral("caption"));
    column->addWidget(explain);
    auto* period = new PeriodFilter(m_period, toolbar);
    period->setObjectName(QStringLiteral("insuranceSummaryPeriod"));
    connect(period, &PeriodFilter::selectionChanged, this, &InsuranceSummarySection::setPeriod);
    column->addWidget(period, 0, Qt::AlignLeft);
    m_scaffold->setToolbar(toolbar);

    m_table = new DataTable;
    m_table->setObjectName(QStringLiteral("insuranceSummaryTable"));
    // The rows are put in order by shownRows and not by the table, so the row of totals can stay
    // last in both directions.
    m_table->setServerSort(true);
    connect(m_table, &DataTable::sortRequested, this, [this](const QString& key, Qt::SortOrder order) {
        m_sortKey = key;
        m_ascending = order == Qt::AscendingOrder;
        redraw();
    });
    auto* body = new QWidget;
    auto* lists = new QVBoxLayout(body);
    lists->setContentsMargins(0, 0, 0, 0);
    m_table->setParent(body);
    lists->addWidget(m_table, 1);
    auto* scroll = new QScrollArea(body);
    scroll->setObjectName(QStringLiteral("insuranceSummaryCompact"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // showCompactRows casts this pointer back to QScrollArea without a check, so it must go on
    // holding one.
    m_compactHolder = scroll;
    lists->addWidget(scroll, 1);
    scroll->hide();
    m_scaffold->setContent(body);
    // The table and the compact list each scroll by themselves, so the page around them must not
    // scroll as well.
    m_scaffold->setScrollable(false);
    connect(m_scaffold, &PageScaffold::retryRequested, this, &InsuranceSummarySection::load);
}

// Clears the last error before asking again, so an old message does not stand beside the new
// attempt.
void InsuranceSummarySection::load()
{
    m_error.clear();
    // Must stand before the fetch, so that the request starts while the guard is in force; it
    // lasts until the end of this method.
    const RequestOwnerGuard owner(this);
    // The callback runs on success too, then with a null error, and redraws either way.
    loadInto(this, m_state, fetchInsuranceSummary(m_period), [this](std::exception_ptr error) {
        if (error)
            m_error = messageFromError(error, QStringLiteral("Não foi possível carregar o resumo."));
        redraw();
    });
    // Redraws at once so the loading state shows without waiting for the answer.
    redraw();
}

// The period is stored first because load reads m_period when it builds the request.
void InsuranceSummarySection::setPeriod(const PeriodSelection& period)
{
    m_period = period;
    load();
}

JsonList InsuranceSummarySection::shownRows() const
{
    const QJsonObject answer = m_state.value().value_or(QJsonObject());
    JsonList rows = readList(answer, u"insurers");
    for (int i = 0; i < rows.size(); ++i) {
        // A row without an id gets its insurer's id, or its position when that is missing too: the
        // third row would get "2". This is done before sorting, so the position is the one in the
        // answer and does not change with the sort.
        if (!rows[i].contains(u"id"))
            rows[i].insert("id", jsonIdAsString(rows[i].value(u"health_insurer_id")).value_or(QString::number(i)));
    }
    // Until a column is chosen, the rows keep the order of the answer.
    if (m_sortKey) {
        const QString key = *m_sortKey;
        rows = sortedMaps(
            rows, [key](const QJsonObject& row) { return summarySortValue(row, key); }, m_ascending);
    }
    // With one insurer the totals would only repeat its row, and with none the list has to stay
    // empty for the empty state to show. The totals come from the service and are not added up
    // here. They are appended after sorting, so they stay at the bottom.
    if (rows.size() >= 2) {
        QJsonObject total = readMap(answer, u"totals");
        total.insert("id", summaryTotalId);
        total.insert("insurer_name", QStringLiteral("Total"));
        total.insert(TissTwoLineDelegate::tissStrongKey, true);
        rows.append(total);
    }
    return rows;
}

// The readers capture money by value, so a change in what the user may see takes effect only when
// the columns are built again, which redraw does.
void InsuranceSummarySection::setUpColumns(bool money)
{
    const auto amount = [money](const QString& key, const QString& title) {
        DataColumn column = DataColumn::text(key, title).readBy([money, key](const QJsonObject& row) -> QVariant {
            return moneyFromCents(tissCents(row, key), QStringLiteral("—"), !money);
        });
        column.alignment = Qt::AlignRight | Qt::AlignVCenter;
        // An amount read in part reads wrong.
        return column.withWidth(132).keepingWholeText();
    };
    QList<DataColumn> columns;
    columns.append(DataColumn::text(QStringLiteral("insurer_name"), QStringLiteral("Convênio"))
                       .readBy([](const QJsonObject& row) -> QVariant {
                           return readText(row, u"insurer_name", QStringLiteral("Convênio"));
                       })
                       .namingRows());
    DataColumn count = DataColumn::text(QStringLiteral("guides_count"), QStringLiteral("Atendimentos"))
                           .readBy([](const QJsonObject& row) -> QVariant {
                               return QString::number(jsonWholePart(row.value(u"guides_count")).value_or(0));
                           })
                           .withWidth(144);
    count.alignment = Qt::AlignRight | Qt::AlignVCenter;
    columns.append(count);
    columns.append(amount(QStringLiteral("production_cents"), QStringLiteral("Produção")));
    // Wider than the other amounts because the cell may carry a second line.
    DataColumn unsent = amount(QStringLiteral("unsent_cents"), QStringLiteral("Falta enviar")).withWidth(168);
    // Replaces the reader set by amount. With 3 pending guides the cell holds the amount, a line
    // break and "3 com pendência", which the two-line delegate draws. The count stays readable
    // when the amount itself is hidden.
    unsent.reader = [money](const QJsonObject& row) -> QVariant {
        const QString pending = summaryPendingText(row);
        const QString value = moneyFromCents(tissCents(row, u"unsent_cents"), QStringLiteral("—"), !money);
        return pending.isEmpty() ? value : value + u'\n' + pending;
    };
    columns.append(unsent);
    columns.append(amount(QStringLiteral("awaiting_cents"), QStringLiteral("A receber")));
    columns.append(amount(QStringLiteral("paid_cents"), QStringLiteral("Recebido")));
    columns.append(amount(QStringLiteral("glossed_cents"), QStringLiteral("Glosado")));
    // The key "gloss_rate" names no stored value: it serves as the sort key that summarySortValue
    // handles, while the reader works the rate out from the row.
    DataColumn rate
        = DataColumn::text(QStringLiteral("gloss_rate"), QStringLiteral("Glosa"))
              .readBy([money](const QJsonObject& row) -> QVariant {
                  return money ? insuranceGlossRateText(insuranceGlossRateTenths(row)) : QStringLiteral("****");
              })
              .withWidth(96);
    rate.alignment = Qt::AlignRight | Qt::AlignVCenter;
    columns.append(rate);
    m_table->setColumns(columns);
    // A Qt view does not take ownership of its delegates, so each gets the view as parent. They
    // are set by position and therefore after the columns.
    for (int column = 0; column < columns.size(); ++column)
        m_table->view()->setItemDelegateForColumn(column, new TissTwoLineDelegate(m_table->view()));
}

void InsuranceSummarySection::redraw()
{
    const bool money = userSeesValues(readProvider(authProvider).user().value_or(QJsonObject()));
    // m_shownMoney is unset at first, so the first redraw builds the columns whatever the answer
    // is. Later ones rebuild them only when it changes. Without a signed-in user the check gets an
    // empty object.
    if (m_shownMoney != money) {
        m_shownMoney = money;
        setUpColumns(money);
    }
    const JsonList rows = shownRows();
    // Off only during a load with no rows to show; while older rows are on screen another refresh
    // can be asked for.
    m_refresh->setEnabled(!(m_state.isLoading() && rows.isEmpty()));
    // The empty text speaks of a period only when both ends are set; with just a start date the
    // general text is used. The widget is replaced only when this changes, and always on the first
    // redraw.
    const bool bothDates = m_period.start.isValid() && m_period.end.isValid();
    if (m_shownBothDates != bothDates) {
        m_shownBothDates = bothDates;
        auto* empty = new EmptyState(bothDates ? QStringLiteral("Nenhum atendimento de convênio no período")
                                               : QStringLiteral("Nenhum atendimento de convênio"),
            bothDates ? QString() : QStringLiteral("O resumo aparece quando um agendamento é marcado com convênio."));
        empty->setIconName(QStringLiteral("leaderboard"));
        m_scaffold->setEmptyState(empty);
    }
    showTissListState(m_scaffold, m_state, rows.isEmpty(), m_error);
    // Both forms are filled even though one is hidden, so that a resize can switch between them
    // without building anything.
    m_table->setRecords(rows);
    showCompactRows(rows);
    showLayout();
}

// Measures this section and not the window, so a narrow place in a wide window also gets the list.
// A width equal to the limit still shows the table.
bool InsuranceSummarySection::isCompact() const { return width() < AppBreakpoints::compactBelow; }

void InsuranceSummarySection::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    showLayout();
}

void InsuranceSummarySection::showLayout()
{
    m_table->setVisible(!isCompact());
    m_compactHolder->setVisible(isCompact());
}

// Builds the whole list anew on each redraw and swaps it in only when complete. Dividers go
// between entries, so three rows get two.
void InsuranceSummarySection::showCompactRows(const JsonList& rows)
{
    auto* scroll = static_cast<QScrollArea*>(m_compactHolder);
    auto* list = new QWidget(scroll);
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 8, 0);
    column->setSpacing(8);
    for (int index = 0; index < rows.size(); ++index) {
        if (index > 0)
            column->addWidget(new DividerLine(list));
        column->addWidget(compactRow(rows.at(index), list));
    }
    // Takes up the spare height, so a few entries stay together at the top.
    column->addStretch(1);
    // The old entries go with the old list.
    delete scroll->takeWidget();
    // The scroll area takes ownership of the new list. On the first call there was no old list,
    // and deleting the null pointer returned by takeWidget does nothing.
    scroll->setWidget(list);
    m_compact = list;
}

// Reads m_shownMoney, which redraw sets before the rows are drawn; if it were unset, the values
// would be hidden.
QWidget* InsuranceSummarySection::compactRow(const QJsonObject& row, QWidget* parent) const
{
    const bool money = m_shownMoney.value_or(false);
    // An id that is a JSON number reads as an empty string here, so such an insurer is not
    // mistaken for the totals.
    const bool total = row.value(u"id").toString() == summaryTotalId;
    const auto amount
        = [&row, money](QStringView key) { return moneyFromCents(tissCents(row, key), QStringLiteral("—"), !money); };
    auto* entry = new QWidget(parent);
    entry->setObjectName(QStringLiteral("insuranceSummaryEntry"));
    auto* column = new QVBoxLayout(entry);
    column->setContentsMargins(0, 4, 0, 4);
    column->setSpacing(4);
    auto* top = new QHBoxLayout;
    auto* name = new ElidedLabel(readText(row, u"insurer_name", QStringLiteral("Convênio")), entry);
    QFont strong = name->font();
    strong.setWeight(total ? QFont::Bold : QFont::DemiBold);
    name->setFont(strong);
    // The name takes the spare width and is cut short when it does not fit, which leaves the
    // production amount whole.
    top->addWidget(name, 1);
    auto* production = new QLabel(amount(u"production_cents"), entry);
    production->setTextFormat(Qt::PlainText);
    production->setFont(strong);
    top->addWidget(production);
    column->addLayout(top);
    // The count and the pending text in the ink, the word between them muted.
    auto* counts = new QWidget(entry);
    counts->setObjectName(QStringLiteral("insuranceSummaryCounts"));
    auto* countFlow = new FlowLayout(counts, 4, 2);
    countFlow->setContentsMargins(0, 0, 0, 0);
    countFlow->addWidget(
        new MeasuredWrapLabel(QString::number(jsonWholePart(row.value(u"guides_count")).value_or(0)), counts));
    countFlow->addWidget(new MeasuredWrapLabel(QStringLiteral("atendimentos"), counts, "muted"));
    if (const QString pending = summaryPendingText(row); !pending.isEmpty())
        countFlow->addWidget(new MeasuredWrapLabel(pending, counts));
    column->addWidget(counts);
    // Each label with its value; they wrap as pairs.
    auto* pairs = new QWidget(entry);
    auto* flow = new FlowLayout(pairs, 12, 2);
    flow->setContentsMargins(0, 0, 0, 0);
    const QString rate = money ? insuranceGlossRateText(insuranceGlossRateTenths(row)) : QStringLiteral("****");
    // The list needs pairs of one type, so the rate is turned into text beforehand, with the same
    // mask as in the table when values are hidden.
    for (const auto& [label, value] : { std::pair { QStringLiteral("Falta enviar"), amount(u"unsent_cents") },
             std::pair { QStringLiteral("A receber"), amount(u"awaiting_cents") },
             std::pair { QStringLiteral("Recebido"), amount(u"paid_cents") },
             std::pair { QStringLiteral("Glosado"), amount(u"glossed_cents") },
             std::pair { QStringLiteral("Glosa"), rate } }) {
        auto* pair = new QWidget(pairs);
        auto* line = new QHBoxLayout(pair);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(4);
        auto* caption = new QLabel(label, pair);
        caption->setProperty("textRole", QStringLiteral("caption"));
        line->addWidget(caption);
        auto* shown = new QLabel(value, pair);
        shown->setTextFormat(Qt::PlainText);
        line->addWidget(shown);
        flow->addWidget(pair);
    }
    column->addWidget(pairs);
    return entry;
}

} // namespace oravela

#include "moc_insurance_summary_section.cpp"
