// The appointment form driven as a user would against the development service: pick the patient, the
// professional, the room, the activity and the time, watch the slot check, repeat the booking and send.

#include "core/api/appointment/appointment_api.h"
#include "core/api/network/network_api.h"
#include "core/async/while_alive.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/time/app_clock.h"
#include "core/time/clinic_clock.h"
#include "core/time/time_of_day.h"
#include "core/utils/app_select_option_model.h"
#include "core/widgets/dialogs/app_dialog.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_date_picker.h"
#include "core/widgets/fields/app_field_box.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/app_field_with_add_button.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/foundation/busy_button_icon.h"
#include "core/widgets/navigation/app_tab_bar.h"
#include "core/widgets/notices/app_notice_card.h"
#include "core/widgets/select/app_manage_dialog.h"
#include "core/widgets/select/app_manage_entry.h"
#include "core/widgets/select/app_select_field.h"
#include "core/widgets/select/app_select_search_menu.h"
#include "features/appointment_form/appointment_form_dialog.h"
#include "features/appointment_form/appointment_form_hooks.h"
#include "features/appointment_form/models/appointment_form_model.h"
#include "features/appointment_form/models/catalog_permission_hints.h"
#include "features/appointment_form/money/widgets/additional_services_section.h"
#include "features/appointment_form/money/widgets/appointment_money_panel.h"
#include "features/appointment_form/plan/plan_coverage_banner.h"
#include "features/appointment_form/plan/plan_tab.h"
#include "features/appointment_form/widgets/appointment_chip_row.h"
#include "features/appointment_form/widgets/availability_banner.h"
#include "features/appointment_form/widgets/occurrence_slot_picker_dialog.h"
#include "features/patients/patient_form_dialog.h"
#include "features/patients/patient_picker_field.h"

#include "answered.h"
#include "appointment_form_driver.h"
#include "keyboard_focus.h"
#include "manual_clock.h"
#include "patient_picker_driver.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QAbstractButton>
#include <QAction>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

#include <algorithm>
#include <chrono>

using namespace oravela;
using namespace oravela::tests;
using namespace std::chrono_literals;

namespace {

// Builds the catalogue the tests share: two bookable professionals, a receptionist off the agenda,
// two activities and two rooms. It is returned by value, so a test may change its own copy. The
// order matters, since several tests reach Dr. Bruno Lima as members[1], and the ids come back in
// the payloads and request paths that are checked later.
AppointmentFormInputs appointmentFormTestInputs()
{
    AppointmentFormInputs inputs;
    inputs.members = { QJsonObject { { "id", 1 }, { "name", "Dra. Ana Souza" } },
        QJsonObject { { "id", 2 }, { "name", "Dr. Bruno Lima" } },
        QJsonObject { { "id", 5 }, { "name", "Recepção" }, { "has_agenda", false } } };
    // Activity 103 carries both a room time of 60 minutes and a companion time of 40, the two
    // numbers the duration fields must show once it is chosen. Activity 101 has 30 minutes and no
    // companion time. Both sit in category c1, which has to exist in the categories below for its
    // name to show in the form.
    inputs.procedures = { QJsonObject { { "id", 101 }, { "name", "Consulta de avaliação" }, { "duration_minutes", 30 },
                              { "category_id", "c1" } },
        QJsonObject { { "id", 103 }, { "name", "Restauração em resina" }, { "duration_minutes", 60 },
            { "companion_duration_minutes", 40 }, { "category_id", "c1" } } };
    inputs.procedureCategories = { QJsonObject { { "id", "c1" }, { "name", "Odontologia" } } };
    // The second room's colour is sampled pixel by pixel in the day agenda test, so changing it
    // here means changing the expected value there too. The first room has none.
    inputs.roomObjects = { QJsonObject { { "id", 1 }, { "name", "Consultório 1" } },
        QJsonObject { { "id", 2 }, { "name", "Consultório 2" }, { "color", "#5A7A9B" } } };
    // The rooms are given twice: as plain names here and as objects with ids above. A test that
    // adds or removes a room has to decide which of the two lists it touches; the ampersand test
    // appends to both, while the missing choices test clears just this one.
    inputs.rooms = { QStringLiteral("Consultório 1"), QStringLiteral("Consultório 2") };
    // 4 March 2030 is a Monday. The expected weekly dates build on it: 11, 18 and 25 March, then 1
    // April.
    inputs.initialDate = QDate(2030, 3, 4);
    // The opening time differs from the 15:30 that the tests type, so a later check for 15:30
    // proves that the typed value was kept and not the one the form opened with.
    inputs.initialTime = QStringLiteral("14:00");
    return inputs;
}

// Both lists are present though empty. That is what makes the answer mean "free": an object
// without them counts as a failed check, as the test on unreadable answers shows.
QJsonObject freeSlotAnswer() { return QJsonObject { { "conflicts", QJsonArray() }, { "warnings", QJsonArray() } }; }

// The conflict names the same professional and room as the booking made by chooseBooking. Because
// the clash is in Consultório 1, the form has a reason to offer Consultório 2 as a way out, which
// the Tab and day agenda tests rely on.
QJsonObject busySlotAnswer()
{
    return QJsonObject { { "conflicts",
                             QJsonArray { QJsonObject { { "patient_name", "João Pedro" },
                                 { "professional_name", "Dra. Ana Souza" }, { "room", "Consultório 1" } } } },
        { "warnings", QJsonArray() } };
}

} // namespace

// Fixture for the form's tests. SetUp puts in a manual clock and a clinic at UTC-3, open() shows
// the form with a real send to the fake service, and closedWith records how the form ended. A test
// then drives the widgets, moves the clock with pause(), and reads what the service recorded.
class AppointmentFormTest : public ScreenTest
{
protected:
    // A part of the appointment form, by its object name.
    template <class T> static T* part(QWidget* form, const char* name)
    {
        // Yields null when the form has no child of that type and name. Many callers dereference
        // the result at once, so renaming an object in the form stops those tests abruptly instead
        // of giving a readable failure. The editing test uses the null on purpose, to show that no
        // repetition preview exists.
        return form->findChild<T*>(QLatin1String(name));
    }

    // The base set-up comes first because the scope and the service belong to it. The manual clock
    // replaces the application's before session() and before any form is opened, so the form's
    // waits follow the clock that pause() advances.
    void SetUp() override
    {
        ScreenTest::SetUp();
        scope().overrideWithValue<AppClock>(appClockProvider, clock);
        session();
        // The clinic is 180 minutes behind UTC, so 15:30 typed in the form becomes 18:30Z in a
        // payload, and a stored 12:00Z shows as 09:00.
        readProvider(clinicClockProvider).setOffsetMinutes(-180);
    }

    void TearDown() override
    {
        // A form left open still waits on its answer: close it so nothing outlives the test.
        if (auto* dialog = visibleDialog<AppointmentFormDialog>()) {
            // The wait matters as much as the closing: the callback given in open() writes to
            // closedWith, a member of this fixture, so it has to run before the base class takes
            // the window down and the fixture goes away.
            dialog->forceReject();
            EXPECT_TRUE(waitUntil([&] { return closedWith.has_value(); }));
        }
        ScreenTest::TearDown();
    }

    // Shows the form over the test window and returns it once visible. The inputs are a copy the
    // form takes over. One form at a time is assumed, since the dialog is looked up by type and
    // closedWith holds a single result; a test that opens several closes each one and resets
    // closedWith in between.
    AppointmentFormDialog* open(AppointmentFormInputs inputs = appointmentFormTestInputs())
    {
        // The caller's send: the form closes only once it succeeded.
        AppointmentSave save = [](QJsonObject payload) -> QCoro::Task<> {
            // The payload is a by-value parameter and the lambda captures nothing, so the
            // coroutine owns what it needs while it is suspended on the request. A failure of the
            // request comes out of this await, and the form then stays open, as the failed save
            // test shows.
            co_await readProvider(appointmentApiProvider).createAppointment(payload);
        };
        // Waits for the dialog's result without blocking the test. The callback receives the
        // payload after a successful save, or nothing when the form was dismissed, and stores it
        // in closedWith either way.
        whileAlive(&window(), AppointmentFormDialog::show(&window(), std::move(inputs), std::move(save)),
            [this](const std::optional<QJsonObject>& payload) { closedWith = payload; });
        AppointmentFormDialog* dialog = nullptr;
        // An EXPECT is used because ASSERT needs a function returning void. When the form does not
        // appear the failure is recorded and null is returned, so the caller's next access to the
        // dialog is where the test stops.
        EXPECT_TRUE(waitUntil([&] { return (dialog = visibleDialog<AppointmentFormDialog>()) != nullptr; }));
        return dialog;
    }

    // Chooses a patient by part of the name. The picker's driver gets pause() as a callback so
    // that it can move the manual clock on during the search. An ASSERT in a helper leaves just
    // the helper: the test itself carries on after a failure here.
    void pickPatient(AppointmentFormDialog* dialog, const QString& name)
    {
        ASSERT_TRUE(
            choosePatientInPicker(part<PatientPickerField>(dialog, "appointmentPatient"), name, [this] { pause(); }));
    }

    // The professional, room, activity and time of the booking every test makes.
    static void chooseBooking(AppointmentFormDialog* dialog)
    {
        // The activity brings its own durations, 60 minutes in the room and 40 with the
        // professional, so no duration is typed. The time goes last and replaces the initial
        // 14:00. The clock is not advanced here, so a caller that needs the slot check has to call
        // pause() afterwards.
        ASSERT_TRUE(chooseOption(part<AppSelectField>(dialog, "appointmentProfessional"), "Dra. Ana Souza"));
        ASSERT_TRUE(chooseOption(part<AppSelectField>(dialog, "appointmentRoom"), "Consultório 1"));
        ASSERT_TRUE(chooseOption(part<AppSelectField>(dialog, "appointmentActivity"), "Restauração em resina"));
        retype(part<QLineEdit>(dialog, "appointmentTime"), QStringLiteral("15:30"));
    }

    // The whole booking, ready to send: Maria Aparecida with Dra. Ana Souza in Consultório 1 on 4
    // March 2030, 15:30 to 16:30 at the clinic. The single pause at the end comes after the last
    // change, so that one check can go out for the finished slot and not one for each field.
    void fillBooking(AppointmentFormDialog* dialog)
    {
        pickPatient(dialog, QStringLiteral("Maria Aparecida"));
        chooseBooking(dialog);
        pause();
    }

    // The user stops typing: the checks waiting for the pause go out.
    void pause() { clock.advance(700ms); }

    // The series is checked after a pause that starts once the change reached the form, which on a busy
    // machine can be after the test's first pause, and one occurrence after another, which takes longer
    // than a single answer: the user keeps waiting, with more time than the default wait.
    template <typename Condition> bool waitPausing(Condition condition)
    {
        // Every poll first moves the manual clock 700 ms on and then looks. A timer started
        // between two polls is therefore reached by a following one, where a single pause() made
        // too early would leave the form waiting for good. Use waitUntil instead where a test has
        // to prove that no pause was needed.
        return waitUntil(
            [&] {
                pause();
                return condition();
            },
            std::chrono::seconds(30));
    }

    // The bookings the service received, oldest first. The availability checks go to a longer path
    // and are not among them, which is why a test can expect exactly one entry after dozens of
    // checks. Look at the size, or wait for the form to close, before calling front().
    std::vector<RecordedRequest> created() { return service().requestsTo("POST", "/v1/appointments"); }

    // Time stands still for the form until a test advances this clock.
    ManualClock clock;
    // Two levels with different meanings. The outer one is empty while the form is open and set
    // once it has closed; the inner one holds the payload after a save and is empty after a
    // dismissal. A test that opens a second form must reset it, or the next wait for closing
    // passes at once.
    std::optional<std::optional<QJsonObject>> closedWith;
};

// Follows a booking from end to end: the slot is found free, repeating it three times checks each
// date, and the payload that reaches the service is compared field by field with what was chosen
// on screen.
TEST_F(AppointmentFormTest, BookingAWeeklySeriesSendsTheCheckedPayload)
{
    // The answer is set before the form opens, so the very first check already gets it.
    service().replace("POST", "/v1/appointments/validate-availability", FakeAnswer::json(freeSlotAnswer()));
    AppointmentFormDialog* dialog = open();
    fillBooking(dialog);
    // Both numbers come from activity 103 and were typed by nobody: choosing the activity filled
    // them in.
    EXPECT_EQ(part<QLineEdit>(dialog, "appointmentDuration")->text(), QStringLiteral("60"));
    EXPECT_EQ(part<QLineEdit>(dialog, "appointmentProfessionalDuration")->text(), QStringLiteral("40"));
    ASSERT_TRUE(
        waitUntil([&] { return availabilityHeadline(dialog) == QStringLiteral("Sala disponível neste horário."); }));
    EXPECT_TRUE(dialog->findChild<QLabel*>(QStringLiteral("availabilityLineIcon"))) << "the free room's check mark";
    grabToPng(dialog, "appointment_form_room_free");

    // The series starts with four repetitions, as other tests see, so typing 3 is a real change
    // and shows that the count field is read.
    part<QCheckBox>(dialog, "appointmentRepeat")->click();
    retype(part<QLineEdit>(dialog, "appointmentRecurrenceCount"), QStringLiteral("3"));
    pause();
    // The heading follows the typed count directly, without an answer from the service. The status
    // of each row needs one, hence the pausing wait that follows.
    EXPECT_EQ(recurrenceHeading(dialog), QStringLiteral("3 agendamentos serão criados"));
    ASSERT_TRUE(waitPausing([&] { return recurrenceStatusTexts(dialog) == QStringList(3, QStringLiteral("Livre")); }));
    settleLayouts();
    grabToPng(dialog, QStringLiteral("appointment_form_general"));

    ASSERT_TRUE(click(dialog, QStringLiteral("Agendar")));
    // The form closes after its send succeeded, so once this wait ends the request has been
    // recorded and can be read.
    ASSERT_TRUE(waitUntil([&] { return closedWith.has_value(); }));
    // This has to stop the test when it fails, because front() on an empty vector is undefined.
    ASSERT_EQ(created().size(), 1u);
    const QJsonObject sent = created().front().json().toObject();
    // What the form hands back to its caller is the very payload that was posted, nothing added or
    // dropped on the way.
    EXPECT_EQ(sent, closedWith->value_or(QJsonObject()));
    EXPECT_EQ(sent.value("professional_name"), "Dra. Ana Souza");
    EXPECT_EQ(sent.value("professional_user_id"), 1);
    EXPECT_EQ(sent.value("room"), "Consultório 1");
    EXPECT_EQ(sent.value("service"), "Restauração em resina");
    // 15:30 at UTC-3 is 18:30Z, and the 60 minutes in the room give the end at 19:30Z. The 40
    // minutes with the professional travel in a field of their own and do not shorten the
    // appointment.
    EXPECT_EQ(sent.value("starts_at"), "2030-03-04T18:30:00.000Z");
    EXPECT_EQ(sent.value("ends_at"), "2030-03-04T19:30:00.000Z");
    EXPECT_EQ(sent.value("professional_duration_minutes"), 40);
    EXPECT_EQ(sent.value("recurrence"), "weekly");
    // The list includes the first date. A weekly step adds seven days each time, from 4 to 11 to
    // 18 March, at an unchanged hour since the clinic's offset is fixed.
    EXPECT_EQ(sent.value("occurrences"),
        (QJsonArray { "2030-03-04T18:30:00.000Z", "2030-03-11T18:30:00.000Z", "2030-03-18T18:30:00.000Z" }));
    // The override key is absent, not false, when the slot was found free.
    EXPECT_FALSE(sent.contains("ignore_conflicts"));
    // Each occurrence was asked about with the booking's professional and room.
    const auto checks = service().requestsTo("POST", "/v1/appointments/validate-availability");
    // Any check may match, since the number and the order of the requests are not part of what is
    // tested. Looking for the third date shows that the check went beyond the first occurrence. In
    // the body the professional's id is a number while the room's id is text.
    EXPECT_TRUE(std::any_of(checks.begin(), checks.end(), [](const RecordedRequest& r) {
        const QJsonObject body = r.json().toObject();
        return body.value("starts_at") == "2030-03-18T18:30:00.000Z" && body.value("professional_user_id") == 1
            && body.value("room_id") == "1";
    }));
}

// A clash does not forbid the booking. The form asks, a "no" leaves everything as it was, and a
// "yes" sends the booking with the override and a record of what was confirmed.
TEST_F(AppointmentFormTest, ABusySlotAsksFirstAndGoingBackKeepsTheForm)
{
    service().replace("POST", "/v1/appointments/validate-availability", FakeAnswer::json(busySlotAnswer()));
    AppointmentFormDialog* dialog = open();
    fillBooking(dialog);
    // The comparison stops after the patient's name, so the test does not depend on whatever the
    // headline adds about the conflict.
    ASSERT_TRUE(waitUntil([&] {
        return availabilityHeadline(dialog).startsWith(
            QStringLiteral("Este horário já está ocupado \u00b7 Conflito: João Pedro"));
    }));
    // A taken slot wears the busy calendar; its way out, the free one.
    const auto* banner = part<AvailabilityBanner>(dialog, "availabilityBanner");
    // The icon is compared by the name kept in a widget property, which is steadier than comparing
    // drawn pixels.
    EXPECT_EQ(banner->findChild<QLabel*>(QStringLiteral("collapsibleBannerIcon"))->property("iconName"),
        QStringLiteral("event_busy"));
    EXPECT_FALSE(banner->findChild<QPushButton*>(QStringLiteral("availabilityDayAgenda"))->icon().isNull());
    // Above the tabs it follows the plan's coverage banner.
    const QList<QList<QWidget*>> rows = dialog->fields()->rows();
    // Gives the index of the grid row holding a widget. When no row holds it the result is
    // rows.size(), one past the last row, so a missing widget sorts behind all the others.
    const auto rowOf = [&rows](const QWidget* widget) {
        return std::ranges::find_if(rows, [widget](const QList<QWidget*>& row) { return row.contains(widget); })
            - rows.begin();
    };
    // The grid knows the container of the banners, not each banner, so the row is looked up for
    // the parent. The order inside the container is then compared through its layout.
    QWidget* banners = banner->parentWidget();
    EXPECT_EQ(banners->objectName(), QStringLiteral("bannersAboveTabs"));
    EXPECT_LT(rowOf(banners), rowOf(part<QWidget>(dialog, "appointmentTabs")));
    EXPECT_LT(banners->layout()->indexOf(dialog->findChild<PlanCoverageBanner*>()), banners->layout()->indexOf(banner));
    settleLayouts();
    grabToPng(dialog, QStringLiteral("appointment_form_conflict"));

    // Queues the reply to the next confirmation, so no dialog has to be clicked. The reply must be
    // queued before the click that asks the question.
    answers().answerNext(confirmDialogKey, false);
    ASSERT_TRUE(click(dialog, QStringLiteral("Agendar")));
    // Gives queued work a chance to run, so that a booking sent by mistake would already be
    // recorded when the next lines look for it.
    QCoreApplication::processEvents();
    EXPECT_TRUE(visibleDialog<AppointmentFormDialog>());
    EXPECT_TRUE(created().empty());
    EXPECT_EQ(part<QLineEdit>(dialog, "appointmentTime")->text(), QStringLiteral("15:30"));

    // The same form is sent a second time without any change, which proves that turning back did
    // not leave it stuck in its saving state.
    answers().answerNext(confirmDialogKey, true);
    ASSERT_TRUE(click(dialog, QStringLiteral("Agendar")));
    ASSERT_TRUE(waitUntil([&] { return closedWith.has_value(); }));
    const QJsonObject sent = created().front().json().toObject();
    // The busy answer has one conflict and no warnings, so the single entry in the confirmed list
    // stands for the conflict that the user accepted.
    EXPECT_TRUE(sent.value("ignore_conflicts").toBool());
    EXPECT_EQ(sent.value("confirmed_warnings").toArray().size(), 1);
}

