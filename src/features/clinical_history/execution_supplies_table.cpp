/*
 * Lays out the supplies an execution consumed as a four-column grid of labels. The JSON objects
 * are first flattened into lines of ready text, each supply followed by its components, and the
 * constructor then draws one grid line per entry. The lines are kept in the widget, so rows()
 * gives the same texts the grid shows. The grid is built once in the constructor, so other
 * supplies need a new widget.
 */
#include "features/clinical_history/execution_supplies_table.h"

#include "core/json/json_read.h"
#include "core/theme/app_colors.h"
#include "features/clinical_history/models/record_sections.h"
#include "features/stock/stock_numbers.h"

#include <QDate>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>

#include <utility>

namespace oravela {

namespace {

const QString kDash = QStringLiteral("—");

QString orDash(const QJsonValue& value)
{
    const QString text = recordValueText(value);
    return text.isEmpty() ? kDash : text;
}

QString supplyExpiry(const QJsonValue& value)
{
    // Only the first ten characters are parsed, which is the date part of an ISO timestamp. Text
    // that is no valid date is shown as it came, so a recorded value is not lost.
    const QString text = recordValueText(value);
    if (text.isEmpty())
        return kDash;
    const QDate day = QDate::fromString(text.left(10), Qt::ISODate);
    return day.isValid() ? day.toString(QStringLiteral("dd/MM/yyyy")) : text;
}

ConsumedSupplyLine supplyRow(const QJsonObject& supply)
{
    QString quantity = formatStockQuantity(supply.value(u"quantity"));
    const QString unit = recordValueText(supply.value(u"unit"));
    // The unit is added only when there is one, so a bare quantity carries no trailing space.
    if (!unit.isEmpty())
        quantity += u' ' + unit;
    const QString name = recordValueText(supply.value(u"item_name"));
    return { name.isEmpty() ? QStringLiteral("Insumo") : name, quantity, orDash(supply.value(u"lot")),
        supplyExpiry(supply.value(u"expiry_date")) };
}

// Components come as recorded: their quantity and expiry are not reformatted.
ConsumedSupplyLine componentRow(const QJsonObject& component)
{
    // The component's own name comes first, then the item name, and last a fixed word, so the line
    // is not left without a product.
    QString name = recordValueText(component.value(u"name"));
    if (name.isEmpty())
        name = recordValueText(component.value(u"item_name"));
    return { QStringLiteral("   ↳ ") + (name.isEmpty() ? QStringLiteral("Componente") : name),
        recordValueText(component.value(u"quantity")), orDash(component.value(u"lot")),
        orDash(component.value(u"expiry")), true };
}

QLabel* cell(const QString& text, QWidget* parent, bool header = false)
{
    auto* label = new QLabel(text, parent);
    // Names and lots are recorded text. With the label's automatic format, text that looks like
    // markup would be rendered instead of shown as typed.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    if (header) {
        label->setProperty("textRole", QStringLiteral("caption"));
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    return label;
}

QFrame* rowLine(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: %1;").arg(appColors().borderSoft.name()));
    return line;
}

} // namespace

QList<ConsumedSupplyLine> consumedSupplyLines(const QList<QJsonObject>& supplies)
{
    QList<ConsumedSupplyLine> rows;
    for (const QJsonObject& supply : supplies) {
        rows.append(supplyRow(supply));
        // Components go in right after their supply, since their place in the list is what ties
        // them to it. One level is read: components nested inside a component are not listed.
        for (const QJsonObject& component : readList(supply, u"components"))
            rows.append(componentRow(component));
    }
    return rows;
}

ExecutionSuppliesTable::ExecutionSuppliesTable(const QList<QJsonObject>& supplies, QWidget* parent)
    : QWidget(parent)
    , m_rows(consumedSupplyLines(supplies))
{
    setObjectName(QStringLiteral("executionSuppliesTable"));
    auto* outer = new QGridLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* box = new QFrame(this);
    box->setObjectName(QStringLiteral("executionSuppliesBox"));
    // QLabel is itself a QFrame, so the border is tied to the box's object name; a rule without a
    // selector would also frame the cells.
    box->setStyleSheet(QStringLiteral("#executionSuppliesBox { border: 1px solid %1; border-radius: 8px; }")
                           .arg(appColors().border.name()));
    outer->addWidget(box);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(4);
    const QStringList headers { QStringLiteral("PRODUTO"), QStringLiteral("QTD"), QStringLiteral("LOTE"),
        QStringLiteral("VALIDADE") };
    for (int column = 0; column < headers.size(); ++column)
        grid->addWidget(cell(headers.at(column), box, true), 0, column);
    int line = 1;
    for (const ConsumedSupplyLine& row : m_rows) {
        grid->addWidget(rowLine(box), line++, 0, 1, 4);
        const QStringList texts { row.product, row.quantity, row.lot, row.expiry };
        for (int column = 0; column < texts.size(); ++column)
            grid->addWidget(cell(texts.at(column), box), line, column);
        ++line;
    }
    // The stretches are shares of the spare width: they add up to 72, so the product column gets
    // 30 of every 72 parts.
    for (const auto& [column, stretch] : { std::pair { 0, 30 }, { 1, 12 }, { 2, 16 }, { 3, 14 } })
        grid->setColumnStretch(column, stretch);
}

} // namespace oravela

#include "moc_execution_supplies_table.cpp"
