#include "core/auth/auth_notifier.h"

#include "core/api/auth/auth_api.h"
#include "core/api/cached_secure_storage.h"
#include "core/api/error_texts.h"
#include "core/api/request_failure.h"
#include "core/api/session_rejections.h"
#include "core/api/unit/unit_api.h"
#include "core/auth/auth_routing.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/state/unsaved_work_registry.h"
#include "core/time/clinic_clock.h"

#include <QTimer>

#include <exception>

namespace oravela {

const Provider<AuthNotifier> authProvider { "authProvider", [](ProviderScope& scope) {
                                               AuthNotifier::Hooks hooks;
                                               hooks.clinicClock = &scope.read(clinicClockProvider);
                                               hooks.sessionEnd = &scope.read(sessionEndProvider);
                                               hooks.rejections = &scope.read(sessionRejectionsProvider);
                                               hooks.unsavedWork = &scope.read(unsavedWorkProvider);
                                               return std::make_unique<AuthNotifier>(scope.read(authApiProvider),
                                                   scope.read(unitApiProvider), scope.read(secureStorageProvider),
                                                   std::move(hooks));
                                           } };

namespace {

// Thrown through an operation whose notifier was destroyed while it waited, so that nothing after the
// wait touches the notifier. Not a std::exception: the operations' failure handlers never catch it.
struct NotifierGone
{
};

template <typename T> QCoro::Task<T> awaitWhileAlive(QPointer<QObject> owner, QCoro::Task<T> task)
{
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
            if (!owner)
                throw NotifierGone {};
        } else {
            T value = co_await std::move(task);
            if (!owner)
                throw NotifierGone {};
            co_return value;
        }
    } catch (const NotifierGone&) {
        throw;
    } catch (...) {
        if (!owner)
            throw NotifierGone {};
        throw;
    }
}

const QString unitScopeAll = QStringLiteral("all");

std::optional<QString> tenantIdOf(const std::optional<QJsonObject>& user)
{
    return user ? jsonIdAsString(user->value(u"current_tenant_id")) : std::nullopt;
}

// The `user` map of a reply; a reply without one is not a session.
QJsonObject userOf(const QJsonObject& reply) { return requireObject(reply.value(u"user"), QStringLiteral("user")); }

// Who is signed in, and in which clinic; empty when nobody is.
QString sessionIdentity(const std::optional<QJsonObject>& user)
{
    if (!user)
        return QString();
    return jsonIdAsString(user->value(u"id")).value_or(QString()) + u'|' + tenantIdOf(user).value_or(QString());
}

// An answer asked for in session `askedIn` that must not land now: a logout or expiry is under way, or another
// session (or none) took its place meanwhile.
bool answerIsLate(bool ending, quint64 askedIn, quint64 now) { return ending || askedIn != now; }

bool isSupportSession(const QJsonObject& user) { return AuthRouting::isImpersonated(user); }

bool isUnauthorized(const RequestFailure& failure) { return failure.status() == 401; }

void announceSessionEnd(const AuthNotifierHooks& hooks, SessionEnd end)
{
    if (hooks.sessionEnd)
        hooks.sessionEnd->announce(end);
}

// The expiry text, saying what became of the work left unsaved.
QString expiryNoticeKeeping(UnsavedWorkRegistry* unsavedWork)
{
    QString notice = ErrorTexts::sessionExpired;
    if (!unsavedWork)
        return notice;
    const UnsavedWorkRegistry::Kept kept = unsavedWork->keepAndDiscardAll();
    if (kept.kept > 0)
        notice
            += QStringLiteral(" O que estava sem salvar ficou guardado neste computador e volta quando você entrar.");
    if (kept.lost > 0)
        notice += QStringLiteral(" Alterações que não estavam salvas não puderam ser guardadas.");
    return notice;
}

// Only inside a handler of `failure`: a write whose answer was lost may be done, and is told as unknown.
QString writeFailureMessage(const RequestFailure& failure, const QString& fallback)
{
    return failure.outcomeUnknown() ? unconfirmedSaveText(std::current_exception())
                                    : messageFromRequestError(failure, fallback);
}

