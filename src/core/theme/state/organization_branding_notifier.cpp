/*
 * Keeps the organisation's accent preset and welcome message, fed by the session-following base
 * class or directly by a message just saved. Either way the value passes through setBranding, so
 * listeners hear only of real changes.
 */
#include "core/theme/state/organization_branding_notifier.h"

#include "core/state/provider_scope.h"

namespace oravela {

const Provider<OrganizationBrandingNotifier> accentPresetProvider { "accentPresetProvider",
    [](ProviderScope& scope) {
        auto notifier = std::make_unique<OrganizationBrandingNotifier>(organizationLoaderFor(scope));
        OrganizationSettingsNotifier::followSession(*notifier, scope);
        return notifier;
    } };

OrganizationBrandingNotifier::OrganizationBrandingNotifier(OrganizationLoader loader, QObject* parent)
    : OrganizationSettingsNotifier(std::move(loader), parent)
{
}

void OrganizationBrandingNotifier::reset() { setBranding({}); }

void OrganizationBrandingNotifier::setWelcomeMessage(const QString& message)
{
    // Must come with the new message: a load started before the save could otherwise finish later
    // and put the old text back.
    setAsideLoadsInFlight();
    setBranding({ AccentPreset::sage, message });
}

void OrganizationBrandingNotifier::apply(const QJsonObject& organization)
{
    // A missing or wrongly typed "settings" or "branding" object keeps the current state. Only
    // inside a valid "branding" does an absent or null message mean an empty one.
    const QJsonValue settings = organization.value(u"settings");
    if (!settings.isObject())
        return;
    const QJsonValue branding = settings.toObject().value(u"branding");
    if (!branding.isObject())
        return;
    const QJsonValue message = branding.toObject().value(u"welcome_message");
    if (message.isNull() || message.isUndefined())
        setBranding({ AccentPreset::sage, QString() });
    else if (message.isString())
        setBranding({ AccentPreset::sage, message.toString() });
}

void OrganizationBrandingNotifier::setBranding(OrganizationBranding branding)
{
    if (branding == m_branding)
        return;
    m_branding = std::move(branding);
    notifyChanged();
}

} // namespace oravela

#include "moc_organization_branding_notifier.cpp"
