// The appointment form's model without its dialog: what a submit must ask about the slot while a check is
// pending, after it answered and when there is nothing to check; and a slot taken from the day agenda
// moving the booking to its professional and room.

#include "core/state/provider_scope.h"
#include "core/time/app_clock.h"
#include "core/time/clinic_clock.h"
#include "features/appointment_form/models/appointment_form_model.h"
#include "features/appointment_form/models/room_sharing_hint.h"

#include "manual_clock.h"
#include "screen_fixture.h"
#include "wait_for.h"

#include <QJsonArray>

#include <chrono>
#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;
using namespace std::chrono_literals;

namespace {

// The common starting point of the form tests: two professionals, two rooms and a slot on 4 March
// 2030 at 14:00. It is returned by value, so a test can change the fields it is about before
// building its model. Neither professional has a work schedule here, so a new booking opens
// without one chosen.
AppointmentFormInputs formModelTestInputs()
{
    AppointmentFormInputs inputs;
    inputs.members = { QJsonObject { { "id", 1 }, { "name", "Dra. Ana Souza" } },
        QJsonObject { { "id", 2 }, { "name", "Dr. Bruno Lima" } } };
    inputs.roomObjects = { QJsonObject { { "id", 1 }, { "name", "Consultório 1" } },
        QJsonObject { { "id", 2 }, { "name", "Consultório 2" } } };
    inputs.rooms = { QStringLiteral("Consultório 1"), QStringLiteral("Consultório 2") };
    // Dr. Bruno alone has a usual room, and it is the second one offered. A default to the first
    // room can therefore be told from a default that follows the professional.
    inputs.defaultRoomByProfessional = { { QStringLiteral("Dr. Bruno Lima"), QStringLiteral("Consultório 2") } };
    inputs.initialDate = QDate(2030, 3, 4);
    inputs.initialTime = QStringLiteral("14:00");
    return inputs;
}

// Puts the model under a clock moved by hand and a fake service that finds the slot free. What the
// model asks can then be counted and read back through checks().
class AppointmentFormModelTest : public DemoClinicTest
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first, because the lines below already work through its
        // scope() and service().
        DemoClinicTest::SetUp();
        // The replacement goes in before the clinic clock is read, so the time a model waits on
        // passes when a test calls advance().
        scope().overrideWithValue<AppClock>(appClockProvider, clock);
        session();
        // Three hours behind UTC: a stored starts_at of 17:00Z is 14:00 at the clinic, the same
        // time as initialTime in the common inputs.
        readProvider(clinicClockProvider).setOffsetMinutes(-180);
        // Both lists empty is the answer the model reads as a free slot, as the first test below
        // checks.
        service().replace("POST", "/v1/appointments/validate-availability",
            FakeAnswer::json(QJsonObject { { "conflicts", QJsonArray() }, { "warnings", QJsonArray() } }));
    }

    // A snapshot of the requests recorded so far, the latest at the back. It does not grow by
    // itself, so a test waiting for a new check has to call it again inside the wait.
    std::vector<RecordedRequest> checks()
    {
        return service().requestsTo("POST", "/v1/appointments/validate-availability");
    }

    // Members are destroyed in reverse order, so the clock outlives the owner declared after it.
    // The models are locals of the test bodies and are gone before either.
    ManualClock clock;
    QObject owner;
};

} // namespace

