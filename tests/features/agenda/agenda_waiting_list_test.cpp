// The agenda's waiting list against the development service: putting a patient on it from an appointment,
// offering a cancelled appointment's slot to the patients on it, and booking the chosen one through the
// appointment form (its save is a stand-in here: the series creation belongs to the agenda's creation flow).

#include "core/api/appointment/appointment_api.h"
#include "core/async/while_alive.h"
#include "core/state/provider_scope.h"
#include "core/time/app_clock.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/select/app_select_field.h"
#include "features/agenda/screens/agenda_screen.h"
#include "features/agenda/waiting_list/freed_slot_dialog.h"
#include "features/agenda/waiting_list/waiting_list_flow.h"
#include "features/agenda/waiting_list/waitlist_note_dialog.h"
#include "features/agenda/waiting_list/waitlist_rules.h"
#include "features/appointment_form/appointment_form_dialog.h"
#include "features/appointment_form/models/appointment_form_model.h"
#include "features/patients/patient_picker_field.h"

#include "agenda_page_driver.h"
#include "manual_clock.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Exercises the agenda's waiting list through its own dialogs, on a clock the tests hold and with
// a fake service that records requests. open() shows the screen and replaces the flow's save with
// this coroutine, which appends the payload to the fixture's list and finishes at once. A test
// then either queues a dialog answer and awaits the flow's task to its end, or starts the task
// without awaiting it and works the dialog that appears. What was sent, told and saved is read
// back from the recorded requests, the notices and that list.
QCoro::Task<> waitlistTestSave(QList<QJsonObject>* saved, QJsonObject payload)
{
    saved->append(payload);
    co_return;
}

// An appointment of `patientId` starting `hours` from now.
QJsonObject waitlistAppointment(int patientId, const QString& patientName, int hours, const QString& status)
{
    // Now is read through the clinic clock's provider, never from the system directly. A negative
    // `hours` gives a slot that has already started.
    const QDateTime later = readProvider(clinicClockProvider).currentInstant().toUTC().addSecs(hours * 3600);
    // On the hour, as slots are.
    QDateTime start = later;
    // Cutting the minutes moves the start back by up to an hour: 2 hours from 10:40 is 12:40,
    // which becomes 12:00. With `hours` of 1 or more the start still lies ahead of now; with 0 it
    // would not.
    start.setTime(QTime(later.time().hour(), 0));
    // The id is fixed, so a test that opens the agenda by slot id has to ask for 777. The
    // patient's id is a number here, while the flow sends it out as text. The slot lasts 1800
    // seconds, half an hour, and both ends are written in UTC.
    return QJsonObject { { "id", 777 }, { "patient_id", patientId }, { "patient_name", patientName },
        { "status", status }, { "professional_name", "Dr. Bruno Lima" }, { "room", QString::fromUtf8("Consultório 2") },
        { "starts_at", start.toUTC().toString(Qt::ISODate) },
        { "ends_at", start.addSecs(1800).toUTC().toString(Qt::ISODate) } };
}

class AgendaWaitingListTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // The clock is replaced before open() builds a screen, so the screen finds the manual one
        // from its first read.
        scope().overrideWithValue<AppClock>(appClockProvider, clock);
        resizeWindow(1280, 860);
    }

    void TearDown() override
    {
        // A test that stops at a failed assertion can leave the booking form open, so it is
        // dismissed before the base class tears the rest down.
        if (auto* form = visibleDialog<AppointmentFormDialog>())
            form->forceReject();
        ScreenTest::TearDown();
    }

    // Returns the screen only after its first load has settled, with the save already replaced.
    // Call it before using the waiting list flow, which is found as a child of the screen.
    AgendaScreen* open(const AgendaRouteValues& route = {})
    {
        session();
        auto* screen = show(new AgendaScreen(route));
        EXPECT_TRUE(waitUntil([screen] { return !screen->state().isFetching() && !screen->state().isLoading(); }));
        // The lambda keeps `this` and hands out the address of `saved`, so the fixture has to
        // outlive the screen's use of the flow.
        screen->findChild<WaitingListFlow*>()->setSave(
            [this](QJsonObject payload) { return waitlistTestSave(&saved, std::move(payload)); });
        return screen;
    }

    // Gives the posts recorded up to this moment, refused ones included. Waiting conditions call
    // it again on every check, because a result kept from earlier would not grow.
    std::vector<RecordedRequest> waitlistPosts() { return service().requestsTo("POST", "/v1/appointment-requests"); }

    template <typename T> static T* dialogShown()
    {
        // Stays null when the wait runs out, as the wait's own result is dropped. Callers
        // therefore assert on the pointer before they touch the dialog.
        T* dialog = nullptr;
        // The page's own start-up requests come first.
        waitUntil([&] { return (dialog = visibleDialog<T>()) != nullptr; }, std::chrono::seconds(15));
        return dialog;
    }

    // The freed-slot dialog's rows as "name | subtitle".
    static QStringList candidateRows(FreedSlotDialog* dialog)
    {
        QStringList rows;
        // Rows come in the order the dialog holds them as children, and the first two labels of a
        // row are read as its name and its subtitle.
        for (QWidget* row : dialog->findChildren<QWidget*>("freedSlotCandidate")) {
            const QList<QLabel*> labels = row->findChildren<QLabel*>();
            rows.append(labels.value(0)->text() + " | " + labels.value(1)->text());
        }
        return rows;
    }

    ManualClock clock;
    QList<QJsonObject> saved;
};

} // namespace

