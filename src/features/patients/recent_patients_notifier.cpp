/*
 * Keeps a short list of patients in memory and mirrors it in the preferences. The provider ties it
 * to the session: the present user map is applied at once and again on each auth change, and the
 * stored lists are wiped when a session ends. setUser() derives the storage key and load()
 * replaces the list, while record() and remove() build a new list, publish it and then store it.
 * setPatients() is the one place that assigns the list, so listeners hear of each replacement.
 */
#include "features/patients/recent_patients_notifier.h"

#include "core/auth/auth_notifier.h"
#include "core/state/provider_scope.h"
#include "core/state/session_end_notifier.h"
#include "core/storage/preferences.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace oravela {

const Provider<RecentPatientsNotifier> recentPatientsProvider { "recentPatientsProvider",
    [](ProviderScope& scope) {
        Preferences& preferences = scope.read(preferencesProvider);
        auto recent = std::make_unique<RecentPatientsNotifier>(preferences);
        // Every clinic's list goes at the end of a session; the user map that follows reloads the list.
        QObject::connect(&scope.read(sessionEndProvider), &SessionEndNotifier::ended, recent.get(),
            [&preferences](SessionEnd) { clearRecentPatientsStorage(preferences); });
        AuthNotifier& auth = scope.read(authProvider);
        // The lambda holds plain pointers. The notifier is the connection's context object, so Qt
        // drops the connection when the notifier is destroyed.
        const auto follow = [recent = recent.get(), &auth] { recent->setUser(auth.user().value_or(QJsonObject())); };
        // Called once by hand: a user already signed in when the provider is first read causes no
        // change signal.
        follow();
        QObject::connect(&auth, &Notifier::changed, recent.get(), follow);
        return recent;
    } };

namespace {

const QString keyPrefix = QStringLiteral("recent_patients_v2");

// Treats an empty id as missing, so no storage key can be built with a gap where an id belongs.
std::optional<QString> idText(const QJsonValue& value)
{
    const std::optional<QString> id = jsonIdAsString(value);
    if (!id || id->isEmpty())
        return std::nullopt;
    return id;
}

} // namespace

RecentPatientsNotifier::RecentPatientsNotifier(Preferences& preferences, QObject* parent)
    : Notifier(parent)
    , m_preferences(preferences)
{
}

// Copies the listed fields alone, so the rest of the patient's record does not reach the
// preferences.
QJsonObject RecentPatientsNotifier::compactPatient(const QJsonObject& patient)
{
    static const QStringList keys { QStringLiteral("id"), QStringLiteral("full_name"), QStringLiteral("photo_url"),
        QStringLiteral("document"), QStringLiteral("cpf"), QStringLiteral("legacy_patient_id"), QStringLiteral("phone"),
        QStringLiteral("birth_date") };
    QJsonObject compact;
    for (const QString& key : keys) {
        const QJsonValue value = patient.value(key);
        if (!value.isNull() && !value.isUndefined())
            compact.insert(key, value);
    }
    return compact;
}

// User 12 in clinic 7 gives "recent_patients_v2:12:7".
std::optional<QString> RecentPatientsNotifier::storageKey(const QJsonObject& user)
{
    const auto userId = idText(user.value(u"id"));
    const auto clinicId = idText(user.value(u"current_tenant_id"));
    if (!userId || !clinicId)
        return std::nullopt;
    return keyPrefix + u':' + *userId + u':' + *clinicId;
}

void RecentPatientsNotifier::setUser(const QJsonObject& user)
{
    // The session tells of every change (busy flags too); only another user map reloads.
    if (m_user && *m_user == user)
        return;
    m_user = user;
    // Set before load(), which reads under this key. The empty map of a logout gives no key, and
    // so an empty list.
    m_key = storageKey(user);
    load();
}

void RecentPatientsNotifier::load()
{
    JsonList loaded;
    if (m_key) {
        const auto text = m_preferences.text(*m_key);
        // Absent or unreadable text gives a document that is not an array, and the list then
        // starts empty.
        const QJsonDocument document = QJsonDocument::fromJson(text.value_or(QString()).toUtf8());
        if (document.isArray())
            loaded = toJsonList(document.array());
    }
    // Published even when empty, so that a former user's patients leave the pickers.
    setPatients(std::move(loaded));
}

void RecentPatientsNotifier::record(const QJsonObject& patient)
{
    const auto id = idText(patient.value(u"id"));
    if (!id)
        return;
    // With eight entries kept, a new patient goes first, seven old ones follow and the oldest
    // falls out. A patient already listed moves to the front, because the loop skips the old
    // entry.
    JsonList next { compactPatient(patient) };
    for (const QJsonObject& entry : m_patients) {
        if (next.size() == maxPatients)
            break;
        if (jsonIdAsString(entry.value(u"id")) != id)
            next.append(entry);
    }
    setPatients(std::move(next));
    store();
}

void RecentPatientsNotifier::remove(const QString& patientId)
{
    JsonList next;
    for (const QJsonObject& entry : m_patients) {
        if (jsonIdAsString(entry.value(u"id")) != patientId)
            next.append(entry);
    }
    setPatients(std::move(next));
    store();
}

void RecentPatientsNotifier::setPatients(JsonList patients)
{
    m_patients = std::move(patients);
    notifyChanged();
}

void RecentPatientsNotifier::store()
{
    if (!m_key)
        return;
    const QString text = QString::fromUtf8(QJsonDocument(toJsonArray(m_patients)).toJson(QJsonDocument::Compact));
    // A failed write keeps the list in memory; nothing to tell the user.
    (void)m_preferences.setValue(*m_key, text);
}

// The prefix ends before the ids, so the lists of all users and clinics match it, not just the
// present one.
void clearRecentPatientsStorage(Preferences& preferences)
{
    (void)preferences.removeWithPrefix(QStringLiteral("recent_patients_"));
}

} // namespace oravela

#include "moc_recent_patients_notifier.cpp"
