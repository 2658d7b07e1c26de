/*
 * Holds the pharmacist's session, publishes it through set, and keeps the securely stored token in
 * step with it. restore and signInWithToken each obtain a token and pass it to openWith, which
 * reads the account and settles the session as signed in or signed out. saveProfile and reread
 * work with the token already in the session and replace the pharmacist record in it. These
 * methods are coroutines that may outlast the notifier, so after a wait they check a QPointer
 * before touching members; whatever is needed regardless of that is copied or referenced locally
 * first.
 */
#include "features/prescriptions/models/pharmacist_session.h"

#include "core/api/cached_secure_storage.h"
#include "core/api/public/public_api.h"
#include "core/api/request_failure.h"
#include "core/diagnostics/error_message.h"
#include "core/diagnostics/secret_redaction.h"
#include "core/json/json_read.h"
#include "core/state/provider_scope.h"

#include <QLoggingCategory>
#include <QPointer>

namespace oravela {

namespace {

Q_LOGGING_CATEGORY(pharmacistSessionLog, "oravela.pharmacist")

const QString profileSaveFallback = QStringLiteral("Não foi possível salvar o cadastro.");

// Throws on a reply without a `pharmacist` object, so callers handle it in the same catch as a
// failed request instead of storing an empty record.
QJsonObject pharmacistOf(const QJsonObject& reply)
{
    const QJsonValue pharmacist = reply.value(u"pharmacist");
    if (!pharmacist.isObject())
        throw ResponseTypeError(QStringLiteral("Resposta inesperada do servidor: falta \"pharmacist\"."));
    return pharmacist.toObject();
}

// The service's own `message`, else the fallback.
QString pharmacistFailureText(std::exception_ptr error, const QString& fallback)
{
    try {
        // Rethrowing is how the stored exception's type is found. A failure of another type, a
        // body that is not an object, or a blank message all end at the fallback.
        std::rethrow_exception(error);
    } catch (const RequestFailure& failure) {
        const QJsonValue message = failure.body().toObject().value(u"message");
        if (message.isString() && !message.toString().trimmed().isEmpty())
            return message.toString();
    } catch (...) {
    }
    return fallback;
}

} // namespace

const Provider<PharmacistSessionNotifier> pharmacistSessionProvider { "pharmacistSessionProvider",
    [](ProviderScope& scope) {
        // The notifier stores references to both services, not copies, so they must outlive it.
        return std::make_unique<PharmacistSessionNotifier>(
            scope.read(publicApiProvider), scope.read(secureStorageProvider));
    } };

QString PharmacistSession::name() const { return pharmacist ? readText(*pharmacist, u"name") : QString(); }

bool PharmacistSession::profileComplete() const
{
    // Compared with JSON true itself: a missing field, the text "true" or the number 1 all count
    // as incomplete.
    return pharmacist && pharmacist->value(u"profile_complete") == QJsonValue(true);
}

// The session already holds its starting value when the body runs, so it reads as loading until
// restore settles it.
PharmacistSessionNotifier::PharmacistSessionNotifier(PublicApi& api, CachedSecureStorage& storage, QObject* parent)
    : Notifier(parent)
    , m_api(api)
    , m_storage(storage)
{
    // Dropped on purpose: its frame ends by itself, and it checks this notifier after every wait.
    restore();
}

void PharmacistSessionNotifier::set(PharmacistSession session)
{
    // Stored before the notification, so a listener that reads session() gets the new state.
    m_session = std::move(session);
    notifyChanged();
}

bool PharmacistSessionNotifier::refusesToken(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const RequestFailure& failure) {
        // Any other status or kind of failure says nothing about the token, so openWith then
        // leaves it in storage.
        return failure.status() == 401 || failure.status() == 403;
    } catch (...) {
    }
    return false;
}

QCoro::Task<> PharmacistSessionNotifier::restore()
{
    QPointer<PharmacistSessionNotifier> self(this);
    CachedSecureStorage& storage = m_storage;
    QCoro::Task<std::optional<QString>> reading = storage.read(SecureKeys::pharmacistToken);
    const std::optional<QString> token = co_await std::move(reading);
    if (!self)
        co_return;
    // An empty stored token counts as none. Setting the signed-out state also ends the loading
    // state, without asking the service.
    if (!token || token->isEmpty()) {
        set(PharmacistSession::signedOut());
        co_return;
    }
    QCoro::Task<bool> opening = openWith(*token, "pharmacist session restore failed: ");
    co_await std::move(opening);
}

QCoro::Task<bool> PharmacistSessionNotifier::signInWithToken(QString token)
{
    QPointer<PharmacistSessionNotifier> self(this);
    if (token.isEmpty())
        co_return false;
    CachedSecureStorage& storage = m_storage;
    // The token is stored before the service has accepted it. openWith removes it on a refusal;
    // after another failure this returns false, yet the token stays for the next restore.
    QCoro::Task<void> writing = storage.write(SecureKeys::pharmacistToken, token);
    co_await std::move(writing);
    if (!self)
        co_return false;
    QCoro::Task<bool> opening = openWith(token, "pharmacist sign-in failed: ");
    const bool opened = co_await std::move(opening);
    co_return opened;
}

