// Every address a user can open goes through one check: the addresses an outside probe slipped past the
// rich-text check are refused wherever they can be clicked, and their well-formed twins open.

#include "core/auth/oauth_callback.h"
#include "core/desktop/desktop_service.h"
#include "core/desktop/service_link.h"
#include "core/rich_text/delta_sanitizer.h"
#include "core/rich_text/markdown_to_html.h"
#include "core/rich_text/rich_text_content.h"
#include "core/rich_text/rich_text_safety.h"
#include "core/routing/link_target.h"
#include "core/state/provider_scope.h"
#include "core/utils/openable_link.h"

#include "recording_desktop.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;

namespace {

// The service origin of the test build.
const QUrl openableLinkOrigin(QStringLiteral("http://127.0.0.1:8787"));

struct LinkPair
{
    const char* refused;
    const char* twin;
};

// Each refused address beside the one a user would expect to open.
const LinkPair openableLinkPairs[] = {
    { "https://ok.example@evil.example/", "https://ok.example/" },
    { "http://127.0.0.1:8787@evil.example/", "http://127.0.0.1:8787/v1/files/1" },
    { "https:\\\\evil.example", "https://evil.example" },
    { "https://%65vil.example/", "https://evil.example/" },
    { "https://tok3n5ecret@arquivos.example/x", "https://arquivos.example/x" },
    { "https://user:senha@arquivos.example/x", "https://arquivos.example/x?user=1" },
    { "https://ok.example%40evil.example/", "https://ok.example/evil" },
    { "https://evil%2F@ok.example/a.pdf", "https://ok.example/a.pdf" },
    { "https://ok.example\\@evil.example/", "https://ok.example/@evil" },
    { "https://ok.\texample/", "  https://ok.example/  " },
    { "https://ok.example/\u202Efdp.exe", "https://ok.example/fdp.exe" },
    { "//evil.example/x", "https://evil.example/x" },
    { "https:evil.example", "https://evil.example" },
    { "https:///evil.example", "HTTPS://Evil.Example/" },
    { "http://evil.example/", "https://evil.example:8443/" },
    { "http://127.0.0.1:9999/v1/files/1", "http://127.0.0.1:8787/v1/files/1?x=1#y" },
    { "javascript:alert(1)", "https://example.org/alert(1)" },
    { "javascript://example.org/%0Aalert(1)", "https://example.org/%0Aalert(1)" },
    { "data:text/html,<script>alert(1)</script>", "https://example.org/data" },
    { "file:///etc/passwd", "https://example.org/etc/passwd" },
    { "\\\\servidor\\pasta", "https://servidor.example/pasta" },
    { "", "https://clínica.example/" },
};

QString linkOf(const QJsonArray& ops)
{
    for (const QJsonValue& op : ops) {
        const QString link = op.toObject().value(u"attributes").toObject().value(u"link").toString();
        if (!link.isEmpty())
            return link;
    }
    return {};
}

} // namespace

TEST(OpenableLink, RefusesWhatHidesTheHostAndOpensItsTwin)
{
    for (const LinkPair& pair : openableLinkPairs) {
        const QString refused = QString::fromUtf8(pair.refused);
        const QString twin = QString::fromUtf8(pair.twin);
        SCOPED_TRACE(pair.refused);
        EXPECT_FALSE(openableLink(refused, openableLinkOrigin));
        EXPECT_FALSE(openableLink(refused)) << "the configured origin is the test's";
        EXPECT_TRUE(openableLink(twin, openableLinkOrigin)) << pair.twin;
    }
}

TEST(OpenableLink, TheServiceOriginIsComparedInItsAsciiForm)
{
    const QUrl origin(QStringLiteral("http://clínica.test:8080"));
    const struct
    {
        const char* address;
        bool opens;
    } cases[] = {
        { "http://xn--clnica-4va.test:8080/v1/x", true },
        { "http://CLÍNICA.test:8080/v1/x", true },
        { "http://clínica.test:8081/v1/x", false },
        { "http://clinica.test:8080/v1/x", false },
        { "https://xn--clnica-4va.test/", true },
    };
    for (const auto& c : cases)
        EXPECT_EQ(openableLink(QString::fromUtf8(c.address), origin).has_value(), c.opens) << c.address;
    EXPECT_FALSE(openableLink(QStringLiteral("http://x.test/"), QUrl()));
    EXPECT_FALSE(openableLink(QStringLiteral("https://ok.example/a b"), origin));
    EXPECT_TRUE(openableLink(QStringLiteral("https://ok.example/a%20b"), origin));
}

