#pragma once

#include "core/state/notifier.h"
#include "core/state/provider.h"

#include <QJsonObject>
#include <QString>
#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>

namespace oravela {

class CachedSecureStorage;
class PublicApi;

// Who is signed in on the dispensing page: a pharmacist from outside the clinic, with a bearer token kept
// under its own secure key and the record the service keeps of them. Independent of the clinic session.
struct PharmacistSession
{
    std::optional<QString> token;
    std::optional<QJsonObject> pharmacist;
    bool loading = false;
    // Why the last profile save failed.
    std::optional<QString> error;

    static PharmacistSession starting() { return { std::nullopt, std::nullopt, true, std::nullopt }; }
    static PharmacistSession signedOut() { return {}; }

    QString name() const;
    // Decided by the service (`profile_complete`), never worked out here.
    bool profileComplete() const;
    bool isSignedIn() const { return token && pharmacist; }
};

// Restores the stored session when first used, signs in with a token the sign-in hands over, saves the
// pharmacist's professional data and signs out. The stored token goes only when the service refuses it
// (401, 403): a pharmacist offline, or a service failing, keeps it for the next start.
class PharmacistSessionNotifier : public Notifier
{
    Q_OBJECT

public:
    PharmacistSessionNotifier(PublicApi& api, CachedSecureStorage& storage, QObject* parent = nullptr);

    const PharmacistSession& session() const { return m_session; }

    // Started by the constructor; ends once the state is settled.
    QCoro::Task<> restore();
    // Keeps the token a sign-in obtained and reads the pharmacist with it; true when signed in.
    QCoro::Task<bool> signInWithToken(QString token);
    // True when saved; otherwise the session's `error` says why.
    QCoro::Task<bool> saveProfile(QJsonObject profile);
    // Whether the last failed save lost its answer: the service may hold the profile.
    bool lastSaveUnconfirmed() const { return m_saveUnconfirmed; }
    // Reads the pharmacist again (after a save of unknown outcome); a failure keeps what is shown.
    QCoro::Task<> reread();
    // Signed out here first; the service is told afterwards, and its failure ignored.
    QCoro::Task<> signOut();

    // Whether a failure means the service refused the token.
    static bool refusesToken(std::exception_ptr error);

private:
    QCoro::Task<bool> openWith(QString token, const char* failureLine);
    void set(PharmacistSession session);

    PublicApi& m_api;
    CachedSecureStorage& m_storage;
    PharmacistSession m_session = PharmacistSession::starting();
    bool m_saveUnconfirmed = false;
};

extern const Provider<PharmacistSessionNotifier> pharmacistSessionProvider;

} // namespace oravela
