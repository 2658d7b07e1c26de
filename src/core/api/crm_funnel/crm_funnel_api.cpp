/*
 * Sends the requests behind three kinds of board: the lead pipeline's stages, the custom funnels
 * and the patient funnel. Each has its own paths, so an id from one board does not belong in
 * another's methods. Reads return lists taken from a named key. Changes to the pipeline and the
 * patient funnel go through the fetch calls, while updates to custom funnels, and changes to their
 * stages and cards, return the plain ApiResponse. No board is kept here; after a change, callers
 * fetch it again or use what the change returned.
 */
#include "core/api/crm_funnel/crm_funnel_api.h"

#include "core/api/area_provider.h"

namespace oravela {

namespace {

// Without an action the path names the funnel itself, for updating and deleting. Funnel "5" with
// u"board" gives the segments crm, funnels, 5, board.
QString crmFunnelPath(const QString& funnelId, QStringView action = {})
{
    if (action.isEmpty())
        return apiPath({ u"crm", u"funnels", funnelId });
    return apiPath({ u"crm", u"funnels", funnelId, action });
}

// Here the action has no default, since the patient funnel's cards are addressed only to move or
// resolve them.
QString patientFunnelCardPath(const QString& cardId, QStringView action)
{
    return apiPath({ u"crm", u"patient-funnel", u"cards", cardId, action });
}

} // namespace

const Provider<CrmFunnelApi> crmFunnelApiProvider { "crmFunnelApiProvider", areaOnHttpClient<CrmFunnelApi> };

CrmFunnelApi::CrmFunnelApi(HttpClient& http)
    : m_api(http)
{
}

QCoro::Task<JsonList> CrmFunnelApi::getCrmStages(bool withoutLeads) const
{
    return m_api.fetchList(
        ApiRequest::get(apiPath({ u"crm", u"stages" })).withQuery(ApiQuery().flag("without_leads", withoutLeads)),
        "stages");
}

QCoro::Task<QJsonObject> CrmFunnelApi::createCrmStage(const QJsonObject& stage) const
{
    return m_api.fetchObject(ApiRequest::post(apiPath({ u"crm", u"stages" })).withBody(stage));
}

QCoro::Task<QJsonObject> CrmFunnelApi::updateCrmStage(const QString& stageId, const QJsonObject& stage) const
{
    return m_api.fetchObject(ApiRequest::put(apiPath({ u"crm", u"stages", stageId })).withBody(stage));
}

QCoro::Task<void> CrmFunnelApi::deleteCrmStage(const QString& stageId) const
{
    return m_api.fetchNothing(ApiRequest::del(apiPath({ u"crm", u"stages", stageId })));
}

// Takes no orphan stage name, so the preview cannot reflect the choice later passed to
// restoreCrmStagesDefault.
QCoro::Task<QJsonObject> CrmFunnelApi::previewRestoreCrmStagesDefault() const
{
    return m_api.fetchObject(ApiRequest::get(apiPath({ u"crm", u"stages", u"restore-default", u"preview" })));
}

// Without a name the key is left out of the body. The answer's "stages" are returned, so the
// caller can redraw the pipeline without calling getCrmStages.
QCoro::Task<JsonList> CrmFunnelApi::restoreCrmStagesDefault(const std::optional<QString>& orphanStageName) const
{
    return m_api.fetchList(ApiRequest::post(apiPath({ u"crm", u"stages", u"restore-default" }))
                               .withBody(JsonBody().opt("orphan_stage_name", orphanStageName)),
        "stages");
}

// Absent::IsEmpty lets an answer without "funnels" read as an empty list. The board and membership
// reads pass it too, but getCrmStages does not.
QCoro::Task<JsonList> CrmFunnelApi::getCrmFunnels(const QString& kind) const
{
    return m_api.fetchList(ApiRequest::get(apiPath({ u"crm", u"funnels" })).withQuery(ApiQuery().add("kind", kind)),
        "funnels", Absent::IsEmpty);
}

QCoro::Task<QJsonObject> CrmFunnelApi::createCrmFunnel(const QString& kind, const QString& name) const
{
    return m_api.fetchNested(
        ApiRequest::post(apiPath({ u"crm", u"funnels" })).withBody(JsonBody().put("kind", kind).put("name", name)),
        "funnel");
}

// Uses send rather than fetchNested, so no key is demanded of the answer. A caller that starts to
// need the updated funnel must read it from the response or fetch it again.
QCoro::Task<ApiResponse> CrmFunnelApi::updateCrmFunnel(const QString& funnelId, const QJsonObject& funnel) const
{
    return m_api.send(ApiRequest::put(crmFunnelPath(funnelId)).withBody(funnel));
}

QCoro::Task<ApiResponse> CrmFunnelApi::deleteCrmFunnel(const QString& funnelId) const
{
    return m_api.send(ApiRequest::del(crmFunnelPath(funnelId)));
}

QCoro::Task<JsonList> CrmFunnelApi::getCrmFunnelBoard(const QString& funnelId) const
{
    return m_api.fetchList(ApiRequest::get(crmFunnelPath(funnelId, u"board")), "stages", Absent::IsEmpty);
}

// Each id is sent only when given: lead "12" with no patient sends "lead_id" alone. Nothing here
// requires exactly one of them, so that choice is the caller's.
QCoro::Task<JsonList> CrmFunnelApi::getCrmFunnelMemberships(
    const std::optional<QString>& leadId, const std::optional<QString>& patientId) const
{
    return m_api.fetchList(ApiRequest::get(apiPath({ u"crm", u"funnels", u"memberships" }))
                               .withQuery(ApiQuery().opt("lead_id", leadId).opt("patient_id", patientId)),
        "funnels", Absent::IsEmpty);
}

// Creating a stage needs the funnel's id in the path. Updating or deleting one goes through
// "funnel-stages" with the stage's id alone.
QCoro::Task<ApiResponse> CrmFunnelApi::createCrmFunnelStage(const QString& funnelId, const QString& name) const
{
    return m_api.send(ApiRequest::post(crmFunnelPath(funnelId, u"stages")).withBody(JsonBody().put("name", name)));
}

QCoro::Task<ApiResponse> CrmFunnelApi::addCrmFunnelCard(
    const QString& funnelId, const CrmFunnelCardTarget& target) const
{
    // A target without a stage leaves "stage_id" out, which leaves the placement to the service.
    // Whether a lead or a patient is set is not checked before sending.
    return m_api.send(ApiRequest::post(crmFunnelPath(funnelId, u"cards"))
                          .withBody(JsonBody()
                                        .opt("lead_id", target.leadId)
                                        .opt("patient_id", target.patientId)
                                        .opt("stage_id", target.stageId)));
}

QCoro::Task<ApiResponse> CrmFunnelApi::updateCrmFunnelStage(const QString& stageId, const QJsonObject& stage) const
{
    return m_api.send(ApiRequest::put(apiPath({ u"crm", u"funnel-stages", stageId })).withBody(stage));
}

QCoro::Task<ApiResponse> CrmFunnelApi::deleteCrmFunnelStage(const QString& stageId) const
{
    return m_api.send(ApiRequest::del(apiPath({ u"crm", u"funnel-stages", stageId })));
}

// Moving has its own path below the card and carries only the new stage; updateCrmFunnelCard
// patches the card itself with whatever fields the caller supplies.
QCoro::Task<ApiResponse> CrmFunnelApi::moveCrmFunnelCard(const QString& cardId, const QString& stageId) const
{
    return m_api.send(ApiRequest::patch(apiPath({ u"crm", u"funnel-cards", cardId, u"move" }))
                          .withBody(JsonBody().put("stage_id", stageId)));
}

QCoro::Task<ApiResponse> CrmFunnelApi::updateCrmFunnelCard(const QString& cardId, const QJsonObject& card) const
{
    return m_api.send(ApiRequest::patch(apiPath({ u"crm", u"funnel-cards", cardId })).withBody(card));
}

QCoro::Task<ApiResponse> CrmFunnelApi::deleteCrmFunnelCard(const QString& cardId) const
{
    return m_api.send(ApiRequest::del(apiPath({ u"crm", u"funnel-cards", cardId })));
}

// Takes no funnel id, unlike getCrmFunnelBoard: the path names one patient funnel.
QCoro::Task<JsonList> CrmFunnelApi::getPatientFunnelBoard() const
{
    return m_api.fetchList(
        ApiRequest::get(apiPath({ u"crm", u"patient-funnel", u"board" })), "stages", Absent::IsEmpty);
}

QCoro::Task<QJsonObject> CrmFunnelApi::createPatientFunnelStage(const QString& name) const
{
    return m_api.fetchNested(
        ApiRequest::post(apiPath({ u"crm", u"patient-funnel", u"stages" })).withBody(JsonBody().put("name", name)),
        "stage");
}

QCoro::Task<QJsonObject> CrmFunnelApi::updatePatientFunnelStage(const QString& stageId, const QJsonObject& stage) const
{
    return m_api.fetchNested(
        ApiRequest::put(apiPath({ u"crm", u"patient-funnel", u"stages", stageId })).withBody(stage), "stage");
}

QCoro::Task<void> CrmFunnelApi::deletePatientFunnelStage(const QString& stageId) const
{
    return m_api.fetchNothing(ApiRequest::del(apiPath({ u"crm", u"patient-funnel", u"stages", stageId })));
}

// Patient and stage are neighbouring parameters of the same type, so exchanged arguments would
// compile and send each id under the other's key. Both are sent in any case, the notes only when
// given.
QCoro::Task<QJsonObject> CrmFunnelApi::createPatientFunnelCard(
    const std::optional<QString>& notes, const QString& patientId, const QString& stageId) const
{
    return m_api.fetchNested(
        ApiRequest::post(apiPath({ u"crm", u"patient-funnel", u"cards" }))
            .withBody(JsonBody().put("patient_id", patientId).put("stage_id", stageId).opt("notes", notes)),
        "card");
}

// Sends a stage but no position, unlike CrmApi::moveCrmLead, so the caller cannot choose the place
// within the column. The moved card comes back from under "card".
QCoro::Task<QJsonObject> CrmFunnelApi::movePatientFunnelCard(const QString& cardId, const QString& stageId) const
{
    return m_api.fetchNested(
        ApiRequest::patch(patientFunnelCardPath(cardId, u"move")).withBody(JsonBody().put("stage_id", stageId)),
        "card");
}

// The card's id in the path is all that is sent, and no card is returned, so the caller must
// update its board itself.
QCoro::Task<void> CrmFunnelApi::resolvePatientFunnelCard(const QString& cardId) const
{
    return m_api.fetchNothing(ApiRequest::post(patientFunnelCardPath(cardId, u"resolve")));
}

} // namespace oravela
