#pragma once

#include "core/auth/session_clinics.h"
#include "core/json/json_read.h"
#include "core/state/notifier.h"
#include "core/state/provider.h"
#include "core/state/session_end_notifier.h"

#include <QJsonObject>
#include <QPointer>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace oravela {

class AuthApi;
class CachedSecureStorage;
class ClinicClock;
class SessionRejections;
class UnsavedWorkRegistry;
class UnitApi;
struct LegalAcceptance;
struct SignupFields;

// Side effects outside the session that the notifier triggers; absent ones are skipped.
struct AuthNotifierHooks
{
    // Follows the clinic's time-zone offset of every user map the session stores.
    ClinicClock* clinicClock = nullptr;
    // Told at logout and at a clinic switch, before the user map changes; whatever keeps something of
    // the session listens there.
    SessionEndNotifier* sessionEnd = nullptr;
    // Tells when the service refused the session's token: the session ends and the login asks again.
    SessionRejections* rejections = nullptr;
    // Asked to keep what it can of the work left unsaved when the session ends without the user's say.
    UnsavedWorkRegistry* unsavedWork = nullptr;
};

// Owns the session: who is signed in (kept as the service sent it), which clinics they reach, whether an
// operation runs and what last went wrong. Start-up restore, login, switches and logout all go through
// here so that no screen holds a second copy. Every change ends in `changed()`; listeners then read the getters.
//
// Operations answering bool never throw for a failed request: they answer false and leave the reason in
// error().
class AuthNotifier : public Notifier
{
    Q_OBJECT

public:
    using Hooks = AuthNotifierHooks;

    // Starts restoring the stored session from the event loop (isRestoring() until it ends).
    AuthNotifier(
        AuthApi& api, UnitApi& units, CachedSecureStorage& storage, Hooks hooks = {}, QObject* parent = nullptr);
    ~AuthNotifier() override;
    Q_DISABLE_COPY_MOVE(AuthNotifier)

    // As last received from "/v1/auth/me" or a login answer; empty once signed out.
    const std::optional<QJsonObject>& user() const { return m_user; }
    const JsonList& tenants() const { return m_clinics.tenants(); }
    bool isLoading() const { return m_loading; }
    // The last error text of an operation; empty when there is none.
    const QString& error() const { return m_error; }
    bool isRestoring() const { return m_restoring; }
    bool askClinicOnLogin() const { return m_clinics.askOnLogin(); }
    // The clinic chooser clears the flag once it has been shown.
    void clearAskClinicOnLogin() { m_clinics.clearAskOnLogin(); }
    // Why the stored session could not be restored while the service was unreachable or failing; the token
    // is kept, so retryRestore() (or the next start) can still restore it. Empty otherwise.
    const QString& restoreError() const { return m_restoreError; }

    bool isAuthenticated() const { return m_user.has_value(); }
    bool hasPermission(const QString& key) const;
    std::optional<QJsonObject> currentUnit() const;
    JsonList availableUnits() const;
    bool isAllUnitsScope() const;
    bool canUseAllUnitsScope() const;
    bool isImpersonated() const;

    QCoro::Task<bool> login(QString email, QString password);
    QCoro::Task<bool> registerAccount(SignupFields fields);
    QCoro::Task<bool> completeSessionFromAuthResponse(QJsonObject reply);
    // The session obtained in the system browser.
    QCoro::Task<bool> applyExternalSession(
        QString token, std::optional<QString> tenantId, std::optional<QString> unitId);
    // Ends the session; at the end of a support session, returns to the session open before it.
    QCoro::Task<void> logout();
    QCoro::Task<void> refreshUser();
    void updateUser(QJsonObject user);
    // Busy while it runs; never throws: any failure answers false with its text in error().
    QCoro::Task<bool> switchTenant(QString tenantId);
    // `unitId` may also be "all", which widens the scope to every unit.
    QCoro::Task<bool> switchUnit(QString unitId);
    QCoro::Task<bool> completeOnboarding(QString clinicName);
    // Failures reach the caller.
    QCoro::Task<QJsonObject> fetchLegalStatus();
    QCoro::Task<QJsonObject> fetchGoogleConfig();
    QCoro::Task<bool> postponeLegalDocument(QString versionId);
    QCoro::Task<bool> acceptLegalDocuments(LegalAcceptance acceptance);
    QCoro::Task<bool> updateMarketingConsent(bool optedIn, QString versionId);
    // Tries the stored session again after a restore that failed without the service refusing the token.
    QCoro::Task<void> retryRestore();

    void setLoginError(QString text);
    void clearError();
    // No listener is told anything afterwards.
    void dispose();

private:
    template <typename T> QCoro::Task<T> live(QCoro::Task<T> task);

    QCoro::Task<void> restoreSession();
    QCoro::Task<void> restoreStoredSession();
    QCoro::Task<bool> resumeStoredSession();
    QCoro::Task<bool> completeSession(QJsonObject reply);
    QCoro::Task<void> saveSessionForSupport();
    QCoro::Task<void> returnToSession(QString token);
    QCoro::Task<void> endSession(std::optional<QString> previousToken, SessionEnd end);
    QCoro::Task<void> expireSession(QByteArray authorization);
    QCoro::Task<QJsonObject> fetchUser();
    QCoro::Task<void> enterTenant(QString tenantId);
    QCoro::Task<void> loadTenants(bool askOnLogin);
    // `createsAccount`: every refusal without the service's own words reads as `requestFallback`, not only a
    // judgement of what was typed (401, 422); and a lost answer is told as unknown, since the account may
    // have been made.
    QCoro::Task<bool> runSessionStart(
        QCoro::Task<QJsonObject> request, QString requestFallback, QString otherFailure, bool createsAccount = false);
    QCoro::Task<bool> runUserUpdate(QCoro::Task<QJsonObject> request, QString requestFallback, QString otherFailure);

    void setUser(std::optional<QJsonObject> user);
    void startOperation();
    void failOperation(QString message);
    void showError(QString message);
    void notify();

    AuthApi& m_api;
    UnitApi& m_units;
    CachedSecureStorage& m_storage;
    Hooks m_hooks;
    SessionClinics m_clinics;

    std::optional<QJsonObject> m_user;
    bool m_loading = false;
    QString m_error;
    bool m_restoring = true;
    QString m_restoreError;
    bool m_disposed = false;
    // A logout or an expiry is under way.
    bool m_ending = false;
    // Grows whenever another user or clinic is signed in (or nobody): an answer asked for before must not
    // land in the session that came after it.
    quint64 m_sessionEpoch = 0;
};

extern const Provider<AuthNotifier> authProvider;

} // namespace oravela
