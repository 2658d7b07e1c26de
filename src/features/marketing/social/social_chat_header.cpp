/*
 * Shows the selected conversation and passes its actions to SocialInboxState: button clicks and
 * menu choices call the state, whose current values are read again in refresh and when a menu
 * opens. The header does not listen to the state, so its owner must call refresh after a change.
 * Photos come through the image cache: initials are drawn first, and the cache's imageReady signal
 * leads to showArrivedPhoto, which redraws the icons that use that address. Only the latest menu
 * is tracked, in m_menu, which is cleared when that menu is destroyed.
 */
#include "features/marketing/social/social_chat_header.h"

#include "core/auth/auth_notifier.h"
#include "core/json/json_read.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/conversation/contact_avatar.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/network_image_cache.h"
#include "core/widgets/foundation/plain_button_text.h"
#include "features/marketing/models/social_inbox_rules.h"
#include "features/marketing/social/social_inbox_state.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace oravela {

namespace {

QPixmap socialMarkPixmap(const SocialChannelMeta& channel, int side)
{
    // Painted with twice the pixels per side and marked so, which keeps it sharp on dense screens:
    // side 36 gives a 72 pixel bitmap, still drawn in units of 36.
    const qreal ratio = 2.0;
    QPixmap pixmap(int(side * ratio), int(side * ratio));
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(socialToneColor(channel.tone));
    painter.drawEllipse(QRectF(0, 0, side, side));
    const int icon = side / 2;
    painter.drawPixmap(QPointF((side - icon) / 2.0, (side - icon) / 2.0), iconPixmap(channel.icon, Qt::white, icon));
    return pixmap;
}

QIcon socialInitialsIcon(const QString& label)
{
    const ContactAvatarColors colors = contactAvatarColors(label, true);
    // 40 pixels at ratio 2 make a 20 unit icon, so the rectangles and the font size below are in
    // those units.
    QPixmap pixmap(40, 40);
    pixmap.setDevicePixelRatio(2.0);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colors.background);
    painter.drawEllipse(QRectF(0, 0, 20, 20));
    QFont font = painter.font();
    font.setPixelSize(8);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(colors.foreground);
    painter.drawText(QRectF(0, 0, 20, 20), Qt::AlignCenter, initialsForLabel(label));
    return QIcon(pixmap);
}

// The person's photo once it has arrived, else the initials; the photo is asked for once.
QIcon socialPersonIcon(const QString& label, const QString& photoUrl)
{
    const QUrl url = photoUrl.trimmed().isEmpty() ? QUrl() : QUrl(photoUrl.trimmed());
    NetworkImageCache* cache = url.isEmpty() ? nullptr : currentImageCache();
    // Three answers are possible: nothing yet, which asks the cache for the photo; a null image,
    // which gives the initials without another request; or a picture to draw.
    const std::optional<QImage> image = cache ? cache->imageFor(url) : std::nullopt;
    if (!image) {
        if (cache)
            cache->request(url);
        return socialInitialsIcon(label);
    }
    if (image->isNull())
        return socialInitialsIcon(label);
    QPixmap pixmap(40, 40);
    pixmap.setDevicePixelRatio(2.0);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addEllipse(QRectF(0, 0, 20, 20));
    painter.setClipPath(clip);
    painter.drawImage(
        QRectF(0, 0, 20, 20), image->scaled(QSize(40, 40), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation));
    return QIcon(pixmap);
}

} // namespace

