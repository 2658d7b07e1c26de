// The account-side endpoint families (profile, dashboard, access, units, academy and support, public and
// pharmacy) as the service sees them: verb, path, query and body, and how unusual answers become results.

#include "core/api/academy/academy_api.h"
#include "core/api/access_member/access_member_api.h"
#include "core/api/access_profile/access_profile_api.h"
#include "core/api/cached_secure_storage.h"
#include "core/api/dashboard/dashboard_api.h"
#include "core/api/profile/profile_api.h"
#include "core/api/public/public_api.h"
#include "core/api/request_failure.h"
#include "core/api/unit/unit_api.h"

#include "api_areas.h"
#include "recorded_call.h"
#include "service_fixture.h"
#include "wait_for.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;

namespace {

using QueryItems = QList<QPair<QString, QString>>;

class AccountEndpointsTest : public ServiceTest
{
protected:
    ApiAreas api() { return ApiAreas(scope()); }
    RecordedRequest record(const EndpointCall& call, const FakeAnswer& answer = FakeAnswer::json(QJsonObject {}))
    {
        return recordCall(service(), api(), call, answer);
    }
};

std::string text(const QJsonValue& value)
{
    if (value.isUndefined())
        return "(no body)";
    return value.isArray() ? QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact).toStdString()
                           : QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact).toStdString();
}

// A request as the service must receive it; an undefined body means "no body at all".
struct WireCase
{
    const char* name;
    EndpointCall call;
    QByteArray method;
    QByteArray rawPath;
    QueryItems query;
    QJsonValue body = QJsonValue::Undefined;
};

void expectWire(const WireCase& expected, const RecordedRequest& request)
{
    SCOPED_TRACE(expected.name);
    EXPECT_EQ(request.method, expected.method);
    EXPECT_EQ(request.rawPath, expected.rawPath);
    EXPECT_EQ(request.queryItems(), expected.query);
    if (expected.body.isUndefined())
        EXPECT_TRUE(request.body.isEmpty()) << request.body.toStdString();
    else
        EXPECT_EQ(text(request.json()), text(expected.body));
}

const QJsonObject layout { { "order", QJsonArray { "agenda_today" } } };
const AccessProfileFields receptionProfile { "Recepção", { "patients.read" },
    QJsonObject { { "patients.read", "all" } }, true, layout };

TEST_F(AccountEndpointsTest, ProfileAndDashboardRequests)
{
    const WireCase cases[] = {
        { "profile update sends the caller's map, nulls included",
            ENDPOINT(api.profile().updateProfile(QJsonObject { { "name", "Ana" }, { "cpf", QJsonValue::Null } })),
            "PUT", "/v1/profile", {}, QJsonObject { { "name", "Ana" }, { "cpf", QJsonValue::Null } } },
        { "certificate password only", ENDPOINT(api.profile().uploadMyCertificate("s3nha")), "POST",
            "/v1/profile/certificate", {}, QJsonObject { { "password", "s3nha" } } },
        { "certificate with file and name", ENDPOINT(api.profile().uploadMyCertificate("s3nha", "Meu A1", "QUJD")),
            "POST", "/v1/profile/certificate", {},
            QJsonObject { { "password", "s3nha" }, { "certificate_name", "Meu A1" }, { "pfx_base64", "QUJD" } } },
        { "delegation sends integer ids", ENDPOINT(api.profile().updateCertificateDelegation(true, { 7, 9 }, "always")),
            "PUT", "/v1/profile/certificate/delegation", {},
            QJsonObject { { "allow_delegation", true }, { "delegation_reauth", "always" },
                { "auto_approve_user_ids", QJsonArray { 7, 9 } } } },
        { "linking the prescription account posts no body", ENDPOINT(api.profile().linkMyMemedAccount()), "POST",
            "/v1/profile/memed", {} },
        { "kpi key is one segment, empty search no query",
            ENDPOINT(api.dashboard().getDashboardKpiItems("receita/mes", "")), "GET",
            "/v1/dashboard/kpis/receita%2Fmes", {} },
        { "kpi search", ENDPOINT(api.dashboard().getDashboardKpiItems("faltas", "ana")), "GET",
            "/v1/dashboard/kpis/faltas", { { "q", "ana" } } },
        { "chart with only its key", ENDPOINT(api.dashboard().getDashboardChart({ "revenue" })), "GET",
            "/v1/dashboard/charts", { { "chart", "revenue" } } },
        { "chart with every value",
            ENDPOINT(api.dashboard().getDashboardChart({ "revenue", 30, 6, QDate(2025, 1, 5), QDate(2025, 2, 1) })),
            "GET", "/v1/dashboard/charts",
            { { "chart", "revenue" }, { "days", "30" }, { "months", "6" }, { "from", "2025-01-05" },
                { "to", "2025-02-01" } } },
        { "layout save", ENDPOINT(api.dashboard().saveDashboardLayout({ "tasks" }, { "agenda", "revenue" })), "PUT",
            "/v1/dashboard/layout", {},
            QJsonObject { { "order", QJsonArray { "agenda", "revenue" } }, { "hidden", QJsonArray { "tasks" } } } },
        { "layout reset", ENDPOINT(api.dashboard().resetDashboardLayout()), "DELETE", "/v1/dashboard/layout", {} },
        { "sidebar ad slot", ENDPOINT(api.dashboard().getAdForSlot()), "GET", "/v1/experience/ads",
            { { "slot", "sidebar_banner" } } },
        { "roadmap vote", ENDPOINT(api.dashboard().toggleExperienceRoadmapVote("r 1")), "POST",
            "/v1/experience/roadmap/items/r%201/vote", {} },
    };
    for (const WireCase& c : cases)
        expectWire(c, record(c.call));
}

