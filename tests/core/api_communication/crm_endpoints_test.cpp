// The CRM: leads with their filters, bulk actions and export, interactions, tags and the dashboard; the
// lead pipeline stages, the custom funnels and the patient funnel.

#include "core/api/crm/crm_api.h"
#include "core/api/crm_funnel/crm_funnel_api.h"

#include "endpoint_cases.h"
#include "wait_for.h"

#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;

namespace {

using CrmEndpointsTest = ApiTest;

// One record serves as lead, conversation, interaction, tag, stage, card and funnel alike. The
// calls that unwrap an answer are expected to hand this very object back from under its key, so
// its fields matter less than that they come out unchanged. It is also the body sent for a new
// lead, which must go out as given.
const QJsonObject crmRecord { { "id", "l1" }, { "name", "Bia Souza" } };

// Builds a filter or change set inside a case's single expression. The parameter is a plain
// function pointer, so a lambda passed here must not capture anything, and T has to be named at
// the call because it can't be deduced from a lambda.
template <typename T> T crmWith(void (*change)(T&))
{
    // Fields the callback leaves alone keep the defaults of T. The cases depend on that: a bulk
    // change that never touches includeAssignedUserId must behave as if it were false.
    T value;
    change(value);
    return value;
}

} // namespace

// Checks how optional filters become query text and how the list answers are read. Unset and empty
// are separate inputs here, and the parameters differ in how they treat an empty text. The lead
// list fails with a shape error when the answer lacks its array, while the source options turn the
// same answer into an empty list and convert entries to text, so 42 comes back as "42".
TEST_F(CrmEndpointsTest, LeadListAndExportFilters)
{
    // A case gives its name, the call, then the HTTP method, path, query and body wanted, the
    // service's answer and the outcome; trailing parts can be left off. The query is one text, so
    // the order of its parameters counts. An export answer is handed over as the raw CSV text,
    // line end included, and a 403 reaches the caller with its status.
    expectCases({
        { "empty texts are left out, a zero value is sent",
            [](Api a) {
                // The search text is passed as a null QString rather than std::nullopt. Both must
                // lead to a query without q, as the later call with std::nullopt shows.
                return result(a.crm().getCrmLeads(QString(), crmWith<CrmLeadFilter>([](CrmLeadFilter& f) {
                    // The field is set, but to an empty text, and must be dropped just like one
                    // that was never set.
                    f.status = QString();
                    // Zero is a real lower bound. Whether to send it has to depend on the field
                    // being set, not on its value being non-zero, or min_value=0 would vanish from
                    // the query.
                    f.minValue = 0;
                })));
            },
            "GET", "/v1/crm/leads", "min_value=0", {}, FakeAnswer::json(QJsonObject { { "leads", QJsonArray() } }),
            returns(QJsonArray()) },
        { "every filter in its order",
            [](Api a) {
                // The search text travels as its own argument, not as a field of the filter, and
                // comes first in the query.
                return result(a.crm().getCrmLeads("bia", crmWith<CrmLeadFilter>([](CrmLeadFilter& f) {
                    // The API fixes the order of the parameters; reordering these assignments
                    // would not change the query.
                    f.stageId = "s1";
                    f.status = "open";
                    f.assignedUserId = "7";
                    f.source = "site";
                    // The bound may have a fraction: 100.5 goes out as 100.5, while the whole
                    // number 900 below is written without decimals.
                    f.minValue = 100.5;
                    f.maxValue = 900;
                    f.sort = "value";
                    // A list repeats its key with brackets, one pair per entry in the order given:
                    // tags[]=t1&tags[]=t2.
                    f.tags = { "t1", "t2" };
                })));
            },
            "GET", "/v1/crm/leads",
            "q=bia&stage_id=s1&status=open&assigned_user_id=7&source=site&min_value=100.5&max_value=900&sort=value&"
            "tags[]=t1&tags[]=t2" },
        { "leads need their list", [](Api a) { return result(a.crm().getCrmLeads(std::nullopt)); }, "GET",
            "/v1/crm/leads", "", {}, {}, failsWithShapeError() },
        { "export keeps an empty stage",
            [](Api a) {
                return result(a.crm().exportCrmLeads(crmWith<CrmLeadExportFilter>([](CrmLeadExportFilter& f) {
                    // An empty search is left out of the export, as it is in the lead list.
                    f.q = QString();
                    // Unlike q above, an empty stage is sent, as stage_id= with nothing after it.
                    // Leaving the field unset is different: the export without a filter has no
                    // query at all. Treating the two alike would change what the service is asked
                    // for.
                    f.stageId = QString();
                    f.tags = { "t1" };
                    // Columns follow the tags and keep the caller's order, name before phone.
                    f.columns = { "name", "phone" };
                })));
            },
            "GET", "/v1/crm/leads/export", "stage_id=&tags[]=t1&columns[]=name&columns[]=phone", {},
            FakeAnswer::text("name;phone\n", 200, "text/csv"), returns("name;phone\n") },
        { "export failure passes through", [](Api a) { return result(a.crm().exportCrmLeads()); }, "GET",
            "/v1/crm/leads/export", "", {}, FakeAnswer::json(QJsonObject {}, 403), failsWithStatus(403) },
        { "sources as texts", [](Api a) { return result(a.crm().getCrmLeadSources()); }, "GET",
            "/v1/crm/leads/source-options", "", {},
            FakeAnswer::json(QJsonObject { { "sources", QJsonArray { "site", 42 } } }),
            returns(QJsonArray { "site", "42" }) },
        { "no sources", [](Api a) { return result(a.crm().getCrmLeadSources()); }, "GET",
            "/v1/crm/leads/source-options", "", {}, {}, returns(QJsonArray()) },
    });
}

