/*
 * Draws the sales report as a tree of rows under one card, rebuilt from scratch on each change.
 * setReport and toggle alter the stored state and then call rebuild, which empties the card,
 * writes the total line and walks the categories through addNode. That method calls itself for the
 * children of an open node and hands its lines to addEntries. The set of open paths lives outside
 * the widgets, so it outlasts each rebuild. Switching the view only emits a signal; the drawn view
 * changes when setReport is called with the new one.
 */
#include "features/revenue/sales_report_section.h"

#include "core/async/while_alive.h"
#include "core/theme/app_colors.h"
#include "core/utils/money_text.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/data/app_clickable_table_row.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/layout_items.h"
#include "core/widgets/navigation/app_segmented_bar.h"
#include "core/widgets/page/page_header.h"
#include "features/revenue/cash_closing_report_dialog.h"
#include "features/revenue/models/sales_report_rules.h"
#include "features/revenue/widgets/revenue_section_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

// Plain text is forced because QLabel otherwise guesses the format: a category name holding
// something like "<b>" would be rendered as markup instead of shown as typed.
QLabel* salesText(const QString& text, const QString& style = {})
{
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    if (!style.isEmpty())
        label->setStyleSheet(style);
    return label;
}

// An amount that is missing or is not a whole number counts as 0, so a record without it still
// gets its row.
qint64 salesReportCents(const QJsonObject& record, QStringView key)
{
    return jsonWholePart(record.value(key)).value_or(0);
}

// With 0 pixels the style names only the colour and the label keeps its inherited size; 13 adds "
// font-size: 13px;" after the colour.
QString salesMutedStyle(int pixels = 0)
{
    return QStringLiteral("color: %1;%2")
        .arg(appColors().inkMuted.name(), pixels > 0 ? QStringLiteral(" font-size: %1px;").arg(pixels) : QString());
}

// Returns null when the item has no cost line, so callers must test the result before adding it.
// The label has no parent yet: the layout it is added to gives it one.
QLabel* salesCostLabel(const QJsonObject& item, const QString& label)
{
    const std::optional<SalesCostLine> line = salesCostLine(item, label);
    if (!line)
        return nullptr;
    QLabel* text = salesText(line->text,
        QStringLiteral("font-size: 12px; color: %1;")
            .arg((line->danger ? appColors().danger : appColors().inkMuted).name()));
    text->setObjectName(QStringLiteral("salesCostLine"));
    return text;
}

} // namespace

SalesReportSection::SalesReportSection(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("salesReportSection"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 8, 0, 16);
    column->setSpacing(12);
    m_header = new PageHeader(QStringLiteral("Relatório de vendas"));
    QPushButton* closing = makeOutlinedButton(QStringLiteral("Imprimir fechamento"));
    closing->setObjectName(QStringLiteral("salesCashClosing"));
    closing->setIcon(themedIcon(u"print", appColors().sage700));
    connect(
        closing, &QPushButton::clicked, this, [this] { whileAlive(this, showCashClosingReportDialog(this), [] {}); });
    // Created without items, since rebuild fills them in; it has to exist before the rebuild at
    // the end of the constructor.
    m_views = new AppSegmentedBar({});
    m_views->setObjectName(QStringLiteral("salesViews"));
    m_header->setActions({ closing, m_views });
    column->addWidget(m_header);
    auto* card = new RevenueSectionCard(this);
    card->setObjectName(QStringLiteral("revenueSectionCard"));
    m_tree = card->column();
    m_tree->setSpacing(6);
    column->addWidget(card);
    column->addStretch(1);
    // Draws the section before a report has arrived: the empty report gives a total of 0 and the
    // "no sales" text.
    rebuild();
}

void SalesReportSection::setReport(const QJsonObject& report, const QString& view)
{
    m_report = report;
    m_view = view;
    rebuild();
}

void SalesReportSection::toggle(const QString& path)
{
    // QSet::remove returns true when the path was there, so this one call closes an open node;
    // only a path that was not held is inserted. For example "/a" is added by the first call and
    // removed by the second.
    if (!m_expanded.remove(path))
        m_expanded.insert(path);
    rebuild();
}

