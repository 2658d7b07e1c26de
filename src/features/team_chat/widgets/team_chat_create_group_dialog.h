#pragma once

#include "core/widgets/dialogs/app_form_dialog.h"

#include <QJsonObject>

#include <memory>

class QLineEdit;
class QPushButton;

namespace oravela {

class GroupAvatarEditor;
class SaveAction;
class TeamChatMemberSelect;

// "Novo grupo": closes with the new group's id once the service created it; on a failure everything typed
// and chosen stays.
class TeamChatCreateGroupDialog : public AppFormDialog
{
    Q_OBJECT

public:
    explicit TeamChatCreateGroupDialog(QWidget* context);

    QLineEdit* nameField() const { return m_name; }
    GroupAvatarEditor* avatarEditor() const { return m_avatar; }
    TeamChatMemberSelect* memberSelect() const { return m_members; }
    QPushButton* createButton() const { return m_create; }
    // Set once a create's answer was lost: the group may exist even if the dialog is then left.
    std::shared_ptr<const bool> answerLost() const;

private:
    void create();
    void redraw();

    QLineEdit* m_name;
    GroupAvatarEditor* m_avatar;
    TeamChatMemberSelect* m_members;
    QPushButton* m_create;
    SaveAction* m_save;
    QJsonObject m_avatarMap;
};

} // namespace oravela