const QString restoreFallback = QStringLiteral("Não foi possível restaurar a sessão. Tente novamente.");
const QString storedSessionUnavailable
    = QStringLiteral("Não foi possível acessar a sessão salva neste computador. Entre novamente.");

} // namespace

AuthNotifier::AuthNotifier(AuthApi& api, UnitApi& units, CachedSecureStorage& storage, Hooks hooks, QObject* parent)
    : Notifier(parent)
    , m_api(api)
    , m_units(units)
    , m_storage(storage)
    , m_hooks(std::move(hooks))
    , m_clinics(api, storage)
{
    // From the event loop, so that whoever made the notifier is listening when the restore ends.
    QTimer::singleShot(0, this, [this] { restoreSession(); });
    if (m_hooks.rejections) {
        connect(m_hooks.rejections, &SessionRejections::rejected, this,
            [this](const QByteArray& authorization) { expireSession(authorization); });
    }
}

AuthNotifier::~AuthNotifier() = default;

template <typename T> QCoro::Task<T> AuthNotifier::live(QCoro::Task<T> task)
{
    return awaitWhileAlive<T>(QPointer<QObject>(this), std::move(task));
}

bool AuthNotifier::hasPermission(const QString& key) const
{
    if (!m_user)
        return false;
    const QJsonValue permissions = m_user->value(u"permissions");
    return permissions.isArray() && permissions.toArray().contains(QJsonValue(key));
}

std::optional<QJsonObject> AuthNotifier::currentUnit() const
{
    if (!m_user || !m_user->value(u"unit").isObject())
        return std::nullopt;
    return m_user->value(u"unit").toObject();
}

JsonList AuthNotifier::availableUnits() const { return m_user ? readList(*m_user, u"units") : JsonList {}; }

bool AuthNotifier::isAllUnitsScope() const { return m_user && m_user->value(u"unit_scope").toString() == unitScopeAll; }

bool AuthNotifier::canUseAllUnitsScope() const
{
    return m_user && m_user->value(u"can_use_all_units_scope").toBool(false);
}

bool AuthNotifier::isImpersonated() const { return AuthRouting::isImpersonated(m_user); }

// --- start-up restore ---

// Nobody awaits the start-up restore: whatever ends it must end here, in a state the pages can show.
QCoro::Task<void> AuthNotifier::restoreSession()
{
    bool failed = false;
    try {
        co_await restoreStoredSession();
    } catch (const NotifierGone&) {
        co_return;
    } catch (...) {
        failed = true; // the secure store, since the service's failures end in restoreError()
    }
    m_restoring = false;
    if (failed) {
        m_loading = false;
        m_error = storedSessionUnavailable;
    }
    notify();
}

QCoro::Task<void> AuthNotifier::restoreStoredSession()
{
    // An unreadable token is not a missing one: the user must hear why the session is gone.
    const std::optional<QString> token = co_await live(m_storage.readOrThrow(SecureKeys::authToken));
    if (token)
        co_await resumeStoredSession();
}

// Enters the session of the stored keys. Only a refusal of the token by the service ends it: without a
// connection, or while the service fails, the token stays so that a retry or the next start can restore it.
QCoro::Task<bool> AuthNotifier::resumeStoredSession()
{
    // The clinics are the user's, whichever clinic the stored keys name: asked together with who-am-I, not
    // after it. Their answer is kept only once the session is entered.
    QCoro::Task<JsonList> tenants = live(m_clinics.askTenants());
    bool refused = false;
    std::optional<QJsonObject> user;
    try {
        QJsonObject answer = co_await fetchUser();
        co_await live(m_clinics.storeTenantOf(answer));
        co_await live(m_clinics.persistUnitScope(answer));
        user = std::move(answer);
    } catch (const RequestFailure& failure) {
        refused = isUnauthorized(failure);
        if (!refused)
            m_restoreError = messageFromRequestError(failure, restoreFallback);
    } catch (const std::exception&) {
        m_restoreError = restoreFallback;
    }
    JsonList clinics = co_await std::move(tenants);
    if (user) {
        m_clinics.keepTenants(std::move(clinics), false);
        setUser(std::move(user));
        co_return true;
    }
    if (refused)
        co_await live(m_storage.remove(SecureKeys::authToken));
    co_return false;
}

