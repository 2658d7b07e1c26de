// Scheduling a whole plan against the development service: each week's slot is checked, a busy week and a
// week whose check failed say so, and a week that failed to post is retried without posting twice.

#include "core/async/while_alive.h"
#include "core/state/provider_scope.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/foundation/busy_button_icon.h"
#include "core/widgets/select/app_select_field.h"
#include "features/appointment_form/plan/schedule_plan_dialog.h"
#include "features/appointment_form/plan/schedule_plan_week_row.h"

#include "keyboard_focus.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QJsonArray>
#include <QPushButton>
#include <QUuid>

#include <utility>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Days from the clinic's today (as the demo data counts them) of an ISO instant.
qint64 schedulePlanTestDayOffset(const QJsonObject& body)
{
    // The instant goes through the clinic clock before its date is taken, and today comes from
    // that same clock, so both ends of the day count follow the clinic's calendar and not the
    // machine's.
    const ClinicClock& clock = readProvider(clinicClockProvider);
    const QDateTime start = QDateTime::fromString(body.value("starts_at").toString(), Qt::ISODate);
    return clock.today().daysTo(clock.at(start).date());
}

} // namespace

// Fixture that opens the dialog over the test window and keeps its answer in closedWith. The
// helpers read the rows and the recorded requests afresh on each call, so they can be polled
// inside waitUntil while the dialog is still working.
class SchedulePlanDialogTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        session();
        // Puts the clinic three hours behind UTC, so the 14:00 asked for in open() goes out as
        // 17:00 in the requests. It has to be set before a dialog is opened, since the slots are
        // worked out from it.
        readProvider(clinicClockProvider).setOffsetMinutes(-180);
    }

    void TearDown() override
    {
        // Some tests end with the dialog still on screen. It is closed here, before the base
        // fixture is torn down.
        if (auto* dialog = visibleDialog<SchedulePlanDialog>()) {
            dialog->forceReject();
            // The answer's callback writes to a member of this fixture, so the fixture has to
            // outlive it: wait for the answer before going on.
            EXPECT_TRUE(waitUntil([&] { return closedWith.has_value(); }));
        }
        ScreenTest::TearDown();
    }

    // Opens the dialog for plan 1 and returns once its content has settled, either as three week
    // rows or as a message that something could not be done. Gives null when no dialog came up, so
    // callers assert on the result. closedWith is not cleared here: a test that opens a second
    // dialog resets it first.
    SchedulePlanDialog* open(const std::optional<QString>& professional, const std::optional<QString>& room = {})
    {
        SchedulePlanRequest request { .patientId = QStringLiteral("1"),
            .planId = QStringLiteral("1"),
            .planTitle = QStringLiteral("Reabilitação e clareamento"),
            .initialProfessionalName = professional,
            .initialRoom = room,
            .initialTime = QTime(14, 0) };
        // The answer arrives later through this callback; until then closedWith stays empty, and
        // that is how the tests tell an open dialog from a closed one.
        whileAlive(&window(), SchedulePlanDialog::show(&window(), request), [this](bool done) { closedWith = done; });
        SchedulePlanDialog* dialog = nullptr;
        EXPECT_TRUE(waitUntil([&] {
            dialog = visibleDialog<SchedulePlanDialog>();
            // The rows are drawn only after the proposal is read, so a visible dialog alone is not
            // enough. The second condition ends the wait for the cases where no row will come.
            return dialog && (weekRows(dialog).size() == 3 || shows(dialog, QStringLiteral("Não foi possível")));
        }));
        return dialog;
    }

    // The tests use the position in this list as the week's number: [0] is the first week and
    // last() the latest one.
    static QList<SchedulePlanWeekRow*> weekRows(SchedulePlanDialog* dialog)
    {
        return dialog->findChildren<SchedulePlanWeekRow*>();
    }

    // A snapshot of the texts at this moment, in week order. A later change in a row needs a new
    // call.
    static QStringList statuses(SchedulePlanDialog* dialog)
    {
        QStringList shown;
        for (SchedulePlanWeekRow* row : weekRows(dialog))
            shown.append(row->statusText());
        return shown;
    }

    // The recorded requests add up over the whole test, across every dialog it opens. A test that
    // opens more than one compares against an earlier count.
    std::vector<RecordedRequest> checks()
    {
        return service().requestsTo("POST", "/v1/appointments/validate-availability");
    }
    // Counts bookings only. The availability checks share the start of this path but are not among
    // them: the first test sees four posts although three checks were sent too.
    std::vector<RecordedRequest> posts() { return service().requestsTo("POST", "/v1/appointments"); }

    // Once every week was checked, posts the marked weeks and waits for the run to end; the confirm button.
    static QPushButton* postCheckedWeeks(SchedulePlanDialog* dialog)
    {
        // Suits runs that leave at least one week unbooked. When every week is booked the dialog
        // closes by itself, and there is no confirm button to wait for.
        auto* confirm = dialog->findChild<QPushButton*>(QStringLiteral("schedulePlanConfirm"));
        if (!confirm || !waitUntil([&] { return !statuses(dialog).contains(QStringLiteral("Conferindo...")); }))
            return nullptr;
        confirm->click();
        // The click locks the dialog at once, so the button being enabled again means the run is
        // over, whatever became of the weeks.
        return waitUntil([&] { return confirm->isEnabled(); }) ? confirm : nullptr;
    }

    // Empty while the dialog is open. True when weeks were booked or may have been, false when it
    // was left with nothing sent.
    std::optional<bool> closedWith;
};

