// The agenda page's state without its widgets: where a visit opens (route, remembered filters, saved view),
// an awaited reload that always ends, the newest answer winning, and a status shown ahead of the service.

#include "core/state/provider_scope.h"
#include "core/time/app_clock.h"
#include "core/time/clinic_clock.h"
#include "features/agenda/models/agenda_google_blocks.h"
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

// Checks the opening query and the calendar block rules with fixed dates, then runs real page
// states against service answers that the tests replace and delay. The delays make loads overlap
// in a known order, so that a late answer can be told from a new one by the name or id it carries.
// The fixture's owner object is the parent of the states it opens, and resetting it is how a test
// makes the page go away. An answer has to be replaced before the load that should receive it is
// started.
const QDate pageStateToday(2026, 3, 11);

TEST(AgendaPageQueryRules, OpensWhereTheRouteTheMemoryAndTheSavedViewSay)
{
    // The route, the last filters and the saved view are the inputs; the fields from `date` on are
    // the expected query. `last` also serves as the expected professional and room.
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
    // The pair holds the professional first and the room second, the order in which the loop reads
    // it back.
    const AgendaMemory::Filters bruno { QString("Dr. Bruno Lima"), QString::fromUtf8("Consultório 1") };
    // A complete range beats both view names: with the route's month and a saved day it still
    // opens as a week, dated 7 March. Without a range the saved view counts when the route names
    // no view at all; even the unknown "year" keeps a saved week out. The saved month moves to 1
    // March, while a month asked for by the route keeps the 17th.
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
        { "the route's month keeps its day and the saved view", { .date = "2026-03-17", .view = "month" }, {}, "week",
            QDate(2026, 3, 17), AgendaView::month, {}, false, false },
        { "an unknown view name stays on the day and ignores the saved view", { .view = "year" }, {}, "week",
            pageStateToday, AgendaView::day, {}, false, false },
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
        // Filters brought back from the last visit count as touched, while a status given by the
        // route does not.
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
        // Set before the session starts and before a state exists, so that both find the test's
        // clock when they look it up.
        scope().overrideWithValue<AppClock>(appClockProvider, clock);
        session();
    }

    // A page state on today's agenda, its first load answered.
    AgendaPageState* open()
    {
        // The owner deletes the state, so tests hold a plain pointer, which dangles once the owner
        // is reset.
        auto* state = new AgendaPageState({}, owner.get());
        // The first load has to end before a test replaces answers, or it could pick up one meant
        // for a later load.
        waitForTask(state->start());
        return state;
    }

    // Answers the day's list with one appointment named `name`, `delay` late.
    void serveOne(const QString& name, std::chrono::milliseconds delay, const QString& status = "scheduled")
    {
        // The day comes from the clinic clock and the times carry a fixed -03:00 offset, so the
        // time zone of the machine running the test doesn't enter into them.
        const QDate day = readProvider(clinicClockProvider).today();
        const QJsonObject appointment { { "id", name }, { "patient_name", name }, { "status", status },
            { "starts_at", QDateTime(day, QTime(9, 0), Qt::OffsetFromUTC, -3 * 3600).toString(Qt::ISODate) },
            { "ends_at", QDateTime(day, QTime(9, 30), Qt::OffsetFromUTC, -3 * 3600).toString(Qt::ISODate) } };
        service().replace("GET", "/v1/appointments",
            FakeAnswer::json(QJsonObject { { "appointments", QJsonArray { appointment } } }).after(delay));
    }

    static QString shownName(const AgendaPageState* state)
    {
        // first() needs a list that isn't empty, so an empty one gives a null string, which equals
        // none of the served names.
        return state->appointments().isEmpty() ? QString()
                                               : state->appointments().first().value("patient_name").toString();
    }

    ManualClock clock;
    // Declared after the clock and therefore destroyed before it, so the states go while the clock
    // still exists.
    std::unique_ptr<QObject> owner = std::make_unique<QObject>();
};

} // namespace

TEST_F(AgendaPageStateTest, AnAwaitedReloadEndsEvenWhenANewerLoadTakesOver)
{
    AgendaPageState* state = open();
    serveOne("Resposta antiga", 300ms);
    // Kept instead of awaited at once, so that the second load starts while this one is still
    // waiting for its 300 ms answer.
    auto older = state->reload();
    serveOne("Resposta nova", 0ms);
    state->load();
    // Ends once its own answer came back and was dropped, not only when it lands.
    waitForTask(std::move(older));
    // The end of the older task says nothing about the newer load, so the state itself is waited
    // for before the list is read.
    ASSERT_TRUE(waitUntil([state] { return !state->isFetching(); }));
    EXPECT_EQ(shownName(state), "Resposta nova") << "the late answer of the older load never lands";
}

