#pragma once

#include "core/widgets/dialogs/app_form_dialog.h"

#include <qcoro/qcorotask.h>

#include <functional>

class QLineEdit;

namespace oravela {

class SaveAction;

// A form of one name ("Nome"): closes only once `save` took the trimmed name; a blank name sends nothing.
class NameDialog : public AppFormDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("print_templates_name");
    using Save = std::function<QCoro::Task<>(QString name)>;

    // A failed save shows the service's reason, else `failureText`.
    NameDialog(
        QWidget* context, const QString& title, const QString& confirmLabel, const QString& failureText, Save save);
    QLineEdit* nameField() const { return m_name; }

private:
    void confirm();

    Save m_save;
    QLineEdit* m_name = nullptr;
    SaveAction* m_saveAction = nullptr;
};

// True when the name was saved.
QCoro::Task<bool> askName(QWidget* context, const QString& title, const QString& confirmLabel,
    const QString& failureText, NameDialog::Save save);

} // namespace oravela
