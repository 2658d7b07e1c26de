#pragma once

#include "core/widgets/dialogs/app_form_dialog.h"
#include "features/concierge/models/concierge_message_draft.h"
#include "features/concierge/widgets/concierge_message_editor.h"
#include "features/procedures/procedure_concierge_editor.h"

#include <QJsonObject>

class QPushButton;
class QVBoxLayout;

namespace oravela {

// Creates or edits one concierge automation on a copy: its identity and timing, mode, messages, follow-up
// and what to do with each kind of answer. "Salvar" hands the copy back (the caller stores it); nothing is
// written to the service from here. Typed numbers that are not whole numbers are refused, not replaced.
class ConciergeAutomationDialog : public AppFormDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("conciergeAutomation");

    ConciergeAutomationDialog(QWidget* context, ConciergeEditorRequest request);

    // The edited copy, once "Salvar" was pressed.
    const std::optional<ConciergeAutomation>& saved() const { return m_saved; }
    int uploadsRunning() const { return m_uploads; }

private:
    enum class LoadStatus { loading, loaded, failed };

    void redraw();
    void buildBody(QVBoxLayout* column, QWidget* body);
    QWidget* identityRow(QWidget* parent);
    void addTimingItems(QList<QWidget*>& row, QWidget* parent);
    QWidget* instanceSelect(QWidget* parent);
    QWidget* formSelect(QWidget* parent);
    QWidget* modeSelector(QWidget* parent);
    void addInstruction(QVBoxLayout* column, QWidget* parent);
    void addMessages(QVBoxLayout* column, QWidget* parent);
    QWidget* followUpCard(QWidget* parent);
    void addFollowUpTiming(QVBoxLayout* column, QWidget* parent);
    void addCharges(QVBoxLayout* column, QWidget* parent);
    void addPostResponse(QVBoxLayout* column, QWidget* parent);
    void addConfirmation(QVBoxLayout* column, QWidget* parent);
    QWidget* generalNotice(QWidget* parent);
    QWidget* numberField(
        QString* text, const QString& name, const QString& label, const QString& error, int width, QWidget* parent);
    QWidget* loadFailure(
        const QString& text, const QString& name, void (ConciergeAutomationDialog::*retry)(), QWidget* parent);
    QList<ConciergeVariable> messageVariables() const;
    void syncCharges();
    void loadInstances();
    void loadGeneral();
    void manageForms();
    void manageInstances();
    void openGeneralSettings();
    void attach(std::shared_ptr<ConciergeMessageDraft> draft, ConciergeAttachmentKind kind);
    void uploadEnded(const std::shared_ptr<ConciergeMessageDraft>& draft);
    bool readNumbers();
    void save();
    void updateActions();

    ConciergeEditorRequest m_request;
    ConciergeAutomation m_model;
    QString m_name;
    QString m_instruction;
    QString m_offset;
    QString m_wait;
    QString m_interval;
    QString m_taskMessage;
    QString m_replyTaskMessage;
    QString m_offsetError;
    QString m_waitError;
    QString m_intervalError;
    ConciergeMessageDrafts m_messages;
    // One per follow-up charge shown, and those of charges hidden by lowering the attempts, so raising them
    // again brings their texts back.
    ConciergeMessageDrafts m_charges;
    ConciergeBranch m_positive;
    ConciergeBranch m_negative;
    ConciergeBranch m_indeterminate;
    int m_uploads = 0;
    JsonList m_instances;
    LoadStatus m_instancesStatus = LoadStatus::loading;
    LoadStatus m_rulesStatus = LoadStatus::loading;
    // The newest read of each list: an older one that answers later is dropped.
    quint64 m_instancesTicket = 0;
    quint64 m_rulesTicket = 0;
    std::optional<QJsonObject> m_generalRule;
    QWidget* m_host = nullptr;
    QWidget* m_body = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_save = nullptr;
    std::optional<ConciergeAutomation> m_saved;
};

// Opens the editor over `context`: the edited automation, or none when it was cancelled or closed.
QCoro::Task<std::optional<ConciergeAutomation>> showConciergeAutomationDialog(
    QWidget* context, ConciergeEditorRequest request);

} // namespace oravela