TEST_F(AgendaPageStateTest, AnAwaitedReloadEndsWhenThePageGoesAway)
{
    AgendaPageState* state = open();
    serveOne("Sem resposta", 300ms);
    auto pending = state->reload();
    // Deletes the state while its answer is still on the way. The task has to finish without it,
    // and `state` must not be used from here on.
    owner.reset();
    waitForTask(std::move(pending));
    SUCCEED() << "nobody is left waiting on a page that is gone";
}

TEST_F(AgendaPageStateTest, AStatusShownAheadGoesBackUnlessAListArrived)
{
    AgendaPageState* state = open();
    serveOne("Maria", 0ms);
    waitForTask(state->reload());
    // Both records come from what is shown: `booked` is the one to put back, and `picked` differs
    // from it only in its status.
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
    // The same call as before now has to change nothing: the reload in between brought
    // "confirmed", and putting `booked` back would show the outdated "scheduled" again.
    state->withdrawProvisional(booked);
    EXPECT_EQ(state->appointments().first().value("status").toString(), "confirmed")
        << "a list arrived since: it stays as the service said";
}

namespace {

QJsonObject googleEvent(const QString& id, const QString& professional)
{
    QJsonObject event { { "id", id }, { "title", QString(QStringLiteral("Compromisso ") + id) },
        { "starts_at", "2026-12-16T15:00:00Z" }, { "ends_at", "2026-12-16T16:00:00Z" } };
    // A null name leaves the key out altogether, which is how the tests make an event without a
    // professional; an empty but non-null name would still be written.
    if (!professional.isNull())
        event.insert("professional_name", professional);
    return event;
}

QStringList googleIds(const AgendaPageState* state)
{
    QStringList ids;
    // The list also holds the clinic's own blocks, so the source is checked. The ids keep the
    // list's order, and callers compare them in that order.
    for (const QJsonObject& block : state->timeBlocks()) {
        if (block.value(u"source").toString() == u"google_calendar")
            ids.append(block.value(u"id").toString());
    }
    return ids;
}

} // namespace

TEST(AgendaGoogleBlocks, EventsBecomeReadOnlyBlocksOfTheirProfessionalOverThePeriodShown)
{
    const QJsonObject block = agendaGoogleBlocks({ googleEvent("g1", "Dra. Ana Souza") }).first();
    EXPECT_EQ(block.value(u"reason"), QJsonValue("Compromisso g1"));
    EXPECT_EQ(block.value(u"professional_name"), QJsonValue("Dra. Ana Souza"));
    EXPECT_EQ(block.value(u"starts_at"), QJsonValue("2026-12-16T15:00:00Z"));
    EXPECT_EQ(block.value(u"source"), QJsonValue("google_calendar"));
    EXPECT_EQ(block.value(u"read_only"), QJsonValue(true));
    EXPECT_EQ(block.value(u"is_recurring"), QJsonValue(false));
    // The key has to be there with a JSON null. A missing key reads as undefined, for which
    // isNull() is false.
    EXPECT_TRUE(block.value(u"room").isNull());

    const JsonList blocks = agendaGoogleBlocks(
        { googleEvent("ana", " Dra. Ana Souza "), googleEvent("bruno", "Dr. Bruno Lima"), googleEvent("none", {}) });
    struct Filter
    {
        std::optional<QString> name;
        QStringList ids;
    };
    // A name of only spaces filters nothing. The spaces around the event's " Dra. Ana Souza " are
    // ignored, but case counts, so "dra. ana souza" matches none. The event without a professional
    // shows only when nothing filters.
    for (const Filter& f : { Filter { {}, { "ana", "bruno", "none" } }, Filter { "  ", { "ana", "bruno", "none" } },
             Filter { "Dra. Ana Souza", { "ana" } }, Filter { "dra. ana souza", {} } }) {
        SCOPED_TRACE(f.name.value_or("none").toStdString());
        QStringList ids;
        for (const QJsonObject& chosen : agendaGoogleBlocksFor(blocks, f.name))
            ids.append(chosen.value(u"id").toString());
        EXPECT_EQ(ids, f.ids);
    }

    // Calendar blocks already in the first list are dropped before the new ones are appended: b1
    // and old, merged with new, give b1 and new. Repeated loads therefore don't pile up.
    const JsonList merged = agendaBlocksWithGoogle(
        { QJsonObject { { "id", "b1" } }, QJsonObject { { "id", "old" }, { "source", "google_calendar" } } },
        { QJsonObject { { "id", "new" }, { "source", "google_calendar" } } });
    ASSERT_EQ(merged.size(), 2);
    EXPECT_EQ(merged.at(0).value(u"id"), QJsonValue("b1"));
    EXPECT_EQ(merged.at(1).value(u"id"), QJsonValue("new"));

    struct Range
    {
        const char* name;
        QDate day;
        AgendaView view;
        std::optional<QDate> from;
        std::optional<QDate> to;
        QDate start;
        QDate end;
    };
    // A week starts on its Sunday but ends eight days after the day itself: 16 December gives 24
    // December, and 13 December gives 21 December. With from and to set, the day no longer counts:
    // the start is the Sunday on or before 2 December, 29 November, and the end lies two days
    // after 8 December.
    const Range ranges[] = {
        { "day", QDate(2026, 12, 16), AgendaView::day, {}, {}, QDate(2026, 12, 16), QDate(2026, 12, 17) },
        { "week from its Sunday", QDate(2026, 12, 16), AgendaView::week, {}, {}, QDate(2026, 12, 13),
            QDate(2026, 12, 24) },
        { "a Sunday stays", QDate(2026, 12, 13), AgendaView::week, {}, {}, QDate(2026, 12, 13), QDate(2026, 12, 21) },
        { "month", QDate(2026, 12, 16), AgendaView::month, {}, {}, QDate(2026, 12, 1), QDate(2027, 1, 1) },
        { "range", QDate(2026, 12, 16), AgendaView::week, QDate(2026, 12, 2), QDate(2026, 12, 8), QDate(2026, 11, 29),
            QDate(2026, 12, 10) },
    };
    for (const Range& r : ranges) {
        SCOPED_TRACE(r.name);
        const QPair<QDate, QDate> range = agendaGoogleRange(r.day, r.view, r.from, r.to);
        EXPECT_EQ(range.first, r.start);
        EXPECT_EQ(range.second, r.end);
    }
}

