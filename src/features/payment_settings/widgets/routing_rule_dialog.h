#pragma once

#include "core/json/json_read.h"
#include "core/widgets/dialogs/app_form_dialog.h"
#include "core/widgets/dialogs/form_dialog_end.h"

#include <qcoro/qcorotask.h>

#include <memory>

class QLabel;
class QStackedWidget;

namespace oravela {

class AppSelectField;
class PatientPickerField;
class SaveAction;

// "Nova regra de cobrança": one patient's or one procedure's charges sent to a chosen account. The chosen
// patient and procedure are kept apart, so switching the scope back and forth loses neither.
class RoutingRuleDialog : public AppFormDialog
{
    Q_OBJECT

public:
    RoutingRuleDialog(QWidget* context, JsonList accounts);

    AppSelectField* scopeField() const { return m_scope; }
    PatientPickerField* patientField() const { return m_patient; }
    AppSelectField* procedureField() const { return m_procedure; }
    AppSelectField* accountField() const { return m_account; }
    QLabel* proceduresFailure() const { return m_proceduresFailure; }
    // Set once a save's answer was lost: the rule may be stored even if the dialog is then left.
    std::shared_ptr<const bool> answerLost() const;

private:
    void chooseScope(const QString& scope);
    void loadProcedures(bool force);
    QCoro::Task<> manageProcedures();
    void save();

    JsonList m_accounts;
    JsonList m_procedures;
    QString m_scopeType = QStringLiteral("patient");
    bool m_loadingProcedures = false;
    AppSelectField* m_scope;
    QStackedWidget* m_target;
    PatientPickerField* m_patient;
    AppSelectField* m_procedure;
    QLabel* m_proceduresFailure;
    QWidget* m_proceduresRetry;
    AppSelectField* m_account;
    SaveAction* m_save;
};

// Saved once a rule was stored; unconfirmed when left after a lost answer (the rules must be read again).
QCoro::Task<FormDialogEnd> showRoutingRuleDialog(QWidget* context, JsonList accounts);

} // namespace oravela
