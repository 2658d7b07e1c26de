// The referral programme: the sign-up link carries the code as one encoded query value, the WhatsApp text
// is one encoded component, a user copies the link and sends it from the page, and an inactive programme
// without a code or counts still shows every card.

#include "core/config/build_config.h"
#include "core/desktop/desktop_service.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/data/kpi_card.h"
#include "core/widgets/foundation/kit_colors.h"
#include "features/referral/models/referral_links.h"
#include "features/referral/screens/referral_screen.h"

#include "hanging_refresh.h"
#include "keyboard_focus.h"
#include "recording_desktop.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJsonObject>
#include <QLabel>
#include <QUrlQuery>

#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;

// Two encodings are checked one after the other: the code inside the sign-up link, and that
// finished link inside the WhatsApp text. The second must not undo or merge with the first.
TEST(ReferralLinkRules, TheCodeAndTheMessageTravelEncoded)
{
    // The link uses form encoding: in "A B&c=1" the space becomes "+", "&" becomes %26 and "="
    // becomes %3D, so the code cannot start a second query parameter. That row's origin ends in a
    // slash, yet the link has one slash before "cadastro". An empty code still writes "ref=".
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
    // The link given here already holds %20. Decoding the WhatsApp query once must give %20 back,
    // so its percent sign has to be encoded again; left as it is, the text would end in "A B".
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
        // The override is in place before a test calls show, and links the page opens can then be
        // read from desktop.opened.
        scope().overrideWithValue<DesktopService>(desktopServiceProvider, desktop);
    }

    RecordingDesktopService desktop;
};

} // namespace

// One page goes through copy, send, reload and failure in turn. The failing answer comes last
// because it takes the page out of its data state, which the earlier steps need.
TEST_F(ReferralScreenTest, TheLinkIsCopiedAndSentByWhatsApp)
{
    auto* screen = show(new ReferralScreen);
    ASSERT_TRUE(waitUntil([screen] { return screen->pageStatus() == PageStatus::data; }));
    settleLayouts();
    grabToPng(screen, "referral_1024");
    EXPECT_TRUE(shows(screen, "CLINICA-DEMO 10"));
    // findChild gives null when there is no badge, so the test has to stop here before the next
    // line uses the pointer.
    ASSERT_NE(screen->findChild<AppBadge*>(), nullptr);
    EXPECT_EQ(screen->findChild<AppBadge*>()->label(), u"Ativo");
    const QString link = referralSignupLink(BuildConfig::webOrigin(), QStringLiteral("CLINICA-DEMO 10"));
    // The expected link comes from the same builder as the page's, so this literal ending catches
    // a mistake both would share.
    EXPECT_TRUE(link.endsWith(u"/cadastro?ref=CLINICA-DEMO+10"));
    screen->copyLink();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), link);
    ASSERT_TRUE(waitUntil([this] { return notices().contains(u"Link copiado!"); }));
    click(screen, "Enviar pelo WhatsApp");
    // The exact count shows that one click opens one link, and it keeps front() off an empty list.
    ASSERT_EQ(desktop.opened.size(), 1);
    EXPECT_EQ(desktop.opened.front().host(), u"wa.me");
    EXPECT_TRUE(QUrlQuery(desktop.opened.front()).queryItemValue("text", QUrl::FullyDecoded).endsWith(link));

    // "Atualizar" reads again with the record kept on screen, and stays usable under the keyboard.
    QAbstractButton* refresh = buttonWithTip(screen, "Atualizar");
    // The pointer is tested first, so a missing button fails the test instead of crashing it.
    ASSERT_TRUE(refresh && refresh->isEnabled());
    ASSERT_TRUE(refreshWhileReadHangs(service(), "/v1/referrals", refresh));
    // A reload must not fall back to a loading state: the status stays at data and the code
    // already read stays visible.
    EXPECT_EQ(screen->pageStatus(), PageStatus::data);
    EXPECT_TRUE(shows(screen, "CLINICA-DEMO 10"));
    EXPECT_TRUE(refresh->isEnabled()) << "disabled only while nothing is shown yet";
    EXPECT_TRUE(refresh->hasFocus());

    service().replace(
        "GET", "/v1/referrals", [](const RecordedRequest&) { return FakeAnswer::json(QJsonObject {}, 500); });
    // Unlike the reload above, a read that fails outright replaces the record with the error
    // state, even though data was loaded before.
    screen->load();
    ASSERT_TRUE(waitUntil([screen] { return screen->pageStatus() == PageStatus::error; }));
    EXPECT_TRUE(shows(screen, QString::fromUtf8("Não foi possível carregar. Tente novamente.")));
}

// A record with nothing but "is_active" false: the neutral "Inativo", both counts at 0 and a link without a code;
// the counts carry their icons, the conversions' in the gold accent on its tint, and "Como funciona" its own.
TEST_F(ReferralScreenTest, AnInactiveProgrammeWithoutCodeOrCountsStillShowsEveryCard)
{
    // Replaced before the page is shown, so that its first read already gets the sparse record.
    service().replace(
        "GET", "/v1/referrals", FakeAnswer::json(QJsonObject { { "data", QJsonObject { { "is_active", false } } } }));
    auto* screen = show(new ReferralScreen);
    ASSERT_TRUE(waitUntil([screen] { return screen->pageStatus() == PageStatus::data; }));
    settleLayouts();
    grabToPng(screen, "referral_inactive");
    auto* badge = screen->findChild<AppBadge*>();
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->label(), u"Inativo");
    EXPECT_EQ(badge->tone(), BadgeTone::neutral);
    const QList<KpiCard*> counts = screen->findChildren<KpiCard*>();
    // at(1) below needs both cards; a different count stops the test before the indexing.
    ASSERT_EQ(counts.size(), 2);
    EXPECT_EQ(counts.at(0)->label(), u"Cadastros");
    EXPECT_EQ(counts.at(0)->iconName(), u"how_to_reg");
    EXPECT_EQ(counts.at(1)->label(), QString::fromUtf8("Conversões"));
    EXPECT_EQ(counts.at(1)->iconName(), u"check_circle");
    EXPECT_EQ(counts.at(1)->look().iconColor, appColors().gold600);
    // The background is the icon's own gold at 12% opacity, so the two colours have to change
    // together.
    EXPECT_EQ(counts.at(1)->look().iconBackground, withOpacity(appColors().gold600, 0.12));
    for (const KpiCard* count : counts)
        EXPECT_EQ(count->value(), u"0");
    // With no code the page still shows the link, ending in a bare "ref=" as in the empty-code row
    // of the link rules.
    EXPECT_TRUE(shows(screen, referralSignupLink(BuildConfig::webOrigin(), QString())));
    auto* info = screen->findChild<QLabel*>("referralHowItWorksIcon");
    ASSERT_NE(info, nullptr);
    EXPECT_FALSE(info->pixmap().isNull());
}