TEST(WaitlistRules, CandidatesAndTheirSubtitles)
{
    // Three requests cover the cases: patient id as a number, a request already scheduled, and
    // patient id as text. The last two lack a source and a patient name.
    const JsonList requests { QJsonObject { { "id", 1 }, { "status", "requested" }, { "source", "clinic" },
                                  { "patient", QJsonObject { { "id", 3 }, { "name", "Ana" } } } },
        QJsonObject { { "id", 2 }, { "status", "scheduled" }, { "patient", QJsonObject { { "id", 4 } } } },
        QJsonObject { { "id", 3 }, { "status", "requested" }, { "patient", QJsonObject { { "id", "5" } } } } };
    // Going through a variant reads an id the same way whether the JSON holds a number or a
    // string.
    const auto ids = [](const JsonList& list) {
        QStringList found;
        for (const QJsonObject& request : list)
            found.append(request.value("id").toVariant().toString());
        return found;
    };
    // The second argument leaves out a patient, not a request: "3" drops request 1, whose patient
    // is 3, and keeps request 3. Request 2 is out because it is no longer "requested".
    EXPECT_EQ(ids(waitlistCandidates(requests, QStringLiteral("3"))), QStringList { "3" });
    EXPECT_EQ(ids(waitlistCandidates(requests, QStringLiteral("5"))), QStringList { "1" });
    // Without a patient to leave out, only the status decides, so 1 and 3 remain.
    EXPECT_EQ(ids(waitlistCandidates(requests, std::nullopt)), QStringList({ "1", "3" }));

    EXPECT_EQ(waitlistRequestSubtitle(QJsonObject { { "source", "clinic" }, { "note", "  manhã " } }),
        QString::fromUtf8("Lista de espera · manhã"));
    // A note of spaces alone counts as no note, so the separator is not shown either. The next
    // check shows that a missing source reads like the app's.
    EXPECT_EQ(waitlistRequestSubtitle(QJsonObject { { "source", "app" }, { "note", "   " } }), "Pediu pelo app");
    EXPECT_EQ(waitlistRequestSubtitle(QJsonObject { { "note", QJsonValue::Null } }), "Pediu pelo app");
    EXPECT_EQ(waitlistPatientName(QJsonObject { { "patient", QJsonValue::Null } }), "Paciente");
}

