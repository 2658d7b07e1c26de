// Marketing: landing pages, forms and their responses, NPS surveys; social posts, Postiz and lead ads.

#include "core/api/marketing/marketing_api.h"
#include "core/api/social_marketing/social_marketing_api.h"

#include "endpoint_cases.h"
#include "wait_for.h"

#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;

namespace {

using MarketingEndpointsTest = ApiTest;

// Serves as a request body for forms and as the answer for pages, linked patients and media. Rows
// compare it whole, so a call that dropped, renamed or added a field would be noticed.
const QJsonObject marketingRecord { { "id", "m1" }, { "name", "Clareamento" } };

} // namespace

// Two optional values are handled quietly here. Linking a response returns null when the answer's
// "patient" is not a record, such as the text "p1", since the link may stand without one. An NPS
// link asked with an empty patient id has no query at all, while p1 gives patient_id=p1, so the
// general link never carries an empty parameter.
TEST_F(MarketingEndpointsTest, LandingPagesFormsAndNps)
{
    // Lists are taken out of their own key, pages from "landing_pages" for one, and an empty list
    // is a good answer. The page templates row shows the other side: without its list the call
    // fails with a shape error. The responses export is not unwrapped; its object comes back
    // whole, with the CSV text as one field next to the total.
    expectCases({
        { "pages", [](Api a) { return result(a.marketing().getLandingPages()); }, "GET", "/v1/marketing/landing-pages",
            "", {}, FakeAnswer::json(QJsonObject { { "landing_pages", QJsonArray { marketingRecord } } }),
            returns(QJsonArray { marketingRecord }) },
        { "page", [](Api a) { return result(a.marketing().getLandingPage("p1")); }, "GET",
            "/v1/marketing/landing-pages/p1" },
        { "new page",
            [](Api a) {
                // The caller chooses the starting status; the call adds no default fields of its
                // own.
                return result(a.marketing().createLandingPage({ { "status", "draft" } }));
            },
            "POST", "/v1/marketing/landing-pages", "", QJsonObject { { "status", "draft" } } },
        { "page published",
            [](Api a) {
                // Publishing a landing page is a normal update of its status, unlike a social
                // post, which has a separate publish address and sends no body.
                return result(a.marketing().updateLandingPage("p1", { { "status", "published" } }));
            },
            "PUT", "/v1/marketing/landing-pages/p1", "", QJsonObject { { "status", "published" } } },
        { "page deleted", [](Api a) { return result(a.marketing().deleteLandingPage("p1")); }, "DELETE",
            "/v1/marketing/landing-pages/p1" },
        { "page templates", [](Api a) { return result(a.marketing().getLandingPageTemplates()); }, "GET",
            "/v1/marketing/landing-page-templates", "", {}, {}, failsWithShapeError() },
        { "forms", [](Api a) { return result(a.marketing().getMarketingForms()); }, "GET", "/v1/marketing/forms", "",
            {}, FakeAnswer::json(QJsonObject { { "forms", QJsonArray() } }), returns(QJsonArray()) },
        { "form", [](Api a) { return result(a.marketing().getMarketingForm("f1")); }, "GET", "/v1/marketing/forms/f1" },
        { "new form", [](Api a) { return result(a.marketing().createMarketingForm(marketingRecord)); }, "POST",
            "/v1/marketing/forms", "", marketingRecord },
        { "form edited", [](Api a) { return result(a.marketing().updateMarketingForm("f1", marketingRecord)); }, "PUT",
            "/v1/marketing/forms/f1", "", marketingRecord },
        { "form deleted", [](Api a) { return result(a.marketing().deleteMarketingForm("f1")); }, "DELETE",
            "/v1/marketing/forms/f1" },
        { "google form", [](Api a) { return result(a.marketing().importGoogleForm("https://forms.gle/x")); }, "POST",
            "/v1/marketing/forms/import-google", "", QJsonObject { { "url", "https://forms.gle/x" } } },
        { "responses", [](Api a) { return result(a.marketing().getMarketingFormResponses("f1")); }, "GET",
            "/v1/marketing/forms/f1/responses", "", {}, FakeAnswer::json(QJsonObject { { "responses", QJsonArray() } }),
            returns(QJsonArray()) },
        { "responses export is JSON", [](Api a) { return result(a.marketing().exportMarketingFormResponses("f1")); },
            "GET", "/v1/marketing/forms/f1/responses/export", "", {},
            FakeAnswer::json(QJsonObject { { "csv", "a;b" }, { "total", 1 } }),
            returns(QJsonObject { { "csv", "a;b" }, { "total", 1 } }) },
        { "response linked",
            [](Api a) { return result(a.marketing().linkMarketingFormResponsePatient("f1", "r1", "p1")); }, "PUT",
            "/v1/marketing/forms/f1/responses/r1/patient", "", QJsonObject { { "patient_id", "p1" } },
            FakeAnswer::json(QJsonObject { { "patient", marketingRecord } }), returns(marketingRecord) },
        { "response linked, no patient in the answer",
            [](Api a) { return result(a.marketing().linkMarketingFormResponsePatient("f1", "r1", "p1")); }, "PUT",
            "/v1/marketing/forms/f1/responses/r1/patient", "", QJsonObject { { "patient_id", "p1" } },
            FakeAnswer::json(QJsonObject { { "patient", "p1" } }), returns(QJsonValue::Null) },
        { "surveys", [](Api a) { return result(a.marketing().getNpsSurveys()); }, "GET", "/v1/marketing/nps", "", {},
            FakeAnswer::json(QJsonObject { { "surveys", QJsonArray() } }), returns(QJsonArray()) },
        { "survey", [](Api a) { return result(a.marketing().getNpsSurvey("n1")); }, "GET", "/v1/marketing/nps/n1" },
        { "new survey",
            [](Api a) {
                // The accented name has to arrive unchanged, so the text must be encoded correctly
                // on its way into the body.
                return result(a.marketing().createNpsSurvey({ { "name", "Pós" } }));
            },
            "POST", "/v1/marketing/nps", "", QJsonObject { { "name", "Pós" } } },
        { "survey edited",
            [](Api a) {
                // Only the changed field is sent, which leaves the survey's name out of the
                // request.
                return result(a.marketing().updateNpsSurvey("n1", { { "status", "on" } }));
            },
            "PUT", "/v1/marketing/nps/n1", "", QJsonObject { { "status", "on" } } },
        { "survey deleted", [](Api a) { return result(a.marketing().deleteNpsSurvey("n1")); }, "DELETE",
            "/v1/marketing/nps/n1" },
        { "results", [](Api a) { return result(a.marketing().getNpsResults("n1")); }, "GET",
            "/v1/marketing/nps/n1/results" },
        { "general link", [](Api a) { return result(a.marketing().getNpsLink("n1", QString())); }, "GET",
            "/v1/marketing/nps/n1/link", "" },
        { "personal link", [](Api a) { return result(a.marketing().getNpsLink("n1", "p1")); }, "GET",
            "/v1/marketing/nps/n1/link", "patient_id=p1" },
    });
}

