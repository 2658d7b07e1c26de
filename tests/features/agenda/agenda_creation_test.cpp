// New appointments from the agenda, as a user makes them: a free slot of the day grid, the form filled in
// and sent, the agenda reloaded and the outcome told; a repeated booking the service stops half-way; the
// agenda opened for a patient.

#include "core/api/patient/patient_api.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/time/app_clock.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/dialogs/app_choice_card.h"
#include "core/widgets/dialogs/app_choice_dialog.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/select/app_select_field.h"
#include "features/agenda/models/day_grid_rows.h"
#include "features/agenda/screens/agenda_creation_flow.h"
#include "features/agenda/screens/agenda_screen.h"
#include "features/agenda/widgets/agenda_day_grid_view.h"
#include "features/appointment_form/appointment_form_dialog.h"
#include "features/appointment_form/models/appointment_form_model.h"
#include "features/patients/patient_picker_field.h"

#include "agenda_page_driver.h"
#include "manual_clock.h"
#include "patient_picker_driver.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QCheckBox>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <chrono>
#include <gtest/gtest.h>
#include <memory>

using namespace oravela;
using namespace oravela::tests;

namespace {

// A Monday far from the demo week, so every slot is free.
const QDate agendaCreationDay(2030, 3, 11);

// Drives the agenda as a user would: open() shows the page on the chosen day, formFromSlot()
// clicks a free row through to the form, fillBooking() fills it in, and the test then sends it.
// Results are read back from the requests the fake service recorded and from the screen's own
// state. Time passes for the page only when a test advances the clock.
class AgendaCreationTest : public ScreenTest
{
protected:
    // A part of the appointment form, by its object name.
    template <class T> static T* part(QWidget* form, const char* name)
    {
        // Searches all descendants and gives null when no child of type T carries the name, so a
        // renamed part of the form shows up here first.
        return form->findChild<T*>(QLatin1String(name));
    }

    void SetUp() override
    {
        ScreenTest::SetUp();
        // Done before any screen is built, so what reads the clock provider from then on gets the
        // manual clock.
        scope().overrideWithValue<AppClock>(appClockProvider, clock);
        resizeWindow(1280, 860);
    }

    void TearDown() override
    {
        // A form left open still holds the creation: close it and let the creation end.
        if (auto* form = visibleDialog<AppointmentFormDialog>())
            form->reject();
        // The pointer is null when a test never opened the agenda or the screen is already gone.
        // Otherwise the creation has to end before the base fixture is taken down, since it still
        // works with the screen and the service.
        if (m_screen) {
            EXPECT_TRUE(waitUntil([this] { return !m_screen->findChild<AgendaCreationFlow*>()->isBusy(); }));
        }
        ScreenTest::TearDown();
    }

    // Shows the agenda and returns once its first load has settled, so callers can use the rows
    // and the state at once. Helpers that return a value use EXPECT, because a gtest ASSERT
    // compiles only in functions returning void.
    AgendaScreen* open(AgendaRouteValues route = { .date = agendaCreationDay.toString(Qt::ISODate) })
    {
        session();
        // Minus 180 minutes is the same UTC−3 that clinicStart() converts with. If the two
        // differed, a 10:00 slot would no longer read back as 10:00.
        readProvider(clinicClockProvider).setOffsetMinutes(-180);
        auto* screen = show(new AgendaScreen(route));
        m_screen = screen;
        EXPECT_TRUE(waitUntil([screen] { return !screen->state().isFetching() && !screen->state().isLoading(); }));
        return screen;
    }

