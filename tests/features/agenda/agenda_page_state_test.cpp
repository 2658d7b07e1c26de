// The agenda page's state without its widgets: where a visit opens (route, remembered filters, saved view),
// an awaited reload that always ends, the newest answer winning, and a status shown ahead of the service.

#include "core/state/provider_scope.h"
#include "core/time/app_clock.h"
#include "core/time/clinic_clock.h"
#include "features/agenda/services/agenda_page_query.h"
#include "features/agenda/services/agenda_page_state.h"

#include "manual_clock.h"
#include "screen_fixture.h"
#include "wait_for.h"

#include <QJsonArray>

#include <gtest/gtest.h>
#include <memory>

using namespace oravela;
using namespace oravela::tests;
using namespace std::chrono_literals;

namespace {

const QDate pageStateToday(2026, 3, 11);

TEST(AgendaPageQueryRules, OpensWhereTheRouteTheMemoryAndTheSavedViewSay)
{
    struct Case
    {
        const char* name;
        AgendaRouteValues route;
        std::optional<AgendaMemory::Filters> last;
        std::optional<QString> savedView;
        QDate date;
        AgendaView view;
        std::optional<QString> status;
        bool range;
        bool touched;
    };
    const AgendaMemory::Filters bruno { QString("Dr. Bruno Lima"), QString::fromUtf8("Consultório 1") };
    const Case cases[] = {
        { "nothing given: today's day", {}, {}, {}, pageStateToday, AgendaView::day, {}, false, false },
        { "a date-time names its day", { .date = "2026-04-02T10:30:00-03:00" }, {}, {}, QDate(2026, 4, 2),
            AgendaView::day, {}, false, false },
        { "an unreadable date keeps today", { .date = "amanhã" }, {}, {}, pageStateToday, AgendaView::day, {}, false,
            false },
        { "an empty status is none", { .status = "" }, {}, {}, pageStateToday, AgendaView::day, {}, false, false },
        { "the route's view wins over the saved one", { .status = "confirmed", .view = "week" }, {}, "month",
            pageStateToday, AgendaView::week, "confirmed", false, false },
        { "the saved month opens on its first day", {}, {}, "month", QDate(2026, 3, 1), AgendaView::month, {}, false,
            false },
        { "a range is a week ending on its last day", { .view = "month", .from = "2026-03-01", .to = "2026-03-07" }, {},
            "day", QDate(2026, 3, 7), AgendaView::week, {}, true, false },
        { "half a range is none", { .from = "2026-03-01" }, {}, {}, pageStateToday, AgendaView::day, {}, false, false },
        { "the last visit's filters come back", {}, bruno, {}, pageStateToday, AgendaView::day, {}, false, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AgendaPageQuery query = agendaOpeningQuery(c.route, pageStateToday, c.last, c.savedView);
        EXPECT_EQ(query.position.date, c.date);
        EXPECT_EQ(query.position.view, c.view);
        EXPECT_EQ(query.filters.status, c.status);
        EXPECT_EQ(query.inRange(), c.range);
        EXPECT_EQ(query.filtersTouched, c.touched);
        EXPECT_EQ(query.filters.professional, c.last ? c.last->first : std::nullopt);
        EXPECT_EQ(query.filters.room, c.last ? c.last->second : std::nullopt);
    }
}

class AgendaPageStateTest : public DemoClinicTest
{
protected:
    void SetUp() override
    {
        DemoClinicTest::SetUp();
        scope().overrideWithValue<AppClock>(appClockProvider, clock);
        session();
    }

    // A page state on today's agenda, its first load answered.
    AgendaPageState* open()
    {
        auto* state = new AgendaPageState({}, owner.get());
        waitForTask(state->start());
        return state;
    }

    // Answers the day's list with one appointment named `name`, `delay` late.
    void serveOne(const QString& name, std::chrono::milliseconds delay, const QString& status = "scheduled")
    {
        const QDate day = readProvider(clinicClockProvider).today();
        const QJsonObject appointment { { "id", name }, { "patient_name", name }, { "status", status },
            { "starts_at", QDateTime(day, QTime(9, 0), Qt::OffsetFromUTC, -3 * 3600).toString(Qt::ISODate) },
            { "ends_at", QDateTime(day, QTime(9, 30), Qt::OffsetFromUTC, -3 * 3600).toString(Qt::ISODate) } };
        service().replace("GET", "/v1/appointments",
            FakeAnswer::json(QJsonObject { { "appointments", QJsonArray { appointment } } }).after(delay));
    }

    static QString shownName(const AgendaPageState* state)
    {
        return state->appointments().isEmpty() ? QString()
                                               : state->appointments().first().value("patient_name").toString();
    }

    ManualClock clock;
    std::unique_ptr<QObject> owner = std::make_unique<QObject>();
};

} // namespace

TEST_F(AgendaPageStateTest, AnAwaitedReloadEndsEvenWhenANewerLoadTakesOver)
{
    AgendaPageState* state = open();
    serveOne("Resposta antiga", 300ms);
    auto older = state->reload();
    serveOne("Resposta nova", 0ms);
    state->load();
    // Ends once its own answer came back and was dropped, not only when it lands.
    waitForTask(std::move(older));
    ASSERT_TRUE(waitUntil([state] { return !state->isFetching(); }));
    EXPECT_EQ(shownName(state), "Resposta nova") << "the late answer of the older load never lands";
}

TEST_F(AgendaPageStateTest, AnAwaitedReloadEndsWhenThePageGoesAway)
{
    AgendaPageState* state = open();
    serveOne("Sem resposta", 300ms);
    auto pending = state->reload();
    owner.reset();
    waitForTask(std::move(pending));
    SUCCEED() << "nobody is left waiting on a page that is gone";
}

TEST_F(AgendaPageStateTest, AStatusShownAheadGoesBackUnlessAListArrived)
{
    AgendaPageState* state = open();
    serveOne("Maria", 0ms);
    waitForTask(state->reload());
    const QJsonObject booked = state->appointments().first();
    QJsonObject picked = booked;
    picked.insert("status", "confirmed");

    state->showProvisionally(picked);
    EXPECT_EQ(state->appointments().first().value("status").toString(), "confirmed");
    state->withdrawProvisional(booked);
    EXPECT_EQ(state->appointments().first().value("status").toString(), "scheduled") << "nothing came back: put back";

    state->showProvisionally(picked);
    serveOne("Maria", 0ms, "confirmed");
    waitForTask(state->reload());
    state->withdrawProvisional(booked);
    EXPECT_EQ(state->appointments().first().value("status").toString(), "confirmed")
        << "a list arrived since: it stays as the service said";
}
