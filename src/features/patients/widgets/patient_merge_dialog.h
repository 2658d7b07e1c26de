#pragma once

#include "core/widgets/dialogs/app_form_dialog.h"
#include "features/patients/patient_merge.h"

#include <QJsonObject>
#include <qcoro/qcorotask.h>

#include <exception>
#include <memory>
#include <optional>

class QCheckBox;
class QLabel;
class QPushButton;
class QBoxLayout;
class QVBoxLayout;

namespace oravela {

class PatientPickerField;

// Joins another record of the same person into `patient`: the service's preview shows both identities and
// the history that moves; the merge sends the preview's token back once the user confirmed.
class PatientMergeDialog : public AppFormDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("patientMerge");

    PatientMergeDialog(QWidget* context, const QJsonObject& patient, const std::optional<QJsonObject>& source);

    bool hasPreview() const { return m_preview.has_value(); }
    bool isBusy() const { return m_busy; }
    // Set once a merge's answer was lost: the records may be joined even if the dialog is then left.
    std::shared_ptr<const bool> answerLost() const { return m_answerLost; }
    // The text shown under the fields for a failure.
    static QString failureText(std::exception_ptr error);
    // "Label: value", or "Não informado" for an absent value.
    static QStringList identityLines(const QJsonObject& identity);

    void review();
    void merge();

private:
    void chosen(const std::optional<QJsonObject>& patient);
    void setBusy(bool busy);
    void showPickerError(const QString& error);
    void showPreview();
    void mergeFailed(const QString& text);
    void refreshActions();
    QWidget* identityColumn(const QString& title, const QJsonObject& identity);

    QJsonObject m_patient;
    std::optional<QJsonObject> m_source;
    std::optional<QJsonObject> m_preview;
    bool m_busy = false;
    std::shared_ptr<bool> m_answerLost = std::make_shared<bool>(false);
    PatientPickerField* m_picker = nullptr;
    QWidget* m_previewBox = nullptr;
    QVBoxLayout* m_previewLayout = nullptr;
    QBoxLayout* m_identities = nullptr;
    QCheckBox* m_confirmed = nullptr;
    QLabel* m_pickerError = nullptr;
    QLabel* m_error = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_main = nullptr;
};

} // namespace oravela
