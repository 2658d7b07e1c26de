#pragma once

#include "core/widgets/dialogs/app_form_dialog.h"

#include <qcoro/qcorotask.h>

#include <memory>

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
    // `lost`, when given, is set when a connection's answer was lost (the account may be connected).
    explicit ApiKeyConnectDialog(QWidget* context, std::shared_ptr<bool> lost = nullptr);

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
    std::shared_ptr<bool> m_lost;
};

// True once the service accepted the key.
QCoro::Task<bool> showApiKeyConnectDialog(QWidget* context, std::shared_ptr<bool> lost = nullptr);

} // namespace oravela
