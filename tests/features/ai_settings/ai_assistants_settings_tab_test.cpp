// The AI assistants tab and the dashboard's connect chip: the connector's address behind "Outro jeito", its
// copy, and the pages opened in the browser (the assistant's mark only for its own site), or a browser that
// does not open said.

#include "core/desktop/desktop_service.h"
#include "core/state/provider_scope.h"
#include "features/ai_settings/ai_connect_chips.h"
#include "features/ai_settings/models/ai_assistant_links.h"
#include "features/ai_settings/screens/ai_assistants_settings_tab.h"

#include "recording_desktop.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Shows the tab and the dashboard chips over a recording desktop service, then reads which
// addresses they asked it to open and which notices they gave. An address is added to opened even
// when opens is false, so the tests can tell a press that did nothing from a browser that failed
// to start.
class AiAssistantsTabTest : public ScreenTest
{
protected:
    // The desktop service is overridden after the base has set up its scope and before the session
    // and any widget, so the buttons find the recording one.
    void SetUp() override
    {
        ScreenTest::SetUp();
        resizeWindow(1366, 768);
        scope().overrideWithValue<DesktopService>(desktopServiceProvider, desktop);
        session();
    }

    // gtest builds a new fixture for each test, so opened starts empty and the order of tests does
    // not matter.
    RecordingDesktopService desktop;
};

} // namespace

TEST_F(AiAssistantsTabTest, TheConnectorAddressIsBehindOtherWayAndCopied)
{
    auto* tab = show(new AiAssistantsSettingsTab);
    settleLayouts();
    // Checked on the body and on the address text, so the address may not appear elsewhere on the
    // tab either.
    EXPECT_FALSE(tab->otherWayBody()->isVisible());
    EXPECT_FALSE(shows(tab, AiAssistantLinks::connectorAddress()));
    tab->otherWayToggle()->click();
    settleLayouts();
    auto* address = tab->findChild<QLabel*>(QStringLiteral("aiConnectorAddress"));
    ASSERT_TRUE(address && address->isVisible());
    EXPECT_TRUE(address->text().endsWith(QStringLiteral("/mcp")));
    EXPECT_TRUE(address->textInteractionFlags().testFlag(Qt::TextSelectableByMouse));
    grabToPng(&window(), "ai_assistants_1366");
    resizeWindow(1024, 700);
    settleLayouts();
    grabToPng(&window(), "ai_assistants_1024");
    tab->findChild<QAbstractButton*>(QStringLiteral("aiConnectorCopy"))->click();
    EXPECT_EQ(QApplication::clipboard()->text(), AiAssistantLinks::connectorAddress());
    EXPECT_TRUE(notices().contains(QStringLiteral("Endereço copiado")));
    ASSERT_TRUE(click(tab, QStringLiteral("Conectar ao Claude")));
    ASSERT_TRUE(click(tab, QStringLiteral("Como funciona")));
    // The whole list is compared, in order: the toggle and the copy button before it must have
    // opened nothing.
    EXPECT_EQ(
        desktop.opened, QList<QUrl>({ QUrl(AiAssistantLinks::directoryPage()), QUrl(AiAssistantLinks::helpPage()) }));
}

// The mark goes by the host of the address, not by the text in it: "claude.ai" inside a path, or
// as the beginning of another host, gets the plain icon.
TEST_F(AiAssistantsTabTest, DirectoryButtonsAndTheDashboardChip)
{
    const struct
    {
        const char* address;
        const char* icon;
    } cases[] = {
        { "https://claude.ai/directory/oravela", "smart_toy" },
        { "https://example.com/claude.ai/", "open_in_new" },
        { "https://claude.ai.example.com/", "open_in_new" },
    };
    for (const auto& c : cases) {
        QPushButton* button = AiAssistantsSettingsTab::directoryButton(QStringLiteral("Abrir"), c.address, nullptr);
        EXPECT_EQ(button->property("iconName").toString(), c.icon) << c.address;
        // The button was made with no parent, so nothing else would free it.
        delete button;
    }
    auto* chips = show(new AiConnectChips);
    chips->findChild<QAbstractButton*>(QStringLiteral("aiConnectClaude"))->click();
    ASSERT_FALSE(desktop.opened.isEmpty());
    EXPECT_EQ(desktop.opened.last(), QUrl(AiAssistantLinks::directoryPage()));
    // A page that opens is its own answer; a notice is given on failure alone.
    EXPECT_TRUE(notices().isEmpty());
    // A browser that could not start is said, on the chip and on the tab's buttons alike.
    desktop.opens = false;
    chips->findChild<QAbstractButton*>(QStringLiteral("aiConnectClaude"))->click();
    EXPECT_TRUE(waitUntil([this] { return notices().contains(QStringLiteral("Não foi possível abrir o link.")); }));
    auto* tab = show(new AiAssistantsSettingsTab);
    for (const char* label : { "Conectar ao Claude", "Como funciona" })
        EXPECT_TRUE(clickTells(tab, QString::fromUtf8(label), QStringLiteral("Não foi possível abrir o link.")))
            << label;
}

// Here the failure is present from the first press, on the tab and on the chip.
TEST_F(AiAssistantsTabTest, ABrowserThatDoesNotOpenIsSaid)
{
    desktop.opens = false;
    auto* tab = show(new AiAssistantsSettingsTab);
    settleLayouts();
    ASSERT_TRUE(click(tab, QStringLiteral("Conectar ao Claude")));
    ASSERT_TRUE(click(tab, QStringLiteral("Como funciona")));
    auto* chips = show(new AiConnectChips);
    chips->findChild<QAbstractButton*>(QStringLiteral("aiConnectClaude"))->click();
    // Three presses leave three addresses and three notices, so a failure is told once per press,
    // neither dropped nor doubled.
    EXPECT_EQ(desktop.opened.size(), 3);
    EXPECT_EQ(notices().count(QStringLiteral("Não foi possível abrir o link.")), 3);
}