QCoro::Task<bool> PharmacistSessionNotifier::openWith(QString token, const char* failureLine)
{
    QPointer<PharmacistSessionNotifier> self(this);
    CachedSecureStorage& storage = m_storage;
    // Kept outside the try because C++ does not allow co_await inside a catch handler, and
    // removing the token below has to wait.
    std::exception_ptr failure;
    QJsonObject pharmacist;
    try {
        QCoro::Task<QJsonObject> reading = m_api.getPharmacyAccount(token);
        const QJsonObject reply = co_await std::move(reading);
        pharmacist = pharmacistOf(reply);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) {
        // Replaces the whole session, which also clears `loading` and any earlier save error. If
        // the notifier is gone, the result is false even though the account was read.
        if (self)
            set({ token, pharmacist, false, std::nullopt });
        co_return bool(self);
    }
    // The request carried the bearer token, so the failure text goes through redactSecrets before
    // it is logged.
    qCDebug(pharmacistSessionLog).noquote() << failureLine << redactSecrets(messageFromError(failure));
    if (refusesToken(failure)) {
        // Done through the local reference even if the notifier is gone; otherwise the next start
        // would try the refused token again.
        QCoro::Task<void> removing = storage.remove(SecureKeys::pharmacistToken);
        co_await std::move(removing);
    }
    if (self)
        set(PharmacistSession::signedOut());
    co_return false;
}

QCoro::Task<bool> PharmacistSessionNotifier::saveProfile(QJsonObject profile)
{
    QPointer<PharmacistSessionNotifier> self(this);
    // Without a token nothing is sent, and the session's `error` stays as it was.
    if (!m_session.token)
        co_return false;
    // Cleared before the wait, so the flag describes this attempt and not an earlier one.
    m_saveUnconfirmed = false;
    try {
        QCoro::Task<QJsonObject> saving = m_api.updatePharmacyAccount(*m_session.token, profile);
        const QJsonObject reply = co_await std::move(saving);
        const QJsonObject pharmacist = pharmacistOf(reply);
        if (!self)
            co_return false;
        // Copied after the wait, so the update starts from the current session, not from the one
        // the save began with.
        PharmacistSession next = m_session;
        next.pharmacist = pharmacist;
        next.error.reset();
        set(std::move(next));
        co_return true;
    } catch (...) {
        // A lost answer may hide a save the service made: said as unknown, not as a refusal.
        const std::exception_ptr failure = std::current_exception();
        const QString text = refusedOrUnconfirmed(failure, pharmacistFailureText(failure, profileSaveFallback));
        if (self) {
            // Set before the session is published, so a listener reacting to the new `error`
            // already finds the matching flag.
            m_saveUnconfirmed = isOutcomeUnknown(failure);
            PharmacistSession next = m_session;
            next.error = text;
            set(std::move(next));
        }
    }
    co_return false;
}

QCoro::Task<> PharmacistSessionNotifier::reread()
{
    QPointer<PharmacistSessionNotifier> self(this);
    if (!m_session.token)
        co_return;
    // A copy, because the session can change during the wait and the check below needs the token
    // this request was sent with.
    const QString token = *m_session.token;
    try {
        QCoro::Task<QJsonObject> reading = m_api.getPharmacyAccount(token);
        const QJsonObject reply = co_await std::move(reading);
        const QJsonObject pharmacist = pharmacistOf(reply);
        // Signed out or in as another pharmacist meanwhile: not theirs.
        if (!self || m_session.token != token)
            co_return;
        // `error` is left alone, so the message of an earlier failed save survives a successful
        // reread.
        PharmacistSession next = m_session;
        next.pharmacist = pharmacist;
        set(std::move(next));
    } catch (...) {
        qCDebug(pharmacistSessionLog).noquote()
            << "pharmacist reread failed: " << redactSecrets(messageFromError(std::current_exception()));
    }
}

QCoro::Task<> PharmacistSessionNotifier::signOut()
{
    QPointer<PharmacistSessionNotifier> self(this);
    // The token and the api are taken now because set empties the session, and the notifier may be
    // gone when the service is told.
    const std::optional<QString> token = m_session.token;
    PublicApi& api = m_api;
    QCoro::Task<void> removing = m_storage.remove(SecureKeys::pharmacistToken);
    co_await std::move(removing);
    if (self)
        set(PharmacistSession::signedOut());
    // With nobody signed in the stored token has still been removed; there is just no session to
    // end at the service.
    if (!token)
        co_return;
    try {
        QCoro::Task<void> telling = api.pharmacyLogout(*token);
        co_await std::move(telling);
    } catch (...) {
        // Signed out here already; the service forgets the token by itself.
    }
}

} // namespace oravela

#include "moc_pharmacist_session.cpp"
