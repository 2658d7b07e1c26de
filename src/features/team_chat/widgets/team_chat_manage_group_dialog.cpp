#include "features/team_chat/widgets/team_chat_manage_group_dialog.h"

#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/notices/app_notice.h"
#include "features/team_chat/group_avatar_editor.h"
#include "features/team_chat/team_chat_conversations_controller.h"
#include "features/team_chat/widgets/team_chat_avatar_view.h"
#include "features/team_chat/widgets/team_chat_member_select.h"

#include <QHBoxLayout>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QStringList>
#include <QVBoxLayout>

namespace oravela {

namespace {

QLabel* manageHeading(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setProperty("textRole", QStringLiteral("titleSmall"));
    return label;
}

QWidget* alignedRight(QWidget* button)
{
    auto* holder = new QWidget;
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch();
    row->addWidget(button);
    return holder;
}

} // namespace

TeamChatManageGroupDialog::TeamChatManageGroupDialog(QWidget* context, QString conversationId)
    : AppFormDialog(context, QStringLiteral("Gerenciar grupo"), { .requestedWidth = 460 })
    , m_conversationId(std::move(conversationId))
    , m_name(new QLineEdit)
    , m_saveName(makeTonalButton(QStringLiteral("Salvar")))
    , m_participants(new QWidget)
    , m_participantRows(new QVBoxLayout(m_participants))
    , m_addSection(new QWidget)
    , m_candidates(new TeamChatMemberSelect)
    , m_add(makeTonalButton(QStringLiteral("Adicionar")))
    , m_leave(makeTextButton(QStringLiteral("Sair do grupo")))
    , m_done(makeFilledButton(QStringLiteral("Concluído")))
{
    setObjectName(QStringLiteral("teamChatManageGroupDialog"));
    const std::optional<TeamChatConversation> group
        = readProvider(teamChatConversationsProvider).byId(m_conversationId);
    m_avatar = new GroupAvatarEditor(group ? group->avatarUrl : std::nullopt, group ? group->avatarIcon : std::nullopt,
        group ? group->avatarColor : std::nullopt);
    m_avatarMap = m_avatar->avatar();
    connect(m_avatar, &GroupAvatarEditor::changed, this, [this](const QJsonObject& avatar) { m_avatarMap = avatar; });
    fields()->addFullWidthField(m_avatar);
    m_name->setObjectName(QStringLiteral("teamChatGroupName"));
    fields()->addFullWidthField(new AppFieldFrame(QStringLiteral("Nome"), m_name));
    fields()->addFullWidthField(alignedRight(m_saveName));
    fields()->addFullWidthField(manageHeading(QStringLiteral("Membros"), nullptr));
    m_participantRows->setContentsMargins(0, 0, 0, 0);
    m_participantRows->setSpacing(2);
    m_participants->setObjectName(QStringLiteral("teamChatGroupMembers"));
    fields()->addFullWidthField(m_participants);
    auto* addColumn = new QVBoxLayout(m_addSection);
    addColumn->setContentsMargins(0, 12, 0, 0);
    addColumn->addWidget(manageHeading(QStringLiteral("Adicionar membros"), m_addSection));
    addColumn->addWidget(m_candidates);
    addColumn->addWidget(alignedRight(m_add));
    fields()->addFullWidthField(m_addSection);
    setActions({ m_leave, m_done });

    connect(m_avatar, &GroupAvatarEditor::uploadingChanged, this, &TeamChatManageGroupDialog::redraw);
    connect(m_name, &QLineEdit::textChanged, this, &TeamChatManageGroupDialog::redraw);
    connect(m_saveName, &QPushButton::clicked, this, [this] {
        if (!canSaveName())
            return;
        const std::optional<QJsonObject> extra = m_avatarMap.isEmpty() ? std::nullopt : std::optional(m_avatarMap);
        const QString name = m_name->text().trimmed();
        const QString id = m_conversationId;
        const QString avatar = QString::fromUtf8(QJsonDocument(m_avatarMap).toJson(QJsonDocument::Compact));
        run({ QStringLiteral("save"), id, name, avatar },
            [id, extra, name] { return readProvider(teamChatConversationsProvider).updateGroup(id, extra, name); });
    });
    connect(m_add, &QPushButton::clicked, this, [this] {
        const QList<qint64> ids = m_candidates->selected();
        const QString id = m_conversationId;
        QStringList what { QStringLiteral("add"), id };
        for (const qint64 member : ids)
            what.append(QString::number(member));
        run(
            what, [id, ids] { return readProvider(teamChatConversationsProvider).addMembers(id, ids); },
            [this] { m_candidates->clearSelection(); });
    });
    connect(m_leave, &QPushButton::clicked, this, [this] {
        const QString id = m_conversationId;
        run(
            { QStringLiteral("leave"), id },
            [id] { return readProvider(teamChatConversationsProvider).leaveGroup(id); }, [this] { accept(); });
    });
    connect(m_done, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_candidates, &TeamChatMemberSelect::changed, this, &TeamChatManageGroupDialog::redraw);
    connect(&readProvider(teamChatConversationsProvider), &Notifier::changed, this, &TeamChatManageGroupDialog::follow);
    follow();
}

void TeamChatManageGroupDialog::follow()
{
    const TeamChatConversationsController& conversations = readProvider(teamChatConversationsProvider);
    const std::optional<TeamChatConversation> group = conversations.byId(m_conversationId);
    if (!group) {
        // Left, removed or deleted: nothing is left to manage.
        if (!m_closing) {
            m_closing = true;
            QMetaObject::invokeMethod(this, &QDialog::accept, Qt::QueuedConnection);
        }
        return;
    }
    if (!m_nameLoaded) {
        m_nameLoaded = true;
        m_name->setText(group->name);
    }
    QSet<qint64> inGroup;
    for (const TeamChatParticipant& participant : group->participants)
        inGroup.insert(participant.id);
    JsonList candidates;
    for (const QJsonObject& member : conversations.members()) {
        const std::optional<qint64> id = jsonIdAsInt(member.value(u"id"));
        if (id && !inGroup.contains(*id))
            candidates.append(member);
    }
    m_candidates->setMembers(candidates);
    m_addSection->setVisible(!candidates.isEmpty());
    rebuildParticipants();
    redraw();
}

void TeamChatManageGroupDialog::rebuildParticipants()
{
    const std::optional<TeamChatConversation> group
        = readProvider(teamChatConversationsProvider).byId(m_conversationId);
    const QList<TeamChatParticipant> participants = group ? group->participants : QList<TeamChatParticipant>();
    // The rows stay while the members are the same, so a poll leaves the focus where the user put it.
    if (participants == m_shownParticipants)
        return;
    m_shownParticipants = participants;
    while (QLayoutItem* item = m_participantRows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const TeamChatParticipant& participant : participants) {
        auto* line = new QWidget(m_participants);
        line->setObjectName(QStringLiteral("teamChatGroupMember"));
        auto* row = new QHBoxLayout(line);
        row->setContentsMargins(0, 2, 0, 2);
        auto* avatar = new TeamChatAvatarView(32, line);
        TeamChatConversation face;
        face.type = QStringLiteral("direct");
        face.participants = { participant };
        avatar->setConversation(face);
        row->addWidget(avatar);
        auto* texts = new QVBoxLayout;
        auto* name = new QLabel(participant.name, line);
        name->setTextFormat(Qt::PlainText);
        texts->addWidget(name);
        if (!participant.email.value_or(QString()).isEmpty()) {
            auto* email = new QLabel(*participant.email, line);
            email->setTextFormat(Qt::PlainText);
            email->setProperty("textRole", QStringLiteral("caption"));
            texts->addWidget(email);
        }
        row->addLayout(texts, 1);
        auto* remove = new AppIconButton(AppIconKind::remove, QStringLiteral("Remover"), line, 20, 32);
        remove->setIconName(QStringLiteral("person_remove"));
        remove->setEnabled(!m_busy);
        const qint64 userId = participant.id;
        connect(remove, &AppIconButton::clicked, this, [this, userId] {
            const QString id = m_conversationId;
            run({ QStringLiteral("remove"), id, QString::number(userId) },
                [id, userId] { return readProvider(teamChatConversationsProvider).removeMember(id, userId); });
        });
        row->addWidget(remove);
        m_participantRows->addWidget(line);
    }
}

// A group keeps a name, and a picture still uploading would be left out of the update.
bool TeamChatManageGroupDialog::canSaveName() const
{
    return !m_busy && !m_avatar->isUploading() && !m_name->text().trimmed().isEmpty();
}

void TeamChatManageGroupDialog::redraw()
{
    m_saveName->setEnabled(canSaveName());
    m_leave->setEnabled(!m_busy);
    m_done->setEnabled(!m_busy);
    m_add->setEnabled(!m_busy && !m_candidates->selected().isEmpty());
    for (AppIconButton* remove : m_participants->findChildren<AppIconButton*>())
        remove->setEnabled(!m_busy);
}

void TeamChatManageGroupDialog::run(
    const QStringList& what, std::function<QCoro::Task<void>()> action, std::function<void()> after)
{
    if (m_busy)
        return;
    m_busy = true;
    redraw();
    whileAlive(
        this, m_sends.send<void>(unansweredSendContent(what), std::move(action)),
        [this, after] {
            m_busy = false;
            // Emptied selection first, so "Adicionar" is drawn for what is left to add.
            if (after)
                after();
            redraw();
        },
        [this](std::exception_ptr error) {
            m_busy = false;
            if (isOutcomeUnknown(error))
                *m_answerLost = true;
            redraw();
            AppNotice::info(this, errorNotice(QStringLiteral("Erro"), error));
        });
}

} // namespace oravela

#include "moc_team_chat_manage_group_dialog.cpp"
