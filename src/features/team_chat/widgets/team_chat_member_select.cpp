#include "features/team_chat/widgets/team_chat_member_select.h"

#include "core/theme/app_colors.h"
#include "core/utils/search_fold.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/network_image_cache.h"
#include "core/widgets/select/app_select_avatar.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

#include <utility>

namespace oravela {

namespace {

constexpr int avatarSize = 32;
constexpr int avatarUrlRole = Qt::UserRole + 1;

QIcon memberAvatar(const QString& name, const QString& avatarUrl, qreal ratio)
{
    QPixmap pixmap(QSize(avatarSize, avatarSize) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paintAvatar(painter, QRectF(0, 0, avatarSize, avatarSize), name, avatarUrl);
    return QIcon(pixmap);
}

} // namespace

TeamChatMemberSelect::TeamChatMemberSelect(QWidget* parent)
    : QWidget(parent)
    , m_search(new QLineEdit(this))
    , m_list(new QListWidget(this))
    , m_empty(new QLabel(QStringLiteral("Nenhum membro."), this))
{
    setObjectName(QStringLiteral("teamChatMemberSelect"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    m_search->setAccessibleName(QStringLiteral("Buscar membro"));
    m_search->addAction(QIcon(iconPixmap(u"search", appColors().inkMuted, 18)), QLineEdit::LeadingPosition);
    column->addWidget(new AppFieldFrame(QStringLiteral("Buscar membro"), m_search, this));
    m_list->setMaximumHeight(260);
    m_list->setIconSize(QSize(avatarSize, avatarSize));
    // A photo that arrives after the rows were made replaces its initials.
    if (NetworkImageCache* cache = currentImageCache())
        connect(cache, &NetworkImageCache::imageReady, this, &TeamChatMemberSelect::paintAvatars);
    m_list->setMinimumHeight(120);
    column->addWidget(m_list);
    m_empty->setTextFormat(Qt::PlainText);
    m_empty->setContentsMargins(12, 12, 12, 12);
    m_empty->setProperty("textRole", QStringLiteral("muted"));
    column->addWidget(m_empty);
    connect(m_search, &QLineEdit::textChanged, this, &TeamChatMemberSelect::refill);
    connect(m_list, &QListWidget::itemChanged, this, &TeamChatMemberSelect::itemChanged);
    refill();
}

void TeamChatMemberSelect::setMembers(const JsonList& members)
{
    // Every list poll hands the same members again; refilling would drop the reader's row and scroll.
    if (members == m_members)
        return;
    m_members = members;
    refill();
}

QList<qint64> TeamChatMemberSelect::selected() const
{
    QList<qint64> ids;
    for (const QJsonObject& member : m_members) {
        const std::optional<qint64> id = jsonIdAsInt(member.value(u"id"));
        if (id && m_selected.contains(*id) && !ids.contains(*id))
            ids.append(*id);
    }
    return ids;
}

void TeamChatMemberSelect::clearSelection()
{
    m_selected.clear();
    refill();
}

void TeamChatMemberSelect::setChosen(qint64 id, bool chosen)
{
    for (int row = 0; row < m_list->count(); ++row) {
        QListWidgetItem* item = m_list->item(row);
        if (item->data(Qt::UserRole).toLongLong() == id)
            item->setCheckState(chosen ? Qt::Checked : Qt::Unchecked);
    }
}

void TeamChatMemberSelect::refill()
{
    m_filling = true;
    m_list->clear();
    const QString query = foldSearchText(m_search->text());
    for (const QJsonObject& member : m_members) {
        const std::optional<qint64> id = jsonIdAsInt(member.value(u"id"));
        const QString name = readText(member, u"name");
        if (!id || !foldSearchText(name).contains(query))
            continue;
        const QString email = readText(member, u"email");
        // The e-mail, on a line of its own under the name, tells two people of the same name apart.
        const QString title = name.isEmpty() ? QStringLiteral("—") : name;
        auto* item = new QListWidgetItem(email.isEmpty() ? title : title + u'\n' + email, m_list);
        item->setData(Qt::AccessibleTextRole, title);
        item->setData(Qt::UserRole, *id);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(m_selected.contains(*id) ? Qt::Checked : Qt::Unchecked);
        item->setData(avatarUrlRole, readText(member, u"avatar_url"));
    }
    paintAvatars();
    m_list->setVisible(m_list->count() > 0);
    m_empty->setVisible(m_list->count() == 0);
    m_filling = false;
}

void TeamChatMemberSelect::paintAvatars()
{
    const bool filling = std::exchange(m_filling, true);
    for (int row = 0; row < m_list->count(); ++row) {
        QListWidgetItem* item = m_list->item(row);
        item->setIcon(memberAvatar(
            item->data(Qt::AccessibleTextRole).toString(), item->data(avatarUrlRole).toString(), devicePixelRatioF()));
    }
    m_filling = filling;
}

void TeamChatMemberSelect::itemChanged(QListWidgetItem* item)
{
    if (m_filling)
        return;
    const qint64 id = item->data(Qt::UserRole).toLongLong();
    if (item->checkState() == Qt::Checked)
        m_selected.insert(id);
    else
        m_selected.remove(id);
    Q_EMIT changed();
}

} // namespace oravela

#include "moc_team_chat_member_select.cpp"
