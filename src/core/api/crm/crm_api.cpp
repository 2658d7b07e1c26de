/*
 * Translates the CRM's lead, tag, interaction and dashboard operations into HTTP requests sent
 * through m_api. Two helpers keep the lead paths and the lead list's query in one place; the
 * methods add a body where needed and pick the fetch call that shapes the answer. fetchNested and
 * fetchList take the key under which the result stands, fetchObject hands over the whole answer,
 * and fetchNothing gives the caller only completion or failure. Nothing is cached here, so a
 * caller that changes a lead has to fetch again to see fresh lists.
 */
#include "core/api/crm/crm_api.h"

#include "core/api/area_provider.h"

#include <QJsonArray>

namespace oravela {

namespace {

// With no action the path ends at the lead itself, as for reading, updating and deleting. Lead
// "42" with u"status" gives the segments crm, leads, 42, status. The early return keeps an empty
// last segment from being passed on.
QString crmLeadPath(const QString& leadId, QStringView action = {})
{
    if (action.isEmpty())
        return apiPath({ u"crm", u"leads", leadId });
    return apiPath({ u"crm", u"leads", leadId, action });
}

// Shared by getCrmLeads and getCrmLeadsInSight, so a filter added here reaches both and they keep
// selecting the same leads. The amounts go by presence, not by size: a minimum of 0 is a given
// value and is sent, while an unset one is not.
ApiRequest crmLeadsRequest(const std::optional<QString>& q, const CrmLeadFilter& filter)
{
    return ApiRequest::get(apiPath({ u"crm", u"leads" }))
        .withQuery(ApiQuery()
                       .text("q", q)
                       .text("stage_id", filter.stageId)
                       .text("status", filter.status)
                       .text("assigned_user_id", filter.assignedUserId)
                       .text("source", filter.source)
                       .opt("min_value", filter.minValue)
                       .opt("max_value", filter.maxValue)
                       .text("sort", filter.sort)
                       .list("tags", filter.tags));
}

} // namespace

// A const object at namespace scope is local to its source file by default. The extern declaration
// in the included header is what makes this one visible to other files.
const Provider<CrmApi> crmApiProvider { "crmApiProvider", areaOnHttpClient<CrmApi> };

CrmApi::CrmApi(HttpClient& http)
    : m_api(http)
{
}

QCoro::Task<JsonList> CrmApi::getCrmLeads(const std::optional<QString>& q, const CrmLeadFilter& filter) const
{
    return m_api.fetchList(crmLeadsRequest(q, filter), "leads");
}

QCoro::Task<JsonRecords> CrmApi::getCrmLeadsInSight(const std::optional<QString>& q, const CrmLeadFilter& filter) const
{
    return m_api.fetchRecordsInSight(crmLeadsRequest(q, filter), "leads");
}

QCoro::Task<QJsonObject> CrmApi::getCrmLead(const QString& leadId) const
{
    // Unwraps "lead", whereas createCrmLead and updateCrmLead return the whole answer; callers
    // cannot read the three results the same way.
    return m_api.fetchNested(ApiRequest::get(crmLeadPath(leadId)), "lead");
}

QCoro::Task<QJsonObject> CrmApi::createCrmLead(const QJsonObject& lead) const
{
    return m_api.fetchObject(ApiRequest::post(apiPath({ u"crm", u"leads" })).withBody(lead));
}

QCoro::Task<QJsonObject> CrmApi::updateCrmLead(const QString& leadId, const QJsonObject& lead) const
{
    return m_api.fetchObject(ApiRequest::put(crmLeadPath(leadId)).withBody(lead));
}

QCoro::Task<void> CrmApi::deleteCrmLead(const QString& leadId) const
{
    return m_api.fetchNothing(ApiRequest::del(crmLeadPath(leadId)));
}

// The reason is sent whenever it is given, whatever the status; the two are not checked against
// each other here.
QCoro::Task<QJsonObject> CrmApi::setCrmLeadStatus(
    const QString& leadId, const QString& status, const std::optional<QString>& lostReason) const
{
    return m_api.fetchObject(ApiRequest::patch(crmLeadPath(leadId, u"status"))
                                 .withBody(JsonBody().put("status", status).opt("lost_reason", lostReason)));
}

// The position stands before the stage in the parameters. It is passed on as given, without a
// range check.
QCoro::Task<QJsonObject> CrmApi::moveCrmLead(const QString& leadId, qint64 position, const QString& stageId) const
{
    return m_api.fetchObject(ApiRequest::patch(crmLeadPath(leadId, u"move"))
                                 .withBody(JsonBody().put("stage_id", stageId).put("position", position)));
}

QCoro::Task<QJsonObject> CrmApi::convertCrmLeadToPatient(
    const QString& leadId, const std::optional<QString>& birthDate, const QString& cpf) const
{
    // A `cpf` of " 123 " goes as "123", and one of only spaces is left out. The birth date is not
    // trimmed and depends only on whether it was given.
    return m_api.fetchObject(ApiRequest::post(crmLeadPath(leadId, u"convert"))
                                 .withBody(JsonBody().text("cpf", cpf.trimmed()).opt("birth_date", birthDate)));
}

QCoro::Task<QJsonObject> CrmApi::openLeadWhatsAppConversation(const QString& leadId) const
{
    return m_api.fetchNested(ApiRequest::post(crmLeadPath(leadId, u"whatsapp-conversation")), "conversation");
}

QCoro::Task<QJsonObject> CrmApi::bulkCrmLeadsAction(const QStringList& leadIds, const QString& action,
    const std::optional<QString>& lostReason, const CrmBulkChange& change) const
{
    JsonBody body;
    // An empty id list is still sent, as an empty array. The optional values are left out when not
    // given, so the service can tell "no change" from a value.
    body.put("lead_ids", QJsonArray::fromStringList(leadIds))
        .put("action", action)
        .opt("status", change.status)
        .opt("lost_reason", lostReason)
        .opt("stage_id", change.stageId)
        .opt("tag_id", change.tagId);
    // The assignee has three states, which opt could not express because it drops a missing value.
    // With the flag off the key is absent, even if an id is set; with the flag on and id 7 it is
    // 7; with the flag on and no id it is an explicit null. Both branches are wrapped in
    // QJsonValue because the conditional operator needs one common type.
    if (change.includeAssignedUserId)
        body.put("assigned_user_id",
            change.assignedUserId ? QJsonValue(*change.assignedUserId) : QJsonValue(QJsonValue::Null));
    return m_api.fetchObject(ApiRequest::post(apiPath({ u"crm", u"leads", u"bulk" })).withBody(body));
}

QCoro::Task<QJsonObject> CrmApi::bulkWhatsAppDispatchCrmLeads(
    const QStringList& leadIds, const QString& message, const std::optional<QString>& tagId) const
{
    JsonBody body;
    // What counts is whether a tag was passed, not how many ids there are: with a tag, even a
    // filled id list is ignored. Without one the ids are sent, and "tag_id" stays out of the body.
    if (!tagId)
        body.put("lead_ids", QJsonArray::fromStringList(leadIds));
    body.opt("tag_id", tagId).put("message", message).put("phone_field", QStringLiteral("whatsapp"));
    return m_api.fetchObject(ApiRequest::post(apiPath({ u"crm", u"leads", u"bulk-whatsapp-dispatch" })).withBody(body));
}

// Stage, status, assignee and source go through opt here, while crmLeadsRequest sends them through
// text; the search text uses text in both. Because the two queries are built separately, a new
// list filter does not reach the export by itself.
QCoro::Task<QByteArray> CrmApi::exportCrmLeads(const CrmLeadExportFilter& filter) const
{
    return m_api.fetchBytes(ApiRequest::get(apiPath({ u"crm", u"leads", u"export" }))
                                .withQuery(ApiQuery()
                                               .text("q", filter.q)
                                               .opt("stage_id", filter.stageId)
                                               .opt("status", filter.status)
                                               .opt("assigned_user_id", filter.assignedUserId)
                                               .opt("source", filter.source)
                                               .list("tags", filter.tags)
                                               .list("columns", filter.columns)));
}

QCoro::Task<QStringList> CrmApi::getCrmLeadSources() const
{
    return m_api.fetchTexts(ApiRequest::get(apiPath({ u"crm", u"leads", u"source-options" })), "sources");
}

QCoro::Task<JsonList> CrmApi::getCrmLeadInteractions(const QString& leadId) const
{
    return m_api.fetchList(ApiRequest::get(crmLeadPath(leadId, u"interactions")), "interactions");
}

QCoro::Task<QJsonObject> CrmApi::createCrmLeadInteraction(const QString& leadId, const QJsonObject& interaction) const
{
    return m_api.fetchObject(ApiRequest::post(crmLeadPath(leadId, u"interactions")).withBody(interaction));
}

// Spells out the path because crmLeadPath takes just one segment after the lead, and a tag needs
// two. The tag is named by the path alone, so there is no body; detachCrmTag uses the same path
// with DELETE.
QCoro::Task<void> CrmApi::attachCrmTag(const QString& leadId, const QString& tagId) const
{
    return m_api.fetchNothing(ApiRequest::post(apiPath({ u"crm", u"leads", leadId, u"tags", tagId })));
}

QCoro::Task<void> CrmApi::detachCrmTag(const QString& leadId, const QString& tagId) const
{
    return m_api.fetchNothing(ApiRequest::del(apiPath({ u"crm", u"leads", leadId, u"tags", tagId })));
}

QCoro::Task<JsonList> CrmApi::getCrmPatientInteractions(const QString& patientId) const
{
    return m_api.fetchList(
        ApiRequest::get(apiPath({ u"crm", u"patients", patientId, u"interactions" })), "interactions");
}

// Posts to the path that getCrmPatientInteractions reads. The body goes exactly as given, with no
// field added to mark it as a call, and the stored entry is not returned.
QCoro::Task<void> CrmApi::createCrmPatientCall(const QString& patientId, const QJsonObject& interaction) const
{
    return m_api.fetchNothing(
        ApiRequest::post(apiPath({ u"crm", u"patients", patientId, u"interactions" })).withBody(interaction));
}

QCoro::Task<JsonList> CrmApi::getCrmTags() const
{
    return m_api.fetchList(ApiRequest::get(apiPath({ u"crm", u"tags" })), "tags");
}

QCoro::Task<QJsonObject> CrmApi::createCrmTag(const QString& name, const QString& color) const
{
    return m_api.fetchNested(
        ApiRequest::post(apiPath({ u"crm", u"tags" })).withBody(JsonBody().put("name", name).put("color", color)),
        "tag");
}

// Name and color are both sent each time, so a caller changing one must pass the current value of
// the other.
QCoro::Task<QJsonObject> CrmApi::updateCrmTag(const QString& tagId, const QString& name, const QString& color) const
{
    return m_api.fetchNested(
        ApiRequest::put(apiPath({ u"crm", u"tags", tagId })).withBody(JsonBody().put("name", name).put("color", color)),
        "tag");
}

QCoro::Task<void> CrmApi::deleteCrmTag(const QString& tagId) const
{
    return m_api.fetchNothing(ApiRequest::del(apiPath({ u"crm", u"tags", tagId })));
}

QCoro::Task<QJsonObject> CrmApi::getCrmDashboard(const CrmDashboardFilter& filter) const
{
    return m_api.fetchObject(ApiRequest::get(apiPath({ u"crm", u"dashboard" }))
                                 .withQuery(ApiQuery()
                                                .text("period", filter.period)
                                                .text("assigned_user_id", filter.assignedUserId)
                                                .text("source", filter.source)));
}

// The reasons travel as one complete list; this class has no call for adding or removing a single
// one. An empty list is sent as an empty array rather than left out.
QCoro::Task<void> CrmApi::updateCrmLossReasons(const QStringList& reasons) const
{
    return m_api.fetchNothing(ApiRequest::put(apiPath({ u"crm", u"dashboard", u"loss-reasons" }))
                                  .withBody(JsonBody().put("reasons", QJsonArray::fromStringList(reasons))));
}

} // namespace oravela