TEST_F(AccountEndpointsTest, AccessRequests)
{
    MemberChanges stamp;
    stamp.stampStoredFileId = "f1";
    stamp.clearStampImage = true;
    stamp.hasAgenda = true;
    stamp.birthDate = QDate(1990, 5, 4);
    stamp.specialties = QStringList { "Ortodontia" };
    MemberChanges clearedProfile;
    clearedProfile.access.accessProfileId = "3";
    clearedProfile.access.clearAccessProfile = true;
    MemberChanges unitRoles;
    unitRoles.access.accessProfileId = "3";
    unitRoles.unitRoles = JsonList { QJsonObject {
        { "unit_id", "10" }, { "role", "admin" }, { "access_profile_id", QJsonValue::Null } } };
    MemberInvitation invitation { "c@x.dev", "Carla", "staff" };
    MemberInvitation fullInvitation { "c@x.dev", "Carla", "staff", "pw" };
    fullInvitation.access.allUnits = false;
    fullInvitation.access.unitIds = QStringList { "10" };
    fullInvitation.access.accessProfileId = "2";
    fullInvitation.access.clearAccessProfile = true;
    AccessProfileFields withoutLayout = receptionProfile;
    withoutLayout.dashboardLayout.reset();
    AuditLogFilters audit { QDate(2025, 1, 1), QDate(2025, 1, 31), 2, 50, "", 7, true };
    AuditLogFilters search;
    search.search = "login";

    const QJsonObject profileBody { { "name", "Recepção" }, { "permissions", QJsonArray { "patients.read" } },
        { "permissions_meta", QJsonObject { { "patients.read", "all" } } }, { "all_units", true } };
    QJsonObject clearedLayoutBody = profileBody;
    clearedLayoutBody.insert("dashboard_layout", QJsonValue::Null);
    QJsonObject appliedBody = profileBody;
    appliedBody.insert("dashboard_layout", layout);
    appliedBody.insert("apply_to_customized", true);

    const WireCase cases[] = {
        { "member with role only", ENDPOINT(api.accessMembers().updateMember(7, "staff")), "PUT",
            "/v1/access/members/7", {}, QJsonObject { { "role", "staff" } } },
        { "member stamp cleared",
            [&stamp](const ApiAreas& api) { return dropResult(api.accessMembers().updateMember(7, "admin", stamp)); },
            "PUT", "/v1/access/members/7", {},
            QJsonObject { { "role", "admin" }, { "stamp_stored_file_id", QJsonValue::Null }, { "has_agenda", true },
                { "birth_date", "1990-05-04" }, { "specialties", QJsonArray { "Ortodontia" } } } },
        { "member access profile cleared",
            [&clearedProfile](const ApiAreas& api) {
                return dropResult(api.accessMembers().updateMember(7, "staff", clearedProfile));
            },
            "PUT", "/v1/access/members/7", {},
            QJsonObject { { "role", "staff" }, { "access_profile_id", QJsonValue::Null } } },
        { "member unit roles",
            [&unitRoles](
                const ApiAreas& api) { return dropResult(api.accessMembers().updateMember(7, "staff", unitRoles)); },
            "PUT", "/v1/access/members/7", {},
            QJsonObject { { "role", "staff" }, { "access_profile_id", "3" },
                { "unit_roles", toJsonArray(*unitRoles.unitRoles) } } },
        { "invitation minimal",
            [&invitation](const ApiAreas& api) { return dropResult(api.accessMembers().inviteMember(invitation)); },
            "POST", "/v1/access/invite", {},
            QJsonObject { { "email", "c@x.dev" }, { "name", "Carla" }, { "role", "staff" } } },
        { "invitation with clear flag",
            [&fullInvitation](
                const ApiAreas& api) { return dropResult(api.accessMembers().inviteMember(fullInvitation)); },
            "POST", "/v1/access/invite", {},
            QJsonObject { { "email", "c@x.dev" }, { "name", "Carla" }, { "role", "staff" }, { "password", "pw" },
                { "all_units", false }, { "unit_ids", QJsonArray { "10" } },
                { "access_profile_id", QJsonValue::Null } } },
        { "member certificate without name", ENDPOINT(api.accessMembers().uploadMemberCertificate(7, "", "pw", "QUJD")),
            "POST", "/v1/access/members/7/certificate", {},
            QJsonObject { { "pfx_base64", "QUJD" }, { "password", "pw" } } },
        { "member procedures for every activity", ENDPOINT(api.accessMembers().updateMemberProcedures(7, std::nullopt)),
            "PUT", "/v1/access/members/7/procedures", {}, QJsonObject { { "procedure_ids", QJsonValue::Null } } },
        { "member procedures listed", ENDPOINT(api.accessMembers().updateMemberProcedures(7, QStringList { "1", "2" })),
            "PUT", "/v1/access/members/7/procedures", {},
            QJsonObject { { "procedure_ids", QJsonArray { "1", "2" } } } },
        { "lookup keeps '+' in the e-mail", ENDPOINT(api.accessMembers().lookupMemberByEmail("a+b@x.dev")), "GET",
            "/v1/access/members/lookup", { { "email", "a+b@x.dev" } } },
        { "removal", ENDPOINT(api.accessMembers().removeMember(7)), "DELETE", "/v1/access/members/7", {} },
        { "audit log defaults", ENDPOINT(api.accessProfiles().getAuditLogs()), "GET", "/v1/audit-logs",
            { { "page", "1" }, { "per_page", "20" } } },
        { "audit log filters, empty search left out",
            [&audit](const ApiAreas& api) { return dropResult(api.accessProfiles().getAuditLogs(audit)); }, "GET",
            "/v1/audit-logs",
            { { "page", "2" }, { "per_page", "50" }, { "user_id", "7" }, { "from", "2025-01-01" },
                { "to", "2025-01-31" }, { "warning_only", "1" } } },
        { "audit log search",
            [&search](const ApiAreas& api) { return dropResult(api.accessProfiles().getAuditLogs(search)); }, "GET",
            "/v1/audit-logs", { { "page", "1" }, { "per_page", "20" }, { "search", "login" } } },
        { "history with empty type", ENDPOINT(api.accessProfiles().getAccessHistory(30, 2, "")), "GET",
            "/v1/access/access-history", { { "page", "2" }, { "days", "30" } } },
        { "history of a member", ENDPOINT(api.accessProfiles().getAccessHistory(7, 1, "login", 9)), "GET",
            "/v1/access/access-history",
            { { "page", "1" }, { "user_id", "9" }, { "days", "7" }, { "type", "login" } } },
        { "denial sends the decision alone",
            ENDPOINT(api.accessProfiles().decideAccessRequest("r1", false, "completo", "day")), "POST",
            "/v1/access/requests/r1/decide", {}, QJsonObject { { "decision", "deny" } } },
        { "approval with a level", ENDPOINT(api.accessProfiles().decideAccessRequest("r1", true, "ver")), "POST",
            "/v1/access/requests/r1/decide", {}, QJsonObject { { "decision", "approve" }, { "level", "ver" } } },
        { "profile layout cleared",
            ENDPOINT(api.accessProfiles().updateAccessProfile("p1", receptionProfile, false, true)), "PUT",
            "/v1/access/profiles/p1", {}, clearedLayoutBody },
        { "profile applied to customized members",
            ENDPOINT(api.accessProfiles().updateAccessProfile("p1", receptionProfile, true)), "PUT",
            "/v1/access/profiles/p1", {}, appliedBody },
        { "profile created without layout",
            [&withoutLayout](
                const ApiAreas& api) { return dropResult(api.accessProfiles().createAccessProfile(withoutLayout)); },
            "POST", "/v1/access/profiles", {}, profileBody },
        { "access request with empty message",
            ENDPOINT(api.accessProfiles().requestAccess("financeiro", 4, "ver", "hour", "")), "POST",
            "/v1/access/requests", {},
            QJsonObject {
                { "module_key", "financeiro" }, { "approver_id", 4 }, { "level", "ver" }, { "duration", "hour" } } },
        { "restriction without schedule",
            ENDPOINT(api.accessProfiles().updateMemberAccessRestriction(7, std::nullopt, true)), "PUT",
            "/v1/access/members/7/restriction", {},
            QJsonObject { { "schedule", QJsonValue::Null }, { "devices_only", true } } },
        { "member audit dashboard from a date",
            ENDPOINT(api.accessProfiles().getMemberAuditDashboard(7, QDate(2025, 3, 1))), "GET",
            "/v1/access/members/7/audit-dashboard", { { "from", "2025-03-01" } } },
    };
    for (const WireCase& c : cases)
        expectWire(c, record(c.call));
}

