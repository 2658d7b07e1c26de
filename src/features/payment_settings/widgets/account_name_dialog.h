#pragma once

#include "core/widgets/dialogs/app_form_dialog.h"

#include <qcoro/qcorotask.h>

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

private:
    void save();

    QString m_accountId;
    QString m_storedName;
    QLineEdit* m_name;
    SaveAction* m_save;
};

// True once the account was renamed.
QCoro::Task<bool> showAccountNameDialog(QWidget* context, QString accountId, QString label);

} // namespace oravela
