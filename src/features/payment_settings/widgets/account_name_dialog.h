#pragma once

#include "core/widgets/dialogs/app_form_dialog.h"
#include "core/widgets/dialogs/form_dialog_end.h"

#include <qcoro/qcorotask.h>

#include <memory>

class QLineEdit;

namespace oravela {

class SaveAction;

// "Renomear conta": sends the new name itself and closes only once the service took it (a refusal keeps the
// dialog open with the typed name). An empty name closes it without sending anything.
class AccountNameDialog : public AppFormDialog
{
    Q_OBJECT

public:
    AccountNameDialog(QWidget* context, QString accountId, const QString& label);

    QLineEdit* nameField() const { return m_name; }
    // Set once a save's answer was lost: the account may carry the new name.
    std::shared_ptr<const bool> answerLost() const;

private:
    void save();

    QString m_accountId;
    QString m_storedName;
    QLineEdit* m_name;
    SaveAction* m_save;
};

// Saved once the account was renamed; unconfirmed when left after a lost answer.
QCoro::Task<FormDialogEnd> showAccountNameDialog(QWidget* context, QString accountId, QString label);

} // namespace oravela
