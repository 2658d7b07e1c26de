#pragma once

#include "core/json/json_read.h"
#include "core/state/load_state.h"
#include "core/widgets/dialogs/app_dialog.h"

#include <QJsonObject>
#include <QPointer>
#include <qcoro/qcorotask.h>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace oravela {

class AppDateField;
class BusyButtonIcon;
class AppFieldFrame;
class AppSelectField;
class CrmListBody;
class SaveAction;

// "Interações — <lead>": the lead's history of contacts and the form of a new one (kind, result, text, an
// attachment and the next action), with a reply the AI may suggest from the latest contact and a shortcut to
// the lead's WhatsApp. The history reloads after each registered contact.
class CrmInteractionsDialog : public AppDialog
{
    Q_OBJECT

public:
    CrmInteractionsDialog(QWidget* context, QJsonObject lead, bool suggestOnOpen);

    const LoadState<JsonList>& history() const { return m_history; }
    QPlainTextEdit* descriptionField() const { return m_description; }
    AppSelectField* typeSelect() const { return m_type; }
    AppSelectField* resultSelect() const { return m_result; }
    AppDateField* nextActionField() const { return m_nextAction; }
    QLineEdit* todoField() const { return m_todo; }
    bool isSuggesting() const { return m_suggesting; }
    const std::optional<QString>& pendingSuggestionId() const { return m_pendingSuggestion; }

    void load();
    void suggestReply();

private:
    QWidget* buildForm();
    QWidget* buildStrip();
    void redrawHistory();
    QWidget* historyRow(const QJsonObject& interaction);
    void showAttachment();
    void pickAttachment();
    void setUploading(bool uploading);
    void openAttachment(const QString& storedFileId);
    void openWhatsApp();
    void appendReadyMessage(const QJsonObject& item);
    void placeSuggestion(const QString& id, const QString& reply);
    void showSuggestionFailure(std::exception_ptr error);
    void setSuggesting(bool suggesting);
    void reportSuggestion(bool accepted);
    void save();
    // The history is read again after a lost answer: the interaction may be stored.
    static QCoro::Task<> sendInteraction(QPointer<CrmInteractionsDialog> dialog, QString leadId, QJsonObject body);
    // Empties the form after a save; the description only while it still holds `textSent`.
    void resetForm(const QString& textSent);

    QString m_leadId;
    QString m_leadName;
    QString m_phone;
    bool m_suggestOnOpen;
    bool m_firstLoad = true;
    LoadState<JsonList> m_history;
    CrmListBody* m_body;
    AppSelectField* m_type = nullptr;
    AppSelectField* m_result = nullptr;
    QPushButton* m_templates = nullptr;
    QPushButton* m_suggest = nullptr;
    QPushButton* m_attach = nullptr;
    QPushButton* m_whatsApp = nullptr;
    BusyButtonIcon* m_suggestBusy = nullptr;
    BusyButtonIcon* m_attachBusy = nullptr;
    QWidget* m_attachmentChip = nullptr;
    QLabel* m_attachmentName = nullptr;
    QPlainTextEdit* m_description = nullptr;
    AppFieldFrame* m_descriptionFrame = nullptr;
    AppDateField* m_nextAction = nullptr;
    QLineEdit* m_todo = nullptr;
    AppFieldFrame* m_todoFrame = nullptr;
    QPushButton* m_saveButton = nullptr;
    SaveAction* m_saveAction = nullptr;
    // What the last save sent, until the service took it: the same again keeps its key, an edited one does not.
    QJsonObject m_lastSent;
    bool m_suggesting = false;
    bool m_uploading = false;
    std::optional<QString> m_pendingSuggestion;
    std::optional<QString> m_storedFileId;
    QString m_storedFileName;
};

} // namespace oravela