void SalesReportSection::rebuild()
{
    const bool sold = isSold();
    // The handlers ask isSold() at the moment of the click instead of using the value captured for
    // drawing, and a click on the view already shown emits nothing. They leave m_view alone,
    // because the report and its view have to change together in setReport.
    m_views->setItems({ { QStringLiteral("Vendido"), sold,
                            [this] {
                                if (!isSold())
                                    Q_EMIT viewChanged(QStringLiteral("vendido"));
                            } },
        { QStringLiteral("Faturado"), !sold, [this] {
             if (isSold())
                 Q_EMIT viewChanged(QStringLiteral("faturado"));
         } } });
    // Everything below the segmented bar is thrown away and made again, so no pointer to a row may
    // be kept across a rebuild. The layout itself stays, as the card owns it.
    deleteLayoutItems(m_tree);
    auto* totalLine = new QHBoxLayout;
    totalLine->setContentsMargins(0, 0, 0, 0);
    totalLine->addWidget(
        salesText(sold ? QStringLiteral("Total vendido") : QStringLiteral("Total faturado"), salesMutedStyle()));
    QLabel* total = salesText(
        formatCents(salesReportCents(m_report, u"total_cents")), QStringLiteral("font-size: 22px; font-weight: 700;"));
    total->setObjectName(QStringLiteral("salesTotal"));
    totalLine->addWidget(total);
    totalLine->addStretch(1);
    auto* totals = new QWidget;
    totals->setLayout(totalLine);
    m_tree->addWidget(totals);
    if (QLabel* cost = salesCostLabel(m_report, QStringLiteral("Custo estimado")))
        m_tree->addWidget(cost);
    const JsonList categories = readList(m_report, u"categories");
    if (categories.isEmpty()) {
        m_tree->addWidget(salesText(
            sold ? QStringLiteral("Nenhuma venda no período.") : QStringLiteral("Nenhum recebimento no período."),
            salesMutedStyle()));
        return;
    }
    // The whole report's total goes down the tree unchanged, as the bars of the top categories are
    // measured against it.
    const qint64 grand = salesReportCents(m_report, u"total_cents");
    for (const QJsonObject& node : categories)
        addNode(node, 0, QString(), grand);
}

