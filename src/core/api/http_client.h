#pragma once

#include "core/api/api_request.h"
#include "core/api/aside_runner.h"
#include "core/api/http_interceptor.h"
#include "core/state/provider.h"

#include <QByteArray>
#include <QJsonValue>
#include <QObject>
#include <QUrl>
#include <qcoro/qcorotask.h>

#include <memory>
#include <vector>

class QNetworkAccessManager;
class QNetworkRequest;

namespace oravela {

class RequestOwnerSlot;
class WriteActionSlot;

class ProviderScope;

// The one HTTP client of the service API. Sends an ApiRequest on its channel and answers the response,
// or throws a RequestFailure. Every write carries an idempotency key and is sent once: the client never
// sends it again by itself. The main channel runs the interceptor chain (session headers, call log,
// error body, legal-acceptance retry); the public, pharmacy and presigned channels run none.
class HttpClient : public QObject
{
    Q_OBJECT

public:
    explicit HttpClient(QUrl origin, double timeoutScale = 1.0, QObject* parent = nullptr);
    ~HttpClient() override;
    Q_DISABLE_COPY_MOVE(HttpClient)

    QCoro::Task<ApiResponse> send(ApiRequest request);

    // Appends a step to the main channel's chain.
    void addInterceptor(std::unique_ptr<HttpInterceptor> interceptor);
    // One request over the wire, without interceptors.
    QCoro::Task<ApiResponse> transmit(ApiRequest request);

    // Requests sent while the slot names an object belong to it.
    void setOwnerSlot(const RequestOwnerSlot* slot) { m_owners = slot; }
    // Writes sent while the slot names a user action take their idempotency keys from it.
    void setWriteActionSlot(WriteActionSlot* slot) { m_writeKeys = slot; }

    const QUrl& origin() const { return m_origin; }
    double timeoutScale() const { return m_timeoutScale; }
    QUrl urlFor(const ApiRequest& request) const;

private:
    QNetworkAccessManager& network();
    QCoro::Task<ApiResponse> sendThroughChain(ApiRequest request);
    QNetworkRequest networkRequestFor(const ApiRequest& request) const;
    CallOptions scaled(CallOptions options) const;

    QCoro::Task<ApiResponse> decodedAside(ApiResponse answer, ApiRequest request);

    QUrl m_origin;
    double m_timeoutScale;
    QNetworkAccessManager* m_network = nullptr;
    std::vector<std::unique_ptr<HttpInterceptor>> m_interceptors;
    const RequestOwnerSlot* m_owners = nullptr;
    WriteActionSlot* m_writeKeys = nullptr;
    AsideRunner m_aside;
    bool m_closing = false;
};

// Builds the main client of a scope: refuses an API origin that is neither https nor loopback, and adds the
// interceptors in their order.
std::unique_ptr<HttpClient> createHttpClient(ProviderScope& scope);

extern const Provider<HttpClient> httpClientProvider;

} // namespace oravela
