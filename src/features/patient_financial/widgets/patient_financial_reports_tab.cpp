/*
 * Builds the patient's financial report inside a scroll area and rebuilds its whole content on
 * each call to show(). The figures come from model helpers such as installmentCounts() and
 * paymentHistory(); the code here turns them into cards, donuts, a chart and a list. Everything
 * drawn hangs under m_content, so deleting that one widget clears the previous report, while the
 * scroll frame made in the constructor stays. Amounts in the legends and the history go through
 * money(), which masks them according to the flag show() stores first. Between rebuilds,
 * resizeEvent() only turns the two donut sections between a row and a column.
 */
#include "features/patient_financial/widgets/patient_financial_reports_tab.h"

#include "core/theme/app_colors.h"
#include "core/theme/plain_text_labels.h"
#include "core/utils/money_text.h"
#include "core/widgets/data/kpi_card.h"
#include "core/widgets/data/kpi_row.h"
#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "features/patient_financial/models/patient_financial_reports.h"
#include "features/patient_financial/widgets/monthly_payments_chart.h"
#include "features/patient_financial/widgets/payment_history_row_delegate.h"
#include "features/patient_financial/widgets/proportion_donut.h"

#include <QBoxLayout>
#include <QLabel>
#include <QListView>
#include <QScrollArea>
#include <QStandardItemModel>