TEST_F(AgendaWaitingListTest, PuttingAPatientOnTheListAsksForANoteAndSendsItTrimmed)
{
    AgendaScreen* screen = open();
    WaitingListFlow* waitlist = screen->findChild<WaitingListFlow*>();

    // No patient: nothing asked, nothing sent.
    waitForTask(waitlist->addToWaitlist(QJsonObject { { "id", 5 }, { "patient_name", "Sem cadastro" } }));
    // The task was awaited to its end, so a missing dialog means the flow gave up by itself rather
    // than that the dialog was late.
    EXPECT_EQ(visibleDialog<WaitlistNoteDialog>(), nullptr);

    // Cancelled: nothing sent.
    waitlist->addToWaitlist(waitlistAppointment(4, QString::fromUtf8("João Vitor Oliveira"), 2, "scheduled"));
    // The flow was started without being awaited, since its task cannot end before this dialog is
    // answered.
    auto* note = dialogShown<WaitlistNoteDialog>();
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(shows(note, QString::fromUtf8("João Vitor Oliveira quer um horário antes.")));
    ASSERT_TRUE(click(note, "Cancelar"));
    // The cancelled dialog has to be gone first, or the next lookup could find it instead of the
    // new one.
    ASSERT_TRUE(waitUntil([] { return visibleDialog<WaitlistNoteDialog>() == nullptr; }));

    // Confirmed with a note: trimmed on the way out.
    waitlist->addToWaitlist(waitlistAppointment(4, QString::fromUtf8("João Vitor Oliveira"), 2, "scheduled"));
    note = dialogShown<WaitlistNoteDialog>();
    ASSERT_NE(note, nullptr);
    type(note->findChild<QLineEdit*>(QStringLiteral("waitlistNote")), QString::fromUtf8("  Só às terças  "));
    settleLayouts();
    grabToPng(note, "agenda_waitlist_note");
    ASSERT_TRUE(click(note, QString::fromUtf8("Pôr na lista")));
    // Waiting for exactly one post also shows that the cancelled round before it sent none.
    ASSERT_TRUE(waitUntil([&] { return waitlistPosts().size() == 1; }));
    // The whole body is compared: the patient's id 4 goes out as the text "4", and the note has
    // lost its outer spaces.
    EXPECT_EQ(waitlistPosts()[0].json().toObject(),
        QJsonObject({ { "patient_id", "4" }, { "note", QString::fromUtf8("Só às terças") } }));
    ASSERT_TRUE(waitUntil(
        [&] { return notices().contains(QString::fromUtf8("João Vitor Oliveira está na lista de espera")); }));

    // Confirmed empty, without a name: only the patient goes out.
    waitlist->addToWaitlist(waitlistAppointment(5, QString(), 2, "scheduled"));
    note = dialogShown<WaitlistNoteDialog>();
    ASSERT_NE(note, nullptr);
    type(note->findChild<QLineEdit*>(QStringLiteral("waitlistNote")), "   ");
    ASSERT_TRUE(click(note, QString::fromUtf8("Pôr na lista")));
    ASSERT_TRUE(waitUntil([&] { return waitlistPosts().size() == 2; }));
    // Comparing the whole object proves that the "note" key is left out, not sent as an empty
    // text.
    EXPECT_EQ(waitlistPosts()[1].json().toObject(), QJsonObject({ { "patient_id", "5" } }));
    ASSERT_TRUE(waitUntil([&] { return notices().contains("O paciente está na lista de espera"); }));

    // Refused: the reason, and nothing else.
    service().replace("POST", "/v1/appointment-requests",
        FakeAnswer::json(QJsonObject { { "message", QString::fromUtf8("Paciente já está na lista") } }, 422));
    answers().answerNext(WaitlistNoteDialog::dialogKey, QVariant(QString()));
    waitForTask(waitlist->addToWaitlist(waitlistAppointment(6, "Antônio", 2, "scheduled")));
    // The service's own message follows the fixed opening words. The notices are printed on
    // failure to show what was said instead.
    ASSERT_TRUE(waitUntil([&] {
        return notices().contains(QString::fromUtf8("Não entrou na lista de espera: Paciente já está na lista"));
    })) << notices().join(" / ").toStdString();
}