TEST_F(AgendaPageStateTest, GoogleEventsFollowTheFilterAndOnlyTheNewestLoadsAnswerLands)
{
    const QString path = QStringLiteral("/v1/integrations/google-calendar/events");
    const auto serveEvents = [this, &path](const QJsonArray& events, std::chrono::milliseconds delay) {
        service().replace("GET", path, FakeAnswer::json(QJsonObject { { "events", events } }).after(delay));
    };
    serveEvents(QJsonArray { googleEvent("ana", "Dra. Ana Souza"), googleEvent("bruno", "Dr. Bruno Lima") }, 0ms);
    AgendaPageState* state = open();
    // The events are waited for on their own, because the end of start() doesn't promise that they
    // have landed.
    ASSERT_TRUE(waitUntil([&] { return googleIds(state) == QStringList { "ana", "bruno" }; }));
    const QDate today = readProvider(clinicClockProvider).today();
    const auto asked = service().requestsTo("GET", path);
    EXPECT_EQ(asked.back().queryValue("from"), today.toString(Qt::ISODate));
    EXPECT_EQ(asked.back().queryValue("to"), today.addDays(1).toString(Qt::ISODate));

    state->selectProfessional(QStringLiteral("Dra. Ana Souza"));
    ASSERT_TRUE(waitUntil([&] { return googleIds(state) == QStringList { "ana" }; }));

    // A failed read keeps what was shown.
    service().replace("GET", path, FakeAnswer::json(QJsonObject { { "message", "Fora do ar." } }, 500));
    // Counted before the reload, so that the wait below sees a new request and not one from
    // earlier loads.
    size_t before = service().requestsTo("GET", path).size();
    waitForTask(state->reload());
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("GET", path).size() > before; }));
    // Lets a failed answer that has already come back be handled; the check after it expects no
    // change and would prove less if nothing had been processed.
    QCoreApplication::processEvents();
    EXPECT_EQ(googleIds(state), QStringList { "ana" });

    // An older load's late events never replace the newer load's.
    before = service().requestsTo("GET", path).size();
    // The events served below carry no professional, so a filter left on Dra. Ana Souza would hide
    // both "late" and "newest" and the test could not tell them apart.
    state->selectProfessional(std::nullopt);
    waitForTask(state->reload());
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("GET", path).size() > before; }));
    // Looked at on each change, since a stale list could be shown for a moment and be replaced
    // before the last wait reads the state.
    bool staleShown = false;
    QObject::connect(state, &Notifier::changed, owner.get(),
        [&] { staleShown = staleShown || googleIds(state).contains(QStringLiteral("late")); });
    serveEvents(QJsonArray { googleEvent("late", {}) }, 300ms);
    before = service().requestsTo("GET", path).size();
    state->load();
    // The request must have gone out before the answer is replaced, or both loads could be given
    // "newest".
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("GET", path).size() > before; }));
    // Due well after the 300 ms of "late", so a stale answer that wrongly landed would be on show
    // for a while before this one covers it.
    serveEvents(QJsonArray { googleEvent("newest", {}) }, 600ms);
    state->load();
    ASSERT_TRUE(waitUntil([&] { return googleIds(state) == QStringList { "newest" }; }));
    EXPECT_FALSE(staleShown);
}