// Covers requests that change leads, whose bodies are either passed through from the caller or
// built from arguments. In a built body an unset argument means a missing key: "won" without a
// reason sends no lost_reason. The CPF is trimmed before that decision, so three blanks give an
// empty object, while " 123.456.789-09 " loses its outer spaces and keeps its punctuation.
TEST_F(CrmEndpointsTest, LeadChangesAndBulkActions)
{
    // Bodies are compared as JSON objects, so key order does not matter here, in contrast to the
    // query texts. The move call takes the position before the stage: (2, "s3") must become
    // position 2 and stage_id "s3". The WhatsApp dispatch picks its leads by ids or by tag; once a
    // tag is given the ids are dropped, even though the caller passed "l1". Its phone_field is
    // "whatsapp" when the caller names none, and placeholders such as {nome} are sent untouched.
    expectCases({
        { "one lead", [](Api a) { return result(a.crm().getCrmLead("l1")); }, "GET", "/v1/crm/leads/l1", "", {},
            FakeAnswer::json(QJsonObject { { "lead", crmRecord } }), returns(crmRecord) },
        { "new lead", [](Api a) { return result(a.crm().createCrmLead(crmRecord)); }, "POST", "/v1/crm/leads", "",
            crmRecord },
        { "lead edited",
            [](Api a) {
                // An edit sends just the fields it is given; nothing is filled in from the lead.
                return result(a.crm().updateCrmLead("l1", { { "value", 300 } }));
            },
            "PUT", "/v1/crm/leads/l1", "", QJsonObject { { "value", 300 } } },
        { "lead deleted", [](Api a) { return result(a.crm().deleteCrmLead("l1")); }, "DELETE", "/v1/crm/leads/l1" },
        { "won", [](Api a) { return result(a.crm().setCrmLeadStatus("l1", "won", std::nullopt)); }, "PATCH",
            "/v1/crm/leads/l1/status", "", QJsonObject { { "status", "won" } } },
        { "lost with reason", [](Api a) { return result(a.crm().setCrmLeadStatus("l1", "lost", "Preço")); }, "PATCH",
            "/v1/crm/leads/l1/status", "", QJsonObject { { "status", "lost" }, { "lost_reason", "Preço" } } },
        { "moved", [](Api a) { return result(a.crm().moveCrmLead("l1", 2, "s3")); }, "PATCH", "/v1/crm/leads/l1/move",
            "", QJsonObject { { "stage_id", "s3" }, { "position", 2 } } },
        { "converted with a blank CPF",
            [](Api a) { return result(a.crm().convertCrmLeadToPatient("l1", std::nullopt, "   ")); }, "POST",
            "/v1/crm/leads/l1/convert", "", QJsonObject {} },
        { "converted with a padded CPF",
            [](Api a) { return result(a.crm().convertCrmLeadToPatient("l1", "1990-04-02", " 123.456.789-09 ")); },
            "POST", "/v1/crm/leads/l1/convert", "",
            QJsonObject { { "cpf", "123.456.789-09" }, { "birth_date", "1990-04-02" } } },
        { "whatsapp conversation", [](Api a) { return result(a.crm().openLeadWhatsAppConversation("l1")); }, "POST",
            "/v1/crm/leads/l1/whatsapp-conversation", "", ExpectedBody(),
            FakeAnswer::json(QJsonObject { { "conversation", crmRecord } }), returns(crmRecord) },
        { "bulk unassign sends a null",
            [](Api a) {
                // The flag without an id is how a caller clears the assignee: the key is present
                // with a JSON null. A missing key would not express that, so the null must not be
                // filtered out along with the unset fields.
                return result(a.crm().bulkCrmLeadsAction({ "l1", "l2" }, "assign", std::nullopt,
                    crmWith<CrmBulkChange>([](CrmBulkChange& c) { c.includeAssignedUserId = true; })));
            },
            "POST", "/v1/crm/leads/bulk", "",
            QJsonObject { { "lead_ids", QJsonArray { "l1", "l2" } }, { "action", "assign" },
                { "assigned_user_id", QJsonValue::Null } } },
        { "bulk assignment sends the member id as a number",
            [](Api a) {
                // The third argument is the loss reason; std::nullopt keeps lost_reason out of the
                // body.
                return result(a.crm().bulkCrmLeadsAction(
                    { "l1" }, "assign", std::nullopt, crmWith<CrmBulkChange>([](CrmBulkChange& c) {
                        // The id has to stay a JSON number, since 12 and "12" are unequal JSON
                        // values. The lead list's filter, by contrast, takes the assignee as text.
                        c.assignedUserId = 12;
                        // The id is sent because this flag is set as well; an id alone is not
                        // enough, as the bulk loss case shows.
                        c.includeAssignedUserId = true;
                    })));
            },
            "POST", "/v1/crm/leads/bulk", "",
            QJsonObject { { "lead_ids", QJsonArray { "l1" } }, { "action", "assign" }, { "assigned_user_id", 12 } } },
        { "bulk loss leaves the assignee out",
            [](Api a) {
                // The reason is given beside the change set, yet lands in the same flat object,
                // under lost_reason.
                return result(a.crm().bulkCrmLeadsAction(
                    { "l1" }, "status", "Preço", crmWith<CrmBulkChange>([](CrmBulkChange& c) {
                        // Fields that are set go out whatever the action is: the action here is
                        // "status", and stage_id and tag_id are still expected next to the status.
                        c.status = "lost";
                        c.stageId = "s1";
                        c.tagId = "t1";
                        // Set on purpose without includeAssignedUserId. The flag decides, so no
                        // assigned_user_id may appear and a bulk loss leaves the leads' assignees
                        // unmentioned.
                        c.assignedUserId = 7;
                    })));
            },
            "POST", "/v1/crm/leads/bulk", "",
            QJsonObject { { "lead_ids", QJsonArray { "l1" } }, { "action", "status" }, { "status", "lost" },
                { "lost_reason", "Preço" }, { "stage_id", "s1" }, { "tag_id", "t1" } } },
        { "bulk whatsapp by ids",
            [](Api a) { return result(a.crm().bulkWhatsAppDispatchCrmLeads({ "l1" }, "Oi {nome}", std::nullopt)); },
            "POST", "/v1/crm/leads/bulk-whatsapp-dispatch", "",
            QJsonObject {
                { "lead_ids", QJsonArray { "l1" } }, { "message", "Oi {nome}" }, { "phone_field", "whatsapp" } } },
        { "bulk whatsapp by tag leaves the ids out",
            [](Api a) { return result(a.crm().bulkWhatsAppDispatchCrmLeads({ "l1" }, "Oi", "t1")); }, "POST",
            "/v1/crm/leads/bulk-whatsapp-dispatch", "",
            QJsonObject { { "tag_id", "t1" }, { "message", "Oi" }, { "phone_field", "whatsapp" } } },
    });
}

