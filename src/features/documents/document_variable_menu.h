#pragma once

#include "features/documents/models/variable_panel_rows.h"

#include <QPointer>
#include <QPushButton>

#include <optional>

class QPlainTextEdit;

namespace oravela {

class RichTextController;

// "Inserir Variável" beside a document editor: opens the variable panel and puts the picked placeholder
// ("{{nome_paciente}}") where the cursor is, or at the end when the editor has none.
class DocumentVariableMenu : public QPushButton
{
    Q_OBJECT

public:
    DocumentVariableMenu(RichTextController* controller, std::optional<VariableValues> values, bool disableEmpty,
        QWidget* parent = nullptr);

    void setValues(std::optional<VariableValues> values) { m_values = std::move(values); }
    void setController(RichTextController* controller) { m_controller = controller; }
    // What a pick does: a forward selection is replaced; a backward one keeps its text and the placeholder
    // goes where it began.
    static void insertInto(RichTextController& controller, const QString& key);

private:
    void open();

    QPointer<RichTextController> m_controller;
    std::optional<VariableValues> m_values;
    bool m_disableEmpty;
};

// The same panel for a plain text area: the placeholder replaces its selection, or goes where the user put
// the cursor (at the end when they never did).
class TextVariableButton : public QPushButton
{
    Q_OBJECT

public:
    TextVariableButton(
        QPlainTextEdit* field, std::optional<VariableValues> values, const QString& label, QWidget* parent = nullptr);

private:
    void open();

    QPointer<QPlainTextEdit> m_field;
    std::optional<VariableValues> m_values;
};

} // namespace oravela