// A warning is an issue wherever the slot's verdict is shown: in the banner over the slot and on each
// repetition; booking over it asks first and carries the warning that was seen.
// The banner's ways out, drawn after each check, come where the banner stands for Tab: above the tabs.
TEST_F(AppointmentFormTest, TabReachesTheBannersWaysOutWhereTheBannerStands)
{
    // A busy slot is needed here because the buttons looked for below are the ones offered for a
    // taken slot: the day agenda and the other room.
    service().replace("POST", "/v1/appointments/validate-availability", FakeAnswer::json(busySlotAnswer()));
    AppointmentFormDialog* dialog = open();
    fillBooking(dialog);
    ASSERT_TRUE(waitUntil(
        [&] { return availabilityHeadline(dialog).startsWith(QStringLiteral("Este horário já está ocupado")); }));
    // The banner's parts of an earlier check may linger until deleted: the one shown counts.
    const auto shownPart = [dialog](const char* name) -> QPushButton* {
        // Visibility is judged relative to the dialog, so a button counts as shown when nothing
        // between it and the dialog hides it. Taking the first match by name alone could return a
        // button from a check that has already been replaced.
        for (QPushButton* candidate : dialog->findChildren<QPushButton*>(QLatin1String(name)))
            if (candidate->isVisibleTo(dialog))
                return candidate;
        return nullptr;
    };
    QPushButton* dayAgenda = shownPart("availabilityDayAgenda");
    ASSERT_NE(dayAgenda, nullptr);
    // The chain is read after the banner was drawn, because the buttons did not exist when the
    // form was built. A list taken earlier would not hold them.
    const QList<QWidget*> stops = tabChain(dialog);
    const auto at = [&stops](const QWidget* target) { return tabIndexOf(stops, target); };
    // A widget outside the chain has a negative index, which would also be smaller than the index
    // of the tabs. This line rules that out before the order is compared.
    ASSERT_GE(at(dayAgenda), 0);
    EXPECT_LT(at(dayAgenda), at(part<QWidget>(dialog, "appointmentTabs")));
    // The same holds for the chip of the other room. It exists because the conflict lies in the
    // chosen room and a second one is on offer.
    const QWidget* swap = shownPart("availabilityRoomSwap");
    ASSERT_NE(swap, nullptr);
    EXPECT_LT(at(swap), at(part<QWidget>(dialog, "appointmentTabs")));
}

// Unlike a conflict, a warning comes with an empty conflict list. It must still be visible before
// booking, on the slot and on each date of the series, and the text that was seen goes along with
// the booking.
TEST_F(AppointmentFormTest, AWarningShowsInTheBannerAndOnEveryRepetition)
{
    // The warning has a message and no type, so the form has to show it from its text alone.
    service().replace("POST", "/v1/appointments/validate-availability",
        FakeAnswer::json(QJsonObject { { "conflicts", QJsonArray() },
            { "warnings", QJsonArray { QJsonObject { { "message", "Fora do expediente" } } } } }));
    AppointmentFormDialog* dialog = open();
    fillBooking(dialog);
    ASSERT_TRUE(waitUntil([&] {
        return availabilityHeadline(dialog) == QString::fromUtf8("Atenção neste horário · Fora do expediente");
    }));
    // A warning wears a different mark from a taken slot, which shows event_busy.
    EXPECT_EQ(part<AvailabilityBanner>(dialog, "availabilityBanner")
                  ->findChild<QLabel*>(QStringLiteral("collapsibleBannerIcon"))
                  ->property("iconName"),
        QStringLiteral("warning"));
    // The count is left at its default, hence four rows with the same status below.
    part<QCheckBox>(dialog, "appointmentRepeat")->click();
    ASSERT_TRUE(
        waitPausing([&] { return recurrenceStatusTexts(dialog) == QStringList(4, QString::fromUtf8("Atenção")); }));
    settleLayouts();
    dialog->scrollArea()->ensureWidgetVisible(part<QWidget>(dialog, "recurrencePreview"));
    grabToPng(dialog, QStringLiteral("appointment_form_warned_repetitions"));

    answers().answerNext(confirmDialogKey, true);
    ASSERT_TRUE(click(dialog, QStringLiteral("Agendar")));
    ASSERT_TRUE(waitUntil([&] { return closedWith.has_value(); }));
    const QJsonObject sent = created().front().json().toObject();
    // The message travels word for word, so the service can tell which warning the user accepted.
    EXPECT_EQ(sent.value("confirmed_warnings"), QJsonArray { "Fora do expediente" });
    // The override is set for a warning as well, not just for a conflict.
    EXPECT_EQ(sent.value("ignore_conflicts"), true);
}

// The professional is typed for: the field searches its names from the first, each under its display name with
// its photo or initials, and keeps the stored name as the booking's professional; a name it lacks is taken as typed.
TEST_F(AppointmentFormTest, TheProfessionalIsSearchedByDisplayNameWithAvatars)
{
    AppointmentFormInputs inputs = appointmentFormTestInputs();
    // The display name and the stored name differ on purpose. Had they been equal, the test could
    // not tell which of them is searched and shown and which ends up in the booking.
    inputs.members[1] = QJsonObject { { "id", 2 }, { "name", "Dr. Bruno Lima" }, { "display_name", "Dr. Bruno" },
        { "avatar_url", "https://cdn.example.com/bruno.png" } };
    AppointmentFormDialog* dialog = open(inputs);
    auto* field = part<AppSelectField>(dialog, "appointmentProfessional");
    ASSERT_TRUE(field->isSearchable());
    field->open();
    AppSelectSearchMenu* menu = nullptr;
    ASSERT_TRUE(waitUntil([&menu] { return (menu = visibleDialog<AppSelectSearchMenu>()) != nullptr; }));
    // The box is checked first because the key clicks below need a widget to go to.
    ASSERT_TRUE(menu->searchBox());
    // Typed in lower case and cut short, so the match has to ignore case and accept part of a
    // name.
    QTest::keyClicks(menu->searchBox(), QStringLiteral("brun"));
    const QAbstractItemModel* rows = menu->list()->model();
    // Filtering may take a moment, so the test waits for the list to shrink to the one match
    // before reading its row.
    ASSERT_TRUE(waitUntil([rows] { return rows->rowCount() == 1; }));
    const QModelIndex bruno = rows->index(0, 0);
    EXPECT_EQ(bruno.data().toString(), QStringLiteral("Dr. Bruno"));
    EXPECT_TRUE(bruno.data(AppSelectOptionModel::ShowAvatarRole).toBool());
    EXPECT_EQ(bruno.data(AppSelectOptionModel::AvatarUrlRole).toString(), u"https://cdn.example.com/bruno.png");
    // Return takes the match left in the list; no row has to be selected first.
    QTest::keyClick(menu->searchBox(), Qt::Key_Return);
    // The list said "Dr. Bruno", yet the field's value is the full stored name. The booking is
    // made under that one.
    ASSERT_TRUE(waitUntil([&] { return field->value() == QStringLiteral("Dr. Bruno Lima"); }));
    EXPECT_EQ(dialog->model().values().professionalName, QStringLiteral("Dr. Bruno Lima"));
    // The model keeps the id as text, although the member carries it as the number 2.
    EXPECT_EQ(dialog->model().values().professionalUserId, QStringLiteral("2"));
    settleLayouts();
    grabToPng(dialog, QStringLiteral("appointment_form_professional_avatar"));

    // A name outside the list is taken as typed: the booking keeps it, without a user.
    field->open();
    // The pointer is reused for the second opening. The first menu closed when its choice was
    // taken, so the one found now is the new one.
    ASSERT_TRUE(waitUntil([&menu] { return (menu = visibleDialog<AppSelectSearchMenu>()) != nullptr; }));
    // The blanks around the name are deliberate: the value expected below has none, so the field
    // must trim what was typed.
    QTest::keyClicks(menu->searchBox(), QStringLiteral(" Dra. Paula Externa "));
    // With no match left, Return has nothing to pick and takes the text instead. Pressing it
    // before the filter ran could still choose a listed professional.
    ASSERT_TRUE(waitUntil([menu] { return menu->list()->model()->rowCount() == 0; }));
    QTest::keyClick(menu->searchBox(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return field->value() == QStringLiteral("Dra. Paula Externa"); }));
    EXPECT_EQ(dialog->model().values().professionalName, QStringLiteral("Dra. Paula Externa"));
    // The user id of the earlier choice has to go too. Keeping 2 here would book Dr. Bruno's
    // agenda under another person's name.
    EXPECT_FALSE(dialog->model().values().professionalUserId.has_value());
    EXPECT_EQ(field->searchableBox()->valueText(), QStringLiteral("Dra. Paula Externa")) << "the field shows it";
}

// The form's width by the window it opens over, and where its banners stand: above the tab bar, or under it at
// the top of the tab shown on compact windows, also once the window is narrowed under the open form.
TEST_F(AppointmentFormTest, TheFormsWidthAndBannersFollowTheWindow)
{
    // A warning is enough to make the banner visible, and it is the same for each window size in
    // the loop.
    service().replace("POST", "/v1/appointments/validate-availability",
        FakeAnswer::json(QJsonObject { { "conflicts", QJsonArray() },
            { "warnings", QJsonArray { QJsonObject { { "message", "Fora do expediente" } } } } }));
    // Both positions are mapped into the dialog's own coordinates, since the two widgets may have
    // different parents and their plain y values could not be compared.
    const auto bannerBelowTabs = [](AppointmentFormDialog* dialog) {
        const auto top = [dialog](QWidget* widget) { return widget->mapTo(dialog, QPoint()).y(); };
        return top(part<QWidget>(dialog, "availabilityBanner")) > top(part<QWidget>(dialog, "appointmentTabs"));
    };
    // One window size with the form width expected over it and whether the banner then stands
    // below the tab bar.
    struct Case
    {
        QSize window;
        int width;
        bool underTabs;
    };
    // The width does not simply grow with the window: 560 gives 536, which is 24 less than the
    // window, 800 gives 540, 1024 gives 960 and 1366 gives 1040. Of these sizes just the 560 one
    // counts as compact and puts the banner under the tabs.
    for (const Case& c : { Case { { 560, 820 }, 536, true }, Case { { 800, 760 }, 540, false },
             Case { { 1024, 700 }, 960, false }, Case { { 1366, 768 }, 1040, false } }) {
        SCOPED_TRACE(c.window.width());
        // The window gets its size before the form opens, so the form's first layout is already
        // the one being tested.
        window().resize(c.window);
        AppointmentFormInputs inputs = appointmentFormTestInputs();
        // The patient is given up front because picking one on a narrow window goes through
        // another dialog, which would get in the way of the widths measured here.
        inputs.initialPatient = QJsonObject { { "id", 1 }, { "full_name", "Maria Aparecida da Silva" } };
        AppointmentFormDialog* dialog = open(inputs);
        chooseBooking(dialog);
        pause();
        // On failure the message shows the headline and the number of checks sent, which tells a
        // check that was not made from one that was answered differently.
        ASSERT_TRUE(waitUntil([&] { return availabilityHeadline(dialog).contains(u"Fora do expediente"); }))
            << availabilityHeadline(dialog).toStdString()
            << service().requestsTo("POST", "/v1/appointments/validate-availability").size();
        settleLayouts();
        EXPECT_EQ(dialog->width(), c.width);
        EXPECT_TRUE(part<QWidget>(dialog, "availabilityBanner")->isVisible());
        EXPECT_EQ(bannerBelowTabs(dialog), c.underTabs);
        // Goes to the last tab and back to the first. The banner belongs to the slot and not to
        // one tab, so it has to remain visible on both, and the loop ends on the tab the form
        // opened with.
        for (int tab : { 2, 0 }) {
            part<AppTabBar>(dialog, "appointmentTabs")->setCurrentIndex(tab);
            settleLayouts();
            EXPECT_TRUE(part<QWidget>(dialog, "availabilityBanner")->isVisible()) << tab;
        }
        grabToPng(dialog, QStringLiteral("appointment_form_banners_%1").arg(c.window.width()));
        // One size is enough to cover a change under an open form: from 800 down to 560 the banner
        // moves below the tabs, and back at 800 it returns above them with the form at 540 again.
        if (c.window.width() == 800) {
            // Only a window on show tells of its resizes.
            window().show();
            window().resize(560, 760);
            settleLayouts();
            EXPECT_TRUE(waitUntil([&] { return bannerBelowTabs(dialog); }));
            EXPECT_TRUE(part<QWidget>(dialog, "availabilityBanner")->isVisible());
            window().resize(c.window);
            settleLayouts();
            // Position and width are awaited together, as a resize may settle them one after the
            // other.
            EXPECT_TRUE(waitUntil([&] { return !bannerBelowTabs(dialog) && dialog->width() == 540; }));
        }
        dialog->forceReject();
        ASSERT_TRUE(waitUntil([&] { return closedWith.has_value(); }));
        // Without the reset the next round's wait for closing would pass before its form had
        // closed.
        closedWith.reset();
    }
}

// The question over what the check found, as the user reads it: a warning mark by its title on a 520 px dialog,
// the count and the lines, the room-sharing hint in the warning colour and the closing note in a muted one;
// "Voltar e ajustar" leaves the form as it was.
TEST_F(AppointmentFormTest, TheQuestionOverTheProblemsFoundShowsHintAndNoteInTheirColours)
{
    // One conflict and one warning together, so the question has to count both kinds: two
    // problems. The conflict belongs to another professional in the same room, which is what
    // brings up the hint about sharing it.
    service().replace("POST", "/v1/appointments/validate-availability",
        FakeAnswer::json(
            QJsonObject { { "conflicts",
                              QJsonArray { QJsonObject { { "patient_name", "João Pedro" },
                                  { "professional_name", "Dr. Bruno Lima" }, { "room", "Consultório 1" } } } },
                { "warnings", QJsonArray { QJsonObject { { "message", "Fora do expediente" } } } } }));
    AppointmentFormDialog* form = open();
    fillBooking(form);
    ASSERT_TRUE(waitUntil([&] { return availabilityHeadline(form).contains(QStringLiteral("João Pedro")); }));
    // No reply is queued for this confirmation, so the real dialog appears and can be looked at.
    ASSERT_TRUE(click(form, QStringLiteral("Agendar")));
    AppDialog* question = nullptr;
    // The question is a window of its own, found among the top-level widgets by its object name.
    // Hidden ones are passed over.
    ASSERT_TRUE(waitUntil([&] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == u"confirmDialog" && top->isVisible())
                question = qobject_cast<AppDialog*>(top);
        return question != nullptr;
    }));
    settleLayouts();
    grabToPng(question, QStringLiteral("appointment_form_problems_question"));
    EXPECT_EQ(question->width(), 520);
    EXPECT_EQ(question->findChild<AppDialogTitle*>()->text(), QStringLiteral("Tem certeza que deseja continuar?"));
    const QString body = question->findChild<QLabel*>(QStringLiteral("confirmMessage"))->text();
    // The count in the first line is the number of bullets: the conflict and then the warning.
    EXPECT_TRUE(body.startsWith(QString::fromUtf8("O sistema encontrou 2 problemas neste horário:\n• ")));
    EXPECT_TRUE(body.contains(QString::fromUtf8("\n• Fora do expediente")));
    QStringList notes;
    QList<QColor> colours;
    for (QLabel* note : question->findChildren<QLabel*>(QStringLiteral("confirmNote"))) {
        notes.append(note->text());
        // The label is grabbed through the dialog, at its mapped position, so its text is drawn
        // over the dialog's real background.
        const QImage image = question->grab(QRect(note->mapTo(question, QPoint()), note->size())).toImage();
        // The darkest pixel is the colour the text is drawn in.
        QColor darkest = Qt::white;
        // Smoothing mixes the edges of the letters with the light background, so an average colour
        // would say little. The darkest pixel lies inside a stroke. Pixels that are mostly
        // transparent are skipped, since their colour values mean nothing, and a picture without
        // any text would leave the result white.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y).alpha() > 200 && image.pixelColor(x, y).lightness() < darkest.lightness())
                    darkest = image.pixelColor(x, y);
        colours.append(darkest);
    }
    // Must stop the test on failure, as both lists are indexed below. The colours are filled in
    // the same loop and so have the same length.
    ASSERT_EQ(notes.size(), 2);
    EXPECT_TRUE(notes[0].startsWith(QString::fromUtf8("Sala dividida com outro profissional")));
    EXPECT_EQ(notes[1],
        QString::fromUtf8("Você pode agendar assim mesmo. A confirmação fica registrada na auditoria, com o aviso que "
                          "foi ignorado."));
    // Adds up the differences of the three channels. Ten off in each gives 30 and still counts as
    // near, fifteen off in each gives 45 and does not. The margin absorbs the smoothing of the
    // text.
    const auto near = [](const QColor& a, const QColor& b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) < 40;
    };
    // The order of the notes matters: the hint comes first, in the warning colour, and the closing
    // note second, in the muted one.
    EXPECT_TRUE(near(colours[0], AppNoticeCard::kindColor(AppNoticeType::warning))) << colours[0].name().toStdString();
    EXPECT_TRUE(near(colours[1], appColors().inkMuted)) << colours[1].name().toStdString();

    ASSERT_TRUE(click(question, QStringLiteral("Voltar e ajustar")));
    ASSERT_TRUE(waitUntil([&] { return !question->isVisible(); }));
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(created().empty());
    EXPECT_EQ(part<QLineEdit>(form, "appointmentTime")->text(), QStringLiteral("15:30"));
}

