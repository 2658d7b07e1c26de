#pragma once

#include "core/json/json_read.h"
#include "core/widgets/dialogs/app_form_dialog.h"

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace oravela {

class AppSelectField;
class SaveAction;

// Hands a task to another member: "Encaminhar para" (every member, none chosen unless the task can go
// back to who sent it, which the hint then says) and "Mensagem (opcional)". "Encaminhar" is enabled while
// someone is chosen; the dialog sends the forward itself and closes only once the service took it, so a
// refusal keeps the message typed.
class TaskForwardDialog : public AppFormDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("task_forward");
    // Sends the forward to the member of this integer id, with the trimmed note (none when blank).
    using Send = std::function<QCoro::Task<>(qint64 userId, std::optional<QString> note)>;

    TaskForwardDialog(QWidget* context, JsonList members, std::optional<QString> initialUserId,
        std::optional<QString> forwardedByLabel, Send send);

    AppSelectField* memberField() const { return m_member; }
    QPlainTextEdit* noteField() const { return m_note; }
    QPushButton* forwardButton() const { return m_forward; }
    // The member chosen, as text (none while nobody is).
    std::optional<QString> chosenUserId() const;

private:
    void updateButton();
    void submit();

    AppSelectField* m_member;
    QPlainTextEdit* m_note;
    QPushButton* m_forward;
    SaveAction* m_save;
    Send m_send;
};

// The member's id the forward went to; none when the dialog was left.
QCoro::Task<std::optional<QString>> showTaskForwardDialog(QWidget* context, JsonList members,
    std::optional<QString> initialUserId, std::optional<QString> forwardedByLabel, TaskForwardDialog::Send send);

} // namespace oravela
