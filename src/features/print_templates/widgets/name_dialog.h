#pragma once

#include "core/widgets/dialogs/app_form_dialog.h"
#include "core/widgets/dialogs/form_dialog_end.h"

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <memory>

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
    // Set once a save's answer was lost (see SaveAction::answerLost).
    std::shared_ptr<const bool> answerLost() const;

private:
    void confirm();

    Save m_save;
    QLineEdit* m_name = nullptr;
    SaveAction* m_saveAction = nullptr;
};

// Saved once the name was taken; unconfirmed when left after a save whose answer was lost (the record may
// exist, so the caller reads its list again).
QCoro::Task<FormDialogEnd> askName(QWidget* context, QString title, QString confirmLabel,
    NameDialog::FailureWording failureWording, NameDialog::Save save);

} // namespace oravela
