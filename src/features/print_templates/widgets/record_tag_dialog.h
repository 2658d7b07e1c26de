#pragma once

#include "core/json/json_read.h"
#include "core/widgets/dialogs/app_form_dialog.h"
#include "core/widgets/dialogs/form_dialog_end.h"

#include <QJsonObject>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QLineEdit;

namespace oravela {

class AppSelectField;
class SaveAction;

// "Nova tag" / "Editar tag": the name, the kind of record (unless the tab is limited to one) and, for a
// document tag, its document type. Closes only once the service took the tag; keeps what was typed
// otherwise.
class RecordTagDialog : public AppFormDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("record_tag");

    RecordTagDialog(
        QWidget* context, std::optional<QJsonObject> tag, std::optional<QString> tabRecordType, JsonList documentTypes);

    QLineEdit* nameField() const { return m_name; }
    AppSelectField* recordTypeField() const { return m_recordTypeField; }
    AppSelectField* documentTypeField() const { return m_documentTypeField; }
    void save();
    // Set once a save's answer was lost (see SaveAction::answerLost).
    std::shared_ptr<const bool> answerLost() const;

private:
    void refresh();
    void setDocumentTypes(JsonList documentTypes);
    QCoro::Task<> manageDocumentTypes();

    std::optional<QJsonObject> m_tag;
    QString m_recordType;
    std::optional<QString> m_documentTypeId;
    QLineEdit* m_name = nullptr;
    AppSelectField* m_recordTypeField = nullptr;
    AppSelectField* m_documentTypeField = nullptr;
    SaveAction* m_saveAction = nullptr;
};

// Saved once the service took the tag; unconfirmed when left after a save whose answer was lost.
QCoro::Task<FormDialogEnd> showRecordTagDialog(
    QWidget* context, std::optional<QJsonObject> tag, std::optional<QString> tabRecordType, JsonList documentTypes);

} // namespace oravela