QCoro::Task<void> AuthNotifier::retryRestore()
{
    startOperation();
    m_restoreError.clear();
    try {
        co_await restoreStoredSession();
    } catch (const std::exception&) {
        m_restoreError = restoreFallback;
    }
    m_loading = false;
    notify();
}

// --- starting a session ---

QCoro::Task<bool> AuthNotifier::login(QString email, QString password)
{
    return runSessionStart(m_api.login(email, password),
        QStringLiteral("E-mail ou senha incorretos. Verifique os dados e tente novamente."),
        QStringLiteral("Não foi possível entrar. Tente novamente."));
}

QCoro::Task<bool> AuthNotifier::registerAccount(SignupFields fields)
{
    return runSessionStart(m_api.registerAccount(fields),
        QStringLiteral("Não foi possível criar a conta. Verifique os dados e tente novamente."),
        QStringLiteral("Não foi possível criar a conta. Tente novamente."), true);
}

QCoro::Task<bool> AuthNotifier::runSessionStart(
    QCoro::Task<QJsonObject> request, QString requestFallback, QString otherFailure, bool createsAccount)
{
    startOperation();
    QString message;
    try {
        const QJsonObject reply = co_await live(std::move(request));
        co_return co_await completeSession(reply);
    } catch (const RequestFailure& failure) {
        // "Check what you typed" only where the service judged what was typed; any other refusal says its own.
        const bool judgedInput = createsAccount || failure.status() == 401 || failure.status() == 422;
        const QString fallback = judgedInput ? requestFallback : otherFailure;
        message = createsAccount ? writeFailureMessage(failure, fallback) : messageFromRequestError(failure, fallback);
    } catch (const std::exception&) {
        message = otherFailure;
    }
    failOperation(message);
    co_return false;
}

QCoro::Task<bool> AuthNotifier::completeSessionFromAuthResponse(QJsonObject reply)
{
    startOperation();
    try {
        co_return co_await completeSession(reply);
    } catch (const std::exception&) {
    }
    failOperation(QStringLiteral("Falha ao iniciar sessão."));
    co_return false;
}

QCoro::Task<bool> AuthNotifier::completeSession(QJsonObject reply)
{
    const QJsonValue token = reply.value(u"token");
    if (!token.isString() || token.toString().isEmpty())
        throw ResponseTypeError(QStringLiteral("Resposta de login sem token."));
    const QJsonObject user = userOf(reply);
    const bool support = isSupportSession(user);
    if (support)
        co_await saveSessionForSupport();
    const QString tokenText = token.toString();
    co_await live(m_storage.write(SecureKeys::authToken, tokenText));
    co_await live(m_clinics.storeTenantOf(user));
    co_await live(m_clinics.persistUnitScope(user));
    co_await loadTenants(!support);
    setUser(user);
    m_loading = false;
    notify();
    co_return true;
}

// The session open now comes back, key for key, when the support session ends.
QCoro::Task<void> AuthNotifier::saveSessionForSupport()
{
    const std::optional<QString> token = co_await live(m_storage.read(SecureKeys::authToken));
    const std::optional<QString> tenant = co_await live(m_storage.read(SecureKeys::tenantId));
    const std::optional<QString> unit = co_await live(m_storage.read(SecureKeys::unitId));
    co_await live(m_clinics.writeOrRemove(SecureKeys::prevAuthToken, token));
    co_await live(m_clinics.writeOrRemove(SecureKeys::prevTenantId, tenant));
    co_await live(m_clinics.writeOrRemove(SecureKeys::prevUnitId, unit));
}

