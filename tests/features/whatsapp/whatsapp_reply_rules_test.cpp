// The rules behind the composer's helpers as tables: the ready-message formatter and the quick-reply
// placeholders on the clinic's clock, the address line, the patient's name, the next appointment, the "/"
// query and its list, the AI attendant's chip and strip, the patient message a suggestion answers.

#include "core/theme/app_colors.h"
#include "core/time/clinic_clock.h"
#include "features/whatsapp/models/whatsapp_assistant_rules.h"
#include "features/whatsapp/quick_reply_variables.h"
#include "features/whatsapp/whatsapp_template_formatter.h"

#include <QTimeZone>

#include <gtest/gtest.h>

using namespace oravela;

namespace {

// Wednesday 16 December 2026, 22:30 in UTC and 19:30 at the clinic (three hours behind): the clinic's day and
// hour differ from UTC's, so a formatter that reads the wrong clock shows the wrong date or greeting.
class WhatsAppReplyRulesTest : public ::testing::Test
{
protected:
    // Fixes the clinic's offset and the current instant, so the results don't depend on the
    // machine's time or zone. GoogleTest builds a new fixture for each test, and with it a new
    // clock.
    WhatsAppReplyRulesTest()
    {
        clock.setOffsetMinutes(-180);
        clock.setInstantSource([] { return QDateTime(QDate(2026, 12, 16), QTime(22, 30), QTimeZone::utc()); });
    }

    // Handed to the rules under test as an argument, in place of a clock they would read
    // themselves.
    ClinicClock clock;
};

// Takes the start as raw text, so a case can also pass one that is not a date.
QJsonObject whatsAppAppointment(const char* status, const char* startsAt)
{
    return QJsonObject { { "status", status }, { "starts_at", startsAt } };
}

} // namespace

