#pragma once

#include "core/api/http_interceptor.h"
#include "core/state/provider.h"

#include <QHash>
#include <QString>

#include <functional>
#include <memory>

namespace oravela {

class AccessRestrictedNotifier;
class CachedSecureStorage;
class SessionRejections;
class ProviderScope;
template <typename T> class SharedResult;

// The legal-acceptance prompt: answers true when the user accepted (or postponed) the pending legal
// documents. The session installs the real dialog; until then it answers false.
using LegalAcceptancePrompt = std::function<QCoro::Task<bool>()>;
extern const Provider<LegalAcceptancePrompt> legalAcceptancePromptProvider;

// Request extras of the legal-acceptance retry.
namespace RequestExtras {
inline const QString legalVersion = QStringLiteral("legal_version");
inline const QString legalRetry = QStringLiteral("legal_retry");
} // namespace RequestExtras

// The session a request belongs to: its "Authorization" value, "|", its "X-Tenant-ID" value.
QString legalContext(const ApiRequest& request);

// How many legal prompts the user accepted per session context, shared by the header and retry steps.
struct LegalAcceptanceState
{
    QHash<QString, int> acceptedCounts;
    std::shared_ptr<SharedResult<bool>> promptInFlight;
};

// Puts the stored session on each main-channel request (token, clinic, unit, device key). The acceptance
// stamp lets a legal-acceptance retry tell whether the request predates the user's answer.
class SessionHeaderInterceptor final : public HttpInterceptor
{
public:
    SessionHeaderInterceptor(CachedSecureStorage& storage, std::shared_ptr<LegalAcceptanceState> legal);

    QCoro::Task<ApiRequest> onRequest(ApiRequest request) override;
    bool hasFailurePhase() const override { return false; }

private:
    CachedSecureStorage& m_storage;
    std::shared_ptr<LegalAcceptanceState> m_legal;
};

// Words generic 5xx bodies in Portuguese, publishes "access_restricted" answers and tells the session when
// the service refused its token.
class ErrorBodyInterceptor final : public HttpInterceptor
{
public:
    ErrorBodyInterceptor(AccessRestrictedNotifier& accessRestricted, SessionRejections& rejections);

    QCoro::Task<FailureOutcome> onFailure(RequestFailure failure) override;
    bool hasRequestPhase() const override { return false; }

private:
    AccessRestrictedNotifier& m_accessRestricted;
    SessionRejections& m_rejections;
};

class HttpClient;

// On a "legal_acceptance_required" answer: shows the legal prompt once for every request waiting on it,
// then sends each request again once. A request that went out before an acceptance in its session is sent
// again without asking.
class LegalAcceptanceRetryInterceptor final : public HttpInterceptor
{
public:
    LegalAcceptanceRetryInterceptor(
        HttpClient& client, ProviderScope& scope, std::shared_ptr<LegalAcceptanceState> legal);

    QCoro::Task<FailureOutcome> onFailure(RequestFailure failure) override;
    bool hasRequestPhase() const override { return false; }

private:
    std::shared_ptr<SharedResult<bool>> sharedPrompt(const QString& context);

    HttpClient& m_client;
    ProviderScope& m_scope;
    std::shared_ptr<LegalAcceptanceState> m_legal;
};

} // namespace oravela