// Follows verdictToConfirm() through its three outcomes: no value when there is nothing to check,
// an unchecked verdict while an answer is due, and a free one once it came. Moving the slot leads
// back to unchecked, so an old answer cannot vouch for a new time.
TEST_F(AppointmentFormModelTest, ASubmitAsksAboutASlotUntilItsOwnCheckAnswersFree)
{
    AppointmentFormInputs inputs = formModelTestInputs();
    // No room offered, so none is chosen by default.
    inputs.rooms.clear();
    AppointmentFormModel model(inputs, &owner);
    EXPECT_FALSE(model.verdictToConfirm().has_value()) << "no professional nor room: nothing to check or ask";
    EXPECT_TRUE(checks().empty());

    // A professional alone is enough to make the slot worth checking; no room is needed.
    model.setProfessional(QStringLiteral("Dra. Ana Souza"));
    const std::optional<AvailabilityVerdict> pending = model.verdictToConfirm();
    // An ASSERT and not an EXPECT, since the next line reads through the optional and must not run
    // when it is empty.
    ASSERT_TRUE(pending.has_value());
    EXPECT_TRUE(pending->isUnchecked()) << "a check still waiting is never free";
    EXPECT_EQ(model.availability().status(), AvailabilityStatus::checking);

    // The status stays at checking until the manual clock moves past the model's wait. The answer
    // still arrives asynchronously, so the test then waits for the status instead of reading it
    // straight away.
    clock.advance(700ms);
    ASSERT_TRUE(waitUntil([&] { return model.availability().status() == AvailabilityStatus::free; }));
    ASSERT_TRUE(model.verdictToConfirm().has_value());
    EXPECT_TRUE(model.verdictToConfirm()->isFree());
    // The form was given a name; the request carries the id found for it in members, as a number.
    EXPECT_EQ(checks().back().json().toObject().value("professional_user_id"), 1);

    // The answer was for 14:00; at 15:00 it says nothing until the new check answers.
    EXPECT_TRUE(model.setWhen(QDate(2030, 3, 4), QTime(15, 0)));
    EXPECT_TRUE(model.verdictToConfirm()->isUnchecked());
    EXPECT_FALSE(model.setWhen(QDate(2030, 3, 4), QTime(15, 0))) << "the same day and time change nothing";
}

// Professional and room change together here, in one call that reports whether anything changed.
// The room passed in wins over the professional's usual one, unlike with setProfessional() on a
// new booking.
TEST_F(AppointmentFormModelTest, ASlotTakenFromTheDayAgendaBringsItsProfessionalAndRoom)
{
    AppointmentFormInputs inputs = formModelTestInputs();
    // Empties the names offered as a default but leaves roomObjects, which is where a room's name
    // is still paired with its id.
    inputs.rooms.clear();
    AppointmentFormModel model(inputs, &owner);
    model.setProfessional(QStringLiteral("Dra. Ana Souza"));
    EXPECT_FALSE(model.values().room.has_value()) << "she has no room of her own";
    EXPECT_FALSE(model.takeSlotActor(QStringLiteral("Dra. Ana Souza"), std::nullopt)) << "nothing to change";

    // Choosing Dra. Ana may already have led to requests, so the test looks for growth over this
    // count and not for a first request.
    const size_t before = checks().size();
    EXPECT_TRUE(model.takeSlotActor(QStringLiteral("Dr. Bruno Lima"), QStringLiteral("Consultório 1")));
    EXPECT_EQ(model.values().professionalName, QStringLiteral("Dr. Bruno Lima"));
    EXPECT_EQ(model.values().professionalUserId, QStringLiteral("2"));
    EXPECT_EQ(model.values().room, QStringLiteral("Consultório 1")) << "the slot's room, not his default one";
    // The manual clock is not advanced in this test, so the request has to go out without the wait
    // that a change through setProfessional() goes through.
    ASSERT_TRUE(waitUntil([&] { return checks().size() > before; })) << "the new slot is asked about at once";
    const QJsonObject body = checks().back().json().toObject();
    EXPECT_EQ(body.value("professional_user_id"), 2);
    // The room id travels as text, although roomObjects holds it as the number 1; the
    // professional's id travels as a number.
    EXPECT_EQ(body.value("room_id"), "1");
}

