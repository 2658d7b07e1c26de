// The reminder and report rules without widgets: periods on the clinic's calendar, chart inputs, coverage
// and reschedule wording, and the reminder rule a form writes.

#include "features/reminders/models/agenda_report_figures.h"
#include "features/reminders/models/reminder_coverage_rows.h"
#include "features/reminders/models/reminder_rule_draft.h"
#include "features/reminders/models/reschedule_rows.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace oravela;

namespace {

// Parse errors are not reported: a malformed literal gives an empty object, so a typo in a row
// shows up as a record without fields. The array helper behaves the same way, also when the root
// is not an array.
QJsonObject object(const char* json) { return QJsonDocument::fromJson(QByteArray(json)).object(); }
QJsonArray array(const char* json) { return QJsonDocument::fromJson(QByteArray(json)).array(); }

// Both bounds belong to the period. Seven days ending on 1 March 2026 start on 23 February: six
// days of February plus today. Thirty start on 31 January: one day, then 28, then one. The month
// preset starts on the first and stops at today, not at the month's end.
TEST(AgendaReportRules, PresetsCountCalendarDays)
{
    const struct
    {
        AgendaReportPeriod period;
        QDate today;
        AgendaReportRange range;
    } cases[] = {
        { AgendaReportPeriod::today, QDate(2026, 3, 1), { QDate(2026, 3, 1), QDate(2026, 3, 1) } },
        { AgendaReportPeriod::days7, QDate(2026, 3, 1), { QDate(2026, 2, 23), QDate(2026, 3, 1) } },
        { AgendaReportPeriod::days30, QDate(2026, 3, 1), { QDate(2026, 1, 31), QDate(2026, 3, 1) } },
        { AgendaReportPeriod::month, QDate(2026, 3, 1), { QDate(2026, 3, 1), QDate(2026, 3, 1) } },
        { AgendaReportPeriod::month, QDate(2026, 10, 20), { QDate(2026, 10, 1), QDate(2026, 10, 20) } },
        // A daylight-saving change inside the period moves neither bound.
        { AgendaReportPeriod::days30, QDate(2026, 11, 10), { QDate(2026, 10, 12), QDate(2026, 11, 10) } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.today.toString(Qt::ISODate).toStdString());
        // The last argument is the custom range, and the presets have to work without one.
        EXPECT_EQ(agendaReportRange(c.period, c.today, {}), c.range);
    }
    // The custom period returns the range it was given, although today lies well after its end.
    const AgendaReportRange kept { QDate(2026, 1, 2), QDate(2026, 1, 9) };
    EXPECT_EQ(agendaReportRange(AgendaReportPeriod::custom, QDate(2026, 3, 1), kept), kept);
}

// "Outros" is the total less the six shares kept, not the sum of the rows cut off. The first six
// add up to 36, so a total of 50 leaves 14 although the seventh row counts only 2. With a total of
// 36 nothing is left and no seventh share appears.
TEST(AgendaReportRules, SharesKeepSixAndTheRestAsOthers)
{
    const QJsonArray seven = array(R"([{"label":"A","count":10},{"label":"B","count":8},{"label":"C","count":6},
        {"label":"D","count":5},{"label":"E","count":4},{"label":"F","count":3},{"label":"G","count":2}])");
    const auto shares = agendaChartShares(seven, 50);
    ASSERT_EQ(shares.size(), 7);
    EXPECT_EQ(shares.last(), (AgendaChartEntry { 14, QStringLiteral("Outros") }));
    EXPECT_EQ(agendaChartShares(seven, 36).size(), 6);
    // With no rows the result is empty, even though the total of 50 could have filled a single
    // "Outros".
    EXPECT_TRUE(agendaChartShares({}, 50).isEmpty());
    // A fractional count is cut, not rounded: 2.9 becomes 2. A missing label becomes a dash.
    EXPECT_EQ(agendaChartEntries(array(R"([{"count":2.9}])")).first(), (AgendaChartEntry { 2, QStringLiteral("—") }));
}

