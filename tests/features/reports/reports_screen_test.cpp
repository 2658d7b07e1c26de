// The reports hub: the sections follow the modules the user may view, the grid's columns follow the width,
// and a card opens its report where it lives (a page, or the agenda report on the right tab).

#include "core/routing/app_router.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/navigation/app_tab_bar.h"
#include "features/reminders/agenda_report_dialog.h"
#include "features/reports/models/report_sections.h"
#include "features/reports/screens/reports_screen.h"

#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QJsonDocument>
#include <QLabel>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Labels come back in the order visibleReportSections gives them, so comparing this list with an
// expected one checks the order of the tabs as well as which ones appear.
QStringList reportTabLabels(const std::optional<QJsonObject>& user)
{
    QStringList labels;
    for (const ReportSection& section : visibleReportSections(user))
        labels.append(section.label);
    return labels;
}

} // namespace

TEST(ReportSectionRules, TheSectionsFollowTheViewableModules)
{
    // A user with no "modules" key gets the full set. Once the key is there, a module counts when
    // its value is the boolean true: the text "true" does not open Agenda, and "dashboard" brings
    // no report section, so the third user ends with no tabs.
    const struct
    {
        const char* user;
        QStringList tabs;
    } cases[] = {
        { R"({"name":"x"})", { "Agenda", "Financeiro", "Planos", "Estoque", "CRM", "Conversas", "Ponto", "Sistema" } },
        { R"({"modules":{"agenda":true,"ponto":true,"crm":false}})", { "Agenda", "Ponto" } },
        { R"({"modules":{"agenda":"true","dashboard":true}})", {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.user);
        EXPECT_EQ(reportTabLabels(QJsonDocument::fromJson(c.user).object()), c.tabs);
    }
    // Each limit is tested on both sides: 1100 is the first width with three columns and 699 the
    // last with one, so a comparison that slips by one pixel fails here.
    EXPECT_EQ(reportGridColumns(1100), 3);
    EXPECT_EQ(reportGridColumns(1099), 2);
    EXPECT_EQ(reportGridColumns(700), 2);
    EXPECT_EQ(reportGridColumns(699), 1);
    // The unfiltered list is used so that the icons are checked whatever modules a user has.
    const QList<ReportSection> all = reportSections();
    // A name the registry does not hold would draw an empty tab or card icon.
    for (const ReportSection& section : all) {
        EXPECT_TRUE(hasIcon(section.icon)) << section.icon.toStdString();
        for (const ReportEntry& entry : section.entries)
            EXPECT_TRUE(hasIcon(entry.icon)) << entry.icon.toStdString();
    }
    // These two checks go by position, so reordering the sections or the agenda entries means
    // updating the indexes. Tabs count from zero: agendaTab 2 is the third tab of the agenda
    // report.
    EXPECT_EQ(all[6].entries.front().path, u"/ponto/relatorio");
    EXPECT_EQ(all[0].entries[2].agendaTab, 2);
}

namespace {

class ReportsScreenTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        session();
        resizeWindow(1366, 768);
    }

    // Counts the cards the current section shows. isVisibleTo(screen) looks no higher than the
    // screen, so the state of the window above it does not matter. It is static so that wait
    // lambdas can call it with nothing but the screen captured.
    static QList<QWidget*> cards(ReportsScreen* screen)
    {
        QList<QWidget*> shown;
        for (QWidget* card : screen->findChildren<QWidget*>("reportCard")) {
            if (card->isVisibleTo(screen))
                shown.append(card);
        }
        return shown;
    }

    // Matches the tooltip exactly among the cards now showing. A card of another section gives
    // nullptr, so callers assert on the result before using it.
    static QWidget* cardTitled(ReportsScreen* screen, const QString& title)
    {
        for (QWidget* card : cards(screen)) {
            if (card->toolTip() == title)
                return card;
        }
        return nullptr;
    }
};

} // namespace

