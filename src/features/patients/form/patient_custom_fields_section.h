#pragma once

#include "core/api/api_request.h"
#include "core/json/json_read.h"
#include "features/patients/form/patient_form_section.h"

#include <QHash>
#include <QJsonObject>

#include <functional>

class QLineEdit;
class QPlainTextEdit;

namespace oravela {

// "Outros": the clinic's own fields (text, long text, number, date, yes/no, choice, file), paired two by
// two. Typed values reach the values map at every change; chosen files wait for the save.
class PatientCustomFieldsSection : public PatientFormSection
{
    Q_OBJECT

public:
    PatientCustomFieldsSection(bool canAttach, QWidget* parent, const QString& title = QStringLiteral("Outros"));

    void setDefinitions(const JsonList& definitions);
    const JsonList& definitions() const { return m_definitions; }
    void setValues(const QJsonObject& values);
    const QJsonObject& values() const { return m_values; }
    QList<QPair<QString, PickedFile>> files() const;
    void setManage(std::function<void()> onManage, bool enabled);
    void setSaving(bool saving);
    // Whether a required choice left on "—" stops the send (the public form); the patient form's choices
    // only carry the mark.
    void setChecksRequiredChoices(bool checks) { m_checksRequiredChoices = checks; }
    // Whether a yes/no field is a box before its label (the public form) rather than a label and a switch.
    void setYesNoAsCheckBox(bool checkBox) { m_yesNoAsCheckBox = checkBox; }
    // The text inputs of the fields that have one, in definition order.
    QList<QObject*> textFields() const;
    QLineEdit* textInput(const QString& key) const { return m_inputs.value(key); }
    // The input of a long text ("textarea") field.
    QPlainTextEdit* textArea(const QString& key) const { return m_areas.value(key); }
    QWidget* inputOf(const QString& key) const { return m_widgets.value(key); }

private:
    void rebuild();
    QWidget* buildInput(const QJsonObject& definition);
    QWidget* buildText(const QString& key, const QString& type, const QString& label, bool required);
    QWidget* buildTextArea(const QString& key, const QString& label, bool required);
    QWidget* buildSelect(const QString& key, const QJsonObject& definition, const QString& label, bool required);
    QWidget* buildSwitch(const QString& key, const QString& label);
    QWidget* buildCheckBox(const QString& key, const QString& label);
    QWidget* buildFile(const QString& key, const QString& label, bool required);
    void pickDate(const QString& key);
    void makeDateInput(const QString& key, QLineEdit* edit);

    bool m_canAttach;
    JsonList m_definitions;
    QJsonObject m_values;
    QHash<QString, PickedFile> m_files;
    QHash<QString, QLineEdit*> m_inputs;
    QHash<QString, QPlainTextEdit*> m_areas;
    QHash<QString, QWidget*> m_widgets;
    std::function<void()> m_onManage;
    bool m_manageEnabled = false;
    bool m_saving = false;
    bool m_checksRequiredChoices = true;
    bool m_yesNoAsCheckBox = false;
};

} // namespace oravela
