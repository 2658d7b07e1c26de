#pragma once

#include "core/json/json_read.h"

#include <QJsonObject>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace oravela {

class AuthApi;
class CachedSecureStorage;

// The clinics of a session: those the signed-in user reaches, whether the login asks which one, and the clinic
// and unit kept on this computer for the next start. Its coroutines touch nothing of it after a wait, so the
// session's notifier (which owns it) may go meanwhile.
class SessionClinics
{
public:
    SessionClinics(AuthApi& api, CachedSecureStorage& storage);

    const JsonList& tenants() const { return m_tenants; }
    bool askOnLogin() const { return m_askOnLogin; }
    void clearAskOnLogin() { m_askOnLogin = false; }

    // The user's clinics; none when the service fails: the session goes on without the list.
    QCoro::Task<JsonList> askTenants();
    // Asks for the clinic at login when there is more than one.
    void keepTenants(JsonList tenants, bool askOnLogin);

    QCoro::Task<void> storeTenantOf(QJsonObject user);
    QCoro::Task<void> persistUnitScope(QJsonObject user);
    // Writes the value, or removes the key when there is none.
    QCoro::Task<void> writeOrRemove(QString key, std::optional<QString> value);

private:
    AuthApi& m_api;
    CachedSecureStorage& m_storage;
    JsonList m_tenants;
    bool m_askOnLogin = false;
};

} // namespace oravela