// Leads and patients have separate interaction paths. The patient history insists on its list and
// reports a shape error without one, whereas recording a patient interaction succeeds on an answer
// with no body. Tags are attached and detached through the path alone, with both ids in it.
TEST_F(CrmEndpointsTest, InteractionsTagsAndDashboard)
{
    // The dashboard case with a single empty QString sets the first filter field, the period, to
    // an empty text; it must be dropped and leave no query behind. Creating and editing a tag take
    // name and colour as plain arguments and build the body from them.
    expectCases({
        { "lead interactions", [](Api a) { return result(a.crm().getCrmLeadInteractions("l1")); }, "GET",
            "/v1/crm/leads/l1/interactions", "", {},
            FakeAnswer::json(QJsonObject { { "interactions", QJsonArray { crmRecord } } }),
            returns(QJsonArray { crmRecord }) },
        { "lead interaction",
            [](Api a) {
                // The interaction's type comes from the caller's object, which is sent as it
                // stands.
                return result(a.crm().createCrmLeadInteraction("l1", { { "type", "call" } }));
            },
            "POST", "/v1/crm/leads/l1/interactions", "", QJsonObject { { "type", "call" } } },
        { "tag attached", [](Api a) { return result(a.crm().attachCrmTag("l1", "t1")); }, "POST",
            "/v1/crm/leads/l1/tags/t1", "", ExpectedBody() },
        { "tag detached", [](Api a) { return result(a.crm().detachCrmTag("l1", "t1")); }, "DELETE",
            "/v1/crm/leads/l1/tags/t1" },
        { "patient interactions", [](Api a) { return result(a.crm().getCrmPatientInteractions("p1")); }, "GET",
            "/v1/crm/patients/p1/interactions", "", {}, {}, failsWithShapeError() },
        { "patient call",
            [](Api a) {
                // Despite the method's name no type is forced on the record: the caller's "note"
                // arrives as "note", and the request goes to the patient's interactions path.
                return result(a.crm().createCrmPatientCall("p1", { { "type", "note" } }));
            },
            "POST", "/v1/crm/patients/p1/interactions", "", QJsonObject { { "type", "note" } }, FakeAnswer::empty(),
            succeeds() },
        { "tags", [](Api a) { return result(a.crm().getCrmTags()); }, "GET", "/v1/crm/tags", "", {},
            FakeAnswer::json(QJsonObject { { "tags", QJsonArray() } }), returns(QJsonArray()) },
        { "new tag", [](Api a) { return result(a.crm().createCrmTag("Quente", "#f00")); }, "POST", "/v1/crm/tags", "",
            QJsonObject { { "name", "Quente" }, { "color", "#f00" } },
            FakeAnswer::json(QJsonObject { { "tag", crmRecord } }), returns(crmRecord) },
        { "tag edited", [](Api a) { return result(a.crm().updateCrmTag("t1", "Frio", "#00f")); }, "PUT",
            "/v1/crm/tags/t1", "", QJsonObject { { "name", "Frio" }, { "color", "#00f" } } },
        { "tag deleted", [](Api a) { return result(a.crm().deleteCrmTag("t1")); }, "DELETE", "/v1/crm/tags/t1" },
        { "dashboard with empty filters", [](Api a) { return result(a.crm().getCrmDashboard({ QString() })); }, "GET",
            "/v1/crm/dashboard", "" },
        { "dashboard filtered",
            [](Api a) {
                // The fields are filled by position: period, assignee, source. Reordering them in
                // the filter type would still compile, as they are texts, and would swap the
                // parameters.
                return result(a.crm().getCrmDashboard({ "30d", "7", "site" }));
            },
            "GET", "/v1/crm/dashboard", "period=30d&assigned_user_id=7&source=site" },
        { "loss reasons",
            [](Api a) {
                // The list is wrapped in an object under "reasons" and keeps its order, since JSON
                // arrays compare entry by entry.
                return result(a.crm().updateCrmLossReasons({ "Preço", "Prazo" }));
            },
            "PUT", "/v1/crm/dashboard/loss-reasons", "",
            QJsonObject { { "reasons", QJsonArray { "Preço", "Prazo" } } } },
    });
}

