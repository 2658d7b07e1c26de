/*
 * Edits a private copy of a table in a dialog, one cell at a time. m_row and m_column name the
 * selected cell, loadCell opens it in a fresh controller and editor, and saveCell writes the
 * editor's document back into m_table. Selecting, growing and removing all start with saveCell,
 * because text being typed lives only in the controller until then. rebuildGrid then makes the
 * buttons anew from m_table. The result leaves the dialog as JSON text, which the coroutine at the
 * end parses back into a table.
 */
#include "core/widgets/rich_text/document_table_editor.h"

#include "core/rich_text/rich_text_content.h"
#include "core/rich_text/rich_text_controller.h"
#include "core/theme/accent_palette.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/rich_text/document_table_cell_button.h"
#include "core/widgets/rich_text/rich_text_editor.h"

#include <QGridLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

// Turns zero-based indexes into the one-based name shown to the user: row 0, column 2 gives "Linha
// 1, coluna 3".
QString tableEditorCellName(int row, int column)
{
    return QStringLiteral("Linha %1, coluna %2").arg(row + 1).arg(column + 1);
}

QJsonArray tableEditorCellJson(const DocumentTableData::Cell& cell)
{
    QJsonArray ops;
    for (const QJsonObject& op : cell)
        ops.append(op);
    return ops;
}

// A cell holds text and pictures only: a table pasted into it stays as its text, any other embed is left out,
// so the edited table still reads back.
DocumentTableData::Cell tableEditorCellOf(const QJsonArray& ops)
{
    DocumentTableData::Cell cell;
    for (const QJsonValue& value : ops) {
        const QJsonObject op = value.toObject();
        const QJsonValue insert = op.value(u"insert");
        // Text and image operations pass through whole, so their attributes survive.
        if (!insert.isObject() || insert.toObject().value(u"image").isString()) {
            cell.append(op);
            continue;
        }
        const QJsonObject embed = insert.toObject();
        if (!embed.contains(u"ovl-table"))
            continue;
        // The replacement operation carries only the insert, so attributes of the embed are
        // dropped. A nested table that does not parse leaves a visible marker instead of
        // vanishing.
        const auto nested = DocumentTableData::parse(embed.value(u"ovl-table"));
        cell.append(QJsonObject {
            { QStringLiteral("insert"), nested ? nested->plainText() : QStringLiteral("[Tabela inválida]") } });
    }
    return cell;
}

} // namespace