void SalesReportSection::addNode(const QJsonObject& node, int depth, const QString& parentPath, qint64 grandTotal)
{
    // The path joins the keys from the top down: key "a" at the top gives "/a" and its child "b"
    // gives "/a/b". The same key under two parents therefore opens and closes separately. Keys
    // must stay the same between reports for a node to stay open.
    const QString path = parentPath + u'/' + readText(node, u"key");
    const JsonList children = readList(node, u"children");
    const JsonList lines = readList(node, u"entries");
    // A node with neither children nor lines gets a dash instead of an arrow and does not react to
    // clicks.
    const bool expandable = !children.isEmpty() || !lines.isEmpty();
    const bool open = m_expanded.contains(path);

    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    // Each level moves the row 16 pixels to the right, so a node at depth 2 starts at 32.
    row->setContentsMargins(16 * depth, 6, 4, 6);
    auto* arrow = new QLabel;
    if (expandable)
        arrow->setPixmap(iconPixmap(open ? u"expand_less" : u"expand_more", appColors().inkMuted, 18));
    else
        arrow->setText(QStringLiteral("–"));
    arrow->setFixedWidth(20);
    row->addWidget(arrow);
    if (depth == 0) {
        auto* dot = new QLabel;
        // A node without a usable colour falls back to the theme's; the bar further down repeats
        // the same choice so that dot and bar match.
        const QColor color = salesNodeColor(node.value(u"color")).value_or(appColors().sage800);
        dot->setFixedSize(10, 10);
        dot->setStyleSheet(QStringLiteral("background: %1; border-radius: 5px;").arg(color.name()));
        row->addWidget(dot);
    }
    auto* names = new QVBoxLayout;
    names->setSpacing(0);
    const QString name = readText(node, u"name");
    names->addWidget(salesText(name.isEmpty() ? QStringLiteral("—") : name,
        depth == 0 ? QStringLiteral("font-weight: 600;") : QStringLiteral("font-size: 13px;")));
    if (QLabel* cost = salesCostLabel(node, QStringLiteral("custo")))
        names->addWidget(cost);
    row->addLayout(names, 1);
    row->addWidget(salesText(salesPercentText(readDouble(node, u"percent")), salesMutedStyle()));
    QLabel* amount
        = salesText(formatCents(salesReportCents(node, u"total_cents")), QStringLiteral("font-weight: 600;"));
    amount->setMinimumWidth(110);
    amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(amount);
    if (expandable) {
        auto* clickable = new AppClickableTableRow(content);
        clickable->setObjectName(QStringLiteral("salesNode"));
        clickable->setProperty("nodePath", path);
        // The toggle is queued because it rebuilds the tree and so deletes the very row that is
        // still emitting the click. Run directly, it would destroy the sender inside its own
        // signal. The path is captured by value for the same reason, and the call is dropped if
        // the section is destroyed first.
        connect(clickable, &AppClickableTableRow::clicked, this, [this, path] {
            QMetaObject::invokeMethod(
                this, [this, path] { toggle(path); }, Qt::QueuedConnection);
        });
        m_tree->addWidget(clickable);
    } else {
        // A leaf carries the same object name and path property as a clickable row, so both kinds
        // are found in the same way.
        content->setObjectName(QStringLiteral("salesNode"));
        content->setProperty("nodePath", path);
        m_tree->addWidget(content);
    }
    if (depth == 0) {
        auto* bar = new QProgressBar;
        bar->setObjectName(QStringLiteral("salesNodeBar"));
        bar->setTextVisible(false);
        bar->setRange(0, 1000);
        bar->setFixedHeight(6);
        // The bar counts in thousandths to stay smooth: a fraction of 0.256 becomes 256, where a
        // range of 100 would round it to 26.
        bar->setValue(int(std::lround(salesBarFraction(salesReportCents(node, u"total_cents"), grandTotal) * 1000)));
        const QColor color = salesNodeColor(node.value(u"color")).value_or(appColors().sage800);
        bar->setStyleSheet(
            QStringLiteral("QProgressBar::chunk { background: %1; border-radius: 3px; }").arg(color.name()));
        m_tree->addWidget(bar);
    }
    // Subcategories come before the node's own lines, both one level deeper. A path that is still
    // remembered as open but now has neither simply draws nothing here.
    if (open) {
        for (const QJsonObject& child : children)
            addNode(child, depth + 1, path, grandTotal);
        if (!lines.isEmpty())
            addEntries(node, depth + 1);
    }
    // The divider follows the whole opened subtree, so it separates top categories and not the
    // rows inside one.
    if (depth == 0)
        m_tree->addWidget(new DividerLine);
}

void SalesReportSection::addEntries(const QJsonObject& node, int depth)
{
    const JsonList lines = readList(node, u"entries");
    for (const QJsonObject& line : lines) {
        auto* row = new QWidget;
        row->setObjectName(QStringLiteral("salesEntry"));
        auto* layout = new QHBoxLayout(row);
        // The extra 12 pixels set a line apart from a subcategory at the same depth: at depth 1
        // the line starts at 28 and the subcategory at 16.
        layout->setContentsMargins(16 * depth + 12, 2, 4, 2);
        auto* label = new ElidedLabel(salesEntryLabel(line, isSold()), row);
        label->setObjectName(QStringLiteral("salesEntryLabel"));
        layout->addWidget(label, 1);
        layout->addWidget(salesText(formatCents(salesReportCents(line, u"amount_cents")), salesMutedStyle(13)));
        m_tree->addWidget(row);
    }
    // The node's own "count" is compared with the number of lines the report carried, so that a
    // shortened list can say so; a missing count is taken as 0.
    if (const std::optional<QString> more
        = salesMoreLinesText(jsonWholePart(node.value(u"count")).value_or(0), lines.size())) {
        QLabel* label = salesText(*more, salesMutedStyle(12) + QStringLiteral(" font-style: italic;"));
        label->setContentsMargins(16 * depth + 12, 0, 0, 0);
        m_tree->addWidget(label);
    }
}

} // namespace oravela

#include "moc_sales_report_section.cpp"
