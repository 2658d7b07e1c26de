#pragma once

#include "core/conversation/unanswered_sends.h"
#include "core/widgets/dialogs/app_form_dialog.h"
#include "features/team_chat/models/team_chat_conversation.h"

#include <QJsonObject>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace oravela {

class GroupAvatarEditor;
class TeamChatMemberSelect;

// "Gerenciar grupo": every change is sent at once, one at a time; a failure is told and the dialog stays
// as it was. It follows the group in the conversation list and closes when the group is gone from it.
class TeamChatManageGroupDialog : public AppFormDialog
{
    Q_OBJECT

public:
    TeamChatManageGroupDialog(QWidget* context, QString conversationId);

    QLineEdit* nameField() const { return m_name; }
    TeamChatMemberSelect* candidates() const { return m_candidates; }
    QPushButton* addButton() const { return m_add; }
    QPushButton* saveNameButton() const { return m_saveName; }
    GroupAvatarEditor* avatarEditor() const { return m_avatar; }
    QWidget* membersList() const { return m_participants; }
    QWidget* addSection() const { return m_addSection; }
    bool isBusy() const { return m_busy; }
    // Set once a change's answer was lost: the group may have changed even if the dialog is then left.
    std::shared_ptr<const bool> answerLost() const { return m_answerLost; }

private:
    void follow();
    void redraw();
    bool canSaveName() const;
    void rebuildParticipants();
    // `what` tells one request from another, so the same request pressed again after a lost answer keeps
    // its key.
    void run(const QStringList& what, std::function<QCoro::Task<void>()> action, std::function<void()> after = {});

    QString m_conversationId;
    GroupAvatarEditor* m_avatar = nullptr;
    QLineEdit* m_name;
    QPushButton* m_saveName;
    QWidget* m_participants;
    QVBoxLayout* m_participantRows;
    QWidget* m_addSection;
    TeamChatMemberSelect* m_candidates;
    QPushButton* m_add;
    QPushButton* m_leave;
    QPushButton* m_done;
    QJsonObject m_avatarMap;
    QList<TeamChatParticipant> m_shownParticipants;
    bool m_nameLoaded = false;
    bool m_busy = false;
    UnansweredSends m_sends;
    bool m_closing = false;
    std::shared_ptr<bool> m_answerLost = std::make_shared<bool>(false);
};

} // namespace oravela
