#include "features/team_chat/widgets/team_chat_group_avatar.h"

#include "core/theme/hex_color.h"

namespace oravela {

const QList<GroupAvatarIcon>& groupAvatarIcons()
{
    // Keys without an icon of their own in the program's set take the nearest one it has.
    static const QList<GroupAvatarIcon> icons {
        { QStringLiteral("group"), QStringLiteral("group") },
        { QStringLiteral("work"), QStringLiteral("inventory_2") },
        { QStringLiteral("campaign"), QStringLiteral("campaign") },
        { QStringLiteral("favorite"), QStringLiteral("spa") },
        { QStringLiteral("star"), QStringLiteral("star_outline") },
        { QStringLiteral("bolt"), QStringLiteral("bolt") },
        { QStringLiteral("palette"), QStringLiteral("palette") },
        { QStringLiteral("medical"), QStringLiteral("medical_services") },
        { QStringLiteral("chat"), QStringLiteral("chat") },
        { QStringLiteral("celebration"), QStringLiteral("emoji_events") },
        { QStringLiteral("coffee"), QStringLiteral("restaurant") },
        { QStringLiteral("rocket"), QStringLiteral("trending_up") },
        { QStringLiteral("shield"), QStringLiteral("shield") },
        { QStringLiteral("flag"), QStringLiteral("flag") },
        { QStringLiteral("lightbulb"), QStringLiteral("psychology") },
        { QStringLiteral("money"), QStringLiteral("attach_money") },
    };
    return icons;
}

QString groupAvatarIconName(const QString& key)
{
    for (const GroupAvatarIcon& icon : groupAvatarIcons()) {
        if (icon.key == key)
            return icon.iconName;
    }
    return QStringLiteral("group");
}

QColor groupAvatarInk(const QColor& background)
{
    return relativeLuminance(background) > 0.6 ? QColor(Qt::black) : QColor(Qt::white);
}

} // namespace oravela
