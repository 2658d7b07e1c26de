#pragma once

#include "core/json/json_read.h"
#include "core/widgets/dialogs/app_form_dialog.h"
#include "core/widgets/dialogs/form_dialog_end.h"

#include <QJsonObject>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QLabel;
class QLineEdit;

namespace oravela {

class AppDateField;
class AppFieldFrame;
class AppSelectField;
class AppSwitch;
class SaveAction;
struct InsuranceCardFormValues;

// Adds or edits one insurance card of a patient. The insurer is one of the clinic's active insurers, or the
// card's own when it is no longer offered; a number the user may not see stays stored when left blank.
// Closes with true once the service saved the card.
class InsuranceCardFormDialog : public AppFormDialog
{
    Q_OBJECT

public:
    // ModalAnswers key; the answer is a bool.
    static inline const QString dialogKey = QStringLiteral("insurance_card_form");

    InsuranceCardFormDialog(QWidget* context, QString patientId, std::optional<QJsonObject> card);
    ~InsuranceCardFormDialog() override;

    bool isEditing() const;
    InsuranceCardFormValues values() const;
    AppSelectField* insurerField() const { return m_insurer; }
    // The insurers offered, once loaded.
    const std::optional<JsonList>& insurers() const { return m_insurers; }
    // Set once a save's answer was lost: the record may be stored even if the form is then left.
    std::shared_ptr<const bool> answerLost() const;

private:
    void buildFields();
    void loadInsurers();
    void showInsurers();
    void refreshNumberHelper();
    void refreshSaveButton();
    void openInsurersSettings();
    QJsonValue insurerIdValue() const;
    QJsonObject body() const;
    void save();

    QString m_patientId;
    QJsonObject m_card;
    QJsonObject m_opened;
    std::optional<QString> m_insurerId;
    std::optional<JsonList> m_insurers;
    QString m_insurersError;
    AppSelectField* m_insurer = nullptr;
    QWidget* m_noInsurers = nullptr;
    QLabel* m_insurersFailure = nullptr;
    QLineEdit* m_number = nullptr;
    AppFieldFrame* m_numberFrame = nullptr;
    QLineEdit* m_plan = nullptr;
    AppDateField* m_validity = nullptr;
    AppSwitch* m_active = nullptr;
    QPushButton* m_saveButton = nullptr;
    SaveAction* m_saveAction = nullptr;
};

// Shows the dialog without blocking; unconfirmed when left after a save whose answer was lost (the card may be
// stored: read the list again, say nothing saved).
QCoro::Task<FormDialogEnd> showInsuranceCardFormDialog(
    QWidget* context, QString patientId, std::optional<QJsonObject> card);

} // namespace oravela
