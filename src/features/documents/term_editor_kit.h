#pragma once

#include "core/widgets/rich_text/rich_text_editor.h"
#include "features/documents/models/term_document_variables.h"

#include <QJsonObject>
#include <QPointer>
#include <QPushButton>

#include <functional>
#include <memory>
#include <optional>

namespace oravela {

class RichTextController;

// What every term and contract editor shares: the variables menu, the signature pill, the font-size
// button of the toolbar and the controller of a stored content. None of them owns the controller.

// The "Inserir Variável" pill: one submenu per group of termDocumentVariableGroups; a pick goes in by
// DocumentVariableMenu::insertInto's rule (a forward selection replaced, a backward one kept).
class TermVariableMenu : public QPushButton
{
    Q_OBJECT

public:
    explicit TermVariableMenu(RichTextController* controller, QWidget* parent = nullptr);

    void setController(RichTextController* controller) { m_controller = controller; }
    void insert(const TermDocumentVariable& variable);

private:
    QPointer<RichTextController> m_controller;
};

// "Local da assinatura": puts the signature mark where the cursor of `controller()` is.
QPushButton* makeTermSignatureButton(std::function<RichTextController*()> controller, QWidget* parent = nullptr);

// The one button a term editor adds to its toolbar: "Tamanho da fonte", with presets and a size of
// 6 to 96 pt, applied to the selection of `editor()`.
RichTextToolbarButton termFontSizeButton(std::function<RichTextEditor*()> editor);

// A new controller over a stored "content": its "body_delta" (a list of operations, a map with "ops", or
// either as JSON text), sanitised; else its plain "body"; else an empty document.
std::unique_ptr<RichTextController> termControllerFromContent(const QJsonObject& content);

// The delta of a stored content as the JSON text the rich-text readers take.
QString storedDeltaText(const QJsonValue& value);

} // namespace oravela
