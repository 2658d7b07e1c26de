#pragma once

#include "core/widgets/dialogs/app_dialog.h"

namespace oravela {

class RichTextController;
class RichTextEditor;
struct RichTextEditorOptions;

// The editing page a compact editor opens: the whole window, a bar with the title and "Concluir", and a
// full editor on the caller's controller. Edits land in the controller at once, so there is no cancel.
class RichTextFullScreenEditor : public AppDialog
{
    Q_OBJECT

public:
    // ModalAnswers key.
    static inline const QString dialogKey = QStringLiteral("rich_text_full_screen");

    RichTextFullScreenEditor(
        QWidget* context, RichTextController* controller, const RichTextEditorOptions& callerOptions);

    RichTextEditor* editor() const { return m_editor; }

private:
    RichTextEditor* m_editor;
};

} // namespace oravela