// Optional inputs vanish from the request when they are empty. An empty status gives no query,
// where "scheduled" gives status=scheduled, and an empty list of networks leaves only the brief in
// the body, not an empty "networks" array.
TEST_F(MarketingEndpointsTest, SocialPostsPostizAndLeadAds)
{
    // The media row has no method or path and looks at the outcome alone: an answer without
    // "media" is a shape error. The form that this upload sends is checked in
    // UploadsAreOneFilePart.
    expectCases({
        { "posts unfiltered", [](Api a) { return result(a.socialMarketing().getSocialPosts(QString())); }, "GET",
            "/v1/marketing/social-posts", "", {}, FakeAnswer::json(QJsonObject { { "posts", QJsonArray() } }),
            returns(QJsonArray()) },
        { "posts by status", [](Api a) { return result(a.socialMarketing().getSocialPosts("scheduled")); }, "GET",
            "/v1/marketing/social-posts", "status=scheduled" },
        { "new post",
            [](Api a) {
                return result(a.socialMarketing().createSocialPost({ { "content", "Oi" } }));
            },
            "POST", "/v1/marketing/social-posts", "", QJsonObject { { "content", "Oi" } } },
        { "post edited",
            [](Api a) {
                // An edit may set the status too, but publishing goes through its own call in the
                // table.
                return result(a.socialMarketing().updateSocialPost("s1", { { "status", "draft" } }));
            },
            "PUT", "/v1/marketing/social-posts/s1", "", QJsonObject { { "status", "draft" } } },
        { "post deleted", [](Api a) { return result(a.socialMarketing().deleteSocialPost("s1")); }, "DELETE",
            "/v1/marketing/social-posts/s1" },
        { "post published", [](Api a) { return result(a.socialMarketing().publishSocialPost("s1")); }, "POST",
            "/v1/marketing/social-posts/s1/publish", "", ExpectedBody() },
        { "text from a brief alone",
            [](Api a) { return result(a.socialMarketing().generateSocialContent("clareamento", {})); }, "POST",
            "/v1/marketing/social-posts/generate", "", QJsonObject { { "brief", "clareamento" } } },
        { "text for networks",
            [](Api a) { return result(a.socialMarketing().generateSocialContent("x", { "instagram" })); }, "POST",
            "/v1/marketing/social-posts/generate", "",
            QJsonObject { { "brief", "x" }, { "networks", QJsonArray { "instagram" } } } },
        { "postiz settings", [](Api a) { return result(a.socialMarketing().getPostizConfig()); }, "GET",
            "/v1/marketing/postiz/config" },
        { "media without its record fails",
            [](Api a) { return result(a.socialMarketing().uploadPostizMedia("IMG", "a.png")); }, nullptr, nullptr, "",
            {}, {}, failsWithShapeError() },
        { "postiz disconnected", [](Api a) { return result(a.socialMarketing().disconnectPostiz()); }, "DELETE",
            "/v1/marketing/postiz/disconnect" },
        { "lead-ads settings", [](Api a) { return result(a.socialMarketing().getMetaLeadsSettings()); }, "GET",
            "/v1/marketing/meta/settings" },
        { "page mappings", [](Api a) { return result(a.socialMarketing().getMetaPageMappings()); }, "GET",
            "/v1/marketing/meta/pages", "", {}, FakeAnswer::json(QJsonObject { { "mappings", QJsonArray() } }),
            returns(QJsonArray()) },
        { "new mapping",
            [](Api a) {
                // The page id is text. Sent as the number 99 it would be a different JSON value
                // and the row would fail.
                return result(a.socialMarketing().createMetaPageMapping({ { "page_id", "99" } }));
            },
            "POST", "/v1/marketing/meta/pages", "", QJsonObject { { "page_id", "99" } } },
        { "mapping edited",
            [](Api a) {
                // False is a real value here and has to appear in the body; leaving it out would
                // send an empty change.
                return result(a.socialMarketing().updateMetaPageMapping("g1", { { "is_active", false } }));
            },
            "PUT", "/v1/marketing/meta/pages/g1", "", QJsonObject { { "is_active", false } } },
        { "mapping deleted", [](Api a) { return result(a.socialMarketing().deleteMetaPageMapping("g1")); }, "DELETE",
            "/v1/marketing/meta/pages/g1" },
        { "ad integrations", [](Api a) { return result(a.socialMarketing().getAdIntegrations()); }, "GET",
            "/v1/marketing/ad-integrations" },
        { "ad integrations saved",
            [](Api a) {
                // The request for a new key travels as a flag in the same PUT as the settings,
                // with no address of its own.
                return result(a.socialMarketing().updateAdIntegrations({ { "regenerate_google_key", true } }));
            },
            "PUT", "/v1/marketing/ad-integrations", "", QJsonObject { { "regenerate_google_key", true } } },
    });
}

