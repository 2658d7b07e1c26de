// One verdict for both ways the service answers about a slot: what each answer and each failure reads as
// (a check that failed or came back unreadable is never free), what each transport sends, and the
// question put before booking anything but a free slot.

#include "core/api/appointment/appointment_api.h"
#include "core/state/provider_scope.h"
#include "core/time/clinic_clock.h"
#include "domain/appointments/availability.h"
#include "domain/appointments/slot_question.h"

#include "screen_fixture.h"
#include "wait_for.h"

#include <QJsonArray>

#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;

namespace {

// 09:00 to 09:30 in the clinic (UTC-3), far from the demo week.
AvailabilityQuery availabilityTestQuery()
{
    // Professional and room are given both by name and by id because the agenda check sends the
    // names and the booking validation sends the ids. Leaving out either form would empty a field
    // that one of the two transports is expected to send.
    return AvailabilityQuery { .start = QDateTime(QDate(2030, 3, 4), QTime(12, 0), Qt::UTC),
        .end = QDateTime(QDate(2030, 3, 4), QTime(12, 30), Qt::UTC),
        .professionalName = QStringLiteral("Dra. Ana Souza"),
        .professionalUserId = 1,
        .room = QStringLiteral("Consultório 1"),
        .roomId = QStringLiteral("201"),
        .ignoreAppointmentId = QStringLiteral("77") };
}

// At the clinic's offset, 12:30Z to 13:00Z reads as 09:30–10:00, which is the text expected in the
// conflict line. The record has no room on purpose, so that the line has to end in "sem sala".
QJsonObject availabilityTestConflict()
{
    return { { "patient_name", "João" }, { "professional_name", "Dra. Ana" }, { "starts_at", "2030-03-04T12:30:00Z" },
        { "ends_at", "2030-03-04T13:00:00Z" } };
}

// Runs checks against the demo service. A test first calls answer() to fix what a route replies
// and then ask() to get the verdict; a test that skips answer() gets the demo service's own reply.
class AvailabilityTest : public DemoClinicTest
{
protected:
    void SetUp() override
    {
        DemoClinicTest::SetUp();
        session();
        // The expected conflict text depends on this offset: 12:30Z shows as 09:30 only at minus
        // 180 minutes.
        readProvider(clinicClockProvider).setOffsetMinutes(-180);
    }

    // Waits until the check has finished and hands back its verdict. Failures come back the same
    // way, as an unchecked verdict, so a dropped answer needs no special handling in the tests.
    AvailabilityVerdict ask(AvailabilityTransport transport, const AvailabilityQuery& query = availabilityTestQuery())
    {
        return waitForTask(checkAvailability(query, transport));
    }

    void answer(AvailabilityTransport transport, FakeAnswer answer)
    {
        // Each transport has its own route and HTTP method. Every value other than agendaCheck
        // falls into the second branch, so a further transport would need a branch of its own
        // here.
        if (transport == AvailabilityTransport::agendaCheck)
            service().replace("GET", "/v1/agenda/availability", std::move(answer));
        else
            service().replace("POST", "/v1/appointments/validate-availability", std::move(answer));
    }
};

} // namespace