    // Goes the whole way from a row to the form: find the free row, click it, choose the new
    // appointment in the chooser, wait for the form. Returns null when a step before the form
    // fails, so callers check the result before using it.
    AppointmentFormDialog* formFromSlot(AgendaScreen* screen, const QString& time)
    {
        AgendaDayGridView* grid = agendaDayGrid(screen);
        int row = -1;
        for (int i = 0; i < grid->rows().size(); ++i) {
            // Both the kind and the label must match, as a row of another kind may carry the same
            // time. With several matches the last one wins; with none, row stays at -1.
            if (grid->rows()[i].kind == DayGridRowKind::free && grid->rows()[i].label == time)
                row = i;
        }
        EXPECT_GE(row, 0) << "no free row at " << time.toStdString();
        if (row < 0)
            return nullptr;
        // The click is aimed at viewport coordinates, so the row is scrolled into view before its
        // rectangle is asked for.
        grid->scrollToRow(row);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->partRect(row, DayGridPart::row).center());
        AppChoiceDialog* chooser = nullptr;
        // The assignment inside the condition keeps the dialog found by the last poll, so no
        // second lookup is needed after the wait.
        EXPECT_TRUE(waitUntil([&] { return (chooser = visibleDialog<AppChoiceDialog>()) != nullptr; }));
        if (!chooser)
            return nullptr;
        settleLayouts();
        grabToPng(chooser, QStringLiteral("agenda_free_slot_chooser"));
        // Blocking the slot takes it away: its card is in the error colour, the new appointment's in the accent.
        for (const AppChoiceCard* card : chooser->cards())
            EXPECT_EQ(card->tone(),
                card->text() == QString::fromUtf8("Bloquear horário") ? std::optional(appColors().danger)
                                                                      : std::nullopt)
                << card->text().toStdString();
        EXPECT_TRUE(click(chooser, QStringLiteral("Novo agendamento")));
        AppointmentFormDialog* form = nullptr;
        EXPECT_TRUE(waitUntil([&] { return (form = visibleDialog<AppointmentFormDialog>()) != nullptr; }));
        return form;
    }

    // Chooses patient, professional, room and activity, and leaves date and time as the slot set
    // them. A failed ASSERT ends this helper only; the calling test goes on, already marked as
    // failed.
    void fillBooking(AppointmentFormDialog* form)
    {
        // The picker driver is handed a way to move the clock, because a delay in the search
        // measured on the manual clock would never run out by itself.
        ASSERT_TRUE(choosePatientInPicker(part<PatientPickerField>(form, "appointmentPatient"), QStringLiteral("Maria"),
            [this] { clock.advance(std::chrono::seconds(1)); }));
        ASSERT_TRUE(
            chooseOption(part<AppSelectField>(form, "appointmentProfessional"), QStringLiteral("Dra. Ana Souza")));
        ASSERT_TRUE(chooseOption(part<AppSelectField>(form, "appointmentRoom"), QStringLiteral("Consultório 1")));
        ASSERT_TRUE(
            chooseOption(part<AppSelectField>(form, "appointmentActivity"), QStringLiteral("Consulta de avaliação")));
        // The form checks the slot once the typing pauses.
        clock.advance(std::chrono::seconds(1));
        // Waits for the outcome of the check and not just for its request, so the send that
        // follows starts from a settled form.
        ASSERT_TRUE(waitUntil([&] { return form->model().availability().status() == AvailabilityStatus::free; }));
    }

    // A filled booking from the 10:00 slot whose first send lost its answer; the form, still open.
    AppointmentFormDialog* bookingWithALostAnswer()
    {
        AppointmentFormDialog* form = formFromSlot(open(), QStringLiteral("10:00"));
        if (!form)
            return nullptr;
        fillBooking(form);
        // The fault is set only after the form is filled and names the booking's POST alone, so
        // the reads made while filling are untouched.
        service().injectFault("POST", "/v1/appointments", { FakeFault::Kind::dropAfterWork });
        // Counted before the click, so a reload that starts while the form is still open is also
        // seen as new.
        m_loadsBeforeSave = agendaLoads();
        if (!click(form, QStringLiteral("Agendar")))
            return nullptr;
        // Waiting for the notice proves the form has dealt with the lost answer; without it a
        // caller could click again while the first send is still running.
        const bool told = waitUntil([&] { return notices().contains(ErrorTexts::unconfirmedSave); });
        EXPECT_TRUE(told) << notices().join('|').toStdString();
        return told ? form : nullptr;
    }

    // Counts sends, not stored appointments: a refused booking and one whose answer was lost are
    // in the list too.
    std::vector<RecordedRequest> created() { return service().requestsTo("POST", "/v1/appointments"); }
    // A running total since the start of the test. It means something only against a count taken
    // earlier, which is how the tests recognise a reload.
    size_t agendaLoads() { return service().requestsTo("GET", "/v1/appointments").size(); }