// Another professional brings his usual room to a new booking; an edited appointment keeps the room it has.
TEST_F(AppointmentFormModelTest, AnEditedAppointmentKeepsItsRoomWhenTheProfessionalChanges)
{
    // Both cases start in Consultório 1, the new booking because it is the first room offered and
    // the edited one because it is stored. The same switch to Dr. Bruno, whose usual room is
    // Consultório 2, then moves the first and leaves the second.
    const struct
    {
        const char* name;
        std::optional<QJsonObject> stored;
        QString room;
    } cases[] = {
        { "new booking", std::nullopt, QStringLiteral("Consultório 2") },
        { "edited appointment",
            QJsonObject { { "id", 9 }, { "professional_name", "Dra. Ana Souza" }, { "room", "Consultório 1" },
                { "starts_at", "2030-03-04T17:00:00Z" }, { "ends_at", "2030-03-04T17:30:00Z" } },
            QStringLiteral("Consultório 1") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AppointmentFormInputs inputs = formModelTestInputs();
        inputs.appointment = c.stored;
        AppointmentFormModel model(inputs, &owner);
        model.setProfessional(QStringLiteral("Dr. Bruno Lima"));
        EXPECT_EQ(model.values().room, c.room);
    }
}

// Walks the order in which the opening values are settled: a stored appointment first, then what
// the caller gave, then the user's own agenda, and for the room the one they answer for, a usual
// room or the first offered.
TEST_F(AppointmentFormModelTest, DefaultsFillOnlyWhatTheCallerAndTheStoredAppointmentLeaveOpen)
{
    // The spaces around the name are deliberate: the form must show it trimmed, and the
    // unavailable list further down must match it without them.
    const QJsonObject own { { "id", 1 }, { "name", " Dra. Ana Souza " }, { "has_work_schedule", true } };
    const QJsonObject bruno { { "id", 2 }, { "name", "Dr. Bruno Lima" }, { "has_work_schedule", true } };
    const QJsonObject room1 { { "id", 1 }, { "name", "Consultório 1" } };
    // The responsible user is Dra. Ana's id, which is what brings her Consultório 2 in the first
    // case.
    const QJsonObject room2 { { "id", 2 }, { "name", "Consultório 2" }, { "responsible_user_id", 1 } };
    struct Case
    {
        const char* name;
        JsonList members;
        std::optional<QString> professional;
        std::optional<QString> room;
        std::optional<QJsonObject> stored;
        QStringList unavailable;
        // An empty string here means that no professional is chosen, while an empty optional in
        // shownRoom means no room.
        QString shownProfessional;
        std::optional<QString> shownRoom;
    };
    // It has no room, and Dr. Bruno does have a usual one. The last case thus shows that a gap in
    // a stored record is left open and not filled with a default.
    const QJsonObject stored { { "id", 9 }, { "professional_name", "Dr. Bruno Lima" },
        { "starts_at", "2030-03-04T17:00:00Z" }, { "ends_at", "2030-03-04T17:30:00Z" } };
    // The responsible room counts only along with the user's own agenda. When Dra. Ana is
    // unavailable, has no schedule or is off the agenda, no professional is chosen and the room
    // falls back to Consultório 1, even where she answers for Consultório 2.
    const std::vector<Case> cases {
        { "the user's own agenda and the room they answer for", { own, bruno }, {}, {}, {}, {},
            QStringLiteral("Dra. Ana Souza"), QStringLiteral("Consultório 2") },
        { "a given professional and their usual room", { own, bruno }, QStringLiteral("Dr. Bruno Lima"), {}, {}, {},
            QStringLiteral("Dr. Bruno Lima"), QStringLiteral("Consultório 2") },
        { "a given room stands", { own, bruno }, {}, QStringLiteral("Consultório 1"), {}, {},
            QStringLiteral("Dra. Ana Souza"), QStringLiteral("Consultório 1") },
        { "no work schedule: no own agenda, the first room",
            { QJsonObject { { "id", 1 }, { "name", "Dra. Ana Souza" } } }, {}, {}, {}, {}, QString(),
            QStringLiteral("Consultório 1") },
        { "off the agenda: none",
            { QJsonObject {
                { "id", 1 }, { "name", "Dra. Ana Souza" }, { "has_agenda", false }, { "has_work_schedule", true } } },
            {}, {}, {}, {}, QString(), QStringLiteral("Consultório 1") },
        { "unavailable today: none", { own }, {}, {}, {}, { "Dra. Ana Souza" }, QString(),
            QStringLiteral("Consultório 1") },
        { "a stored appointment keeps its professional and no room", { own, bruno }, {}, {}, stored, {},
            QStringLiteral("Dr. Bruno Lima"), std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppointmentFormInputs inputs = formModelTestInputs();
        inputs.members = c.members;
        inputs.roomObjects = { room1, room2 };
        // Dra. Ana's usual room is not among those offered, so it must not end up in the form.
        inputs.defaultRoomByProfessional = { { QStringLiteral("Dr. Bruno Lima"), QStringLiteral("Consultório 2") },
            { QStringLiteral("Dra. Ana Souza"), QStringLiteral("Sala que não existe") } };
        inputs.initialProfessionalName = c.professional;
        inputs.initialRoom = c.room;
        inputs.appointment = c.stored;
        for (const QString& name : c.unavailable)
            inputs.unavailableProfessionals.append(QJsonObject { { "name", name } });
        AppointmentFormModel model(inputs, &owner);
        EXPECT_EQ(model.values().professionalName, c.shownProfessional);
        EXPECT_EQ(model.values().room, c.shownRoom);
    }
}

// The hour and minute may have one digit and seconds are dropped. Text without a colon, with
// letters or with an hour past 23 falls back to 09:00, as does no time at all.
TEST_F(AppointmentFormModelTest, AGivenStartTimeIsReadAsHoursAndMinutesElseNineOClock)
{
    const std::vector<std::pair<std::optional<QString>, QTime>> cases {
        { QStringLiteral("14:30"), QTime(14, 30) },
        { QStringLiteral("7:5"), QTime(7, 5) },
        { QStringLiteral("08:15:00"), QTime(8, 15) },
        { QStringLiteral("1430"), QTime(9, 0) },
        { QStringLiteral("ab:cd"), QTime(9, 0) },
        { QStringLiteral("25:00"), QTime(9, 0) },
        { std::nullopt, QTime(9, 0) },
    };
    for (const auto& [given, shown] : cases) {
        SCOPED_TRACE(given.value_or(QStringLiteral("(none)")).toStdString());
        AppointmentFormInputs inputs = formModelTestInputs();
        inputs.initialTime = given;
        const AppointmentFormModel model(inputs, &owner);
        EXPECT_EQ(model.values().time, shown);
    }
}

TEST_F(AppointmentFormModelTest, ABookingByCategoryLeftForAllCategoriesBooksNothing)
{
    AppointmentFormInputs inputs = formModelTestInputs();
    // The subcategory is nested under its parent's children here; the catalogue of the
    // stored-record test links it by parent_id instead.
    inputs.procedureCategories = { QJsonObject { { "id", "c1" }, { "name", "Estética" },
        { "children", QJsonArray { QJsonObject { { "id", "s1" }, { "name", "Facial" } } } } } };
    AppointmentFormModel model(inputs, &owner);
    // Books the category itself, with the procedure to be settled later. The deepest level chosen,
    // s1, becomes the pending id, and the service text joins both names.
    model.pickActivity(activityValuePick(model.cascade(),
        ActivityChoice { .typeId = QStringLiteral("c1"), .viaId = QStringLiteral("s1") }, pendingCategoryValue));
    EXPECT_EQ(model.values().pendingCategoryId, QStringLiteral("s1"));
    EXPECT_EQ(model.values().service, QStringLiteral("Estética - Facial"));
    // Up to the category the booking follows it; "Todas as categorias" leaves no activity to book.
    model.pickActivity({ .typeId = QStringLiteral("c1") });
    EXPECT_EQ(model.values().service, QStringLiteral("Estética"));
    // An empty pick has to clear the pending id in the choice and in the values alike, or a submit
    // would still carry the category left behind.
    model.pickActivity({});
    EXPECT_FALSE(model.choice().pendingCategoryId);
    EXPECT_FALSE(model.values().pendingCategoryId);
    EXPECT_EQ(model.values().service, QString());
    // QJsonObject::value() gives undefined for a missing key, and isNull() is false for that. The
    // key must therefore be in the payload with an explicit null.
    EXPECT_TRUE(model.basePayload().value("pending_category_id").isNull());
    EXPECT_EQ(model.basePayload().value("service").toString(), QString());
}

// Needs no fixture, as the hint is worked out from its arguments alone: the room, the professional
// being booked, the conflicts and the registered rooms.
TEST(RoomSharingHint, OnlyAnotherProfessionalInAOnePatientRoom)
{
    // Sala 4 has no capacity and Sala 9, used below, is not listed. Both count as rooms for one
    // patient, so the hint appears for them as it does for Sala 1.
    const JsonList rooms { QJsonObject { { "name", "Sala 1" }, { "capacity", 1 } },
        QJsonObject { { "name", "Sala 2" }, { "capacity", 3 } }, QJsonObject { { "name", "Sala 4" } } };
    const auto conflict = [](const char* room, const char* professional) {
        return QJsonObject { { "room", room }, { "professional_name", professional } };
    };
    const struct
    {
        const char* name;
        std::optional<QString> room;
        JsonList conflicts;
        bool hint;
    } cases[] = {
        { "another professional in a room for one", QStringLiteral("Sala 1"), { conflict("Sala 1", "Dr. Rui") }, true },
        { "the same professional, spaces aside", QStringLiteral("Sala 1"), { conflict("Sala 1", " Dra. Ana ") },
            false },
        { "a room for three", QStringLiteral("Sala 2"), { conflict("Sala 2", "Dr. Rui") }, false },
        { "a room without capacity", QStringLiteral("Sala 4"), { conflict("Sala 4", "Dr. Rui") }, true },
        { "a room not registered", QStringLiteral("Sala 9"), { conflict("Sala 9", "Dr. Rui") }, true },
        { "a conflict in another room", QStringLiteral("Sala 1"), { conflict("Sala 2", "Dr. Rui") }, false },
        { "no room", std::nullopt, { conflict("Sala 1", "Dr. Rui") }, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The booking is for Dra. Ana throughout, so a conflict under " Dra. Ana " is her own once
        // trimmed and gives no hint.
        const std::optional<QString> hint = roomSharingHint(c.room, QStringLiteral("Dra. Ana"), c.conflicts, rooms);
        // Compares presence before the text is read. A mismatch ends the whole test, so the later
        // cases do not run.
        ASSERT_EQ(hint.has_value(), c.hint);
        if (hint) {
            EXPECT_EQ(*hint,
                QString::fromUtf8("Sala dividida com outro profissional: em Equipe › Salas, no cadastro desta sala, o "
                                  "campo \"Pacientes simultâneos nesta sala\" diz quantos cabem ao mesmo tempo. "
                                  "Ajustado, este aviso deixa de aparecer."));
        }
    }
}

// Opening a record must not improve on it: category levels come from its service or pending
// category, telemedicine from a video room actually stored, and a missing value stays empty.
TEST_F(AppointmentFormModelTest, AnEditedRecordIsReadAsStored)
{
    // The price is there to be ignored: if the form filled in category prices on opening,
    // valueText would not stay empty.
    const QJsonObject top { { "id", "c1" }, { "name", "Estética" }, { "price_cents", 9000 } };
    const QJsonObject sub { { "id", "c2" }, { "name", "Facial" }, { "parent_id", "c1" } };
    // Its main category gives typeId c1 and the extra one, c2, gives viaId. These are the levels
    // the form falls back to when no usable pending category is stored.
    const QJsonObject procedure { { "id", "p1" }, { "label", "Limpeza de pele" }, { "category_id", "c1" },
        { "category_ids", QJsonArray { "c2" } } };
    const QJsonObject online { { "id", "p2" }, { "label", "Teleconsulta" }, { "category_id", "c1" },
        { "is_online", true } };
    const QJsonObject base { { "id", 9 }, { "professional_name", "Dra. Ana Souza" }, { "service", "Limpeza de pele" },
        { "starts_at", "2030-03-04T17:00:00Z" }, { "ends_at", "2030-03-04T17:30:00Z" } };
    struct Case
    {
        const char* name;
        QJsonObject extra;
        std::optional<QString> typeId;
        std::optional<QString> viaId;
        bool telemedicine;
    };
    // A pending category found in the catalogue replaces the service's levels entirely: c2 gives
    // c1 with c2 below it, while c1 leaves viaId empty although the service itself has c2. The
    // unknown c9 changes nothing.
    const std::vector<Case> cases {
        { "the service's own levels", {}, QStringLiteral("c1"), QStringLiteral("c2"), false },
        { "a pending subcategory under its parent", { { "pending_category_id", "c2" } }, QStringLiteral("c1"),
            QStringLiteral("c2"), false },
        { "a pending top-level category alone", { { "pending_category_id", "c1" } }, QStringLiteral("c1"), std::nullopt,
            false },
        { "a pending category gone from the catalogue keeps the service's levels", { { "pending_category_id", "c9" } },
            QStringLiteral("c1"), QStringLiteral("c2"), false },
        { "an empty video room is no telemedicine", { { "telemedicine", QJsonValue::Null } }, QStringLiteral("c1"),
            QStringLiteral("c2"), false },
        { "a video room is telemedicine", { { "telemedicine", QJsonObject { { "professional_url", "https://x" } } } },
            QStringLiteral("c1"), QStringLiteral("c2"), true },
        { "an online activity stored without a video room stays in person", { { "service", "Teleconsulta" } },
            QStringLiteral("c1"), std::nullopt, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppointmentFormInputs inputs = formModelTestInputs();
        inputs.procedureCategories = { top, sub };
        inputs.procedures = { procedure, online };
        QJsonObject stored = base;
        // insert() overwrites a key already there, which is how the last case swaps the service of
        // the base record for Teleconsulta.
        for (auto it = c.extra.begin(); it != c.extra.end(); ++it)
            stored.insert(it.key(), it.value());
        inputs.appointment = stored;
        AppointmentFormModel model(inputs, &owner);
        EXPECT_EQ(model.choice().typeId, c.typeId);
        EXPECT_EQ(model.choice().viaId, c.viaId);
        EXPECT_EQ(model.values().telemedicine, c.telemedicine);
        EXPECT_EQ(model.values().valueText, QString()) << "a record without a value gets no category price";
    }
}

// A zero length is accepted in two ways: the record is marked or linked as a further service, or
// it already starts and ends at the same moment with nothing said about being further.
TEST_F(AppointmentFormModelTest, OnlyAFurtherServiceOrAnInstantRecordMayLastZeroMinutes)
{
    const QJsonObject timed { { "id", 9 }, { "starts_at", "2030-03-04T17:00:00Z" },
        { "ends_at", "2030-03-04T17:30:00Z" } };
    const QJsonObject instant { { "id", 9 }, { "starts_at", "2030-03-04T17:00:00Z" },
        { "ends_at", "2030-03-04T17:00:00Z" } };
    struct Case
    {
        const char* name;
        QJsonObject base;
        QJsonObject extra;
        bool allowed;
    };
    // An explicit false for is_additional outweighs equal times, as the second case shows. A null
    // primary_appointment_id counts as no link, whereas 42 is enough even without the mark.
    const std::vector<Case> cases {
        { "start equal to end, no further-service mark", instant, {}, true },
        { "start equal to end but marked as not further", instant, { { "is_additional", false } }, false },
        { "a further service", timed, { { "is_additional", true } }, true },
        { "tied to a first service", timed, { { "primary_appointment_id", 42 } }, true },
        { "the first service of a visit, its link empty", timed,
            { { "primary_appointment_id", QJsonValue::Null }, { "is_additional", false } }, false },
        { "a timed record", timed, {}, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppointmentFormInputs inputs = formModelTestInputs();
        QJsonObject stored = c.base;
        for (auto it = c.extra.begin(); it != c.extra.end(); ++it)
            stored.insert(it.key(), it.value());
        inputs.appointment = stored;
        AppointmentFormModel model(inputs, &owner);
        EXPECT_EQ(model.values().allowsZeroDuration, c.allowed);
    }
}