// Puts the same slot to one transport per row and changes only the reply. The two transports
// differ on purpose: the validation is judged by its conflicts list, the agenda check by
// "available". A busy reply that lists nothing is therefore a bad answer from the validation, but
// a plain "issues" from the check.
TEST_F(AvailabilityTest, EveryAnswerAndEveryFailureReadsAsOneVerdict)
{
    constexpr auto check = AvailabilityTransport::agendaCheck;
    constexpr auto validation = AvailabilityTransport::bookingValidation;
    constexpr auto free = AvailabilityKind::free;
    constexpr auto issues = AvailabilityKind::issues;
    constexpr auto unchecked = AvailabilityKind::unchecked;
    struct Row
    {
        const char* name;
        AvailabilityTransport transport;
        FakeAnswer answer;
        AvailabilityKind kind;
        // Left empty for verdicts that are not unchecked; the loop then does not look at the
        // verdict's reason at all.
        std::optional<UncheckedReason> reason;
        // The expected conflict texts in display order. Their number is also the number of
        // conflicts the verdict must hold.
        QStringList lines;
        QStringList warnings;
    };
    // Covers the fallback texts as well as the order. The empty appointment reads as "Agendamento
    // (Paciente)" and the block with an empty reason as "Horário bloqueado". Two appointments and
    // one block give three lines, with the block last.
    const QJsonObject busyCheck { { "available", false },
        { "conflicts",
            QJsonArray {
                QJsonObject { { "service", "Limpeza" }, { "patient", QJsonObject { { "full_name", "João" } } } },
                QJsonObject {} } },
        { "block_conflicts", QJsonArray { QJsonObject { { "reason", "" } } } } };
    // Warnings alone are enough for "issues", with no conflict lines, and a blank warning such as
    // " " is dropped. A reply of the wrong shape is badAnswer, a 500 or 503 is serverError, a 403
    // is refused and a dropped connection is network. None of these may come out as free.
    const std::vector<Row> rows {
        { "validation: nothing in the way", validation,
            FakeAnswer::json(QJsonObject { { "conflicts", QJsonArray() }, { "warnings", QJsonArray() } }), free, {}, {},
            {} },
        { "validation: a conflict and a warning", validation,
            FakeAnswer::json(QJsonObject { { "conflicts", QJsonArray { availabilityTestConflict() } },
                { "warnings",
                    QJsonArray {
                        QJsonObject { { "message", "Fora do expediente" } }, QJsonObject { { "message", " " } } } } }),
            issues, {}, { QString::fromUtf8("Conflito: João (09:30–10:00) — Dra. Ana · sem sala") },
            { QStringLiteral("Fora do expediente") } },
        { "validation: a warning alone", validation,
            FakeAnswer::json(QJsonObject { { "conflicts", QJsonArray() },
                { "warnings", QJsonArray { QJsonObject { { "message", "Fora do expediente" } } } } }),
            issues, {}, {}, { QStringLiteral("Fora do expediente") } },
        { "validation: without its conflicts list", validation, FakeAnswer::json(QJsonObject {}), unchecked,
            UncheckedReason::badAnswer, {}, {} },
        { "validation: busy without saying why", validation,
            FakeAnswer::json(QJsonObject { { "available", false }, { "conflicts", QJsonArray() } }), unchecked,
            UncheckedReason::badAnswer, {}, {} },
        { "validation: conflicts that are not a list", validation,
            FakeAnswer::json(QJsonObject { { "conflicts", "none" } }), unchecked, UncheckedReason::badAnswer, {}, {} },
        { "validation: a list where a map belongs", validation, FakeAnswer::json(QJsonArray {}), unchecked,
            UncheckedReason::badAnswer, {}, {} },
        { "validation: a 5xx", validation, FakeAnswer::json(QJsonObject { { "message", "Falha interna" } }, 500),
            unchecked, UncheckedReason::serverError, {}, {} },
        { "validation: refused", validation, FakeAnswer::json(QJsonObject { { "message", "Sem permissão" } }, 403),
            unchecked, UncheckedReason::refused, {}, {} },
        { "validation: no answer at all", validation, FakeAnswer::dropped(), unchecked, UncheckedReason::network, {},
            {} },
        { "check: free", check, FakeAnswer::json(QJsonObject { { "available", true } }), free, {}, {}, {} },
        { "check: appointments, then blocks", check, FakeAnswer::json(busyCheck), issues, {},
            { QStringLiteral("Limpeza (João)"), QStringLiteral("Agendamento (Paciente)"),
                QString::fromUtf8("Bloqueio: Horário bloqueado") },
            {} },
        { "check: busy with nothing listed", check, FakeAnswer::json(QJsonObject { { "available", false } }), issues,
            {}, {}, {} },
        { "check: without \"available\"", check, FakeAnswer::json(QJsonObject { { "conflicts", QJsonArray() } }),
            unchecked, UncheckedReason::missingAvailable, {}, {} },
        { "check: a 5xx", check, FakeAnswer::json(QJsonObject {}, 503), unchecked, UncheckedReason::serverError, {},
            {} },
        { "check: no answer at all", check, FakeAnswer::dropped(), unchecked, UncheckedReason::network, {}, {} },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The reply is replaced before the question is asked; otherwise the row would be judged on
        // what an earlier row left on the route.
        answer(row.transport, row.answer);
        const AvailabilityVerdict verdict = ask(row.transport);
        EXPECT_EQ(verdict.kind, row.kind);
        // The verdict remembers which transport gave it, also when the check failed.
        EXPECT_EQ(verdict.transport, row.transport);
        EXPECT_EQ(verdict.isFree(), row.kind == free) << "only a readable answer that found nothing is free";
        EXPECT_EQ(verdict.lines, row.lines);
        EXPECT_EQ(verdict.warnings, row.warnings);
        // Conflicts and lines go in step, one line for each conflict. Warnings are kept apart and
        // do not count here: the row with a warning alone expects zero conflicts.
        EXPECT_EQ(verdict.conflicts.size(), row.lines.size());
        if (row.reason) {
            EXPECT_EQ(verdict.reason, *row.reason);
            // There must be something to show the user even when the service sent no message, as
            // with a dropped connection or a 503 with an empty body.
            EXPECT_FALSE(verdict.reasonText.isEmpty());
        }
    }
}

