#pragma once

#include "core/api/retried_write.h"
#include "core/widgets/dialogs/app_form_dialog.h"

#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <optional>

class QLineEdit;
class QPushButton;

namespace oravela {

// "Alterar senha": the current password and the new one twice; the service holds every password rule, the
// dialog only checks that both new entries match. Without the current password it asks for a reset link
// sent to `email`.
class PasswordChangeDialog : public AppFormDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("password_change");

    PasswordChangeDialog(QWidget* context, std::optional<QString> email);

    QLineEdit* currentField() const { return m_current; }
    QLineEdit* newField() const { return m_new; }
    QLineEdit* confirmationField() const { return m_confirmation; }

private:
    QLineEdit* addPasswordField(const QString& label, const char* name);
    QCoro::Task<> save();
    QCoro::Task<> forgot();
    void setSaving(bool saving);

    std::optional<QString> m_email;
    QLineEdit* m_current = nullptr;
    QLineEdit* m_new = nullptr;
    QLineEdit* m_confirmation = nullptr;
    QPushButton* m_forgot = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_submit = nullptr;
    bool m_saving = false;
    // A change or link asked again after a lost answer goes under its first key: the service does it once.
    RetriedWrite<QStringList> m_changes;
    RetriedWrite<QString> m_links;
};

// Ends when the dialog closes.
QCoro::Task<> showPasswordChangeDialog(QWidget* context, std::optional<QString> email);

} // namespace oravela