TEST_F(SchedulePlanDialogTest, BusyAndUncheckedWeeksAreShownAndAFailedWeekIsRetriedWithoutDuplicates)
{
    // The first week is taken, the check of the second fails, the third is free.
    service().replace("POST", "/v1/appointments/validate-availability", [](const RecordedRequest& r) {
        const qint64 day = schedulePlanTestDayOffset(r.json().toObject());
        // The weeks lie seven days apart, the first two at 2 and 9 days from today. A start on
        // another day falls through to the free answer below.
        if (day == 9)
            return FakeAnswer::json(QJsonObject { { "message", "Falha interna" } }, 500);
        QJsonArray conflicts;
        // The name given here is what the row must show after "Ocupado: ".
        if (day == 2)
            conflicts.append(QJsonObject { { "patient", QJsonObject { { "full_name", "João Pedro" } } } });
        return FakeAnswer::json(QJsonObject { { "conflicts", conflicts }, { "warnings", QJsonArray() } });
    });
    // Captured by reference in the answer below, so clearing it later lets the retry through
    // without replacing the answer again.
    bool refuseEvaluation = true;
    int nextId = 900;
    service().replace("POST", "/v1/appointments", [&](const RecordedRequest& r) {
        QJsonObject body = r.json().toObject();
        // Only one service is refused, so within the week that holds two sessions one is stored
        // and the other fails.
        if (refuseEvaluation && body.value("service").toString() == u"Consulta de avaliação")
            return FakeAnswer::json(QJsonObject { { "message", "Sala indisponível" } }, 422);
        // Echoes the booking back with an id of its own, 901 for the first one stored. Refused
        // posts use up no id.
        body.insert("id", ++nextId);
        return FakeAnswer::json(QJsonObject { { "appointment", body } }, 201);
    });

    SchedulePlanDialog* dialog = open(QStringLiteral("Dra. Ana Souza"));
    ASSERT_NE(dialog, nullptr);
    // The rows exist before their checks are answered, so the statuses are compared only once none
    // is still being checked.
    ASSERT_TRUE(waitUntil([&] { return !statuses(dialog).contains(QStringLiteral("Conferindo...")); }));
    EXPECT_EQ(statuses(dialog), (QStringList { "Ocupado", "Não conferido", "Livre" }));
    EXPECT_EQ(weekRows(dialog)[0]->detailText(), QStringLiteral("Ocupado: João Pedro"));
    EXPECT_TRUE(weekRows(dialog)[1]->detailText().startsWith(u"Não foi possível conferir este horário"));
    // One check per week, although the second week holds two sessions.
    ASSERT_EQ(checks().size(), 3u);
    for (const RecordedRequest& check : checks()) {
        EXPECT_EQ(check.json()["professional_user_id"].toInt(), 1);
        // No room was passed to open(), so the check must leave the field out rather than send it
        // empty.
        EXPECT_FALSE(check.json().toObject().contains("room_id"));
        // 14:00 at the clinic, with the offset of -180 minutes, is 17:00 UTC.
        EXPECT_TRUE(check.json()["starts_at"].toString().contains(u"T17:00:00"))
            << check.json()["starts_at"].toString().toStdString();
    }
    grabToPng(dialog, QStringLiteral("schedule_plan_dialog_checked"));

    // The busy week and the unchecked one are counted too: a check informs the user but does not
    // take a week out of the run.
    ASSERT_EQ(dialog->findChild<QPushButton*>(QStringLiteral("schedulePlanConfirm"))->text(),
        QStringLiteral("Agendar 3 semanas"));
    dialog->findChild<QPushButton*>(QStringLiteral("schedulePlanConfirm"))->click();
    ASSERT_TRUE(
        waitUntil([&] { return dialog->findChild<QPushButton*>(QStringLiteral("schedulePlanConfirm"))->isEnabled(); }));
    // Three weeks make four posts: the first is week one, the next two are the sessions of week
    // two, the last is week three. The refusal in week two did not stop the run.
    ASSERT_EQ(posts().size(), 4u);
    // A week with a single session has nothing to tie together, so it carries no group.
    EXPECT_FALSE(posts()[0].json().toObject().contains("service_group_id"));
    const QString groupId = posts()[1].json()["service_group_id"].toString();
    // The group id is made by the dialog as a random UUID and shared by both sessions of the week.
    EXPECT_EQ(QUuid::fromString(groupId).version(), QUuid::Random);
    EXPECT_EQ(posts()[2].json()["service_group_id"].toString(), groupId);
    // The two sessions of one week are booked back to back: the second starts when the first ends.
    EXPECT_EQ(posts()[1].json()["ends_at"], posts()[2].json()["starts_at"]);
    EXPECT_EQ(posts()[1].json()["patient_id"].toString(), QStringLiteral("1"));
    // A failed post leaves the week's status as the check had set it; the reason goes to the
    // detail text.
    EXPECT_EQ(statuses(dialog), (QStringList { "Agendado", "Não conferido", "Agendado" }));
    EXPECT_TRUE(weekRows(dialog)[1]->detailText().contains(u"Não agendou: Sala indisponível"));
    // The notice counts weeks, not posts: three of the four posts were stored, yet week two counts
    // as a problem because one of its sessions is missing.
    EXPECT_TRUE(notices().contains(u"2 agendadas e 1 com problema: veja o motivo em cada semana."));
    // With some weeks already booked, leaving no longer cancels anything, so the button changes
    // its label.
    EXPECT_EQ(dialog->findChild<QPushButton*>(QStringLiteral("schedulePlanCancel"))->text(), QStringLiteral("Fechar"));
    grabToPng(dialog, QStringLiteral("schedule_plan_dialog_partial"));

    // The retry posts only the session that failed, still tied to its week.
    refuseEvaluation = false;
    // Only week two still has something to post, so the label drops from three weeks to one.
    ASSERT_EQ(dialog->findChild<QPushButton*>(QStringLiteral("schedulePlanConfirm"))->text(),
        QStringLiteral("Agendar 1 semana"));
    dialog->findChild<QPushButton*>(QStringLiteral("schedulePlanConfirm"))->click();
    // Nothing is left to book after this run, so the dialog closes by itself and answers true.
    ASSERT_TRUE(waitUntil([&] { return closedWith.has_value(); }));
    EXPECT_TRUE(*closedWith);
    // Four posts from the first run and one from the retry. A sixth would mean that the session
    // already stored in week two was sent again.
    ASSERT_EQ(posts().size(), 5u);
    EXPECT_EQ(posts()[4].json()["service"].toString(), QStringLiteral("Consulta de avaliação"));
    // The retried session keeps the group id of the first run; a new one would part it from the
    // session already booked.
    EXPECT_EQ(posts()[4].json()["service_group_id"].toString(), groupId);
}

