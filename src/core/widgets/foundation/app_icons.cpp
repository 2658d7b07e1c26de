/*
 * Turns an icon's meaning into a registry name, and that name into a pixmap or an icon in a given
 * colour. The switch in appIconName is the one place here where kinds and names meet; both drawing
 * functions go through it and leave the drawing to the icon registry. Callers can therefore keep
 * their AppIconKind when a different picture is chosen for it.
 */
#include "core/widgets/foundation/app_icons.h"

#include "core/widgets/foundation/icon_registry.h"

namespace oravela {

// The result is a literal that QStringLiteral lays out at compile time, so repeated calls allocate
// no string data. Nothing here checks that the registry has the name, so a new case needs one that
// the registry knows, spelled exactly alike.
QString appIconName(AppIconKind kind)
{
    // There is no default branch, so a compiler with switch warnings on can point out an
    // enumerator that was added without a name.
    switch (kind) {
    case AppIconKind::search:
        return QStringLiteral("search");
    case AppIconKind::close:
        return QStringLiteral("close");
    // dropDown and expandMore have different names, keyboard_arrow_down and expand_more, so
    // swapping one kind for the other asks the registry for another picture.
    case AppIconKind::dropDown:
        return QStringLiteral("keyboard_arrow_down");
    case AppIconKind::chevronLeft:
        return QStringLiteral("chevron_left");
    case AppIconKind::chevronRight:
        return QStringLiteral("chevron_right");
    case AppIconKind::expandLess:
        return QStringLiteral("expand_less");
    case AppIconKind::expandMore:
        return QStringLiteral("expand_more");
    case AppIconKind::settings:
        return QStringLiteral("settings");
    case AppIconKind::calendar:
        return QStringLiteral("event");
    case AppIconKind::clock:
        return QStringLiteral("schedule");
    case AppIconKind::check:
        return QStringLiteral("check");
    case AppIconKind::doneAll:
        return QStringLiteral("done_all");
    case AppIconKind::arrowUp:
        return QStringLiteral("arrow_upward");
    case AppIconKind::arrowDown:
        return QStringLiteral("arrow_downward");
    case AppIconKind::arrowForward:
        return QStringLiteral("arrow_forward");
    case AppIconKind::palette:
        return QStringLiteral("palette");
    case AppIconKind::tune:
        return QStringLiteral("tune");
    case AppIconKind::filterOff:
        return QStringLiteral("filter_alt_off");
    case AppIconKind::add:
        return QStringLiteral("add");
    case AppIconKind::personAdd:
        return QStringLiteral("person_add_alt");
    case AppIconKind::colorReset:
        return QStringLiteral("format_color_reset");
    case AppIconKind::errorOutline:
        return QStringLiteral("error_outline");
    case AppIconKind::copy:
        return QStringLiteral("content_copy");
    case AppIconKind::block:
        return QStringLiteral("block");
    case AppIconKind::image:
        return QStringLiteral("image");
    case AppIconKind::refresh:
        return QStringLiteral("refresh");
    case AppIconKind::mic:
        return QStringLiteral("mic");
    case AppIconKind::stop:
        return QStringLiteral("stop");
    case AppIconKind::remove:
        return QStringLiteral("remove");
    case AppIconKind::openInNew:
        return QStringLiteral("open_in_new");
    case AppIconKind::description:
        return QStringLiteral("description");
    case AppIconKind::playCircle:
        return QStringLiteral("play_circle");
    case AppIconKind::qrCode:
        return QStringLiteral("qr_code");
    case AppIconKind::send:
        return QStringLiteral("send");
    case AppIconKind::draw:
        return QStringLiteral("draw");
    case AppIconKind::requestQuote:
        return QStringLiteral("request_quote");
    case AppIconKind::assignment:
        return QStringLiteral("assignment");
    case AppIconKind::sell:
        return QStringLiteral("sell");
    case AppIconKind::biotech:
        return QStringLiteral("biotech");
    case AppIconKind::attachFile:
        return QStringLiteral("attach_file");
    case AppIconKind::trendingUp:
        return QStringLiteral("trending_up");
    case AppIconKind::trendingDown:
        return QStringLiteral("trending_down");
    case AppIconKind::autoAwesome:
        return QStringLiteral("auto_awesome");
    case AppIconKind::checklist:
        return QStringLiteral("checklist");
    case AppIconKind::edit:
        return QStringLiteral("edit");
    case AppIconKind::verified:
        return QStringLiteral("verified_user");
    case AppIconKind::robot:
        return QStringLiteral("smart_toy");
    case AppIconKind::person:
        return QStringLiteral("person");
    case AppIconKind::chat:
        return QStringLiteral("chat");
    case AppIconKind::handshake:
        return QStringLiteral("handshake");
    // Here the bare kind takes the outline name and the Filled kind the plain one. The shopping
    // bag and assignment pairs go the other way: their bare kind has the plain name and their
    // Outlined kind the outlined one.
    case AppIconKind::viewColumn:
        return QStringLiteral("view_column_outline");
    case AppIconKind::viewColumnFilled:
        return QStringLiteral("view_column");
    case AppIconKind::payments:
        return QStringLiteral("payments");
    case AppIconKind::pix:
        return QStringLiteral("pix");
    case AppIconKind::swap:
        return QStringLiteral("swap_horiz");
    case AppIconKind::history:
        return QStringLiteral("history");
    case AppIconKind::inventory:
        return QStringLiteral("inventory_2");
    case AppIconKind::camera:
        return QStringLiteral("photo_camera");
    case AppIconKind::receipt:
        return QStringLiteral("receipt");
    // The name can differ wholly from the kind: assessment gives bar_chart, building gives domain
    // and trash gives delete. When tracing a picture back to its users, look up its kind here
    // first.
    case AppIconKind::assessment:
        return QStringLiteral("bar_chart");
    case AppIconKind::upload:
        return QStringLiteral("upload");
    case AppIconKind::building:
        return QStringLiteral("domain");
    case AppIconKind::mail:
        return QStringLiteral("mail");
    case AppIconKind::trash:
        return QStringLiteral("delete");
    case AppIconKind::dateRange:
        return QStringLiteral("date_range");
    case AppIconKind::info:
        return QStringLiteral("info");
    case AppIconKind::filterAlt:
        return QStringLiteral("filter_alt");
    case AppIconKind::groups:
        return QStringLiteral("groups");
    case AppIconKind::personOutline:
        return QStringLiteral("person_outline");
    case AppIconKind::shoppingBag:
        return QStringLiteral("shopping_bag");
    case AppIconKind::shoppingBagOutlined:
        return QStringLiteral("shopping_bag_outlined");
    case AppIconKind::assignmentOutlined:
        return QStringLiteral("assignment_outlined");
    case AppIconKind::forwardToInbox:
        return QStringLiteral("forward_to_inbox");
    case AppIconKind::selectAll:
        return QStringLiteral("select_all");
    case AppIconKind::deselect:
        return QStringLiteral("deselect");
    // This kind has no Outlined in its name although the registry name does, so the spelling of a
    // kind doesn't tell which style is asked for.
    case AppIconKind::factCheck:
        return QStringLiteral("fact_check_outlined");
    case AppIconKind::archive:
        return QStringLiteral("archive");
    case AppIconKind::uploadFile:
        return QStringLiteral("upload_file");
    case AppIconKind::textFields:
        return QStringLiteral("text_fields");
    case AppIconKind::personSearch:
        return QStringLiteral("person_search");
    case AppIconKind::notes:
        return QStringLiteral("notes");
    }
    // Reached only by a value outside the listed cases, such as an integer cast to AppIconKind;
    // the result is then a null QString, for which isEmpty() is true.
    return {};
}

// Unlike in appIcon, the size counts here: it is handed on with the colour. A value without a case
// asks iconPixmap for an empty name.
QPixmap appIconPixmap(AppIconKind kind, const QColor& color, int size)
{
    return iconPixmap(appIconName(kind), color, size);
}

// The size is unnamed because it is not used: asking for 16 or for 24 makes the same themedIcon
// call, with the name and colour alone.
QIcon appIcon(AppIconKind kind, const QColor& color, int) { return themedIcon(appIconName(kind), color); }

} // namespace oravela