// When the service cannot answer, the form has to say so. Showing such a slot as free would invite
// a booking that nobody checked, and the same goes for each date of a series.
TEST_F(AppointmentFormTest, AFailedCheckIsNeverShownAsFree)
{
    // Replies with status 500 to each check, for the main slot as well as for the repetitions.
    service().replace("POST", "/v1/appointments/validate-availability",
        FakeAnswer::json(QJsonObject { { "message", "Indisponível" } }, 500));
    AppointmentFormDialog* dialog = open();
    fillBooking(dialog);
    // Turning on the repetition adds four dates, each checked on its own, so four statuses have to
    // report the failure.
    part<QCheckBox>(dialog, "appointmentRepeat")->click();
    ASSERT_TRUE(waitPausing([&] {
        return availabilityHeadline(dialog)
            == QStringLiteral("Não foi possível verificar a disponibilidade deste horário.");
    }));
    ASSERT_TRUE(
        waitPausing([&] { return recurrenceStatusTexts(dialog) == QStringList(4, QStringLiteral("Não verificado")); }));

    // Booking it anyway takes a yes, and the booking carries no conflict override.
    answers().answerNext(confirmDialogKey, false);
    ASSERT_TRUE(click(dialog, QStringLiteral("Agendar")));
    QCoreApplication::processEvents();
    EXPECT_TRUE(created().empty());
    // A yes to an unchecked slot is not a yes to a conflict, since none was seen.
    answers().answerNext(confirmDialogKey, true);
    ASSERT_TRUE(click(dialog, QStringLiteral("Agendar")));
    ASSERT_TRUE(waitUntil([&] { return closedWith.has_value(); }));
    // The key is missing altogether, so the service is still free to refuse the booking if the
    // slot turns out to be taken.
    EXPECT_FALSE(created().front().json().toObject().contains("ignore_conflicts"));
}

// An answer the form cannot read says nothing about the slot: it is a failed check, never "free".
TEST_F(AppointmentFormTest, AnUnreadableAnswerIsAFailedCheckToo)
{
    AppointmentFormDialog* dialog = open();
    fillBooking(dialog);
    // Three shapes that parse as JSON but do not tell whether the slot is free: no keys at all, a
    // key the form does not know, and a conflict list that is text and not an array.
    const QList<QJsonObject> answers { QJsonObject {}, QJsonObject { { "available", false } },
        QJsonObject { { "conflicts", "none" } } };
    QString time = QStringLiteral("15:00");
    for (const QJsonObject& answer : answers) {
        service().replace("POST", "/v1/appointments/validate-availability", FakeAnswer::json(answer));
        // The time alternates so that each answer is asked for by a real change. After the 15:30
        // of the booking come 16:00, 15:00 and 16:00 again; retyping an unchanged time might not
        // lead to a new check.
        time = time == u"15:00" ? QStringLiteral("16:00") : QStringLiteral("15:00");
        retype(part<QLineEdit>(dialog, "appointmentTime"), time);
        ASSERT_TRUE(waitPausing([&] { return dialog->model().availability().status() == AvailabilityStatus::failed; }))
            << QJsonDocument(answer).toJson().toStdString();
    }
}

// The time field takes no impossible time: "29:12" typed key by key never shows, and nothing is checked
// or booked for it.
TEST_F(AppointmentFormTest, TheTimeFieldRefusesAnImpossibleTime)
{
    AppointmentFormDialog* dialog = open();
    fillBooking(dialog);
    auto* time = part<QLineEdit>(dialog, "appointmentTime");
    // The driver enters the text key by key, so the field may refuse a single digit on the way
    // instead of rejecting the whole at the end.
    retype(time, QStringLiteral("29:12"));
    EXPECT_NE(time->text(), QStringLiteral("29:12"));
    // Either outcome is accepted: what remains is a valid time, or the frame says that it is not.
    // What must not happen is an invalid time standing there without a word.
    EXPECT_TRUE(parseTimeOfDay(time->text()) || fieldFrameOf(time)->errorText() == u"Informe um horário válido.")
        << time->text().toStdString();
    // The last minute of the day is still valid, so the refusal must not reach too far, and the
    // message of the earlier attempt has to disappear.
    retype(time, QStringLiteral("23:59"));
    EXPECT_EQ(time->text(), QStringLiteral("23:59"));
    EXPECT_TRUE(fieldFrameOf(time)->errorText().isEmpty());
}

// The date and time are typed or picked: the calendar offers a year back and two years ahead of the clinic's
// today, and what is picked goes into the field as if typed.
TEST_F(AppointmentFormTest, TheCalendarAndTheClockFillTheDateAndTime)
{
    AppointmentFormDialog* dialog = open();
    fillBooking(dialog);
    auto* date = part<QLineEdit>(dialog, "appointmentDate");
    auto* time = part<QLineEdit>(dialog, "appointmentTime");
    // The buttons are actions that belong to the line edits, so each is looked up below its own
    // field. Triggering one does the same as clicking it.
    auto* calendar = date->findChild<QAction*>(QStringLiteral("appointmentDateCalendar"));
    auto* clock = time->findChild<QAction*>(QStringLiteral("appointmentTimeClock"));
    ASSERT_TRUE(calendar && clock);
    EXPECT_EQ(calendar->toolTip(), QString::fromUtf8("Abrir calendário"));
    EXPECT_EQ(clock->toolTip(), QString::fromUtf8("Abrir relógio"));

    calendar->trigger();
    QCalendarWidget* shown = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        // The form is itself a dialog, so it is passed along to be left out of the search; what
        // remains is the picker.
        auto* picker = visibleDialog<AppDialog>({ dialog });
        return picker && (shown = picker->findChild<QCalendarWidget*>()) != nullptr;
    }));
    const QDate today = readProvider(clinicClockProvider).today();
    // The limits count from the clinic's day, not from the date in the form. With the clock on 1
    // January 2026, for example, the last day offered would be 1 January 2028, which is 730 days
    // on.
    EXPECT_EQ(shown->minimumDate(), today.addDays(-365));
    EXPECT_EQ(shown->maximumDate(), today.addDays(730));
    EXPECT_EQ(shown->selectedDate(), shown->maximumDate()) << "the form's day (2030) lies past the last one offered";
    // Closes the calendar without choosing. The date field must be free for the queued answer used
    // next, so the test waits until the picker has gone.
    shown->window()->close();
    ASSERT_TRUE(waitUntil([dialog] { return visibleDialog<AppDialog>({ dialog }) == nullptr; }));

    // Forgets the checks made for the original slot, so that the last request read further down
    // was caused by the picked date or time.
    service().clearRequests();
    // From here on the pickers get their answers from the queue and no calendar has to be
    // operated. The day and the time are two separate questions, each with its own key.
    answers().answerNext(datePickerKey, QDate(2027, 1, 20));
    calendar->trigger();
    ASSERT_TRUE(waitUntil([&] { return date->text() == u"20/01/2027"; }));
    answers().answerNext(timePickerKey, QTime(10, 15));
    clock->trigger();
    ASSERT_TRUE(waitUntil([&] { return time->text() == u"10:15"; }));
    // 10:15 at the clinic (UTC-3) on the picked day is what the availability check asks about.
    ASSERT_TRUE(waitPausing([&] {
        // The date and the time change one after the other, so a check for the new day with the
        // old time may come first. The loop keeps looking at the latest request until both have
        // arrived. The empty test comes first because back() needs an element.
        const auto checks = service().requestsTo("POST", "/v1/appointments/validate-availability");
        return !checks.empty() && checks.back().json().toObject().value("starts_at") == "2027-01-20T13:15:00.000Z";
    }));
}

// Two checks are under way and the older one is answered last. The form must go by the slot it
// shows now, not by the answer that arrived most recently.
TEST_F(AppointmentFormTest, AnAnswerForAnEarlierSlotIsDropped)
{
    // Answers by the slot asked about. 15:30, which is 18:30Z, is busy and takes three seconds;
    // any other time is free and answered at once. The delay is what turns the order of the
    // answers round.
    service().replace("POST", "/v1/appointments/validate-availability", [](const RecordedRequest& request) {
        const bool early = request.json().toObject().value("starts_at") == "2030-03-04T18:30:00.000Z";
        // The earlier slot's answer comes last.
        return early ? FakeAnswer::json(busySlotAnswer()).after(3s) : FakeAnswer::json(freeSlotAnswer());
    });
    AppointmentFormDialog* dialog = open();
    // Ends with a pause, so the check for 15:30 is already on its way when the time is changed to
    // 16:30.
    fillBooking(dialog);
    retype(part<QLineEdit>(dialog, "appointmentTime"), QStringLiteral("16:30"));
    ASSERT_TRUE(
        waitPausing([&] { return availabilityHeadline(dialog) == QStringLiteral("Sala disponível neste horário."); }));
    const QString checks = QStringLiteral("/v1/appointments/validate-availability");
    // Waiting for all the answers is the heart of the test. Without it the last comparison would
    // run before the late "busy" had come and would prove nothing.
    ASSERT_TRUE(waitUntilAllAnswered(service(), "POST", checks)) << "the earlier slot's answer came";
    EXPECT_EQ(availabilityHeadline(dialog), QStringLiteral("Sala disponível neste horário."));
}

// A booking that the service refuses must not cost the user the work of typing it: the form stays
// open with its fields filled, ready for another try.
TEST_F(AppointmentFormTest, AFailedSaveKeepsEveryField)
{
    service().replace("POST", "/v1/appointments/validate-availability", FakeAnswer::json(freeSlotAnswer()));
    // The check succeeds and just the booking fails, with 503, so what is seen here is caused by
    // the save alone.
    service().replace(
        "POST", "/v1/appointments", FakeAnswer::json(QJsonObject { { "message", "Serviço fora do ar" } }, 503));
    AppointmentFormDialog* dialog = open();
    fillBooking(dialog);
    ASSERT_TRUE(
        waitUntil([&] { return availabilityHeadline(dialog) == QStringLiteral("Sala disponível neste horário."); }));
    ASSERT_TRUE(click(dialog, QStringLiteral("Agendar")));
    auto* save = dialog->findChild<SaveAction*>();
    ASSERT_NE(save, nullptr);
    // First wait until the request was sent, then until the saving ended. In the other order the
    // second wait could pass before the saving had even begun.
    ASSERT_TRUE(waitUntil([&] { return !created().empty(); }));
    ASSERT_TRUE(waitUntil([&] { return !save->isSaving(); }));
    EXPECT_TRUE(visibleDialog<AppointmentFormDialog>());
    // An empty outer value means that the caller was told nothing: neither a payload nor a
    // dismissal.
    EXPECT_FALSE(closedWith.has_value());
    EXPECT_EQ(
        part<AppSelectField>(dialog, "appointmentProfessional")->value().toString(), QStringLiteral("Dra. Ana Souza"));
    EXPECT_EQ(part<QLineEdit>(dialog, "appointmentTime")->text(), QStringLiteral("15:30"));
    // The picker still holds the full stored name, not the shorter text that was typed to find it.
    EXPECT_EQ(part<PatientPickerField>(dialog, "appointmentPatient")->patient()->value("full_name"),
        "Maria Aparecida da Silva");
}

// Gaps are reported one step at a time, the patient first and then the professional and the
// activity together, and each attempt leaves the form open.
TEST_F(AppointmentFormTest, MissingChoicesAreNamedAndNothingCloses)
{
    AppointmentFormInputs inputs = appointmentFormTestInputs();
    // No room offered, so none is chosen by default.
    inputs.rooms.clear();
    AppointmentFormDialog* dialog = open(inputs);
    ASSERT_TRUE(click(dialog, QStringLiteral("Agendar")));
    // A notice may be recorded in the general list or be drawn on the dialog itself. Looking in
    // both keeps the test independent of where it is shown.
    const auto noticed
        = [&](const QString& text) { return notices().contains(text) || noticesOn(*dialog).contains(text); };
    EXPECT_TRUE(waitUntil([&] { return noticed(QStringLiteral("Selecione o paciente")); }));
    // The patient alone fills the first gap, so the next attempt has to name what is still
    // missing.
    pickPatient(dialog, QStringLiteral("Maria Aparecida"));
    ASSERT_TRUE(click(dialog, QStringLiteral("Agendar")));
    EXPECT_TRUE(waitUntil(
        [&] { return notices().contains(QStringLiteral("Escolha o profissional e a atividade do agendamento")); }));
    EXPECT_FALSE(closedWith.has_value());
    // No professional or registered room: nothing to check, and nothing shown as free.
    EXPECT_TRUE(service().requestsTo("POST", "/v1/appointments/validate-availability").empty());
    EXPECT_TRUE(availabilityHeadline(dialog).isEmpty());
}

// Opens an existing appointment instead of a new one. The fields come from the record, the
// repetition is not on offer, and a payload taken before any change holds none of the stored
// values.
TEST_F(AppointmentFormTest, EditingReadsTheRecordAndSendsNoSeriesKeys)
{
    service().replace("POST", "/v1/appointments/validate-availability", FakeAnswer::json(freeSlotAnswer()));
    AppointmentFormInputs inputs = appointmentFormTestInputs();
    // 12:00Z to 12:45Z is 09:00 to 09:45 at the clinic. The length of 45 minutes belongs to the
    // record and differs from the activity's 30, so the duration field has to be worked out from
    // the two times.
    inputs.appointment = QJsonObject { { "id", 77 }, { "patient_id", 3 }, { "patient_name", "Ana Beatriz Souza" },
        { "starts_at", "2030-03-05T12:00:00Z" }, { "ends_at", "2030-03-05T12:45:00Z" },
        { "professional_name", "Dr. Bruno Lima" }, { "professional_user_id", 2 }, { "room", "Consultório 2" },
        { "service", "consulta de avaliação" }, { "status", "confirmed" }, { "original_value_cents", 15000 },
        { "discount_cents", 5000 } };
    AppointmentFormDialog* dialog = open(inputs);
    EXPECT_EQ(part<QLineEdit>(dialog, "appointmentTime")->text(), QStringLiteral("09:00"));
    EXPECT_EQ(part<QLineEdit>(dialog, "appointmentDuration")->text(), QStringLiteral("45"));
    // The record stores the activity by name, in lower case, and the catalogue writes it with a
    // capital. The two are matched without regard to case, giving activity 101.
    EXPECT_EQ(part<AppSelectField>(dialog, "appointmentActivity")->value().toString(), QStringLiteral("101"));
    // The preview is not built at all for an edit, so the search by name finds nothing.
    EXPECT_EQ(part<QWidget>(dialog, "recurrencePreview"), nullptr);
    part<AppTabBar>(dialog, "appointmentTabs")->setCurrentIndex(1);
    // On another tab the main button reads "Concluído" and leads back to the first tab; it does
    // not save.
    EXPECT_TRUE(click(dialog, QStringLiteral("Concluído")));
    EXPECT_EQ(part<AppTabBar>(dialog, "appointmentTabs")->currentIndex(), 0);
    // Left alone, the edit writes nothing again: not even the price the form works out from the record.
    const QJsonObject payload = dialog->payload();
    EXPECT_FALSE(payload.contains("value_cents"));
    EXPECT_FALSE(payload.contains("status"));
    EXPECT_FALSE(payload.contains("services"));
    EXPECT_FALSE(payload.contains("recurrence"));
    ASSERT_TRUE(
        waitUntil([&] { return !service().requestsTo("POST", "/v1/appointments/validate-availability").empty(); }));
    const auto checks = service().requestsTo("POST", "/v1/appointments/validate-availability");
    // The check names the appointment being edited, as text, so that its own stored slot can be
    // left out of the search for clashes.
    EXPECT_EQ(checks.back().json().toObject().value("ignore_appointment_id"), "77");
    settleLayouts();
    grabToPng(dialog, QStringLiteral("appointment_form_edit"));
    part<AppTabBar>(dialog, "appointmentTabs")->setCurrentIndex(2);
    settleLayouts();
    grabToPng(dialog, QStringLiteral("appointment_form_financial"));
}

// An edit sends what the user changed; a moved time goes with its end, professional and room, so the slot
// the service checks is the one shown. A video visit the form stored opens as one.
TEST_F(AppointmentFormTest, AnEditSendsOnlyWhatChangedAndAMovedSlotWhole)
{
    service().replace("POST", "/v1/appointments/validate-availability", FakeAnswer::json(freeSlotAnswer()));
    AppointmentFormInputs inputs = appointmentFormTestInputs();
    // Stored as a confirmed video visit of 45 minutes. Status and video flag are set so the test
    // can see that they are not sent back when nobody touched them.
    inputs.appointment = QJsonObject { { "id", 77 }, { "patient_id", 3 }, { "patient_name", "Ana Beatriz Souza" },
        { "starts_at", "2030-03-05T12:00:00Z" }, { "ends_at", "2030-03-05T12:45:00Z" },
        { "professional_name", "Dr. Bruno Lima" }, { "professional_user_id", 2 }, { "room", "Consultório 2" },
        { "service", "consulta de avaliação" }, { "status", "confirmed" }, { "is_telemedicine", true } };
    AppointmentFormDialog* dialog = open(inputs);
    EXPECT_TRUE(part<QCheckBox>(dialog, "appointmentTelemedicine")->isChecked());

    auto* notes = part<QPlainTextEdit>(dialog, "appointmentNotes");
    // The keys go to the widget with the focus, so the notes get it first.
    notes->setFocus();
    type(notes, QStringLiteral("Chega mais cedo."));
    // Just one key may appear. Sending an unchanged value again could overwrite what someone else
    // has saved meanwhile.
    QJsonObject payload = dialog->payload();
    EXPECT_EQ(payload.keys(), QStringList { QStringLiteral("notes") });

    retype(part<QLineEdit>(dialog, "appointmentTime"), QStringLiteral("10:00"));
    // The payload is worked out anew on each call, so it has to be fetched again after the time
    // was changed.
    payload = dialog->payload();
    // 10:00 at the clinic is 13:00Z. The length stays at 45 minutes, so the end moves along to
    // 13:45Z although only the start was typed.
    EXPECT_EQ(payload.value("starts_at"), "2030-03-05T13:00:00.000Z");
    EXPECT_EQ(payload.value("ends_at"), "2030-03-05T13:45:00.000Z");
    EXPECT_EQ(payload.value("professional_name"), "Dr. Bruno Lima");
    EXPECT_EQ(payload.value("room"), "Consultório 2");
    // Moving the slot does not drag the rest of the record along: untouched fields stay out of the
    // payload.
    EXPECT_FALSE(payload.contains("status"));
    EXPECT_FALSE(payload.contains("is_telemedicine"));
}