TEST_F(SchedulePlanDialogTest, AnAgendaOnlyProfessionalWithoutRoomLeavesWeeksUncheckedUntilARoomIsChosen)
{
    SchedulePlanDialog* dialog = open(QStringLiteral("Dra. Helena Prado"));
    ASSERT_NE(dialog, nullptr);
    // This professional's value is not a plain user id, and the checks further down carry no
    // professional_user_id for them.
    EXPECT_EQ(dialog->findChild<AppSelectField*>(QStringLiteral("schedulePlanProfessional"))->value().toString(),
        QStringLiteral("ap:305"));
    // With neither a user id nor a room there is nothing to check against, so the weeks stay
    // unchecked and no request goes out.
    EXPECT_EQ(statuses(dialog), (QStringList { "Não conferido", "Não conferido", "Não conferido" }));
    EXPECT_TRUE(checks().empty());

    // Choosing the room is enough to start the checks of all three weeks, with no other action.
    ASSERT_TRUE(chooseOption(
        dialog->findChild<AppSelectField*>(QStringLiteral("schedulePlanRoom")), QStringLiteral("Consultório 1")));
    ASSERT_TRUE(waitUntil([&] { return checks().size() == 3u; }));
    for (const RecordedRequest& check : checks()) {
        // Going through a variant compares the id as text, whether it was sent as a number or as a
        // string.
        EXPECT_EQ(check.json()["room_id"].toVariant().toString(), QStringLiteral("201"));
        EXPECT_FALSE(check.json().toObject().contains("professional_user_id"));
    }
}

