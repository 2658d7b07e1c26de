// The slot picker's rules and the repetition list without widgets: what makes a slot taken, blocked or
// closed, a day without data never offered as free, and month ends clamped like the agenda's.

#include "core/time/clinic_clock.h"
#include "features/appointment_form/models/appointment_occurrences.h"
#include "features/appointment_form/models/occurrence_rows_model.h"
#include "features/appointment_form/models/occurrence_slots.h"
#include "features/appointment_form/widgets/occurrence_row_delegate.h"

#include "machine_time_zone.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>

#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;

namespace {

// A Monday, which the working hours and the room's schedule below rely on. Moving this date means
// changing the literal dates in the bookings as well.
const QDate occurrenceRulesMonday(2030, 3, 4);

// No zone is given, so the result is in the computer's own zone, the way the picker makes its
// times.
QDateTime occurrenceRulesAt(int hour, int minute, QDate day = occurrenceRulesMonday)
{
    return QDateTime(day, QTime(hour, minute));
}

// An empty list of appointments stands for a day that was read and has none, and its slots can be
// free. Sources left at their defaults stand for a day not loaded. The 50 minutes decide how far
// each slot reaches past its start.
OccurrenceSlotSources occurrenceRulesDay(JsonList appointments, JsonList blocks = {})
{
    return OccurrenceSlotSources { .appointments = appointments, .blocks = blocks, .durationMinutes = 50 };
}

// The picker's times are wall-clock values made on the computer: its rules must hold whatever zone the
// computer is set to, the clinic's or another.
class OccurrenceSlotRules : public ::testing::TestWithParam<const char*>
{
    // Being a member, it is built before the test body and destroyed after it, so the whole test,
    // including every time it creates, runs under the zone named by the parameter.
    MachineTimeZone m_machine { GetParam() };
};

} // namespace