// The keys of the first point decide which lines exist, so "Nova", which starts at the second
// point, gets none. A null value, or values that are not an object, become a gap rather than 0.
// The point still keeps its label, so labels and line entries stay equal in number.
TEST(AgendaReportRules, LinesFollowTheFirstPointAndLeaveGaps)
{
    const auto chart = agendaChartLines(array(R"([{"label":"01/03","values":{"Total":3}},
        {"label":"02/03","values":{"Total":null,"Nova":2}},{"label":"03/03","values":"x"}])"));
    EXPECT_EQ(chart.labels, (QStringList { "01/03", "02/03", "03/03" }));
    ASSERT_EQ(chart.lines.size(), 1);
    EXPECT_EQ(chart.lines.first().first, QStringLiteral("Total"));
    EXPECT_EQ(chart.lines.first().second, (QList<std::optional<double>> { 3.0, std::nullopt, std::nullopt }));
    EXPECT_TRUE(agendaChartLines({}).lines.isEmpty());
    // The decimal appears only when there is one, and is written with a point.
    EXPECT_EQ(agendaRateText(12.5), QStringLiteral("12.5%"));
    EXPECT_EQ(agendaRateText(12), QStringLiteral("12%"));
    EXPECT_EQ(agendaRangeText({ QDate(2026, 1, 2), QDate(2026, 2, 3) }), QStringLiteral("02/01/26 – 03/02/26"));
}