// The rooms failing to load leave the form's room unseen and unchecked: its weeks are not offered for booking
// then. Without a room from the form, the weeks are still offered.
TEST_F(SchedulePlanDialogTest, RoomsThatFailToLoadBookNoWeekInTheFormsRoom)
{
    // Replaced before the dialog opens, because the rooms are loaded on opening.
    service().replace(
        "GET", "/v1/settings/rooms", FakeAnswer::json(QJsonObject { { "message", "Salas fora do ar" } }, 500));
    SchedulePlanDialog* dialog = open(QStringLiteral("Dra. Ana Souza"), QStringLiteral("Consultório 1"));
    ASSERT_NE(dialog, nullptr);
    // The message names the room the form asked for and ends with the service's own reason.
    EXPECT_TRUE(shows(dialog,
        QStringLiteral("Não foi possível carregar as salas para conferir a sala Consultório 1. Feche e abra de novo "
                       "para tentar outra vez. Salas fora do ar")));
    EXPECT_TRUE(weekRows(dialog).isEmpty());
    // The button still exists but is hidden, so there is no way to start a run from here.
    EXPECT_FALSE(dialog->findChild<QPushButton*>(QStringLiteral("schedulePlanConfirm"))->isVisible());
    dialog->reject();
    ASSERT_TRUE(waitUntil([&] { return closedWith.has_value(); }));
    // Nothing was sent, so the opener is told that the plan has no new appointments.
    EXPECT_FALSE(*closedWith);
    EXPECT_TRUE(posts().empty());

    // The first dialog's answer is still stored. Left in place, it would end the wait in TearDown
    // before the second dialog had answered.
    closedWith.reset();
    // The rooms still fail to load here; the only difference is that the form names no room, and
    // that brings the three weeks back.
    dialog = open(QStringLiteral("Dra. Ana Souza"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(weekRows(dialog).size(), 3);
    EXPECT_TRUE(dialog->findChild<QPushButton*>(QStringLiteral("schedulePlanConfirm"))->isVisible());
}

// A form room outside the active rooms cannot be shown nor checked: no week is offered for booking in it.
TEST_F(SchedulePlanDialogTest, AFormRoomOutsideTheActiveRoomsBooksNoWeek)
{
    // Here the rooms do load, but this one is not among them, so the message asks for another room
    // instead of another try.
    SchedulePlanDialog* dialog = open(QStringLiteral("Dra. Ana Souza"), QStringLiteral("Teleconsulta"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(shows(dialog,
        QStringLiteral("Não foi possível conferir a sala Teleconsulta: ela não está entre as salas ativas. Escolha "
                       "outra sala no agendamento e abra de novo.")));
    EXPECT_TRUE(weekRows(dialog).isEmpty());
    EXPECT_FALSE(dialog->findChild<QPushButton*>(QStringLiteral("schedulePlanConfirm"))->isVisible());
    dialog->reject();
    ASSERT_TRUE(waitUntil([&] { return closedWith.has_value(); }));
    EXPECT_TRUE(posts().empty());

    closedWith.reset();
    dialog = open(QStringLiteral("Dra. Ana Souza"), QStringLiteral("Consultório 1"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(weekRows(dialog).size(), 3);
    // The form's room is preselected, and the field's value is the room's name, not its id.
    EXPECT_EQ(dialog->findChild<AppSelectField*>(QStringLiteral("schedulePlanRoom"))->value().toString(),
        QStringLiteral("Consultório 1"));
}

TEST_F(SchedulePlanDialogTest, WithoutAPreferredProfessionalTheSignedInUserIsChosenWhenTheyKeepAnAgenda)
{
    // One pass of the test: whether the signed-in user has a work schedule, and the professional
    // value expected to be chosen, empty for none.
    struct Case
    {
        const char* name;
        bool hasWorkSchedule;
        QString chosen;
    };
    for (const Case& c : { Case { "own agenda with a work schedule", true, QStringLiteral("1") },
             Case { "no work schedule", false, QString() } }) {
        SCOPED_TRACE(c.name);
        // Member 1 is the signed-in user. The second member has both an agenda and a schedule in
        // each case, so the empty choice in the second case also shows that nobody else is picked
        // in the user's place.
        const QJsonArray members { QJsonObject { { "id", 1 }, { "name", "Ana Souza" }, { "has_agenda", true },
                                       { "has_work_schedule", c.hasWorkSchedule } },
            QJsonObject {
                { "id", 3 }, { "name", "Carla Mendes" }, { "has_agenda", true }, { "has_work_schedule", true } } };
        service().replace("GET", "/v1/access/members", FakeAnswer::json(QJsonObject { { "members", members } }));
        // The checks of the first pass are still in the record during the second, so each pass
        // counts from here.
        const auto checksBefore = checks().size();
        SchedulePlanDialog* dialog = open(std::nullopt);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->findChild<AppSelectField*>(QStringLiteral("schedulePlanProfessional"))->value().toString(),
            c.chosen);
        if (c.chosen.isEmpty()) {
            EXPECT_EQ(statuses(dialog), (QStringList { "Não conferido", "Não conferido", "Não conferido" }));
            // No professional and no room: the weeks are shown but nothing is asked of the
            // service.
            EXPECT_EQ(checks().size(), checksBefore);
        } else {
            ASSERT_TRUE(waitUntil([&] { return checks().size() == checksBefore + 3; }));
            EXPECT_EQ(checks().back().json()["professional_user_id"].toInt(), 1);
        }
        dialog->reject();
        ASSERT_TRUE(waitUntil([&] { return closedWith.has_value(); }));
        // Without this the next pass would take this answer for its own and stop waiting at once.
        closedWith.reset();
    }
}

// Escape while the weeks are posted leaves nothing unseen: the dialog stays, locked, until the run ends;
// once some weeks were booked it answers like "Fechar", so the form knows the plan has appointments.
TEST_F(SchedulePlanDialogTest, LeavingWhileWeeksArePostedWaitsAndAfterSomeWereBookedAnswersLikeFechar)
{
    int nextId = 900;
    service().replace("POST", "/v1/appointments", [&](const RecordedRequest& r) {
        QJsonObject body = r.json().toObject();
        // One session keeps failing, so the run ends with the dialog still open, and it can be
        // left by hand afterwards.
        if (body.value("service").toString() == u"Consulta de avaliação")
            return FakeAnswer::json(QJsonObject { { "message", "Sala indisponível" } }, 422);
        body.insert("id", ++nextId);
        return FakeAnswer::json(QJsonObject { { "appointment", body } }, 201);
    });
    SchedulePlanDialog* dialog = open(QStringLiteral("Dra. Ana Souza"));
    ASSERT_NE(dialog, nullptr);
    auto* confirm = dialog->findChild<QPushButton*>(QStringLiteral("schedulePlanConfirm"));
    auto* professional = dialog->findChild<AppSelectField*>(QStringLiteral("schedulePlanProfessional"));
    const auto* busy = confirm->findChild<BusyButtonIcon*>();
    ASSERT_NE(busy, nullptr);
    EXPECT_FALSE(busy->isBusy());
    confirm->click();
    // Read right after the click, with no wait between: the lock has to be in place before a
    // second action can reach the dialog.
    EXPECT_FALSE(professional->isEnabled());
    EXPECT_TRUE(busy->isBusy()) << "the calendar icon turns while the weeks are posted";
    dialog->reject();
    // Lets a close that was only queued take effect; without it the two expectations below could
    // pass too early.
    QCoreApplication::processEvents();
    EXPECT_TRUE(visibleDialog<SchedulePlanDialog>());
    EXPECT_FALSE(closedWith.has_value());

    ASSERT_TRUE(waitUntil([&] { return confirm->isEnabled(); }));
    // The attempt to leave did not cut the run short: all four sessions were posted.
    EXPECT_EQ(posts().size(), 4u);
    EXPECT_TRUE(professional->isEnabled());
    EXPECT_FALSE(busy->isBusy());
    EXPECT_TRUE(visibleDialog<SchedulePlanDialog>());
    dialog->reject();
    ASSERT_TRUE(waitUntil([&] { return closedWith.has_value(); }));
    // The same call that was held back during the run now closes the dialog, and the answer is
    // true because some weeks were stored.
    EXPECT_TRUE(*closedWith);
}

TEST_F(SchedulePlanDialogTest, AWeekWhoseAnswerWasLostIsSaidAsUnknownAndSentAgainUnderItsKey)
{
    service().replace("POST", "/v1/appointments/validate-availability",
        FakeAnswer::json(QJsonObject { { "conflicts", QJsonArray() }, { "warnings", QJsonArray() } }));
    bool loseNext = true;
    int nextId = 900;
    service().replace("POST", "/v1/appointments", [&](const RecordedRequest& r) {
        // True for the first post only: exchange returns the old value and clears the flag. So the
        // single session of week one loses its answer, and the later posts and the resend are
        // stored.
        if (std::exchange(loseNext, false))
            return FakeAnswer::dropped();
        QJsonObject body = r.json().toObject();
        body.insert("id", ++nextId);
        return FakeAnswer::json(QJsonObject { { "appointment", body } }, 201);
    });
    SchedulePlanDialog* dialog = open(QStringLiteral("Dra. Ana Souza"));
    ASSERT_NE(dialog, nullptr);
    QPushButton* confirm = postCheckedWeeks(dialog);
    ASSERT_NE(confirm, nullptr);
    // The lost week keeps the status of its check, since it is known neither as booked nor as
    // refused.
    EXPECT_EQ(statuses(dialog), (QStringList { "Livre", "Agendado", "Agendado" }));
    const QString detail = weekRows(dialog)[0]->detailText();
    EXPECT_TRUE(detail.contains(u"a resposta do servidor não chegou")) << detail.toStdString();
    // The service may have stored the booking, so the text must not claim that it failed.
    EXPECT_FALSE(detail.contains(u"Não agendou")) << detail.toStdString();
    dialog->scrollArea()->ensureWidgetVisible(weekRows(dialog)[0], 0, 0);
    grabToPng(dialog, QStringLiteral("schedule_plan_dialog_lost_answer"));

    // Body and key are kept from the first post, to compare with the resend below.
    const QJsonValue lostBody = posts().front().json();
    const QByteArray lostKey = posts().front().header("Idempotency-Key");
    ASSERT_FALSE(lostKey.isEmpty());
    confirm->click();
    ASSERT_TRUE(waitUntil([&] { return closedWith.has_value(); }));
    EXPECT_TRUE(*closedWith);
    // The resend has to match in both body and key: the key lets the service recognise the
    // booking, and the body shows that nothing was worked out anew.
    EXPECT_EQ(posts().back().json(), lostBody);
    EXPECT_EQ(posts().back().header("Idempotency-Key"), lostKey) << "a new key would let the service book it twice";
}

// Left after an answer that never came, the week may be stored: the opener is told so and reads the plan again.
TEST_F(SchedulePlanDialogTest, LeavingAfterALostAnswerLetsTheOpenerReadThePlanAgain)
{
    service().replace("POST", "/v1/appointments/validate-availability",
        FakeAnswer::json(QJsonObject { { "conflicts", QJsonArray() }, { "warnings", QJsonArray() } }));
    // No answer arrives for any session, so no week can be shown as booked.
    service().replace("POST", "/v1/appointments", [](const RecordedRequest&) { return FakeAnswer::dropped(); });
    SchedulePlanDialog* dialog = open(QStringLiteral("Dra. Ana Souza"));
    ASSERT_NE(dialog, nullptr);
    QPushButton* confirm = postCheckedWeeks(dialog);
    ASSERT_NE(confirm, nullptr);
    EXPECT_FALSE(statuses(dialog).contains(QStringLiteral("Agendado")));
    auto* cancel = dialog->findChild<QPushButton*>(QStringLiteral("schedulePlanCancel"));
    ASSERT_NE(cancel, nullptr);
    cancel->click();
    ASSERT_TRUE(waitUntil([&] { return closedWith.has_value(); }));
    // True although no row says booked: with the outcome unknown, false would leave the opener
    // with an outdated plan.
    EXPECT_TRUE(*closedWith);
}

// The controls and weeks, drawn once the proposal is read, come where they stand for Tab: before the buttons.
TEST_F(SchedulePlanDialogTest, TabWalksTheWeeksBeforeTheButtons)
{
    SchedulePlanDialog* dialog = open(QStringLiteral("Dra. Ana Souza"));
    ASSERT_NE(dialog, nullptr);
    const QList<QWidget*> stops = tabChain(dialog);
    const qsizetype cancel = tabIndexOf(stops, dialog->findChild<QWidget*>(QStringLiteral("schedulePlanCancel")));
    const qsizetype professional
        = tabIndexOf(stops, dialog->findChild<QWidget*>(QStringLiteral("schedulePlanProfessional")));
    const qsizetype lastWeek = tabIndexOf(stops, weekRows(dialog).last());
    // Makes sure the button is in the chain at all before positions are compared.
    ASSERT_GE(cancel, 0);
    EXPECT_LT(professional, lastWeek);
    EXPECT_LT(lastWeek, cancel);
}

// A weekday for all weeks moves the weeks not adjusted by hand; choosing none again brings back the proposed dates.
TEST_F(SchedulePlanDialogTest, TheWeekdayForAllWeeksCanBeTakenBack)
{
    SchedulePlanDialog* dialog = open(QStringLiteral("Dra. Ana Souza"));
    ASSERT_NE(dialog, nullptr);
    // Collects the date shown on each row by looking for the button whose text holds a slash; the
    // count of three below confirms one such button per week.
    const auto dates = [dialog] {
        QStringList shown;
        for (SchedulePlanWeekRow* row : weekRows(dialog))
            for (QPushButton* button : row->findChildren<QPushButton*>())
                if (button->text().contains(u'/'))
                    shown.append(button->text());
        return shown;
    };
    const QStringList proposed = dates();
    ASSERT_EQ(proposed.size(), 3);
    auto* weekday = dialog->findChild<AppSelectField*>(QStringLiteral("schedulePlanWeekday"));
    ASSERT_TRUE(chooseOption(weekday, QStringLiteral("domingo")));
    // Every week must have moved to Sunday, since none was adjusted by hand in this test.
    for (const QString& date : dates())
        EXPECT_TRUE(date.startsWith(u"dom")) << date.toStdString();
    ASSERT_TRUE(chooseOption(weekday, QStringLiteral("Dia proposto de cada semana")));
    // Compares the full texts, so each week has to return to its own proposed date and not just to
    // the right weekday.
    EXPECT_EQ(dates(), proposed);
}
