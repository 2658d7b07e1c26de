#pragma once

#include "core/widgets/dialogs/app_form_dialog.h"

#include <qcoro/qcorotask.h>

class QLineEdit;

namespace oravela {

class AppSelectField;
class SaveAction;

// "Conectar por API key": an account the clinic already holds at its provider, connected by the provider's
// key. The key is shown hidden unless asked, sent once in the body and kept nowhere; the dialog stays open
// until the service accepted it.
class ApiKeyConnectDialog : public AppFormDialog
{
    Q_OBJECT

public:
    explicit ApiKeyConnectDialog(QWidget* context);

    QLineEdit* keyField() const { return m_key; }
    QLineEdit* nameField() const { return m_name; }
    QLineEdit* tokenField() const { return m_token; }
    AppSelectField* environmentField() const { return m_environment; }

private:
    void connectAccount();

    AppSelectField* m_provider;
    AppSelectField* m_environment;
    QLineEdit* m_name;
    QLineEdit* m_key;
    QLineEdit* m_token;
    SaveAction* m_save;
};

// True once the service accepted the key.
QCoro::Task<bool> showApiKeyConnectDialog(QWidget* context);

} // namespace oravela