// The agenda check puts the slot in the query string and the validation puts it in a JSON body.
// The verdicts are ignored at first; what counts is the recorded requests.
TEST_F(AvailabilityTest, EachTransportSendsWhatItKnowsOfTheSlot)
{
    answer(AvailabilityTransport::agendaCheck, FakeAnswer::json(QJsonObject { { "available", true } }));
    answer(AvailabilityTransport::bookingValidation, FakeAnswer::json(QJsonObject { { "conflicts", QJsonArray() } }));
    ask(AvailabilityTransport::agendaCheck);
    ask(AvailabilityTransport::bookingValidation);
    const auto checks = service().requestsTo("GET", "/v1/agenda/availability");
    // Stops the test here if nothing was recorded, since the next lines index the first request.
    ASSERT_EQ(checks.size(), 1u);
    // Times go out in UTC with milliseconds and a Z, the same form in both transports.
    EXPECT_EQ(checks[0].queryValue("starts_at"), "2030-03-04T12:00:00.000Z");
    EXPECT_EQ(checks[0].queryValue("ends_at"), "2030-03-04T12:30:00.000Z");
    EXPECT_EQ(checks[0].queryValue("professional_name"), "Dra. Ana Souza");
    EXPECT_EQ(checks[0].queryValue("room"), QString::fromUtf8("Consultório 1"));
    EXPECT_EQ(checks[0].queryValue("ignore_appointment_id"), "77");
    const auto validations = service().requestsTo("POST", "/v1/appointments/validate-availability");
    ASSERT_EQ(validations.size(), 1u);
    const QJsonObject body = validations[0].json().toObject();
    EXPECT_EQ(body.value("starts_at"), "2030-03-04T12:00:00.000Z");
    // The professional's id travels as a JSON number, while the room and the ignored appointment
    // travel as strings.
    EXPECT_EQ(body.value("professional_user_id"), 1);
    EXPECT_EQ(body.value("room_id"), "201");
    EXPECT_EQ(body.value("ignore_appointment_id"), "77");

    // A slot without both ends is not asked about, and is not free either.
    const AvailabilityVerdict incomplete = ask(AvailabilityTransport::agendaCheck,
        availabilityQueryOfPayload(QJsonObject { { "starts_at", "2020-01-01T03:00:00-03:00" } }));
    EXPECT_EQ(incomplete.kind, AvailabilityKind::unchecked);
    EXPECT_EQ(incomplete.reason, UncheckedReason::incompleteSlot);
    // Still the one request from the first question: the slot with a start but no end was settled
    // without calling the service.
    EXPECT_EQ(service().requestsTo("GET", "/v1/agenda/availability").size(), 1u);
}

// Uses the demo service's own replies, so it also shows that the demo agenda and the reader of its
// answers agree on the format.
TEST_F(AvailabilityTest, TheDemoAgendaAnswersFreeAndBusySlots)
{
    const QDate today = readProvider(clinicClockProvider).today();
    QJsonObject busy;
    for (const QJsonObject& appointment : waitForTask(api().appointments().getAppointments(today, "week"))) {
        const QString status = appointment.value("status").toString();
        // Keeps the first appointment that still occupies its slot; once busy is filled, later
        // ones are passed over. Cancelled and no-show appointments are skipped because the test
        // needs a slot that is really taken.
        if (busy.isEmpty() && status != "cancelled" && status != "no_show")
            busy = { { "starts_at", appointment.value("starts_at") }, { "ends_at", appointment.value("ends_at") },
                { "professional_name", appointment.value("professional_name") } };
    }
    // Without this stop, an empty payload would give a slot with no start or end, and the test
    // would fail further down for a misleading reason.
    ASSERT_FALSE(busy.isEmpty()) << "the demo week has no live appointment";
    // Lies years before the demo week, so no demo appointment can overlap it.
    const QJsonObject free { { "starts_at", "2020-01-01T03:00:00-03:00" }, { "ends_at", "2020-01-01T03:30:00-03:00" },
        { "professional_name", "Dra. Ana Souza" } };
    EXPECT_TRUE(ask(AvailabilityTransport::agendaCheck, availabilityQueryOfPayload(free)).isFree());
    const AvailabilityVerdict taken = ask(AvailabilityTransport::agendaCheck, availabilityQueryOfPayload(busy));
    EXPECT_TRUE(taken.hasConflicts());
    ASSERT_FALSE(taken.lines.isEmpty());
    // Appointment lines have the form "Limpeza (João)". Only the bracket is checked, because the
    // names depend on which demo appointment was picked.
    EXPECT_TRUE(taken.lines.first().contains(" (")) << taken.lines.first().toStdString();
    const auto sent = service().requestsTo("GET", "/v1/agenda/availability");
    // The busy slot was asked about last, so its request is at the back of the list, after the one
    // for the free slot.
    EXPECT_EQ(sent.back().queryValue("professional_name"), busy.value("professional_name").toString());
}

