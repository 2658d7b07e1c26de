/*
 * Draws the expense side of a statement: what was paid, what is still open, then the paid money by
 * class and by category. setStatement() tears down the old page and builds a new one from the
 * JSON, so no widget is updated in place. Amounts travel as whole cents, and the shares in both
 * lists are taken of the paid total, with open bills left out. An event filter on the card for
 * open bills turns a click or key into scheduleRequested when there is at least one bill.
 */
#include "features/financial/widgets/expense_report_section.h"

#include "core/json/json_read.h"
#include "core/theme/app_colors.h"
#include "core/widgets/data/app_surface_card.h"
#include "core/widgets/data/kpi_card.h"
#include "core/widgets/data/kpi_grid.h"
#include "core/widgets/foundation/elided_label.h"
#include "domain/financial/financial_entry.h"
#include "features/financial/models/financial_settings_rules.h"
#include "features/financial/models/financial_statement.h"
#include "features/financial/widgets/financial_fields.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace oravela {

namespace {

// Made without a parent; adding it to a layout gives it one, so a label that is created has to be
// placed. Plain text keeps tags in a text from being rendered as markup.
QLabel* reportLabel(const QString& text, const QString& style = {})
{
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(style);
    return label;
}

// A bar filled to `share` (0–1) of its width.
QWidget* reportBar(double share)
{
    auto* bar = new QWidget;
    bar->setFixedHeight(8);
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const QColor danger = appColors().danger;
    QColor track = danger;
    track.setAlphaF(0.12);
    auto* filled = new QWidget;
    filled->setStyleSheet(QStringLiteral("background: %1; border-radius: 4px").arg(danger.name()));
    auto* rest = new QWidget;
    // The alpha has to be in the colour name: the default form drops it, and the track would look
    // as solid as the filled part.
    rest->setStyleSheet(QStringLiteral("background: %1; border-radius: 4px").arg(track.name(QColor::HexArgb)));
    // Stretch factors are whole numbers, so the share is counted in thousandths: 0.375 gives 375
    // for the filled part and 625 for the rest. Clamping keeps both factors from going negative.
    const int parts = int(std::clamp(share, 0.0, 1.0) * 1000);
    layout->addWidget(filled, parts);
    layout->addWidget(rest, 1000 - parts);
    // A share below one thousandth gives 0 parts, and the filled piece is then hidden.
    filled->setVisible(parts > 0);
    return bar;
}

// Serves both lists, with the paid sum as `total`: 25000 of 100000 cents gives a share of 0.25, a
// bar of 250 parts and 25.0 for the percent text. A total of 0 or less gives a share of 0 instead
// of dividing by it.
QWidget* reportRow(const QJsonObject& row, qint64 total)
{
    const qint64 cents = statementRowCents(row);
    const double share = total > 0 ? double(cents) / double(total) : 0.0;
    // Level 1 is set in bold and level 2 is indented by 16 pixels; other rows get neither.
    const int level = int(jsonWholePart(row.value(u"_level")).value_or(0));
    auto* widget = new QWidget;
    widget->setObjectName(QStringLiteral("expenseReportRow"));
    auto* layout = new QHBoxLayout(widget);
    layout->setContentsMargins(level == 2 ? 16 : 0, 2, 0, 2);
    auto* dot = new QLabel;
    dot->setFixedSize(10, 10);
    // Without a colour the muted one; a text that reads as no colour is grey.
    const QColor color = financialCategoryColor(row.value(u"color")).value_or(appColors().inkMuted);
    dot->setObjectName(QStringLiteral("expenseReportDot"));
    dot->setProperty("color", color);
    dot->setStyleSheet(QStringLiteral("background: rgba(%1, %2, %3, %4); border-radius: 5px")
                           .arg(color.red())
                           .arg(color.green())
                           .arg(color.blue())
                           .arg(color.alpha()));
    layout->addWidget(dot);
    const QString name = readText(row, u"name");
    // A long name ends in an ellipsis rather than widening the row past the card.
    auto* label = new ElidedLabel(name.isEmpty() ? QStringLiteral("Sem categoria") : name);
    label->setObjectName(QStringLiteral("expenseReportName"));
    if (level == 1) {
        QFont bold = label->font();
        bold.setWeight(QFont::Bold);
        label->setFont(bold);
    }
    layout->addWidget(label, 3);
    layout->addWidget(reportBar(share), 2);
    // Fixed widths keep the bars of every row aligned.
    QLabel* percent = reportLabel(statementPercentText(share * 100.0));
    percent->setFixedWidth(56);
    percent->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(percent);
    QLabel* amount = reportLabel(formatFinancialCents(cents), QStringLiteral("font-weight: 600"));
    // A minimum rather than a fixed width lets a longer amount widen its column instead of being
    // cut.
    amount->setMinimumWidth(120);
    amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(amount);
    return widget;
}

} // namespace

