#pragma once

#include "dev_context.h"

#include <QJsonObject>
#include <QList>

#include <optional>

namespace oravela::dev {

// How the CRM routes read and answer the demo leads (crm_routes.cpp); the dashboard and the export use them too.

// An id as text; empty for a missing or null one.
QString crmIdText(const QJsonValue& id);
// A record of crm_demo_switches.
std::optional<QJsonObject> crmSwitch(const DemoStore& store, const QString& id);
// The switch's "fail_reads" is on.
bool crmReadFails(const DemoStore& store, const QString& id);
// 503 with a message.
FakeAnswer crmUnavailable();
// A value in reais as the leads hold it: a number, or a text with a decimal comma.
std::optional<double> crmAmount(const QJsonValue& value);
QString crmStageIdOf(const QJsonObject& lead);
// The lead with its stage and responsible as records.
QJsonObject crmLeadAnswer(const DemoStore& store, QJsonObject lead);
bool crmLeadHasTag(const QJsonObject& lead, const QStringList& tagIds);
// Whether the lead passes the list's search and filters of the request.
bool crmLeadKept(const QJsonObject& lead, const RecordedRequest& r);
// "recent" (the default), "oldest", "name" or "value".
void crmSortLeads(QList<QJsonObject>& leads, const QString& sort);

} // namespace oravela::dev
