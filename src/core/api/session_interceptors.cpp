/*
 * Adds the stored session to outgoing requests and reacts to refused ones. The header step stamps
 * a request with the number of legal acceptances counted so far for its token and tenant. When the
 * service answers that acceptance is required, the retry step compares that stamp with the current
 * count, asks through one shared prompt if nothing was accepted since, and sends the request once
 * more. Both steps must hold the same LegalAcceptanceState, or stamps and counts would not match.
 * The error step reports certain 401 and 403 answers and passes the failure on.
 */
#include "core/api/session_interceptors.h"

#include "core/api/access_restricted_notifier.h"
#include "core/api/cached_secure_storage.h"
#include "core/api/error_texts.h"
#include "core/api/http_client.h"
#include "core/api/session_rejections.h"
#include "core/api/shared_result.h"
#include "core/state/provider_scope.h"

namespace oravela {

const Provider<LegalAcceptancePrompt> legalAcceptancePromptProvider { "legalAcceptancePromptProvider",
    [](ProviderScope&) {
        return std::make_unique<LegalAcceptancePrompt>([]() -> QCoro::Task<bool> { co_return false; });
    } };

namespace {

bool hasCode(const RequestFailure& failure, QStringView code)
{
    return failure.body().isObject() && failure.body().toObject().value(u"code").toString() == code;
}

// The prompt, shared by every request that fails while it shows. An accepted prompt counts for the
// session that opened it.
QCoro::Task<bool> askAndCount(
    LegalAcceptancePrompt prompt, std::shared_ptr<LegalAcceptanceState> legal, QString context)
{
    bool accepted = false;
    try {
        accepted = co_await prompt();
    } catch (...) {
        // A prompt that throws counts as a refusal, so the waiting requests end with their own
        // failure.
        accepted = false;
    }
    if (accepted)
        legal->acceptedCounts[context] += 1;
    // Frees the slot after a refusal or an exception too; otherwise later failures would join this
    // ended prompt.
    legal->promptInFlight.reset();
    co_return accepted;
}

} // namespace

QString legalContext(const ApiRequest& request)
{
    return QString::fromUtf8(request.header("Authorization")) + u'|' + QString::fromUtf8(request.header("X-Tenant-ID"));
}

SessionHeaderInterceptor::SessionHeaderInterceptor(
    CachedSecureStorage& storage, std::shared_ptr<LegalAcceptanceState> legal)
    : m_storage(storage)
    , m_legal(std::move(legal))
{
}

QCoro::Task<ApiRequest> SessionHeaderInterceptor::onRequest(ApiRequest request)
{
    const std::optional<QString> token = co_await m_storage.read(SecureKeys::authToken);
    const std::optional<QString> tenant = co_await m_storage.read(SecureKeys::tenantId);
    const std::optional<QString> unit = co_await m_storage.read(SecureKeys::unitId);
    if (token)
        request.setHeader("Authorization", "Bearer " + token->toUtf8());
    if (tenant)
        request.setHeader("X-Tenant-ID", tenant->toUtf8());
    if (unit)
        request.setHeader("X-Unit-ID", unit->toUtf8());
    request.setHeader("X-Device-Key", (co_await m_storage.deviceKey()).toUtf8());
    // The stamp comes last because legalContext reads the Authorization and X-Tenant-ID headers
    // set above; taken earlier, it could be looked up under another context.
    request.extras.insert(RequestExtras::legalVersion, m_legal->acceptedCounts.value(legalContext(request), 0));
    co_return request;
}

ErrorBodyInterceptor::ErrorBodyInterceptor(AccessRestrictedNotifier& accessRestricted, SessionRejections& rejections)
    : m_accessRestricted(accessRestricted)
    , m_rejections(rejections)
{
}

QCoro::Task<FailureOutcome> ErrorBodyInterceptor::onFailure(RequestFailure failure)
{
    localizeServerErrorBody(failure);
    if (failure.status() == 403 && hasCode(failure, u"access_restricted")) {
        const QJsonObject body = failure.body().toObject();
        const std::optional<QJsonObject>& current = m_accessRestricted.value();
        // An answer with the same reason and message as the current one is not published again, so
        // several requests refused alike cause one update.
        const bool same = current && current->value(u"reason") == body.value(u"reason")
            && current->value(u"message") == body.value(u"message");
        if (!same)
            m_accessRestricted.set(body);
    }
    if (failure.status() == 401 && failure.wasAuthenticated())
        m_rejections.report(failure.request().header("Authorization"));
    co_return FailureOutcome(std::move(failure));
}

LegalAcceptanceRetryInterceptor::LegalAcceptanceRetryInterceptor(
    HttpClient& client, ProviderScope& scope, std::shared_ptr<LegalAcceptanceState> legal)
    : m_client(client)
    , m_scope(scope)
    , m_legal(std::move(legal))
{
}

std::shared_ptr<SharedResult<bool>> LegalAcceptanceRetryInterceptor::sharedPrompt(const QString& context)
{
    if (m_legal->promptInFlight)
        return m_legal->promptInFlight;
    // A prompt that ends during this call has already run its reset, so storing it would leave a
    // finished answer in promptInFlight for later failures.
    auto started = std::make_shared<SharedResult<bool>>(
        askAndCount(m_scope.read(legalAcceptancePromptProvider), m_legal, context));
    // A prompt that answered at once has already ended; only a pending one is joined by later failures.
    if (!started->isDone())
        m_legal->promptInFlight = started;
    return started;
}

QCoro::Task<FailureOutcome> LegalAcceptanceRetryInterceptor::onFailure(RequestFailure failure)
{
    // The legalRetry mark stops a second round: a resent request that is refused again keeps its
    // failure.
    if (failure.status() != 403 || !hasCode(failure, u"legal_acceptance_required")
        || failure.request().extras.value(RequestExtras::legalRetry).toBool()) {
        co_return FailureOutcome(std::move(failure));
    }
    ApiRequest request = failure.request();
    const QString context = legalContext(request);
    const int sentVersion = request.extras.value(RequestExtras::legalVersion, 0).toInt();
    // Example: two requests go out stamped 0 while the count is 0. The first failure asks, since 0
    // >= 0, and acceptance raises the count to 1. If the second fails after that, 0 >= 1 is false
    // and it is resent without asking.
    if (sentVersion >= m_legal->acceptedCounts.value(context, 0)) {
        const std::shared_ptr<SharedResult<bool>> prompt = sharedPrompt(context);
        const bool accepted = co_await prompt->wait();
        if (!accepted)
            co_return FailureOutcome(std::move(failure));
    }
    request.extras.insert(RequestExtras::legalRetry, true);
    // A multipart form is rebuilt from its description for every send, so the retry sends a fresh copy.
    try {
        co_return FailureOutcome(co_await m_client.send(std::move(request)));
    } catch (const RequestFailure& again) {
        // The failure of the resend replaces the first one; other exceptions leave this method.
        co_return FailureOutcome(again);
    }
}

} // namespace oravela