// What the "Geral" tab says about itself: a video consultation's meaning, and for an edited appointment that
// each added activity becomes a visit of its own.
TEST_F(AppointmentFormTest, TheTelemedicineLineAndTheEditsNoteOnAddedActivities)
{
    const QString videoNote = QString::fromUtf8(
        "O paciente recebe um link, aceita o termo de consentimento e a consulta acontece por vídeo.");
    const QString editNote
        = QString::fromUtf8("Cada atividade somada aqui vira um agendamento logo depois deste, no mesmo dia.");
    // Walks up from the widget to the nearest scroll area around it and scrolls there, leaving 80
    // pixels above or below. It does nothing but settle the layouts when the name is unknown, as
    // the loop then has no starting point.
    const auto scrollTo = [](QWidget* form, const char* name) {
        QWidget* target = form->findChild<QWidget*>(QLatin1String(name));
        for (QWidget* up = target; up; up = up->parentWidget()) {
            if (auto* area = qobject_cast<QScrollArea*>(up)) {
                area->ensureWidgetVisible(target, 0, 80);
                break;
            }
        }
        settleLayouts();
    };
    AppointmentFormDialog* dialog = open();
    EXPECT_TRUE(shows(dialog, videoNote));
    scrollTo(dialog, "appointmentTelemedicineRow");
    EXPECT_EQ(part<QCheckBox>(dialog, "appointmentTelemedicine")->property("iconName"), QStringLiteral("videocam"));
    grabToPng(dialog, QStringLiteral("appointment_form_telemedicine"));
    // Adds a row for a second activity. The same click is made on the new appointment and on the
    // edited one, so the note's presence depends on the kind of form alone.
    ASSERT_TRUE(click(dialog, QStringLiteral("Adicionar outra atividade")));
    EXPECT_FALSE(shows(dialog, editNote)) << "a new appointment books its activities in one go";
    dialog->reject();
    ASSERT_TRUE(waitUntil([&] { return closedWith.has_value(); }));

    // The first form has closed, and its result has to be forgotten before the second one is
    // opened in the same test.
    closedWith.reset();
    service().replace("POST", "/v1/appointments/validate-availability", FakeAnswer::json(freeSlotAnswer()));
    AppointmentFormInputs inputs = appointmentFormTestInputs();
    inputs.appointment = QJsonObject { { "id", 77 }, { "patient_id", 3 }, { "patient_name", "Ana Beatriz Souza" },
        { "starts_at", "2030-03-05T12:00:00Z" }, { "ends_at", "2030-03-05T12:45:00Z" },
        { "professional_name", "Dr. Bruno Lima" }, { "professional_user_id", 2 }, { "room", "Consultório 2" },
        { "service", "consulta de avaliação" }, { "status", "confirmed" } };
    dialog = open(inputs);
    // The note is absent on an edit until a row exists, so it is tied to the added activity and
    // not to editing as such.
    EXPECT_FALSE(shows(dialog, editNote)) << "nothing added yet";
    ASSERT_TRUE(click(dialog, QStringLiteral("Adicionar outra atividade")));
    EXPECT_TRUE(shows(dialog, editNote));
    scrollTo(dialog, "additionalServicesEditNote");
    grabToPng(dialog, QStringLiteral("appointment_form_edit_added_activity"));
}

// The dates of a series are suggestions that can be changed one by one. This test deletes one,
// moves another and takes a third from the day agenda, then compares the posted list with the
// three changes.
TEST_F(AppointmentFormTest, EachOccurrenceCanBeDeletedMovedOrTakenFromTheDayAgenda)
{
    service().replace("POST", "/v1/appointments/validate-availability", FakeAnswer::json(freeSlotAnswer()));
    // The notice of a professional taken in the day agenda names them as the team reads them.
    AppointmentFormInputs inputs = appointmentFormTestInputs();
    // The notice further down uses this shorter name, while the booking itself keeps "Dr. Bruno
    // Lima".
    inputs.members[1].insert("display_name", "Bruno Lima");
    AppointmentFormDialog* dialog = open(inputs);
    fillBooking(dialog);
    part<QCheckBox>(dialog, "appointmentRepeat")->click();
    // Read straight after the click, with the clock standing still: the rows say that they are
    // being checked before any answer can have come.
    EXPECT_EQ(recurrenceStatusTexts(dialog), QStringList(4, QStringLiteral("Checando")));

    // Deleting keeps the count: one more week at the end.
    clickRecurrenceCell(dialog, 0, OccurrenceRowsModel::removeColumn);
    // The series was 4, 11, 18 and 25 March. With the first gone the rest move up a row, and 1
    // April is added at the end to keep four.
    EXPECT_EQ(recurrenceRowTexts(dialog, 0).value(1), QStringLiteral("Seg., 11/03/2030"));
    EXPECT_EQ(recurrenceRowTexts(dialog, 3).value(1), QStringLiteral("Seg., 01/04/2030"));
    // Column 3 holds the length, here the 60 minutes of the chosen activity.
    EXPECT_EQ(recurrenceRowTexts(dialog, 0).value(3), QStringLiteral("60m"));
    ASSERT_TRUE(waitPausing([&] { return recurrenceStatusTexts(dialog) == QStringList(4, QStringLiteral("Livre")); }));

    // Moving one asks about that one at once, without waiting for a pause.
    answers().answerNext(datePickerKey, QDate(2030, 3, 13));
    answers().answerNext(timePickerKey, QTime(10, 0));
    // Row 1 is 18 March at 15:30 and is moved to 13 March at 10:00. The day and the time are two
    // questions, so both answers are queued before the click.
    clickRecurrenceCell(dialog, 1, OccurrenceRowsModel::moveColumn);
    ASSERT_TRUE(waitUntil([&] { return recurrenceRowTexts(dialog, 1).value(2) == QStringLiteral("10:00"); }));
    // A plain waitUntil, which does not advance the clock. If the move waited for a pause like
    // typed changes do, this wait would time out.
    ASSERT_TRUE(waitUntil([&] { return recurrenceStatusTexts(dialog).value(1) == QStringLiteral("Livre"); }));
    const auto checks = service().requestsTo("POST", "/v1/appointments/validate-availability");
    // The latest check is for the moved date: 10:00 at the clinic is 13:00Z.
    EXPECT_EQ(checks.back().json().toObject().value("starts_at"), "2030-03-13T13:00:00.000Z");

    // A slot taken in the day agenda with another professional moves the whole booking to them.
    answers().answerNext(OccurrenceSlotPickerDialog::dialogKey,
        QVariantMap { { "start", QDateTime(QDate(2030, 3, 20), QTime(8, 0)) },
            { "professional_name", "Dr. Bruno Lima" }, { "room", "Consultório 1" } });
    // Clicking the status of a row opens the day agenda for it. Row 2 is 25 March, and the queued
    // answer puts it on 20 March at 08:00.
    clickRecurrenceCell(dialog, 2, OccurrenceRowsModel::statusColumn);
    ASSERT_TRUE(waitUntil([&] { return recurrenceRowTexts(dialog, 2).value(2) == QStringLiteral("08:00"); }));
    // The professional belongs to the booking as a whole, so choosing another one for a single
    // date changes the field for all four.
    EXPECT_EQ(
        part<AppSelectField>(dialog, "appointmentProfessional")->value().toString(), QStringLiteral("Dr. Bruno Lima"));
    EXPECT_TRUE(waitUntil([&] {
        return notices().contains(QStringLiteral("Agendamento ajustado para Bruno Lima \u00B7 Consultório 1."))
            || noticesOn(*dialog).contains(
                QStringLiteral("Agendamento ajustado para Bruno Lima \u00B7 Consultório 1."));
    }));
    // With another professional the earlier answers no longer apply, so all four dates have to
    // come back as free once more.
    ASSERT_TRUE(waitPausing([&] { return recurrenceStatusTexts(dialog) == QStringList(4, QStringLiteral("Livre")); }));
    settleLayouts();
    grabToPng(dialog, QStringLiteral("appointment_form_occurrences"));

    ASSERT_TRUE(click(dialog, QStringLiteral("Agendar")));
    ASSERT_TRUE(waitUntil([&] { return closedWith.has_value(); }));
    const QJsonObject sent = created().front().json().toObject();
    EXPECT_EQ(sent.value("professional_user_id"), 2);
    // Row by row: 11 March unchanged at 15:30, 13 March moved to 10:00, 20 March taken at 08:00
    // (11:00Z), and 1 April as added after the deletion.
    EXPECT_EQ(sent.value("occurrences"),
        (QJsonArray { "2030-03-11T18:30:00.000Z", "2030-03-13T13:00:00.000Z", "2030-03-20T11:00:00.000Z",
            "2030-04-01T18:30:00.000Z" }));
}

// A double click on a row's button is one press: one occurrence goes, one picker opens. The keyboard presses
// the current cell with Enter.
TEST_F(AppointmentFormTest, ADoubleClickOnAnOccurrencesButtonRunsItOnce)
{
    service().replace("POST", "/v1/appointments/validate-availability", FakeAnswer::json(freeSlotAnswer()));
    AppointmentFormDialog* dialog = open();
    fillBooking(dialog);
    part<QCheckBox>(dialog, "appointmentRepeat")->click();
    QAbstractItemView* table = recurrenceTable(dialog);
    ASSERT_NE(table, nullptr);
    // The position is worked out anew at each use, since deleting a row rebuilds what stands in
    // the table.
    const auto cellCentre
        = [table](int row, int column) { return table->visualRect(table->model()->index(row, column)).center(); };
    // The mouse events go to the viewport, because an item view receives its clicks there and the
    // cell rectangles are given in its coordinates. Had both clicks counted, the first row would
    // now be 18 March.
    doubleClickAt(table->viewport(), cellCentre(0, OccurrenceRowsModel::removeColumn));
    EXPECT_EQ(recurrenceRowTexts(dialog, 0).value(1), QStringLiteral("Seg., 11/03/2030")) << "only the first went";
    EXPECT_EQ(recurrenceRowTexts(dialog, 3).value(1), QStringLiteral("Seg., 01/04/2030"));

    // Two answers queued: a second picker would take the second one.
    answers().answerNext(datePickerKey, std::nullopt);
    // Each answer is a dismissal, so the picker changes nothing and the number of questions asked
    // is the one thing left to observe.
    answers().answerNext(datePickerKey, std::nullopt);
    doubleClickAt(table->viewport(), cellCentre(1, OccurrenceRowsModel::moveColumn));
    QCoreApplication::processEvents();
    EXPECT_TRUE(answers().hasPending(datePickerKey)) << "one date picker for one press";
    // Takes the unused answer out of the queue, so that it cannot reply to a later date picker.
    answers().take(datePickerKey);

    // The table needs both the focus and a current cell, or Return would have no button to press.
    table->setFocus();
    table->setCurrentIndex(table->model()->index(0, OccurrenceRowsModel::removeColumn));
    QTest::keyClick(table, Qt::Key_Return);
    // The series was 11, 18 and 25 March and 1 April. Deleting its first row with the keyboard
    // moves 18 March to the top and adds 8 April at the end.
    EXPECT_EQ(recurrenceRowTexts(dialog, 0).value(1), QStringLiteral("Seg., 18/03/2030"));
    EXPECT_EQ(recurrenceRowTexts(dialog, 3).value(1), QStringLiteral("Seg., 08/04/2030"));
}

// From a taken slot the user can change the room or look at the whole day. The day agenda may
// offer just the times it has checked and found free, and taking one changes the time of the
// booking.
TEST_F(AppointmentFormTest, TheDayAgendaOffersOnlyCheckedFreeSlotsAndMovesTheBooking)
{
    // Each check is answered as busy, whichever room is asked about. This keeps the banner and its
    // buttons on screen after the room was swapped.
    service().replace("POST", "/v1/appointments/validate-availability", FakeAnswer::json(busySlotAnswer()));
    // One visit in Consultório 1, from 18:30Z to 19:30Z, which is 15:30 to 16:30 at the clinic. So
    // 15:30 is taken, and 16:30, just as the visit ends, is free.
    service().replace("GET", "/v1/appointments",
        FakeAnswer::json(QJsonObject { { "appointments",
            QJsonArray { QJsonObject { { "id", 9 }, { "status", "scheduled" }, { "starts_at", "2030-03-04T18:30:00Z" },
                { "ends_at", "2030-03-04T19:30:00Z" }, { "professional_name", "Dra. Ana Souza" },
                { "patient_name", "João Pedro" }, { "room", "Consultório 1" } } } } }));
    // The next day's blocks cannot be read: that day is shown, but nothing on it can be taken.
    service().replace("GET", "/v1/agenda/time-blocks", [](const RecordedRequest& request) {
        // The failure is tied to one date, so 4 March can be read in full while 5 March cannot.
        return request.queryValue("date") == "2030-03-05"
            ? FakeAnswer::json(QJsonObject { { "message", "Indisponível" } }, 503)
            : FakeAnswer::json(QJsonObject { { "time_blocks", QJsonArray() } });
    });
    AppointmentFormDialog* dialog = open();
    fillBooking(dialog);
    ASSERT_TRUE(waitUntil(
        [&] { return availabilityHeadline(dialog).startsWith(QStringLiteral("Este horário já está ocupado")); }));

    // The ways out wrap under each other on a narrow banner rather than running past its edge.
    auto* actions = dialog->findChild<QWidget*>(QStringLiteral("availabilityActions"));
    ASSERT_TRUE(actions);
    // At a width of 160 pixels the row needs more height than at its natural size, which means
    // that the buttons have wrapped.
    EXPECT_GT(actions->heightForWidth(160), actions->sizeHint().height());
    // The other room's chip starts with a dot of its colour.
    const auto* swap = actions->findChild<QPushButton*>(QStringLiteral("availabilityRoomSwap"));
    ASSERT_TRUE(swap);
    // The middle of a 10 by 10 picture is taken, where the dot is fully covered; at its edge the
    // colour would be mixed with the background. Only red, green and blue are compared, with 0x5A,
    // 0x7A and 0x9B from the room's #5A7A9B.
    const QImage dot = swap->icon().pixmap(10, 10).toImage();
    EXPECT_EQ(dot.pixelColor(dot.width() / 2, dot.height() / 2).rgb(), QColor(0x5A, 0x7A, 0x9B).rgb());
    // Another room is offered because the conflict is in the chosen one.
    ASSERT_TRUE(click(dialog, QStringLiteral("Consultório 2")));
    EXPECT_EQ(part<AppSelectField>(dialog, "appointmentRoom")->value().toString(), QStringLiteral("Consultório 2"));
    // Swapping the room changes the slot, so a new check is expected, this time with room_id 2.
    // The latest request is read on each poll.
    ASSERT_TRUE(waitPausing([&] {
        const auto checks = service().requestsTo("POST", "/v1/appointments/validate-availability");
        return !checks.empty() && checks.back().json().toObject().value("room_id") == "2";
    }));
    ASSERT_TRUE(waitUntil(
        [&] { return availabilityHeadline(dialog).startsWith(QStringLiteral("Este horário já está ocupado")); }));

    ASSERT_TRUE(click(dialog, QStringLiteral("Ver a agenda do dia")));
    OccurrenceSlotPickerDialog* picker = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (picker = visibleDialog<OccurrenceSlotPickerDialog>()) != nullptr; }));
    // The time wanted by the form, used below as the key for finding its button in the day's list.
    const QDateTime wanted(QDate(2030, 3, 4), QTime(15, 30));
    ASSERT_TRUE(waitUntil([&] { return picker->insightText().startsWith(QStringLiteral("15:30 não está livre")); }));
    // The sentence names who occupies the time and where, both taken from the visit read for that
    // day.
    EXPECT_EQ(picker->insightText(), QStringLiteral("15:30 não está livre: João Pedro \u00B7 Consultório 1."));
    EXPECT_FALSE(picker->slotButton(wanted)->isEnabled());
    // A visit ending at 16:30 does not touch a slot that begins then.
    EXPECT_TRUE(picker->slotButton(QDateTime(QDate(2030, 3, 4), QTime(16, 30)))->isEnabled());
    EXPECT_TRUE(picker->slotButton(QDateTime(QDate(2030, 3, 4), QTime(16, 30)))->text().endsWith(u"Clique para usar"))
        << "a desktop window is clicked";
    // The two filters share a row on a window that is not compact, and stack on one that is.
    settleLayouts();
    // Gives the vertical positions of the two filters inside the picker. Equal values mean that
    // they share a row, a smaller first value that the professional stands above the room.
    const auto filterTops = [](QWidget* picker) {
        return std::pair { part<QWidget>(picker, "slotProfessional")->mapTo(picker, QPoint()).y(),
            part<QWidget>(picker, "slotRoom")->mapTo(picker, QPoint()).y() };
    };
    EXPECT_EQ(filterTops(picker).first, filterTops(picker).second);
    // Outside the professional's hours nothing is offered.
    EXPECT_FALSE(picker->slotButton(QDateTime(QDate(2030, 3, 4), QTime(7, 0)))->isEnabled());
    // Each state has its mark: free, occupied, outside the hours.
    EXPECT_EQ(picker->slotButton(QDateTime(QDate(2030, 3, 4), QTime(16, 30)))->property("iconName"), "check_circle");
    EXPECT_EQ(picker->slotButton(wanted)->property("iconName"), "event_busy");
    EXPECT_EQ(picker->slotButton(QDateTime(QDate(2030, 3, 4), QTime(7, 0)))->property("iconName"), "dark_mode");
    // Hidden icons are skipped, because the picker also holds marks for states that do not apply
    // now. One visible mark shows that no load error is reported for this day.
    QStringList insightIcons;
    for (const QLabel* icon : picker->findChildren<QLabel*>(QStringLiteral("slotPickerIcon")))
        if (icon->isVisibleTo(picker))
            insightIcons.append(icon->property("iconName").toString());
    EXPECT_EQ(insightIcons, QStringList { QStringLiteral("event_busy") }) << "the taken wanted time, no error";
    settleLayouts();
    grabToPng(picker, QStringLiteral("occurrence_slot_picker"));

    // Moves to 5 March, whose time blocks answer with 503.
    ASSERT_TRUE(click(picker, QStringLiteral("Próximo dia")));
    ASSERT_TRUE(waitUntil([&] {
        return shows(picker,
            QStringLiteral("Não consegui carregar a agenda deste dia. O que aparece abaixo pode estar incompleto."));
    }));
    // The picker still lists the day, but marks each slot as unchecked. A slot that could not be
    // compared with the blocks must not pass for free.
    const QList<OccurrenceSlot> unread = picker->daySlots();
    EXPECT_TRUE(std::all_of(unread.begin(), unread.end(),
        [](const OccurrenceSlot& slot) { return slot.state == OccurrenceSlotState::unchecked; }));
    EXPECT_FALSE(picker->slotButton(QDateTime(QDate(2030, 3, 5), QTime(10, 0)))->isEnabled());

    // The day already read is not asked for again.
    const auto dayReads = [&] { return service().requestsTo("GET", "/v1/appointments").size(); };
    // Counted after both days have been read, so any further request would be caused by going
    // back.
    const size_t before = dayReads();
    ASSERT_TRUE(click(picker, QStringLiteral("Dia anterior")));
    EXPECT_EQ(picker->day(), QDate(2030, 3, 4));
    EXPECT_EQ(dayReads(), before);

    // A free slot is taken directly from the list, which closes the picker.
    picker->slotButton(QDateTime(QDate(2030, 3, 4), QTime(16, 30)))->click();
    ASSERT_TRUE(waitUntil([&] { return visibleDialog<OccurrenceSlotPickerDialog>() == nullptr; }));
    // The choice comes back through the form's own time field, just as if it had been typed, and
    // the date stays on the same day.
    ASSERT_TRUE(
        waitUntil([&] { return part<QLineEdit>(dialog, "appointmentTime")->text() == QStringLiteral("16:30"); }));
    EXPECT_EQ(part<QLineEdit>(dialog, "appointmentDate")->text(), QStringLiteral("04/03/2030"));
}

