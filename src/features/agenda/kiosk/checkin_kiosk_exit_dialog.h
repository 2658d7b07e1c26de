#pragma once

#include "core/widgets/dialogs/app_form_dialog.h"

#include <QPointer>

class QLineEdit;
class QPushButton;

namespace oravela {

class SaveAction;

// Leaving the kiosk asks for the password of the staff member signed in, checked by the service, so
// whoever stands at the kiosk cannot reach the signed-in session.
class CheckinKioskExitDialog : public AppFormDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("checkinKioskExit");

    explicit CheckinKioskExitDialog(QWidget* context);

private:
    void submit();

    QString m_email;
    QLineEdit* m_password = nullptr;
    QPushButton* m_leave = nullptr;
    SaveAction* m_save = nullptr;
};

// True once the password was accepted; false when the staff member gave up.
QCoro::Task<bool> showCheckinKioskExitDialog(QPointer<QWidget> context);

} // namespace oravela