// Uploads are forms, not JSON, so they do not fit the body column of the other tables. The loop
// checks what is sent for both uploads, and the lines after it check what the Postiz upload
// returns.
TEST_F(MarketingEndpointsTest, UploadsAreOneFilePart)
{
    // Both uploads use the same content and file name, so one set of expectations serves them and
    // only the path differs.
    const struct
    {
        const char* what;
        EndpointCall call;
        const char* path;
    } cases[] = {
        { "responses CSV",
            [](Api a) { return result(a.marketing().importMarketingFormResponsesCsv("f1", "a;b\n", "r.csv")); },
            "/v1/marketing/forms/f1/responses/import" },
        { "postiz media", [](Api a) { return result(a.socialMarketing().uploadPostizMedia("a;b\n", "r.csv")); },
            "/v1/marketing/postiz/upload" },
    };
    for (const auto& c : cases) {
        // The checks are shared by all rows, so a failure would not say which upload it came from;
        // the trace adds the row's label to the message.
        SCOPED_TRACE(c.what);
        // Only the recorded request is examined here, not the outcome of the call.
        const RecordedRequest request = sent(c.call);
        // As a std::string the path is compared by its characters with the C string and is printed
        // readably on failure.
        EXPECT_EQ(request.path.toStdString(), c.path);
        // Stops the test when the count is wrong, because first() below must not be called on an
        // empty list. It also guarantees that no extra field travels beside the file.
        ASSERT_EQ(request.parts.size(), 1);
        EXPECT_EQ(request.parts.first().name, "file");
        // The name is the one the caller gave, not one made up by the call.
        EXPECT_EQ(request.parts.first().fileName, "r.csv");
        // The final line break belongs to the content; an upload that trimmed the text would fail
        // here.
        EXPECT_EQ(request.parts.first().body, "a;b\n");
    }
    // The answer now holds its record under "media", the good counterpart of the failing row in
    // the table above.
    service().on("POST", "/v1/marketing/postiz/upload", FakeAnswer::json(QJsonObject { { "media", marketingRecord } }));
    // The caller gets the record itself, without the "media" wrapper around it.
    EXPECT_EQ(waitForTask(api().socialMarketing().uploadPostizMedia("IMG", "a.png")), marketingRecord);
}