// On a compact window a free slot of the day agenda is tapped.
TEST_F(AppointmentFormTest, TheDayAgendaOfACompactWindowAsksToTapAFreeSlot)
{
    // The slot is taken, so that the banner offers the way to the day agenda.
    service().replace("POST", "/v1/appointments/validate-availability", FakeAnswer::json(busySlotAnswer()));
    AppointmentFormDialog* dialog = open();
    fillBooking(dialog);
    // The window narrows once the booking is typed (the compact patient field picks in a sheet of its own).
    resizeWindow(560, 900);
    ASSERT_TRUE(waitUntil(
        [&] { return availabilityHeadline(dialog).startsWith(QStringLiteral("Este horário já está ocupado")); }));
    ASSERT_TRUE(click(dialog, QStringLiteral("Ver a agenda do dia")));
    OccurrenceSlotPickerDialog* picker = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (picker = visibleDialog<OccurrenceSlotPickerDialog>()) != nullptr; }));
    const QDateTime free(QDate(2030, 3, 4), QTime(16, 30));
    // The button exists after the day has been read and drawn, so the test looks for it first and
    // then asks whether it can be used. Until then the lookup gives null.
    ASSERT_TRUE(waitUntil([&] { return picker->slotButton(free) && picker->slotButton(free)->isEnabled(); }));
    EXPECT_TRUE(picker->slotButton(free)->text().endsWith(u"Toque para usar"));
    settleLayouts();
    // The smaller value is higher up, so the professional's filter stands above the room's here,
    // where on the wide window both have the same height.
    EXPECT_LT(part<QWidget>(picker, "slotProfessional")->mapTo(picker, QPoint()).y(),
        part<QWidget>(picker, "slotRoom")->mapTo(picker, QPoint()).y());
    // Closes the picker unanswered. The form below it is closed by TearDown.
    picker->reject();
}

// Opens the day agenda on its own, without the form, for a professional who is busy all day. With
// nothing left to offer it has to suggest other rooms, other people and the next day with a free
// slot.
TEST_F(AppointmentFormTest, AFullDaySuggestsOtherRoomsPeopleAndTheNextDayWithRoom)
{
    // 09:00Z to 23:30Z is 06:00 to 20:30 at the clinic, one visit that fills the day. Other dates
    // get an empty list, so the very next day has room.
    service().replace("GET", "/v1/appointments", [](const RecordedRequest& request) {
        JsonList day;
        if (request.queryValue("date") == "2030-03-04")
            day.append(QJsonObject { { "status", "confirmed" }, { "starts_at", "2030-03-04T09:00:00Z" },
                { "ends_at", "2030-03-04T23:30:00Z" }, { "professional_name", "Dra. Ana Souza" },
                { "patient_name", "Curso intensivo" }, { "room", "Consultório 1" } });
        return FakeAnswer::json(QJsonObject { { "appointments", toJsonArray(day) } });
    });
    service().replace(
        "GET", "/v1/agenda/time-blocks", FakeAnswer::json(QJsonObject { { "time_blocks", QJsonArray() } }));
    const AppointmentFormInputs form = appointmentFormTestInputs();
    JsonList members = form.members;
    // Gives the second member a display name, so the options can show that the label and the value
    // behind it may differ.
    members[1].insert(QStringLiteral("display_name"), QStringLiteral("Bruno"));
    // These room objects replace the usual ones so that both rooms have a colour. They have no
    // ids, so the options and their colours have to work from the names.
    const JsonList roomObjects { QJsonObject { { "name", "Consultório 1" }, { "color", "#AA3355" } },
        QJsonObject { { "name", "Consultório 2" }, { "color", "#3366CC" } } };
    // Two levels again: the outer one is set when the picker has closed, the inner one holds the
    // slot or stays empty after a dismissal.
    std::optional<std::optional<OccurrenceSlotChoice>> chosen;
    // The callback writes to a local variable by reference, so the picker has to be closed before
    // the test returns. The wait for the result at the end sees to that.
    whileAlive(&window(),
        OccurrenceSlotPickerDialog::show(&window(),
            { .initial = QDateTime(QDate(2030, 3, 4), QTime(15, 30)),
                .durationMinutes = 30,
                .members = members,
                .extraProfessionalNames = { QStringLiteral("Dra. Carla Reis") },
                .professionalName = QStringLiteral("Dra. Ana Souza"),
                .rooms = form.rooms,
                .roomObjects = roomObjects }),
        [&](const std::optional<OccurrenceSlotChoice>& choice) { chosen = choice; });
    OccurrenceSlotPickerDialog* picker = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (picker = visibleDialog<OccurrenceSlotPickerDialog>()) != nullptr; }));
    ASSERT_TRUE(waitUntil([&] { return shows(picker, QStringLiteral("Nenhuma vaga neste dia com esses filtros:")); }));
    // Consultório 2 is not used by the visit, so it can be named as free at the wanted time, and
    // so can the people other than Dra. Ana Souza.
    EXPECT_TRUE(shows(picker, QStringLiteral("Sala vaga às 15:30:")));
    EXPECT_TRUE(shows(picker, QStringLiteral("Quem está livre às 15:30:")));
    // Members by their shown names in their order, then the further names; rooms with their colours.
    QStringList professionals;
    // Label and value are joined into one text, so a single comparison covers the names, the
    // values behind them and their order.
    for (const AppSelectOption& option : part<AppSelectField>(picker, "slotProfessional")->options())
        professionals.append(option.label + u'=' + option.value.toString());
    // The first entry has an empty value and stands for anyone. Bruno is shown by the display name
    // but keeps the stored one as value, and the further name comes last.
    EXPECT_EQ(professionals,
        (QStringList { "Qualquer um=", "Dra. Ana Souza=Dra. Ana Souza", "Bruno=Dr. Bruno Lima", "Recepção=Recepção",
            "Dra. Carla Reis=Dra. Carla Reis" }));
    // Index 2 is the second room, as an entry for no particular room comes first. Its colour is
    // the #3366CC given above.
    EXPECT_EQ(part<AppSelectField>(picker, "slotRoom")->options().at(2).color, QColor(0x33, 0x66, 0xCC));
    EXPECT_FALSE(button(picker, QStringLiteral("Consultório 2"))->icon().isNull()) << "the room's colour dot";
    auto* nextDay = part<QPushButton>(picker, "slotNextFreeDay");
    EXPECT_FALSE(nextDay->icon().isNull());
    // The button can show that a search is running. Before the first click it must be at rest,
    // with its ordinary icon.
    EXPECT_FALSE(nextDay->findChild<BusyButtonIcon*>()->isBusy());
    settleLayouts();
    grabToPng(picker, QStringLiteral("occurrence_slot_picker_full_day"));

    // Looks ahead from the full day for the first one with a free slot. That is 5 March, since its
    // list is empty.
    ASSERT_TRUE(click(picker, QStringLiteral("Próximo dia com vaga")));
    ASSERT_TRUE(waitUntil([&] { return picker->insightText() == QStringLiteral("15:30 está livre neste dia."); }));
    EXPECT_EQ(picker->day(), QDate(2030, 3, 5));
    const QList<QPushButton*> slotRows = picker->findChildren<QPushButton*>();
    // Which slots are free on that day does not matter here. One enabled row that says how to use
    // it is enough.
    EXPECT_TRUE(std::any_of(slotRows.begin(), slotRows.end(), [](const QPushButton* row) {
        return row->isEnabled() && row->text().endsWith(u"Clique para usar");
    })) << "a free slot says how it is used";
    ASSERT_TRUE(click(picker, QStringLiteral("Usar este horário")));
    ASSERT_TRUE(waitUntil([&] { return chosen.has_value(); }));
    // Tells a chosen slot from a dismissal and has to stop the test, because the inner value is
    // read in the lines below.
    ASSERT_TRUE(chosen->has_value());
    EXPECT_EQ((*chosen)->start, QDateTime(QDate(2030, 3, 5), QTime(15, 30)));
    EXPECT_EQ((*chosen)->professionalName, QStringLiteral("Dra. Ana Souza"));
    // No room was chosen in the filter, so the answer names none and leaves the decision to the
    // caller.
    EXPECT_FALSE((*chosen)->room.has_value());
}

// The day's slots and the suggestions, drawn once the day is read, come where they stand for Tab: after the
// filters, before "Cancelar".
TEST_F(AppointmentFormTest, TabWalksTheDayAgendasSlotsWhereTheyStand)
{
    const AppointmentFormInputs form = appointmentFormTestInputs();
    // The result is of no interest here, so the callback ignores it and nothing local is captured
    // that the picker could outlive.
    whileAlive(&window(),
        OccurrenceSlotPickerDialog::show(&window(),
            { .initial = QDateTime(QDate(2030, 3, 4), QTime(15, 30)),
                .durationMinutes = 30,
                .members = form.members,
                .professionalName = QStringLiteral("Dra. Ana Souza"),
                .rooms = form.rooms,
                .roomObjects = form.roomObjects }),
        [](const std::optional<OccurrenceSlotChoice>&) {});
    OccurrenceSlotPickerDialog* picker = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (picker = visibleDialog<OccurrenceSlotPickerDialog>()) != nullptr; }));
    // The sentence about the wanted time appears when the day has been read. The chain has to be
    // taken after that, since the slots do not exist earlier.
    ASSERT_TRUE(waitUntil([&] { return picker->insightText() == QStringLiteral("15:30 está livre neste dia."); }));
    const QList<QWidget*> stops = tabChain(picker);
    const qsizetype cancel = tabIndexOf(stops, button(picker, QStringLiteral("Cancelar")));
    const qsizetype room = tabIndexOf(stops, part<QWidget>(picker, "slotRoom"));
    const qsizetype use = tabIndexOf(stops, button(picker, QStringLiteral("Usar este horário")));
    QPushButton* slot = picker->slotButton(QDateTime(QDate(2030, 3, 4), QTime(15, 30)));
    ASSERT_NE(slot, nullptr);
    const qsizetype row = tabIndexOf(stops, slot);
    // A missing "Cancelar" would have a negative index; the check makes such a failure readable
    // before the order is compared.
    ASSERT_GE(cancel, 0);
    // Read together with the next two lines: the room filter, then the suggestion for the wanted
    // time, then the slots, then "Cancelar".
    EXPECT_LT(room, use);
    EXPECT_LT(use, row);
    EXPECT_LT(row, cancel);
    picker->reject();
}

// Rooms, people and activities named with an "&" keep it on the form's chips and the day agenda's buttons,
// where it would otherwise vanish as a shortcut mark.
TEST_F(AppointmentFormTest, NamesWithAnAmpersandKeepItOnButtons)
{
    // The name as stored, and below it the text a button must carry. Qt takes a single ampersand
    // in a button's text as the mark of a shortcut key and draws two as one, so the doubled form
    // is the one that reads correctly on screen.
    const QString room = QStringLiteral("Sala Azul & Verde");
    const QString shown = QStringLiteral("Sala Azul && Verde");
    service().replace("POST", "/v1/appointments/validate-availability", FakeAnswer::json(busySlotAnswer()));
    service().replace("GET", "/v1/appointments",
        FakeAnswer::json(QJsonObject { { "appointments",
            QJsonArray { QJsonObject { { "id", 9 }, { "status", "scheduled" }, { "starts_at", "2030-03-04T18:30:00Z" },
                { "ends_at", "2030-03-04T19:30:00Z" }, { "professional_name", "Dra. Ana Souza" },
                { "patient_name", "Ana & Bia" }, { "room", "Consultório 1" } } } } }));
    AppointmentFormInputs inputs = appointmentFormTestInputs();
    // The room is added to both lists, as the form takes the names from one and the ids from the
    // other.
    inputs.roomObjects.append(QJsonObject { { "id", 3 }, { "name", room } });
    inputs.rooms.append(room);
    inputs.procedures.append(QJsonObject {
        { "id", 104 }, { "name", "Limpeza & Polimento" }, { "duration_minutes", 30 }, { "category_id", "c1" } });
    AppointmentFormDialog* dialog = open(inputs);
    fillBooking(dialog);
    ASSERT_TRUE(waitUntil(
        [&] { return availabilityHeadline(dialog).startsWith(QStringLiteral("Este horário já está ocupado")); }));
    // The lookup compares the raw text of the button, hence the doubled form.
    EXPECT_NE(button(dialog, shown), nullptr) << "the banner's chip for the other room";

    AdditionalServicesSection* section = part<AdditionalServicesSection>(dialog, "additionalServicesSection");
    ASSERT_TRUE(click(section, "Adicionar outra atividade"));
    ASSERT_TRUE(
        chooseOption(part<AppSelectField>(section, "addsvc_activity_0"), QStringLiteral("Limpeza & Polimento")));
    part<QCheckBox>(dialog, "appointmentRepeat")->click();
    // A chip is looked up by the plain name of the activity while its text has the doubled
    // ampersand. The name sent to the service must stay the plain one.
    auto* repeating = part<AppointmentChipRow>(dialog, "appointmentRepeatingServices");
    ASSERT_TRUE(waitUntil([&] { return repeating->chip(QStringLiteral("Limpeza & Polimento")) != nullptr; }));
    EXPECT_EQ(repeating->chip(QStringLiteral("Limpeza & Polimento"))->text(), QStringLiteral("Limpeza && Polimento"));

    ASSERT_TRUE(click(dialog, QStringLiteral("Ver a agenda do dia")));
    OccurrenceSlotPickerDialog* picker = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (picker = visibleDialog<OccurrenceSlotPickerDialog>()) != nullptr; }));
    const QDateTime wanted(QDate(2030, 3, 4), QTime(15, 30));
    // The button may exist before the day's visits have been read. Waiting for the patient's name
    // makes sure that the text compared next is the final one.
    ASSERT_TRUE(waitUntil([&] {
        const QPushButton* slot = picker->slotButton(wanted);
        return slot && slot->text().contains(QStringLiteral("Ana"));
    }));
    const QString busy = picker->slotButton(wanted)->text();
    EXPECT_TRUE(busy.contains(QStringLiteral("Ana && Bia"))) << busy.toStdString();
    EXPECT_NE(button(picker, shown), nullptr) << "the free room at the wanted time";
    picker->reject();
}

// The form can be opened from places that have no agenda data at hand. The loader then reads the
// catalogues itself, and the result has to be enough to choose from.
TEST_F(AppointmentFormTest, AFormOpenedAwayFromTheAgendaOffersItsCataloguesWithoutInactiveRooms)
{
    // Runs the loading task to its end and gives its result. An empty one means that it failed, so
    // the test stops before the catalogue is looked at.
    const std::optional<AppointmentFormInputs> inputs = waitForTask(loadAppointmentFormInputs());
    ASSERT_TRUE(inputs.has_value());
    EXPECT_FALSE(inputs->procedures.isEmpty());
    EXPECT_TRUE(inputs->rooms.contains(QStringLiteral("Consultório 1")));
    // The service has this room but marks it as inactive, so it must not be offered for a new
    // booking.
    EXPECT_FALSE(inputs->rooms.contains(QStringLiteral("Teleconsulta")));
    AppointmentFormDialog* dialog = open(*inputs);
    EXPECT_TRUE(
        chooseOption(part<AppSelectField>(dialog, "appointmentProfessional"), QStringLiteral("Dra. Ana Souza")));
}