QCoro::Task<bool> AuthNotifier::applyExternalSession(
    QString token, std::optional<QString> tenantId, std::optional<QString> unitId)
{
    startOperation();
    bool stored = false;
    try {
        co_await live(m_storage.write(SecureKeys::authToken, token));
        stored = true;
        if (tenantId && !tenantId->isEmpty())
            co_await live(m_storage.write(SecureKeys::tenantId, *tenantId));
        if (unitId && !unitId->isEmpty())
            co_await live(m_storage.write(SecureKeys::unitId, *unitId));
        const QJsonObject user = co_await fetchUser();
        co_await live(m_clinics.storeTenantOf(user));
        co_await live(m_clinics.persistUnitScope(user));
        co_await loadTenants(true);
        setUser(user);
        m_loading = false;
        notify();
        co_return true;
    } catch (const std::exception&) {
    }
    if (stored)
        co_await live(m_storage.remove(SecureKeys::authToken));
    failOperation(QStringLiteral("Não foi possível concluir o login."));
    co_return false;
}

// --- ending a session ---

QCoro::Task<void> AuthNotifier::logout()
{
    // Calls still on their way meet a token the service has dropped: their 401 is this logout, not an expiry.
    m_ending = true;
    const std::optional<QString> previousToken = co_await live(m_storage.read(SecureKeys::prevAuthToken));
    try {
        co_await live(m_api.logout());
    } catch (const std::exception&) {
    }
    try {
        co_await endSession(previousToken, SessionEnd::signedOut);
    } catch (const NotifierGone&) {
        throw;
    } catch (...) {
        m_ending = false;
        throw;
    }
    m_ending = false;
}

QCoro::Task<void> AuthNotifier::endSession(std::optional<QString> previousToken, SessionEnd end)
{
    const QStringList sessionKeys { SecureKeys::authToken, SecureKeys::tenantId, SecureKeys::unitId,
        SecureKeys::prevAuthToken, SecureKeys::prevTenantId, SecureKeys::prevUnitId };
    for (const QString& key : sessionKeys)
        co_await live(m_storage.remove(key));
    announceSessionEnd(m_hooks, end);
    if (!previousToken) {
        setUser(std::nullopt);
        notify();
        co_return;
    }
    co_await returnToSession(*previousToken);
}

// A 401 on a call made with the current token: the session is over. The login asks again, saying why, and
// the work left open is kept where it can be; nothing goes silently.
QCoro::Task<void> AuthNotifier::expireSession(QByteArray authorization)
{
    if (!m_user || m_ending || m_restoring)
        co_return;
    m_ending = true;
    try {
        const std::optional<QString> token = co_await live(m_storage.read(SecureKeys::authToken));
        if (m_user && token && "Bearer " + token->toUtf8() == authorization) {
            const std::optional<QString> previousToken = co_await live(m_storage.read(SecureKeys::prevAuthToken));
            const QString notice = expiryNoticeKeeping(m_hooks.unsavedWork);
            m_loading = false;
            m_error = notice;
            co_await endSession(previousToken, SessionEnd::expired);
        }
    } catch (const NotifierGone&) {
        co_return;
    } catch (const std::exception&) {
        // The secure store failed: the session stays, and the next refused call tries again.
    }
    m_ending = false;
}

// The end of a support session: the staff member's own token comes back alone; the clinic and unit are
// those of the service's user, not those saved when the support session began.
QCoro::Task<void> AuthNotifier::returnToSession(QString token)
{
    co_await live(m_storage.write(SecureKeys::authToken, token));
    // Awaited into a variable: GCC 12 mis-handles the frame of a task awaited inside a condition.
    const bool resumed = co_await resumeStoredSession();
    if (!resumed)
        setUser(std::nullopt);
    notify();
}

// --- changing the session ---

QCoro::Task<void> AuthNotifier::refreshUser()
{
    const quint64 epoch = m_sessionEpoch;
    try {
        const QJsonObject user = co_await fetchUser();
        if (answerIsLate(m_ending, epoch, m_sessionEpoch))
            co_return;
        co_await live(m_clinics.persistUnitScope(user));
        if (answerIsLate(m_ending, epoch, m_sessionEpoch))
            co_return;
        setUser(user);
        notify();
    } catch (const std::exception&) {
    }
}

