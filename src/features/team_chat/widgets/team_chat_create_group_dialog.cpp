/*
 * Collects a name, an avatar and members for a new group, creates it through the conversations
 * controller and closes with its id. The create button follows three facts that redraw() reads
 * together: the name, a running save and a running picture upload. The save action runs the
 * request and locks the fields meanwhile, and the new id travels from the request to the closing
 * step in a shared string.
 */
#include "features/team_chat/widgets/team_chat_create_group_dialog.h"

#include "core/state/provider_scope.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_field_grid.h"
#include "features/team_chat/group_avatar_editor.h"
#include "features/team_chat/team_chat_conversations_controller.h"
#include "features/team_chat/widgets/team_chat_member_select.h"

#include <QLineEdit>
#include <QPushButton>

namespace oravela {

namespace {

// The arguments are taken by value so that the coroutine keeps its own copies while it is
// suspended; references could outlive what they point to. The task itself returns nothing, so the
// id is handed over through the shared string, which stays empty if the creation throws.
QCoro::Task<> createGroupInto(
    QString name, QList<qint64> memberIds, std::optional<QJsonObject> extra, std::shared_ptr<QString> created)
{
    QCoro::Task<QString> creating = readProvider(teamChatConversationsProvider).createGroup(name, memberIds, extra);
    auto awaitedCreated = co_await std::move(creating);
    *created = std::move(awaitedCreated);
}

} // namespace

TeamChatCreateGroupDialog::TeamChatCreateGroupDialog(QWidget* context)
    : AppFormDialog(context, QStringLiteral("Novo grupo"))
    , m_name(new QLineEdit)
    , m_avatar(new GroupAvatarEditor(std::nullopt, std::nullopt, std::nullopt))
    , m_members(new TeamChatMemberSelect)
    , m_create(makeFilledButton(QStringLiteral("Criar")))
{
    setObjectName(QStringLiteral("teamChatCreateGroupDialog"));
    m_name->setObjectName(QStringLiteral("teamChatGroupName"));
    fields()->addFullWidthField(new AppFieldFrame(QStringLiteral("Nome do grupo"), m_name));
    fields()->addFullWidthField(m_avatar);
    fields()->addFullWidthField(m_members);
    TeamChatConversationsController& conversations = readProvider(teamChatConversationsProvider);
    // Filled from what the controller already holds, then again at each change, so members that
    // arrive while the dialog is open appear too.
    m_members->setMembers(conversations.members());
    connect(&conversations, &Notifier::changed, this,
        [this] { m_members->setMembers(readProvider(teamChatConversationsProvider).members()); });
    connect(m_avatar, &GroupAvatarEditor::changed, this, [this](const QJsonObject& avatar) { m_avatarMap = avatar; });
    // The editor's signal reports only changes, so its starting avatar is fetched here. Without
    // this, a group created with the avatar untouched would be sent without it.
    m_avatarMap = m_avatar->avatar();
    connect(m_name, &QLineEdit::textChanged, this, &TeamChatCreateGroupDialog::redraw);

    QPushButton* cancel = makeTextButton(QStringLiteral("Cancelar"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_create, &QPushButton::clicked, this, &TeamChatCreateGroupDialog::create);
    setActions({ cancel, m_create });
    // redraw() reads this object, so nothing before this line may change the name or call
    // redraw().
    m_save = new SaveAction(this, m_create, QStringLiteral("Erro ao criar grupo"));
    m_save->setFailureNoticeType(AppNoticeType::info);
    m_save->lockWhileSaving({ cancel, m_name, m_avatar, m_members });
    connect(m_save, &SaveAction::savingChanged, this, &TeamChatCreateGroupDialog::redraw);
    connect(m_avatar, &GroupAvatarEditor::uploadingChanged, this, &TeamChatCreateGroupDialog::redraw);
    redraw();
    m_name->setFocus();
}

// The flag is shared, so a caller that keeps the pointer can still read it after the dialog is
// gone.
std::shared_ptr<const bool> TeamChatCreateGroupDialog::answerLost() const { return m_save->answerLost(); }

void TeamChatCreateGroupDialog::redraw()
{
    // A name of spaces alone trims to nothing and keeps the button off.
    m_create->setEnabled(!m_name->text().trimmed().isEmpty() && !m_save->isSaving() && !m_avatar->isUploading());
}

void TeamChatCreateGroupDialog::create()
{
    const QString name = m_name->text().trimmed();
    // A picture still uploading would be left out of the group.
    if (name.isEmpty() || m_save->isSaving() || m_avatar->isUploading())
        return;
    const QList<qint64> memberIds = m_members->selected();
    // An empty avatar is passed as no extra data at all, not as an empty object.
    const std::optional<QJsonObject> extra = m_avatarMap.isEmpty() ? std::nullopt : std::optional(m_avatarMap);
    auto created = std::make_shared<QString>();
    // The request works on copies of the name, members and avatar, so it does not touch the
    // dialog's fields. The second function reads the id the request has stored and closes the
    // dialog with it.
    m_save->runInPlace([name, memberIds, extra, created] { return createGroupInto(name, memberIds, extra, created); },
        [this, created] { closeWith(*created); });
}

} // namespace oravela

#include "moc_team_chat_create_group_dialog.cpp"