// A notification, a link of a document or of an AI answer, and every button that opens a service address:
// each one refuses the address and takes its twin.
TEST(OpenableLink, EveryPlaceAUserCanOpenAnAddressAsksTheSameCheck)
{
    ProviderScope scope;
    ProviderScope::Installed installed(scope);
    RecordingDesktopService desktop;
    scope.overrideWithValue<DesktopService>(desktopServiceProvider, desktop);
    for (const LinkPair& pair : openableLinkPairs) {
        SCOPED_TRACE(pair.refused);
        for (const bool refused : { true, false }) {
            const QString address = QString::fromUtf8(refused ? pair.refused : pair.twin);
            const bool opens = !refused;
            EXPECT_EQ(classifyLink(address).kind == LinkTarget::Kind::browser, opens) << address.toStdString();
            EXPECT_EQ(isSafeLinkAddress(address), opens) << address.toStdString();
            const QJsonArray stored { QJsonObject {
                { "insert", "site" }, { "attributes", QJsonObject { { "link", address } } } } };
            EXPECT_EQ(!linkOf(sanitizeDeltaOps(stored)).isEmpty(), opens) << address.toStdString();
            const auto markdown = RichTextContent::opsFromAiMarkdown(u"**Veja** [o site](" + address + u")");
            ASSERT_TRUE(markdown);
            EXPECT_EQ(!linkOf(*markdown).isEmpty(), opens) << address.toStdString();
            desktop.opened.clear();
            EXPECT_EQ(openServiceLink(address), opens) << address.toStdString();
            EXPECT_EQ(desktop.opened.size(), opens ? 1 : 0) << address.toStdString();
        }
    }
    // An in-app path stays in the program; one a browser would read as another host goes nowhere.
    EXPECT_EQ(classifyLink(QStringLiteral("/agenda?appointment=7")).kind, LinkTarget::Kind::inApp);
    EXPECT_EQ(classifyLink(QStringLiteral("//evil.example/agenda")).kind, LinkTarget::Kind::refused);
    EXPECT_EQ(classifyLink(QStringLiteral("/\\evil.example")).kind, LinkTarget::Kind::refused);
}

TEST(OpenableLink, AnOAuthAddressIsAlsoOnItsExpectedHost)
{
    const QString host = QStringLiteral("agenda.social.example");
    EXPECT_TRUE(isAllowedOAuthAddress(QUrl(QStringLiteral("https://agenda.social.example/oauth?x=1")), host));
    EXPECT_TRUE(isAllowedOAuthAddress(QUrl(QStringLiteral("https://AGENDA.social.example/oauth")), host));
    for (const char* refused : { "https://ok@agenda.social.example/oauth", "http://agenda.social.example/oauth",
             "https://agenda.social.example.evil.example/oauth", "https://evil.example/agenda.social.example" })
        EXPECT_FALSE(isAllowedOAuthAddress(QUrl(QString::fromUtf8(refused)), host)) << refused;
}

TEST(OpenableLink, TheMarkdownWriterItselfDropsWhatCouldRunOrLoad)
{
    for (const char* markdown : { "[a](javascript:alert(1))", "[a](data:text/html,x)", "[a](file:///etc/passwd)",
             "![b](http://x.example/t.png)", "![b](javascript:alert(1))", "[a](JaVaScRiPt:alert(1))" }) {
        const QString html = MarkdownToHtml::render(QString::fromUtf8(markdown));
        EXPECT_FALSE(html.contains(u"href", Qt::CaseInsensitive)) << markdown << " → " << html.toStdString();
        EXPECT_FALSE(html.contains(u"src", Qt::CaseInsensitive)) << markdown << " → " << html.toStdString();
        EXPECT_FALSE(html.contains(u"script:", Qt::CaseInsensitive)) << markdown << " → " << html.toStdString();
    }
    EXPECT_TRUE(MarkdownToHtml::render(QStringLiteral("[a](mailto:a@b.example)")).contains(u"href=\"mailto:"));
    EXPECT_TRUE(
        MarkdownToHtml::render(QStringLiteral("[a](https://x.example)")).contains(u"href=\"https://x.example\""));
}
