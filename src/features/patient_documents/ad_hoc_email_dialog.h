#pragma once

#include "core/widgets/dialogs/app_form_dialog.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace oravela {

class AppFieldFrame;

// An address for one e-mail sending to a patient whose record has none.
struct AdHocEmail
{
    QString email;
    // Store the address on the patient's record.
    bool save = true;
};

class AdHocEmailDialog : public AppFormDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("adHocEmail");

    explicit AdHocEmailDialog(QWidget* context);

    QLineEdit* emailField() const { return m_email; }
    QCheckBox* saveBox() const { return m_save; }
    QPushButton* sendButton() const { return m_send; }

private:
    void refresh();

    QLineEdit* m_email = nullptr;
    AppFieldFrame* m_frame = nullptr;
    QCheckBox* m_save = nullptr;
    QPushButton* m_send = nullptr;
};

// nullopt when cancelled. Tests answer it in advance with an AdHocEmail.
QCoro::Task<std::optional<AdHocEmail>> askAdHocEmail(QWidget* context);

// The service refused an e-mail sending because the patient has no address on record.
bool isPatientEmailMissing(std::exception_ptr error);

} // namespace oravela

Q_DECLARE_METATYPE(oravela::AdHocEmail)
