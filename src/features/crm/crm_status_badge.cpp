/*
 * Turns a lead's status text into a label, a tone and an icon name, and builds the pill from them.
 * crmStatusLook holds the whole decision; the helpers above it only fill in for a missing look and
 * load the icon. The badge reads the status while it is being constructed and keeps no copy, so a
 * changed status needs a new badge.
 */
#include "features/crm/crm_status_badge.h"

#include "core/theme/app_colors.h"
#include "core/widgets/foundation/icon_registry.h"
#include "features/crm/crm_format.h"

namespace oravela {

namespace {

CrmStatusLook crmShownLook(const std::optional<QString>& status)
{
    // The base constructor wants a label and a tone even for a badge that stays hidden, so an
    // empty neutral look replaces a missing one.
    return crmStatusLook(status).value_or(CrmStatusLook { QString(), BadgeTone::neutral, QString() });
}

QIcon crmStatusIcon(const CrmStatusLook& look)
{
    if (look.icon.isEmpty())
        return {};
    return themedIcon(look.icon, badgeColors(look.tone).text);
}

} // namespace

std::optional<CrmStatusLook> crmStatusLook(const std::optional<QString>& status)
{
    // The presence test comes first because the comparison reads the optional's content.
    if (!status || *status == u"open")
        return std::nullopt;
    if (*status == u"won")
        return CrmStatusLook { crmStatusLabel(*status), BadgeTone::success, QStringLiteral("emoji_events") };
    if (*status == u"lost")
        return CrmStatusLook { crmStatusLabel(*status), BadgeTone::danger, QStringLiteral("cancel") };
    // A status the client does not know still shows, as an open one marked in red.
    return CrmStatusLook { crmStatusLabel(*status), BadgeTone::danger, QStringLiteral("radio_button_unchecked") };
}

CrmStatusBadge::CrmStatusBadge(const std::optional<QString>& status, QWidget* parent)
    : AppBadge(crmShownLook(status).label, crmShownLook(status).tone, crmStatusIcon(crmShownLook(status)), parent)
{
    setObjectName(QStringLiteral("crmStatusBadge"));
    // "won" shows the pill; "open" or no status hides it, whatever the fallback look handed to the
    // base.
    setVisible(crmStatusLook(status).has_value());
}

} // namespace oravela

#include "moc_crm_status_badge.cpp"
