#pragma once

#include "core/api/api_request.h"
#include "core/state/provider.h"

#include <QByteArray>
#include <QJsonValue>
#include <QObject>
#include <QUrl>

#include <qcoro/qcorotask.h>

class QNetworkAccessManager;

namespace oravela {

struct ApiResponse
{
    int status = 0;
    QByteArray body;
    // The decoded JSON body (undefined when empty or a bytes response).
    QJsonValue json = QJsonValue::Undefined;
};

// The one HTTP client of the service API. Sends an ApiRequest on its channel and answers the response,
// or throws a RequestFailure.
class HttpClient : public QObject
{
    Q_OBJECT

public:
    explicit HttpClient(QUrl origin, double timeoutScale = 1.0, QObject* parent = nullptr);
    ~HttpClient() override;
    Q_DISABLE_COPY_MOVE(HttpClient)

    QCoro::Task<ApiResponse> send(ApiRequest request);

    const QUrl& origin() const { return m_origin; }
    QUrl urlFor(const ApiRequest& request) const;

private:
    QUrl m_origin;
    double m_timeoutScale;
    QNetworkAccessManager* m_network;
};

extern const Provider<HttpClient> httpClientProvider;

} // namespace oravela
