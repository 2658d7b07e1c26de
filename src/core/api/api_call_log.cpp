/*
 * Keeps short lines about the latest HTTP calls. The interceptor stamps a request with its start
 * time on the way out; when the answer or the failure comes back, it works out the elapsed time
 * from that stamp and has the log append a line. The interceptor holds the log by reference, so
 * the log has to outlive it.
 */
#include "core/api/api_call_log.h"

#include "core/diagnostics/secret_redaction.h"
#include "core/state/provider_scope.h"

#include <QDateTime>

namespace oravela {

const Provider<ApiCallLog> apiCallLogProvider { "apiCallLogProvider",
    [](ProviderScope&) { return std::make_unique<ApiCallLog>(); } };

namespace {

class CallLogInterceptor final : public HttpInterceptor
{
public:
    explicit CallLogInterceptor(ApiCallLog& log)
        : m_log(log)
    {
    }

    QCoro::Task<ApiRequest> onRequest(ApiRequest request) override
    {
        request.extras.insert(ApiCallLog::startedKey, QDateTime::currentMSecsSinceEpoch());
        co_return request;
    }

    void onAnswer(const ApiRequest& request, const ApiResponse& response) override
    {
        m_log.record(ApiCallLog::elapsed(request), verbName(request.verb), request.path, response.status);
    }

    QCoro::Task<FailureOutcome> onFailure(RequestFailure failure) override
    {
        // A reference into `failure`, so the entry is written before the failure is moved into the
        // outcome.
        const ApiRequest& request = failure.request();
        m_log.record(ApiCallLog::elapsed(request), verbName(request.verb), request.path,
            failure.hasResponse() ? std::optional<int>(failure.status()) : std::nullopt,
            RequestFailure::kindName(failure.kind()));
        co_return FailureOutcome(std::move(failure));
    }

private:
    ApiCallLog& m_log;
};

} // namespace

void ApiCallLog::record(qint64 elapsedMs, const QByteArray& method, const QString& path, std::optional<int> status,
    const std::optional<QString>& errorType)
{
    // A status wins over an error type: a failure answered with 404 is logged as 404, and its kind
    // shows only when no response came.
    const QString outcome = status ? QString::number(*status) : errorType.value_or(QStringLiteral("sem resposta"));
    m_entries.append(QString::fromLatin1(method.toUpper()) + u' ' + redactSecrets(path) + QStringLiteral(" → ")
        + outcome + QStringLiteral(" (") + QString::number(elapsedMs) + QStringLiteral("ms)"));
    // Each call adds one entry, so dropping one is enough: the 21st pushes out the first.
    if (m_entries.size() > capacity)
        m_entries.removeFirst();
}

QStringList ApiCallLog::entries() const
{
    QStringList newestFirst;
    newestFirst.reserve(m_entries.size());
    for (auto it = m_entries.crbegin(); it != m_entries.crend(); ++it)
        newestFirst.append(*it);
    return newestFirst;
}

std::unique_ptr<HttpInterceptor> ApiCallLog::interceptor() { return std::make_unique<CallLogInterceptor>(*this); }

qint64 ApiCallLog::elapsed(const ApiRequest& request)
{
    const QVariant started = request.extras.value(startedKey);
    // A missing stamp reads as an invalid QVariant, which matches neither type and gives 0.
    if (started.typeId() != QMetaType::LongLong && started.typeId() != QMetaType::Int)
        return 0;
    return QDateTime::currentMSecsSinceEpoch() - started.toLongLong();
}

} // namespace oravela