// Values are rounded to one decimal, so 12.46 reads 12.5, while a whole 12 gets no ".0". The unit
// brings its own leading space, which is why an empty unit leaves nothing after the 0.
TEST(AgendaReportRules, ALineTooltipWritesADecimalOnlyForAFraction)
{
    const struct
    {
        double value;
        const char* unit;
        const char* shown;
    } cases[] = {
        { 12, " min", "Média do período: 12 min" },
        { 12.46, " min", "Média do período: 12.5 min" },
        { 0, "", "Média do período: 0" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(agendaLineTooltip(QStringLiteral("Média do período"), c.value, QString::fromLatin1(c.unit)),
            QString::fromUtf8(c.shown));
}

// The greeting uses the first name with surrounding spaces removed, and a blank name leaves just
// "Oi!". "no_show" has its own wording; a missing status reads as a cancellation. The professional
// does not enter the subtitle, and time and procedure are left out when absent or empty.
TEST(RescheduleRules, SubtitleAndMessage)
{
    // In the second row the day stays 05/03 as written; moved to a zone behind UTC, 01:30Z could
    // fall on 04/03. In the third the date cannot be read, so its place stays empty and the
    // message has two spaces in a row.
    const struct
    {
        const char* row;
        const char* subtitle;
        const char* message;
    } cases[] = {
        { R"({"patient_name":"  Ana   Souza ","status":"no_show","date":"2026-03-04","time":"14:00",
              "procedure":"Limpeza","professional":"Sem profissional"})",
            "Faltou em 04/03 às 14:00 · Limpeza",
            "Oi, Ana! Sentimos sua falta na consulta de 04/03. Quer marcar um novo horário?" },
        { R"({"patient_name":" ","date":"2026-03-05T01:30:00Z","procedure":""})", "Cancelou em 05/03",
            "Oi! Vi que a sua consulta de 05/03 foi cancelada. Quer marcar um novo horário?" },
        { R"({"status":"cancelled","date":"nada"})", "Cancelou em ",
            "Oi! Vi que a sua consulta de  foi cancelada. Quer marcar um novo horário?" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(rescheduleSubtitle(object(c.row)), QString::fromUtf8(c.subtitle));
        EXPECT_EQ(rescheduleMessage(object(c.row)), QString::fromUtf8(c.message));
    }
}

// The summary line is worked out from the counts and the listed rows together, because either can
// contradict the other. The row order, the state text and the answer badges are checked
// afterwards.
TEST(CoverageRules, SummaryWordsAndRowOrder)
{
    const QList<QJsonObject> sentRow { object(R"({"status":"sent"})") };
    // The failed row comes with a sent one, so one row that failed among others is enough to
    // withhold the reassurance.
    const QList<QJsonObject> failedRow { object(R"({"status":"failed"})"), object(R"({"status":"sent"})") };
    // Without "missing", 2 sent of 4 is no problem: the rest is still due. Without "total" the
    // missing count still speaks for itself, as "1 consulta sem lembrete". A count given as text
    // or as 2.5 makes the line unknown.
    const struct
    {
        const char* summary;
        QList<QJsonObject> rows;
        const char* first;
        // An unreadable count sets unknown and not problem, even when the rows hold a failure, as
        // the case with "5" as text shows.
        bool problem;
        bool unknown;
        const char* second;
    } cases[] = {
        { R"({"total":1,"sent":1,"missing":0})", sentRow, "Todas as 1 consulta recebeu o lembrete", false, false, "" },
        { R"({"total":5,"sent":2,"missing":2,"confirmed":1})", {}, "2 de 5 consultas sem lembrete", true, false,
            "1 paciente confirmou a presença" },
        { R"({"total":4,"sent":2,"confirmed":3})", {}, "2 de 4 com lembrete enviado, o resto ainda vai sair", false,
            false, "3 pacientes confirmaram a presença" },
        // Counts that cannot be read are never taken for 0, and nothing reassures without them.
        { R"({"total":"5","sent":"5","missing":0})", failedRow,
            "Não foi possível ler quantas consultas receberam o lembrete.", false, true, "" },
        { R"({"total":2.5,"sent":2.5})", sentRow, "Não foi possível ler quantas consultas receberam o lembrete.", false,
            true, "" },
        { R"({"total":3,"sent":3,"missing":"x","confirmed":"dois"})", sentRow,
            "Não foi possível ler quantas consultas receberam o lembrete.", false, true, "" },
        { R"({"sent":1,"missing":1})", failedRow, "1 consulta sem lembrete", true, false, "" },
        // The counts say every reminder left, the list shows one that did not: no reassurance.
        { R"({"total":2,"sent":2,"missing":0})", failedRow, "2 de 2 com lembrete enviado", true, false, "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.summary);
        const auto lines = coverageSummaryLines(object(c.summary), c.rows);
        EXPECT_EQ(lines.first, QString::fromUtf8(c.first));
        EXPECT_EQ(lines.firstIsProblem, c.problem);
        EXPECT_EQ(lines.firstIsUnknown, c.unknown);
        EXPECT_EQ(lines.second, QString::fromUtf8(c.second));
    }
    // A day is empty only when the total is a real 0 and no rows are listed. Either a row or a
    // total given as the text "0" is enough to deny it.
    EXPECT_TRUE(coverageDayIsEmpty(object(R"({"total":0})"), {}));
    EXPECT_FALSE(coverageDayIsEmpty(object(R"({"total":0})"), failedRow)) << "a listed appointment is one";
    EXPECT_FALSE(coverageDayIsEmpty(object(R"({"total":"0"})"), {})) << "an unread count is not none";
    // The failed appointment stands last in the input and must come out first, ahead of the sent
    // and pending ones.
    const auto rows = coverageRowsInOrder(object(R"({"appointments":[{"appointment_id":"1","status":"sent"},
        {"appointment_id":"2","status":"pending"},{"appointment_id":"3","status":"failed","detail":" Sem sinal "}]})"));
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows.first().value(u"appointment_id").toString(), QStringLiteral("3"));
    // The row's own detail serves as the state text, with its outer spaces removed.
    EXPECT_EQ(coverageStateText(rows.first()), QStringLiteral("Sem sinal"));
    EXPECT_EQ(coverageAnswerText(object(R"({"response":"nao_confirmado"})")), QStringLiteral("Não respondeu"));
    // Each answer badge wears its tone and mark; the patient's answer wins over the appointment's status.
    const struct
    {
        const char* row;
        const char* text;
        BadgeTone tone;
        const char* icon;
    } answers[] = {
        { R"({"response":"confirmed"})", "Confirmou", BadgeTone::success, "check_circle" },
        { R"({"response":"declined","appointment_status":"confirmed"})", "Desmarcou", BadgeTone::danger, "cancel" },
        { R"({"response":"nao_confirmado"})", "Não respondeu", BadgeTone::neutral, "help_outline" },
        { R"({"appointment_status":"confirmed"})", "Confirmado", BadgeTone::success, "check_circle" },
        { R"({"appointment_status":"scheduled"})", "", BadgeTone::neutral, "" },
    };
    for (const auto& c : answers) {
        SCOPED_TRACE(c.row);
        const CoverageAnswer answer = coverageAnswerOf(object(c.row));
        EXPECT_EQ(answer.text, QString::fromUtf8(c.text));
        EXPECT_EQ(answer.tone, c.tone);
        EXPECT_EQ(answer.iconName, QString::fromUtf8(c.icon));
    }
    // A record that says nothing about the automation counts as switched off.
    EXPECT_TRUE(coverageAutomationOff(QJsonObject()));
}

