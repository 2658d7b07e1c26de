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

#include "endpoint_cases.h"
#include "wait_for.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;

namespace {

using AccountEndpointsTest = ApiTest;

// One layout shared by the profile that goes in and the bodies expected out, so both sides change
// together. It must stay above receptionProfile, which copies it: globals in one file are
// initialised in the order they are declared.
const QJsonObject layout { { "order", QJsonArray { "agenda_today" } } };
// The profile behind the update and create cases. Values are matched to fields by position; in the
// expected bodies they appear as name, permissions, permissions_meta, all_units and
// dashboard_layout, so reordering the fields would move them.
const AccessProfileFields receptionProfile { "Recepção", { "patients.read" },
    QJsonObject { { "patients.read", "all" } }, true, layout };

// A change that names a stamp file and asks for its removal at once, which pins down the winner:
// the removal, sent as a null stamp_stored_file_id, with "f1" nowhere in the body.
MemberChanges stampCleared()
{
    MemberChanges stamp;
    stamp.stampStoredFileId = "f1";
    stamp.clearStampImage = true;
    stamp.hasAgenda = true;
    stamp.birthDate = QDate(1990, 5, 4);
    // Unlike the stamp, a cleared admission date travels as an empty text, not as null.
    stamp.clearAdmissionDate = true;
    stamp.specialties = JsonList { QJsonObject { { "specialty", "Ortodontia" }, { "registration", "123" } } };
    return stamp;
}

// Gives an access profile id together with the clear flag. The expected body holds null and no
// "3", so the flag wins whatever id is still set.
MemberChanges accessProfileCleared()
{
    MemberChanges changes;
    changes.access.accessProfileId = "3";
    changes.access.clearAccessProfile = true;
    return changes;
}

// Serves as input and, through toJsonArray, as the expected unit_roles, so the case checks that
// the entries pass unchanged, with the null access_profile_id kept instead of dropped.
const JsonList unitRoleList { QJsonObject {
    { "unit_id", "10" }, { "role", "admin" }, { "access_profile_id", QJsonValue::Null } } };

MemberChanges unitRoles()
{
    MemberChanges changes;
    changes.access.accessProfileId = "3";
    changes.unitRoles = unitRoleList;
    return changes;
}

// An invitation with password and access filled in. Its four leading values are e-mail, name, role
// and password, by position. As in a member's update, the clear flag wins over the id "2", so
// access_profile_id goes out as null.
MemberInvitation fullInvitation()
{
    MemberInvitation invitation { "c@x.dev", "Carla", "staff", "pw" };
    // An explicit false is sent as all_units: false, while the minimal invitation, which leaves
    // the field alone, sends no such key. The two must stay distinguishable.
    invitation.access.allUnits = false;
    invitation.access.unitIds = QStringList { "10" };
    invitation.access.accessProfileId = "2";
    invitation.access.clearAccessProfile = true;
    return invitation;
}

// Works on a copy, so receptionProfile keeps its layout for the update cases. With no layout set,
// the create body has no dashboard_layout key at all, where clearing would send null.
AccessProfileFields profileWithoutLayout()
{
    AccessProfileFields fields = receptionProfile;
    fields.dashboardLayout.reset();
    return fields;
}

const QJsonObject registrationAnswers { { "consent", true }, { "name", "Maria" } };
// An ordered list of field key and file. The order is relied on: the multipart test finds rg at
// part 1 and laudo at part 2, after the answers at part 0.
const QList<QPair<QString, PickedFile>> registrationFiles { { "rg", PickedFile { "RG-BYTES", "rg.jpg" } },
    { "laudo", PickedFile { "%PDF", "laudo.pdf" } } };

// Sets just the search text, so the request also shows the default paging, page=1 and per_page=20,
// and that an unset date, user or warning flag adds nothing to the query.
AuditLogFilters loginSearch()
{
    AuditLogFilters search;
    search.search = "login";
    return search;
}

TEST_F(AccountEndpointsTest, ProfileAndDashboardRequests)
{
    // Rows are read by position: name, call, verb, path, query, then the body where there is one.
    // Paths are written percent-encoded, as they travel, so the single key receita/mes must show
    // up as receita%2Fmes; a bare slash would address another route. An empty query text stands
    // for no parameters, as with the empty kpi search.
    expectCases({
        { "profile update sends the caller's map, nulls included",
            [](Api api) {
                // The map is passed on as given. The cpf must arrive as a null, since dropping it
                // would make the request look like one that does not mention the field.
                return result(
                    api.profile().updateProfile(QJsonObject { { "name", "Ana" }, { "cpf", QJsonValue::Null } }));
            },
            "PUT", "/v1/profile", "", QJsonObject { { "name", "Ana" }, { "cpf", QJsonValue::Null } } },
        { "certificate password only", [](Api api) { return result(api.profile().uploadMyCertificate("s3nha")); },
            "POST", "/v1/profile/certificate", "", QJsonObject { { "password", "s3nha" } } },
        { "certificate with file and name",
            [](Api api) { return result(api.profile().uploadMyCertificate("s3nha", "Meu A1", "QUJD")); }, "POST",
            "/v1/profile/certificate", "",
            QJsonObject { { "password", "s3nha" }, { "certificate_name", "Meu A1" }, { "pfx_base64", "QUJD" } } },
        { "delegation sends integer ids",
            [](Api api) {
                return result(api.profile().updateCertificateDelegation(true, { 7, 9 }, "always"));
            },
            "PUT", "/v1/profile/certificate/delegation", "",
            QJsonObject { { "allow_delegation", true }, { "delegation_reauth", "always" },
                { "auto_approve_user_ids", QJsonArray { 7, 9 } } } },
        { "linking the prescription account posts no body",
            [](Api api) { return result(api.profile().linkMyMemedAccount()); }, "POST", "/v1/profile/memed", "" },
        { "kpi key is one segment, empty search no query",
            [](Api api) { return result(api.dashboard().getDashboardKpiItems("receita/mes", "")); }, "GET",
            "/v1/dashboard/kpis/receita%2Fmes", "" },
        { "kpi search", [](Api api) { return result(api.dashboard().getDashboardKpiItems("faltas", "ana")); }, "GET",
            "/v1/dashboard/kpis/faltas", "q=ana" },
        { "chart with only its key", [](Api api) { return result(api.dashboard().getDashboardChart({ "revenue" })); },
            "GET", "/v1/dashboard/charts", "chart=revenue" },
        { "chart with every value",
            [](Api api) {
                // Five values by position: key, days, months, from, to. Days and months are sent
                // together, with no choice made between them, and the dates as year-month-day. The
                // row above gives just the key, and the unset rest leaves no parameter behind.
                return result(
                    api.dashboard().getDashboardChart({ "revenue", 30, 6, QDate(2025, 1, 5), QDate(2025, 2, 1) }));
            },
            "GET", "/v1/dashboard/charts", "chart=revenue&days=30&months=6&from=2025-01-05&to=2025-02-01" },
        { "layout save",
            [](Api api) {
                // The hidden list comes first and the order second. Both are lists of texts, so a
                // swap would still compile; "tasks" must land under hidden, and "agenda" then
                // "revenue" under order.
                return result(api.dashboard().saveDashboardLayout({ "tasks" }, { "agenda", "revenue" }));
            },
            "PUT", "/v1/dashboard/layout", "",
            QJsonObject { { "order", QJsonArray { "agenda", "revenue" } }, { "hidden", QJsonArray { "tasks" } } } },
        { "layout reset", [](Api api) { return result(api.dashboard().resetDashboardLayout()); }, "DELETE",
            "/v1/dashboard/layout", "" },
        { "sidebar ad slot", [](Api api) { return result(api.dashboard().getAdForSlot()); }, "GET",
            "/v1/experience/ads", "slot=sidebar_banner" },
        { "roadmap vote", [](Api api) { return result(api.dashboard().toggleExperienceRoadmapVote("r 1")); }, "POST",
            "/v1/experience/roadmap/items/r%201/vote", "" },
    });
}

TEST_F(AccountEndpointsTest, AccessRequests)
{
    const QJsonObject profileBody { { "name", "Recepção" }, { "permissions", QJsonArray { "patients.read" } },
        { "permissions_meta", QJsonObject { { "patients.read", "all" } } }, { "all_units", true } };
    QJsonObject clearedLayoutBody = profileBody;
    // A null is stored as a key of its own, so this body differs from one without
    // dashboard_layout. The profile passed in that case still holds a layout; the clear argument
    // overrides it.
    clearedLayoutBody.insert("dashboard_layout", QJsonValue::Null);
    QJsonObject appliedBody = profileBody;
    appliedBody.insert("dashboard_layout", layout);
    // Sent when the call asks for it; the case that clears the layout passes false and expects no
    // such key, rather than a false value.
    appliedBody.insert("apply_to_customized", true);

    // Several rows hand over more than may be sent. A denial is called with a level and a
    // duration, yet its body is the decision alone, while an approval sends its level. Empty texts
    // for a search, a type, a message or a certificate name leave their key out, whereas a missing
    // schedule or procedure list is sent as null.
    expectCases({
        { "member with role only", [](Api api) { return result(api.accessMembers().updateMember(7, "staff")); }, "PUT",
            "/v1/access/members/7", "", QJsonObject { { "role", "staff" } } },
        { "member stamp cleared",
            [](Api api) { return result(api.accessMembers().updateMember(7, "admin", stampCleared())); }, "PUT",
            "/v1/access/members/7", "",
            QJsonObject { { "role", "admin" }, { "stamp_stored_file_id", QJsonValue::Null }, { "has_agenda", true },
                { "birth_date", "1990-05-04" }, { "admission_date", "" },
                { "specialties",
                    QJsonArray { QJsonObject { { "specialty", "Ortodontia" }, { "registration", "123" } } } } } },
        { "member access profile cleared",
            [](Api api) { return result(api.accessMembers().updateMember(7, "staff", accessProfileCleared())); }, "PUT",
            "/v1/access/members/7", "",
            QJsonObject { { "role", "staff" }, { "access_profile_id", QJsonValue::Null } } },
        { "member unit roles",
            [](Api api) { return result(api.accessMembers().updateMember(7, "staff", unitRoles())); }, "PUT",
            "/v1/access/members/7", "",
            QJsonObject {
                { "role", "staff" }, { "access_profile_id", "3" }, { "unit_roles", toJsonArray(unitRoleList) } } },
        { "invitation minimal",
            [](Api api) {
                return result(api.accessMembers().inviteMember({ "c@x.dev", "Carla", "staff" }));
            },
            "POST", "/v1/access/invite", "",
            QJsonObject { { "email", "c@x.dev" }, { "name", "Carla" }, { "role", "staff" } } },
        { "invitation with clear flag",
            [](Api api) { return result(api.accessMembers().inviteMember(fullInvitation())); }, "POST",
            "/v1/access/invite", "",
            QJsonObject { { "email", "c@x.dev" }, { "name", "Carla" }, { "role", "staff" }, { "password", "pw" },
                { "all_units", false }, { "unit_ids", QJsonArray { "10" } },
                { "access_profile_id", QJsonValue::Null } } },
        { "member certificate without name",
            [](Api api) { return result(api.accessMembers().uploadMemberCertificate(7, "", "pw", "QUJD")); }, "POST",
            "/v1/access/members/7/certificate", "", QJsonObject { { "pfx_base64", "QUJD" }, { "password", "pw" } } },
        { "member procedures for every activity",
            [](Api api) { return result(api.accessMembers().updateMemberProcedures(7, std::nullopt)); }, "PUT",
            "/v1/access/members/7/procedures", "", QJsonObject { { "procedure_ids", QJsonValue::Null } } },
        { "member procedures listed",
            [](Api api) {
                return result(api.accessMembers().updateMemberProcedures(7, QStringList { "1", "2" }));
            },
            "PUT", "/v1/access/members/7/procedures", "",
            QJsonObject { { "procedure_ids", QJsonArray { "1", "2" } } } },
        { "lookup keeps '+' in the e-mail",
            [](Api api) { return result(api.accessMembers().lookupMemberByEmail("a+b@x.dev")); }, "GET",
            "/v1/access/members/lookup", "email=a+b@x.dev" },
        { "removal", [](Api api) { return result(api.accessMembers().removeMember(7)); }, "DELETE",
            "/v1/access/members/7", "" },
        { "audit log defaults", [](Api api) { return result(api.accessProfiles().getAuditLogs()); }, "GET",
            "/v1/audit-logs", "page=1&per_page=20" },
        { "audit log filters, empty search left out",
            [](Api api) {
                // By position: from, to, page, page size, search, user id, warnings only. So 2 and
                // 50 become page and per_page, 7 becomes user_id, the empty search disappears and
                // true is written as 1.
                return result(
                    api.accessProfiles().getAuditLogs({ QDate(2025, 1, 1), QDate(2025, 1, 31), 2, 50, "", 7, true }));
            },
            "GET", "/v1/audit-logs", "page=2&per_page=50&user_id=7&from=2025-01-01&to=2025-01-31&warning_only=1" },
        { "audit log search", [](Api api) { return result(api.accessProfiles().getAuditLogs(loginSearch())); }, "GET",
            "/v1/audit-logs", "page=1&per_page=20&search=login" },
        { "history with empty type", [](Api api) { return result(api.accessProfiles().getAccessHistory(30, 2, "")); },
            "GET", "/v1/access/access-history", "page=2&days=30" },
        { "history of a member",
            [](Api api) { return result(api.accessProfiles().getAccessHistory(7, 1, "login", 9)); }, "GET",
            "/v1/access/access-history", "page=1&user_id=9&days=7&type=login" },
        { "denial sends the decision alone",
            [](Api api) { return result(api.accessProfiles().decideAccessRequest("r1", false, "completo", "day")); },
            "POST", "/v1/access/requests/r1/decide", "", QJsonObject { { "decision", "deny" } } },
        { "approval with a level",
            [](Api api) { return result(api.accessProfiles().decideAccessRequest("r1", true, "ver")); }, "POST",
            "/v1/access/requests/r1/decide", "", QJsonObject { { "decision", "approve" }, { "level", "ver" } } },
        { "profile layout cleared",
            [](Api api) {
                // The last two arguments are both bool: first whether to apply the profile to
                // customized members, then whether to clear the layout. Swapped, the call would
                // still compile, but it would send apply_to_customized and the layout instead of a
                // null.
                return result(api.accessProfiles().updateAccessProfile("p1", receptionProfile, false, true));
            },
            "PUT", "/v1/access/profiles/p1", "", clearedLayoutBody },
        { "profile applied to customized members",
            [](Api api) { return result(api.accessProfiles().updateAccessProfile("p1", receptionProfile, true)); },
            "PUT", "/v1/access/profiles/p1", "", appliedBody },
        { "profile created without layout",
            [](Api api) { return result(api.accessProfiles().createAccessProfile(profileWithoutLayout())); }, "POST",
            "/v1/access/profiles", "", profileBody },
        { "access request with empty message",
            [](Api api) { return result(api.accessProfiles().requestAccess("financeiro", 4, "ver", "hour", "")); },
            "POST", "/v1/access/requests", "",
            QJsonObject {
                { "module_key", "financeiro" }, { "approver_id", 4 }, { "level", "ver" }, { "duration", "hour" } } },
        { "restriction without schedule",
            [](Api api) { return result(api.accessProfiles().updateMemberAccessRestriction(7, std::nullopt, true)); },
            "PUT", "/v1/access/members/7/restriction", "",
            QJsonObject { { "schedule", QJsonValue::Null }, { "devices_only", true } } },
        { "member audit dashboard from a date",
            [](Api api) { return result(api.accessProfiles().getMemberAuditDashboard(7, QDate(2025, 3, 1))); }, "GET",
            "/v1/access/members/7/audit-dashboard", "from=2025-03-01" },
    });
}

TEST_F(AccountEndpointsTest, UnitAndAcademyRequests)
{
    // Some DELETE rows carry a body: the confirmation name for a unit, the reason for a mentor
    // link. Without a reason the link removal still sends an empty object, as does the calendar
    // connection without a return address; those rows say QJsonObject {}, while a row such as the
    // impersonation lists no body. Its two ids are escaped separately, "t 1" to t%201 and "u/2" to
    // u%2F2.
    expectCases({
        { "unit deletion carries its body",
            [](Api api) { return result(api.units().deleteUnit("10", "Unidade Centro")); }, "DELETE", "/v1/units/10",
            "", QJsonObject { { "confirm_name", "Unidade Centro" } } },
        { "unit update of one key",
            [](Api api) {
                return result(api.units().updateUnit("11", QJsonObject { { "shares_stock", true } }));
            },
            "PUT", "/v1/units/11", "", QJsonObject { { "shares_stock", true } } },
        { "unit duplication",
            [](Api api) { return result(api.units().duplicateUnit("11", "10", { "professionals" })); }, "POST",
            "/v1/units/11/duplicate", "",
            QJsonObject { { "source_unit_id", "10" }, { "topics", QJsonArray { "professionals" } } } },
        { "unit switch to all", [](Api api) { return result(api.units().switchUnit("all")); }, "POST",
            "/v1/units/switch", "", QJsonObject { { "unit_id", "all" } } },
        { "organisation settings sections go under settings",
            [](Api api) {
                // A default QJsonValue is null, so the colour goes out as a null inside settings.
                // The caller passes the sections bare; the call adds the wrapper.
                return result(api.units().updateOrganizationSettings(QJsonObject { { "brand_color", QJsonValue() } }));
            },
            "PUT", "/v1/settings/organization", "",
            QJsonObject { { "settings", QJsonObject { { "brand_color", QJsonValue() } } } } },
        { "brand wordmark", [](Api api) { return result(api.units().attachBrandAsset("f9", "wordmark")); }, "POST",
            "/v1/settings/organization/brand/wordmark", "", QJsonObject { { "stored_file_id", "f9" } } },
        { "chat messages from the start", [](Api api) { return result(api.academy().getSupportChatMessages("s1")); },
            "GET", "/v1/support-chat/sessions/s1/messages", "" },
        { "chat messages after one", [](Api api) { return result(api.academy().getSupportChatMessages("s1", "m9")); },
            "GET", "/v1/support-chat/sessions/s1/messages", "after_id=m9" },
        { "mentor link removal without reason", [](Api api) { return result(api.academy().deleteMentorLink("l1")); },
            "DELETE", "/v1/mentor-links/l1", "", QJsonObject {} },
        { "mentor link removal with reason",
            [](Api api) { return result(api.academy().deleteMentorLink("l1", "Encerrado")); }, "DELETE",
            "/v1/mentor-links/l1", "", QJsonObject { { "reason", "Encerrado" } } },
        { "mentor link request",
            [](Api api) { return result(api.academy().requestMentorLink("ABC", "f1", { "finance" }, "v2")); }, "POST",
            "/v1/mentor-links", "",
            QJsonObject { { "code", "ABC" }, { "accepted", true }, { "scopes", QJsonArray { "finance" } },
                { "terms_version", "v2" }, { "face_stored_file_id", "f1" } } },
        { "ticket comment", [](Api api) { return result(api.academy().createSupportTicketComment("t1", "Olá")); },
            "POST", "/v1/support-tickets/t1/comments", "", QJsonObject { { "body", "Olá" } } },
        { "impersonation ids are single segments",
            [](Api api) { return result(api.academy().platformImpersonate("t 1", "u/2")); }, "POST",
            "/v1/platform/tenants/t%201/users/u%2F2/impersonate", "" },
        { "calendar connection without return address",
            [](Api api) { return result(api.academy().startGoogleCalendarConnection("")); }, "POST",
            "/v1/integrations/google-calendar/connect", "", QJsonObject {} },
        { "calendar connection with return address",
            [](Api api) { return result(api.academy().startGoogleCalendarConnection("https://app.oravela.dev")); },
            "POST", "/v1/integrations/google-calendar/connect", "",
            QJsonObject { { "return_to", "https://app.oravela.dev" } } },
        { "calendar disconnection sends an empty object",
            [](Api api) { return result(api.academy().disconnectGoogleCalendar()); }, "DELETE",
            "/v1/integrations/google-calendar", "", QJsonObject {} },
        { "calendar events by date",
            [](Api api) {
                // The times are cut off: 14:30 on the 9th and 23:59 on the 15th leave just the
                // dates. The day must be the one in the value given; a change of time zone on the
                // way could move the late end to the next day.
                return result(api.academy().getGoogleCalendarEvents(
                    QDateTime(QDate(2025, 3, 9), QTime(14, 30)), QDateTime(QDate(2025, 3, 15), QTime(23, 59))));
            },
            "GET", "/v1/integrations/google-calendar/events", "from=2025-03-09&to=2025-03-15" },
    });
}

TEST_F(AccountEndpointsTest, PublicRequests)
{
    // A survey comment is trimmed before sending, and one made of blanks is left out, so three
    // spaces leave the score alone in the body. One installment counts as a single payment and is
    // left out too; three are sent. The company number loses its punctuation before it enters the
    // path: 12.345.678/0001-95 becomes 12345678000195.
    expectCases({
        { "token with '/' and '?' stays one segment",
            [](Api api) { return result(api.publicPages().getPublicSignDocument("a/b?c")); }, "GET",
            "/v1/public/signatures/sign/a%2Fb%3Fc", "" },
        { "pharmacy token is one segment",
            [](Api api) { return result(api.publicPages().getPublicPrescriptionDispense("p#1", "tok")); }, "GET",
            "/v1/public/prescriptions/p%231/dispense", "" },
        { "survey with a blank comment",
            [](Api api) { return result(api.publicPages().respondPublicSurvey("s1", 9, "   ")); }, "POST",
            "/v1/public/surveys/s1/respond", "", QJsonObject { { "score", 9 } } },
        { "survey comment trimmed",
            [](Api api) { return result(api.publicPages().respondPublicSurvey("s1", 10, "  Ótimo ")); }, "POST",
            "/v1/public/surveys/s1/respond", "", QJsonObject { { "score", 10 }, { "comment", "Ótimo" } } },
        { "single payment", [](Api api) { return result(api.publicPages().payPublicPatientCharge("c1", "card", 1)); },
            "POST", "/v1/public/patient-charges/c1/pay", "", QJsonObject { { "method", "card" } } },
        { "payment in installments",
            [](Api api) { return result(api.publicPages().payPublicPatientCharge("c1", "card", 3)); }, "POST",
            "/v1/public/patient-charges/c1/pay", "", QJsonObject { { "method", "card" }, { "installments", 3 } } },
        { "punch without place or selfie",
            [](Api api) { return result(api.publicPages().punchPublicTimeClockKiosk("k1", 5, "1234")); }, "POST",
            "/v1/public/time-clock/k1/punch", "", QJsonObject { { "user_id", 5 }, { "pin", "1234" } } },
        { "punch with place and selfie",
            [](Api api) {
                // Latitude comes before longitude, then the selfie. Both -23.5 and -46.25 have
                // exact binary forms, so comparing the JSON numbers for equality holds. The row
                // above gives neither place nor selfie and expects none of their keys.
                return result(api.publicPages().punchPublicTimeClockKiosk("k1", 5, "1234", -23.5, -46.25, "c2VsZmll"));
            },
            "POST", "/v1/public/time-clock/k1/punch", "",
            QJsonObject { { "user_id", 5 }, { "pin", "1234" }, { "selfie_base64", "c2VsZmll" },
                { "geo_latitude", -23.5 }, { "geo_longitude", -46.25 } } },
        { "location check sends null coordinates",
            [](Api api) {
                // A missing place is sent here as two nulls, where a punch leaves the keys out.
                // Treating the absence alike in both calls would break one of these rows.
                return result(
                    api.publicPages().checkPublicTimeClockLocation("k1", 5, "1234", std::nullopt, std::nullopt));
            },
            "POST", "/v1/public/time-clock/k1/check-location", "",
            QJsonObject { { "user_id", 5 }, { "pin", "1234" }, { "geo_latitude", QJsonValue::Null },
                { "geo_longitude", QJsonValue::Null } } },
        { "registration without files is JSON",
            [](Api api) {
                // The empty file list picks the format: the answers become the JSON body itself,
                // not a payload part. The other branch is checked in
                // RegistrationWithFilesIsAPublicMultipartForm.
                return result(api.publicPages().submitPublicPatientRegistrationFiles(
                    "t1", QJsonObject { { "consent", true } }, {}));
            },
            "POST", "/v1/public/patient-registration/t1", "", QJsonObject { { "consent", true } } },
        { "company lookup keeps the digits",
            [](Api api) { return result(api.publicPages().lookupCompany("12.345.678/0001-95")); }, "GET",
            "/v1/public/company/12345678000195", "" },
    });
}

TEST_F(AccountEndpointsTest, UnusualAnswerShapes)
{
    const QJsonArray oneMember { QJsonObject { { "id", 1 } } };
    const QJsonArray oneUnit { QJsonObject { { "id", 10 } } };
    // In the answer that holds just events, meta is filled in with an empty object while stats
    // stays absent; the result has a stats key when the answer brought one.
    const QJsonArray loginEvent { QJsonObject { { "type", "login" } } };
    // These rows name their fields and check the result, not the request. Where .answer is
    // missing, the call gets the default answer of expectCases and the expected value is the
    // call's own fallback, such as an empty list. Given answers show the conversions: online_count
    // "3" becomes the number 3, ids 1 and "2" both come out as texts, a null list stays null, and
    // keys outside the result, such as x and extra, are dropped.
    expectCases({
        { .name = "presence defaults",
            .call = [](Api api) { return result(api.accessMembers().getTeamPresence()); },
            .gives = returns(QJsonObject { { "members", QJsonArray() }, { "online_count", 0 } }) },
        { .name = "presence keeps exactly its two keys",
            .call = [](Api api) { return result(api.accessMembers().getTeamPresence()); },
            .answer = FakeAnswer::json(QJsonObject { { "members", oneMember }, { "online_count", "3" }, { "x", 1 } }),
            .gives = returns(QJsonObject { { "members", oneMember }, { "online_count", 3 } }) },
        { .name = "procedure ids as texts",
            .call = [](Api api) { return result(api.accessMembers().getMemberProcedures(7)); },
            .answer = FakeAnswer::json(QJsonObject { { "procedure_ids", QJsonArray { 1, "2" } } }),
            .gives = returns(QJsonArray { "1", "2" }) },
        { .name = "procedure ids null",
            .call = [](Api api) { return result(api.accessMembers().updateMemberProcedures(7, QStringList { "1" })); },
            .answer = FakeAnswer::json(QJsonObject { { "procedure_ids", QJsonValue::Null } }),
            .gives = returns(QJsonValue::Null) },
        { .name = "removal with an empty answer",
            .call = [](Api api) { return result(api.accessMembers().removeMember(7)); },
            .answer = FakeAnswer::empty(204),
            .gives = returns(QJsonObject()) },
        { .name = "units overview without topics",
            .call = [](Api api) { return result(api.units().getUnitsOverview()); },
            .answer = FakeAnswer::json(QJsonObject { { "units", oneUnit } }),
            .gives = returns(QJsonObject { { "units", oneUnit }, { "duplication_topics", QJsonArray() } }) },
        { .name = "history without stats drops other keys",
            .call = [](Api api) { return result(api.accessProfiles().getAccessHistory(30, 1)); },
            .answer = FakeAnswer::json(QJsonObject { { "events", loginEvent }, { "extra", 1 } }),
            .gives = returns(QJsonObject { { "events", loginEvent }, { "meta", QJsonObject() } }) },
        { .name = "history with stats",
            .call = [](Api api) { return result(api.accessProfiles().getAccessHistory(30, 1)); },
            .answer = FakeAnswer::json(QJsonObject {
                { "meta", QJsonObject { { "last_page", 2 } } }, { "stats", QJsonObject { { "n", 1 } } } }),
            .gives = returns(QJsonObject { { "events", QJsonArray() }, { "meta", QJsonObject { { "last_page", 2 } } },
                { "stats", QJsonObject { { "n", 1 } } } }) },
        { .name = "quick access numbers as texts",
            .call = [](Api api) { return result(api.dashboard().getDashboardQuickAccess()); },
            .answer = FakeAnswer::json(QJsonObject { { "items", QJsonArray { 1, "agenda" } } }),
            .gives = returns(QJsonArray { "1", "agenda" }) },
        { .name = "quick access absent",
            .call = [](Api api) { return result(api.dashboard().updateDashboardQuickAccess({ "agenda" })); },
            .gives = returns(QJsonArray()) },
        { .name = "no ad",
            .call = [](Api api) { return result(api.dashboard().getAdForSlot()); },
            .answer = FakeAnswer::json(QJsonObject { { "ad", QJsonValue::Null } }),
            .gives = returns(QJsonValue::Null) },
        { .name = "an ad",
            .call = [](Api api) { return result(api.dashboard().getAdForSlot()); },
            .answer = FakeAnswer::json(QJsonObject { { "ad", QJsonObject { { "id", "a1" } } } }),
            .gives = returns(QJsonObject { { "id", "a1" } }) },
        { .name = "chart points may be absent",
            .call = [](Api api) { return result(api.dashboard().getDashboardChart({ "revenue" })); },
            .gives = returns(QJsonArray()) },
        { .name = "collaborator dashboard may be absent",
            .call = [](Api api) { return result(api.accessMembers().getCollaboratorDashboard()); },
            .gives = returns(QJsonArray()) },
        { .name = "support tickets may be absent",
            .call = [](Api api) { return result(api.academy().getSupportTickets()); },
            .gives = returns(QJsonArray()) },
        { .name = "dispensations may be absent",
            .call = [](Api api) { return result(api.publicPages().getPharmacistDispensations("tok")); },
            .gives = returns(QJsonArray()) },
        { .name = "calendar address",
            .call = [](Api api) { return result(api.academy().startGoogleCalendarConnection("")); },
            .answer = FakeAnswer::json(QJsonObject { { "url", "https://accounts.example/auth" } }),
            .gives = returns("https://accounts.example/auth") },
    });
}

TEST_F(AccountEndpointsTest, MissingRequiredPartsAreTypeErrors)
{
    // One check shared by the whole table, so a missing part and a part of the wrong type must
    // fail in the same way.
    const auto shapeError = failsWithShapeError();
    // Unlike the lists in the test before, these parts have no fallback: an answer without members
    // or units is an error, so it can't be taken for an account that has none. The rows with an
    // .answer give a wrong type instead: a number among the members, a text for procedure_ids,
    // which may be null but not a single value, and an array where the profile object belongs.
    expectCases({
        { .name = "members",
            .call = [](Api api) { return result(api.accessMembers().getMembers()); },
            .gives = shapeError },
        { .name = "access profiles",
            .call = [](Api api) { return result(api.accessProfiles().getAccessProfiles()); },
            .gives = shapeError },
        { .name = "units", .call = [](Api api) { return result(api.units().getUnits()); }, .gives = shapeError },
        { .name = "alerts",
            .call = [](Api api) { return result(api.dashboard().getDashboardAlerts()); },
            .gives = shapeError },
        { .name = "alert preferences",
            .call = [](Api api) { return result(api.dashboard().getDashboardAlertPreferences()); },
            .gives = shapeError },
        { .name = "campaigns",
            .call = [](Api api) { return result(api.dashboard().getExperienceCampaigns()); },
            .gives = shapeError },
        { .name = "roadmap vote item",
            .call = [](Api api) { return result(api.dashboard().toggleExperienceRoadmapVote("r1")); },
            .gives = shapeError },
        { .name = "academy tracks",
            .call = [](Api api) { return result(api.academy().getAcademyTracks()); },
            .gives = shapeError },
        { .name = "platform tenants",
            .call = [](Api api) { return result(api.academy().getPlatformTenantUsers("1")); },
            .gives = shapeError },
        { .name = "calendar events",
            .call =
                [](Api api) {
                    return result(
                        api.academy().getGoogleCalendarEvents(QDateTime(QDate(2026, 12, 14), QTime(0, 0), Qt::UTC),
                            QDateTime(QDate(2026, 12, 21), QTime(0, 0), Qt::UTC)));
                },
            .gives = shapeError },
        { .name = "calendar address",
            .call = [](Api api) { return result(api.academy().startGoogleCalendarConnection("")); },
            .gives = shapeError },
        { .name = "ticket",
            .call =
                [](Api api) {
                    // A create whose answer holds no ticket fails as well; an empty object in its
                    // place could be taken for a ticket that was made.
                    return result(api.academy().createSupportTicket({ { "subject", "Erro" } }));
                },
            .gives = shapeError },
        { .name = "marketing form",
            .call = [](Api api) { return result(api.publicPages().getPublicMarketingForm("f1")); },
            .gives = shapeError },
        { .name = "verified document",
            .call = [](Api api) { return result(api.publicPages().verifyPublicDocument("c1")); },
            .gives = shapeError },
        { .name = "company object",
            .call = [](Api api) { return result(api.publicPages().lookupCompany("12345678000195")); },
            .gives = shapeError },
        { .name = "member elements must be objects",
            .call = [](Api api) { return result(api.accessMembers().getMembers()); },
            .answer = FakeAnswer::json(QJsonObject { { "members", QJsonArray { 1 } } }),
            .gives = shapeError },
        { .name = "procedure ids must be a list",
            .call = [](Api api) { return result(api.accessMembers().getMemberProcedures(7)); },
            .answer = FakeAnswer::json(QJsonObject { { "procedure_ids", "1" } }),
            .gives = shapeError },
        { .name = "profile must be an object",
            .call = [](Api api) { return result(api.profile().getProfile()); },
            .answer = FakeAnswer::json(QJsonArray {}),
            .gives = shapeError },
    });
}

TEST_F(AccountEndpointsTest, TrackCertificateIsAbsentOnlyWhenMissing)
{
    // Two answers mean that there is no certificate: a 404 and a success whose data is null. Both
    // give an empty result, while another failure has to come through as an error, which the last
    // step checks with a 500.
    service().on("GET", "/v1/academy/tracks/t1/certificate", FakeAnswer::json(QJsonObject { { "message", "x" } }, 404));
    EXPECT_FALSE(waitForTask(api().academy().getAcademyTrackCertificate("t1")));

    // replace() swaps the answer of the route registered above, so the same call meets a different
    // answer at each step.
    service().replace(
        "GET", "/v1/academy/tracks/t1/certificate", FakeAnswer::json(QJsonObject { { "data", QJsonValue::Null } }));
    EXPECT_FALSE(waitForTask(api().academy().getAcademyTrackCertificate("t1")));

    service().replace("GET", "/v1/academy/tracks/t1/certificate",
        FakeAnswer::json(QJsonObject { { "data", QJsonObject { { "url", "https://c" } } } }));
    // The extra parentheses keep the macro's arguments whole: the preprocessor splits at commas
    // inside braces, but not at those inside parentheses.
    EXPECT_EQ(waitForTask(api().academy().getAcademyTrackCertificate("t1")), (QJsonObject { { "url", "https://c" } }));

    service().replace("GET", "/v1/academy/tracks/t1/certificate", FakeAnswer::json(QJsonObject {}, 500));
    try {
        // Must throw; reaching the next line would mean that a failing service was taken for a
        // missing certificate.
        waitForTask(api().academy().getAcademyTrackCertificate("t1"));
        ADD_FAILURE() << "a 500 answer must fail";
    } catch (const RequestFailure& failure) {
        EXPECT_EQ(failure.status(), 500);
    }
}

TEST_F(AccountEndpointsTest, CompanyLookupAnswersNothingOnBadInputAndFailedRequests)
{
    // 13 digits once the punctuation is gone, one short of the 14 a lookup needs. The next number
    // has 15: it is turned down too, not cut to the first 14.
    EXPECT_FALSE(waitForTask(api().publicPages().lookupCompany("12.345.678/0001-9")));
    EXPECT_FALSE(waitForTask(api().publicPages().lookupCompany("12.345.678/0001-955")));
    // Has to stay ahead of the lookups below: the record is still empty here, which shows that a
    // malformed number is turned down with no request sent.
    EXPECT_TRUE(service().requests().empty());

    // From here on the number is well formed and requests do leave. A 404 and a dropped connection
    // both give an empty result, so a caller can't tell an unknown company from an unreachable
    // service.
    service().on("GET", "/v1/public/company/{cnpj}", FakeAnswer::json(QJsonObject { { "message", "x" } }, 404));
    EXPECT_FALSE(waitForTask(api().publicPages().lookupCompany("12345678000195")));
    service().replace("GET", "/v1/public/company/{cnpj}", FakeAnswer::dropped());
    EXPECT_FALSE(waitForTask(api().publicPages().lookupCompany("12345678000195")));
    service().replace("GET", "/v1/public/company/{cnpj}",
        FakeAnswer::json(QJsonObject { { "company", QJsonObject { { "name", "ACME LTDA" } } } }));
    // The company object comes back without its wrapper. A success that lacks the object is not
    // turned into an empty result: the shape error table above expects it to fail.
    EXPECT_EQ(
        waitForTask(api().publicPages().lookupCompany("12345678000195")), (QJsonObject { { "name", "ACME LTDA" } }));
}

TEST_F(AccountEndpointsTest, ChannelsCarryOnlyTheirOwnCredentials)
{
    // The staff token is stored first, so a call that leaves Authorization out does so although a
    // token is at hand. Without this write, the checks for a missing header would prove nothing
    // about the channel.
    waitForTask(scope().read(secureStorageProvider).write(SecureKeys::authToken, "staff-token"));

    const RecordedRequest publicCall = sent([](Api api) { return result(api.publicPages().getPublicSurvey("s1")); });
    EXPECT_FALSE(publicCall.hasHeader("Authorization"));
    EXPECT_FALSE(publicCall.hasHeader("X-Client-Platform"));
    EXPECT_EQ(publicCall.header("Accept"), "application/json");

    // The kiosk call sits among the public pages but travels with the stored staff token and the
    // platform header, so the group a method belongs to does not decide its credentials.
    const RecordedRequest kiosk = sent([](Api api) { return result(api.publicPages().getPublicTimeClockKiosk("k1")); });
    EXPECT_EQ(kiosk.header("Authorization"), "Bearer staff-token");
    EXPECT_EQ(kiosk.header("X-Client-Platform"), "windows");

    // The token passed in is used in place of the stored staff-token, and no platform header goes
    // with it.
    const RecordedRequest pharmacy
        = sent([](Api api) { return result(api.publicPages().getPharmacyAccount("ph-token")); });
    EXPECT_EQ(pharmacy.header("Authorization"), "Bearer ph-token");
    EXPECT_FALSE(pharmacy.hasHeader("X-Client-Platform"));

    // An empty pharmacy token must give no header at all; falling back on the stored one would
    // send the staff's credential over the pharmacy channel.
    const RecordedRequest anonymousPharmacy
        = sent([](Api api) { return result(api.publicPages().getPharmacyAccount("")); });
    EXPECT_FALSE(anonymousPharmacy.hasHeader("Authorization"));
}

TEST_F(AccountEndpointsTest, RegistrationWithFilesIsAPublicMultipartForm)
{
    // Files in the list switch the call to a multipart form: first a payload part with the answers
    // as JSON, then one part for each file, in list order.
    const RecordedRequest request = sent([](Api api) {
        return result(
            api.publicPages().submitPublicPatientRegistrationFiles("t/1", registrationAnswers, registrationFiles));
    });

    EXPECT_EQ(request.method, "POST");
    // rawPath keeps the path as it was sent, so the slash in t/1 shows as %2F; decoded, it would
    // look like one more segment.
    EXPECT_EQ(request.rawPath, "/v1/public/patient-registration/t%2F1");
    EXPECT_FALSE(request.hasHeader("Authorization"));
    // An ASSERT, since the lines below index parts[0] to parts[2] and must not run with fewer.
    ASSERT_EQ(request.parts.size(), 3);
    EXPECT_EQ(request.parts[0].name, "payload");
    // Parsed before comparing, so the order of the keys and the spacing in the text do not matter.
    EXPECT_EQ(QJsonDocument::fromJson(request.parts[0].body).object(), registrationAnswers);
    // The file's key from the list goes between the brackets, so rg gives custom_field_files[rg],
    // and the file's own name travels apart in fileName.
    EXPECT_EQ(request.parts[1].name, "custom_field_files[rg]");
    EXPECT_EQ(request.parts[1].fileName, "rg.jpg");
    EXPECT_EQ(request.parts[1].body, "RG-BYTES");
    EXPECT_EQ(request.parts[2].name, "custom_field_files[laudo]");
    EXPECT_EQ(request.parts[2].fileName, "laudo.pdf");
}

} // namespace