TEST_F(WhatsAppReplyRulesTest, EveryPlaceholderOfTheFormatterIsFilledOnTheClinicsClock)
{
    // 01:15 UTC on the 18th is 22:15 on the 17th at the clinic, so both the date and the hour show
    // whether the offset was applied.
    const QJsonObject appointment { { "starts_at", "2026-12-18T01:15:00Z" }, { "professional_name", "Dra. Helena" },
        { "service", "Clareamento" }, { "price", 1150.5 } };
    // No due date is given here, which is why {{data_vencimento}} comes out empty in the table
    // below.
    const WhatsAppTemplateExtras extras { .clinicPhone = QStringLiteral("1133334444"),
        .clinicAddress = QStringLiteral("Rua A, 10"),
        .appointment = appointment };
    struct Case
    {
        const char* body;
        const char* filled;
    };
    // The patient's and the clinic's name are passed with spaces around them on purpose:
    // {{nome_paciente}} and {{nome_clinica}} keep the spaces, while {{nome}} and {{clinica}} drop
    // them. {{data_retorno}} takes the appointment's date. In the last row an unknown name, inner
    // spaces and capitals don't match a placeholder, so the text stays as written.
    const Case cases[] = {
        { "{{nome_paciente}}", "  Ana Lima " },
        { "{{data_consulta}} {{hora_consulta}}", "17/12/2026 22:15" },
        { "{{profissional}} / {{procedimento}}", "Dra. Helena / Clareamento" },
        { "{{valor}}", "1.150,50" },
        { "{{data_retorno}}|{{data_vencimento}}|", "17/12/2026||" },
        { "{{nome_clinica}}, {{endereco_clinica}}, {{telefone_clinica}}", " Sorriso , Rua A, 10, 1133334444" },
        { "{{primeiro_nome}} / {{nome}} / {{clinica}}", "Ana / Ana Lima / Sorriso" },
        { "{{data}} {{hora}} {{horario}} {{periodo_dia}}", "16/12/2026 19:30 19:30 boa noite" },
        { "{{desconhecido}} {{ nome }} {{NOME}}", "{{desconhecido}} {{ nome }} {{NOME}}" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatWhatsAppTemplate(QString::fromUtf8(c.body), QStringLiteral(" Sorriso "),
                      QStringLiteral("  Ana Lima "), extras, clock),
            QString::fromUtf8(c.filled))
            << c.body;
}

TEST_F(WhatsAppReplyRulesTest, WithoutAppointmentOrClinicThePlaceholdersAreEmpty)
{
    // The brackets keep the seven placeholders apart, so a failure shows which one left something
    // behind.
    EXPECT_EQ(formatWhatsAppTemplate(QStringLiteral("[{{data_consulta}}][{{hora_consulta}}][{{profissional}}]"
                                                    "[{{valor}}][{{nome_clinica}}][{{endereco_clinica}}][{{clinica}}]"),
                  std::nullopt, QString(), {}, clock),
        QStringLiteral("[][][][][][][]"));
    // A start that can't be read counts as no date: neither the raw "amanhã" nor today's date
    // takes its place.
    const WhatsAppTemplateExtras unreadable { .appointment = QJsonObject { { "starts_at", "amanhã" } } };
    EXPECT_EQ(formatWhatsAppTemplate(
                  QStringLiteral("{{data_consulta}}{{hora_consulta}}"), std::nullopt, QString(), unreadable, clock),
        QString());
}

TEST(WhatsAppTemplatePrice, MoneyInPortugueseAndTextsAsTheyAre)
{
    // Numbers are rounded to two places, with a dot between thousands and a comma before the
    // cents: 1234567.891 becomes "1.234.567,89". A text that reads as a number, such as "99.9", is
    // treated the same way, other texts pass unchanged, and null or undefined gives an empty text.
    const std::pair<QJsonValue, const char*> cases[] = { { 150.5, "150,50" }, { 150, "150,00" },
        { 1234567.891, "1.234.567,89" }, { -20.1, "-20,10" }, { "99.9", "99,90" }, { "a combinar", "a combinar" },
        { QJsonValue(QJsonValue::Null), "" }, { QJsonValue(QJsonValue::Undefined), "" } };
    for (const auto& [price, text] : cases)
        EXPECT_EQ(whatsAppTemplatePrice(price), QString::fromUtf8(text)) << price.toVariant().toString().toStdString();
}

TEST(WhatsAppQuickReplyVariables, TheGreetingByHourAndTheNames)
{
    // The times stand on both sides of the limits: the afternoon begins at 12:00 sharp and the
    // evening at 18:00 sharp. Half past midnight already counts as morning.
    const std::pair<QTime, const char*> greetings[] = { { QTime(0, 30), "bom dia" }, { QTime(11, 59), "bom dia" },
        { QTime(12, 0), "boa tarde" }, { QTime(17, 59), "boa tarde" }, { QTime(18, 0), "boa noite" } };
    for (const auto& [time, greeting] : greetings)
        EXPECT_EQ(applyQuickReplyVariables(
                      QStringLiteral("{{periodo_dia}}"), std::nullopt, QString(), QDateTime(QDate(2026, 12, 16), time)),
            QString::fromUtf8(greeting))
            << time.toString().toStdString();
    const QDateTime now(QDate(2026, 12, 16), QTime(9, 5));
    // Spaces around the names are removed but those inside stay, so the double and triple spaces
    // of the full name survive. The first name ends at the first space.
    EXPECT_EQ(applyQuickReplyVariables(QStringLiteral("{{primeiro_nome}}|{{nome}}|{{nome_paciente}}|{{clinica}}"),
                  QStringLiteral("  Clínica Sol "), QStringLiteral("  Maria  da   Silva "), now),
        QStringLiteral("Maria|Maria  da   Silva|Maria  da   Silva|Clínica Sol"));
    // Here {{data_consulta}} becomes the date of the given moment. The formatter tested above
    // leaves the same placeholder empty when there is no appointment, so the two can't be swapped.
    EXPECT_EQ(applyQuickReplyVariables(QStringLiteral("{{primeiro_nome}}|{{nome}}|{{clinica}}|{{data_consulta}}"),
                  std::nullopt, QString(), now),
        QStringLiteral("|||16/12/2026"));
    // The result depends on the order of the replacements: {{nome}} is filled first and puts
    // {{hora}} into the text, which is then filled in its turn.
    EXPECT_EQ(applyQuickReplyVariables(QStringLiteral("{{nome}}"), std::nullopt, QStringLiteral("{{hora}}"), now),
        QStringLiteral("09:05"))
        << "a value holding a later placeholder is filled too";
}

TEST(WhatsAppTemplateCompanions, AddressLineAndPatientName)
{
    EXPECT_EQ(formatTenantAddress({}), QString());
    // The empty state is left out together with its comma, the postal code is skipped because it
    // is a number and not a text, and the country is not part of the line.
    EXPECT_EQ(formatTenantAddress(QJsonObject { { "street", " Rua das Flores, 12 " }, { "city", "Campinas" },
                  { "state", "" }, { "zip", 13000000 }, { "country", "BR" } }),
        QStringLiteral("Rua das Flores, 12, Campinas"));
    // With the four parts present, this fixes their order.
    EXPECT_EQ(formatTenantAddress(QJsonObject {
                  { "street", "Av. B" }, { "city", "Santos" }, { "state", "SP" }, { "zip", "11000-000" } }),
        QStringLiteral("Av. B, Santos, SP, 11000-000"));

    // The patient's own name goes before the subject of the conversation, which steps in when the
    // patient is null. A phone number is not used as a name, so the last row gives an empty text.
    const std::pair<QJsonObject, const char*> names[] = {
        { QJsonObject { { "patient", QJsonObject { { "full_name", "Ana Lima" } } }, { "subject", "Grupo" } },
            "Ana Lima" },
        { QJsonObject { { "patient", QJsonValue::Null }, { "subject", "Família Souza" } }, "Família Souza" },
        { QJsonObject { { "phone", "5511999990000" } }, "" },
    };
    for (const auto& [conversation, name] : names)
        EXPECT_EQ(resolveConversationPatientName(conversation), QString::fromUtf8(name));
}

TEST_F(WhatsAppReplyRulesTest, TheNextAppointmentSkipsCancelledAndLongStartedOnes)
{
    struct Case
    {
        JsonList appointments;
        std::optional<QString> expected;
    };
    // The clock stands at 22:30 UTC. A start at 22:00 is half an hour old and still counts as
    // next. One at 21:31, 59 minutes old, also counts, but one at 21:30, a full hour old, does
    // not. Both spellings of cancelled are skipped, as is a date that can't be read, while
    // completed and no_show stay in. The earliest start left wins, whatever the order of the list.
    const Case cases[] = {
        { {}, std::nullopt },
        { { whatsAppAppointment("cancelled", "2026-12-17T13:00:00Z"),
              whatsAppAppointment("canceled", "2026-12-17T12:00:00Z") },
            std::nullopt },
        { { whatsAppAppointment("scheduled", "2026-12-18T13:00:00Z"),
              whatsAppAppointment("scheduled", "2026-12-16T22:00:00Z") },
            QStringLiteral("2026-12-16T22:00:00Z") },
        { { whatsAppAppointment("scheduled", "2026-12-16T21:30:00Z"),
              whatsAppAppointment("completed", "2026-12-17T09:00:00Z") },
            QStringLiteral("2026-12-17T09:00:00Z") },
        { { whatsAppAppointment("no_show", "2026-12-16T21:31:00Z"), whatsAppAppointment("scheduled", "amanhã") },
            QStringLiteral("2026-12-16T21:31:00Z") },
    };
    for (const Case& c : cases) {
        const std::optional<QJsonObject> next = pickNextAppointment(c.appointments, clock);
        // Reduced to the start text, so that "none" compares as nullopt and a failure prints
        // something readable.
        EXPECT_EQ(next ? std::optional<QString>(next->value(u"starts_at").toString()) : std::nullopt, c.expected);
    }
}

TEST(WhatsAppTemplateQuery, TheSlashQueryAndTheMessagesItLists)
{
    EXPECT_EQ(whatsAppTemplateQuery(QStringLiteral("/confir")), QStringLiteral("confir"));
    // A lone slash is a query with nothing in it yet, which differs from the nullopt of the two
    // lines below, where there is no query at all.
    EXPECT_EQ(whatsAppTemplateQuery(QStringLiteral("/")), QString());
    // A line break means the user is writing a message, so the text is no longer a query.
    EXPECT_EQ(whatsAppTemplateQuery(QStringLiteral("/a\nb")), std::nullopt);
    // The slash has to be the first character, so one in the middle of a sentence opens no list.
    EXPECT_EQ(whatsAppTemplateQuery(QStringLiteral("oi /a")), std::nullopt);

    // The third entry has neither name nor body. It must still be listed when nothing is filtered,
    // hence the counts of 3 below.
    const JsonList templates { QJsonObject { { "name", "Confirmação" }, { "body", "Olá" } },
        QJsonObject { { "name", "Lembrete" }, { "body", "Sua consulta é amanhã" } }, QJsonObject {} };
    const auto names = [&templates](const std::optional<QString>& query) {
        QStringList shown;
        for (const QJsonObject& entry : whatsAppShownTemplates(templates, query))
            shown.append(entry.value(u"name").toString());
        return shown;
    };
    EXPECT_EQ(names(std::nullopt).size(), 3);
    EXPECT_EQ(names(QStringLiteral("  ")).size(), 3);
    // Neither case nor accents count in the search: "CONFIRMACAO" finds "Confirmação".
    EXPECT_EQ(names(QStringLiteral("CONFIRMACAO")), QStringList { "Confirmação" });
    EXPECT_EQ(names(QStringLiteral("consulta")), QStringList { "Lembrete" }) << "the body counts";
    // The end of the name and the start of the body match together, with a single space between
    // them.
    EXPECT_EQ(names(QStringLiteral("ção olá")), QStringList { "Confirmação" }) << "name and body read as one text";
    EXPECT_TRUE(names(QStringLiteral("xyz")).isEmpty());

    EXPECT_EQ(
        whatsAppNoTemplatesText(true, QStringLiteral("xyz")), QStringLiteral("Nenhuma mensagem pronta com \"xyz\"."));
    // With no ready messages at all the typed query is ignored, since the user has to create one
    // rather than search differently.
    EXPECT_EQ(whatsAppNoTemplatesText(false, QStringLiteral("xyz")),
        QStringLiteral("Nenhuma mensagem pronta ainda. Toque em Cadastrar para criar a primeira."));
}

TEST(WhatsAppAgentViews, ChipAndStripByState)
{
    // Builds the agent as the service sends it. The status and the paused flag are set separately,
    // so that a case can give them in combinations the rules must tell apart.
    const auto agent = [](bool configured, bool enabled, const char* status, bool paused) {
        return QJsonValue(QJsonObject {
            { "configured", configured }, { "enabled", enabled }, { "status", status }, { "paused", paused } });
    };
    struct Case
    {
        QJsonValue agent;
        std::optional<QString> chip;
        std::optional<QString> strip;
        // The robot outlined while paused; each strip with its own mark.
        QString chipIcon = {};
        QString stripIcon = {};
    };
    // A missing agent, one that is not an object, and one not configured or not enabled show
    // nothing. "other_number" has a strip without a chip. The last row has a status the rules
    // don't know: the strip, which goes by the status, stays away, while the chip still says
    // paused because of the flag.
    const Case cases[] = {
        { QJsonValue(), std::nullopt, std::nullopt },
        { QJsonValue(QStringLiteral("active")), std::nullopt, std::nullopt },
        { agent(false, true, "active", false), std::nullopt, std::nullopt },
        { agent(true, false, "active", false), std::nullopt, std::nullopt },
        { agent(true, true, "active", false), QStringLiteral("IA ativa"),
            QStringLiteral("O atendente IA responderá automaticamente."), QStringLiteral("smart_toy"),
            QStringLiteral("smart_toy") },
        { agent(true, true, "paused", true), QStringLiteral("IA pausada"),
            QStringLiteral("Atendente IA pausado — responda manualmente."), QStringLiteral("smart_toy_outlined"),
            QStringLiteral("pause_circle_outline") },
        { agent(true, true, "outside_hours", false), QStringLiteral("IA ativa"),
            QStringLiteral("Fora do horário do atendente IA — não responderá agora."), QStringLiteral("smart_toy"),
            QStringLiteral("nightlight_outlined") },
        { agent(true, true, "other_number", false), std::nullopt,
            QStringLiteral("Atendente IA está ligado em outro número — aqui a equipe responde."), {},
            QStringLiteral("phone_forwarded_outlined") },
        { agent(true, true, "em_treinamento", true), QStringLiteral("IA pausada"), std::nullopt },
    };
    for (const Case& c : cases) {
        const std::optional<WhatsAppAgentChip> chip = whatsAppAgentChip(c.agent);
        const std::optional<WhatsAppAgentStrip> strip = whatsAppAgentStrip(c.agent);
        EXPECT_EQ(chip ? std::optional<QString>(chip->text) : std::nullopt, c.chip);
        EXPECT_EQ(strip ? std::optional<QString>(strip->text) : std::nullopt, c.strip);
        // An empty icon in the table means the case does not check it, not that no icon is
        // expected.
        if (!c.chipIcon.isEmpty())
            EXPECT_EQ(chip ? chip->icon : QString(), c.chipIcon);
        if (!c.stripIcon.isEmpty())
            EXPECT_EQ(strip ? strip->icon : QString(), c.stripIcon);
    }
    // The menu names the action and not the state: a paused agent offers to resume. A conversation
    // without the flag counts as not paused.
    EXPECT_EQ(whatsAppAgentMenuText(QJsonObject { { "agent_paused", true } }), QStringLiteral("Retomar Atendente IA"));
    EXPECT_EQ(whatsAppAgentMenuText(QJsonObject {}), QStringLiteral("Pausar Atendente IA"));
}

TEST(WhatsAppSuggestion, TheMessageItAnswersAndTheFailureTexts)
{
    // Oldest first. The last message is the clinic's and the one before it is a file with a blank
    // body, so the search has to go back past both.
    const JsonList messages { QJsonObject { { "direction", "in" }, { "body", "  Qual o valor? " } },
        QJsonObject { { "direction", "in" }, { "body", "   " }, { "stored_file_id", "f1" } },
        QJsonObject { { "direction", "out" }, { "body", "Um momento" } } };
    // Found two messages back, and returned without the spaces around it.
    EXPECT_EQ(whatsAppLastPatientText(messages), QStringLiteral("Qual o valor?"));
    // The patient did write here, but without any text, so there is nothing for a suggestion to
    // answer.
    EXPECT_EQ(whatsAppLastPatientText({ messages.at(1), messages.at(2) }), std::nullopt);
    EXPECT_EQ(whatsAppSuggestionFailureText(501), QStringLiteral("IA Zurodivir não configurada neste número."));
    EXPECT_EQ(
        whatsAppSuggestionFailureText(429), QStringLiteral("IA ocupada no momento. Tente novamente em instantes."));
    // Status codes without a text of their own share the general one, so 0 and 500 read the same.
    EXPECT_EQ(whatsAppSuggestionFailureText(0), QStringLiteral("Não foi possível gerar a sugestão."));
    EXPECT_EQ(whatsAppSuggestionFailureText(500), QStringLiteral("Não foi possível gerar a sugestão."));
}
