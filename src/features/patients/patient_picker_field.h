#pragma once

#include <QJsonObject>
#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

namespace oravela {

class AppFieldBox;
class AppIconButton;
class PatientInlineSearch;

// The form field for a patient. Empty, enabled and on a window that is not compact, it is a search box
// with the matches under it; otherwise it shows the chosen patient (or "Selecionar paciente") and opens
// the search dialog when clicked. A choice (or "Remover") changes the field and is told through
// patientChanged; a chosen patient is also kept among the recent patients.
class PatientPickerField : public QWidget
{
    Q_OBJECT

public:
    explicit PatientPickerField(const QString& label, bool autofocus = false, QWidget* parent = nullptr);

    void setPatient(const std::optional<QJsonObject>& patient);
    const std::optional<QJsonObject>& patient() const { return m_patient; }

Q_SIGNALS:
    // The user chose a patient, or removed the choice (nullopt).
    void patientChanged(const std::optional<QJsonObject>& patient);

protected:
    void changeEvent(QEvent* event) override;

private:
    void rebuild();
    bool showsInlineSearch() const;
    QWidget* buildInline();
    QWidget* buildReadOnly();
    void choose(const QJsonObject& patient);
    void openDialog();

    QString m_label;
    bool m_autofocus;
    std::optional<QJsonObject> m_patient;
    QPointer<QWidget> m_content;
    QPointer<PatientInlineSearch> m_inline;
    QPointer<AppFieldBox> m_box;
    QPointer<AppIconButton> m_remove;
    bool m_inlineShown = false;
};

// Opens "Selecionar paciente" and answers the patient chosen; nullopt when the dialog was cancelled or
// dismissed. Records nothing among the recent patients: the caller decides.
QCoro::Task<std::optional<QJsonObject>> showPatientSearchPicker(QWidget* context, bool autofocus = true);

} // namespace oravela
