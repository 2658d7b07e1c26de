/*
 * Holds the icons a group avatar can have and the rules for drawing them: which registry icon a
 * key stands for, and whether black or white ink goes on a ground. The avatar painter uses both
 * when a group has an icon but no picture.
 */
#include "features/team_chat/widgets/team_chat_group_avatar.h"

#include "core/theme/hex_color.h"

namespace oravela {

const QList<GroupAvatarIcon>& groupAvatarIcons()
{
    // Built once at the first call, so the returned reference stays valid. The first text is the
    // key a group carries, the second the icon's name in the registry, and they may differ: "work"
    // is drawn as "work_outline". Changing a key would turn groups that carry it to the fallback
    // icon.
    static const QList<GroupAvatarIcon> icons {
        { QStringLiteral("group"), QStringLiteral("group") },
        { QStringLiteral("work"), QStringLiteral("work_outline") },
        { QStringLiteral("campaign"), QStringLiteral("campaign_outlined") },
        { QStringLiteral("favorite"), QStringLiteral("favorite_border") },
        { QStringLiteral("star"), QStringLiteral("star_border") },
        { QStringLiteral("bolt"), QStringLiteral("bolt") },
        { QStringLiteral("palette"), QStringLiteral("palette_outlined") },
        { QStringLiteral("medical"), QStringLiteral("medical_services_outlined") },
        { QStringLiteral("chat"), QStringLiteral("chat_bubble_outline") },
        { QStringLiteral("celebration"), QStringLiteral("celebration_outlined") },
        { QStringLiteral("coffee"), QStringLiteral("coffee_outlined") },
        { QStringLiteral("rocket"), QStringLiteral("rocket_launch_outlined") },
        { QStringLiteral("shield"), QStringLiteral("shield_outlined") },
        { QStringLiteral("flag"), QStringLiteral("flag_outlined") },
        { QStringLiteral("lightbulb"), QStringLiteral("lightbulb_outline") },
        { QStringLiteral("money"), QStringLiteral("attach_money") },
    };
    return icons;
}

QString groupAvatarIconName(const QString& key)
{
    // The match is exact, including case: "coffee" gives "coffee_outlined", while "Coffee" or an
    // unknown key falls through to the group symbol.
    for (const GroupAvatarIcon& icon : groupAvatarIcons()) {
        if (icon.key == key)
            return icon.iconName;
    }
    return QStringLiteral("group");
}

QColor groupAvatarInk(const QColor& background)
{
    // Only grounds brighter than 0.6 get black ink; one at exactly 0.6 still gets white.
    return relativeLuminance(background) > 0.6 ? QColor(Qt::black) : QColor(Qt::white);
}

} // namespace oravela