// An empty record stands for a new rule, so the draft's defaults pass through the body builder and
// are checked as the values that would be sent.
TEST(ReminderRuleRules, ANewRuleWritesTheNewRuleValues)
{
    const QJsonObject body = reminderRuleBody(ReminderRuleDraft::fromRule({}));
    EXPECT_EQ(body.value(u"type").toString(), QStringLiteral("reminder"));
    // isNull is false for a key that is absent, so this asks for the key to be present with null,
    // not left out and not an empty string. The same holds for the name.
    EXPECT_TRUE(body.value(u"send_at_time").isNull());
    EXPECT_TRUE(body.value(u"name").isNull());
    EXPECT_EQ(body.value(u"trigger_value").toInt(), 1);
    EXPECT_EQ(body.value(u"max_attempts").toInt(), 2);
    EXPECT_EQ(body.value(u"attempt_interval_hours").toInt(), 4);
    EXPECT_EQ(body.value(u"initial_wait_hours").toInt(), 4);
    EXPECT_TRUE(body.value(u"followup_message_2").toString().startsWith(QStringLiteral("Olá {nome}, última")));
    EXPECT_TRUE(body.value(u"is_active").toBool());
    EXPECT_TRUE(body.value(u"create_task_on_cancel").toBool());
    // The size pins the full set of keys: adding or dropping a field in the body has to be
    // reflected here.
    EXPECT_EQ(body.size(), 37);
}

// Some stored values change on reading and others only on writing, so the draft is checked first
// and then the body built from it.
TEST(ReminderRuleRules, StoredValuesRoundTripWithTheirRules)
{
    const ReminderRuleDraft linked = ReminderRuleDraft::fromRule(object(R"({"include_confirmation_link":true,
        "requires_response":true,"type":"confirmation","max_attempts":15,"attempt_interval_hours":48,
        "initial_wait_hours":0,"professional_user_ids":[3,"x",3.7,3],"send_at_time":"8:05"})"));
    // The confirmation link takes over from a demanded response: with both stored as true, the
    // draft changes the status and no longer requires an answer.
    EXPECT_TRUE(linked.changesStatus);
    EXPECT_FALSE(linked.requiresResponse);
    // The stored 15 attempts are limited to 10.
    EXPECT_EQ(linked.followUps.count(), 10);
    // 48 hours divide evenly into days, so the form shows 2 with the unit days.
    EXPECT_EQ(linked.followUps.intervalText, QStringLiteral("2"));
    EXPECT_EQ(linked.followUps.intervalUnit, FollowUpUnit::days);
    // Text and fractional ids are dropped and repeats merged: 3, "x", 3.7 and 3 leave a single 3.
    EXPECT_EQ(linked.professionalIds, (QList<qint64> { 3 }));
    const QJsonObject body = reminderRuleBody(linked);
    EXPECT_EQ(body.value(u"type").toString(), QStringLiteral("reminder"));
    // The stored wait of 0 is raised to 1 hour when written.
    EXPECT_EQ(body.value(u"initial_wait_hours").toInt(), 1);
    // The stored time goes back exactly as it came, without a zero added in front.
    EXPECT_EQ(body.value(u"send_at_time").toString(), QStringLiteral("8:05"));
    // The record had no follow-up texts, so the body has to supply one for the first attempt.
    EXPECT_EQ(body.value(u"followup_message_1").toString().isEmpty(), false);

    // A trigger in hours leaves no room for a fixed time of day or for weekend and holiday shifts.
    // The record sets all of them, and the body must clear each one.
    ReminderRuleDraft hours = ReminderRuleDraft::fromRule(object(R"({"skip_weekend":true,"weekend_also_eve":true,
        "skip_national_holidays":true,"send_at_time":"09:00","trigger_unit":"hours"})"));
    const QJsonObject hoursBody = reminderRuleBody(hours);
    EXPECT_TRUE(hoursBody.value(u"send_at_time").isNull());
    EXPECT_FALSE(hoursBody.value(u"skip_weekend").toBool());
    EXPECT_FALSE(hoursBody.value(u"weekend_also_eve").toBool());
    EXPECT_FALSE(hoursBody.value(u"skip_national_holidays").toBool());
}

