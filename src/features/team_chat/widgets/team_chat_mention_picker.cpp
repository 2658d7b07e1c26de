#include "features/team_chat/widgets/team_chat_mention_picker.h"

#include "features/team_chat/widgets/team_chat_avatar_painter.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QPainter>
#include <QVBoxLayout>

namespace oravela {

namespace {

constexpr int mentionAvatarSize = 28;
constexpr int mentionRowHeight = 36;
constexpr int mentionPickerMaxHeight = 220;

QIcon mentionAvatar(const QJsonObject& member)
{
    TeamChatConversation face;
    face.type = QStringLiteral("direct");
    face.participants.append(TeamChatParticipant::fromJson(member));
    QPixmap pixmap(mentionAvatarSize * 2, mentionAvatarSize * 2);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    TeamChatAvatarPainter avatars;
    avatars.paint(painter, QRectF(0, 0, mentionAvatarSize, mentionAvatarSize), face, std::nullopt);
    return QIcon(pixmap);
}

} // namespace

TeamChatMentionPicker::TeamChatMentionPicker(QWidget* parent)
    : QWidget(parent)
    , m_list(new QListWidget(this))
{
    setObjectName(QStringLiteral("teamChatMentionPicker"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setIconSize(QSize(mentionAvatarSize, mentionAvatarSize));
    // Reached by Tab only: a click leaves the keyboard in the composer.
    m_list->setFocusPolicy(Qt::TabFocus);
    m_list->installEventFilter(this);
    column->addWidget(m_list);
    connect(m_list, &QListWidget::itemClicked, this,
        [this](QListWidgetItem* item) { Q_EMIT picked(item->text(), item->data(Qt::UserRole).toLongLong()); });
    hide();
}

void TeamChatMentionPicker::showMembers(const JsonList& members)
{
    m_list->clear();
    for (const QJsonObject& member : members) {
        const QString name = readText(member, u"name");
        auto* item = new QListWidgetItem(mentionAvatar(member), name.isEmpty() ? QStringLiteral("—") : name, m_list);
        // A fractional id is cut to its whole part.
        item->setData(Qt::UserRole, jsonWholePart(member.value(u"id")).value_or(0));
        item->setSizeHint(QSize(0, mentionRowHeight));
    }
    setFixedHeight(std::min(mentionPickerMaxHeight, int(members.size()) * mentionRowHeight + 4));
    setVisible(!members.isEmpty());
}

bool TeamChatMentionPicker::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const int key = static_cast<const QKeyEvent*>(event)->key();
        QListWidgetItem* current = m_list->currentItem();
        if (current && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
            Q_EMIT picked(current->text(), current->data(Qt::UserRole).toLongLong());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

QStringList TeamChatMentionPicker::names() const
{
    QStringList names;
    for (int row = 0; row < m_list->count(); ++row)
        names.append(m_list->item(row)->text());
    return names;
}

bool TeamChatMentionPicker::pick(const QString& name)
{
    const QList<QListWidgetItem*> found = m_list->findItems(name, Qt::MatchExactly);
    if (found.isEmpty())
        return false;
    Q_EMIT picked(found.first()->text(), found.first()->data(Qt::UserRole).toLongLong());
    return true;
}

} // namespace oravela

#include "moc_team_chat_mention_picker.cpp"