    // Converts the instant that was sent to the clinic's wall time: 2030-03-11T13:00:00Z gives
    // "11/03 10:00". A missing or unreadable starts_at gives an empty string, which fails the
    // comparison.
    static QString clinicStart(const RecordedRequest& request)
    {
        return QDateTime::fromString(request.json().toObject().value("starts_at").toString(), Qt::ISODateWithMs)
            .toOffsetFromUtc(-3 * 3600)
            .toString(QStringLiteral("dd/MM HH:mm"));
    }

    ManualClock clock;
    // Clears itself when the screen is deleted, which lets TearDown tell whether there is still a
    // creation to wait for.
    QPointer<AgendaScreen> m_screen;
    // Set only by bookingWithALostAnswer(), just before the send.
    size_t m_loadsBeforeSave = 0;
};

} // namespace

TEST_F(AgendaCreationTest, AFreeSlotBecomesAnAppointmentOnTheReloadedAgenda)
{
    AgendaScreen* screen = open();
    AppointmentFormDialog* form = formFromSlot(screen, QStringLiteral("10:00"));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(part<QLineEdit>(form, "appointmentTime")->text(), QStringLiteral("10:00"));
    EXPECT_EQ(part<QLineEdit>(form, "appointmentDate")->text(), QStringLiteral("11/03/2030"));
    fillBooking(form);
    // Taken after the form is filled, so only a load caused by the booking can end the wait
    // further down.
    const size_t loadsBefore = agendaLoads();

    ASSERT_TRUE(click(form, QStringLiteral("Agendar")));
    ASSERT_TRUE(waitUntil([] { return visibleDialog<AppointmentFormDialog>() == nullptr; }));
    ASSERT_EQ(created().size(), 1u);
    const QJsonObject sent = created().front().json().toObject();
    EXPECT_EQ(clinicStart(created().front()), QStringLiteral("11/03 10:00"));
    EXPECT_EQ(sent.value("service"), QStringLiteral("Consulta de avaliação"));
    // A booking with one activity goes out under "service" alone, and without a conflict nothing
    // is said about ignoring one.
    EXPECT_FALSE(sent.contains("services"));
    EXPECT_FALSE(sent.contains("ignore_conflicts"));
    EXPECT_FALSE(service().requestsTo("GET", "/v1/agenda/availability").empty()) << "the slot is checked before";

    // Both halves are needed: the count rises as soon as the request is made, while isFetching()
    // falls only when the load is over and the state can be read.
    ASSERT_TRUE(waitUntil([&] { return agendaLoads() > loadsBefore && !screen->state().isFetching(); }));
    QString createdId;
    // The service name is enough to find the new appointment because the day was empty before. The
    // id comes from the reloaded agenda, not from the answer to the booking.
    for (const QJsonObject& appointment : screen->state().appointments()) {
        if (appointment.value("service") == QStringLiteral("Consulta de avaliação"))
            createdId = appointment.value("id").toVariant().toString();
    }
    EXPECT_FALSE(createdId.isEmpty()) << "the new appointment is on the reloaded day";
    ASSERT_TRUE(waitUntil([&] { return notices().contains(QStringLiteral("Agendamento criado")); }));

    // The notice offers the confirmation message of the appointment just created.
    QPushButton* offer = nullptr;
    // Several notices may carry a button of this object name, so the visible one with the right
    // text is picked. Other buttons leave the earlier find in place.
    for (QPushButton* action : window().findChildren<QPushButton*>(QStringLiteral("appNoticeAction")))
        offer = action->isVisible() && action->text() == QString::fromUtf8("Enviar confirmação") ? action : offer;
    ASSERT_NE(offer, nullptr);
    QTest::mouseClick(offer, Qt::LeftButton);
    // Using the id read from the agenda also proves that the offer points at the appointment just
    // created.
    const QString confirmation = QStringLiteral("/v1/appointments/%1/send-confirmation").arg(createdId);
    EXPECT_TRUE(waitUntil([&] { return !service().requestsTo("POST", confirmation).empty(); }));
}

