#pragma once

#include "core/widgets/dialogs/app_form_dialog.h"

#include <qcoro/qcorotask.h>

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;

namespace oravela {

class AppSelectField;
class RichTextController;
class RichTextEditor;
class SupportTicketDraftController;
class TicketShotsColumn;
struct TicketShot;

// "Abrir chamado": the summary, kind and details of the ticket in the draft, its captures and what goes
// with it. Sending closes it with the ticket's number; "Cancelar" throws the draft away; minimising, or
// leaving any other way, keeps everything in the draft (put away in the overlay).
class SupportTicketComposerDialog : public AppFormDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("support_ticket_composer");

    explicit SupportTicketComposerDialog(QWidget* context);
    ~SupportTicketComposerDialog() override;

    QLineEdit* subjectField() const { return m_subject; }
    AppSelectField* categoryField() const { return m_category; }
    // Only in a support session.
    AppSelectField* ownerField() const { return m_owner; }
    QLabel* ownerHint() const { return m_ownerHint; }
    QPushButton* helpButton() const { return m_help; }
    RichTextEditor* editor() const { return m_editor; }
    QLineEdit* dictationField() const { return m_dictation; }
    TicketShotsColumn* shotsColumn() const { return m_shots; }
    QLabel* diagnosticsNote() const { return m_note; }
    QPushButton* cancelButton() const { return m_cancel; }
    // Only on wide windows.
    QPushButton* attachAnotherButton() const { return m_attachAnother; }
    QPushButton* submitButton() const { return m_submit; }
    bool isSubmitting() const { return m_submitting; }

    void reject() override;

private:
    QWidget* buildForm();
    QWidget* buildOwnerChoice(QWidget* parent);
    QWidget* buildNote();
    void appendDictation();
    void renderOwner();
    void renderShots();
    void setSubmitting(bool submitting);
    void saveToDraft();
    void minimizeDraft();
    void cancel();
    QCoro::Task<> editShot(qsizetype index);
    QCoro::Task<> submit();

    SupportTicketDraftController& m_draft;
    QString m_categoryKey;
    bool m_openAsStaff = false;
    bool m_submitting = false;
    std::unique_ptr<RichTextController> m_body;
    QLineEdit* m_subject = nullptr;
    AppSelectField* m_category = nullptr;
    AppSelectField* m_owner = nullptr;
    QLabel* m_ownerHint = nullptr;
    QPushButton* m_help = nullptr;
    RichTextEditor* m_editor = nullptr;
    QLineEdit* m_dictation = nullptr;
    TicketShotsColumn* m_shots = nullptr;
    QLabel* m_note = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_attachAnother = nullptr;
    QPushButton* m_submit = nullptr;
};

} // namespace oravela