// Most rows spoil one input of an otherwise valid draft. The trigger must be a whole number of 0
// or more, so "0" passes while "-1", "1,5" and an empty text do not. A message of spaces counts as
// empty.
TEST(ReminderRuleRules, ProblemsStopTheSave)
{
    const struct
    {
        const char* trigger;
        // The time may be left empty. When given, the minutes need two digits, so "08:6" fails,
        // and both parts must be in range, which rules out "24:00" and "08:60".
        const char* time;
        const char* message;
        const char* problem;
    } cases[] = {
        { "0", "", "Oi", "" },
        { "-1", "", "Oi", "Informe um momento de envio válido." },
        { "1,5", "", "Oi", "Informe um momento de envio válido." },
        { "", "", "Oi", "Informe um momento de envio válido." },
        { "1", "", "   ", "Escreva a mensagem que será enviada." },
        { "1", "24:00", "Oi", "Informe um horário de envio válido (HH:MM)." },
        { "1", "08:6", "Oi", "Informe um horário de envio válido (HH:MM)." },
        { "1", "08:60", "Oi", "Informe um horário de envio válido (HH:MM)." },
        { "1", "08:05", "Oi", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.trigger) + "/" + c.time);
        ReminderRuleDraft draft;
        draft.triggerValue = QString::fromUtf8(c.trigger);
        draft.sendAtTime = QString::fromUtf8(c.time);
        draft.message = QString::fromUtf8(c.message);
        // No problem comes back as an empty optional, which value_or turns into the empty text the
        // table uses for a valid draft.
        EXPECT_EQ(reminderRuleProblem(draft).value_or(QString()), QString::fromUtf8(c.problem));
    }
}

// Waits and intervals are typed in hours or days but sent in hours. Text that is empty or not a
// number falls back to 4 in the chosen unit: 4 hours, or 4 days, which is 96 hours.
TEST(ReminderRuleRules, FollowUpTimesAreWrittenInHoursAndOnlyTwoTextsBelongToTheRule)
{
    // The wait is held between 1 and 168 hours: 10 days would be 240 and become 168, and 0 becomes
    // 1. The interval is not held to that upper limit, since 500 hours pass unchanged.
    const struct
    {
        FollowUpAttemptsState followUps;
        int wait;
        int interval;
        QJsonValue second;
    } cases[] = {
        { { "10", FollowUpUnit::days, "", FollowUpUnit::hours, { "a", "b" } }, 168, 4, "b" },
        { { "", FollowUpUnit::days, "2", FollowUpUnit::days, { "a", "b", "c", "d", "e" } }, 96, 48, "b" },
        { { "0", FollowUpUnit::hours, "x", FollowUpUnit::days, { "a" } }, 1, 96, QJsonValue() },
        { { "3", FollowUpUnit::hours, "500", FollowUpUnit::hours, { " a ", "  " } }, 3, 500, QJsonValue() },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.followUps.waitText.toStdString() + "/" + std::to_string(c.followUps.count()));
        ReminderRuleDraft draft = ReminderRuleDraft::fromRule({});
        draft.followUps = c.followUps;
        const QJsonObject body = reminderRuleBody(draft);
        EXPECT_EQ(body.value(u"initial_wait_hours").toInt(), c.wait);
        EXPECT_EQ(body.value(u"attempt_interval_hours").toInt(), c.interval);
        // The attempts follow the count of the follow-up state, not the two texts written: the
        // second row has five texts and sends 5.
        EXPECT_EQ(body.value(u"max_attempts").toInt(), c.followUps.count());
        EXPECT_EQ(body.value(u"followup_message_1").toString(), QStringLiteral("a"));
        // Without a usable second text, because it is absent or only spaces, the key is sent as
        // null.
        EXPECT_EQ(body.value(u"followup_message_2"), c.second);
        // A third text has no key at all, not even a null one, although the second row fills in
        // five.
        EXPECT_FALSE(body.contains(u"followup_message_3"));
    }
}