// Covers the lead pipeline's stages and the fixed patient funnel, both reached through
// crmFunnels(). Restoring the default stages takes an optional name for the orphans' stage:
// without it the request still carries an empty JSON object, with it the name goes under
// orphan_stage_name. The patient board reads an answer without its list as an empty board instead
// of failing.
TEST_F(CrmEndpointsTest, PipelineStagesAndPatientFunnel)
{
    // without_leads is sent as 1 when asked for and omitted otherwise, never as 0. Creating a
    // patient card takes notes, patient and stage in that order; as they are texts, a swap would
    // compile and show up here in the body. Notes that are unset leave no key behind.
    expectCases({
        { "stages send no query", [](Api a) { return result(a.crmFunnels().getCrmStages()); }, "GET", "/v1/crm/stages",
            "", {}, FakeAnswer::json(QJsonObject { { "stages", QJsonArray() } }), returns(QJsonArray()) },
        { "stages without leads", [](Api a) { return result(a.crmFunnels().getCrmStages(true)); }, "GET",
            "/v1/crm/stages", "without_leads=1" },
        { "new stage",
            [](Api a) {
                // A pipeline stage is created from an object the caller fills, while a patient
                // funnel stage takes a bare name and builds the object itself.
                return result(a.crmFunnels().createCrmStage({ { "name", "Novo" } }));
            },
            "POST", "/v1/crm/stages", "", QJsonObject { { "name", "Novo" } } },
        { "stage edited",
            [](Api a) {
                // A partial edit: the colour travels alone, without the stage's name.
                return result(a.crmFunnels().updateCrmStage("s1", { { "color", "#0f0" } }));
            },
            "PUT", "/v1/crm/stages/s1", "", QJsonObject { { "color", "#0f0" } } },
        { "stage deleted", [](Api a) { return result(a.crmFunnels().deleteCrmStage("s1")); }, "DELETE",
            "/v1/crm/stages/s1" },
        { "restore preview", [](Api a) { return result(a.crmFunnels().previewRestoreCrmStagesDefault()); }, "GET",
            "/v1/crm/stages/restore-default/preview" },
        { "restore without orphans sends an empty object",
            [](Api a) { return result(a.crmFunnels().restoreCrmStagesDefault(std::nullopt)); }, "POST",
            "/v1/crm/stages/restore-default", "", QJsonObject {},
            FakeAnswer::json(QJsonObject { { "stages", QJsonArray { crmRecord } } }),
            returns(QJsonArray { crmRecord }) },
        { "restore naming the orphans' stage",
            [](Api a) { return result(a.crmFunnels().restoreCrmStagesDefault("Novo")); }, "POST",
            "/v1/crm/stages/restore-default", "", QJsonObject { { "orphan_stage_name", "Novo" } } },
        { "patient funnel board", [](Api a) { return result(a.crmFunnels().getPatientFunnelBoard()); }, "GET",
            "/v1/crm/patient-funnel/board", "", {}, {}, returns(QJsonArray()) },
        { "patient funnel stage", [](Api a) { return result(a.crmFunnels().createPatientFunnelStage("Retorno")); },
            "POST", "/v1/crm/patient-funnel/stages", "", QJsonObject { { "name", "Retorno" } },
            FakeAnswer::json(QJsonObject { { "stage", crmRecord } }), returns(crmRecord) },
        { "patient funnel stage renamed",
            [](Api a) {
                // Renaming takes an object although creating takes a bare name, so the key must be
                // spelled out by the caller.
                return result(a.crmFunnels().updatePatientFunnelStage("s1", { { "name", "Pós" } }));
            },
            "PUT", "/v1/crm/patient-funnel/stages/s1", "", QJsonObject { { "name", "Pós" } } },
        { "patient funnel stage deleted", [](Api a) { return result(a.crmFunnels().deletePatientFunnelStage("s1")); },
            "DELETE", "/v1/crm/patient-funnel/stages/s1" },
        { "patient card without notes",
            [](Api a) { return result(a.crmFunnels().createPatientFunnelCard(std::nullopt, "p1", "s1")); }, "POST",
            "/v1/crm/patient-funnel/cards", "", QJsonObject { { "patient_id", "p1" }, { "stage_id", "s1" } } },
        { "patient card with notes",
            [](Api a) { return result(a.crmFunnels().createPatientFunnelCard("Ligar", "p1", "s1")); }, "POST",
            "/v1/crm/patient-funnel/cards", "",
            QJsonObject { { "patient_id", "p1" }, { "stage_id", "s1" }, { "notes", "Ligar" } },
            FakeAnswer::json(QJsonObject { { "card", crmRecord } }), returns(crmRecord) },
        { "patient card moved", [](Api a) { return result(a.crmFunnels().movePatientFunnelCard("k1", "s2")); }, "PATCH",
            "/v1/crm/patient-funnel/cards/k1/move", "", QJsonObject { { "stage_id", "s2" } } },
        { "patient card resolved", [](Api a) { return result(a.crmFunnels().resolvePatientFunnelCard("k1")); }, "POST",
            "/v1/crm/patient-funnel/cards/k1/resolve", "", ExpectedBody() },
    });
}