// Members that could not be read when the page opened are read when a form opens, and kept for the page: the next
// form asks for nothing.
TEST_F(AgendaCreationTest, CataloguesReadForAFormStayForThePage)
{
    bool membersFail = true;
    // The handler looks at the flag on each request, so the same route answers 503 while the page
    // opens and the member list once the flag is turned off.
    service().replace("GET", "/v1/access/members", [&membersFail](const RecordedRequest&) {
        return membersFail ? FakeAnswer::json(QJsonObject { { "message", "Indisponível" } }, 503)
                           : FakeAnswer::json(QJsonObject { { "members",
                               QJsonArray { QJsonObject { { "id", 1 }, { "name", "Dra. Ana Souza" } } } } });
    });
    AgendaScreen* screen = open();
    // Makes sure the page really opened without members; otherwise the form would have nothing to
    // read and the test would prove nothing.
    ASSERT_TRUE(screen->state().reference().members.isEmpty());
    membersFail = false;
    const auto memberReads = [this] { return service().requestsTo("GET", "/v1/access/members").size(); };
    AppointmentFormDialog* form = formFromSlot(screen, QStringLiteral("10:00"));
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(screen->state().reference().members.isEmpty()) << "the page keeps what the form read";
    form->reject();
    ASSERT_TRUE(waitUntil([] { return visibleDialog<AppointmentFormDialog>() == nullptr; }));
    // The closed form's creation ends before the next one starts.
    ASSERT_TRUE(waitUntil([screen] { return !screen->findChild<AgendaCreationFlow*>()->isBusy(); }));
    // Counted after the first creation has ended, so the second form alone is measured.
    const size_t reads = memberReads();
    form = formFromSlot(screen, QStringLiteral("10:30"));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(memberReads(), reads) << "a second form asks for nothing";
    form->reject();
}

// Three weekly dates from 11 March: the first is stored, the second refused, the third not sent.
// Sending again starts from the refused date, so the service sees 11, 18, 18 and 25 March, all in
// one series.
TEST_F(AgendaCreationTest, ASeriesStoppedHalfWayIsShownAndSendingAgainCreatesOnlyTheRest)
{
    AgendaScreen* screen = open();
    // The service turns down the second date once; the others are stored.
    int posts = 0;
    // Refuses by position and not by date. The second attempt at 18 March is the third POST, so it
    // goes through.
    service().replace("POST", "/v1/appointments", [&](const RecordedRequest& request) {
        if (++posts == 2)
            return FakeAnswer::json(
                QJsonObject { { "message", QString::fromUtf8("Profissional de folga nesse dia.") } }, 409);
        // The replaced route has to store the record itself, or the reloaded agenda would have
        // nothing to show.
        QJsonObject record = request.json().toObject();
        record.insert("patient", QJsonObject { { "full_name", "Maria" } });
        return FakeAnswer::json(
            QJsonObject { { "appointment", devService().store().create("appointments", record) } }, 201);
    });
    AppointmentFormDialog* form = formFromSlot(screen, QStringLiteral("11:00"));
    ASSERT_NE(form, nullptr);
    fillBooking(form);
    part<QCheckBox>(form, "appointmentRepeat")->click();
    retype(part<QLineEdit>(form, "appointmentRecurrenceCount"), QStringLiteral("3"));
    ASSERT_EQ(part<QLabel>(form, "recurrenceHeading")->text(), QStringLiteral("3 agendamentos serão criados"));
    const size_t loadsBefore = agendaLoads();

    ASSERT_TRUE(click(form, QStringLiteral("Agendar")));
    // Two posts only say that the refusal was sent. The submit button has no text while the form
    // is busy, so its text coming back shows that the form can be used again.
    ASSERT_TRUE(
        waitUntil([&] { return posts == 2 && !part<QPushButton>(form, "appointmentSubmit")->text().isEmpty(); }));
    EXPECT_EQ(visibleDialog<AppointmentFormDialog>(), form) << "the form stays open with what was typed";
    // The message counts what was stored against what was asked, 1 of 3, and the service's own
    // reason must be told along with it.
    EXPECT_TRUE(waitUntil([&] {
        return notices().join('|').contains(QString::fromUtf8("1 de 3 agendamentos foram criados"));
    })) << notices().join('|').toStdString();
    EXPECT_TRUE(notices().join('|').contains(QString::fromUtf8("Profissional de folga nesse dia.")));
    ASSERT_TRUE(waitUntil([&] { return agendaLoads() > loadsBefore && !screen->state().isFetching(); }))
        << "what was created shows at once";
    settleLayouts();
    grabToPng(&window(), QStringLiteral("agenda_series_stopped_half_way"));
    grabToPng(form, QStringLiteral("agenda_series_stopped_half_way_form"));

    ASSERT_TRUE(click(form, QStringLiteral("Agendar")));
    ASSERT_TRUE(waitUntil([] { return visibleDialog<AppointmentFormDialog>() == nullptr; }));
    const std::vector<RecordedRequest> sent = created();
    // Two sends from the first click and two from the second. Five would mean that 11 March was
    // booked again.
    ASSERT_EQ(sent.size(), 4u) << "the first date is not booked twice";
    EXPECT_EQ(clinicStart(sent[0]), QStringLiteral("11/03 11:00"));
    EXPECT_EQ(clinicStart(sent[1]), QStringLiteral("18/03 11:00"));
    EXPECT_EQ(clinicStart(sent[2]), QStringLiteral("18/03 11:00"));
    EXPECT_EQ(clinicStart(sent[3]), QStringLiteral("25/03 11:00"));
    // The id is checked for content first, since two missing ids would also compare as equal.
    const QJsonValue series = sent[0].json().toObject().value("recurrence_group_id");
    EXPECT_FALSE(series.toString().isEmpty());
    EXPECT_EQ(sent[3].json().toObject().value("recurrence_group_id"), series) << "one series, not two";
    ASSERT_TRUE(waitUntil(
        [&] { return !screen->findChild<AgendaCreationFlow*>()->isBusy() && !screen->state().isFetching(); }));
    // The agenda shows 11 March only, so one appointment of the three is expected here; the others
    // fall on later weeks.
    ASSERT_EQ(screen->state().appointments().size(), 1);
    EXPECT_EQ(screen->state().appointments().front().value("recurrence_group_id"), series)
        << "the agenda reads the series back";
}

