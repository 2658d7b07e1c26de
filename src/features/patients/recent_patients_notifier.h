#pragma once

#include "core/json/json_read.h"
#include "core/state/notifier.h"
#include "core/state/provider.h"

#include <QJsonObject>

#include <optional>

namespace oravela {

class Preferences;

// The patients the logged-in user opened last in the current clinic, newest first, at most eight;
// offered by patient pickers and search fields before the user types. Stored per user and clinic under
// "recent_patients_v2:<user id>:<clinic id>"; without both ids the list lives in memory only.
class RecentPatientsNotifier : public Notifier
{
    Q_OBJECT

public:
    static constexpr int maxPatients = 8;

    explicit RecentPatientsNotifier(Preferences& preferences, QObject* parent = nullptr);

    const JsonList& patients() const { return m_patients; }

    // The session's user map changed (another user or clinic, a refresh, or logout with an empty map):
    // the list is reloaded from storage.
    void setUser(const QJsonObject& user);

    // Puts the patient at the front (ids compared as text); a patient without an id is ignored.
    void record(const QJsonObject& patient);
    // Removes the patient with that id (after a merge, for example).
    void remove(const QString& patientId);

    // The patient's fields the list keeps (non-null only).
    static QJsonObject compactPatient(const QJsonObject& patient);
    // The storage key for a user map; nothing without user and clinic ids.
    static std::optional<QString> storageKey(const QJsonObject& user);

private:
    void load();
    void store();
    void setPatients(JsonList patients);

    Preferences& m_preferences;
    std::optional<QJsonObject> m_user;
    std::optional<QString> m_key;
    JsonList m_patients;
};

// Forgets every stored recent list, so nobody sees another session's patients.
void clearRecentPatientsStorage(Preferences& preferences);

extern const Provider<RecentPatientsNotifier> recentPatientsProvider;

} // namespace oravela
