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

// "Criar modelo" / "Editar modelo": a record template's name, the record type that offers it and its text.
// Closes with true once the service saved it.
class RecordTemplateForm : public AppFormDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("record_template_form");

    // `stored`: the template as fetched for editing; empty for a new one.
    RecordTemplateForm(QWidget* context, QJsonObject stored);
    ~RecordTemplateForm() override;

    QLineEdit* nameField() const { return m_name; }
    AppSelectField* typeField() const { return m_type; }
    RichTextController* body() const { return m_body.get(); }
    // Set once a save's answer was lost: the template may be stored though the dialog was left.
    std::shared_ptr<const bool> answerLost() const;
    void save();

private:
    QJsonObject m_stored;
    std::unique_ptr<RichTextController> m_body;
    QLineEdit* m_name;
    AppFieldFrame* m_nameFrame;
    AppSelectField* m_type;
    SaveAction* m_saveAction;
};

} // namespace oravela