void AuthNotifier::updateUser(QJsonObject user)
{
    setUser(std::move(user));
    notify();
}

QCoro::Task<bool> AuthNotifier::switchTenant(QString tenantId)
{
    m_clinics.clearAskOnLogin();
    if (tenantIdOf(m_user) == tenantId)
        co_return true;
    startOperation();
    QString message;
    try {
        co_await enterTenant(tenantId);
        m_loading = false;
        notify();
        co_return true;
    } catch (const RequestFailure& failure) {
        message = messageFromRequestError(failure, QStringLiteral("Não foi possível trocar de clínica."));
    } catch (const std::exception&) {
        message = ErrorTexts::generic;
    }
    failOperation(message);
    co_return false;
}

// The stored clinic and unit move to the new clinic only for the user fetch, and move back when it fails,
// so the stored ids never disagree with the user map.
QCoro::Task<void> AuthNotifier::enterTenant(QString tenantId)
{
    co_await live(m_api.switchTenant(tenantId));
    const std::optional<QString> previousTenant = co_await live(m_storage.read(SecureKeys::tenantId));
    const std::optional<QString> previousUnit = co_await live(m_storage.read(SecureKeys::unitId));
    std::exception_ptr failure;
    try {
        co_await live(m_storage.write(SecureKeys::tenantId, tenantId));
        co_await live(m_storage.remove(SecureKeys::unitId));
        const QJsonObject user = co_await fetchUser();
        co_await live(m_clinics.persistUnitScope(user));
        announceSessionEnd(m_hooks, SessionEnd::clinicSwitched);
        setUser(user);
        co_return;
    } catch (const std::exception&) {
        failure = std::current_exception();
    }
    co_await live(m_clinics.writeOrRemove(SecureKeys::tenantId, previousTenant));
    co_await live(m_clinics.writeOrRemove(SecureKeys::unitId, previousUnit));
    std::rethrow_exception(failure);
}

QCoro::Task<bool> AuthNotifier::switchUnit(QString unitId)
{
    const quint64 epoch = m_sessionEpoch;
    try {
        const QJsonObject reply = co_await live(m_units.switchUnit(unitId));
        const QJsonObject user = userOf(reply);
        // Signed out or in another clinic meanwhile: the unit belonged to the session that ended.
        if (answerIsLate(m_ending, epoch, m_sessionEpoch))
            co_return false;
        co_await live(m_clinics.persistUnitScope(user));
        setUser(user);
        notify();
        co_return true;
    } catch (const RequestFailure& failure) {
        showError(messageFromRequestError(failure, QStringLiteral("Não foi possível trocar de unidade.")));
    }
    co_return false;
}

QCoro::Task<bool> AuthNotifier::completeOnboarding(QString clinicName)
{
    const QString text = QStringLiteral("Não foi possível concluir a configuração inicial.");
    return runUserUpdate(m_api.completeOnboarding(clinicName), text, text);
}

QCoro::Task<QJsonObject> AuthNotifier::fetchLegalStatus() { return m_api.getLegalStatus(); }

QCoro::Task<QJsonObject> AuthNotifier::fetchGoogleConfig() { return m_api.getGoogleConfig(); }

QCoro::Task<bool> AuthNotifier::postponeLegalDocument(QString versionId)
{
    const quint64 epoch = m_sessionEpoch;
    startOperation();
    std::exception_ptr other;
    try {
        const QJsonObject reply = co_await live(m_api.postponeLegalDocument(versionId));
        const bool late = answerIsLate(m_ending, epoch, m_sessionEpoch);
        if (!late)
            setUser(userOf(reply));
        m_loading = false;
        notify();
        co_return !late;
    } catch (const RequestFailure& failure) {
        failOperation(writeFailureMessage(
            failure, QStringLiteral("Não foi possível adiar agora. Tente de novo ou assine para continuar.")));
        co_return false;
    } catch (const std::exception&) {
        other = std::current_exception();
    }
    // Other failures reach the caller, but never leave the pages locked.
    m_loading = false;
    notify();
    std::rethrow_exception(other);
}

