#pragma once

#include "core/widgets/dialogs/app_form_dialog.h"

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QLineEdit;

namespace oravela {

class AppFieldFrame;
class SaveAction;

// "Alterar e-mail de acesso": refuses a text that is no e-mail inside itself, closes without sending when
// the address did not change, and otherwise closes only once the service took the new one.
class EmailChangeDialog : public AppFormDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("email_change");
    using Save = std::function<QCoro::Task<>(QString email)>;

    EmailChangeDialog(QWidget* context, QString current, Save save);

    QLineEdit* emailField() const { return m_email; }

private:
    void submit();

    QString m_current;
    Save m_save;
    QLineEdit* m_email;
    AppFieldFrame* m_frame = nullptr;
    SaveAction* m_saveAction = nullptr;
};

// The address saved, or none when nothing was sent.
QCoro::Task<std::optional<QString>> showEmailChangeDialog(
    QWidget* context, QString current, EmailChangeDialog::Save save);

} // namespace oravela
