/*
 * Builds the header and the rows of the contracts table as separate widgets that line up because
 * both use the same column order, fixed widths and side margins. Each row is put together from
 * cells: a fixed-width box with a vertical layout, filled with one or two lines of text or with a
 * widget handed in. Texts are cut to the column once, while building, so another term width calls
 * for building the header and the rows again with the same value.
 */
#include "features/patient_documents/widgets/contract_table_row.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <utility>

namespace oravela {

namespace {

// A cell holds its content at the column's width; a second line is small and muted.
QWidget* contractCell(int width, QWidget* parent)
{
    auto* cell = new QWidget(parent);
    cell->setFixedWidth(width);
    auto* column = new QVBoxLayout(cell);
    // The 12 px on the right are the gap between columns, as the row's own spacing is 0.
    // addCellLine() subtracts the same 12, so the two must change together.
    column->setContentsMargins(0, 0, 12, 0);
    column->setSpacing(2);
    column->setAlignment(Qt::AlignVCenter);
    return cell;
}

// Expects a cell from contractCell(), whose layout it adds the label to.
QLabel* cellLine(QWidget* cell, bool muted)
{
    auto* line = new QLabel(cell);
    line->setTextFormat(Qt::PlainText);
    if (muted)
        line->setProperty("textRole", QStringLiteral("muted"));
    cell->layout()->addWidget(line);
    return line;
}

// Cut to the column with an ellipsis; the whole text shows as the tooltip.
void addCellLine(QWidget* cell, const QString& text, bool muted)
{
    QLabel* line = cellLine(cell, muted);
    // The width was fixed when the cell was made, so it is known before any layout has run. A 160
    // px column leaves 148 px for the text.
    const int room = cell->width() - 12;
    const QString shown = line->fontMetrics().elidedText(text, Qt::ElideRight, room);
    line->setText(shown);
    if (shown != text)
        line->setToolTip(text);
}

// The first line is added even when its text is empty; an empty detail adds no second line.
QWidget* textCell(int width, const QString& text, const QString& detail, QWidget* parent)
{
    QWidget* cell = contractCell(width, parent);
    addCellLine(cell, text, false);
    if (!detail.isEmpty())
        addCellLine(cell, detail, true);
    return cell;
}

} // namespace

QWidget* buildContractTableHeader(int termWidth, QWidget* parent)
{
    auto* header = new QWidget(parent);
    header->setObjectName(QStringLiteral("contractsTableHeader"));
    auto* line = new QHBoxLayout(header);
    line->setContentsMargins(12, 6, 12, 6);
    line->setSpacing(0);
    // Order and widths must match the cells added in buildContractTableCells(), or titles stand
    // over the wrong column.
    const std::pair<QString, int> columns[] = { { QStringLiteral("Status"), contract_table::statusWidth },
        { QStringLiteral("Termo"), termWidth }, { QStringLiteral("Forma de envio"), contract_table::deliveryWidth },
        { QStringLiteral("Envio"), contract_table::dateWidth },
        { QStringLiteral("Recebimento"), contract_table::dateWidth },
        { QStringLiteral("Assinatura"), contract_table::dateWidth }, { QString(), contract_table::actionsWidth } };
    for (const auto& [title, width] : columns) {
        auto* label = new QLabel(title, header);
        label->setTextFormat(Qt::PlainText);
        label->setProperty("textRole", QStringLiteral("muted"));
        label->setFixedWidth(width);
        line->addWidget(label);
    }
    // Takes the spare width at the end, so the columns keep to the left as they do in the rows.
    line->addStretch(1);
    return header;
}

// Neither badge nor actions may be null, as both are used directly. They become children of their
// cells and are deleted with the row.
QWidget* buildContractTableCells(
    const contract_table::Cells& cells, int termWidth, QWidget* badge, QWidget* actions, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(12, 8, 12, 8);
    line->setSpacing(0);
    QWidget* status = contractCell(contract_table::statusWidth, row);
    badge->setParent(status);
    status->layout()->addWidget(badge);
    // The alignment keeps the badge at its own size; without it the layout would stretch it across
    // the column.
    status->layout()->setAlignment(badge, Qt::AlignLeft | Qt::AlignVCenter);
    line->addWidget(status);
    line->addWidget(textCell(termWidth, cells.term, cells.created, row));
    line->addWidget(textCell(contract_table::deliveryWidth, cells.delivery, {}, row));
    line->addWidget(textCell(contract_table::dateWidth, cells.sent, {}, row));
    line->addWidget(textCell(contract_table::dateWidth, cells.received, {}, row));
    line->addWidget(textCell(contract_table::dateWidth, cells.signedAt, cells.signer, row));
    QWidget* end = contractCell(contract_table::actionsWidth, row);
    actions->setParent(end);
    end->layout()->addWidget(actions);
    end->layout()->setAlignment(actions, Qt::AlignLeft | Qt::AlignVCenter);
    line->addWidget(end);
    line->addStretch(1);
    return row;
}

} // namespace oravela