namespace oravela {

namespace {

// Tab width, in pixels, from which the two donut sections share a row: 700 is already side by
// side, 699 is stacked. show() and resizeEvent() both test it and must agree, or the layout would
// flip at the first resize.
constexpr int sideBySideWidth = 700;

// The order matters: the donut and its legend both pick by slice index modulo the size of this
// list, so a sixth slice takes the first colour again.
QList<QColor> pieColors()
{
    const AppColorsExt& colors = appColors();
    return { colors.sage800, colors.gold500, colors.sage600, colors.inkMuted, colors.gold700 };
}

// The one accent colour fills the whole look of the card, with a 12% tint of it in second place,
// so a caller chooses a card's state by passing a single colour.
KpiCard* reportKpi(
    QWidget* parent, const QString& label, const QString& value, const QString& icon, const QColor& color)
{
    auto* card = new KpiCard(label, value, AppIconKind::payments, parent);
    card->setIconName(icon);
    card->setLook({ color, withOpacity(color, 0.12), color, color });
    return card;
}

// An empty text gives the bare dot, which legendLine() uses to keep the name in a label of its
// own. Both placeholders are filled by one arg() call, so a "%1" inside a name is not taken for a
// placeholder.
QLabel* dotLabel(const QColor& color, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(parent);
    // The service's names are escaped: only the dot is markup.
    showOwnMarkup(
        label, QStringLiteral("<span style=\"color:%1\">●</span> %2").arg(color.name(), text.toHtmlEscaped()));
    return label;
}

// A slice's dot, its name cut with an ellipsis when long, and its amount in semi-bold.
QHBoxLayout* legendLine(const QColor& color, const QString& name, const QString& amount, QWidget* parent)
{
    auto* line = new QHBoxLayout;
    line->setSpacing(6);
    line->addWidget(dotLabel(color, QString(), parent));
    auto* label = new ElidedLabel(name, parent);
    label->setObjectName(QStringLiteral("proportionLegendName"));
    // The stretch gives the name all the spare width, so a long name is the part that gets cut and
    // the amount stays whole.
    line->addWidget(label, 1);
    auto* value = new QLabel(amount, parent);
    // Plain text keeps QLabel from guessing whether the string is markup.
    value->setTextFormat(Qt::PlainText);
    QFont bold = value->font();
    bold.setWeight(QFont::DemiBold);
    value->setFont(bold);
    line->addWidget(value);
    return line;
}

} // namespace

// Makes only the lasting frame: the scroll area, its inner widget and m_column. The report itself
// appears with the first show(); until then m_content and m_proportions are null, which kpis() and
// resizeEvent() check.
PatientFinancialReportsTab::PatientFinancialReportsTab(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("patientFinancialReports"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    // Lets the inner widget follow the width of the viewport, so that labels wrap to it instead of
    // keeping their own preferred width.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* inner = new QWidget(scroll);
    m_column = new QVBoxLayout(inner);
    m_column->setContentsMargins(0, 8, 0, 8);
    scroll->setWidget(inner);
    outer->addWidget(scroll);
}

// The mask has a fixed length, so it does not hint at the size of the amount.
QString PatientFinancialReportsTab::money(qint64 cents) const
{
    return m_pricesHidden ? QStringLiteral("****") : formatCents(cents);
}

// This overload hides QWidget::show() for callers that hold a PatientFinancialReportsTab; they
// make the tab visible through setVisible() or a QWidget pointer.
void PatientFinancialReportsTab::show(const JsonList& entries, const JsonList& budgets, bool pricesHidden, QDate today)
{
    // Must be stored before anything below is built, since money() reads it for each legend and
    // history amount.
    m_pricesHidden = pricesHidden;
    // Takes the old cards, layouts, list and model with it; on the first call the pointer is null
    // and nothing happens. m_proportions belongs to the deleted content too, so it must be
    // assigned again before resizeEvent() can run.
    delete m_content;
    m_content = new QWidget(m_column->parentWidget());
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    const AppColorsExt& colors = appColors();
    // The cards, the payment methods, the months and the history all start from this filtered
    // list; only the revenue by budget reads the budgets instead.
    const JsonList income = reportIncomeEntries(entries);

    const InstallmentCounts counts = installmentCounts(income, today);
    // Built ahead of the row because it also needs a subtitle. It turns to the danger colour from
    // one overdue instalment on and stays muted at zero.
    KpiCard* overdue = reportKpi(m_content, QStringLiteral("Vencidas"), QString::number(counts.overdue),
        QStringLiteral("warning"), counts.overdue > 0 ? colors.danger : colors.inkMuted);
    overdue->setSubtitle(overdueShareText(counts));
    column->addWidget(new KpiRow(
        { reportKpi(m_content, QStringLiteral("Parcelas Pagas"),
              QStringLiteral("%1/%2").arg(counts.paid).arg(counts.total), QStringLiteral("receipt"), colors.success),
            reportKpi(m_content, QStringLiteral("Pendentes + Parciais"), QString::number(counts.open),
                QStringLiteral("schedule"), colors.gold600),
            overdue },
        m_content));

    auto* proportions = new QWidget(m_content);
    // Starts in the direction that fits the present width; the pointer is kept so that
    // resizeEvent() can turn this same layout later.
    m_proportions
        = new QBoxLayout(width() >= sideBySideWidth ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, proportions);
    m_proportions->setContentsMargins(0, 0, 0, 0);
    // Equal stretch factors give both sections the same share of the row.
    m_proportions->addWidget(proportionSection(QStringLiteral("Receita por Orçamento"), revenueByBudget(budgets)), 1);
    m_proportions->addWidget(proportionSection(QStringLiteral("Pagamentos por Forma"), paymentsByMethod(income)), 1);
    column->addWidget(proportions);

    column->addWidget(makeWrappedLabel(QStringLiteral("Pagamentos Mensais (últimos 6 meses)"), m_content, "subtitle"));
    const QList<MonthTotals> months = lastSixMonths(income, today);
    // One non-zero amount, expected or paid, in one month is enough to draw the chart. With all of
    // them at zero a line of text replaces both the chart and its legend.
    const bool moved = std::any_of(months.begin(), months.end(),
        [](const MonthTotals& month) { return month.expectedCents != 0 || month.paidCents != 0; });
    if (!moved)
        column->addWidget(makeWrappedLabel(QStringLiteral("Sem movimentação no período"), m_content, "muted"));
    else {
        auto* legend = new QHBoxLayout;
        legend->addWidget(dotLabel(colors.gold400, QStringLiteral("Previsto"), m_content));
        legend->addWidget(dotLabel(colors.sage800, QStringLiteral("Pago"), m_content));
        legend->addStretch();
        column->addLayout(legend);
        column->addWidget(new MonthlyPaymentsChart(months, m_content));
    }

    column->addWidget(makeWrappedLabel(QStringLiteral("Histórico de Pagamentos"), m_content, "subtitle"));
    // The row texts live in the tab and not in m_content, so deleting the content does not empty
    // them; without this each rebuild would append to the old rows.
    m_history.clear();
    // Owned by the content and not by the list, since setModel() takes no ownership; it goes away
    // with the next rebuild even when no list was made for it.
    auto* model = new QStandardItemModel(m_content);
    for (const QJsonObject& entry : paymentHistory(income)) {
        const QString name = readText(entry, u"description", QStringLiteral("Pagamento"));
        const QString detail = paymentHistoryLine(entry);
        const QString paid = money(readInt(entry, u"paid_amount_cents"));
        // Keeps the same three texts the delegate draws, joined into one string for historyRows().
        // With prices hidden the last part is "****" here as well.
        m_history.append(name + u'\n' + detail + QStringLiteral(" · ") + paid);
        auto* item = new QStandardItem(name);
        item->setEditable(false);
        // The name is the item's display text; date and method, and the amount, travel in the
        // delegate's own roles, which its paint() reads back.
        item->setData(detail, PaymentHistoryRowDelegate::detailRole);
        item->setData(paid, PaymentHistoryRowDelegate::amountRole);
        model->appendRow(item);
    }
    if (m_history.isEmpty())
        column->addWidget(makeWrappedLabel(QStringLiteral("Nenhum pagamento registrado"), m_content, "muted"));
    else {
        auto* list = new QListView(m_content);
        list->setObjectName(QStringLiteral("patientPaymentHistory"));
        list->setModel(model);
        // A view does not own its delegate, so the list is given as parent to have it deleted
        // along with the list.
        list->setItemDelegate(new PaymentHistoryRowDelegate(list));
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list->setSelectionMode(QAbstractItemView::NoSelection);
        list->setMinimumHeight(200);
        column->addWidget(list);
    }
    m_column->addWidget(m_content);
    // A child created under a parent that is already on screen starts hidden, so a rebuild has to
    // show it explicitly.
    m_content->show();
}

// Parents the section to m_content, so show() must have created the new content before calling
// this. An empty list gives the title with "Sem dados" and no donut.
QWidget* PatientFinancialReportsTab::proportionSection(const QString& title, const LabelledCents& amounts) const
{
    auto* section = new QWidget(m_content);
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(makeWrappedLabel(title, section, "subtitle"));
    // Sorted once, before the loop, so that the legend lines and the donut slices share one order
    // and index 0 is the largest in both.
    const LabelledCents shown = largestFirst(amounts);
    if (shown.isEmpty()) {
        column->addWidget(makeWrappedLabel(QStringLiteral("Sem dados"), section, "muted"));
        return section;
    }
    const QList<QColor> colors = pieColors();
    QList<qint64> values;
    auto* legend = new QVBoxLayout;
    // Fills the donut's values and the legend together. The donut repeats the same modulo: with
    // five colours, index 5 gives 5 % 5 = 0, the first colour, in both places.
    for (int index = 0; index < shown.size(); ++index) {
        values.append(shown.at(index).second);
        legend->addLayout(legendLine(
            colors.at(index % colors.size()), shown.at(index).first, money(shown.at(index).second), section));
    }
    legend->addStretch();
    auto* row = new QHBoxLayout;
    // Only the legend stretches; the donut has a fixed size and stays at the top beside a longer
    // legend.
    row->addWidget(new ProportionDonut(values, colors, section), 0, Qt::AlignTop);
    row->addLayout(legend, 1);
    column->addLayout(row);
    return section;
}

// The search goes through all descendants, so it finds the cards inside the KpiRow too. The list
// is empty before the first show(), and its pointers are valid only until the next one.
QList<KpiCard*> PatientFinancialReportsTab::kpis() const
{
    return m_content ? m_content->findChildren<KpiCard*>() : QList<KpiCard*>();
}

QStringList PatientFinancialReportsTab::historyRows() const { return m_history; }

// Turns the existing layout instead of rebuilding the report, so resizing needs no data and keeps
// the scrolled content. Before the first show() there is no layout to turn.
void PatientFinancialReportsTab::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_proportions)
        m_proportions->setDirection(width() >= sideBySideWidth ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
}

} // namespace oravela

#include "moc_patient_financial_reports_tab.cpp"
