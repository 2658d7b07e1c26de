#pragma once

#include "core/widgets/dialogs/app_form_dialog.h"

#include <qcoro/qcorotask.h>

#include <exception>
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
    using FailureWording = std::function<QString(std::exception_ptr)>;

    // A failed save shows `failureWording`'s text for its failure.
    NameDialog(
        QWidget* context, const QString& title, const QString& confirmLabel, FailureWording failureWording, Save save);
    QLineEdit* nameField() const { return m_name; }

private:
    void confirm();

    Save m_save;
    QLineEdit* m_name = nullptr;
    SaveAction* m_saveAction = nullptr;
};

// True when the name was saved.
QCoro::Task<bool> askName(QWidget* context, QString title, QString confirmLabel,
    NameDialog::FailureWording failureWording, NameDialog::Save save);

} // namespace oravela
