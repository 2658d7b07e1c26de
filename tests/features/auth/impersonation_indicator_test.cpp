// Where the support-session indicator shows, and how "Encerrar" brings back the staff member's session.

#include "features/auth/auth_screen_fixture.h"
#include "features/auth/impersonation_chip.h"
#include "features/auth/impersonation_strip.h"
#include "features/auth/impersonation_top_bar.h"
#include "features/team_chat/support_ticket_launcher.h"

#include "screen_fixture.h"

#include <QHBoxLayout>
#include <QTest>

using namespace oravela;
using namespace oravela::tests;

// The rows sit on both sides of the limits 600, 960 and 1280. With the indicator shown, 959 keeps
// the ticket button, 960 to 1279 is tight and drops it, and 1280 brings it back; below 600 the
// indicator leaves the top bar. Without the indicator, a width of 1000 is not tight.
TEST(ImpersonationTopBar, PlacesTheIndicatorByWindowWidth)
{
    const struct
    {
        bool shown;
        int width;
        bool tight;
        bool ticket;
        bool inTopBar;
    } cases[] = {
        { true, 599, false, false, false },
        { true, 600, false, true, true },
        { true, 959, false, true, true },
        { true, 960, true, false, true },
        { true, 1279, true, false, true },
        { true, 1280, false, true, true },
        { false, 599, false, false, true },
        { false, 1000, false, true, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "shown " << c.shown << " width " << c.width);
        const ImpersonationTopBar bar = ImpersonationTopBar::resolve(c.shown, c.width);
        EXPECT_EQ(bar.tight, c.tight);
        EXPECT_EQ(bar.showTicketButton, c.ticket);
        EXPECT_EQ(bar.inTopBar, c.inTopBar);
    }
}

TEST_F(AuthScreenTest, EndingASupportSessionReturnsToTheStaffSession)
{
    // The stored session and the answers are set up before auth() waits for the restore, which has
    // to find the staff token "STAFF".
    seedSession("STAFF", "1", QStringLiteral("10"));
    answerMe(sampleUser(1, 10, "Suporte"));
    answerTenants(1);
    AuthNotifier& session = auth();

    QWidget window;
    auto* row = new QHBoxLayout(&window);
    auto* chip = new ImpersonationChip;
    auto* strip = new ImpersonationStrip;
    row->addWidget(chip);
    row->addWidget(strip);
    window.resize(1000, 200);
    window.show();
    EXPECT_FALSE(chip->isVisible());
    EXPECT_FALSE(strip->isVisible());

    QJsonObject supported = sampleUser(5, 50, "Carla");
    // This flag in the user object marks the session as a support session.
    supported.insert("impersonation", QJsonObject { { "active", true } });
    ASSERT_TRUE(waitForTask(
        session.completeSessionFromAuthResponse(QJsonObject { { "token", "SUP" }, { "user", supported } })));
    EXPECT_TRUE(chip->isVisible());
    EXPECT_TRUE(strip->isVisible());
    EXPECT_FALSE(chip->findChild<QPushButton*>(QStringLiteral("impersonationTicket"))->isVisible()); // 960-1279: tight
    // Crosses the limit of 1280 at which the ticket button returns; the wait allows for the chip
    // reacting to the resize later.
    window.resize(1300, 200);
    EXPECT_TRUE(
        waitUntil([&] { return chip->findChild<QPushButton*>(QStringLiteral("impersonationTicket"))->isVisible(); }));

    QTest::mouseClick(chip->findChild<QPushButton*>(QStringLiteral("impersonationEnd")), Qt::LeftButton);
    // Both conditions are needed, since a plain logout would also end the impersonation but leave
    // nobody signed in.
    ASSERT_TRUE(waitUntil([&] { return !session.isImpersonated() && session.isAuthenticated(); }));
    EXPECT_EQ(session.user()->value("name").toString(), "Suporte");
    // The staff token is the stored one again, not "SUP" from the support session.
    EXPECT_EQ(stored().value(SecureKeys::authToken), "STAFF");
    EXPECT_FALSE(chip->isVisible());
    EXPECT_FALSE(strip->isVisible());
}

namespace {

// Adds nothing to ScreenTest but a suite name of its own, as GoogleTest wants one fixture class
// per suite.
class SupportChipTest : public ScreenTest
{
};

} // namespace

// "Chamado" opens the support-ticket composer on the support agent's own account; until the composer is
// part of the program the agent is told so instead of the button doing nothing.
TEST_F(SupportChipTest, TicketButtonOpensTheComposerAsStaff)
{
    // Set before the chip is built, so that it is visible from the start.
    changeUser(QJsonObject { { "impersonation", QJsonObject { { "active", true } } } });
    auto* chip = show(new ImpersonationChip);
    ASSERT_TRUE(chip->findChild<QPushButton*>(QStringLiteral("impersonationTicket"))->isVisible());

    QTest::mouseClick(chip->findChild<QPushButton*>(QStringLiteral("impersonationTicket")), Qt::LeftButton);
    // No launcher is installed at this point, so the click ends in a notice.
    EXPECT_EQ(notices(), QStringList { "A abertura de chamados ainda não está disponível nesta versão." });

    QList<SupportTicketStart> opened;
    QWidget* context = nullptr;
    // The launcher writes to the two locals above by reference, so they have to outlive the clicks
    // below.
    scope().read(supportTicketLauncherProvider).install([&](QWidget* from, const SupportTicketStart& start) {
        context = from;
        opened.append(start);
    });
    QTest::mouseClick(chip->findChild<QPushButton*>(QStringLiteral("impersonationTicket")), Qt::LeftButton);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened.first().openAsStaff);
    // The launcher is handed the chip itself as the widget the request came from.
    EXPECT_EQ(context, chip);
    // Still the one notice of the first click: with a launcher installed, the second click adds
    // none.
    EXPECT_EQ(notices().size(), 1);
}
