/*
 * Holds the clinic's logo, icon, wordmark and name as read from the organisation settings. The
 * base class follows the session and calls reset or apply; both go through setBranding, which
 * notifies only on a real difference.
 */
#include "core/theme/state/clinic_branding_notifier.h"

#include "core/json/json_read.h"
#include "core/state/provider_scope.h"

namespace oravela {

const Provider<ClinicBrandingNotifier> clinicBrandingProvider { "clinicBrandingProvider",
    [](ProviderScope& scope) {
        auto notifier = std::make_unique<ClinicBrandingNotifier>(organizationLoaderFor(scope));
        // Called once the object is fully built, since following the session can lead to the
        // virtual reset and apply.
        OrganizationSettingsNotifier::followSession(*notifier, scope);
        return notifier;
    } };

namespace {

// A branding field holds a text or nothing (null or absent); a value of another type makes the whole
// answer unusable.
bool brandingFieldReadable(const QJsonObject& organization, QStringView key)
{
    const QJsonValue value = organization.value(key);
    return value.isString() || value.isNull() || value.isUndefined();
}

} // namespace

ClinicBrandingNotifier::ClinicBrandingNotifier(OrganizationLoader loader, QObject* parent)
    : OrganizationSettingsNotifier(std::move(loader), parent)
{
}

void ClinicBrandingNotifier::reset() { setBranding({}); }

void ClinicBrandingNotifier::apply(const QJsonObject& organization)
{
    const QStringView keys[] = { u"logo_url", u"icon_url", u"wordmark_url", u"name" };
    // All four fields are checked before any is taken, so the state never mixes old and new
    // values: a numeric "name" also keeps a valid new "logo_url" out.
    for (const QStringView key : keys) {
        if (!brandingFieldReadable(organization, key))
            return;
    }
    setBranding({ readOptionalText(organization, u"logo_url"), readOptionalText(organization, u"icon_url"),
        readOptionalText(organization, u"wordmark_url"), readOptionalText(organization, u"name") });
}

void ClinicBrandingNotifier::setBranding(ClinicBranding branding)
{
    if (branding == m_branding)
        return;
    m_branding = std::move(branding);
    notifyChanged();
}

} // namespace oravela

#include "moc_clinic_branding_notifier.cpp"