// Covers funnels the clinic defines, of kind "lead" or "patient". Stages and cards are created
// beneath their funnel's path but edited, moved and deleted under funnel-stages and funnel-cards
// by their own id, so those calls need no funnel id.
TEST_F(CrmEndpointsTest, CustomFunnelsAnswerTheirRequests)
{
    // The funnel list, the board and the memberships turn an answer without their list into an
    // empty one. Membership ids are optional on their own: with neither set the query is empty,
    // with both the lead comes before the patient. A failed card removal must not be swallowed:
    // its 404 has to reach the caller.
    expectCases({
        { "funnels of a kind", [](Api a) { return result(a.crmFunnels().getCrmFunnels("lead")); }, "GET",
            "/v1/crm/funnels", "kind=lead", {}, {}, returns(QJsonArray()) },
        { "new funnel", [](Api a) { return result(a.crmFunnels().createCrmFunnel("patient", "Implantes")); }, "POST",
            "/v1/crm/funnels", "", QJsonObject { { "kind", "patient" }, { "name", "Implantes" } },
            FakeAnswer::json(QJsonObject { { "funnel", crmRecord } }), returns(crmRecord) },
        { "funnel renamed",
            [](Api a) {
                // The caller's object is the whole body; the kind given at creation is not
                // repeated.
                return result(a.crmFunnels().updateCrmFunnel("f1", { { "name", "X" } }));
            },
            "PUT", "/v1/crm/funnels/f1", "", QJsonObject { { "name", "X" } } },
        { "funnel deleted", [](Api a) { return result(a.crmFunnels().deleteCrmFunnel("f1")); }, "DELETE",
            "/v1/crm/funnels/f1" },
        { "board", [](Api a) { return result(a.crmFunnels().getCrmFunnelBoard("f1")); }, "GET",
            "/v1/crm/funnels/f1/board", "", {}, {}, returns(QJsonArray()) },
        { "memberships without ids",
            [](Api a) { return result(a.crmFunnels().getCrmFunnelMemberships(std::nullopt, std::nullopt)); }, "GET",
            "/v1/crm/funnels/memberships", "", {}, {}, returns(QJsonArray()) },
        { "memberships of both", [](Api a) { return result(a.crmFunnels().getCrmFunnelMemberships("l1", "p1")); },
            "GET", "/v1/crm/funnels/memberships", "lead_id=l1&patient_id=p1" },
        { "funnel stage", [](Api a) { return result(a.crmFunnels().createCrmFunnelStage("f1", "Triagem")); }, "POST",
            "/v1/crm/funnels/f1/stages", "", QJsonObject { { "name", "Triagem" } } },
        { "card of a patient",
            [](Api a) {
                // The card's ids are positional: lead, patient, stage. The lead is skipped
                // explicitly and the stage by leaving it off, and neither may show up in the body,
                // not even as null.
                return result(a.crmFunnels().addCrmFunnelCard("f1", { std::nullopt, "p1" }));
            },
            "POST", "/v1/crm/funnels/f1/cards", "", QJsonObject { { "patient_id", "p1" } } },
        { "card with every id",
            [](Api a) {
                // With three different values a mix-up between positions would show: l1, p1 and s1
                // must each land under their own key.
                return result(a.crmFunnels().addCrmFunnelCard("f1", { "l1", "p1", "s1" }));
            },
            "POST", "/v1/crm/funnels/f1/cards", "",
            QJsonObject { { "lead_id", "l1" }, { "patient_id", "p1" }, { "stage_id", "s1" } } },
        { "funnel stage moved",
            [](Api a) {
                // Moving a stage is an ordinary edit of its position, with no move path of its own
                // as cards have.
                return result(a.crmFunnels().updateCrmFunnelStage("s1", { { "position", 1 } }));
            },
            "PUT", "/v1/crm/funnel-stages/s1", "", QJsonObject { { "position", 1 } } },
        { "funnel stage deleted", [](Api a) { return result(a.crmFunnels().deleteCrmFunnelStage("s1")); }, "DELETE",
            "/v1/crm/funnel-stages/s1" },
        { "card moved", [](Api a) { return result(a.crmFunnels().moveCrmFunnelCard("k1", "s2")); }, "PATCH",
            "/v1/crm/funnel-cards/k1/move", "", QJsonObject { { "stage_id", "s2" } } },
        { "card edited",
            [](Api a) {
                // Card edits use PATCH on the card itself, unlike stage edits, which use PUT. A
                // change of stage goes through the separate move path.
                return result(a.crmFunnels().updateCrmFunnelCard("k1", { { "value", 5 } }));
            },
            "PATCH", "/v1/crm/funnel-cards/k1", "", QJsonObject { { "value", 5 } } },
        { "card removed, its failure reaches the board",
            [](Api a) { return result(a.crmFunnels().deleteCrmFunnelCard("k1")); }, "DELETE", "/v1/crm/funnel-cards/k1",
            "", {}, FakeAnswer::json(QJsonObject {}, 404), failsWithStatus(404) },
    });
}
