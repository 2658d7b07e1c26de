#pragma once

#include "core/widgets/dialogs/app_form_dialog.h"

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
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
    std::shared_ptr<const bool> answerLost() const;

private:
    void submit();

    QString m_current;
    Save m_save;
    QLineEdit* m_email;
    AppFieldFrame* m_frame = nullptr;
    SaveAction* m_saveAction = nullptr;
};

// How the dialog ended: the address saved, or none; `unconfirmed` when it was left after a save whose answer
// was lost (the new address may be stored).
struct EmailChangeEnd
{
    std::optional<QString> saved;
    bool unconfirmed = false;
};

QCoro::Task<EmailChangeEnd> showEmailChangeDialog(QWidget* context, QString current, EmailChangeDialog::Save save);

} // namespace oravela
