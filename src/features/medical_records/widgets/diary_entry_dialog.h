#pragma once

#include "core/widgets/dialogs/app_form_dialog.h"

#include <QJsonObject>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QPlainTextEdit;
class QPushButton;

namespace oravela {

class SaveAction;

// What the edit of a diary entry ended with: the entry as the service stored it, or its deletion; or left
// after a change whose answer was lost, which may be stored.
struct DiaryEditOutcome
{
    std::optional<QJsonObject> updated;
    bool deleted = false;
    bool unconfirmed = false;
};

// Edits or deletes one diary entry. The change is sent from the dialog, which stays open with the text
// typed when the service refuses it; an unchanged or emptied text closes without sending anything.
class DiaryEntryDialog : public AppFormDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("diary_entry_edit");

    DiaryEntryDialog(QWidget* context, QString patientId, QJsonObject entry);
    ~DiaryEntryDialog() override;

    QPlainTextEdit* bodyField() const { return m_body; }
    std::shared_ptr<const bool> answerLost() const;

private:
    void save();
    QCoro::Task<> remove();

    QString m_patientId;
    QJsonObject m_entry;
    QPlainTextEdit* m_body;
    QPushButton* m_delete;
    QPushButton* m_cancel;
    QPushButton* m_save;
    SaveAction* m_saveAction;
};

QCoro::Task<DiaryEditOutcome> showDiaryEntryDialog(QWidget* context, QString patientId, QJsonObject entry);

} // namespace oravela