// m_badgeFlow is built on m_badges, so m_badges has to stay declared before it in the class:
// members are initialised in declaration order.
SocialChatHeader::SocialChatHeader(SocialInboxState& state, QWidget* parent)
    : QWidget(parent)
    , m_state(state)
    , m_back(new AppIconButton(AppIconKind::chevronLeft, QStringLiteral("Voltar"), this, 20, 36))
    , m_mark(new QLabel(this))
    , m_title(new ElidedLabel(QString(), this))
    , m_channel(new ElidedLabel(QString(), this))
    , m_assign(new AppIconButton(AppIconKind::person, QStringLiteral("Responsável"), this, 20, 36))
    , m_tag(new AppIconButton(AppIconKind::person, QStringLiteral("Tags"), this, 20, 36))
    , m_status(new AppIconButton(AppIconKind::refresh, QString(), this, 20, 36))
    , m_badges(new QWidget(this))
    , m_badgeFlow(new FlowLayout(m_badges, 6, 4))
{
    setObjectName(QStringLiteral("socialChatHeader"));
    m_tag->setIconName(QStringLiteral("sell"));
    m_back->setIconName(QStringLiteral("arrow_back"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 8, 12, 8);
    column->setSpacing(6);
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    row->addWidget(m_back);
    row->addWidget(m_mark);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(0);
    QFont titleFont = m_title->font();
    titleFont.setPixelSize(15);
    titleFont.setWeight(QFont::DemiBold);
    m_title->setFont(titleFont);
    m_channel->setColor(appColors().inkMuted);
    titles->addWidget(m_title);
    titles->addWidget(m_channel);
    row->addLayout(titles, 1);
    row->addWidget(m_assign);
    row->addWidget(m_tag);
    row->addWidget(m_status);
    column->addLayout(row);
    m_badgeFlow->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_badges);
    m_back->setVisible(false);
    connect(m_back, &QAbstractButton::clicked, this, [this] { m_state.clearSelection(); });
    connect(m_assign, &QAbstractButton::clicked, this, &SocialChatHeader::openAssignMenu);
    connect(m_tag, &QAbstractButton::clicked, this, &SocialChatHeader::openTagMenu);
    connect(m_status, &QAbstractButton::clicked, this, [this] { m_state.toggleStatus(); });
    if (NetworkImageCache* cache = currentImageCache())
        connect(cache, &NetworkImageCache::imageReady, this, &SocialChatHeader::showArrivedPhoto);
}

// A photo that arrived replaces the initials of the assignee's pill and of the open menu's entries.
void SocialChatHeader::showArrivedPhoto(const QUrl& url)
{
    const QJsonObject assignee = readMap(m_state.selected().value_or(QJsonObject()), u"assignee");
    // Trimmed the same way as in socialPersonIcon, so that the address compares equal to the one
    // requested there.
    if (QUrl(readText(assignee, u"avatar_url").trimmed()) == url)
        rebuildBadges(m_state.selected().value_or(QJsonObject()));
    if (!m_menu)
        return;
    for (QAction* action : m_menu->actions()) {
        // The address and label were stored on the entry by openAssignMenu; entries without a
        // photo, such as the one that removes the assignment, are passed over.
        const QString photo = action->property("photoUrl").toString();
        if (!photo.isEmpty() && QUrl(photo.trimmed()) == url)
            action->setIcon(socialPersonIcon(action->property("avatarLabel").toString(), photo));
    }
}

void SocialChatHeader::setCompact(bool compact) { m_back->setVisible(compact); }

void SocialChatHeader::refresh()
{
    // With no selection an empty object stands in, so the rest runs without a separate branch.
    const QJsonObject conversation = m_state.selected().value_or(QJsonObject());
    const SocialChannelMeta channel = socialChannelMeta(readText(conversation, u"channel"));
    // m_mark is declared as a plain QWidget; the cast holds because the constructor makes it a
    // QLabel.
    static_cast<QLabel*>(m_mark)->setPixmap(socialMarkPixmap(channel, 36));
    m_title->setText(socialConversationTitle(conversation));
    m_channel->setText(channel.label);
    const bool assigned = conversation.value(u"assignee").isObject();
    m_assign->setIconColor(assigned ? appColors().sage700 : appColors().inkMuted);
    // The button shows what a click would do, not the present state: an open conversation offers
    // to close, and any other status offers to reopen.
    const bool open = readText(conversation, u"status") == u"open";
    m_status->setIconName(open ? QStringLiteral("check_circle") : QStringLiteral("refresh"));
    m_status->setToolTip(open ? QStringLiteral("Fechar conversa") : QStringLiteral("Reabrir conversa"));
    rebuildBadges(conversation);
}

