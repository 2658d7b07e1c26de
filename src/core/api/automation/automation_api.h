#pragma once

#include "core/api/api_caller.h"
#include "core/state/provider.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace oravela {

// Filters of the automations list; the optional ones go when given, the search text when not empty.
struct AutomationFilter
{
    QString scope;
    std::optional<QString> module = std::nullopt;
    std::optional<QString> flow = std::nullopt;
    std::optional<QString> status = std::nullopt;
    std::optional<QString> patientId = std::nullopt;
    QString q = {};
};

// The automations page: listing flows, rules and runs, turning a flow on or off, and acting on one run.
class AutomationApi final
{
public:
    explicit AutomationApi(HttpClient& http);

    // The whole answer; the items stand under "data".
    QCoro::Task<QJsonObject> getAutomations(const AutomationFilter& filter, qint64 page = 1) const;
    // The same answer with its "data" read apart as records (a long list on the decoding threads).
    QCoro::Task<ObjectWithRecords> getAutomationsWithRecords(const AutomationFilter& filter, qint64 page) const;
    QCoro::Task<QJsonObject> getAutomationsOverview() const;
    QCoro::Task<void> toggleAutomationFlow(const QString& flowId, bool enabled) const;
    // `itemKey` is "<kind>:<id>" (split at its first colon, the id may hold more); `action` such as "pause",
    // "resume" or "stop". A key without a colon fails before anything is sent.
    QCoro::Task<void> runAutomationAction(const QString& itemKey, const QString& action) const;

    static constexpr qint64 pageSize = 50;

private:
    ApiCaller m_api;
};

extern const Provider<AutomationApi> automationApiProvider;

} // namespace oravela