QCoro::Task<bool> AuthNotifier::acceptLegalDocuments(LegalAcceptance acceptance)
{
    const QString text = QStringLiteral("Não foi possível registrar os aceites. Tente novamente.");
    return runUserUpdate(m_api.acceptLegalDocuments(acceptance), text, text);
}

QCoro::Task<bool> AuthNotifier::runUserUpdate(
    QCoro::Task<QJsonObject> request, QString requestFallback, QString otherFailure)
{
    const quint64 epoch = m_sessionEpoch;
    startOperation();
    QString message;
    try {
        const QJsonObject reply = co_await live(std::move(request));
        // Signed out meanwhile: the user of that session must not come back.
        const bool late = answerIsLate(m_ending, epoch, m_sessionEpoch);
        if (!late)
            setUser(userOf(reply));
        m_loading = false;
        notify();
        co_return !late;
    } catch (const RequestFailure& failure) {
        message = writeFailureMessage(failure, requestFallback);
    } catch (const std::exception&) {
        message = otherFailure;
    }
    failOperation(message);
    co_return false;
}

QCoro::Task<bool> AuthNotifier::updateMarketingConsent(bool optedIn, QString versionId)
{
    const QString text = QStringLiteral("Não foi possível atualizar a preferência de marketing.");
    const quint64 epoch = m_sessionEpoch;
    try {
        const QJsonObject reply = co_await live(m_api.updateMarketingConsent(optedIn, versionId));
        if (answerIsLate(m_ending, epoch, m_sessionEpoch))
            co_return false;
        QJsonObject user = m_user.value_or(QJsonObject());
        const QJsonValue replyLegal = reply.value(u"user").toObject().value(u"legal");
        if (replyLegal.isObject()) {
            QJsonObject legal = readMap(user, u"legal");
            legal.insert(
                QStringLiteral("marketing_opted_in"), replyLegal.toObject().value(u"marketing_opted_in").toBool(false));
            user.insert(QStringLiteral("legal"), legal);
        }
        setUser(user);
        notify();
        co_return true;
    } catch (const RequestFailure& failure) {
        // A lost answer may hide a stored change: say so rather than that it failed.
        showError(isOutcomeUnknown(std::current_exception()) ? unconfirmedSaveText(std::current_exception())
                                                             : messageFromRequestError(failure, text));
        co_return false;
    } catch (const std::exception&) {
    }
    showError(text);
    co_return false;
}

void AuthNotifier::setLoginError(QString text)
{
    m_error = std::move(text);
    m_loading = false;
    notify();
}

void AuthNotifier::clearError()
{
    if (m_error.isEmpty())
        return;
    m_error.clear();
    notify();
}

void AuthNotifier::dispose() { m_disposed = true; }

// --- private steps (they never notify) ---

QCoro::Task<QJsonObject> AuthNotifier::fetchUser()
{
    const QJsonObject reply = co_await live(m_api.me());
    co_return userOf(reply);
}

QCoro::Task<void> AuthNotifier::loadTenants(bool askOnLogin)
{
    JsonList tenants = co_await live(m_clinics.askTenants());
    m_clinics.keepTenants(std::move(tenants), askOnLogin);
}

void AuthNotifier::setUser(std::optional<QJsonObject> user)
{
    if (sessionIdentity(user) != sessionIdentity(m_user))
        ++m_sessionEpoch;
    m_user = std::move(user);
    if (m_user)
        m_restoreError.clear();
    if (m_hooks.clinicClock)
        m_hooks.clinicClock->setOffsetMinutes(m_user ? clinicOffsetFromUser(*m_user) : std::nullopt);
}

void AuthNotifier::startOperation()
{
    m_loading = true;
    m_error.clear();
    notify();
}

void AuthNotifier::failOperation(QString message)
{
    m_loading = false;
    showError(std::move(message));
}

void AuthNotifier::showError(QString message)
{
    m_error = std::move(message);
    notify();
}

void AuthNotifier::notify()
{
    if (!m_disposed)
        notifyChanged();
}

} // namespace oravela

#include "moc_auth_notifier.cpp"
