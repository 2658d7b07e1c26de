#pragma once

#include "core/api/http_interceptor.h"
#include "core/state/provider.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace oravela {

// The last calls of the main client, as short texts for support diagnostics:
// "GET /v1/auth/me → 200 (143ms)". Paths are stored with secrets redacted; bodies, queries and headers
// are never stored.
class ApiCallLog
{
public:
    static constexpr qsizetype capacity = 20;
    // The request extra holding the start time (milliseconds since the epoch).
    static inline const QString startedKey = QStringLiteral("_ovl_started_ms");

    // Appends one entry; the outcome is the status, else the error type, else "sem resposta".
    void record(qint64 elapsedMs, const QByteArray& method, const QString& path, std::optional<int> status,
        const std::optional<QString>& errorType = std::nullopt);
    // Newest first.
    QStringList entries() const;
    bool isEmpty() const { return m_entries.isEmpty(); }

    // A new interceptor that stamps each request and records its outcome in this log.
    std::unique_ptr<HttpInterceptor> interceptor();

    // Milliseconds since the request's start stamp; 0 when it has none.
    static qint64 elapsed(const ApiRequest& request);

private:
    QStringList m_entries; // oldest first
};

extern const Provider<ApiCallLog> apiCallLogProvider;

} // namespace oravela
