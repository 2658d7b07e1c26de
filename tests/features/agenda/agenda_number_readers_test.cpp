// The agenda's readers of numbers from the service, fed numbers no int (or no 64-bit integer) can hold: each
// reads them as absent instead of converting them (undefined behaviour the sanitizer build aborts on).

#include "domain/appointments/waiting_time.h"
#include "features/agenda/models/agenda_coverage.h"
#include "features/agenda/models/plan_final_stretch.h"

#include <QJsonDocument>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace oravela;

namespace {

// Text that is not valid JSON gives an empty object and no error, so a typing mistake in a case
// would look like an absent field.
QJsonObject numberReadersJson(const char* text) { return QJsonDocument::fromJson(text).object(); }

} // namespace

TEST(AgendaNumberReaders, CoverageCountsPastAnIntReadAsNothing)
{
    struct Case
    {
        const char* answer;
        std::optional<int> missing;
        bool noRules;
    };
    // 3000000000 is above the int limit of 2147483647 and reads as absent, as does the negative
    // count. Rule counts that cannot be read leave the clinic without rules. In the last case both
    // counts are at the limit, so adding them as int would overflow.
    const Case cases[] = {
        { R"({"summary": {"missing": 3}, "rules": {"simple_active": 1}})", 3, false },
        { R"({"summary": {"missing": 1e30}, "rules": {"simple_active": 1}})", std::nullopt, false },
        { R"({"summary": {"missing": 3000000000}, "rules": {"simple_active": 1}})", std::nullopt, false },
        { R"({"summary": {"missing": -5}, "rules": {"simple_active": -1e300, "smart_active": 1e300}})", std::nullopt,
            true },
        { R"({"summary": {"missing": 2}, "rules": {"simple_active": 2147483647, "smart_active": 2147483647}})", 2,
            false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        const AgendaCoverageHint hint = readAgendaCoverage(numberReadersJson(c.answer));
        EXPECT_EQ(hint.missing, c.missing);
        EXPECT_EQ(hint.noRules, c.noRules);
    }
}

TEST(AgendaNumberReaders, AWaitPastACenturyFallsBackToTheStartTime)
{
    const QDateTime now = QDateTime(QDate(2026, 3, 14), QTime(12, 0), Qt::UTC);
    struct Case
    {
        const char* appointment;
        std::optional<QDateTime> since;
    };
    // A small negative wait is still used and puts the start five seconds ahead of now, despite
    // the start time beside it. 9.2e18 does fit a 64-bit integer but is far more than a century of
    // seconds; with no start time to fall back on, the result is empty.
    const Case cases[] = {
        { R"({"waiting_elapsed_seconds": 600})", now.addSecs(-600) },
        { R"({"waiting_elapsed_seconds": 1e30, "waiting_started_at": "2026-03-14T11:00:00Z"})", now.addSecs(-3600) },
        { R"({"waiting_elapsed_seconds": -5, "waiting_started_at": "2026-03-14T11:00:00Z"})", now.addSecs(5) },
        { R"({"waiting_elapsed_seconds": -1e30, "waiting_started_at": "2026-03-14T11:00:00Z"})", now.addSecs(-3600) },
        { R"({"waiting_elapsed_seconds": -9.3e18})", std::nullopt },
        { R"({"waiting_elapsed_seconds": 9.2e18})", std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.appointment);
        EXPECT_EQ(waitingSinceFrom(numberReadersJson(c.appointment), now), c.since);
    }
}

TEST(AgendaNumberReaders, SessionsLeftPastAnyIntegerReadAsNone)
{
    EXPECT_EQ(PlanFinalStretch::status(numberReadersJson(R"({"left": 2})")), "Faltam 2 depois desta");
    // A count that cannot be read gives the same text as zero sessions left, whatever its sign.
    EXPECT_EQ(PlanFinalStretch::status(numberReadersJson(R"({"left": 1e300})")), "Faltam 0 depois desta");
    EXPECT_EQ(PlanFinalStretch::status(numberReadersJson(R"({"left": -1e300})")), "Faltam 0 depois desta");
}
