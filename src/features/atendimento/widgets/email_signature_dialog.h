#pragma once

#include "core/widgets/dialogs/app_form_dialog.h"

#include <qcoro/qcorotask.h>

#include <memory>

class QLabel;
class QPushButton;
class QStackedWidget;

namespace oravela {

class RichTextController;
class RichTextEditor;

// The user's own e-mail signature, written as rich text and stored in the profile as HTML. The stored HTML is
// read only through the rich-text sanitiser; one that cannot be read is announced before a save replaces
// it. While the profile has not loaded, "Salvar" stays off (a retry is offered), so a failed load never
// erases the signature.
class EmailSignatureDialog : public AppFormDialog
{
    Q_OBJECT

public:
    explicit EmailSignatureDialog(QWidget* parent);
    ~EmailSignatureDialog() override;

    bool isLoading() const { return m_loading; }
    bool loadFailed() const { return m_failed; }
    RichTextEditor* editor() const { return m_editor; }
    QPushButton* saveButton() const { return m_save; }
    QLabel* warning() const { return m_warning; }
    QCoro::Task<> load();

private:
    void redraw();

    std::unique_ptr<RichTextController> m_controller;
    RichTextEditor* m_editor = nullptr;
    QStackedWidget* m_body;
    QLabel* m_warning;
    QPushButton* m_save;
    bool m_loading = true;
    bool m_failed = false;
};

// Opens the dialog and waits until it closes.
QCoro::Task<> showEmailSignatureDialog(QWidget* context);

} // namespace oravela
