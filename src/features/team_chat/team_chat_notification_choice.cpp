/*
 * Ties the preferences object to the signed-in identity: each change of the auth state is compared
 * with the identity held, and only a different one replaces the object and notifies.
 */
#include "features/team_chat/team_chat_notification_choice.h"

#include "core/auth/auth_notifier.h"
#include "core/json/json_read.h"
#include "core/state/provider_scope.h"
#include "core/storage/preferences.h"

namespace oravela {

namespace {

TeamChatIdentity identityOf(const std::optional<QJsonObject>& user)
{
    // Signed out gives the default identity, so there is a key and a preferences object then too.
    if (!user)
        return {};
    return { jsonIdAsString(user->value(u"current_tenant_id")), jsonIdAsString(user->value(u"id")) };
}

} // namespace

const Provider<TeamChatNotificationChoice> teamChatNotificationPreferencesProvider {
    "teamChatNotificationPreferencesProvider",
    [](ProviderScope& scope) {
        return std::make_unique<TeamChatNotificationChoice>(scope.read(authProvider), scope.read(preferencesProvider));
    }
};

// The key is built from m_identity, which has to stay declared before m_current.
TeamChatNotificationChoice::TeamChatNotificationChoice(AuthNotifier& auth, Preferences& preferences, QObject* parent)
    : Notifier(parent)
    , m_auth(auth)
    , m_preferences(preferences)
    , m_identity(identityOf(auth.user()))
    , m_current(new TeamChatNotificationPreferences(preferences, teamChatNotificationsKey(m_identity), this))
{
    connect(&auth, &Notifier::changed, this, &TeamChatNotificationChoice::follow);
}

void TeamChatNotificationChoice::follow()
{
    TeamChatIdentity next = identityOf(m_auth.user());
    if (next == m_identity)
        return;
    m_identity = std::move(next);
    // Views still drawing the old object let go of it on the change below.
    if (m_current)
        m_current->deleteLater();
    // The new object is in place before listeners are told, because current() dereferences it
    // without a test.
    m_current = new TeamChatNotificationPreferences(m_preferences, teamChatNotificationsKey(m_identity), this);
    notifyChanged();
}

} // namespace oravela

#include "moc_team_chat_notification_choice.cpp"