ExpenseReportSection::ExpenseReportSection(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("expenseReportSection"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Gives the section a page before the first real statement arrives. The layout has to be in
    // place by now, as setStatement() adds the page to it.
    setStatement({});
}

void ExpenseReportSection::setStatement(const QJsonObject& dre)
{
    // The card goes away with the page, so the pointer is cleared first and the event filter
    // cannot match a deleted card.
    m_openCard = nullptr;
    // Everything is drawn afresh on a new page of its own.
    delete m_page;
    m_page = new QWidget(this);
    m_body = new QVBoxLayout(m_page);
    m_body->setContentsMargins(0, 0, 0, 0);
    m_body->setSpacing(12);
    layout()->addWidget(m_page);
    const QJsonObject expenses = readMap(dre, u"expenses");
    const qint64 paid = financialCents(expenses, u"total_cents");
    const qint64 open = financialCents(expenses, u"open_cents");
    // Open bills alone are enough for the full report; the notice is for a period with neither
    // paid categories nor open money.
    if (readList(expenses, u"categories").isEmpty() && open == 0) {
        m_body->addWidget(reportLabel(QStringLiteral("Nenhuma despesa no período."),
            QStringLiteral("color: %1").arg(appColors().inkMuted.name())));
        // The stretch takes the spare height and keeps the notice at the top.
        m_body->addStretch(1);
        return;
    }
    addKpis(paid, open, financialCents(expenses, u"open_count"));
    addClasses(expenses, paid);
    addCategories(expenses, paid);
    m_body->addStretch(1);
}

void ExpenseReportSection::addKpis(qint64 paid, qint64 open, qint64 openCount)
{
    // Set before the grid is made, because the card builder reads it for the cursor and the focus.
    m_openClickable = openCount >= 1;
    // The builders can run again after this method has returned, so the amounts are captured by
    // value; a reference to a parameter would dangle.
    const QList<KpiGrid::CardBuilder> builders {
        [paid](bool compact) {
            auto* card
                = new KpiCard(QStringLiteral("Pago no período"), formatFinancialCents(paid), AppIconKind::arrowUp);
            KpiCard::Look danger;
            danger.valueColor = appColors().danger;
            card->setLook(danger);
            card->setCompact(compact);
            card->setCardWidth(-1);
            return card;
        },
        // Built again when the grid turns compact: the card the taps are watched on is the one shown.
        [this, open, openCount](bool compact) {
            m_openCard
                = new KpiCard(QStringLiteral("A pagar no período"), formatFinancialCents(open), AppIconKind::clock);
            m_openCard->setObjectName(QStringLiteral("expenseReportOpen"));
            // Only 1 takes the singular; 0 reads as "0 contas".
            m_openCard->setSubtitle(
                openCount == 1 ? QStringLiteral("1 conta") : QStringLiteral("%1 contas").arg(openCount));
            m_openCard->setCursor(m_openClickable ? Qt::PointingHandCursor : Qt::ArrowCursor);
            // What a click opens, Enter or Space opens too.
            m_openCard->setFocusPolicy(m_openClickable ? Qt::StrongFocus : Qt::NoFocus);
            m_openCard->installEventFilter(this);
            m_openCard->setCompact(compact);
            m_openCard->setCardWidth(-1);
            return m_openCard;
        },
        [paid, open](bool compact) {
            auto* card = new KpiCard(
                QStringLiteral("Total do período"), formatFinancialCents(paid + open), AppIconKind::description);
            card->setCompact(compact);
            card->setCardWidth(-1);
            return card;
        },
    };
    auto* grid = new KpiGrid(builders, 2, m_page);
    grid->setObjectName(QStringLiteral("expenseReportKpis"));
    m_body->addWidget(grid);
}

void ExpenseReportSection::addClasses(const QJsonObject& expenses, qint64 paid)
{
    const QJsonObject classes = readMap(expenses, u"by_classification");
    const qint64 fixed = financialCents(classes, u"fixed_cents");
    const qint64 variable = financialCents(classes, u"variable_cents");
    const qint64 investment = financialCents(classes, u"investment_cents");
    // What no class accounts for: 100000 paid with 60000 fixed, 25000 variable and 5000 investment
    // leaves 10000. Classes that add up to more than was paid give 0. The upper bound is raised to
    // at least 0 because std::clamp needs a low bound that does not exceed the high one.
    const qint64 none = std::clamp(paid - fixed - variable - investment, qint64(0), std::max(paid, qint64(0)));
    QList<QWidget*> rows;
    for (const auto& [name, cents] :
        { std::pair { QStringLiteral("Fixas"), fixed }, { QStringLiteral("Variáveis"), variable },
            { QStringLiteral("Investimento"), investment }, { QStringLiteral("Sem classe"), none } }) {
        // Classes without money get no row; the others are wrapped in a small object so that
        // reportRow() can draw them like categories.
        if (cents > 0)
            rows.append(reportRow(QJsonObject { { "name", name }, { "amount_cents", cents } }, paid));
    }
    // Leaves before the heading is made, so no heading stands over an empty card.
    if (rows.isEmpty())
        return;
    m_body->addWidget(reportLabel(QStringLiteral("Por classe"), QStringLiteral("font-size: 16px; font-weight: 600")));
    m_body->addWidget(financialRowsCard(rows));
}

void ExpenseReportSection::addCategories(const QJsonObject& expenses, qint64 paid)
{
    auto* title = new QHBoxLayout;
    title->addWidget(
        reportLabel(QStringLiteral("Despesas por categoria"), QStringLiteral("font-size: 16px; font-weight: 600")), 1);
    title->addWidget(reportLabel(formatFinancialCents(paid),
        QStringLiteral("font-size: 18px; font-weight: 700; color: %1").arg(appColors().danger.name())));
    m_body->addLayout(title);
    JsonList categories = readList(expenses, u"categories");
    // Largest first; the stable sort leaves equal amounts in the statement's order. It runs before
    // groupStatementRows(), which therefore receives the rows already sorted.
    std::stable_sort(categories.begin(), categories.end(),
        [](const QJsonObject& a, const QJsonObject& b) { return statementRowCents(a) > statementRowCents(b); });
    QList<QWidget*> rows;
    // Open bills alone can lead here, so the card then says that nothing was paid yet instead of
    // staying empty.
    if (categories.isEmpty())
        rows.append(reportLabel(QStringLiteral("Nada pago ainda no período.")));
    for (const QJsonObject& row : groupStatementRows(categories))
        rows.append(reportRow(row, paid));
    m_body->addWidget(financialRowsCard(rows));
}

bool ExpenseReportSection::eventFilter(QObject* watched, QEvent* event)
{
    // A card the grid has replaced no longer matches m_openCard, so its events pass through, as
    // they do when there is no open bill.
    if (watched != m_openCard || !m_openClickable)
        return QWidget::eventFilter(watched, event);
    // The release is still passed on below, so the card receives it too, whereas a handled key
    // stops here.
    if (event->type() == QEvent::MouseButtonRelease)
        emit scheduleRequested();
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<const QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
            emit scheduleRequested();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace oravela

#include "moc_expense_report_section.cpp"
