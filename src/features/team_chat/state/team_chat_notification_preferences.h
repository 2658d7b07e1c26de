#pragma once

#include "core/state/notifier.h"
#include "features/team_chat/models/team_chat_notification_settings.h"

#include <QString>

#include <optional>

namespace oravela {

class Preferences;

// Who the chat's local choices belong to: the clinic and the user signed in, as texts.
struct TeamChatIdentity
{
    std::optional<QString> tenantId;
    std::optional<QString> userId;

    bool operator==(const TeamChatIdentity&) const = default;
};

// "team_chat_notifications_v1:<clinic>:<user>", a missing id written as null.
QString teamChatNotificationsKey(const TeamChatIdentity& identity);

// How one user in one clinic wants new messages announced on this computer, kept in the preferences file.
// Reading happens once, at construction; after a failed read nothing is written until a reload succeeds,
// so a save never replaces a stored choice that was not understood. One save at a time.
class TeamChatNotificationPreferences : public Notifier
{
    Q_OBJECT

public:
    TeamChatNotificationPreferences(Preferences& preferences, QString key, QObject* parent = nullptr);

    const QString& key() const { return m_key; }
    const TeamChatNotificationSettings& settings() const { return m_settings; }
    bool loading() const { return m_loading; }
    bool saving() const { return m_saving; }
    // The last read was refused; the choices stay locked until load() succeeds.
    bool loadFailed() const { return m_loadFailed; }
    const std::optional<QString>& error() const { return m_error; }

    void load();
    // False when refused (loading, saving, after a failed read) or not stored; the choice then stays.
    bool save(std::optional<TeamChatNotificationMode> mode, std::optional<bool> soundEnabled);

    static const QString loadErrorText;
    static const QString saveErrorText;

private:
    Preferences& m_preferences;
    QString m_key;
    TeamChatNotificationSettings m_settings;
    std::optional<QString> m_error;
    bool m_loading = false;
    bool m_saving = false;
    bool m_loadFailed = false;
};

} // namespace oravela
