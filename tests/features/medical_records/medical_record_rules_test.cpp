// The record page's rules without widgets, as tables of cases: the return-date parser, the tab catalogue
// and its aliases, the alerts, the important information, the registration details, the follow-ups, the
// open quotes, the assistant's citations and today's appointment in progress on the clinic's clock.

#include "core/time/clinic_clock.h"
#include "features/medical_records/models/citation_targets.h"
#include "features/medical_records/models/follow_up_board.h"
#include "features/medical_records/models/important_info.h"
#include "features/medical_records/models/medical_record_tabs.h"
#include "features/medical_records/models/open_appointment.h"
#include "features/medical_records/models/open_quotes.h"
#include "features/medical_records/models/patient_alerts.h"
#include "features/medical_records/models/patient_info_sections.h"
#include "features/medical_records/record_citations.h"
#include "features/medical_records/return_due.h"

#include <QJsonArray>

#include <gtest/gtest.h>

using namespace oravela;

namespace {

// 16:40 on 10 March 2025 at the clinic (UTC−3).
ClinicClock& recordRulesClock()
{
    // The clock is a function-local static, so the reference handed out stays valid after the
    // call. Both settings are applied again on each call, so tests that share the object find the
    // same state in whatever order they run.
    static ClinicClock clock;
    clock.setOffsetMinutes(-180);
    // The source gives a UTC instant and the offset turns it into clinic time: 19:40 plus −180
    // minutes is 16:40 on the same day. The clinic's day therefore begins at 03:00 UTC, which the
    // edge cases below rely on.
    clock.setInstantSource([] { return QDateTime(QDate(2025, 3, 10), QTime(19, 40), Qt::UTC); });
    return clock;
}

// The role is fixed to a plain member, so the cases differ by their permission list alone.
QJsonObject recordRulesUser(const QJsonArray& permissions)
{
    return QJsonObject { { "role", "member" }, { "permissions", permissions } };
}

} // namespace

// Each phrase is parsed against a given starting day and the whole result is compared, date and
// label together. The label is part of the expectation: it comes back in lower case with ordinary
// spaces, even where the phrase was in capitals or held other kinds of space.
TEST(MedicalRecordRules, ReturnDueFromTheFirstPhrase)
{
    struct Case
    {
        const char* text;
        QDate from;
        // Without a value, the phrase is expected to give no return date at all.
        std::optional<ReturnDue> due;
    };
    const QDate march10(2025, 3, 10);
    // Months keep to the calendar: 31 January plus one month is 28 February in 2025 and 29
    // February in 2024. The upper limits are tested from both sides: 400 days, 57 weeks (399 days)
    // and 13 months pass, while 401 days, 58 weeks (406 days) and 14 months do not. The first
    // phrase decides even when it is out of range, so "401 dias e retorno em 2 dias" gives nothing
    // rather than two days.
    const Case cases[] = {
        { "Retorno em 15 dias", march10, ReturnDue { QDate(2025, 3, 25), QStringLiteral("15 dias") } },
        { "retornar com 1 semana", march10, ReturnDue { QDate(2025, 3, 17), QStringLiteral("1 semana") } },
        { "retorno daqui a 2 semanas", march10, ReturnDue { QDate(2025, 3, 24), QStringLiteral("2 semanas") } },
        { "retorno após 1 mês", QDate(2025, 1, 31), ReturnDue { QDate(2025, 2, 28), QStringLiteral("1 mês") } },
        { "retorno após 1 mês", QDate(2024, 1, 31), ReturnDue { QDate(2024, 2, 29), QStringLiteral("1 mês") } },
        { "RETORNO PARA 3 MESES", QDate(2024, 11, 30), ReturnDue { QDate(2025, 2, 28), QStringLiteral("3 meses") } },
        { "RETORNO APÓS 1 MÊS", QDate(2025, 1, 10), ReturnDue { QDate(2025, 2, 10), QStringLiteral("1 mês") } },
        { "Orientado repouso e retorno em 1 dia.", QDate(2024, 12, 31),
            ReturnDue { QDate(2025, 1, 1), QStringLiteral("1 dia") } },
        { "retorno\u00a0em\u202f15\u2003dias", march10, ReturnDue { QDate(2025, 3, 25), QStringLiteral("15 dias") } },
        { "retorno 12 meses", march10, ReturnDue { QDate(2026, 3, 10), QStringLiteral("12 meses") } },
        { "retorno em 400 dias", march10, ReturnDue { march10.addDays(400), QStringLiteral("400 dias") } },
        { "retorno em 57 semanas", march10, ReturnDue { march10.addDays(399), QStringLiteral("57 semanas") } },
        { "retorno em 13 meses", march10, ReturnDue { QDate(2026, 4, 10), QStringLiteral("13 meses") } },
        { "retorno em 10 dias ou retorno em 2 semanas", march10,
            ReturnDue { QDate(2025, 3, 20), QStringLiteral("10 dias") } },
        { "retorno: 30 dias", march10, std::nullopt },
        { "retorno em trinta dias", march10, std::nullopt },
        { "retornou em 5 dias", march10, std::nullopt },
        { "retorno em 0 dias", march10, std::nullopt },
        { "retorno em 401 dias", march10, std::nullopt },
        { "retorno em 58 semanas", march10, std::nullopt },
        { "retorno em 14 meses", march10, std::nullopt },
        { "retorno em 1000 dias", march10, std::nullopt },
        { "retorno em 5 diasx", march10, std::nullopt },
        { "retorno em 401 dias e retorno em 2 dias", march10, std::nullopt },
        { "Sem intercorrências.", march10, std::nullopt },
    };
    for (const Case& c : cases) {
        // All cases share one expectation, so the trace is what names the phrase that failed.
        SCOPED_TRACE(c.text);
        // The literals hold accents and no-break spaces as UTF-8 bytes, so they are decoded
        // explicitly before parsing.
        EXPECT_EQ(returnDueFrom(QString::fromUtf8(c.text), c.from), c.due);
    }
}