TEST_F(AccountEndpointsTest, UnitAndAcademyRequests)
{
    const WireCase cases[] = {
        { "unit deletion carries its body", ENDPOINT(api.units().deleteUnit("10", "Unidade Centro")), "DELETE",
            "/v1/units/10", {}, QJsonObject { { "confirm_name", "Unidade Centro" } } },
        { "unit update of one key", ENDPOINT(api.units().updateUnit("11", QJsonObject { { "shares_stock", true } })),
            "PUT", "/v1/units/11", {}, QJsonObject { { "shares_stock", true } } },
        { "unit duplication", ENDPOINT(api.units().duplicateUnit("11", "10", { "professionals" })), "POST",
            "/v1/units/11/duplicate", {},
            QJsonObject { { "source_unit_id", "10" }, { "topics", QJsonArray { "professionals" } } } },
        { "unit switch to all", ENDPOINT(api.units().switchUnit("all")), "POST", "/v1/units/switch", {},
            QJsonObject { { "unit_id", "all" } } },
        { "brand wordmark", ENDPOINT(api.units().attachBrandAsset("f9", "wordmark")), "POST",
            "/v1/settings/organization/brand/wordmark", {}, QJsonObject { { "stored_file_id", "f9" } } },
        { "chat messages from the start", ENDPOINT(api.academy().getSupportChatMessages("s1")), "GET",
            "/v1/support-chat/sessions/s1/messages", {} },
        { "chat messages after one", ENDPOINT(api.academy().getSupportChatMessages("s1", "m9")), "GET",
            "/v1/support-chat/sessions/s1/messages", { { "after_id", "m9" } } },
        { "mentor link removal without reason", ENDPOINT(api.academy().deleteMentorLink("l1")), "DELETE",
            "/v1/mentor-links/l1", {}, QJsonObject {} },
        { "mentor link removal with reason", ENDPOINT(api.academy().deleteMentorLink("l1", "Encerrado")), "DELETE",
            "/v1/mentor-links/l1", {}, QJsonObject { { "reason", "Encerrado" } } },
        { "mentor link request", ENDPOINT(api.academy().requestMentorLink("ABC", "f1", { "finance" }, "v2")), "POST",
            "/v1/mentor-links", {},
            QJsonObject { { "code", "ABC" }, { "accepted", true }, { "scopes", QJsonArray { "finance" } },
                { "terms_version", "v2" }, { "face_stored_file_id", "f1" } } },
        { "ticket comment", ENDPOINT(api.academy().createSupportTicketComment("t1", "Olá")), "POST",
            "/v1/support-tickets/t1/comments", {}, QJsonObject { { "body", "Olá" } } },
        { "impersonation ids are single segments", ENDPOINT(api.academy().platformImpersonate("t 1", "u/2")), "POST",
            "/v1/platform/tenants/t%201/users/u%2F2/impersonate", {} },
        { "calendar connection without return address", ENDPOINT(api.academy().startGoogleCalendarConnection("")),
            "POST", "/v1/integrations/google-calendar/connect", {}, QJsonObject {} },
        { "calendar connection with return address",
            ENDPOINT(api.academy().startGoogleCalendarConnection("https://app.oravela.dev")), "POST",
            "/v1/integrations/google-calendar/connect", {},
            QJsonObject { { "return_to", "https://app.oravela.dev" } } },
        { "calendar disconnection sends an empty object", ENDPOINT(api.academy().disconnectGoogleCalendar()), "DELETE",
            "/v1/integrations/google-calendar", {}, QJsonObject {} },
        { "calendar events by date",
            ENDPOINT(api.academy().getGoogleCalendarEvents(
                QDateTime(QDate(2025, 3, 9), QTime(14, 30)), QDateTime(QDate(2025, 3, 15), QTime(23, 59)))),
            "GET", "/v1/integrations/google-calendar/events", { { "from", "2025-03-09" }, { "to", "2025-03-15" } } },
    };
    for (const WireCase& c : cases)
        expectWire(c, record(c.call));
}