// The note stays on screen until the patient is on the list: a refusal leaves it there with the reason, and
// nothing typed while the request travels is closed away.
TEST_F(AgendaWaitingListTest, TheNoteDialogClosesOnlyOnceThePatientIsOnTheList)
{
    using namespace std::chrono_literals;
    AgendaScreen* screen = open();
    WaitingListFlow* waitlist = screen->findChild<WaitingListFlow*>();
    int posts = 0;
    // The first post is refused and later ones are accepted, so the same dialog can go through
    // both outcomes. The count rises when the handler runs, which lets the test tell that a
    // request has arrived before its answer is back.
    service().replace("POST", "/v1/appointment-requests", [&posts](const RecordedRequest&) {
        if (++posts == 1)
            return FakeAnswer::json(QJsonObject { { "message", QString::fromUtf8("Paciente já está na lista") } }, 422);
        return FakeAnswer::json(QJsonObject { { "request", QJsonObject { { "id", 91 } } } }, 201);
    });
    waitlist->addToWaitlist(waitlistAppointment(4, QString::fromUtf8("João Vitor Oliveira"), 2, "scheduled"));
    auto* note = dialogShown<WaitlistNoteDialog>();
    ASSERT_NE(note, nullptr);
    // Kept across both attempts, which holds only because the refused dialog stays the same
    // object.
    auto* field = note->findChild<QLineEdit*>(QStringLiteral("waitlistNote"));
    type(field, QString::fromUtf8("Só às terças"));
    ASSERT_TRUE(click(note, QString::fromUtf8("Pôr na lista")));
    ASSERT_TRUE(waitUntil([&] {
        return notices().contains(QString::fromUtf8("Não entrou na lista de espera: Paciente já está na lista"));
    })) << notices().join(" / ").toStdString();
    // Comparing with the earlier pointer rules out a dialog that was closed and opened again with
    // the text copied over.
    ASSERT_EQ(visibleDialog<WaitlistNoteDialog>(), note) << "a refused note is not closed away";
    EXPECT_EQ(field->text().toStdString(), "Só às terças");

    // The answer is held back for three seconds to leave a stretch in which the request is out and
    // the dialog is still open.
    service().injectFault("POST", "/v1/appointment-requests", { FakeFault::Kind::late, 3000ms });
    ASSERT_TRUE(click(note, QString::fromUtf8("Pôr na lista")));
    // Typing starts only after the handler has counted the second post, so the keys below land
    // while the answer is pending.
    ASSERT_TRUE(waitUntil([&] { return posts == 2; }));
    type(field, " de manhã");
    EXPECT_EQ(field->text().toStdString(), "Só às terças") << "the note is locked while it travels";
    ASSERT_TRUE(waitUntil([] { return visibleDialog<WaitlistNoteDialog>() == nullptr; }));
    // The refused post is recorded too, so the accepted one is the last.
    EXPECT_EQ(waitlistPosts().back().json().toObject().value(u"note").toString().toStdString(), "Só às terças");
    EXPECT_TRUE(waitUntil(
        [&] { return notices().contains(QString::fromUtf8("João Vitor Oliveira está na lista de espera")); }));
}

