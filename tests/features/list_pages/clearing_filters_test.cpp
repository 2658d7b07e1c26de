// "Limpar filtros" on list pages while a search still waits on its typing pause: the pause ends later and must
// not bring back a search the emptied box no longer shows.

#include "core/time/app_clock.h"
#include "core/widgets/navigation/filter_bar.h"
#include "core/widgets/navigation/filter_bar_search_field.h"
#include "features/concierge/screens/automations_screen.h"
#include "features/stock/screens/stock_screen.h"

#include "manual_clock.h"
#include "screen_fixture.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QCoreApplication>
#include <QUrlQuery>

#include <chrono>
#include <functional>

using namespace oravela;
using namespace oravela::tests;
using namespace std::chrono_literals;

namespace {

struct ListPageCase
{
    const char* name;
    std::function<QWidget*()> make;
    QString listPath;
};

class ClearingFiltersTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        scope().overrideWithValue<AppClock>(appClockProvider, clock);
        resizeWindow(1280, 800);
    }

    std::vector<RecordedRequest> listRequests(const QString& path) { return service().requestsTo("GET", path); }

    ManualClock clock;
};

TEST_F(ClearingFiltersTest, ClearingDropsTheSearchStillWaitingOnItsPause)
{
    // Automations guards its own pause; the stock list relied on the bar alone.
    const ListPageCase cases[] = {
        { "automations", [] { return new AutomationsScreen({}, {}); }, QStringLiteral("/v1/automations") },
        { "stock", [] { return new StockScreen({}); }, QStringLiteral("/v1/stock/items") },
    };
    session();
    for (const ListPageCase& c : cases) {
        service().clearRequests();
        QWidget* page = show(c.make());
        ASSERT_TRUE(waitUntil([&] { return !listRequests(c.listPath).empty(); })) << c.name;
        const QUrlQuery opening = listRequests(c.listPath).front().query;
        auto* bar = page->findChild<FilterBar*>();
        ASSERT_TRUE(bar) << c.name;

        type(bar->searchField(), QStringLiteral("zzqx"));
        // What the "Limpar filtros" chip sends; the chip shows only once a filter is set.
        Q_EMIT bar->clearFiltersRequested();
        clock.advance(std::chrono::milliseconds(FilterBar::searchDelayMs + 600));
        QCoreApplication::processEvents();

        EXPECT_TRUE(bar->searchField()->text().isEmpty()) << c.name;
        const auto requests = listRequests(c.listPath);
        for (const RecordedRequest& request : requests)
            EXPECT_FALSE(request.query.toString().contains(u"zzqx")) << c.name << ": the typed text was sent";
        EXPECT_FALSE(requests.back().query.hasQueryItem("q")) << c.name;
        EXPECT_EQ(requests.back().query.toString(), opening.toString()) << c.name << ": the unfiltered list";
        delete page;
    }
}

} // namespace