// Walks the form through the three window classes. At each one it checks how the duration fields
// are built, what their steps do to the payload, and how each tab looks.
TEST_F(AppointmentFormTest, DurationStepsAndEveryTabCompactAndWide)
{
    service().replace("POST", "/v1/appointments/validate-availability", FakeAnswer::json(freeSlotAnswer()));
    // The step buttons carry no text, so they are found by the name given to screen readers. That
    // name says both the direction and which of the two durations is meant.
    const auto stepButton = [](QWidget* root, const QString& name) -> QAbstractButton* {
        for (QAbstractButton* button : root->findChildren<QAbstractButton*>())
            if (button->accessibleName() == name)
                return button;
        return nullptr;
    };
    // 560 is compact, 800 medium and 1440 wide, matching the limits of 600 and 1000 used for the
    // picture names below.
    for (const QSize size : { QSize(560, 820), QSize(800, 760), QSize(1440, 900) }) {
        SCOPED_TRACE(size.width());
        window().resize(size);
        // A narrow window searches patients in a dialog of its own: the form opens with one.
        AppointmentFormInputs inputs = appointmentFormTestInputs();
        inputs.initialPatient = QJsonObject { { "id", 1 }, { "full_name", "Maria Aparecida da Silva" } };
        AppointmentFormDialog* dialog = open(inputs);
        chooseBooking(dialog);
        QAbstractButton* longer = stepButton(dialog, QStringLiteral("Aumentar 5 minutos na duração em sala"));
        QAbstractButton* shorter = stepButton(dialog, QStringLiteral("Diminuir 5 minutos na duração c/ profissional"));
        ASSERT_NE(longer, nullptr);
        ASSERT_NE(shorter, nullptr);
        // The arrows stand one over the other in a 28 px column inside the field's end, clear of the digits.
        settleLayouts();
        auto* room = part<QLineEdit>(dialog, "appointmentDuration");
        QWidget* arrows = longer->parentWidget();
        EXPECT_EQ(arrows->parentWidget(), room);
        EXPECT_EQ(arrows->width(), 28);
        // The lower arrow starts exactly where the upper one ends, so there is no gap between them
        // that would swallow a click.
        EXPECT_EQ(stepButton(arrows, QStringLiteral("Diminuir 5 minutos na duração em sala"))->y(), longer->height());
        EXPECT_LE(arrows->geometry().right(), room->width());
        // The text margin reserves at least the width of the arrows, so long numbers cannot run
        // under them. The left margin does the same for the mark in front.
        EXPECT_GE(room->textMargins().right(), arrows->width());
        // Each duration leads with its mark (the room's time, the professional), the digits after it.
        for (const char* name : { "appointmentDuration", "appointmentProfessionalDuration" }) {
            auto* edit = part<QLineEdit>(dialog, name);
            auto* mark = edit->findChild<QLabel*>(QStringLiteral("durationMark"));
            ASSERT_NE(mark, nullptr) << name;
            EXPECT_FALSE(mark->pixmap().isNull()) << name;
            EXPECT_GE(edit->textMargins().left(), mark->width()) << name;
        }
        // Scrolls the field into view, so the pictures and the positions below are taken with it
        // on screen.
        dialog->scrollArea()->ensureWidgetVisible(room);
        // The chosen category shows in its field, however often the cascade was rebuilt before.
        EXPECT_TRUE(shows(part<QWidget>(dialog, "appointmentCategory"), QStringLiteral("Odontologia")));
        // The seven statuses, each with its colour.
        const QList<AppSelectOption>& statuses = part<AppSelectField>(dialog, "appointmentStatus")->options();
        EXPECT_EQ(statuses.size(), 7);
        for (const AppSelectOption& status : statuses)
            EXPECT_TRUE(status.color.isValid()) << status.label.toStdString();
        // Professional and room share a row unless the window is compact.
        const auto top
            = [dialog](const char* name) { return part<QWidget>(dialog, name)->mapTo(dialog, QPoint()).y(); };
        // Both sides are yes or no: at 560 the two fields must stand in different rows, at 800 and
        // 1440 in the same one.
        EXPECT_EQ(top("appointmentProfessional") == top("appointmentRoom"), size.width() >= 600);
        // The time typed digit by digit was refused on the way; once whole, its field is as tall as the date's.
        EXPECT_EQ(part<QWidget>(dialog, "appointmentTime")->parentWidget()->height(),
            part<QWidget>(dialog, "appointmentDate")->parentWidget()->height());
        grabToPng(dialog, QStringLiteral("appointment_form_duration_steps_%1").arg(size.width()));
        // One step is five minutes. The room time goes from 60 to 65 and the time with the
        // professional from 40 to 35; the two fields do not move each other.
        longer->click();
        shorter->click();
        EXPECT_EQ(part<QLineEdit>(dialog, "appointmentDuration")->text(), QStringLiteral("65"));
        EXPECT_EQ(part<QLineEdit>(dialog, "appointmentProfessionalDuration")->text(), QStringLiteral("35"));
        // 15:30 plus 65 minutes is 16:35 at the clinic, or 19:35Z. The end follows the time in the
        // room.
        EXPECT_EQ(dialog->payload().value("ends_at"), "2030-03-04T19:35:00.000Z");
        // The minutes with the professional step down to 0, which is sent as none.
        auto* professional = part<QLineEdit>(dialog, "appointmentProfessionalDuration");
        professional->selectAll();
        // From 3 a step of five would give minus 2, so the field has to stop at 0.
        QTest::keyClicks(professional, QStringLiteral("3"));
        shorter->click();
        EXPECT_EQ(professional->text(), QStringLiteral("0"));
        // The key is present with the value null. Had it been left out, the lookup would give an
        // undefined value, for which isNull() is false.
        EXPECT_TRUE(dialog->payload().value("professional_duration_minutes").isNull());
        part<QCheckBox>(dialog, "appointmentRepeat")->click();
        pause();
        ASSERT_TRUE(
            waitPausing([&] { return recurrenceStatusTexts(dialog) == QStringList(4, QStringLiteral("Livre")); }));
        // The weekdays wrap rather than squeeze their names.
        settleLayouts();
        // The days of the week have no object names of their own, so they are picked out by their
        // text. A chip narrower than its size hint would cut its name off.
        for (QPushButton* chip : dialog->findChildren<QPushButton*>()) {
            if (QStringList { "Seg", "Ter", "Qua", "Qui", "Sex", "Sáb", "Dom" }.contains(chip->text()))
                EXPECT_GE(chip->width(), chip->sizeHint().width()) << chip->text().toStdString();
        }
        // Names the pictures by window class, so the files of the three rounds do not overwrite
        // each other.
        const QString suffix = size.width() < 600 ? QStringLiteral("compact")
            : size.width() < 1000                 ? QStringLiteral("medium")
                                                  : QStringLiteral("wide");
        for (int tab = 0; tab < 3; ++tab) {
            part<AppTabBar>(dialog, "appointmentTabs")->setCurrentIndex(tab);
            settleLayouts();
            // The first tab is longer than the window once the series is shown, so it is scrolled
            // down to the preview before the picture is taken.
            if (tab == 0)
                dialog->scrollArea()->ensureWidgetVisible(part<QWidget>(dialog, "recurrencePreview"));
            grabToPng(dialog, QStringLiteral("appointment_form_tab%1_%2").arg(tab).arg(suffix));
        }
        dialog->forceReject();
        ASSERT_TRUE(waitUntil([&] { return closedWith.has_value(); }));
        closedWith.reset();
    }
}

// A custom repetition combines an interval, a unit and, if wanted, weekdays. The dates are
// followed through each change, with the first one staying where the user put it.
TEST_F(AppointmentFormTest, ACustomRepetitionFallsOnTheChosenWeekday)
{
    service().replace("POST", "/v1/appointments/validate-availability", FakeAnswer::json(freeSlotAnswer()));
    AppointmentFormDialog* dialog = open();
    fillBooking(dialog);
    part<QCheckBox>(dialog, "appointmentRepeat")->click();
    ASSERT_TRUE(click(dialog, QStringLiteral("Personalizado")));
    EXPECT_TRUE(shows(dialog, QStringLiteral("Repetir a cada")));
    // The repetition settings stand in their own panel, at the widths the form gives them.
    auto* panel = part<QWidget>(dialog, "appointmentRecurrencePanel");
    for (const char* name : { "appointmentRepeat", "appointmentCustomInterval", "appointmentRecurrenceCount" })
        EXPECT_TRUE(panel->isAncestorOf(part<QWidget>(dialog, name))) << name;
    // The fields have fixed widths, so the sentence they form reads the same whatever the width of
    // the panel.
    EXPECT_EQ(part<QLineEdit>(dialog, "appointmentCustomInterval")->width(), 72);
    EXPECT_EQ(part<AppSelectField>(dialog, "appointmentCustomUnit")->width(), 150);
    EXPECT_EQ(part<QLineEdit>(dialog, "appointmentRecurrenceCount")->width(), 80);
    EXPECT_TRUE(part<QCheckBox>(dialog, "appointmentRepeat")->font().bold());
    EXPECT_FALSE(part<QCheckBox>(dialog, "appointmentRepeat")->icon().isNull());
    // The panel grows when the custom settings appear. Waiting for its full height avoids
    // measuring or drawing it halfway through.
    EXPECT_TRUE(waitUntil([panel] { return panel->height() >= panel->minimumSizeHint().height(); }));
    dialog->scrollArea()->ensureWidgetVisible(panel);
    grabToPng(dialog, QStringLiteral("appointment_form_custom_repetition"));
    // An empty duration is allowed and stands for the agenda's default, which the placeholder
    // names.
    EXPECT_EQ(part<QLineEdit>(dialog, "appointmentDuration")->placeholderText(),
        QStringLiteral("Vazio = 30 min (padrão da agenda)"));
    // Every two weeks, three times: 4 March, 18 March and 1 April, all Mondays.
    retype(part<QLineEdit>(dialog, "appointmentCustomInterval"), QStringLiteral("2"));
    ASSERT_TRUE(chooseOption(part<AppSelectField>(dialog, "appointmentCustomUnit"), QStringLiteral("Semana(s)")));
    retype(part<QLineEdit>(dialog, "appointmentRecurrenceCount"), QStringLiteral("3"));
    EXPECT_EQ(recurrenceRowTexts(dialog, 1).value(1), QStringLiteral("Seg., 18/03/2030"));
    ASSERT_TRUE(click(dialog, QStringLiteral("Sex")));
    // The first stays on its own day; the others move to the nearest Friday.
    EXPECT_EQ(recurrenceRowTexts(dialog, 0).value(1), QStringLiteral("Seg., 04/03/2030"));
    // From Monday 18 March, Friday the 15th is three days back and the 22nd four days ahead, so
    // the earlier one is nearer. In the same way 1 April becomes 29 March and not 5 April.
    EXPECT_EQ(recurrenceRowTexts(dialog, 1).value(1), QStringLiteral("Sex., 15/03/2030"));
    EXPECT_EQ(recurrenceRowTexts(dialog, 2).value(1), QStringLiteral("Sex., 29/03/2030"));
    // A second click clears the weekday, and the dates return to the plain interval. The change is
    // undone and not applied on top of the moved dates.
    ASSERT_TRUE(click(dialog, QStringLiteral("Sex")));
    EXPECT_EQ(recurrenceRowTexts(dialog, 2).value(1), QStringLiteral("Seg., 01/04/2030"));
    // More than the form offers is not taken.
    retype(part<QLineEdit>(dialog, "appointmentRecurrenceCount"), QStringLiteral("30"));
    // The 30 is refused while it is typed, and the heading keeps the last count that was accepted.
    EXPECT_EQ(recurrenceHeading(dialog), QStringLiteral("3 agendamentos serão criados"));
    EXPECT_EQ(dialog->payload().value("recurrence_interval_days"), 2);
}

// The repetition panel's parts, some made only once it opens, are walked by Tab in the order they stand, before
// the video consultation and the notes.
TEST_F(AppointmentFormTest, TabWalksTheRepetitionPanelInOrder)
{
    service().replace("POST", "/v1/appointments/validate-availability", FakeAnswer::json(freeSlotAnswer()));
    AppointmentFormDialog* dialog = open();
    fillBooking(dialog);
    // A second activity is added because the row choosing which activities repeat has a purpose
    // only when there is more than one.
    AdditionalServicesSection* section = part<AdditionalServicesSection>(dialog, "additionalServicesSection");
    ASSERT_TRUE(click(section, "Adicionar outra atividade"));
    ASSERT_TRUE(
        chooseOption(part<AppSelectField>(section, "addsvc_activity_0"), QStringLiteral("Consulta de avaliação")));
    part<QCheckBox>(dialog, "appointmentRepeat")->click();
    ASSERT_TRUE(click(dialog, QStringLiteral("Personalizado")));
    // The row is made visible by the repetition. Reading the chain earlier could miss parts that
    // have just been created.
    ASSERT_TRUE(waitUntil([&] { return part<QWidget>(dialog, "appointmentRepeatingServices")->isVisibleTo(dialog); }));
    const QList<QWidget*> stops = tabChain(dialog);
    QList<qsizetype> order;
    // Listed in the order in which they stand on the form, from the checkbox down to the notes.
    // The loop records at which position of the Tab chain each of them comes.
    for (QWidget* target :
        { part<QWidget>(dialog, "appointmentRepeat"), part<QWidget>(dialog, "appointmentRecurrenceKinds"),
            part<QWidget>(dialog, "appointmentCustomInterval"), part<QWidget>(dialog, "appointmentRecurrenceCount"),
            part<QWidget>(dialog, "appointmentRepeatingServices"), part<QWidget>(dialog, "recurrenceTable"),
            part<QWidget>(dialog, "appointmentTelemedicine"), part<QWidget>(dialog, "appointmentNotes") }) {
        ASSERT_NE(target, nullptr);
        order.append(tabIndexOf(stops, target));
    }
    // Sorted positions mean that Tab follows the order on screen. A widget missing from the chain
    // has a negative position and would sort to the front, so testing the first value is enough to
    // rule that out for all. On failure the positions are printed.
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end()) && order.first() >= 0) << QStringList([&] {
        QStringList texts;
        for (qsizetype at : order)
            texts.append(QString::number(at));
        return texts;
    }())
                                                                                         .join(u' ')
                                                                                         .toStdString();
}

// Two activities booked one after the other form a block. A repetition reserves the time of the
// whole block, and the user may still choose which of its activities come back each time.
TEST_F(AppointmentFormTest, ARepeatedBlockChoosesWhichActivitiesRepeat)
{
    service().replace("POST", "/v1/appointments/validate-availability", FakeAnswer::json(freeSlotAnswer()));
    AppointmentFormDialog* dialog = open();
    fillBooking(dialog);
    // With a single activity there is no block to describe, so the line stays hidden.
    EXPECT_FALSE(part<QLabel>(dialog, "appointmentBlockLine")->isVisibleTo(dialog));
    AdditionalServicesSection* section = part<AdditionalServicesSection>(dialog, "additionalServicesSection");
    ASSERT_TRUE(click(section, "Adicionar outra atividade"));
    ASSERT_TRUE(
        chooseOption(part<AppSelectField>(section, "addsvc_activity_0"), QStringLiteral("Consulta de avaliação")));
    // The activities add up: 60 minutes for the first and 30 for the second give 90, from 15:30 to
    // 17:00.
    EXPECT_EQ(part<QLabel>(dialog, "appointmentBlockLine")->text(),
        QStringLiteral("Bloco de 2 serviços · 15:30–17:00 (90 min)"));
    // The line has to follow the time as well. Starting at 08:00 the same 90 minutes end at 09:30,
    // and the hours keep their leading zero.
    retype(part<QLineEdit>(dialog, "appointmentTime"), QStringLiteral("08:00"));
    EXPECT_EQ(part<QLabel>(dialog, "appointmentBlockLine")->text(),
        QStringLiteral("Bloco de 2 serviços · 08:00–09:30 (90 min)"));

    AppointmentChipRow* repeating = part<AppointmentChipRow>(dialog, "appointmentRepeatingServices");
    // Two activities alone are not enough to show this row; it appears together with the
    // repetition.
    EXPECT_FALSE(repeating->isVisibleTo(dialog));
    part<QCheckBox>(dialog, "appointmentRepeat")->click();
    ASSERT_TRUE(
        part<AppointmentChipRow>(dialog, "appointmentRecurrenceKinds")->chip(QStringLiteral("Semanal"))->isChecked());
    // The kinds exclude each other, so choosing every two weeks has to clear the weekly one that
    // was set at first.
    part<AppointmentChipRow>(dialog, "appointmentRecurrenceKinds")->chip(QStringLiteral("Quinzenal"))->click();
    EXPECT_TRUE(
        part<AppointmentChipRow>(dialog, "appointmentRecurrenceKinds")->chip(QStringLiteral("Quinzenal"))->isChecked());
    EXPECT_FALSE(
        part<AppointmentChipRow>(dialog, "appointmentRecurrenceKinds")->chip(QStringLiteral("Semanal"))->isChecked());
    EXPECT_TRUE(repeating->isVisibleTo(dialog));
    // Each repetition takes the whole block, not only the main activity.
    EXPECT_TRUE(recurrenceRowTexts(dialog, 1).join(u' ').contains(QStringLiteral("09:30")))
        << recurrenceRowTexts(dialog, 1).join(u' ').toStdString();
    // The main activity comes first, then the added one. Both repeat until the user clears one of
    // them.
    EXPECT_EQ(repeating->labels(), (QStringList { "Restauração em resina", "Consulta de avaliação" }));
    repeating->chip(QStringLiteral("Consulta de avaliação"))->click();
    // The last repeating activity cannot be cleared.
    repeating->chip(QStringLiteral("Restauração em resina"))->click();
    // Clearing the second worked and clearing the first did not, because a series in which nothing
    // repeats would make no sense.
    EXPECT_TRUE(repeating->chip(QStringLiteral("Restauração em resina"))->isChecked());
    EXPECT_FALSE(repeating->chip(QStringLiteral("Consulta de avaliação"))->isChecked());
    pause();
    settleLayouts();
    dialog->scrollArea()->ensureWidgetVisible(repeating);
    grabToPng(dialog, QStringLiteral("appointment_form_repeating_block"));

    // The added row is confirmed before sending, so that it counts as part of the booking and not
    // as a row still being filled in.
    ASSERT_TRUE(click(section, "Confirmar atividade"));
    ASSERT_TRUE(
        waitUntil([&] { return availabilityHeadline(dialog) == QStringLiteral("Sala disponível neste horário."); }));
    ASSERT_TRUE(click(dialog, QStringLiteral("Agendar")));
    ASSERT_TRUE(waitUntil([&] { return closedWith.has_value(); }));
    ASSERT_EQ(created().size(), 1u);
    const QJsonObject sent = created().front().json().toObject();
    EXPECT_EQ(sent.value("recurrence"), "biweekly");
    // Just the activity that was left selected is named, although the first visit includes both.
    EXPECT_EQ(sent.value("recurrence_services"), (QJsonArray { "Restauração em resina" }));
}