TEST_F(ReportsScreenTest, ACardOpensItsReportWhereItLives)
{
    // Two modules are on, so two tabs are expected: Agenda with three cards first, then Ponto with
    // one.
    changeUser({ { "modules", QJsonObject { { "agenda", true }, { "ponto", true } } } });
    auto* screen = show(new ReportsScreen);
    ASSERT_EQ(screen->sections().size(), 2);
    ASSERT_TRUE(waitUntil([screen] { return cards(screen).size() == 3; }));
    settleLayouts();
    EXPECT_TRUE(waitUntil([screen] { return screen->gridColumns() == 3; }))
        << screen->gridColumns() << " " << screen->findChild<QWidget*>("reportsGrid")->width();
    grabToPng(screen, "reports_hub");
    // Each tab carries its section's icon; each card shows where the report lives beside a small arrow.
    const QTabBar* tabs = screen->findChild<AppTabBar*>("reportsTabs")->tabBar();
    // QIcon has no equality operator, so both sides are rendered at the same 18 pixels and their
    // images compared.
    const auto tabIcon = [tabs](int index) { return tabs->tabIcon(index).pixmap(18).toImage(); };
    EXPECT_EQ(tabIcon(0), themedIcon(u"calendar_month", appColors().inkSoft).pixmap(18).toImage());
    EXPECT_EQ(tabIcon(1), themedIcon(u"punch_clock", appColors().inkSoft).pixmap(18).toImage());
    QWidget* sent = cardTitled(screen, QString::fromUtf8("Relatório de envios"));
    ASSERT_NE(sent, nullptr);
    EXPECT_TRUE(shows(sent, QString::fromUtf8("Agenda › Relatório › aba Envios")));
    const auto* where = sent->findChild<QLabel*>("reportCardWhereIcon");
    ASSERT_NE(where, nullptr);
    EXPECT_EQ(where->pixmap().toImage(), iconPixmap(u"subdirectory_arrow_right", appColors().inkMuted, 14).toImage());
    // The card's title is a small title, its description small text beneath it.
    const auto* title = sent->findChild<QLabel*>("reportCardTitle");
    const auto* description = sent->findChild<QLabel*>("reportCardDescription");
    ASSERT_TRUE(title && description);
    EXPECT_EQ(title->font().pixelSize(), 14);
    EXPECT_EQ(description->font().pixelSize(), 12);
    EXPECT_EQ(description->palette().color(QPalette::WindowText), appColors().inkMuted);

    QWidget* noShows = cardTitled(screen, QString::fromUtf8("Faltaram e não remarcaram"));
    ASSERT_NE(noShows, nullptr);
    // The click lands near the card's corner rather than on its title, so the card as a whole has
    // to answer it.
    QTest::mouseClick(noShows, Qt::LeftButton, {}, QPoint(8, 8));
    AgendaReportDialog* report = nullptr;
    ASSERT_TRUE(waitUntil([&report] { return (report = visibleDialog<AgendaReportDialog>()) != nullptr; }));
    EXPECT_EQ(report->currentTab(), 2);
    report->reject();
    // The dialog must be gone before the keyboard part: otherwise the next wait would find this
    // one and pass without Enter having opened anything.
    ASSERT_TRUE(waitUntil([] { return visibleDialog<AgendaReportDialog>() == nullptr; }));
    // The keyboard reaches a report too: Tab from the card before it, then Enter.
    sent->setFocus(Qt::TabFocusReason);
    // This relies on the no-show card coming right after the sent-messages card in the focus
    // order.
    QTest::keyClick(sent, Qt::Key_Tab);
    ASSERT_TRUE(noShows->hasFocus());
    QTest::keyClick(noShows, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&report] { return (report = visibleDialog<AgendaReportDialog>()) != nullptr; }));
    EXPECT_EQ(report->currentTab(), 2);
    report->reject();
    ASSERT_TRUE(waitUntil([] { return visibleDialog<AgendaReportDialog>() == nullptr; }));

    screen->selectSection(1);
    ASSERT_TRUE(waitUntil([screen] { return cards(screen).size() == 1; }));
    QTest::mouseClick(cards(screen).front(), Qt::LeftButton, {}, QPoint(8, 8));
    // A report that is a page changes the router's location instead of opening a dialog.
    ASSERT_TRUE(waitUntil([] { return readProvider(appRouterProvider).current().location() == u"/ponto/relatorio"; }));

    // The open screen has to follow the change of user by itself; nothing here rebuilds it.
    changeUser({ { "modules", QJsonObject { { "dashboard", true } } } });
    ASSERT_TRUE(waitUntil([screen] { return shows(screen, QString::fromUtf8("Nenhum relatório disponível")); }));
}

TEST_F(ReportsScreenTest, TheGridNarrowsWithTheWindow)
{
    auto* screen = show(new ReportsScreen);
    resizeWindow(1024, 700);
    // A window 1024 wide leaves the grid between 700 and 1099 pixels, hence two columns.
    ASSERT_TRUE(waitUntil([screen] { return screen->gridColumns() == 2; }));
    settleLayouts();
    grabToPng(screen, "reports_hub_1024");
}