TEST_F(AccountEndpointsTest, PublicRequests)
{
    const WireCase cases[] = {
        { "token with '/' and '?' stays one segment", ENDPOINT(api.publicPages().getPublicSignDocument("a/b?c")), "GET",
            "/v1/public/signatures/sign/a%2Fb%3Fc", {} },
        { "pharmacy token is one segment", ENDPOINT(api.publicPages().getPublicPrescriptionDispense("p#1", "tok")),
            "GET", "/v1/public/prescriptions/p%231/dispense", {} },
        { "survey with a blank comment", ENDPOINT(api.publicPages().respondPublicSurvey("s1", 9, "   ")), "POST",
            "/v1/public/surveys/s1/respond", {}, QJsonObject { { "score", 9 } } },
        { "survey comment trimmed", ENDPOINT(api.publicPages().respondPublicSurvey("s1", 10, "  Ótimo ")), "POST",
            "/v1/public/surveys/s1/respond", {}, QJsonObject { { "score", 10 }, { "comment", "Ótimo" } } },
        { "single payment", ENDPOINT(api.publicPages().payPublicPatientCharge("c1", "card", 1)), "POST",
            "/v1/public/patient-charges/c1/pay", {}, QJsonObject { { "method", "card" } } },
        { "payment in installments", ENDPOINT(api.publicPages().payPublicPatientCharge("c1", "card", 3)), "POST",
            "/v1/public/patient-charges/c1/pay", {}, QJsonObject { { "method", "card" }, { "installments", 3 } } },
        { "punch without place or selfie", ENDPOINT(api.publicPages().punchPublicTimeClockKiosk("k1", 5, "1234")),
            "POST", "/v1/public/time-clock/k1/punch", {}, QJsonObject { { "user_id", 5 }, { "pin", "1234" } } },
        { "punch with place and selfie",
            ENDPOINT(api.publicPages().punchPublicTimeClockKiosk("k1", 5, "1234", -23.5, -46.25, "c2VsZmll")), "POST",
            "/v1/public/time-clock/k1/punch", {},
            QJsonObject { { "user_id", 5 }, { "pin", "1234" }, { "selfie_base64", "c2VsZmll" },
                { "geo_latitude", -23.5 }, { "geo_longitude", -46.25 } } },
        { "location check sends null coordinates",
            ENDPOINT(api.publicPages().checkPublicTimeClockLocation("k1", 5, "1234", std::nullopt, std::nullopt)),
            "POST", "/v1/public/time-clock/k1/check-location", {},
            QJsonObject { { "user_id", 5 }, { "pin", "1234" }, { "geo_latitude", QJsonValue::Null },
                { "geo_longitude", QJsonValue::Null } } },
        { "registration without files is JSON",
            ENDPOINT(
                api.publicPages().submitPublicPatientRegistrationFiles("t1", QJsonObject { { "consent", true } }, {})),
            "POST", "/v1/public/patient-registration/t1", {}, QJsonObject { { "consent", true } } },
        { "company lookup keeps the digits", ENDPOINT(api.publicPages().lookupCompany("12.345.678/0001-95")), "GET",
            "/v1/public/company/12345678000195", {} },
    };
    for (const WireCase& c : cases)
        expectWire(c, record(c.call));
}