TEST(MedicalRecordRules, TabsByPermissionAndTheirAliases)
{
    // The order matters as well as the names: the indexes expected further down are positions in
    // this list, such as 2 for "Tratamento" and 9 for "Financeiro".
    const QStringList all { "Histórico", "Documentos", "Tratamento", "Procedimentos", "Gravações", "Fotos",
        "Compliance", "Formulários", "Anotações", "Financeiro" };
    struct Case
    {
        const char* name;
        QJsonArray permissions;
        QStringList labels;
    };
    // "Gravações" stands in every expected list, also for a member with no permission, while the
    // other tabs come and go with the permissions given.
    const Case cases[] = {
        { "record and evolutions read see every tab", { "medical_records.read", "medical_records.evolutions.read" },
            all },
        { "without evolutions, neither history nor procedures; recordings always",
            { "documents.read", "financial.read" }, { "Documentos", "Gravações", "Financeiro" } },
        { "nothing but recordings", {}, { "Gravações" } },
        { "plans and photos", { "treatment_plans.read", "medical_records.photos.read" },
            { "Tratamento", "Gravações", "Fotos" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const UserMap user = recordRulesUser(c.permissions);
        // The catalogue asks the predicate about each label and keeps its own order, so the
        // expected lists follow the order of the full list and not that of the permissions.
        EXPECT_EQ(
            medicalRecordTabLabels([&user](const QString& label) { return medicalRecordTabIsVisible(user, label); }),
            c.labels);
    }
    EXPECT_EQ(medicalRecordTabLabels([](const QString&) { return true; }), all) << "no user list: the owner sees all";

    struct Query
    {
        // An address without a tab is kept apart from one with an unknown tab; both are expected
        // to open the first.
        std::optional<QString> value;
        int index;
    };
    // "planos" and "tratamento" are two names for index 2, and capitals make no difference.
    // "fotos" opens index 0 although a tab "Fotos" exists at index 5, so a tab's label does not by
    // itself make an alias.
    const Query queries[]
        = { { "planos", 2 }, { "tratamento", 2 }, { "gravacoes", 4 }, { "fotos", 0 }, { "FINANCEIRO", 9 },
              { "historico", 0 }, { "evolucao", 0 }, { "compliance", 6 }, { std::nullopt, 0 }, { "qualquer", 0 } };
    for (const Query& q : queries) {
        SCOPED_TRACE(q.value.value_or("(none)").toStdString());
        EXPECT_EQ(medicalRecordInitialTab(q.value, all), q.index);
    }
    // The alias is known but its tab is not among the visible labels, so the index has to fall
    // back to 0 rather than point outside the one-item list.
    EXPECT_EQ(medicalRecordInitialTab(QStringLiteral("financeiro"), { "Gravações" }), 0)
        << "a hidden tab opens the first";

    // The slash in the id is percent-encoded, "4/2" becoming "4%2F2"; left as it is, it would
    // split the id into two path segments. The origin "ficha" leads to the patient's own page, the
    // other origins here to the list.
    EXPECT_EQ(prontuarioBackTarget(QStringLiteral("ficha"), QStringLiteral("4/2")), u"/pacientes/4%2F2");
    EXPECT_EQ(prontuarioBackTarget(std::nullopt, QStringLiteral("4")), u"/pacientes");
    EXPECT_EQ(prontuarioBackTarget(QStringLiteral("agenda"), QStringLiteral("4")), u"/pacientes");
}

TEST(MedicalRecordRules, OverdueInstalmentsAndAlertTexts)
{
    const ClinicClock& clock = recordRulesClock();
    // The third argument replaces the default link to a budget instead of adding to it. Passing an
    // empty object thus gives an entry with neither budget nor plan, and passing a plan gives one
    // without a budget.
    const auto entry = [](const char* status, const char* due, QJsonObject extra = { { "budget_id", 3 } }) {
        QJsonObject e { { "status", status }, { "due_date", due } };
        for (auto it = extra.begin(); it != extra.end(); ++it)
            e.insert(it.key(), it.value());
        return e;
    };
    struct Case
    {
        const char* name;
        QJsonObject entry;
        bool overdue;
    };
    // A plain date equal to the clinic's today is not overdue yet. The instant 2025-03-10T02:00Z
    // is, because at the clinic it is 23:00 on 9 March, a day already past.
    const Case cases[] = {
        { "due yesterday", entry("pending", "2025-03-09"), true },
        { "due today", entry("pending", "2025-03-10"), false },
        { "partly paid, a plan's", entry("partial", "2025-02-01", { { "treatment_plan_id", "p1" } }), true },
        { "paid", entry("paid", "2025-02-01"), false },
        { "neither budget nor plan", entry("pending", "2025-02-01", {}), false },
        { "an expense",
            entry(
                "pending", "2025-02-01", { { "budget_id", 3 }, { "category", QJsonObject { { "type", "expense" } } } }),
            false },
        { "a due instant late on the clinic's day before", entry("pending", "2025-03-10T02:00:00Z"), true },
        { "no due date", entry("pending", ""), false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isOverdueInstallment(c.entry, clock), c.overdue);
    }

    // What was already paid is taken off each instalment: 10000 + (5000 − 2000) + 1000 = 14000
    // cents.
    const JsonList overdue { { { "amount_cents", 10000 } }, { { "amount_cents", 5000 }, { "paid_amount_cents", 2000 } },
        { { "amount_cents", 1000 } } };
    EXPECT_EQ(overdueTotalCents(overdue), 14000);
    // The space between "R$" and the amount is a no-break space; an ordinary one in the expected
    // text would not compare equal.
    EXPECT_EQ(overdueAlertText(overdue), QStringLiteral("3 parcelas em atraso — R$\u00a0140,00"));
    // An alert without a message still gets a text, so the list never shows an empty line for it.
    EXPECT_EQ(financialAlertText({}), u"Alerta financeiro");
    EXPECT_EQ(financialAlertText({ { "message", "Saldo devedor" } }), u"Saldo devedor");
    EXPECT_EQ(partialExamAlertText({ { "title", "Hemograma" }, { "missing", QJsonArray { "Plaquetas", "VHS" } } }),
        u"Exame \"Hemograma\" com resultado parcial: falta Plaquetas, VHS");
    EXPECT_EQ(pendingFormAlertText({}), u"Formulário \"de pré-consulta\" aguardando resposta");

    // The list mixes a real true, the text "true", a request without the key and a bare number, so
    // the filter has to check types and not just presence.
    const QJsonObject exams { { "requests",
        QJsonArray { QJsonObject { { "id", 1 }, { "partial", true } },
            QJsonObject { { "id", 2 }, { "partial", "true" } }, QJsonObject { { "id", 3 } }, 7 } } };
    EXPECT_EQ(partialExamRequests(exams).size(), 1) << "only the value true counts";

    // Of the three entries the paid one drops out, and of the two forms the completed one does.
    // The form without a status counts as unanswered, and the empty fourth argument adds nothing.
    const PatientAlerts alerts = patientAlertsFrom(
        { entry("pending", "2025-03-01"), entry("pending", "2025-03-02"), entry("paid", "2025-03-01") },
        { { { "title", "x" } } }, { { { "status", "completed" } }, { { "form_name", "Anamnese" } } }, {}, clock);
    EXPECT_EQ(alerts.count(), 2 + 1 + 1) << "each overdue instalment counts on its own";
}

TEST(MedicalRecordRules, ImportantInformationPreviewAndUpdate)
{
    EXPECT_EQ(importantInfoPreview({}).text, u"-");
    // Ninety characters is the longest text shown whole. With one more, the preview is the first
    // ninety and says so through its flag; no "…" is put into the text itself.
    const QString ninety(90, u'a');
    EXPECT_FALSE(importantInfoPreview(ninety).truncated);
    const ImportantInfoPreview longer = importantInfoPreview(ninety + u'b');
    EXPECT_TRUE(longer.truncated);
    EXPECT_EQ(longer.text, ninety);
    // Surrounding spaces are dropped when a stored value is read.
    EXPECT_EQ(importantInfoValue({ { "allergies", "  Dipirona  " } }, QStringLiteral("allergies")), u"Dipirona");

    // Only two items are given here, and one of them holds nothing but spaces.
    const QJsonObject update = importantInfoUpdate({ { "blood_type", "O+" }, { "allergies", "  " } });
    EXPECT_EQ(update.size(), 4) << "every item is sent";
    EXPECT_EQ(update.value("blood_type"), "O+");
    EXPECT_TRUE(update.value("allergies").isNull()) << "emptying a field clears it";
    // This item was not given at all. A key missing from a QJsonObject reads as undefined, for
    // which isNull() is false, so the check also proves that the key is sent with an explicit
    // null.
    EXPECT_TRUE(update.value("important_notes").isNull());
}

TEST(MedicalRecordRules, RegistrationDetailsSectionsAndValues)
{
    // The day is passed in, so the ages below do not depend on the machine's date.
    const QDate today(2025, 3, 10);
    struct Cep
    {
        const char* stored;
        const char* shown;
    };
    // Eight digits get the hyphen after the fifth, a value that already has it stays the same, and
    // seven digits are shown as stored rather than split in the wrong place.
    for (const Cep& c :
        { Cep { "01310100", "01310-100" }, Cep { "01310-100", "01310-100" }, Cep { "1310100", "1310100" } })
        EXPECT_EQ(patientCep({ { "cep", c.stored } }), QString::fromUtf8(c.shown)) << c.stored;

    // The birthday is four days after the given day, so the age is still 66 and not 67.
    EXPECT_EQ(patientBirthInfo({ { "birth_date", "1958-03-14" } }, today), u"14/03/1958 · 66 anos");
    // A date that cannot be read is shown as it was stored, without an age.
    EXPECT_EQ(patientBirthInfo({ { "birth_date", "quatorze de março" } }, today), u"quatorze de março");
    // Missing parts take their separators with them: no comma for the absent street, and in the
    // next case no hyphen for the absent state. The house number there is a JSON number and must
    // still read as text.
    EXPECT_EQ(patientAddress({ { "city", "Santos" }, { "state", "SP" } }), u"Santos - SP");
    EXPECT_EQ(patientAddress({ { "street", "Rua A" }, { "number", 12 }, { "complement", "ap 3" },
                  { "neighborhood", "Centro" }, { "city", "Santos" } }),
        u"Rua A, 12 · ap 3 · Centro · Santos");

    const QList<PatientInfoSection> sections
        = patientInfoSections({ { "document", "123" }, { "status", "Ativo" },
                                  { "tags", QJsonArray { QJsonObject { { "id", 1 } } } }, { "record_number", 1024 } },
            today);
    // The fatal form is needed because the next lines index into the list.
    ASSERT_EQ(sections.size(), 2) << "no contact and no insurance section without values";
    EXPECT_EQ(sections[0].title, u"Dados pessoais");
    EXPECT_EQ(sections[1].title, u"Outras informações");
    EXPECT_EQ(sections[1].rows.size(), 1) << "a list of maps gives no tags row";

    struct Gender
    {
        const char* stored;
        const char* shown;
    };
    // Known codes are translated, also with spaces around them as in " M ".
    for (const Gender& g : { Gender { "female", "Feminino" }, Gender { " M ", "Masculino" },
             Gender { "não binário", "não binário" }, Gender { "x", "x" } }) {
        // With gender as the only value, a single section with a single row is expected, so the
        // row can be checked by position.
        const QList<PatientInfoSection> personal = patientInfoSections({ { "gender", g.stored } }, today);
        ASSERT_EQ(personal.size(), 1) << g.stored;
        ASSERT_EQ(personal[0].rows.size(), 1) << g.stored;
        EXPECT_EQ(personal[0].rows[0].label, u"Sexo");
        EXPECT_EQ(personal[0].rows[0].value, QString::fromUtf8(g.shown)) << "a value no option has shows as stored";
    }
}

TEST(MedicalRecordRules, FollowUpLinesTitlesAndCopies)
{
    const ClinicClock& clock = recordRulesClock();
    // The short title gives way to the long one at exactly 340, tested from both sides.
    EXPECT_EQ(followUpBoardTitle(339), u"Pendências");
    EXPECT_EQ(followUpBoardTitle(340), u"Pendências da consulta");
    // 01:30 UTC on 8 March is 22:30 on 7 March at the clinic.
    EXPECT_EQ(followUpLine({ { "text", "Retomar" }, { "recorded_at", "2025-03-08T01:30:00Z" } }, clock),
        u"Retomar  ·  gravação de 07/03")
        << "the recording's day on the clinic's clock";
    // A date that cannot be read drops the whole suffix and leaves the text alone.
    EXPECT_EQ(followUpLine({ { "text", "Retomar" }, { "recorded_at", "ontem" } }, clock), u"Retomar");
    const JsonList followUps { { { "category", "send_to_patient" }, { "text", "Beber água" } },
        { { "category", "next_visit" }, { "text", "Pesar" } },
        { { "category", "send_to_patient" }, { "text", "Caminhar" } } };
    // Only the category asked for is copied, one dash per line and in list order; the "next_visit"
    // item between the two is left out.
    EXPECT_EQ(followUpsCopyText(followUps, QStringLiteral("send_to_patient")), u"- Beber água\n- Caminhar");

    EXPECT_FALSE(openQuotesText(std::nullopt));
    EXPECT_FALSE(openQuotesText(QJsonObject { { "total", 0 } }));
    // A total value of zero leaves the amount out, and a single quote takes the singular.
    EXPECT_EQ(openQuotesText(QJsonObject { { "total", 1 }, { "total_value_cents", 0 } }), u"1 orçamento em aberto");
    EXPECT_EQ(openQuotesText(QJsonObject { { "total", 3 }, { "total_value_cents", 150000 } }),
        QStringLiteral("3 orçamentos em aberto · R$\u00a01.500,00"));
}

TEST(MedicalRecordRules, CitationsOfTheAssistant)
{
    // Seven pieces go in and five parts come out: the texts around a dropped citation are joined,
    // so " e ", ", " and " e " become one part.
    const QList<RecordAnswerPart> parts
        = splitRecordCitations(QStringLiteral("Ver [EVOLUCAO-12] e [EVOLUCAO-12], [XYZ-1] e [DOC-a_b-3]."));
    ASSERT_EQ(parts.size(), 5);
    EXPECT_EQ(parts[0].text, u"Ver ");
    EXPECT_EQ(parts[1].citation, (RecordCitation { "EVOLUCAO", "12" }));
    EXPECT_EQ(parts[2].text, u" e ,  e ") << "a repeated citation and an unknown kind leave no trace";
    // The kind ends at the first hyphen; later hyphens and underscores belong to the id.
    EXPECT_EQ(parts[3].citation, (RecordCitation { "DOC", "a_b-3" }));
    EXPECT_EQ(parts[4].text, u".");
    EXPECT_EQ(citationDefaultLabel(QStringLiteral("EVOLUCAO")), u"Ver evolução");

    const ClinicClock& clock = recordRulesClock();
    const JsonList records { { { "id", 12 }, { "recorded_at", "2025-03-05T01:00:00Z" } } };
    const JsonList documents { { { "id", "d1" }, { "created_at", "2025-02-20T15:00:00Z" } } };
    // 01:00 UTC on 5 March is 22:00 on 4 March at the clinic. The stored id is the number 12 and
    // the cited one a text, and the two must still match.
    EXPECT_EQ(citationLabel("EVOLUCAO", "12", records, documents, clock), u"Evolução 04/03");
    // Spaces around the cited id are ignored.
    EXPECT_EQ(citationLabel("DOC", " d1 ", records, documents, clock), u"Documento 20/02");
    EXPECT_FALSE(citationLabel("EVOLUCAO", "13", records, documents, clock));
    // The id 12 exists among the records, but a kind that is not known gets no label from it.
    EXPECT_FALSE(citationLabel("RECEITA", "12", records, documents, clock));
    EXPECT_EQ(citationTabLabel("ANEXO"), u"Fotos");
    EXPECT_FALSE(citationTabLabel("DIARIO"));
}

TEST(MedicalRecordRules, TodaysAppointmentInProgressOnTheClinicsClock)
{
    const ClinicClock& clock = recordRulesClock();
    struct Case
    {
        const char* name;
        JsonList appointments;
        std::optional<int> open;
    };
    // 17:30 UTC is 14:30 at the clinic, the time the bar's text shows at the end of this test.
    const QJsonObject today { { "id", 1 }, { "status", "in_progress" }, { "starts_at", "2025-03-10T17:30:00Z" } };
    // The two cases around midnight tell the clocks apart: 02:00 UTC on 10 March is 23:00 on the
    // 9th at the clinic and does not count, while 01:00 UTC on 11 March is 22:00 on the 10th and
    // does.
    const Case cases[] = {
        { "in progress today", { today }, 1 },
        { "started yesterday",
            { { { "id", 2 }, { "status", "in_progress" }, { "starts_at", "2025-03-09T17:30:00Z" } } }, std::nullopt },
        { "UTC day is today, clinic day was yesterday",
            { { { "id", 3 }, { "status", "in_progress" }, { "starts_at", "2025-03-10T02:00:00Z" } } }, std::nullopt },
        { "UTC day is tomorrow, clinic day is today",
            { { { "id", 4 }, { "status", "in_progress" }, { "starts_at", "2025-03-11T01:00:00Z" } } }, 4 },
        { "no start", { { { "id", 5 }, { "status", "in_progress" } } }, std::nullopt },
        { "scheduled", { { { "id", 6 }, { "status", "scheduled" }, { "starts_at", "2025-03-10T17:30:00Z" } } },
            std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<QJsonObject> open = openAppointmentToday(c.appointments, clock);
        // Comparing ids as optionals checks in one step both whether an appointment was found and
        // which one.
        EXPECT_EQ(open ? std::optional(int(open->value("id").toInt())) : std::nullopt, c.open);
    }
    EXPECT_EQ(openAppointmentText(today, clock), u"Atendimento de hoje, 14:30 · Em atendimento");
    // Without a start there is no day or time to show, so the trimmed service name takes their
    // place.
    EXPECT_EQ(openAppointmentText({ { "service", " Fisioterapia " } }, clock), u"Fisioterapia · Em atendimento");
}