// No slot is clicked here: the patient in the route is enough to open the form, with the route's
// date already filled in.
TEST_F(AgendaCreationTest, TheAgendaOpenedForAPatientOpensTheFormForThem)
{
    // Needed ahead of open() because the patient is read before the agenda is shown. The name
    // expected in the form comes from the service, not from a fixed text.
    session();
    const QJsonObject patient = waitForTask(readProvider(patientApiProvider).getPatient(QStringLiteral("1")));
    const QString name = patient.value("full_name").toString();
    ASSERT_FALSE(name.isEmpty());
    open({ .date = agendaCreationDay.toString(Qt::ISODate), .patientId = QStringLiteral("1") });
    AppointmentFormDialog* form = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (form = visibleDialog<AppointmentFormDialog>()) != nullptr; }));
    settleLayouts();
    ASSERT_TRUE(part<PatientPickerField>(form, "appointmentPatient")->patient().has_value());
    EXPECT_EQ(part<PatientPickerField>(form, "appointmentPatient")->patient()->value("full_name"), name);
    grabToPng(form, QStringLiteral("agenda_form_for_patient"));
    EXPECT_EQ(part<QLineEdit>(form, "appointmentDate")->text(), QStringLiteral("11/03/2030"));
}

TEST_F(AgendaCreationTest, ASlotTakenMeanwhileIsAskedAboutAndGoingBackKeepsTheForm)
{
    AgendaScreen* screen = open();
    service().replace("GET", "/v1/agenda/availability",
        FakeAnswer::json(QJsonObject { { "available", false },
            { "conflicts",
                QJsonArray { QJsonObject { { "service", "Limpeza (profilaxia)" },
                    { "patient", QJsonObject { { "full_name", "João Pedro" } } } } } } }));
    AppointmentFormDialog* form = formFromSlot(screen, QStringLiteral("15:00"));
    ASSERT_NE(form, nullptr);
    fillBooking(form);

    // The answer is queued before the click, so that the confirmation finds it when it is asked.
    // False stands for going back.
    answers().answerNext(confirmDialogKey, QVariant(false));
    ASSERT_TRUE(click(form, QStringLiteral("Agendar")));
    // An answer no longer pending proves that the question was asked; the submit text being back
    // proves that the form has finished handling it.
    ASSERT_TRUE(waitUntil([&] {
        return !answers().hasPending(confirmDialogKey)
            && !part<QPushButton>(form, "appointmentSubmit")->text().isEmpty();
    }));
    EXPECT_EQ(visibleDialog<AppointmentFormDialog>(), form);
    // Going back must leave no trace at the service: no booking is sent, not even one that is
    // refused.
    EXPECT_TRUE(created().empty());
    EXPECT_TRUE(notices().isEmpty()) << "going back is no failure: " << notices().join('|').toStdString();

    // The same form is sent again without filling it in anew, this time accepting the conflict.
    answers().answerNext(confirmDialogKey, QVariant(true));
    ASSERT_TRUE(click(form, QStringLiteral("Agendar")));
    ASSERT_TRUE(waitUntil([] { return visibleDialog<AppointmentFormDialog>() == nullptr; }));
    ASSERT_EQ(created().size(), 1u);
    const QJsonObject sent = created().front().json().toObject();
    EXPECT_EQ(sent.value("ignore_conflicts"), true);
    // The accepted warning travels with the booking as the service's name followed by the patient
    // in brackets. The first pair of brackets belongs to the service's own name.
    EXPECT_EQ(sent.value("confirmed_warnings"), QJsonArray { QString::fromUtf8("Limpeza (profilaxia) (João Pedro)") });
}

