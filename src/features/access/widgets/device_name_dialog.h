#pragma once

#include "core/widgets/dialogs/app_form_dialog.h"

#include <qcoro/qcorotask.h>

#include <optional>

class QLineEdit;

namespace oravela {

class AppFieldFrame;

// Names the computer being authorised, so the team recognises it in the list.
class DeviceNameDialog : public AppFormDialog
{
    Q_OBJECT

public:
    // ModalAnswers key; the answer is the name typed.
    static inline const QString dialogKey = QStringLiteral("access_device_name");

    explicit DeviceNameDialog(QWidget* context);
    QLineEdit* nameEdit() const { return m_name; }
    AppFieldFrame* nameField() const { return m_field; }

private:
    void authorize();

    QLineEdit* m_name;
    AppFieldFrame* m_field;
};

// The trimmed name, or nothing when cancelled.
QCoro::Task<std::optional<QString>> showDeviceNameDialog(QWidget* context);

} // namespace oravela
