#include "core/theme/state/clinic_branding_notifier.h"

#include "core/state/provider_scope.h"

namespace oravela {

const Provider<ClinicBrandingNotifier> clinicBrandingProvider { "clinicBrandingProvider",
    [](ProviderScope& scope) {
        auto notifier = std::make_unique<ClinicBrandingNotifier>(organizationLoaderFor(scope));
        OrganizationSettingsNotifier::followSession(*notifier, scope);
        return notifier;
    } };

namespace {

// A text, or none for null/absent; a value of another type makes the whole answer unusable.
bool readOptionalText(const QJsonObject& organization, QStringView key, std::optional<QString>& out)
{
    const QJsonValue value = organization.value(key);
    if (value.isNull() || value.isUndefined()) {
        out.reset();
        return true;
    }
    if (!value.isString())
        return false;
    out = value.toString();
    return true;
}

} // namespace

ClinicBrandingNotifier::ClinicBrandingNotifier(OrganizationLoader loader, QObject* parent)
    : OrganizationSettingsNotifier(std::move(loader), parent)
{
}

void ClinicBrandingNotifier::reset() { setBranding({}); }

void ClinicBrandingNotifier::apply(const QJsonObject& organization)
{
    ClinicBranding next;
    if (readOptionalText(organization, u"logo_url", next.logoUrl)
        && readOptionalText(organization, u"icon_url", next.iconUrl)
        && readOptionalText(organization, u"wordmark_url", next.wordmarkUrl)
        && readOptionalText(organization, u"name", next.name))
        setBranding(std::move(next));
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