// Checks the two decisions behind the notice straight from the payload, with no screen: which text
// is told, and whether the confirmation message is offered.
TEST(AgendaCreationNotices, SavedTextAndConfirmationOffer)
{
    struct Row
    {
        const char* name;
        QJsonObject payload;
        // Empty when there is no created appointment to send a confirmation for, in which case
        // nothing is offered whatever the status.
        std::optional<QString> id;
        const char* text;
        bool offers;
    };
    const std::vector<Row> rows {
        { "plain booking", { { "status", "scheduled" } }, "5", "Agendamento criado", true },
        { "no status counts as scheduled", {}, "5", "Agendamento criado", true },
        { "a confirmed booking needs no confirmation", { { "status", "confirmed" } }, "5", "Agendamento criado",
            false },
        { "nothing created to confirm", {}, std::nullopt, "Agendamento criado", false },
        { "a proposal to the patient", { { "appointment_request_id", "r1" } }, "5", "Agendamento criado", false },
        { "a plan session", { { "is_plan_session", true } }, "5", "Agendamento criado e vinculado ao plano", true },
    };
    for (const Row& row : rows) {
        // Adds the row's name to a failure, as all rows share the same two checks.
        SCOPED_TRACE(row.name);
        EXPECT_EQ(appointmentSavedNotice(row.payload, true), QString::fromUtf8(row.text));
        EXPECT_EQ(offerConfirmationAfterCreate(row.payload, row.id), row.offers);
    }
    // The second argument tells a creation from a change: with false the same payload reads
    // "atualizado" instead of "criado".
    EXPECT_EQ(appointmentSavedNotice({ { "is_plan_session", true } }, false),
        QStringLiteral("Agendamento atualizado e vinculado ao plano"));
}