TEST(ReminderRuleRules, CardsAndPlanSentences)
{
    // A unit other than the known ones reads as hours, so 1 "weeks" becomes "1 hora antes". An
    // empty record gives 0, which takes the plural.
    EXPECT_EQ(
        reminderTriggerLabel(object(R"({"trigger_value":1,"trigger_unit":"weeks"})")), QStringLiteral("1 hora antes"));
    EXPECT_EQ(reminderTriggerLabel({}), QStringLiteral("0 horas antes"));
    EXPECT_EQ(reminderTriggerLabel(object(R"({"trigger_value":2,"trigger_unit":"days","send_at_time":"09:00"})")),
        QStringLiteral("2 dias antes, às 09:00"));
    // A rule for a patient group does not ask for confirmation, even when its type says so.
    EXPECT_FALSE(reminderRuleAsksConfirmation(object(R"({"recipient_mode":"patient_group","type":"confirmation"})")));
    // The interval is missing from the record and shown as 4h, the same value a new rule gets.
    EXPECT_EQ(reminderRuleDetailLines(object(R"({"type":"confirmation","requires_response":true,"max_attempts":1})")),
        (QStringList { "Cobra retorno: Sim (1 tentativas, intervalo de 4h)", "Muda status: Não",
            "Cria pendência no cancelamento: Não" }));
    // With the confirmation link, a single line replaces the three about replies, status and
    // pending tasks.
    EXPECT_EQ(reminderRuleDetailLines(object(R"({"include_confirmation_link":true,"recipient_mode":"individual"})")),
        (QStringList { "Destino: WhatsApp do paciente", "Confirmação e cancelamento pelo link" }));

    // Number and unit agree separately for the wait and the interval: "4 horas" beside "1 dia".
    // The total is the number of texts.
    EXPECT_EQ(reminderChargePlanText({ "4", FollowUpUnit::hours, "1", FollowUpUnit::days, { "a", "b" } }),
        QStringLiteral("1ª cobrança 4 horas depois do envio da mensagem; as seguintes a cada 1 dia — 2 cobranças no "
                       "total."));
    // With one text there is no following charge, so the empty interval is not mentioned.
    EXPECT_EQ(reminderChargePlanText({ "1", FollowUpUnit::days, "", FollowUpUnit::hours, { "a" } }),
        QStringLiteral("Uma cobrança só: sai 1 dia depois do envio da mensagem, e não repete."));
    // An unreadable wait gives a general sentence without numbers, unlike the request body, which
    // would fall back to 4.
    EXPECT_EQ(reminderChargePlanText({ "x", FollowUpUnit::days, "", FollowUpUnit::hours, { "a", "b" } }),
        QStringLiteral("O intervalo separa uma cobrança da seguinte."));
}

} // namespace

#include "features/reminders/models/reminder_advance.h"

