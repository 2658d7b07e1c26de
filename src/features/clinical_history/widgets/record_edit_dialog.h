#pragma once

#include "core/widgets/dialogs/app_form_dialog.h"

#include <QJsonObject>

#include <memory>

class QLineEdit;
class QPushButton;

namespace oravela {

class AppFieldFrame;
class AppSelectField;
class RichTextController;
class SaveAction;

// "Editar registro": the title, type and text of a record. It closes only once the service took the
// change; a refusal keeps it open with what was typed.
class RecordEditDialog : public AppFormDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("record_edit");

    RecordEditDialog(QWidget* context, QString patientId, QJsonObject entry);
    ~RecordEditDialog() override;

    // Set once a save's answer was lost: the correction may be stored though the dialog was left.
    std::shared_ptr<const bool> answerLost() const;

Q_SIGNALS:
    void saved(const QJsonObject& record);

private:
    void save();

    QString m_patientId;
    QJsonObject m_entry;
    AppSelectField* m_type;
    QLineEdit* m_title;
    AppFieldFrame* m_titleFrame;
    std::unique_ptr<RichTextController> m_body;
    QPushButton* m_saveButton;
    SaveAction* m_saveAction;
};

} // namespace oravela