void SocialChatHeader::rebuildBadges(const QJsonObject& conversation)
{
    // takeAt hands over the layout item only, and deleting that does not delete its widget, so
    // both go. Clearing first lets this be called repeatedly without doubled badges.
    while (QLayoutItem* item = m_badgeFlow->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const JsonList tags = readList(conversation, u"tags");
    const bool assigned = conversation.value(u"assignee").isObject();
    // An empty row is hidden so it leaves no gap under the titles.
    m_badges->setVisible(assigned || !tags.isEmpty());
    if (assigned) {
        const QJsonObject assignee = readMap(conversation, u"assignee");
        const QString name = readText(assignee, u"name", QStringLiteral("Responsável"));
        auto* pill
            = new AppBadge(name, BadgeTone::sage, socialPersonIcon(name, readText(assignee, u"avatar_url")), m_badges);
        pill->setObjectName(QStringLiteral("socialAssigneePill"));
        m_badgeFlow->addWidget(pill);
    }
    for (const QJsonObject& tag : tags)
        m_badgeFlow->addWidget(new AppBadge(readText(tag, u"name"), socialTagTone(tag.value(u"color")),
            themedIcon(u"sell", socialToneColor(socialTagTone(tag.value(u"color")))), m_badges));
    // Badges made while the row is already on screen start hidden, so they are shown explicitly.
    for (AppBadge* badge : m_badges->findChildren<AppBadge*>(QString(), Qt::FindDirectChildrenOnly))
        badge->show();
}

void SocialChatHeader::popup(QMenu* menu, QWidget* under)
{
    if (m_menu)
        m_menu->close();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    m_menu = menu;
    // A closed menu is deleted later, from the event loop, when m_menu may already hold its
    // successor. Comparing the pointers keeps the old menu's end from clearing the new one.
    connect(menu, &QObject::destroyed, this, [this, menu] {
        if (m_menu == menu)
            m_menu = nullptr;
    });
    // Returns at once, unlike exec, so the menu must live on the heap and its actions must capture
    // their values by copy.
    menu->popup(under->mapToGlobal(QPoint(0, under->height())));
}

void SocialChatHeader::openAssignMenu()
{
    auto* menu = new QMenu(this);
    const std::optional<QJsonObject> user = readProvider(authProvider).user();
    // The signed-in user gets the first entry, and only when an id can be read.
    if (const std::optional<qint64> me = socialUserId(user)) {
        const QString name = readText(user.value_or(QJsonObject()), u"name");
        const QString initials = name.isEmpty() ? QStringLiteral("Atribuir a mim") : name;
        const QString photo = readText(user.value_or(QJsonObject()), u"avatar_url");
        QAction* mine = menu->addAction(socialPersonIcon(initials, photo), QStringLiteral("Atribuir a mim"), this,
            [this, id = *me] { m_state.assign(id); });
        mine->setProperty("photoUrl", photo);
        mine->setProperty("avatarLabel", initials);
    }
    for (const QJsonObject& member : m_state.members()) {
        // The label falls back from name to e-mail to a dash, and blank text counts as missing at
        // each step, so no entry is left without a visible label.
        QString label = readText(member, u"name");
        if (label.trimmed().isEmpty())
            label = readText(member, u"email", QStringLiteral("—"));
        if (label.trimmed().isEmpty())
            label = QStringLiteral("—");
        const std::optional<qint64> id = jsonIdAsInt(member.value(u"id"));
        const QString photo = readText(member, u"avatar_url");
        // A member without a readable id is still listed, but choosing it does nothing.
        QAction* entry = menu->addAction(socialPersonIcon(label, photo), label, this, [this, id] {
            if (id)
                m_state.assign(*id);
        });
        entry->setProperty("photoUrl", photo);
        entry->setProperty("avatarLabel", label);
    }
    QAction* unassign = menu->addAction(themedIcon(u"person_off", appColors().inkMuted),
        QStringLiteral("Remover atribuição"), this, [this] { m_state.assign(std::nullopt); });
    unassign->setProperty("iconName", QStringLiteral("person_off"));
    popup(menu, m_assign);
}

void SocialChatHeader::openTagMenu()
{
    auto* menu = new QMenu(this);
    if (m_state.tags().isEmpty())
        menu->addAction(QStringLiteral("Nenhuma tag — gerencie no topo"))->setEnabled(false);
    const JsonList held = readList(m_state.selected().value_or(QJsonObject()), u"tags");
    for (const QJsonObject& tag : m_state.tags()) {
        const QString id = jsonIdAsString(tag.value(u"id")).value_or(QString());
        // Ids are compared as text. A held tag without an id yields no value, which does not equal
        // the empty string, so it ticks nothing.
        const bool has = std::any_of(held.cbegin(), held.cend(),
            [&id](const QJsonObject& one) { return jsonIdAsString(one.value(u"id")) == id; });
        QAction* action
            = menu->addAction(plainButtonText(readText(tag, u"name")), this, [this, tag] { m_state.toggleTag(tag); });
        action->setCheckable(true);
        // Only a user's choice runs toggleTag: setChecked emits toggled, while the action is
        // connected through triggered.
        action->setChecked(has);
        // Disabled while a change of this tag is under way, so a second click cannot send it
        // again.
        action->setEnabled(!m_state.isChangingTag(id));
    }
    popup(menu, m_tag);
}

} // namespace oravela

#include "moc_social_chat_header.cpp"