namespace {

// The second and third fields choose nothing on their own: applied() has no value while only they
// are true. Once the clinic field is set the options exist, but those two still come out false.
TEST(ReminderAdvanceRules, ChoicesBecomeOptions)
{
    ReminderAdvanceChoice choice { false, true, true, false, false };
    EXPECT_FALSE(choice.applied().has_value());
    choice.clinic = true;
    EXPECT_EQ(choice.applied(), (ReminderAdvanceOptions { false, false, false, true }));
    EXPECT_EQ(ReminderAdvanceChoice::from({ true, true, false, true }).holidays, true);

    const JsonList holidays { QJsonObject { { "date", "2026-11-20" }, { "name", "B" }, { "id", 9 } } };
    // The new holiday has its name trimmed and carries no id, and it comes out ahead of the
    // November one, whose stored id is kept.
    const auto added = withClinicHoliday(holidays, QDate(2026, 1, 20), QStringLiteral("  A  "));
    ASSERT_TRUE(added);
    EXPECT_EQ(added->first(), (QJsonObject { { "date", "2026-01-20" }, { "name", "A" } }));
    EXPECT_EQ(added->last().value(u"id").toInt(), 9);
    // A date already in the list is refused with an empty result, even under another name.
    EXPECT_FALSE(withClinicHoliday(*added, QDate(2026, 11, 20), QStringLiteral("C")));
}

} // namespace

#include "features/reminders/models/reminder_variables.h"

namespace {

// The notice needs three things at once: the smart option is on, the main message does not mention
// "consulta", and a follow-up still does. Case and plural make no difference, so "CONSULTAS"
// counts, but "consultório" does not, as it only starts with the same letters.
TEST(ReminderVariableRules, TheConsultaNoticeAndTheMenu)
{
    const struct
    {
        bool smart;
        const char* message;
        const char* followUp;
        bool notice;
    } cases[] = {
        { true, "Olá {nome}", "Confirma a consulta?", true },
        { true, "Olá {nome}", "Suas CONSULTAS de amanhã", true },
        { true, "Sua Consulta amanhã", "Confirma a consulta?", false },
        { false, "Olá {nome}", "Confirma a consulta?", false },
        { true, "Olá {nome}", "Venha ao consultório", false },
        { true, "Olá {nome}", "Ainda não recebi sua confirmação", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.followUp);
        EXPECT_EQ(chargeStillSaysConsulta(c.smart, QString::fromUtf8(c.message), { QString::fromUtf8(c.followUp) }),
            c.notice);
    }
    EXPECT_EQ(reminderVariables(false).size(), 12);
    // With true the confirmation link is among the variables, placed last.
    EXPECT_EQ(reminderVariables(true).last().text, QStringLiteral("{link_confirmacao}"));
    EXPECT_EQ(reminderEmojis().size(), 20);
}

} // namespace

namespace {

// A member is left out when has_agenda is false or the id is not a number; a missing has_agenda
// counts as having one. A blank display name gives way to the name, and a member with neither is
// called "Profissional". That leaves ids 1 and 4.
TEST(ReminderRuleRules, ProfessionalsWithAnAgendaAreNamedInMemberOrder)
{
    const JsonList members { QJsonObject { { "id", 1 }, { "display_name", " " }, { "name", "Ana" } },
        QJsonObject { { "id", 2 }, { "name", "Bruno" }, { "has_agenda", false } },
        QJsonObject { { "id", "3" }, { "name", "Texto" } }, QJsonObject { { "id", 4 } } };
    const auto professionals = reminderProfessionals(members);
    ASSERT_EQ(professionals.size(), 2);
    EXPECT_EQ(professionals.at(0).label, QStringLiteral("Ana"));
    EXPECT_EQ(professionals.at(1).label, QStringLiteral("Profissional"));
    // The ids are given as 4, 1, but the label follows the order of the members.
    EXPECT_EQ(reminderProfessionalsLabel(professionals, { 4, 1 }), QStringLiteral("Ana, Profissional"));
    EXPECT_EQ(reminderProfessionalsLabel(professionals, { 2 }), QStringLiteral("Todos"));
}

} // namespace
