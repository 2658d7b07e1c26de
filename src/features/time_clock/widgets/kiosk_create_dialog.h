#pragma once

#include "core/widgets/dialogs/app_form_dialog.h"
#include "core/widgets/dialogs/form_dialog_end.h"

#include <qcoro/qcorotask.h>

#include <memory>

class QLineEdit;
class QPushButton;

namespace oravela {

class AppSelectField;
class SaveAction;

// "Novo dispositivo kiosk": a name and, optionally, the unit the tablet serves. It creates the device
// itself and closes only once the service stored it; a refusal keeps what was typed.
class KioskCreateDialog : public AppFormDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("time_clock_kiosk_create");

    explicit KioskCreateDialog(QWidget* context);

    QLineEdit* nameField() const { return m_name; }
    AppSelectField* unitField() const { return m_unit; }

    // A creation whose answer was lost: the device may exist though the dialog was left.
    std::shared_ptr<const bool> answerLost() const;

private:
    void create();

    QLineEdit* m_name;
    AppSelectField* m_unit;
    QPushButton* m_cancel;
    QPushButton* m_createButton;
    SaveAction* m_saveAction;
};

// True once a device was created.
QCoro::Task<FormDialogEnd> showKioskCreateDialog(QWidget* context);

} // namespace oravela
