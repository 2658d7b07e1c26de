/*
 * Keeps the accent preset and welcome message in step with the session. A session change reaches
 * setUser, which clears the branding and, for another user or clinic, starts a load whose answer
 * goes to apply. Session changes, loaded answers and a message saved by the user all end in
 * setBranding, which stores the value and tells listeners.
 */
#include "core/theme/organization_branding_notifier.h"

#include "core/state/provider_scope.h"
#include "core/state/while_alive.h"

namespace oravela {

const Provider<OrganizationBrandingNotifier> accentPresetProvider{
    "accentPresetProvider",
    [](ProviderScope& scope) {
        auto notifier = std::make_unique<OrganizationBrandingNotifier>(organizationLoaderFor(scope));
        followSessionUser(scope, notifier.get(),
                          [branding = notifier.get()](std::optional<QJsonObject> user) { branding->setUser(std::move(user)); });
        return notifier;
    }};

OrganizationBrandingNotifier::OrganizationBrandingNotifier(OrganizationLoader loader, QObject* parent)
    : Notifier(parent)
    , m_loader(std::move(loader))
{
}

void OrganizationBrandingNotifier::setUser(std::optional<QJsonObject> user)
{
    // The move is judged before m_user is overwritten, because it needs both maps. Logging out
    // user 7 also gives otherScope, as the id goes from "7" to none; load then returns at once for
    // lack of a user.
    const SessionMove move = sessionMove(m_user, user);
    m_user = std::move(user);
    if (move == SessionMove::sameScope)
        return;
    setBranding({});
    if (move == SessionMove::otherScope)
        load();
}

void OrganizationBrandingNotifier::setWelcomeMessage(const QString& message)
{
    setBranding({AccentPreset::sage, message});
}

void OrganizationBrandingNotifier::load()
{
    if (!m_user)
        return;
    // Loads may overlap on quick clinic switches; the last one to finish wins.
    whileAlive(
        this, m_loader(), [this](const QJsonObject& organization) { apply(organization); },
        [](std::exception_ptr) { /* the branding stays as it is; nothing to tell the user */ });
}

void OrganizationBrandingNotifier::apply(const QJsonObject& organization)
{
    const QJsonValue settings = organization.value(u"settings");
    if (!settings.isObject())
        return;
    const QJsonValue branding = settings.toObject().value(u"branding");
    if (!branding.isObject())
        return;
    const QJsonValue message = branding.toObject().value(u"welcome_message");
    // An absent or null message clears the text, while a message of another type, such as a
    // number, leaves the branding untouched.
    if (message.isNull() || message.isUndefined())
        setBranding({AccentPreset::sage, QString()});
    else if (message.isString())
        setBranding({AccentPreset::sage, message.toString()});
}

void OrganizationBrandingNotifier::setBranding(OrganizationBranding branding)
{
    if (branding == m_branding)
        return;
    m_branding = std::move(branding);
    notifyChanged();
}

} // namespace oravela
