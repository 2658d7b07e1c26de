/*
 * Declares a form dialog for editing a materials list with its note. The edits are held in
 * m_state, which callers read back through state(), while the raw widget pointers stay null until
 * the widgets have been built.
 */
#pragma once

#include "core/widgets/dialogs/app_form_dialog.h"
#include "features/stock/composition_editor.h"
#include "features/stock/models/composition_editor_state.h"

#include <QJsonObject>

#include <optional>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace oravela {

class SaveAction;

// The materials editor's window; its rows and edits live in CompositionEditorState.
class CompositionEditorDialog final : public AppFormDialog
{
    Q_OBJECT

public:
    CompositionEditorDialog(QWidget* context, JsonList registered, const JsonList& composition, const QString& note,
        const QString& title, CompositionEditorOptions options);

    // The reference points into the dialog, so copy what is needed before the dialog is destroyed.
    const CompositionEditorState& state() const { return m_state; }

private:
    void redraw();
    QWidget* editedNotice();
    QWidget* buildRow(const QJsonObject& row);
    QWidget* buildRowEnd(const QJsonObject& row, QWidget* line);
    void addMaterials();
    QCoro::Task<> pickMaterials();
    void save();

    CompositionEditorState m_state;
    CompositionEditorOptions m_options;
    QString m_title;
    QWidget* m_body = nullptr;
    QVBoxLayout* m_rowsColumn = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_reset = nullptr;
    QPushButton* m_confirm = nullptr;
    SaveAction* m_saveAction = nullptr;
    // Empty optional and empty list differ: the first means no items have been stored yet.
    std::optional<JsonList> m_stockItems;
    bool m_loadingStock = false;
};

} // namespace oravela
