#pragma once

#include "core/state/notifier.h"
#include "core/state/provider.h"
#include "features/team_chat/state/team_chat_notification_preferences.h"

#include <QPointer>

namespace oravela {

class AuthNotifier;
class Preferences;

// The notification preferences of whoever is signed in: a new preferences object (read afresh) each time
// the clinic or the user changes, never on other changes of the signed-in user.
class TeamChatNotificationChoice : public Notifier
{
    Q_OBJECT

public:
    TeamChatNotificationChoice(AuthNotifier& auth, Preferences& preferences, QObject* parent = nullptr);

    const TeamChatIdentity& identity() const { return m_identity; }
    TeamChatNotificationPreferences& current() const { return *m_current; }

private:
    void follow();

    AuthNotifier& m_auth;
    Preferences& m_preferences;
    TeamChatIdentity m_identity;
    QPointer<TeamChatNotificationPreferences> m_current;
};

extern const Provider<TeamChatNotificationChoice> teamChatNotificationPreferencesProvider;

} // namespace oravela