// Choosing a patient brings up a line about earlier visits. The second half registers patients
// from within the form, including one whose record cannot be read.
TEST_F(AppointmentFormTest, ThePatientHistoryLineAndANewPatientFromTheForm)
{
    const QDateTime now = wallClock().now();
    // Builds a visit that began the given number of days and one minute ago. The extra minute puts
    // even the visit of day 0 in the past. The number of days doubles as the id, so the ids
    // differ.
    const auto visit = [&now](const char* status, int daysAgo, const char* service) {
        return QJsonObject { { "id", daysAgo }, { "status", status },
            { "starts_at", now.addDays(-daysAgo).addSecs(-60).toString(Qt::ISODate) }, { "service", service } };
    };
    // One completed visit today and two missed ones, 10 and 40 days ago. Both lie within six
    // months, which gives the "2 vezes" in the line.
    service().replace("GET", "/v1/patients/{id}/appointments",
        FakeAnswer::json(QJsonObject { { "appointments",
            QJsonArray { visit("completed", 0, "Limpeza"), visit("no_show", 10, ""), visit("no_show", 40, "") } } }));
    AppointmentFormDialog* dialog = open();
    QLabel* history = part<QLabel>(dialog, "patientHistoryLine");
    EXPECT_FALSE(history->isVisibleTo(dialog));
    pickPatient(dialog, QStringLiteral("Maria Aparecida"));
    ASSERT_TRUE(waitUntil([&] { return history->isVisibleTo(dialog); }));
    // The expected date is worked out from the same instant as the visit and in the clinic's zone,
    // since the day in UTC may already be the next one.
    const QString today = readProvider(clinicClockProvider).at(now.addSecs(-60)).toString(u"dd/MM/yyyy");
    EXPECT_EQ(history->text(),
        QStringLiteral("Último atendimento %1 (hoje) · Limpeza · faltou 2 vezes em 6 meses").arg(today));
    // Missed visits turn the line to the danger colour of the theme.
    EXPECT_TRUE(history->styleSheet().contains(appColors().danger.name()));
    // Led by the history mark.
    const auto* mark = history->parentWidget()->findChild<QLabel*>(QStringLiteral("patientHistoryIcon"));
    ASSERT_NE(mark, nullptr);
    EXPECT_TRUE(mark->isVisibleTo(dialog));
    EXPECT_FALSE(mark->pixmap().isNull());
    settleLayouts();
    grabToPng(dialog, QStringLiteral("appointment_form_patient_history"));

    // A patient registered from the form is chosen with its stored name; one whose record cannot be read
    // is still chosen.
    struct Case
    {
        // The id is what the patient form returns. Patient 2 can be read and is shown by the
        // stored name; 99999 cannot, so the general word "Paciente" stands in for the name.
        const char* id;
        QString shownName;
    };
    for (const Case& c : { Case { "2", QStringLiteral("José Carlos Pereira") }, Case { "99999", "Paciente" } }) {
        SCOPED_TRACE(c.id);
        // The patient form is answered from the queue with the id of the new patient. The form
        // then has to read the record itself to learn the name.
        answers().answerNext(PatientFormDialog::dialogKey, QVariant(QString::fromLatin1(c.id)));
        part<QAbstractButton>(dialog, "appointmentNewPatient")->click();
        ASSERT_TRUE(waitUntil([&] {
            // The id is turned into text before comparing, as it may be a number or a string
            // depending on whether it came from the record or from the patient form.
            return part<PatientPickerField>(dialog, "appointmentPatient")->patient()
                && part<PatientPickerField>(dialog, "appointmentPatient")->patient()->value("id").toVariant().toString()
                == c.id;
        }));
        EXPECT_EQ(part<PatientPickerField>(dialog, "appointmentPatient")->patient()->value("full_name").toString(),
            c.shownName);
        // Even a patient without a readable record is asked about by id, so the history and the
        // later steps work from the right person.
        ASSERT_TRUE(waitUntil([&] {
            return !service().requestsTo("GET", QStringLiteral("/v1/patients/%1/appointments").arg(c.id)).empty();
        }));
    }
    // Dismissing the patient form changes nothing.
    answers().answerNext(PatientFormDialog::dialogKey, std::nullopt);
    part<QAbstractButton>(dialog, "appointmentNewPatient")->click();
    QCoreApplication::processEvents();
    // The last one chosen, 99999, is still there. A dismissal must not clear the patient.
    EXPECT_EQ(
        part<PatientPickerField>(dialog, "appointmentPatient")->patient()->value("id").toVariant().toString(), "99999");
}

// A patient picked while the one just registered from the form is still being read stays the patient.
TEST_F(AppointmentFormTest, APatientPickedWhileANewOneIsReadStaysChosen)
{
    // The record of the new patient takes three seconds, which leaves time to pick somebody else
    // before it arrives.
    service().replace("GET", "/v1/patients/2",
        FakeAnswer::json(QJsonObject { { "id", 2 }, { "full_name", "José Carlos Pereira" } }).after(3s));
    // Maria's history, answered after José's record, bounds the wait.
    service().replace("GET", "/v1/patients/{id}/appointments",
        FakeAnswer::json(QJsonObject { { "appointments",
                             QJsonArray { QJsonObject { { "id", 1 }, { "status", "scheduled" },
                                 { "starts_at", "2020-01-06T12:00:00Z" } } } } })
            .after(4s));
    AppointmentFormDialog* dialog = open();
    answers().answerNext(PatientFormDialog::dialogKey, QVariant(QStringLiteral("2")));
    part<QAbstractButton>(dialog, "appointmentNewPatient")->click();
    // Makes sure that the slow read is really under way. If Maria were picked first, the later
    // registration would rightly replace her and the test would show nothing.
    ASSERT_TRUE(waitUntil([&] { return !service().requestsTo("GET", "/v1/patients/2").empty(); }));
    pickPatient(dialog, QStringLiteral("Maria Aparecida"));
    QLabel* history = part<QLabel>(dialog, "patientHistoryLine");
    // Maria's history was asked for later and takes four seconds, against three for the other
    // record. When her line appears, the slow answer has had its chance to overwrite the choice.
    ASSERT_TRUE(waitUntil([&] { return history->isVisibleTo(dialog); }));
    // The one visit in the answer is scheduled and not completed, so it does not count as attended
    // even though its date has passed.
    EXPECT_EQ(history->text(), QStringLiteral("Nenhum atendimento realizado ainda"));
    const auto* picker = part<PatientPickerField>(dialog, "appointmentPatient");
    ASSERT_TRUE(picker->patient().has_value());
    EXPECT_TRUE(readText(*picker->patient(), u"full_name").startsWith(u"Maria Aparecida"));
    ASSERT_TRUE(dialog->model().values().patient.has_value());
    // The field and the model are compared separately, since an overwritten model behind a correct
    // field would book the wrong person.
    EXPECT_TRUE(readText(*dialog->model().values().patient, u"full_name").startsWith(u"Maria Aparecida"));
}