// Runs once per zone, and each case looks at a single start time. The state and the reason are
// checked together because the reason is the text that explains the state.
TEST_P(OccurrenceSlotRules, StatesOfOneSlot)
{
    ClinicClock clock;
    // With no offset the clinic's wall clock reads the same as the UTC texts below, so 09:00Z is
    // simply 09:00 whatever the computer's zone.
    clock.setOffsetMinutes(0);
    // Occupies 09:00 to 09:50. A 50-minute slot at 08:30 ends at 09:20 and overlaps it, while one
    // at 10:00 starts after it has ended.
    const QJsonObject booked { { "status", "scheduled" }, { "starts_at", "2030-03-04T09:00:00Z" },
        { "ends_at", "2030-03-04T09:50:00Z" }, { "professional_name", "Dra. Ana" }, { "patient_name", "João" },
        { "room", "Sala 1" } };
    QJsonObject cancelled = booked;
    cancelled.insert("status", "cancelled");
    QJsonObject noShow = booked;
    noShow.insert("status", "no_show");
    // Names neither a professional nor a room, so it applies under any filter, even an empty one.
    const QJsonObject clinicBlock { { "starts_at", "2030-03-04T12:00:00Z" }, { "ends_at", "2030-03-04T13:00:00Z" } };
    // Day 1 is Monday. The hours must hold the whole slot and not just its start: 11:30 plus 50
    // minutes ends at 12:20, past the 12:00 limit, so that slot is outside them.
    const JsonList mondayMorning { QJsonObject {
        { "day_of_week", 1 }, { "start_time", "08:00" }, { "end_time", "12:00" }, { "is_available", true } } };
    // The schedule has an entry for Monday and no other day. A weekday without an entry counts as
    // closed, which is what the case on Sunday 10 March checks.
    const JsonList closedSunday { QJsonObject { { "name", "Sala 1" },
        { "schedule",
            QJsonObject { { "monday", QJsonArray { QJsonObject { { "start", "08:00" }, { "end", "18:00" } } } } } } } };
    const OccurrenceSlotFilters ana { .professional = QStringLiteral("Dra. Ana") };
    const OccurrenceSlotFilters anyone {};
    const OccurrenceSlotFilters room1 { .room = QStringLiteral("Sala 1") };

    struct Case
    {
        const char* name;
        OccurrenceSlotSources sources;
        OccurrenceSlotFilters filters;
        QDateTime start;
        OccurrenceSlotState state;
        QString reason;
    };
    OccurrenceSlotSources withHours = occurrenceRulesDay({});
    // The appointments stay an empty, loaded list, so the working hours are the one thing that can
    // rule a slot out in these cases.
    withHours.workIntervals = mondayMorning;
    OccurrenceSlotSources withRoom = occurrenceRulesDay({});
    withRoom.roomObjects = closedSunday;
    const QList<Case> cases {
        { "overlapping booking of the professional", occurrenceRulesDay({ booked }), ana, occurrenceRulesAt(8, 30),
            OccurrenceSlotState::busy, QStringLiteral("João \u00B7 Sala 1") },
        { "slot right after it", occurrenceRulesDay({ booked }), ana, occurrenceRulesAt(10, 0),
            OccurrenceSlotState::free, {} },
        { "cancelled booking frees it", occurrenceRulesDay({ cancelled }), ana, occurrenceRulesAt(9, 0),
            OccurrenceSlotState::free, {} },
        { "a no-show still occupies", occurrenceRulesDay({ noShow }), ana, occurrenceRulesAt(9, 0),
            OccurrenceSlotState::busy, QStringLiteral("João \u00B7 Sala 1") },
        { "clinic-wide block for any filter", occurrenceRulesDay({}, { clinicBlock }), anyone, occurrenceRulesAt(12, 0),
            OccurrenceSlotState::blocked, QStringLiteral("Bloqueado") },
        { "end of the working hours", withHours, ana, occurrenceRulesAt(11, 30), OccurrenceSlotState::offHours,
            QStringLiteral("Fora do expediente") },
        { "inside the working hours", withHours, ana, occurrenceRulesAt(10, 0), OccurrenceSlotState::free, {} },
        { "room without Sunday hours", withRoom, room1, occurrenceRulesAt(9, 0, QDate(2030, 3, 10)),
            OccurrenceSlotState::offHours, QStringLiteral("Sala fechada") },
        { "day not loaded is never free", OccurrenceSlotSources {}, anyone, occurrenceRulesAt(9, 0),
            OccurrenceSlotState::unchecked, QStringLiteral("Não verificado") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const OccurrenceSlot slot = evaluateOccurrenceSlot(c.sources, {}, clock, c.start, c.filters);
        EXPECT_EQ(slot.state, c.state);
        EXPECT_EQ(slot.reason, c.reason);
    }
}

TEST_P(OccurrenceSlotRules, NearestFreeSlotsAndTheWidenedDay)
{
    ClinicClock clock;
    clock.setOffsetMinutes(0);
    // Runs from 06:40 to 07:20, early enough that the list of slots must open at 06:30 to show it.
    // The 06:30 slot ends at 07:00 and so overlaps the booking.
    const QJsonObject early { { "status", "scheduled" }, { "starts_at", "2030-03-04T06:40:00Z" },
        { "ends_at", "2030-03-04T07:20:00Z" }, { "professional_name", "Dra. Ana" } };
    OccurrenceSlotSources sources = occurrenceRulesDay({ early });
    sources.durationMinutes = 30;
    const OccurrenceSlotFilters ana { .professional = QStringLiteral("Dra. Ana") };
    const QList<OccurrenceSlot> day = occurrenceDaySlots(sources, {}, clock, occurrenceRulesMonday, ana);
    // Stops the test before the first slot is read, since taking the first element of an empty
    // list is undefined.
    ASSERT_FALSE(day.isEmpty());
    EXPECT_EQ(day.constFirst().start, occurrenceRulesAt(6, 30));
    EXPECT_EQ(day.constFirst().state, OccurrenceSlotState::busy);
    // The 07:00 slot still overlaps the booking, which ends at 07:20, so the suggestions begin at
    // 07:30. The busy 06:30 slot is just as close to 07:00 but is not offered.
    EXPECT_EQ(nearestFreeSlots(day, occurrenceRulesAt(7, 0)),
        (QList<QDateTime> { occurrenceRulesAt(7, 30), occurrenceRulesAt(8, 0), occurrenceRulesAt(8, 30) }));
    // A day whose agenda could not be read offers nothing to take.
    EXPECT_TRUE(nearestFreeSlots(occurrenceDaySlots({}, {}, clock, occurrenceRulesMonday, ana), occurrenceRulesAt(9, 0))
                    .isEmpty());
}

// The zones lie on both sides of UTC, and one is half an hour off the full hours, so a rule that
// mixed up wall-clock times and instants would shift a slot in at least one of them.
INSTANTIATE_TEST_SUITE_P(ComputerZones, OccurrenceSlotRules,
    ::testing::Values("UTC", "America/Sao_Paulo", "Pacific/Auckland", "Asia/Kolkata"),
    [](const ::testing::TestParamInfo<const char*>& info) {
        // Test names may hold just letters, digits and underscores, so the slash of a zone name
        // has to go: "Asia/Kolkata" becomes "Asia_Kolkata".
        return QString::fromLatin1(info.param).replace(u'/', u'_').toStdString();
    });

TEST(AppointmentOccurrenceRules, CustomUnitsDeletionAndMonthEnds)
{
    AppointmentFormValues values;
    values.date = QDate(2030, 1, 31);
    values.time = QTime(9, 0);
    values.recurrence = QStringLiteral("custom");
    values.recurrenceCount = 3;
    values.recurrenceIntervalDays = 1;
    values.customIntervalUnit = QStringLiteral("month");
    // 31 January plus one month is 3 March; each step is counted from the first day, not from the last.
    EXPECT_EQ(appointmentOccurrences(values),
        (QList<QDateTime> { occurrenceRulesAt(9, 0, QDate(2030, 1, 31)), occurrenceRulesAt(9, 0, QDate(2030, 3, 3)),
            occurrenceRulesAt(9, 0, QDate(2030, 3, 31)) }));
    // A year after 29 February 2028 there is no such day, so it runs on to 1 March 2029 the same
    // way a month does.
    values.date = QDate(2028, 2, 29);
    values.recurrenceCount = 2;
    values.customIntervalUnit = QStringLiteral("year");
    EXPECT_EQ(appointmentOccurrences(values),
        (QList<QDateTime> { occurrenceRulesAt(9, 0, QDate(2028, 2, 29)), occurrenceRulesAt(9, 0, QDate(2029, 3, 1)) }));
    values.recurrenceCount = 3;

    values.date = QDate(2030, 3, 6);
    values.recurrenceIntervalDays = 2;
    values.customIntervalUnit = QStringLiteral("week");
    // Friday. The first date, Wednesday 6 March, is kept as picked; later steps are counted from
    // it and then moved on to the Friday: 20 March becomes the 22nd and 3 April becomes the 5th.
    values.recurrenceTargetWeekday = 5;
    EXPECT_EQ(appointmentOccurrences(values),
        (QList<QDateTime> { occurrenceRulesAt(9, 0, QDate(2030, 3, 6)), occurrenceRulesAt(9, 0, QDate(2030, 3, 22)),
            occurrenceRulesAt(9, 0, QDate(2030, 4, 5)) }));

    // Cleared so the weekly series below keeps to its own weekday. The interval of 2 and the unit
    // "week" stay set but have no effect, as the weekly dates are 7 days apart.
    values.recurrenceTargetWeekday.reset();
    values.recurrence = QStringLiteral("weekly");
    values.recurrenceCount = 4;
    // Deleting one date keeps the count. The series was 6, 13, 20 and 27 March; without the first
    // it gains 3 April at the end and still has four.
    const std::optional<QList<QDateTime>> without = appointmentOccurrencesWithout(values, 0);
    ASSERT_TRUE(without.has_value());
    EXPECT_EQ(*without,
        (QList<QDateTime> { occurrenceRulesAt(9, 0, QDate(2030, 3, 13)), occurrenceRulesAt(9, 0, QDate(2030, 3, 20)),
            occurrenceRulesAt(9, 0, QDate(2030, 3, 27)), occurrenceRulesAt(9, 0, QDate(2030, 4, 3)) }));
    // Deleting the single date of a booking would leave nothing, so no list is returned.
    values.recurrenceCount = 1;
    EXPECT_FALSE(appointmentOccurrencesWithout(values, 0).has_value());
}

TEST(OccurrenceRows, EachRowReadsItsOwnVerdictAndOnlyOneOfSeveralCanBeDeleted)
{
    OccurrenceRowsModel rows;
    // Watches the model for the rest of the test and aborts as soon as a change breaks the
    // contract between models and views. It is declared after the model, so it is destroyed first.
    QAbstractItemModelTester tester(&rows, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // This verdict and the next are of the same kind. What sets them apart is the content: a
    // conflict makes the row read "Ocupado", warnings alone make it "Atenção".
    AvailabilityVerdict busy { .kind = AvailabilityKind::issues };
    busy.conflicts = { QJsonObject { { "patient_name", "João Pedro" } } };
    AvailabilityVerdict warned { .kind = AvailabilityKind::issues };
    warned.warnings = { QStringLiteral("Fora do expediente") };
    // The fourth start is late on purpose: 23:30 plus 60 minutes ends at 00:30, and the row shows
    // that time while keeping the date of the start.
    const QList<QDateTime> starts { occurrenceRulesAt(15, 30),
        occurrenceRulesAt(15, 30, occurrenceRulesMonday.addDays(7)),
        occurrenceRulesAt(15, 30, occurrenceRulesMonday.addDays(14)),
        occurrenceRulesAt(23, 30, occurrenceRulesMonday.addDays(21)),
        occurrenceRulesAt(15, 30, occurrenceRulesMonday.addDays(28)) };
    // No verdict for the fourth yet: still checking.
    rows.setOccurrences(starts, 60,
        { { 0, freeVerdict(AvailabilityTransport::bookingValidation) }, { 1, busy }, { 2, warned },
            { 4, uncheckedVerdict(AvailabilityTransport::bookingValidation, UncheckedReason::network, {}) } });

    const QList<QStringList> expected {
        { "Livre", "Seg., 04/03/2030", "15:30", "60m", "16:30" },
        { "Ocupado", "Seg., 11/03/2030", "15:30", "60m", "16:30" },
        { QString::fromUtf8("Atenção"), "Seg., 18/03/2030", "15:30", "60m", "16:30" },
        { "Checando", "Seg., 25/03/2030", "23:30", "60m", "00:30" },
        { QString::fromUtf8("Não verificado"), "Seg., 01/04/2030", "15:30", "60m", "16:30" },
    };
    // The loop below indexes the expected rows by model row, so a different count must end the
    // test here.
    ASSERT_EQ(rows.rowCount(), expected.size());
    for (int row = 0; row < rows.rowCount(); ++row) {
        SCOPED_TRACE(row);
        QStringList texts;
        // Goes through the columns by number, so the status, date, start, duration and end columns
        // must stay next to each other in this order.
        for (int column = OccurrenceRowsModel::statusColumn; column <= OccurrenceRowsModel::endColumn; ++column)
            texts.append(rows.index(row, column).data().toString());
        EXPECT_EQ(texts, expected.at(row));
        EXPECT_TRUE(rows.index(row, OccurrenceRowsModel::removeColumn).flags().testFlag(Qt::ItemIsEnabled));
        EXPECT_FALSE(rows.index(row, OccurrenceRowsModel::moveColumn).data(Qt::ToolTipRole).toString().isEmpty());
    }

    // A lone appointment keeps its move but cannot be deleted.
    rows.setOccurrences({ starts.first() }, 60, {});
    EXPECT_TRUE(rows.index(0, OccurrenceRowsModel::moveColumn).flags().testFlag(Qt::ItemIsEnabled));
    // With one row left the bin is disabled, in line with the rule that the last occurrence cannot
    // be deleted, while the row can still be moved.
    EXPECT_FALSE(rows.index(0, OccurrenceRowsModel::removeColumn).flags().testFlag(Qt::ItemIsEnabled));
}

TEST(OccurrenceRows, EachCheckWearsItsMarkAndTheActionsAreAPencilAndABin)
{
    // Busy and attention share a mark, so the icon alone does not tell them apart; their status
    // texts do. A new check state needs its own pair here to be covered.
    const std::pair<OccurrenceCheck, const char*> marks[] = {
        { OccurrenceCheck::busy, "warning_amber" },
        { OccurrenceCheck::attention, "warning_amber" },
        { OccurrenceCheck::free, "check_circle" },
        { OccurrenceCheck::checking, "schedule" },
        { OccurrenceCheck::failed, "error_outline" },
    };
    for (const auto& [check, icon] : marks)
        EXPECT_EQ(OccurrenceRowDelegate::statusIconName(check), QLatin1String(icon))
            << occurrenceCheckText(check).toStdString();
    // The icon is chosen by column, so these two must follow the model's column names if the
    // columns are ever moved.
    EXPECT_EQ(OccurrenceRowDelegate::actionIcon(OccurrenceRowsModel::moveColumn), AppIconKind::edit);
    EXPECT_EQ(OccurrenceRowDelegate::actionIcon(OccurrenceRowsModel::removeColumn), AppIconKind::trash);
}