TEST_F(AgendaWaitingListTest, AFreedSlotGoesToTheChosenWaitingPatientThroughTheAppointmentForm)
{
    AgendaScreen* screen = open();
    WaitingListFlow* waitlist = screen->findChild<WaitingListFlow*>();
    // João joins the list; Ana, who freed the slot, is on it too but is not offered her own slot back.
    answers().answerNext(WaitlistNoteDialog::dialogKey, QVariant(QString::fromUtf8("Só às terças")));
    // Awaited to its end so that João's request is stored before the list is read below.
    waitForTask(
        waitlist->addToWaitlist(waitlistAppointment(4, QString::fromUtf8("João Vitor Oliveira"), 2, "scheduled")));
    QString joaoRequestId;
    for (const QJsonObject& request : waitForTask(readProvider(appointmentApiProvider).getAppointmentRequests())) {
        // Ids are compared as text, whichever type the service gives them. The request's id is
        // kept because the booking has to carry it at the end.
        if (request["patient"].toObject()["id"].toVariant().toString() == "4")
            joaoRequestId = request["id"].toVariant().toString();
    }
    ASSERT_FALSE(joaoRequestId.isEmpty());

    // A clinic booking in 15-minute slots: the form's default length is the page's, as for any new appointment.
    screen->state().setSchedule(AgendaScheduleSettings { 420, 1200, 15 });
    const QJsonObject cancelled = waitlistAppointment(3, "Ana Beatriz Souza", 26, "cancelled");
    // The appointment holds UTC, while the dialog and the form show clinic time, so the slot is
    // converted once here and compared with both.
    const QDateTime slot
        = readProvider(clinicClockProvider).at(QDateTime::fromString(cancelled["starts_at"].toString(), Qt::ISODate));
    // Empty until the offer's task ends, which lets the test tell "still going" from an answer of
    // false.
    std::optional<bool> offered;
    whileAlive(screen, waitlist->offerFreedSlot(cancelled), [&](bool value) { offered = value; });
    auto* dialog = dialogShown<FreedSlotDialog>();
    ASSERT_NE(dialog, nullptr);
    const QString slotText
        = QString::fromUtf8("O horário de %1 às %2").arg(slot.toString("dd/MM"), slot.toString("HH:mm"));
    // The count is 2 because Ana's own request is left out of the number as well as of the rows.
    EXPECT_EQ(dialog->findChild<QLabel*>("freedSlotMessage")->text(),
        slotText + QString::fromUtf8(" ficou livre e 2 pacientes estão na lista de espera."));
    EXPECT_EQ(candidateRows(dialog),
        QStringList({ QString::fromUtf8("Antônio Ferreira Costa | Pediu pelo app"),
            QString::fromUtf8("João Vitor Oliveira | Lista de espera · Só às terças") }));
    grabToPng(dialog, "agenda_waitlist_freed_slot");

    // "Marcar aqui" on João's row.
    QWidget* joaoRow = dialog->findChildren<QWidget*>("freedSlotCandidate").value(1);
    ASSERT_NE(joaoRow, nullptr);
    ASSERT_TRUE(click(joaoRow, "Marcar aqui"));
    auto* form = dialogShown<AppointmentFormDialog>();
    ASSERT_NE(form, nullptr);
    // Date, time, professional and room come from the cancelled appointment, but the patient comes
    // from the chosen request.
    EXPECT_EQ(form->model().values().date, slot.date());
    EXPECT_EQ(form->model().values().time, slot.time());
    EXPECT_EQ(form->model().values().professionalName, "Dr. Bruno Lima");
    EXPECT_EQ(form->model().values().room, QString::fromUtf8("Consultório 2"));
    ASSERT_TRUE(form->model().values().patient.has_value());
    EXPECT_EQ(form->model().values().patient->value("full_name").toString(), QString::fromUtf8("João Vitor Oliveira"));
    // The length follows the agenda's 15-minute slots, not the 30 minutes the cancelled
    // appointment took.
    EXPECT_EQ(form->model().inputs().defaultDurationMinutes, 15);
    EXPECT_FALSE(offered.has_value()) << "the offer ends once the booking does";

    // Set before the activity is chosen, so that the check finds no conflict whatever the service
    // has booked at that hour.
    service().replace("POST", "/v1/appointments/validate-availability",
        FakeAnswer::json(QJsonObject { { "conflicts", QJsonArray() }, { "warnings", QJsonArray() } }));
    ASSERT_TRUE(chooseOption(form->findChild<AppSelectField*>(QStringLiteral("appointmentActivity")),
        QString::fromUtf8("Consulta de avaliação")));
    // The form checks the slot after a pause in the typing.
    clock.advance(std::chrono::seconds(2));
    // The booking button is pressed only after the form has its answer that the slot is free.
    ASSERT_TRUE(waitUntil([&] { return form->model().availability().status() == AvailabilityStatus::free; }));
    ASSERT_TRUE(click(form, "Agendar"));
    ASSERT_TRUE(waitUntil([&] { return offered.has_value(); })) << shownTexts(form).join(" / ").toStdString();
    EXPECT_TRUE(*offered);
    ASSERT_EQ(saved.size(), 1);
    // This id ties the booking to the waiting request it answers; the patient alone would not say
    // which request was met.
    EXPECT_EQ(saved[0].value("appointment_request_id").toString(), joaoRequestId);
    EXPECT_EQ(saved[0].value("patient_id").toVariant().toString(), "4");
    EXPECT_TRUE(notices().contains(QString::fromUtf8("Horário proposto ao paciente pelo app.")));
}