DocumentTableEditor::DocumentTableEditor(QWidget* context, const std::optional<DocumentTableData>& table)
    : AppFormDialog(context, table ? QStringLiteral("Editar tabela") : QStringLiteral("Inserir tabela"),
        FormDialogSizing { .baseWidth = 760, .cap = 1100 })
    , m_table(DocumentTableData::empty())
{
    // The copy is made by encoding and parsing again. If that fails, the empty table set above
    // stays and the dialog starts from it.
    if (table) {
        if (const auto copy = DocumentTableData::parse(table->encode()))
            m_table = *copy;
    }
    auto* instruction = new QLabel(
        QStringLiteral("Escolha uma célula e edite o conteúdo abaixo. A borda também aparece na impressão."), this);
    instruction->setWordWrap(true);
    fields()->addFullWidthField(instruction);

    auto* strip = new QWidget(this);
    auto* stripLayout = new FlowLayout(strip, 8, 4);
    m_addRow = makeOutlinedButton(QStringLiteral("Adicionar linha"), strip);
    m_addColumn = makeOutlinedButton(QStringLiteral("Adicionar coluna"), strip);
    m_removeRow = makeOutlinedButton(QStringLiteral("Excluir linha"), strip);
    m_removeColumn = makeOutlinedButton(QStringLiteral("Excluir coluna"), strip);
    for (QPushButton* button : { m_addRow, m_addColumn })
        button->setIcon(appIcon(AppIconKind::add, currentAccent().primary, 18));
    for (QPushButton* button : { m_addRow, m_addColumn, m_removeRow, m_removeColumn })
        stripLayout->addWidget(button);
    connect(m_addRow, &QPushButton::clicked, this, &DocumentTableEditor::addRow);
    connect(m_addColumn, &QPushButton::clicked, this, &DocumentTableEditor::addColumn);
    // remove is a coroutine that waits for a confirmation. The returned task is dropped here, and
    // the coroutine runs on without it.
    connect(m_removeRow, &QPushButton::clicked, this, [this] { remove(true); });
    connect(m_removeColumn, &QPushButton::clicked, this, [this] { remove(false); });
    fields()->addFullWidthField(strip);

    m_grid = new QWidget(this);
    m_gridLayout = new QGridLayout(m_grid);
    m_gridLayout->setSpacing(0);
    m_gridLayout->setContentsMargins(0, 0, 0, 0);
    fields()->addFullWidthField(m_grid);

    m_heading = new QLabel(this);
    QFont headingFont = m_heading->font();
    headingFont.setBold(true);
    m_heading->setFont(headingFont);
    fields()->addFullWidthField(m_heading);

    m_editorHost = new QWidget(this);
    new QVBoxLayout(m_editorHost);
    m_editorHost->layout()->setContentsMargins(0, 0, 0, 0);
    fields()->addFullWidthField(m_editorHost);

    QPushButton* cancel = makeTextButton(QStringLiteral("Cancelar"));
    QPushButton* apply = makeFilledButton(QStringLiteral("Aplicar tabela"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(apply, &QPushButton::clicked, this, [this] {
        // The open cell has to be saved first, or the encoded table would miss what was typed
        // since the last selection.
        saveCell();
        closeWith(m_table.encode());
    });
    setActions({ cancel, apply });
    // Both calls use widgets made above: loadCell needs the heading and the editor host,
    // rebuildGrid the grid layout and the four row and column buttons.
    loadCell();
    rebuildGrid();
}

// Members are destroyed before the QWidget base deletes its children, so leaving the editor view
// to its parent would free m_cellController while the view still exists. Hence the explicit delete
// ahead of the controllers.
DocumentTableEditor::~DocumentTableEditor()
{
    // The editor view goes first: it must not outlive the controller it works on.
    delete m_cellEditor;
    for (const auto& controller : m_retired)
        RichTextContent::disposeController(*controller);
    if (m_cellController)
        RichTextContent::disposeController(*m_cellController);
}

// Answers from the grid as last built, and null outside it. A row just appended to m_table has no
// button until rebuildGrid has run.
DocumentTableCellButton* DocumentTableEditor::cellButton(int row, int column) const
{
    if (row < 0 || row >= m_cells.size() || column < 0 || column >= m_cells[row].size())
        return nullptr;
    return m_cells[row][column];
}

QString DocumentTableEditor::cellSummary(const DocumentTableData::Cell& cell, int row, int column)
{
    QString text;
    for (const QJsonObject& op : cell) {
        const QJsonValue insert = op.value(u"insert");
        if (insert.isString())
            text += insert.toString();
        else if (insert.isObject() && insert.toObject().contains(u"image"))
            text += QChar::ObjectReplacementCharacter;
    }
    // Pictures are held as a placeholder character until the outer whitespace is trimmed, then
    // named. A picture followed by a line break gives "Imagem", and a blank cell at row 2, column
    // 0 gives "Célula 3.1".
    text = text.trimmed().replace(QChar::ObjectReplacementCharacter, QStringLiteral("Imagem")).trimmed();
    return text.isEmpty() ? QStringLiteral("Célula %1.%2").arg(row + 1).arg(column + 1) : text;
}

// Writes to the cell at m_row and m_column, so it must run before either of them changes;
// otherwise the text would land in another cell.
void DocumentTableEditor::saveCell()
{
    if (!m_cellController)
        return;
    // The stored cell is the filtered one, and the button's summary is taken from it too. The
    // editor itself keeps showing the unfiltered document until the cell is loaded again.
    const DocumentTableData::Cell cell = tableEditorCellOf(m_cellController->document().toJson());
    m_table.rows()[m_row][m_column] = cell;
    if (DocumentTableCellButton* button = cellButton(m_row, m_column))
        button->setSummary(cellSummary(cell, m_row, m_column));
}

void DocumentTableEditor::loadCell()
{
    // The view is deleted before its controller is set aside, so no view is left attached to a
    // retired controller.
    delete m_cellEditor;
    m_cellEditor = nullptr;
    if (m_cellController)
        m_retired.push_back(std::move(m_cellController));
    // The controller is built from content in text form, so the cell's operations are serialised
    // to a compact JSON array first.
    const QString json = QString::fromUtf8(
        QJsonDocument(tableEditorCellJson(m_table.rows()[m_row][m_column])).toJson(QJsonDocument::Compact));
    m_cellController = RichTextContent::controllerFromContent({ .deltaJson = json, .plainText = {} });
    m_cellEditor = new RichTextEditor(m_cellController.get(),
        { .placeholder = QStringLiteral("Conteúdo da célula…"),
            .minHeight = 120,
            .maxHeight = 240,
            .denseToolbar = true,
            .allowImages = true },
        m_editorHost);
    m_editorHost->layout()->addWidget(m_cellEditor);
    m_heading->setText(tableEditorCellName(m_row, m_column));
}

// Recreates the buttons and sets which actions are available. m_row and m_column must already be
// valid for the current table, or no cell is shown as checked.
void DocumentTableEditor::rebuildGrid()
{
    for (const QList<DocumentTableCellButton*>& row : m_cells)
        qDeleteAll(row);
    m_cells.clear();
    const QList<DocumentTableData::Row>& rows = m_table.rows();
    for (int row = 0; row < rows.size(); ++row) {
        QList<DocumentTableCellButton*> buttons;
        for (int column = 0; column < rows[row].size(); ++column) {
            auto* cell = new DocumentTableCellButton(cellSummary(rows[row][column], row, column), m_grid);
            cell->setAccessibleName(tableEditorCellName(row, column));
            // The check mark follows the selection and not the click that toggled the old button,
            // so clicking the selected cell again leaves it checked.
            cell->setChecked(row == m_row && column == m_column);
            connect(cell, &QPushButton::clicked, this, [this, row, column] { select(row, column); });
            m_gridLayout->addWidget(cell, row, column);
            buttons.append(cell);
        }
        m_cells.append(buttons);
    }
    // The same limits are tested in addRow, addColumn and remove, which can also be called
    // directly. Keeping at least one row and one column means there is always a cell to select.
    m_addRow->setEnabled(rows.size() < DocumentTableData::kMaxRows);
    m_addColumn->setEnabled(m_table.columnCount() < DocumentTableData::kMaxColumns);
    m_removeRow->setEnabled(rows.size() > 1);
    m_removeColumn->setEnabled(m_table.columnCount() > 1);
}

// The order matters: save under the old indexes, move the selection, load the new cell, then draw
// the grid with the new check mark.
void DocumentTableEditor::select(int row, int column)
{
    saveCell();
    m_row = row;
    m_column = column;
    loadCell();
    rebuildGrid();
}

void DocumentTableEditor::addRow()
{
    // Saving first makes the rebuilt grid show the current text of the open cell. The selection
    // does not move, so the editor is kept as it is.
    saveCell();
    if (m_table.rows().size() >= DocumentTableData::kMaxRows)
        return;
    DocumentTableData::Row row;
    // The new row gets one empty cell for each existing column, which keeps the table rectangular.
    for (int column = 0; column < m_table.columnCount(); ++column)
        row.append(DocumentTableData::emptyCell());
    m_table.rows().append(row);
    rebuildGrid();
}

void DocumentTableEditor::addColumn()
{
    saveCell();
    if (m_table.columnCount() >= DocumentTableData::kMaxColumns)
        return;
    // Each row grows by one cell at its end, so the indexes of the selected cell stay valid.
    for (DocumentTableData::Row& row : m_table.rows())
        row.append(DocumentTableData::emptyCell());
    rebuildGrid();
}

// Deletes the selected row, or the selected column when rows is false, after the user confirms.
QCoro::Task<> DocumentTableEditor::remove(bool rows)
{
    saveCell();
    QPointer<DocumentTableEditor> self(this);
    const ConfirmOptions question { .title = rows ? QStringLiteral("Excluir linha") : QStringLiteral("Excluir coluna"),
        .message = QStringLiteral("O conteúdo dessas células será removido da tabela."),
        .confirmLabel = QStringLiteral("Excluir"),
        .destructive = true };
    const bool confirmed = co_await confirmAction(this, question);
    // The dialog may have been destroyed or closed during the wait. self is tested first because
    // isVisible touches this object.
    if (!self || !confirmed || !isVisible())
        co_return;
    if (rows && m_table.rows().size() > 1) {
        m_table.rows().removeAt(m_row);
        // The selection stays at the same index, now the following row, unless the last one went:
        // removing row 2 of three moves it to 1.
        m_row = std::clamp(m_row, 0, int(m_table.rows().size()) - 1);
    } else if (!rows && m_table.columnCount() > 1) {
        for (DocumentTableData::Row& row : m_table.rows())
            row.removeAt(m_column);
        m_column = std::clamp(m_column, 0, m_table.columnCount() - 1);
    }
    // The removed cell's controller is retired without being read back.
    m_retired.push_back(std::move(m_cellController));
    // m_cellController is empty at this point, so loadCell retires nothing more. Calling select
    // here instead would also run saveCell, which must not see the removed cell's text.
    loadCell();
    rebuildGrid();
}

// Gives none when there is no answer, and also when the answered text does not parse as a table.
// The table is taken by value so that the coroutine holds its own copy.
QCoro::Task<std::optional<DocumentTableData>> showDocumentTableEditor(
    QWidget* context, std::optional<DocumentTableData> table)
{
    const std::optional<QVariant> answer
        = co_await runAppDialog(new DocumentTableEditor(context, table), DocumentTableEditor::dialogKey);
    if (!answer)
        co_return std::nullopt;
    co_return DocumentTableData::parse(answer->toString());
}

} // namespace oravela

#include "moc_document_table_editor.cpp"
