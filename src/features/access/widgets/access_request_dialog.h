#pragma once

#include "core/json/json_read.h"
#include "core/widgets/dialogs/app_form_dialog.h"

#include <optional>

class QPlainTextEdit;

namespace oravela {

class AppSelectField;
class SaveAction;

// The request of a module's access or of a release, to one of the approvers the service offered; with no
// approver it says who could help instead (the clinic's own managers are sent to "Gestão de acesso").
class AccessRequestDialog : public AppFormDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("accessRequest");
    // The answer when the dialog closed to open "Gestão de acesso".
    static inline const QString openManagement = QStringLiteral("gestao-acesso");

    AccessRequestDialog(QWidget* context, QString moduleKey, QString moduleLabel, JsonList approvers, bool canManage);

    AppSelectField* approverField() const { return m_approver; }
    AppSelectField* levelField() const { return m_level; }
    AppSelectField* durationField() const { return m_duration; }
    QPlainTextEdit* messageField() const { return m_message; }
    void send();

private:
    void buildEmpty(bool canManage);
    void buildForm(const JsonList& approvers);

    QString m_moduleKey;
    QString m_moduleLabel;
    AppSelectField* m_approver = nullptr;
    AppSelectField* m_level = nullptr;
    AppSelectField* m_duration = nullptr;
    QPlainTextEdit* m_message = nullptr;
    SaveAction* m_save = nullptr;
    // The approver of the last request sent: one to another approver is another request, never its retry.
    std::optional<qint64> m_sentApprover;
};

} // namespace oravela