TEST_F(AgendaWaitingListTest, AFreedSlotIsOfferedOnlyWhenItLiesAheadAndSomeoneWaits)
{
    AgendaScreen* screen = open();
    WaitingListFlow* waitlist = screen->findChild<WaitingListFlow*>();
    // Already started: the list is not even read.
    EXPECT_FALSE(waitForTask(waitlist->offerFreedSlot(waitlistAppointment(3, "Ana", -1, "cancelled"))));
    // The start time is checked before the list is asked for, so a past slot costs no request.
    EXPECT_TRUE(service().requestsTo("GET", "/v1/appointment-requests").empty());

    // The list cannot be read: nothing offered and nothing said.
    service().replace("GET", "/v1/appointment-requests", FakeAnswer::json(QJsonObject {}, 500));
    EXPECT_FALSE(waitForTask(waitlist->offerFreedSlot(waitlistAppointment(3, "Ana", 5, "cancelled"))));
    EXPECT_TRUE(notices().isEmpty());

    // Twelve waiting: all counted, eight listed; declining still counts as offered. Names and notes are the
    // service's text, never markup.
    QJsonArray twelve;
    // Patients get the ids 101 to 112, so leaving out patient 3 removes nobody and all twelve
    // count. Only the first has a note.
    for (int i = 1; i <= 12; ++i)
        twelve.append(QJsonObject { { "id", i }, { "status", "requested" }, { "source", "clinic" },
            { "note", i == 1 ? "<b>tarde</b>" : "" },
            { "patient",
                QJsonObject { { "id", 100 + i }, { "name", QStringLiteral("<i>Paciente %1</i>").arg(i) } } } });
    service().replace("GET", "/v1/appointment-requests", FakeAnswer::json(QJsonObject { { "requests", twelve } }));
    std::optional<bool> offered;
    whileAlive(screen, waitlist->offerFreedSlot(waitlistAppointment(3, "Ana", 5, "cancelled")),
        [&](bool value) { offered = value; });
    auto* dialog = dialogShown<FreedSlotDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->findChild<QLabel*>("freedSlotMessage")
                    ->text()
                    .endsWith(QString::fromUtf8(" ficou livre e 12 pacientes estão na lista de espera.")));
    // The message counts all who wait, while the rows stop at the shared limit.
    EXPECT_EQ(candidateRows(dialog).size(), waitlistShownCandidates);
    EXPECT_EQ(candidateRows(dialog).value(0), QString::fromUtf8("<i>Paciente 1</i> | Lista de espera · <b>tarde</b>"));
    // The text reads back the same whether or not a label would render it as markup, so the format
    // itself is checked too.
    for (QLabel* label : dialog->findChild<QWidget*>("freedSlotCandidate")->findChildren<QLabel*>())
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
    ASSERT_TRUE(click(dialog, QString::fromUtf8("Agora não")));
    ASSERT_TRUE(waitUntil([&] { return offered.has_value(); }));
    // True means the slot was put to the user, not that it was booked: here the form never opens
    // and nothing is saved.
    EXPECT_TRUE(*offered);
    EXPECT_EQ(visibleDialog<AppointmentFormDialog>(), nullptr);
    EXPECT_TRUE(saved.isEmpty());
}

TEST_F(AgendaWaitingListTest, OpenedToOfferASlotOffersItOrSaysWhyNot)
{
    const QString nothingToOffer = QString::fromUtf8("Essa vaga já passou ou ninguém mais está na lista de espera");
    session();
    struct Case
    {
        const char* name;
        QJsonObject appointment;
        bool offered;
    };
    // Only the first case meets both conditions. The others break one each, the status in the
    // second and the start time in the third.
    const Case cases[] = {
        { "cancelled, still ahead", waitlistAppointment(3, "Ana", 5, "cancelled"), true },
        { "not cancelled", waitlistAppointment(3, "Ana", 5, "scheduled"), false },
        { "cancelled, already past", waitlistAppointment(3, "Ana", -2, "cancelled"), false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service().replace(
            "GET", "/v1/appointments/{id}", FakeAnswer::json(QJsonObject { { "appointment", c.appointment } }));
        // Earlier cases may have left the same notice behind, so each case looks for one newer
        // than this mark instead of for its mere presence.
        const int before = newestNotice(nothingToOffer);
        // The id matches the 777 given to the appointments above, which the replaced answer
        // returns when the screen asks for it.
        open(AgendaRouteValues { .offerSlotId = QStringLiteral("777") });
        if (c.offered) {
            auto* dialog = dialogShown<FreedSlotDialog>();
            ASSERT_NE(dialog, nullptr);
            ASSERT_TRUE(click(dialog, QString::fromUtf8("Agora não")));
            ASSERT_TRUE(waitUntil([] { return visibleDialog<FreedSlotDialog>() == nullptr; }));
            // At most the old mark: the notice need not still be there, but no newer one may have
            // come.
            EXPECT_LE(newestNotice(nothingToOffer), before) << "nothing told";
        } else {
            ASSERT_TRUE(waitUntil([&] { return newestNotice(nothingToOffer) > before; }));
            EXPECT_EQ(visibleDialog<FreedSlotDialog>(), nullptr);
        }
    }
    // One read for each of the three openings, whether or not the slot was offered.
    EXPECT_EQ(service().requestsTo("GET", "/v1/appointments/777").size(), 3u);
}