// A booking whose answer was lost is no failure: the form says it could not confirm, in the words of every
// saving dialog and as a warning, and booking again under the same key books it once.
TEST_F(AgendaCreationTest, ABookingWhoseAnswerWasLostSaysSoInTheWordsOfEveryDialog)
{
    AppointmentFormDialog* form = bookingWithALostAnswer();
    ASSERT_NE(form, nullptr);
    // The type is checked as well as the words: an unknown outcome is shown as a warning, not as
    // an error.
    EXPECT_EQ(noticeTypeOf(window(), ErrorTexts::unconfirmedSave), AppNoticeType::warning);
    for (const QString& notice : notices())
        EXPECT_FALSE(notice.startsWith(u"Erro")) << notice.toStdString();
    EXPECT_EQ(visibleDialog<AppointmentFormDialog>(), form);
    // The form must have left its busy state before the second click, or that click could be lost.
    ASSERT_TRUE(waitUntil([&] { return !part<QPushButton>(form, "appointmentSubmit")->text().isEmpty(); }));
    settleLayouts();
    grabToPng(form, QStringLiteral("agenda_booking_unconfirmed"));

    ASSERT_TRUE(click(form, QStringLiteral("Agendar")));
    ASSERT_TRUE(waitUntil([] { return visibleDialog<AppointmentFormDialog>() == nullptr; }));
    const std::vector<RecordedRequest> sent = created();
    ASSERT_EQ(sent.size(), 2u);
    // The key belongs to the booking and not to the attempt. With a new key on the second send the
    // service could not tell a repeat from another appointment.
    EXPECT_EQ(sent[0].header("Idempotency-Key"), sent[1].header("Idempotency-Key"));
    // The clock moves 100 ms on every poll, so a notice that needs time to leave the window can do
    // so.
    EXPECT_TRUE(waitUntil([&] {
        clock.advance(std::chrono::milliseconds(100));
        return !notices().contains(ErrorTexts::unconfirmedSave);
    })) << "a later success puts it away";
}

// Left after a lost answer the booking may be stored: the agenda is read again and shows it, without telling
// it booked.
TEST_F(AgendaCreationTest, AFormLeftAfterALostAnswerHasTheAgendaReadAgain)
{
    AppointmentFormDialog* form = bookingWithALostAnswer();
    ASSERT_NE(form, nullptr);
    // The button is looked up on each poll and may be missing or disabled while the send is being
    // settled; the null check keeps the poll from failing on it.
    ASSERT_TRUE(waitUntil([form] { return button(form, "Cancelar") && button(form, "Cancelar")->isEnabled(); }));
    ASSERT_TRUE(click(form, QStringLiteral("Cancelar")));
    ASSERT_TRUE(waitUntil([] { return visibleDialog<AppointmentFormDialog>() == nullptr; }));
    // Read again once the answer was lost, while the form is still open or as it closes.
    EXPECT_TRUE(waitUntil([&] { return agendaLoads() > m_loadsBeforeSave; })) << "the agenda is read again";
    // Nobody knows whether the booking was stored, so no notice may claim that it was created.
    EXPECT_TRUE(notices().filter(QStringLiteral("Agendamento criado")).isEmpty());
}

TEST_F(AgendaCreationTest, ADoubleClickWhileTheCataloguesAreReadOpensOneForm)
{
    // Shared between the test and the route's handler, so clearing it here changes what the next
    // read of the members gets.
    const auto membersRefused = std::make_shared<bool>(true);
    service().replace("GET", "/v1/access/members", agendaMembersRefusedThenLate(membersRefused));
    AgendaScreen* screen = open();
    // With the members missing, the form has to read them before it can show, which opens the gap
    // that the second click falls into.
    ASSERT_TRUE(screen->state().reference().members.isEmpty());
    *membersRefused = false;
    // The form waits for the catalogues: the second click of a double click lands before it shows.
    ASSERT_TRUE(chooseMenuEntry(agendaNewMenu(screen), QStringLiteral("Novo agendamento")));
    ASSERT_TRUE(chooseMenuEntry(agendaNewMenu(screen), QStringLiteral("Novo agendamento")));
    ASSERT_TRUE(waitUntil([] { return visibleDialog<AppointmentFormDialog>() != nullptr; }));
    auto* form = visibleDialog<AppointmentFormDialog>();
    // Passing the first form to the lookup leaves it out, so only a second one counts.
    const auto anotherForm = [form] { return visibleDialog<AppointmentFormDialog>({ form }) != nullptr; };
    // The wait is expected to run out. A second form may appear a little later than the first, so
    // a single look would prove little.
    EXPECT_FALSE(waitUntil(anotherForm, std::chrono::milliseconds(600))) << "one click, one form";
    // TearDown closes just one open form, so an extra one is closed here to let its creation end
    // as well.
    if (auto* second = visibleDialog<AppointmentFormDialog>({ form }))
        second->reject();
    form->reject();
}
