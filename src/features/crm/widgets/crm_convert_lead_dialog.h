#pragma once

#include "core/widgets/dialogs/app_form_dialog.h"
#include "core/widgets/dialogs/form_dialog_end.h"

#include <QDate>
#include <QJsonObject>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QLineEdit;
class QPushButton;

namespace oravela {

class AppFieldFrame;
class SaveAction;

// "Converter em paciente": the CPF and the birth date the lead lacks (both optional), sent to the service,
// which creates the patient or links the one with that CPF. Stays open, with what was typed, until the
// conversion went through.
class CrmConvertLeadDialog : public AppFormDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("crmConvertLead");

    CrmConvertLeadDialog(QWidget* context, QJsonObject lead);

    QLineEdit* cpfField() const { return m_cpf; }
    // "Data de nascimento (opcional)", or "Nascimento: dd/MM/yyyy" once a day was picked.
    QPushButton* birthDateButton() const { return m_birth; }
    // The service's answer once converted.
    const QJsonObject& answer() const { return m_answer; }
    std::shared_ptr<const bool> answerLost() const;

private:
    void pickBirthDate();
    void convert();
    QCoro::Task<> send(QString leadId, std::optional<QString> birthDate, QString cpf);

    QJsonObject m_lead;
    QJsonObject m_answer;
    QLineEdit* m_cpf;
    AppFieldFrame* m_cpfFrame;
    QPushButton* m_birth;
    QDate m_birthDate;
    QPushButton* m_convert;
    SaveAction* m_save;
};

// How the dialog ended and, once the lead was converted, the service's answer (with `patient` and `message`).
// Left after a lost answer the lead may be converted all the same: `unconfirmed`, without an answer.
struct CrmConversion
{
    FormDialogEnd end = FormDialogEnd::left;
    QJsonObject answer;
};

QCoro::Task<CrmConversion> showConvertLeadToPatientDialog(QWidget* context, QJsonObject lead);

} // namespace oravela
