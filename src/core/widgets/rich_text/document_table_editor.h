#pragma once

#include "core/rich_text/document_table_data.h"
#include "core/widgets/dialogs/app_form_dialog.h"

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <vector>

class QGridLayout;
class QLabel;
class QPushButton;

namespace oravela {

class DocumentTableCellButton;
class RichTextController;
class RichTextEditor;

// Builds or changes the table of a document: pick a cell in the grid, grow or shrink the table by
// rows and columns, and edit the picked cell in a small editor. The caller's table is never changed;
// "Aplicar tabela" answers the edited copy.
class DocumentTableEditor : public AppFormDialog
{
    Q_OBJECT

public:
    // ModalAnswers key; the answer is the table's JSON text.
    static inline const QString dialogKey = QStringLiteral("document_table_editor");

    DocumentTableEditor(QWidget* context, const std::optional<DocumentTableData>& table);
    ~DocumentTableEditor() override;

    const DocumentTableData& table() const { return m_table; }
    int selectedRow() const { return m_row; }
    int selectedColumn() const { return m_column; }
    RichTextEditor* cellEditor() const { return m_cellEditor; }
    DocumentTableCellButton* cellButton(int row, int column) const;
    QPushButton* addRowButton() const { return m_addRow; }
    QPushButton* addColumnButton() const { return m_addColumn; }
    QPushButton* removeRowButton() const { return m_removeRow; }
    QPushButton* removeColumnButton() const { return m_removeColumn; }

    // The text a cell shows in the grid.
    static QString cellSummary(const DocumentTableData::Cell& cell, int row, int column);

    void select(int row, int column);
    void addRow();
    void addColumn();
    QCoro::Task<> remove(bool rows);

private:
    void saveCell();
    void loadCell();
    void rebuildGrid();

    DocumentTableData m_table;
    int m_row = 0;
    int m_column = 0;
    std::unique_ptr<RichTextController> m_cellController;
    // Replaced cell controllers live as long as the dialog: a paste into a cell may still reach one.
    std::vector<std::unique_ptr<RichTextController>> m_retired;
    QWidget* m_grid = nullptr;
    QGridLayout* m_gridLayout = nullptr;
    QList<QList<DocumentTableCellButton*>> m_cells;
    QLabel* m_heading = nullptr;
    QWidget* m_editorHost = nullptr;
    RichTextEditor* m_cellEditor = nullptr;
    QPushButton* m_addRow = nullptr;
    QPushButton* m_addColumn = nullptr;
    QPushButton* m_removeRow = nullptr;
    QPushButton* m_removeColumn = nullptr;
};

// The edited table, or none when the dialog was cancelled or dismissed.
QCoro::Task<std::optional<DocumentTableData>> showDocumentTableEditor(
    QWidget* context, std::optional<DocumentTableData> table);

} // namespace oravela
