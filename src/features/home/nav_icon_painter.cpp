/*
 * Translates the navigation enum into icon names and turns those names into pixmaps or icons in a
 * given colour. Both drawing functions go through the one name table, so an entry looks the same
 * wherever it is drawn. The value for no icon is caught before the registry is asked, and each
 * function answers it with its own kind of empty result.
 */
#include "features/home/nav_icon_painter.h"

#include "core/widgets/foundation/icon_registry.h"

namespace oravela {

// The names are lookup keys for the icon registry, so they must match it letter by letter. The
// switch has no default on purpose of checking: a compiler that warns about unhandled enum values
// can then point out a new NavIcon without a name.
QString navIconName(NavIcon icon)
{
    switch (icon) {
    case NavIcon::none:
        // An empty name stands for no icon; callers that use the name directly, as the sub
        // navigation's chips do, receive it as it is.
        return {};
    case NavIcon::dashboard:
        return QStringLiteral("dashboard");
    case NavIcon::reports:
        return QStringLiteral("bar_chart");
    case NavIcon::copilot:
        return QStringLiteral("auto_awesome");
    case NavIcon::patients:
        return QStringLiteral("people");
    case NavIcon::agenda:
        return QStringLiteral("calendar_month");
    case NavIcon::tasks:
        return QStringLiteral("check_box");
    case NavIcon::crm:
        return QStringLiteral("filter_alt");
    case NavIcon::network:
        return QStringLiteral("hub");
    case NavIcon::whatsapp:
        return QStringLiteral("chat");
    case NavIcon::automations:
        return QStringLiteral("bolt");
    case NavIcon::financial:
        return QStringLiteral("credit_card");
    case NavIcon::receipts:
        return QStringLiteral("receipt");
    case NavIcon::chargebacks:
        return QStringLiteral("error_outline");
    case NavIcon::fiscal:
        return QStringLiteral("request_quote");
    case NavIcon::referral:
        return QStringLiteral("redeem");
    case NavIcon::stock:
        return QStringLiteral("inventory_2");
    case NavIcon::timeClock:
        return QStringLiteral("punch_clock");
    case NavIcon::profile:
        return QStringLiteral("account_circle");
    case NavIcon::roadmap:
        return QStringLiteral("map");
    case NavIcon::platformAdmin:
        return QStringLiteral("verified_user");
    case NavIcon::settings:
        return QStringLiteral("settings");
    case NavIcon::lock:
        return QStringLiteral("lock");
    case NavIcon::logout:
        return QStringLiteral("logout");
    case NavIcon::tune:
        return QStringLiteral("tune");
    case NavIcon::collapse:
        return QStringLiteral("keyboard_double_arrow_left");
    case NavIcon::pin:
        return QStringLiteral("push_pin");
    case NavIcon::menu:
        return QStringLiteral("menu");
    case NavIcon::eyeOff:
        return QStringLiteral("visibility_off");
    case NavIcon::lockOpen:
        return QStringLiteral("lock_open");
    case NavIcon::clinic:
        return QStringLiteral("local_hospital");
    // Three entries have similar keys that are easy to mix up: team is "group", patients is
    // "people" and patientFunnel is "groups_2".
    case NavIcon::team:
        return QStringLiteral("group");
    case NavIcon::services:
        return QStringLiteral("medical_services");
    case NavIcon::documents:
        return QStringLiteral("description");
    case NavIcon::legal:
        return QStringLiteral("balance");
    case NavIcon::forms:
        return QStringLiteral("assignment");
    case NavIcon::payments:
        return QStringLiteral("paid");
    case NavIcon::signature:
        return QStringLiteral("draw");
    case NavIcon::integrations:
        return QStringLiteral("extension");
    case NavIcon::leadList:
        return QStringLiteral("list");
    case NavIcon::openRegistrations:
        return QStringLiteral("how_to_reg");
    case NavIcon::leadFunnel:
        return QStringLiteral("view_kanban");
    case NavIcon::patientFunnel:
        return QStringLiteral("groups_2");
    case NavIcon::insights:
        return QStringLiteral("insights");
    case NavIcon::adCampaigns:
        return QStringLiteral("campaign");
    case NavIcon::quickReplies:
        return QStringLiteral("quickreply");
    case NavIcon::conversations:
        return QStringLiteral("forum");
    case NavIcon::analytics:
        return QStringLiteral("analytics");
    case NavIcon::table:
        return QStringLiteral("table_chart");
    case NavIcon::building:
        return QStringLiteral("domain");
    case NavIcon::school:
        return QStringLiteral("school");
    }
    // Reached only by a value outside the cases above, which then counts as having no name.
    return {};
}

QPixmap navIconPixmap(NavIcon icon, const QColor& color, int size)
{
    // The empty result still has the requested size, so a caller can draw or measure it like any
    // other icon.
    if (icon == NavIcon::none) {
        QPixmap empty(size, size);
        // A new QPixmap holds undefined pixels until it is filled; without this, stray content
        // could show up where no icon belongs.
        empty.fill(Qt::transparent);
        return empty;
    }
    return iconPixmap(navIconName(icon), color, size);
}

// The size has no influence on the result. For no icon the QIcon is null, so isNull tells the two
// cases apart.
QIcon navIcon(NavIcon icon, const QColor& color, int)
{
    return icon == NavIcon::none ? QIcon() : themedIcon(navIconName(icon), color);
}

} // namespace oravela
