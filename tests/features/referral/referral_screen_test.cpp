// The referral programme: the sign-up link carries the code as one encoded query value, the WhatsApp text
// is one encoded component, and a user copies the link and sends it from the page.

#include "core/config/build_config.h"
#include "core/desktop/desktop_service.h"
#include "core/state/provider_scope.h"
#include "core/widgets/data/app_badge.h"
#include "features/referral/models/referral_links.h"
#include "features/referral/screens/referral_screen.h"

#include "recording_desktop.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QUrlQuery>

#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;

TEST(ReferralLinkRules, TheCodeAndTheMessageTravelEncoded)
{
    const struct
    {
        const char* origin;
        const char* code;
        const char* link;
    } cases[] = {
        { "https://app.oravela.dev", "ABC123", "https://app.oravela.dev/cadastro?ref=ABC123" },
        { "https://app.oravela.dev/", "A B&c=1", "https://app.oravela.dev/cadastro?ref=A+B%26c%3D1" },
        { "https://app.oravela.dev", "", "https://app.oravela.dev/cadastro?ref=" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(
            referralSignupLink(QString::fromUtf8(c.origin), QString::fromUtf8(c.code)), QString::fromUtf8(c.link));
    }
    const QUrl whatsApp(referralWhatsAppLink(QStringLiteral("https://app.oravela.dev/cadastro?ref=A%20B")));
    EXPECT_EQ(whatsApp.path(), u"/");
    EXPECT_EQ(QUrlQuery(whatsApp).queryItemValue("text", QUrl::FullyDecoded),
        QString::fromUtf8("Conheça o Oravela, o sistema que uso na minha clínica. Cadastre-se pelo meu link: "
                          "https://app.oravela.dev/cadastro?ref=A%20B"));
}

namespace {

class ReferralScreenTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        session();
        resizeWindow(1024, 700);
        scope().overrideWithValue<DesktopService>(desktopServiceProvider, desktop);
    }

    RecordingDesktopService desktop;
};

} // namespace

TEST_F(ReferralScreenTest, TheLinkIsCopiedAndSentByWhatsApp)
{
    auto* screen = show(new ReferralScreen);
    ASSERT_TRUE(waitUntil([screen] { return screen->pageStatus() == PageStatus::data; }));
    settleLayouts();
    grabToPng(screen, "referral_1024");
    EXPECT_TRUE(shows(screen, "CLINICA-DEMO 10"));
    ASSERT_NE(screen->findChild<AppBadge*>(), nullptr);
    EXPECT_EQ(screen->findChild<AppBadge*>()->label(), u"Ativo");
    const QString link = referralSignupLink(BuildConfig::webOrigin(), QStringLiteral("CLINICA-DEMO 10"));
    EXPECT_TRUE(link.endsWith(u"/cadastro?ref=CLINICA-DEMO+10"));
    screen->copyLink();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), link);
    ASSERT_TRUE(waitUntil([this] { return notices().contains(u"Link copiado!"); }));
    click(screen, "Enviar pelo WhatsApp");
    ASSERT_EQ(desktop.opened.size(), 1);
    EXPECT_EQ(desktop.opened.front().host(), u"wa.me");
    EXPECT_TRUE(QUrlQuery(desktop.opened.front()).queryItemValue("text", QUrl::FullyDecoded).endsWith(link));

    service().replace(
        "GET", "/v1/referrals", [](const RecordedRequest&) { return FakeAnswer::json(QJsonObject {}, 500); });
    screen->load();
    ASSERT_TRUE(waitUntil([screen] { return screen->pageStatus() == PageStatus::error; }));
    EXPECT_TRUE(shows(screen, QString::fromUtf8("Não foi possível carregar. Tente novamente.")));
}
