/*
 * Keeps one user's notification settings in memory and in the preferences store, under a key made
 * from tenant and user. The constructor loads them, and save writes a changed copy and adopts it
 * only once it is stored. Both run to the end without suspending and notify at the start and at
 * the end, so listeners can see the loading and saving states.
 */
#include "features/team_chat/state/team_chat_notification_preferences.h"

#include "core/storage/preferences.h"

#include <QJsonDocument>

namespace oravela {

const QString TeamChatNotificationPreferences::loadErrorText
    = QStringLiteral("Não foi possível carregar suas preferências de aviso. Tente novamente.");
const QString TeamChatNotificationPreferences::saveErrorText
    = QStringLiteral("Não foi possível salvar. Sua preferência anterior foi mantida.");

QString teamChatNotificationsKey(const TeamChatIdentity& identity)
{
    // Tenant "7" and user "42" give "team_chat_notifications_v1:7:42". A missing part is written
    // as "null". Changing this form would leave settings already stored under the old key unread.
    return QStringLiteral("team_chat_notifications_v1:") + identity.tenantId.value_or(QStringLiteral("null")) + u':'
        + identity.userId.value_or(QStringLiteral("null"));
}

TeamChatNotificationPreferences::TeamChatNotificationPreferences(Preferences& preferences, QString key, QObject* parent)
    : Notifier(parent)
    , m_preferences(preferences)
    , m_key(std::move(key))
{
    load();
}

void TeamChatNotificationPreferences::load()
{
    m_loading = true;
    m_error.reset();
    notifyChanged();
    // A key that was never stored is no failure: the settings stay as they are, the defaults on a
    // first load.
    bool understood = true;
    if (m_preferences.contains(m_key)) {
        const std::optional<QString> stored = m_preferences.text(m_key);
        // A key that is there but yields no text, or text that is not JSON, ends as a null
        // document and so counts as not understood.
        const QJsonDocument document = stored ? QJsonDocument::fromJson(stored->toUtf8()) : QJsonDocument();
        understood = document.isObject();
        if (understood)
            m_settings = TeamChatNotificationSettings::fromJson(document.object());
    }
    // Blocks save until a later load succeeds, so that unreadable stored settings are not
    // overwritten with defaults.
    m_loadFailed = !understood;
    if (!understood)
        m_error = loadErrorText;
    m_loading = false;
    notifyChanged();
}

bool TeamChatNotificationPreferences::save(
    std::optional<TeamChatNotificationMode> mode, std::optional<bool> soundEnabled)
{
    // The loading and saving flags turn away a listener that calls save while it is being
    // notified. A refusal here sets no error.
    if (m_loading || m_saving || m_loadFailed)
        return false;
    TeamChatNotificationSettings next = m_settings;
    // An argument left out keeps its current value, so mode and sound can be changed apart.
    next.mode = mode.value_or(m_settings.mode);
    next.soundEnabled = soundEnabled.value_or(m_settings.soundEnabled);
    m_saving = true;
    m_error.reset();
    notifyChanged();
    const QString text = QString::fromUtf8(QJsonDocument(next.toJson()).toJson(QJsonDocument::Compact));
    const bool stored = m_preferences.setValue(m_key, text);
    // On failure m_settings still holds the previous choice, which is what the error text tells
    // the user.
    if (stored)
        m_settings = next;
    else
        m_error = saveErrorText;
    m_saving = false;
    notifyChanged();
    return stored;
}

} // namespace oravela

#include "moc_team_chat_notification_preferences.cpp"