// Works on verdicts built by hand, without any service. Each goes through slotQuestion, which
// gives the text to ask or nothing, and through withAcceptedVerdict, which gives the payload sent
// once the user accepts.
TEST(SlotQuestion, OnlyAFreeSlotGoesUnasked)
{
    AvailabilityVerdict agendaOne = freeVerdict(AvailabilityTransport::agendaCheck);
    // Kind, conflicts and lines are set together, so that the verdict keeps one conflict per line
    // as a real one does.
    agendaOne.kind = AvailabilityKind::issues;
    agendaOne.conflicts = { QJsonObject {} };
    agendaOne.lines = { QStringLiteral("Limpeza (João)") };
    // A copy, so appending the block leaves agendaOne with its single conflict. The block counts
    // like an appointment in the question: the title says 2 conflicts and the message 2
    // agendamentos.
    AvailabilityVerdict agendaTwo = agendaOne;
    agendaTwo.conflicts.append(QJsonObject {});
    agendaTwo.lines.append(QStringLiteral("Bloqueio: Almoço"));
    AvailabilityVerdict warned = freeVerdict(AvailabilityTransport::bookingValidation);
    warned.kind = AvailabilityKind::issues;
    warned.warnings = { QStringLiteral("Fora do expediente") };
    const AvailabilityVerdict failed
        = uncheckedVerdict(AvailabilityTransport::bookingValidation, UncheckedReason::serverError, "Falha interna");
    struct Row
    {
        const char* name;
        AvailabilityVerdict verdict;
        // Empty when no question is expected, which is the case only for the free row.
        std::optional<QString> title;
        QString messagePart;
        // What the payload must list as confirmed. Empty means that the payload has to come back
        // unchanged, which holds for the free slot and for the failed check.
        std::optional<QJsonArray> marked;
    };
    const std::vector<Row> rows {
        { "free", freeVerdict(AvailabilityTransport::agendaCheck), std::nullopt, {}, std::nullopt },
        { "one appointment in the way", agendaOne, QStringLiteral("Este horário já está ocupado"),
            QString::fromUtf8("Já existe um agendamento neste horário:\n• Limpeza (João)"),
            QJsonArray { "Limpeza (João)" } },
        { "an appointment and a block", agendaTwo, QStringLiteral("Este horário tem 2 conflitos"),
            QString::fromUtf8("Já existem 2 agendamentos neste horário:"),
            QJsonArray { "Limpeza (João)", "Bloqueio: Almoço" } },
        { "a warning of the validation", warned, QStringLiteral("Tem certeza que deseja continuar?"),
            QString::fromUtf8("O sistema encontrou um problema neste horário:\n• Fora do expediente"),
            QJsonArray { "Fora do expediente" } },
        { "a check that failed", failed, QString::fromUtf8("Não foi possível verificar o horário"),
            QStringLiteral("(Falha interna)"), std::nullopt },
    };
    const QJsonObject payload { { "service", "Limpeza" } };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::optional<SlotQuestion> question = slotQuestion(row.verdict);
        // An assertion and not an expectation, because the title is dereferenced further down and
        // must be there whenever a question is.
        ASSERT_EQ(question.has_value(), row.title.has_value());
        // Done before the early continue below, so the free row is covered too.
        const QJsonObject accepted = withAcceptedVerdict(payload, row.verdict);
        if (row.marked) {
            // The booking carries the very texts the user was shown, in the same order, together
            // with the flag that overrides the conflicts. A failed check showed no conflict, so it
            // sets neither.
            EXPECT_EQ(accepted.value("confirmed_warnings").toArray(), *row.marked);
            EXPECT_EQ(accepted.value("ignore_conflicts"), true);
        } else {
            EXPECT_EQ(accepted, payload) << "nothing seen, nothing overridden";
        }
        if (!question)
            continue;
        EXPECT_EQ(question->title, *row.title);
        EXPECT_TRUE(question->message.contains(row.messagePart)) << question->message.toStdString();
        EXPECT_EQ(question->confirmLabel, QStringLiteral("Agendar mesmo assim"));
        EXPECT_EQ(question->cancelLabel, QStringLiteral("Voltar e ajustar"));
    }
}