// An empty list can have two reasons: nothing was registered, or the user may not read the
// catalogue. The advice differs, and showing the wrong one would send the user looking in the
// wrong place.
TEST_F(AppointmentFormTest, EmptyCataloguesTellWhyByPermission)
{
    AppointmentFormInputs inputs = appointmentFormTestInputs();
    // All four lists are emptied, names and objects alike, so that no leftover can fill a field.
    inputs.rooms.clear();
    inputs.roomObjects.clear();
    inputs.procedures.clear();
    inputs.procedureCategories.clear();
    const QString noRooms = QStringLiteral("Nenhuma sala cadastrada. Cadastre em Configurações › Salas.");
    struct Case
    {
        const char* name;
        QJsonObject user;
        bool hints;
    };
    // The same empty inputs are used for both users and just the permission differs. Reading the
    // agenda is enough to be told to register rooms; without it the hints about permission appear.
    const Case cases[] {
        { "agenda reader", { { "role", "member" }, { "permissions", QJsonArray { "agenda.read" } } }, false },
        { "no catalogue reading", { { "role", "member" }, { "permissions", QJsonArray { "patients.read" } } }, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The user is changed before the form opens, so the new permissions apply from its first
        // layout.
        changeUser(c.user);
        AppointmentFormDialog* dialog = open(inputs);
        // The two messages exclude each other: where the hint is expected, the advice to register
        // rooms must be absent, and the other way round.
        EXPECT_EQ(shows(dialog, noRooms), !c.hints);
        EXPECT_EQ(shows(dialog, roomsPermissionHint()), c.hints);
        EXPECT_EQ(shows(dialog, activitiesPermissionHint()), c.hints);
        if (c.hints) {
            settleLayouts();
            grabToPng(dialog, QStringLiteral("appointment_form_permission_hints"));
        }
        dialog->forceReject();
        ASSERT_TRUE(waitUntil([&] { return closedWith.has_value(); }));
        closedWith.reset();
    }
}

// A patient may have paid for sessions in a plan that are not yet booked. The hint points to them,
// so that a session is not charged again as a separate visit.
TEST_F(AppointmentFormTest, UnscheduledPlanSessionsPointToThePlanTab)
{
    // Two items are pending in the plan, with two sessions left for one and none for the other.
    // The hint therefore has to say two sessions: it adds up what remains and does not count
    // items.
    service().replace("GET", "/v1/treatment-plans/coverage",
        FakeAnswer::json(QJsonObject { { "plans",
            QJsonArray { QJsonObject { { "id", 4 }, { "title", "Plano Sorriso" },
                { "pending_items",
                    QJsonArray { QJsonObject { { "id", 41 }, { "label", "Limpeza" }, { "remaining", 2 } },
                        QJsonObject { { "id", 42 }, { "label", "Raio X" }, { "remaining", 0 } } } } } } } }));
    AppointmentFormDialog* dialog = open();
    QWidget* hint = part<QWidget>(dialog, "pendingPlanHint");
    EXPECT_FALSE(hint->isVisibleTo(dialog));
    pickPatient(dialog, QStringLiteral("Maria Aparecida"));
    ASSERT_TRUE(waitUntil([&] { return hint->isVisibleTo(dialog); }));
    EXPECT_TRUE(shows(hint,
        QStringLiteral("2 sessões do plano ainda sem horário. Marque na aba Plano para não gerar outra cobrança.")));
    // Both pictures are compared pixel by pixel, which covers the kind of mark, its colour and its
    // size of 16 at once.
    EXPECT_EQ(part<QLabel>(hint, "pendingPlanHintIcon")->pixmap().toImage(),
        appIconPixmap(AppIconKind::assignment, appColors().gold600, 16).toImage())
        << "the assignment mark in gold";
    settleLayouts();
    grabToPng(dialog, QStringLiteral("appointment_form_pending_plan_hint"));
    ASSERT_TRUE(click(hint, QStringLiteral("Abrir Plano")));
    EXPECT_EQ(part<AppTabBar>(dialog, "appointmentTabs")->currentIndex(), 1);
    // Without a patient there are no sessions to point to.
    part<AppTabBar>(dialog, "appointmentTabs")->setCurrentIndex(0);
    // Removing the patient takes the sessions away with it, so a hint left behind would speak of
    // nobody.
    ASSERT_TRUE(removePickedPatient(part<PatientPickerField>(dialog, "appointmentPatient")));
    EXPECT_TRUE(waitUntil([&] { return !hint->isVisibleTo(dialog); }));
}

// Some warnings can be dealt with on the spot. For a professional outside the working hours the
// banner offers to set them, and afterwards the slot is checked again, since the old answer may no
// longer hold.
TEST_F(AppointmentFormTest, AWarningAboutTheProfessionalsHoursOffersToSetThemAndChecksAgain)
{
    // The list is shared with the hook, which is stored in a provider and so must not hold a
    // reference to a local of this test.
    auto opened = std::make_shared<QStringList>();
    readProvider(appointmentFormHooksProvider).openProfessionalSchedule
        = [opened](QWidget*, QString name, QString userId) -> QCoro::Task<> {
        opened->append(name + u'/' + userId);
        co_return;
    };
    // The type is what tells this warning from others. A warning with a message alone gets no
    // button for the hours.
    service().replace("POST", "/v1/appointments/validate-availability",
        FakeAnswer::json(QJsonObject { { "conflicts", QJsonArray() },
            { "warnings",
                QJsonArray { QJsonObject { { "type", "professional_outside_hours" },
                    { "message", "Fora do horário da profissional." } } } } }));
    AppointmentFormDialog* dialog = open();
    fillBooking(dialog);
    QPushButton* hours = nullptr;
    ASSERT_TRUE(waitPausing([&] {
        // The banner and its buttons are built after the answer has come, so the search is
        // repeated on each poll and the last result is used.
        hours = dialog->findChild<QPushButton*>(QStringLiteral("availabilityConfigureHours"));
        return hours != nullptr;
    }));
    // Counted before the click, so that one more request proves the new check was made because of
    // the hours. The hook returns at once, which stands for the user having finished there.
    const size_t checks = service().requestsTo("POST", "/v1/appointments/validate-availability").size();
    hours->click();
    ASSERT_TRUE(waitPausing([&] {
        return service().requestsTo("POST", "/v1/appointments/validate-availability").size() > checks;
    })) << "the slot is checked again once the hours were set";
    // The hook receives the professional by name and by user id and was called once.
    EXPECT_EQ(*opened, QStringList { "Dra. Ana Souza/1" });
    // Puts the provider back to having no hook for the schedule.
    readProvider(appointmentFormHooksProvider).openProfessionalSchedule = {};
}

// A plan given without the item to book opens the form on "Plano", where the item is chosen; otherwise the
// form opens on "Geral".
TEST_F(AppointmentFormTest, APlanWithoutItsItemOpensOnThePlanTab)
{
    struct Case
    {
        const char* name;
        std::optional<QString> plan;
        std::optional<QString> item;
        bool editing;
        int tab;
    };
    // Just the first case lands on the plan tab. With an item there is nothing left to choose,
    // without a plan there is nothing to show, and an edit opens on the general tab even when a
    // plan is given.
    const Case cases[] = {
        { "plan without item", QStringLiteral("1"), std::nullopt, false, 1 },
        { "plan and item", QStringLiteral("1"), QStringLiteral("11"), false, 0 },
        { "no plan", std::nullopt, std::nullopt, false, 0 },
        { "editing", QStringLiteral("1"), std::nullopt, true, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppointmentFormInputs inputs = appointmentFormTestInputs();
        inputs.initialPatient = QJsonObject { { "id", 1 }, { "full_name", "Maria Aparecida da Silva" } };
        inputs.initialPlanId = c.plan;
        inputs.initialPlanItemId = c.item;
        if (c.editing)
            inputs.appointment
                = QJsonObject { { "id", 77 }, { "patient_id", 1 }, { "patient_name", "Maria Aparecida da Silva" },
                      { "starts_at", "2030-03-05T12:00:00Z" }, { "ends_at", "2030-03-05T12:45:00Z" },
                      { "professional_name", "Dr. Bruno Lima" }, { "status", "confirmed" } };
        AppointmentFormDialog* dialog = open(inputs);
        EXPECT_EQ(part<AppTabBar>(dialog, "appointmentTabs")->currentIndex(), c.tab);
        // The content has to match the tab bar: the plan page is visible exactly when its tab is
        // the current one.
        EXPECT_EQ(part<QWidget>(dialog, "appointmentPlanTab")->isVisible(), c.tab == 1);
        dialog->forceReject();
        ASSERT_TRUE(waitUntil([&] { return closedWith.has_value(); }));
        closedWith.reset();
    }
}

// "Concluído" only goes back to Geral: a double click on it does not go on to book with the "Agendar" it turned
// into under the pointer.
TEST_F(AppointmentFormTest, ADoubleClickOnConcluidoOnlyGoesBackToGeral)
{
    service().replace("POST", "/v1/appointments/validate-availability", FakeAnswer::json(freeSlotAnswer()));
    AppointmentFormDialog* dialog = open();
    fillBooking(dialog);
    ASSERT_TRUE(
        waitUntil([&] { return availabilityHeadline(dialog) == QStringLiteral("Sala disponível neste horário."); }));
    part<AppTabBar>(dialog, "appointmentTabs")->setCurrentIndex(1);
    // One button serves both purposes and changes its text with the tab. That is why the second
    // half of a double click lands on something else than the first.
    auto* main = part<QPushButton>(dialog, "appointmentSubmit");
    ASSERT_EQ(main->text(), QStringLiteral("Concluído"));
    doubleClickAt(main, main->rect().center());
    // A booking started by the second click would run from the event queue, so the queue is
    // emptied before the test looks for one.
    QCoreApplication::processEvents();
    EXPECT_EQ(part<AppTabBar>(dialog, "appointmentTabs")->currentIndex(), 0);
    EXPECT_EQ(main->text(), QStringLiteral("Agendar"));
    EXPECT_TRUE(created().empty()) << "nothing was booked";
    EXPECT_FALSE(closedWith.has_value());
    // A click of its own books.
    ASSERT_TRUE(click(dialog, QStringLiteral("Agendar")));
    ASSERT_TRUE(waitUntil([&] { return closedWith.has_value(); }));
    // Exactly one booking, from the separate click; the earlier double click did not leave one
    // waiting.
    EXPECT_EQ(created().size(), 1u);
}

// A new booking's room follows the professional until the user picks one; then the usual room is only
// suggested, and "Usar" takes it and asks about the slot with it.
TEST_F(AppointmentFormTest, TheProfessionalsRoomFollowsUntilPickedThenIsSuggested)
{
    service().replace("POST", "/v1/appointments/validate-availability", FakeAnswer::json(freeSlotAnswer()));
    AppointmentFormInputs inputs = appointmentFormTestInputs();
    // Dr. Bruno, user 2, is responsible for the second room, which makes it his usual one. The
    // first room has a colour and the second none, so both cases of the option's colour can be
    // seen.
    inputs.roomObjects = { QJsonObject { { "id", 1 }, { "name", "Consultório 1" }, { "color", "#C45C4C" } },
        QJsonObject { { "id", 2 }, { "name", "Consultório 2" }, { "responsible_user_id", 2 } } };
    AppointmentFormDialog* dialog = open(inputs);
    auto* room = part<AppSelectField>(dialog, "appointmentRoom");
    auto* suggestion = part<QWidget>(dialog, "roomSuggestion");
    EXPECT_EQ(part<QLabel>(suggestion, "roomSuggestionIcon")->property("iconName"), QStringLiteral("lightbulb"));
    const QList<AppSelectOption> options = room->options();
    // An entry for no room comes first, then the two rooms, so they stand at 1 and 2.
    ASSERT_EQ(options.size(), 3);
    EXPECT_EQ(options.at(1).color, QColor("#C45C4C")) << "a room carries its colour";
    EXPECT_FALSE(options.at(2).color.isValid());

    ASSERT_TRUE(chooseOption(part<AppSelectField>(dialog, "appointmentProfessional"), "Dr. Bruno Lima"));
    EXPECT_EQ(room->value().toString(), "Consultório 2") << "the room he is responsible for";
    // The room was set by the form itself, so there is nothing to suggest.
    EXPECT_FALSE(suggestion->isVisible());

    // From here on the room counts as the user's own choice.
    ASSERT_TRUE(chooseOption(room, "Consultório 1"));
    // Going to Dra. Ana and back makes the change to Dr. Bruno a real one, so the form has to
    // decide again what to do about his room.
    ASSERT_TRUE(chooseOption(part<AppSelectField>(dialog, "appointmentProfessional"), "Dra. Ana Souza"));
    ASSERT_TRUE(chooseOption(part<AppSelectField>(dialog, "appointmentProfessional"), "Dr. Bruno Lima"));
    EXPECT_EQ(room->value().toString(), "Consultório 1") << "a picked room stays";
    ASSERT_TRUE(suggestion->isVisible());
    EXPECT_TRUE(shows(suggestion, QStringLiteral("Sala sugerida: Consultório 2")));
    settleLayouts();
    grabToPng(dialog, QStringLiteral("appointment_form_room_suggestion"));

    // The number of checks so far; a later one must be added to it, so that an old request for
    // room 2 cannot satisfy the wait.
    const std::size_t before = service().requestsTo("POST", "/v1/appointments/validate-availability").size();
    ASSERT_TRUE(click(suggestion, QStringLiteral("Usar")));
    EXPECT_EQ(room->value().toString(), "Consultório 2");
    EXPECT_FALSE(suggestion->isVisible());
    ASSERT_TRUE(waitPausing([&] {
        const auto asked = service().requestsTo("POST", "/v1/appointments/validate-availability");
        return asked.size() > before && asked.back().json().toObject().value("room_id") == "2";
    })) << "the slot is asked about in the suggested room";

    // Picking another room brings the suggestion back, as the chosen room again differs from the
    // usual one.
    ASSERT_TRUE(chooseOption(room, "Consultório 1"));
    ASSERT_TRUE(suggestion->isVisible());
    // Dismissing hides the suggestion and leaves the room alone, unlike "Usar", which changes it.
    part<QAbstractButton>(suggestion, "roomSuggestionDismiss")->click();
    EXPECT_FALSE(suggestion->isVisible());
    EXPECT_EQ(room->value().toString(), "Consultório 1");
}

// An edited appointment keeps what it stored even when the catalogue and the rooms no longer have it.
TEST_F(AppointmentFormTest, AnEditedAppointmentShowsItsUnregisteredRoomAndActivity)
{
    AppointmentFormInputs inputs = appointmentFormTestInputs();
    // Here the usual room comes from a map by the professional's name and not from the person
    // responsible for the room.
    inputs.defaultRoomByProfessional = { { QStringLiteral("Dr. Bruno Lima"), QStringLiteral("Consultório 2") } };
    // Neither the room nor the activity exists in the catalogue. The blanks around the activity's
    // name are deliberate, since the line below has to show it without them.
    inputs.appointment = QJsonObject { { "id", 77 }, { "patient_id", 1 }, { "patient_name", "Maria Aparecida" },
        { "starts_at", "2030-03-05T12:00:00Z" }, { "ends_at", "2030-03-05T12:45:00Z" },
        { "professional_name", "Dra. Ana Souza" }, { "room", "Sala antiga" }, { "service", " Clareamento a laser " },
        { "status", "confirmed" } };
    AppointmentFormDialog* dialog = open(inputs);
    auto* room = part<AppSelectField>(dialog, "appointmentRoom");
    EXPECT_EQ(room->value().toString(), "Sala antiga");
    // The stored room was added to the options for this form. Without such an entry the field
    // would have a value that it cannot show.
    EXPECT_EQ(optionLabelOf(room->options(), room->value()), "Sala antiga");
    EXPECT_TRUE(shows(dialog, QStringLiteral("Atividade atual: Clareamento a laser (fora do catálogo)")));

    ASSERT_TRUE(chooseOption(part<AppSelectField>(dialog, "appointmentProfessional"), "Dr. Bruno Lima"));
    EXPECT_EQ(room->value().toString(), "Sala antiga") << "an edited appointment only hears of the usual room";
    EXPECT_TRUE(shows(part<QWidget>(dialog, "roomSuggestion"), QStringLiteral("Sala sugerida: Consultório 2")));

    // Choosing an activity from the catalogue replaces the old one, so the remark about it must
    // go.
    ASSERT_TRUE(chooseOption(part<AppSelectField>(dialog, "appointmentActivity"), "Consulta de avaliação"));
    EXPECT_FALSE(shows(dialog, QStringLiteral("(fora do catálogo)")));
}

// "Gerenciar salas" is for administrators; once the manager closes, the active rooms are offered.
TEST_F(AppointmentFormTest, ManagingRoomsOffersTheClinicsActiveRoomsAfterwards)
{
    // The real room manager is replaced by a small dialog holding a label. The test is about what
    // happens before and after it, not about managing rooms.
    scope().read(appointmentFormHooksProvider).manageRooms
        = [](QWidget* context) { return showAppManageDialog(context, new QLabel(QStringLiteral("Salas"))); };
    struct Case
    {
        const char* name;
        QJsonObject user;
        bool enabled;
    };
    // The member sees the entry but cannot use it, and its text then says why. The administrator
    // can open the manager.
    const Case cases[] {
        { "member", { { "role", "member" }, { "permissions", QJsonArray { "agenda.read" } } }, false },
        { "administrator", { { "role", "admin" } }, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        changeUser(c.user);
        AppointmentFormDialog* dialog = open();
        auto* room = part<AppSelectField>(dialog, "appointmentRoom");
        room->open();
        // The entry stands in the field's menu, so the menu has to be opened before it can be
        // looked up.
        AppSelectSearchMenu* menu = nullptr;
        ASSERT_TRUE(waitUntil([&menu] { return (menu = visibleDialog<AppSelectSearchMenu>()) != nullptr; }));
        auto* entry = menu->findChild<AppManageEntry*>();
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->text(), c.enabled ? u"Gerenciar salas" : u"Sem permissão para gerenciar");
        EXPECT_EQ(entry->isEnabled(), c.enabled);
        if (c.enabled) {
            // Closes the manager as soon as it is asked for. Its result carries no information,
            // because the form reads the rooms again anyway.
            answers().answerNext(QStringLiteral("manage_dialog"), QVariant());
            entry->click();
            // The form opened with three options, the two rooms and the entry for none. More than
            // three means that the list was read anew from the service.
            ASSERT_TRUE(waitUntil([room] { return room->options().size() > 3; }))
                << "Sem sala and the clinic's active rooms";
            // A further activity added then offers the same rooms.
            AdditionalServicesSection* section = part<AdditionalServicesSection>(dialog, "additionalServicesSection");
            ASSERT_TRUE(click(section, "Adicionar outra atividade"));
            AppSelectField* rowRoom = nullptr;
            ASSERT_TRUE(
                waitUntil([&] { return (rowRoom = part<AppSelectField>(section, "addsvc_room_0")) != nullptr; }));
            // The rows for further activities have a room field of their own, which has to be
            // filled from the new list and not from the one the form opened with.
            EXPECT_EQ(rowRoom->options().size(), room->options().size());
            const auto asked = service().requestsTo("GET", "/v1/settings/rooms");
            ASSERT_FALSE(asked.empty());
            // The service is asked for active rooms, so no inactive one has to be filtered out
            // afterwards.
            EXPECT_EQ(asked.back().queryValue("active"), u"1");
        } else {
            // The menu is still open in the member's case and is closed before the form beneath
            // it.
            menu->reject();
        }
        dialog->forceReject();
        ASSERT_TRUE(waitUntil([&] { return closedWith.has_value(); }));
        closedWith.reset();
    }
}

// Professionals who cannot be booked are listed after the others; an administrator choosing one switches
// them on (the member's agenda flag or the agenda professional), after which they are an ordinary choice.
TEST_F(AppointmentFormTest, AnUnavailableProfessionalIsSwitchedOnBeforeBeingChosen)
{
    service().replace("POST", "/v1/appointments/validate-availability", FakeAnswer::json(freeSlotAnswer()));
    AppointmentFormInputs inputs = appointmentFormTestInputs();
    // Active but off the agenda, so she can be switched on. The member after her is inactive as
    // well and is not offered in any way.
    inputs.members.append(QJsonObject { { "id", 7 }, { "name", "Dra. Carla Mendes" }, { "has_agenda", false },
        { "is_active", true }, { "role", "dentist" } });
    inputs.members.append(
        QJsonObject { { "id", 8 }, { "name", "Dr. Ex Sócio" }, { "has_agenda", false }, { "is_active", false } });
    // A professional of the agenda who is not a member has an id of another kind, and switching
    // him on goes to another address.
    inputs.unavailableProfessionals = { QJsonObject { { "id", "ap-3" }, { "name", "Dr. Davi Rocha" } } };
    struct Case
    {
        const char* name;
        QString professional;
        QString method;
        QString path;
        bool fails;
        QString notice;
    };
    // The refusal comes first and the success second, for the same person. Each round opens its
    // form from the unchanged inputs, so she is listed as unavailable again.
    const Case cases[] {
        { "off the agenda, refused", "Dra. Carla Mendes", "PUT", "/v1/access/members/7", true, "Erro ao reativar: " },
        { "off the agenda", "Dra. Carla Mendes", "PUT", "/v1/access/members/7", false,
            "Dra. Carla Mendes agora aparece na agenda." },
        { "inactive agenda professional", "Dr. Davi Rocha", "PUT", "/v1/settings/agenda-professionals/ap-3", false,
            "Dr. Davi Rocha reativado." },
    };
    changeUser({ { "role", "admin" } });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The answer is set for each round, because the first two share the same address and
        // expect opposite outcomes.
        service().replace(c.method.toUtf8(), c.path,
            c.fails ? FakeAnswer::json(QJsonObject { { "error", "Sem permissão" } }, 403)
                    : FakeAnswer::json(c.path.contains(u"members")
                            ? QJsonObject { { "id", 7 } }
                            : QJsonObject { { "professional", QJsonObject { { "id", "ap-3" } } } }));
        AppointmentFormDialog* dialog = open(inputs);
        auto* professional = part<AppSelectField>(dialog, "appointmentProfessional");
        QStringList labels;
        for (const AppSelectOption& option : professional->options())
            labels.append(option.label);
        // First the two who can be booked, then the inactive agenda professional, then the members
        // off the agenda in their given order.
        EXPECT_EQ(labels,
            (QStringList { "Dr. Bruno Lima", "Dra. Ana Souza", "Dr. Davi Rocha", "Recepção", "Dra. Carla Mendes" }))
            << "the unavailable last; a former member not at all";
        // The second round uses the address of the first, so the count before the choice is what
        // shows that a new request was sent.
        const std::size_t before = service().requestsTo(c.method.toUtf8(), c.path).size();
        // Agrees to the question whether to switch the professional on.
        answers().answerNext(confirmDialogKey, QVariant(true));
        ASSERT_TRUE(chooseOption(professional, c.professional));
        ASSERT_TRUE(waitUntil([&] { return service().requestsTo(c.method.toUtf8(), c.path).size() > before; }));
        // Just the beginning is compared, as the notice of a refusal goes on with the reason.
        ASSERT_TRUE(waitUntil([&] {
            const QStringList shown = notices();
            return std::any_of(
                shown.begin(), shown.end(), [&](const QString& notice) { return notice.startsWith(c.notice); });
        })) << notices().join(" | ").toStdString();
        // A member is switched on through has_agenda, an agenda professional through active.
        if (c.method == u"PUT" && c.path.contains(u"members"))
            EXPECT_EQ(service().requestsTo("PUT", c.path).back().json().toObject().value("has_agenda"), true);
        else
            EXPECT_EQ(service().requestsTo("PUT", c.path).back().json().toObject().value("active"), true);
        // After a refusal the field stays empty: somebody who is still unavailable must not end up
        // in the booking.
        EXPECT_EQ(professional->value().toString(), c.fails ? QString() : c.professional);
        // Two truth values are compared, so the line covers both outcomes: the model has the name
        // if, and only if, the request succeeded.
        EXPECT_EQ(dialog->model().values().professionalName == c.professional, !c.fails);
        if (!c.fails) {
            const QList<AppSelectOption> options = professional->options();
            // The lookup is by value and gives a negative index when nothing matches. An entry
            // without a subtitle is one that can be chosen directly, without being switched on
            // first.
            const int index = indexOfOptionValue(options, c.professional);
            ASSERT_GE(index, 0) << "an ordinary choice now";
            EXPECT_TRUE(options.at(index).subtitle.isEmpty());
        }
        dialog->forceReject();
        ASSERT_TRUE(waitUntil([&] { return closedWith.has_value(); }));
        closedWith.reset();
    }
}

// A professional chosen while another is being switched on stays chosen: the switched-on one is only
// offered as an ordinary choice from then on.
TEST_F(AppointmentFormTest, AProfessionalChosenWhileAnotherIsSwitchedOnStaysChosen)
{
    service().replace("POST", "/v1/appointments/validate-availability", FakeAnswer::json(freeSlotAnswer()));
    // Three seconds leave time to choose somebody else while the request is still open.
    service().replace("PUT", "/v1/access/members/7", FakeAnswer::json(QJsonObject { { "id", 7 } }).after(3s));
    AppointmentFormInputs inputs = appointmentFormTestInputs();
    inputs.members.append(QJsonObject { { "id", 7 }, { "name", "Dra. Carla Mendes" }, { "has_agenda", false },
        { "is_active", true }, { "role", "dentist" } });
    changeUser({ { "role", "admin" } });
    AppointmentFormDialog* dialog = open(inputs);
    auto* professional = part<AppSelectField>(dialog, "appointmentProfessional");
    answers().answerNext(confirmDialogKey, QVariant(true));
    ASSERT_TRUE(chooseOption(professional, "Dra. Carla Mendes"));
    // The second choice has to fall after the request was sent and before its answer, so the test
    // waits for the request here.
    ASSERT_TRUE(waitUntil([&] { return !service().requestsTo("PUT", "/v1/access/members/7").empty(); }));
    ASSERT_TRUE(chooseOption(professional, "Dr. Bruno Lima"));
    // The notice comes with the answer. Checking the field earlier would not show whether the late
    // success overwrites the newer choice.
    ASSERT_TRUE(waitUntil([&] { return notices().contains(u"Dra. Carla Mendes agora aparece na agenda."); }))
        << notices().join(" | ").toStdString();
    EXPECT_EQ(professional->value().toString(), QStringLiteral("Dr. Bruno Lima"));
    EXPECT_EQ(dialog->model().values().professionalName, QStringLiteral("Dr. Bruno Lima"));
    const QList<AppSelectOption> options = professional->options();
    // She was not chosen, but the list has taken up the change: her entry no longer has the remark
    // of somebody unavailable.
    const int index = indexOfOptionValue(options, QStringLiteral("Dra. Carla Mendes"));
    ASSERT_GE(index, 0);
    EXPECT_TRUE(options.at(index).subtitle.isEmpty());
}

// Without the right to switch a professional on, choosing one says where it is done and changes nothing.
TEST_F(AppointmentFormTest, AMemberIsToldWhereAnUnavailableProfessionalIsSwitchedOn)
{
    AppointmentFormInputs inputs = appointmentFormTestInputs();
    inputs.members.append(QJsonObject { { "id", 7 }, { "name", "Dra. Carla Mendes" }, { "has_agenda", false } });
    // Reading the agenda does not include the right to change the team, so the offer to switch
    // somebody on cannot be made.
    changeUser({ { "role", "member" }, { "permissions", QJsonArray { "agenda.read" } } });
    AppointmentFormDialog* dialog = open(inputs);
    auto* professional = part<AppSelectField>(dialog, "appointmentProfessional");
    // The value is taken before the choice, so the comparison below holds whatever the form starts
    // with.
    const QVariant before = professional->value();
    ASSERT_TRUE(chooseOption(professional, "Dra. Carla Mendes"));
    ASSERT_TRUE(waitUntil([&] { return !notices().isEmpty(); }));
    EXPECT_TRUE(notices().last().contains("Liga em Configurações > Equipe > Profissionais."));
    EXPECT_EQ(professional->value(), before);
    // Nothing may be sent, since the service would have to refuse it.
    EXPECT_TRUE(service().requestsTo("PUT", "/v1/access/members/7").empty());
}

// The confirmation reminder of the chosen activity shows under it; a failed read or another activity
// without one leaves no line.
TEST_F(AppointmentFormTest, TheActivitysConfirmationReminderIsNamedUnderIt)
{
    struct Case
    {
        const char* name;
        FakeAnswer answer;
        QString line;
    };
    // A reminder set for the activity itself: 48 hours, with the procedure named as its source.
    // This is what leaves out the addition about the clinic's default in the expected line.
    const QJsonObject own { { "flow", "confirmacao" },
        { "resolved", QJsonObject { { "enabled", true }, { "hours_before", 48 }, { "source", "procedure" } } } };
    // Five answers for the same request. The line depends on the reminder flow alone: without
    // details it falls back to 24 hours, switched off it says so, and with another flow or a
    // failure there is no line.
    const Case cases[] {
        { "the clinic's default",
            FakeAnswer::json(QJsonObject { { "flows", QJsonArray { QJsonObject { { "flow", "confirmacao" } } } } }),
            "Confirmação automática: 24 h antes (padrão da clínica)" },
        { "the procedure's own", FakeAnswer::json(QJsonObject { { "flows", QJsonArray { own } } }),
            "Confirmação automática: 48 h antes" },
        { "switched off",
            FakeAnswer::json(QJsonObject {
                { "flows", QJsonArray { QJsonObject { { "flow", "confirmacao" }, { "enabled", false } } } } }),
            "Confirmação automática desabilitada para este procedimento" },
        { "no reminder flow",
            FakeAnswer::json(QJsonObject { { "flows", QJsonArray { QJsonObject { { "flow", "avaliacao" } } } } }),
            QString() },
        { "failed read", FakeAnswer::json(QJsonObject { { "message", "Falha" } }, 500), QString() },
    };
    AppointmentFormDialog* dialog = open();
    auto* line = part<QWidget>(dialog, "appointmentConfirmationLine");
    EXPECT_FALSE(line->isVisible()) << "nothing is read before an activity is chosen";
    // Switches between the two activities, so each round makes a real change and causes a new
    // read. The first round chooses activity 103, the second 101, and so on.
    bool resin = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service().replace("GET", "/v1/procedures/{id}/concierge-config", c.answer);
        // The reads of both activities are added up, because the rounds take turns between two
        // addresses.
        const std::size_t before = service().requestsTo("GET", "/v1/procedures/103/concierge-config").size()
            + service().requestsTo("GET", "/v1/procedures/101/concierge-config").size();
        resin = !resin;
        ASSERT_TRUE(chooseOption(part<AppSelectField>(dialog, "appointmentActivity"),
            resin ? "Restauração em resina" : "Consulta de avaliação"));
        ASSERT_TRUE(waitUntil([&] {
            return service().requestsTo("GET", "/v1/procedures/103/concierge-config").size()
                + service().requestsTo("GET", "/v1/procedures/101/concierge-config").size()
                > before;
        }));
        if (c.line.isEmpty()) {
            // A read sent after the form's is answered after it: by then the form has had its answer.
            try {
                // A missing line could also mean that the answer is still to come. This read is
                // sent after the form's own and answered after it, so the line is looked at when
                // the form has its answer. In the last round the read fails as well, and its
                // exception is of no interest here.
                waitForTask(readProvider(networkApiProvider).getProcedureConciergeResolved(QStringLiteral("101")));
            } catch (...) {
            }
            EXPECT_FALSE(line->isVisible());
        } else {
            // A line left over from an earlier round could already be visible, so the text is
            // compared as well and not just the visibility.
            ASSERT_TRUE(waitUntil([&] { return line->isVisible(); }));
            EXPECT_TRUE(shows(line, c.line));
        }
    }
}