TEST_F(AccountEndpointsTest, UnusualAnswerShapes)
{
    struct Case
    {
        const char* name;
        FakeAnswer answer;
        std::function<void(const ApiAreas&)> check;
    };
    const Case cases[] = {
        { "presence defaults", FakeAnswer::json(QJsonObject {}),
            [](const ApiAreas& api) {
                EXPECT_EQ(waitForTask(api.accessMembers().getTeamPresence()),
                    (QJsonObject { { "members", QJsonArray() }, { "online_count", 0 } }));
            } },
        { "presence keeps exactly its two keys",
            FakeAnswer::json(QJsonObject {
                { "members", QJsonArray { QJsonObject { { "id", 1 } } } }, { "online_count", "3" }, { "x", 1 } }),
            [](const ApiAreas& api) {
                EXPECT_EQ(waitForTask(api.accessMembers().getTeamPresence()),
                    (QJsonObject { { "members", QJsonArray { QJsonObject { { "id", 1 } } } }, { "online_count", 3 } }));
            } },
        { "procedure ids as texts", FakeAnswer::json(QJsonObject { { "procedure_ids", QJsonArray { 1, "2" } } }),
            [](const ApiAreas& api) {
                EXPECT_EQ(waitForTask(api.accessMembers().getMemberProcedures(7)), (QStringList { "1", "2" }));
            } },
        { "procedure ids null", FakeAnswer::json(QJsonObject { { "procedure_ids", QJsonValue::Null } }),
            [](const ApiAreas& api) {
                EXPECT_FALSE(waitForTask(api.accessMembers().updateMemberProcedures(7, QStringList { "1" })));
            } },
        { "removal with an empty answer", FakeAnswer::empty(204),
            [](const ApiAreas& api) { EXPECT_EQ(waitForTask(api.accessMembers().removeMember(7)), QJsonObject()); } },
        { "units overview without topics",
            FakeAnswer::json(QJsonObject { { "units", QJsonArray { QJsonObject { { "id", 10 } } } } }),
            [](const ApiAreas& api) {
                EXPECT_EQ(waitForTask(api.units().getUnitsOverview()),
                    (QJsonObject { { "units", QJsonArray { QJsonObject { { "id", 10 } } } },
                        { "duplication_topics", QJsonArray() } }));
            } },
        { "history without stats drops other keys",
            FakeAnswer::json(
                QJsonObject { { "events", QJsonArray { QJsonObject { { "type", "login" } } } }, { "extra", 1 } }),
            [](const ApiAreas& api) {
                EXPECT_EQ(waitForTask(api.accessProfiles().getAccessHistory(30, 1)),
                    (QJsonObject {
                        { "events", QJsonArray { QJsonObject { { "type", "login" } } } }, { "meta", QJsonObject() } }));
            } },
        { "history with stats",
            FakeAnswer::json(QJsonObject {
                { "meta", QJsonObject { { "last_page", 2 } } }, { "stats", QJsonObject { { "n", 1 } } } }),
            [](const ApiAreas& api) {
                EXPECT_EQ(waitForTask(api.accessProfiles().getAccessHistory(30, 1)),
                    (QJsonObject { { "events", QJsonArray() }, { "meta", QJsonObject { { "last_page", 2 } } },
                        { "stats", QJsonObject { { "n", 1 } } } }));
            } },
        { "quick access numbers as texts", FakeAnswer::json(QJsonObject { { "items", QJsonArray { 1, "agenda" } } }),
            [](const ApiAreas& api) {
                EXPECT_EQ(waitForTask(api.dashboard().getDashboardQuickAccess()), (QStringList { "1", "agenda" }));
            } },
        { "quick access absent", FakeAnswer::json(QJsonObject {}),
            [](const ApiAreas& api) {
                EXPECT_TRUE(waitForTask(api.dashboard().updateDashboardQuickAccess({ "agenda" })).isEmpty());
            } },
        { "no ad", FakeAnswer::json(QJsonObject { { "ad", QJsonValue::Null } }),
            [](const ApiAreas& api) { EXPECT_FALSE(waitForTask(api.dashboard().getAdForSlot())); } },
        { "an ad", FakeAnswer::json(QJsonObject { { "ad", QJsonObject { { "id", "a1" } } } }),
            [](const ApiAreas& api) {
                EXPECT_EQ(waitForTask(api.dashboard().getAdForSlot()), (QJsonObject { { "id", "a1" } }));
            } },
        { "lists that may be absent", FakeAnswer::json(QJsonObject {}),
            [](const ApiAreas& api) {
                EXPECT_TRUE(waitForTask(api.dashboard().getDashboardChart({ "revenue" })).isEmpty());
                EXPECT_TRUE(waitForTask(api.accessMembers().getCollaboratorDashboard()).isEmpty());
                EXPECT_TRUE(waitForTask(api.academy().getSupportTickets()).isEmpty());
                EXPECT_TRUE(waitForTask(api.publicPages().getPharmacistDispensations("tok")).isEmpty());
            } },
        { "calendar address", FakeAnswer::json(QJsonObject { { "url", "https://accounts.example/auth" } }),
            [](const ApiAreas& api) {
                EXPECT_EQ(waitForTask(api.academy().startGoogleCalendarConnection("")),
                    QStringLiteral("https://accounts.example/auth"));
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service().replace("*", "/v1/*", c.answer);
        c.check(api());
    }
}

TEST_F(AccountEndpointsTest, MissingRequiredPartsAreTypeErrors)
{
    struct Case
    {
        const char* name;
        EndpointCall call;
        QJsonValue answer = QJsonObject {};
    };
    const Case cases[] = {
        { "members", ENDPOINT(api.accessMembers().getMembers()) },
        { "access profiles", ENDPOINT(api.accessProfiles().getAccessProfiles()) },
        { "units", ENDPOINT(api.units().getUnits()) },
        { "alerts", ENDPOINT(api.dashboard().getDashboardAlerts()) },
        { "alert preferences", ENDPOINT(api.dashboard().getDashboardAlertPreferences()) },
        { "campaigns", ENDPOINT(api.dashboard().getExperienceCampaigns()) },
        { "roadmap vote item", ENDPOINT(api.dashboard().toggleExperienceRoadmapVote("r1")) },
        { "academy tracks", ENDPOINT(api.academy().getAcademyTracks()) },
        { "platform tenants", ENDPOINT(api.academy().getPlatformTenantUsers("1")) },
        { "calendar events",
            ENDPOINT(
                api.academy().getGoogleCalendarEvents(QDateTime::currentDateTime(), QDateTime::currentDateTime())) },
        { "calendar address", ENDPOINT(api.academy().startGoogleCalendarConnection("")) },
        { "ticket", ENDPOINT(api.academy().createSupportTicket(QJsonObject { { "subject", "Erro" } })) },
        { "marketing form", ENDPOINT(api.publicPages().getPublicMarketingForm("f1")) },
        { "verified document", ENDPOINT(api.publicPages().verifyPublicDocument("c1")) },
        { "company object", ENDPOINT(api.publicPages().lookupCompany("12345678000195")) },
        { "member elements must be objects", ENDPOINT(api.accessMembers().getMembers()),
            QJsonObject { { "members", QJsonArray { 1 } } } },
        { "procedure ids must be a list", ENDPOINT(api.accessMembers().getMemberProcedures(7)),
            QJsonObject { { "procedure_ids", "1" } } },
        { "profile must be an object", ENDPOINT(api.profile().getProfile()), QJsonArray {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service().replace("*", "/v1/*", FakeAnswer::json(c.answer));
        EXPECT_THROW(waitForTask(c.call(api())), ResponseTypeError);
    }
}

TEST_F(AccountEndpointsTest, TrackCertificateIsAbsentOnlyWhenMissing)
{
    service().on("GET", "/v1/academy/tracks/t1/certificate", FakeAnswer::json(QJsonObject { { "message", "x" } }, 404));
    EXPECT_FALSE(waitForTask(api().academy().getAcademyTrackCertificate("t1")));

    service().replace(
        "GET", "/v1/academy/tracks/t1/certificate", FakeAnswer::json(QJsonObject { { "data", QJsonValue::Null } }));
    EXPECT_FALSE(waitForTask(api().academy().getAcademyTrackCertificate("t1")));

    service().replace("GET", "/v1/academy/tracks/t1/certificate",
        FakeAnswer::json(QJsonObject { { "data", QJsonObject { { "url", "https://c" } } } }));
    EXPECT_EQ(waitForTask(api().academy().getAcademyTrackCertificate("t1")), (QJsonObject { { "url", "https://c" } }));

    service().replace("GET", "/v1/academy/tracks/t1/certificate", FakeAnswer::json(QJsonObject {}, 500));
    try {
        waitForTask(api().academy().getAcademyTrackCertificate("t1"));
        ADD_FAILURE() << "a 500 answer must fail";
    } catch (const RequestFailure& failure) {
        EXPECT_EQ(failure.status(), 500);
    }
}

TEST_F(AccountEndpointsTest, CompanyLookupAnswersNothingOnBadInputAndFailedRequests)
{
    EXPECT_FALSE(waitForTask(api().publicPages().lookupCompany("12.345.678/0001-9")));
    EXPECT_FALSE(waitForTask(api().publicPages().lookupCompany("12.345.678/0001-955")));
    EXPECT_TRUE(service().requests().empty());

    service().on("GET", "/v1/public/company/{cnpj}", FakeAnswer::json(QJsonObject { { "message", "x" } }, 404));
    EXPECT_FALSE(waitForTask(api().publicPages().lookupCompany("12345678000195")));
    service().replace("GET", "/v1/public/company/{cnpj}", FakeAnswer::dropped());
    EXPECT_FALSE(waitForTask(api().publicPages().lookupCompany("12345678000195")));
    service().replace("GET", "/v1/public/company/{cnpj}",
        FakeAnswer::json(QJsonObject { { "company", QJsonObject { { "name", "ACME LTDA" } } } }));
    EXPECT_EQ(
        waitForTask(api().publicPages().lookupCompany("12345678000195")), (QJsonObject { { "name", "ACME LTDA" } }));
}

TEST_F(AccountEndpointsTest, ChannelsCarryOnlyTheirOwnCredentials)
{
    waitForTask(scope().read(secureStorageProvider).write(SecureKeys::authToken, "staff-token"));

    const RecordedRequest publicCall = record(ENDPOINT(api.publicPages().getPublicSurvey("s1")));
    EXPECT_FALSE(publicCall.hasHeader("Authorization"));
    EXPECT_FALSE(publicCall.hasHeader("X-Client-Platform"));
    EXPECT_EQ(publicCall.header("Accept"), "application/json");

    const RecordedRequest kiosk = record(ENDPOINT(api.publicPages().getPublicTimeClockKiosk("k1")));
    EXPECT_EQ(kiosk.header("Authorization"), "Bearer staff-token");
    EXPECT_EQ(kiosk.header("X-Client-Platform"), "windows");

    const RecordedRequest pharmacy = record(ENDPOINT(api.publicPages().getPharmacyAccount("ph-token")));
    EXPECT_EQ(pharmacy.header("Authorization"), "Bearer ph-token");
    EXPECT_FALSE(pharmacy.hasHeader("X-Client-Platform"));

    const RecordedRequest anonymousPharmacy = record(ENDPOINT(api.publicPages().getPharmacyAccount("")));
    EXPECT_FALSE(anonymousPharmacy.hasHeader("Authorization"));
}

TEST_F(AccountEndpointsTest, RegistrationWithFilesIsAPublicMultipartForm)
{
    const QJsonObject answers { { "consent", true }, { "name", "Maria" } };
    const QList<QPair<QString, PickedFile>> files { { "rg", PickedFile { "RG-BYTES", "rg.jpg" } },
        { "laudo", PickedFile { "%PDF", "laudo.pdf" } } };
    const RecordedRequest request = record([&answers, &files](const ApiAreas& api) {
        return dropResult(api.publicPages().submitPublicPatientRegistrationFiles("t/1", answers, files));
    });

    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.rawPath, "/v1/public/patient-registration/t%2F1");
    EXPECT_FALSE(request.hasHeader("Authorization"));
    ASSERT_EQ(request.parts.size(), 3);
    EXPECT_EQ(request.parts[0].name, "payload");
    EXPECT_EQ(QJsonDocument::fromJson(request.parts[0].body).object(), answers);
    EXPECT_EQ(request.parts[1].name, "custom_field_files[rg]");
    EXPECT_EQ(request.parts[1].fileName, "rg.jpg");
    EXPECT_EQ(request.parts[1].body, "RG-BYTES");
    EXPECT_EQ(request.parts[2].name, "custom_field_files[laudo]");
    EXPECT_EQ(request.parts[2].fileName, "laudo.pdf");
}

} // namespace
