// The widget-free rules of the term templates' automatic sending and of the legal concierge: how stored
// records read (defaults, older keys, odd types), what is written back and the sentences shown to users.

#include "features/terms_settings/models/legal_concierge_config.h"
#include "features/terms_settings/models/term_auto_dispatch_settings.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace oravela;

namespace {

// Checks two value types by feeding them literal JSON maps and comparing the fields read, the maps
// written back and the sentences composed. TermAutoDispatchSettings is read from a template and
// turned into a payload and a summary; LegalConciergeConfig is read from a configuration map plus
// a separate on/off flag and goes the same way. Tables hold the cases, and a trace names the
// failing one. No state is shared between tests, so their order does not matter.
QJsonObject storedMap(const char* json) { return QJsonDocument::fromJson(QByteArray(json)).object(); }

// Fills the struct in its member order: enabled, moment, dedupe, resend, days. Left out, the days
// are an empty optional, which is different from zero. Latin-1 is enough because the codes passed
// are plain ASCII.
TermAutoDispatchSettings dispatch(
    bool enabled, const char* moment, const char* dedupe, const char* resend, std::optional<qint64> days = std::nullopt)
{
    return { enabled, QString::fromLatin1(moment), QString::fromLatin1(dedupe), QString::fromLatin1(resend), days };
}

} // namespace

TEST(TermAutoDispatchSettingsTest, TemplatesReadWithTheirDefaults)
{
    // Only a JSON true switches sending on; the text "true" and the number 1 read as off. Days are
    // cut to whole numbers, 15.9 to 15, while the text "15" is not taken as a number and leaves
    // them empty.
    const struct
    {
        const char* record;
        TermAutoDispatchSettings expected;
    } cases[] = {
        { "{}", dispatch(false, "scheduled", "term", "edited") },
        { R"({"auto_dispatch": "true"})", dispatch(false, "scheduled", "term", "edited") },
        { R"({"auto_dispatch": 1})", dispatch(false, "scheduled", "term", "edited") },
        { R"({"auto_dispatch": true, "auto_dispatch_moment": "confirmed", "auto_dispatch_dedupe": "activity",
              "auto_dispatch_resend": "days", "auto_dispatch_resend_days": 15.9})",
            dispatch(true, "confirmed", "activity", "days", 15) },
        // A moment this client does not know is kept for the save.
        { R"({"auto_dispatch": true, "auto_dispatch_moment": "checkout", "auto_dispatch_resend_days": "15"})",
            dispatch(true, "checkout", "term", "edited") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record);
        const TermAutoDispatchSettings read = TermAutoDispatchSettings::fromTemplate(storedMap(c.record));
        EXPECT_EQ(read, c.expected);
        // Reading and writing again must give the same moment, even for a code like "checkout"
        // that has no meaning here; otherwise saving an unrelated edit would change the template's
        // moment.
        EXPECT_EQ(read.toPayload().value(u"auto_dispatch_moment").toString(), c.expected.moment);
    }
}

TEST(TermAutoDispatchSettingsTest, ThePayloadSendsTheDaysOnlyForTheDaysResend)
{
    // The days key is present with null even when it does not apply, so the payload has the same
    // five keys whatever the resend rule.
    EXPECT_EQ(TermAutoDispatchSettings().toPayload(),
        storedMap(R"({"auto_dispatch": false, "auto_dispatch_moment": "scheduled", "auto_dispatch_dedupe": "term",
                   "auto_dispatch_resend": "edited", "auto_dispatch_resend_days": null})"));
    EXPECT_EQ(
        dispatch(true, "waiting", "term", "days", 15).toPayload().value(u"auto_dispatch_resend_days"), QJsonValue(15));
    // Switching to another resend keeps the typed days in the record but sends none.
    const TermAutoDispatchSettings plan = dispatch(true, "waiting", "term", "plan", 15);
    EXPECT_TRUE(plan.toPayload().value(u"auto_dispatch_resend_days").isNull());
    // The number stays in the value, so switching back to the days rule can bring it back.
    EXPECT_EQ(plan.resendDays, 15);
}

TEST(TermAutoDispatchSettingsTest, TheSummaryIsOneWholeSentence)
{
    // The sentence is composed of fixed parts: opening, moment, repetition, the waiting rule, the
    // resend rule and the closing. Spaces and punctuation sit inside the parts, so moving a blank
    // between them changes the result.
    const QString opening = QStringLiteral("O link de assinatura vai para o paciente ");
    const QString middle = QStringLiteral(". Se já existir um envio aguardando assinatura, não manda de novo. ");
    const QString closing
        = QStringLiteral(" A mensagem sai pelo Zurodivir › Termos, no horário e canal configurados lá.");
    // Used for the "term" dedupe; with "activity" the phrase about one sending for each activity
    // takes its place.
    const QString once = QStringLiteral("uma vez só, mesmo que ele faça outra atividade vinculada");
    const QString onlyEdited
        = QStringLiteral("Depois de assinado, só volta a ser enviado se você mudar o texto do termo.");
    // The rules apply in order. Switched off wins even with two activities linked; switched on
    // with none gives the advice to link one; after that the full sentence is built. An unknown
    // moment such as "checkout" is worded like "scheduled", and missing days show as a question
    // mark.
    const struct
    {
        TermAutoDispatchSettings settings;
        // In these cases the number matters as none or some: one and three activities give the
        // same wording.
        int activities;
        QString expected;
    } cases[] = {
        { dispatch(false, "confirmed", "activity", "plan"), 2,
            QStringLiteral("Desligado: este termo só sai quando alguém envia pela ficha do paciente.") },
        { dispatch(true, "confirmed", "activity", "plan"), 0,
            QStringLiteral("Vincule ao menos uma atividade acima: o envio automático usa as atividades para saber "
                           "quando mandar.") },
        { dispatch(true, "confirmed", "activity", "plan"), 1,
            opening + QStringLiteral("quando o paciente confirma o agendamento, uma vez para cada atividade") + middle
                + QStringLiteral("Depois de assinado, volta a ser enviado a cada novo plano de acompanhamento ou se o "
                                 "texto mudar.")
                + closing },
        { dispatch(true, "checkout", "term", "edited"), 3,
            opening + QStringLiteral("assim que o agendamento é criado, ") + once + middle + onlyEdited + closing },
        { dispatch(true, "in_progress", "term", "days"), 1,
            opening + QStringLiteral("quando o atendimento começa, ") + once + middle
                + QStringLiteral("Depois de assinado, volta a ser enviado após ? dias ou se o texto mudar.")
                + closing },
        { dispatch(true, "waiting", "term", "days", 30), 1,
            opening + QStringLiteral("quando o paciente chega e entra em aguardando atendimento, ") + once + middle
                + QStringLiteral("Depois de assinado, volta a ser enviado após 30 dias ou se o texto mudar.")
                + closing },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        EXPECT_EQ(c.settings.summary(c.activities), c.expected);
    }
}

TEST(LegalConciergeConfigTest, ConfigurationMapsReadWithTheirDefaultsAndOlderKeys)
{
    // The on/off flag does not come from the map but is passed to fromApi next to it, so the
    // expected defaults need it set by hand.
    LegalConciergeConfig defaults;
    defaults.enabled = true;
    const struct
    {
        const char* map;
        // The value and unit keys win over the older hours key: 2 days with 5 hours beside it
        // reads as 2 days. Without them, 48 old hours read as 48 hours. An unusable value such as
        // "x" falls back to 24, and the unit is matched by case, so "Days" reads as hours.
        int wait;
        FollowUpUnit waitUnit;
        // Kept between 1 and 5: 9 becomes 5, "0" becomes 1 and 2.7 is cut to 2. With no number
        // stored, the count of messages is used, so three messages give three attempts.
        int attempts;
        // Numbers written as text are accepted, "12" reading as 12, and fractions are cut, 1.5 to
        // 1.
        int interval;
        // Unknown channels are dropped and repeated ones merged, while the stored order is kept.
        // If nothing is left, as with "sms" alone, whatsapp is used.
        QStringList channels;
    } cases[] = {
        { "{}", 24, FollowUpUnit::hours, 1, 24, { "whatsapp" } },
        { R"({"followup_initial_wait_hours": 48, "followup_interval_hours": "12"})", 48, FollowUpUnit::hours, 1, 12,
            { "whatsapp" } },
        { R"({"followup_initial_wait_value": 2, "followup_initial_wait_unit": "days", "followup_initial_wait_hours": 5})",
            2, FollowUpUnit::days, 1, 24, { "whatsapp" } },
        { R"({"followup_initial_wait_value": "x", "followup_initial_wait_unit": "Days"})", 24, FollowUpUnit::hours, 1,
            24, { "whatsapp" } },
        { R"({"followup_messages": ["a", "b", "c"]})", 24, FollowUpUnit::hours, 3, 24, { "whatsapp" } },
        { R"({"followup_attempts": 9})", 24, FollowUpUnit::hours, 5, 24, { "whatsapp" } },
        { R"({"followup_attempts": "0"})", 24, FollowUpUnit::hours, 1, 24, { "whatsapp" } },
        { R"({"followup_attempts": 2.7, "followup_interval_value": 1.5})", 24, FollowUpUnit::hours, 2, 1,
            { "whatsapp" } },
        { R"({"followup_channels": ["sms", "email", "email"]})", 24, FollowUpUnit::hours, 1, 24, { "email" } },
        { R"({"followup_channels": ["sms"]})", 24, FollowUpUnit::hours, 1, 24, { "whatsapp" } },
        { R"({"followup_channels": ["email", "whatsapp"]})", 24, FollowUpUnit::hours, 1, 24, { "email", "whatsapp" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.map);
        const LegalConciergeConfig read = LegalConciergeConfig::fromApi(storedMap(c.map), true);
        EXPECT_TRUE(read.enabled);
        EXPECT_EQ(read.initialWaitValue, c.wait);
        EXPECT_EQ(read.initialWaitUnit, c.waitUnit);
        EXPECT_EQ(read.attempts, c.attempts);
        EXPECT_EQ(read.intervalValue, c.interval);
        EXPECT_EQ(read.followUpChannels, c.channels);
    }
    EXPECT_EQ(LegalConciergeConfig::fromApi({}, true), defaults) << "an empty map is all defaults";
    // A numeric member id is turned into text, 7 into "7". The flag is false here, yet the rest of
    // the map is still read, so switching the concierge off loses no settings.
    const LegalConciergeConfig task = LegalConciergeConfig::fromApi(
        storedMap(R"({"followup_create_task": true, "followup_task_assignee_id": 7, "message": "Olá"})"), false);
    EXPECT_EQ(task.taskAssigneeId, QStringLiteral("7"));
    EXPECT_TRUE(task.createTask);
    EXPECT_EQ(task.message, u"Olá");
}

TEST(LegalConciergeConfigTest, TheMapWrittenHoldsAllFourteenKeys)
{
    LegalConciergeConfig config;
    config.message = QStringLiteral("  Assine: {{link_assinatura}} ");
    config.followUpEnabled = true;
    // Two days are written twice: as value 2 with unit days, and as 48 in the older hours key, so
    // both forms agree.
    config.initialWaitValue = 2;
    config.initialWaitUnit = FollowUpUnit::days;
    config.attempts = 3;
    config.intervalValue = 2;
    config.intervalUnit = FollowUpUnit::days;
    // Messages are trimmed and blank ones dropped, leaving "a" alone. The three attempts stay as
    // set, although just one message remains.
    config.followUpMessages = QStringList { " a ", "", " " };
    config.followUpChannels = QStringList { "whatsapp", "email" };
    // Set while the task is still off, to show that the value can hold them and the map leave them
    // out.
    config.taskTitle = QStringLiteral("Não assinou");
    config.taskAssigneeId = QStringLiteral("12");
    // The map has no key for the concierge's own on/off flag, which travels separately. Comparing
    // whole objects fails on a missing key as well as on an extra one.
    EXPECT_EQ(config.toConfig(), storedMap(R"({"message": "Assine: {{link_assinatura}}", "followup_enabled": true,
                   "followup_initial_wait_value": 2, "followup_initial_wait_unit": "days",
                   "followup_initial_wait_hours": 48, "followup_attempts": 3, "followup_interval_value": 2,
                   "followup_interval_unit": "days", "followup_interval_hours": 48, "followup_messages": ["a"],
                   "followup_channels": ["whatsapp", "email"], "followup_create_task": false,
                   "followup_task_title": "", "followup_task_assignee_id": null})"))
        << "the task's title and member are not written while the task is off";
    // Nothing else changes, so the title and the member id that appear now were kept in the value
    // all along.
    config.createTask = true;
    const QJsonObject withTask = config.toConfig();
    EXPECT_EQ(withTask.value(u"followup_task_title").toString(), u"Não assinou");
    EXPECT_EQ(withTask.value(u"followup_task_assignee_id").toString(), u"12");
    // What is written reads back the same.
    EXPECT_EQ(LegalConciergeConfig::fromApi(withTask, false).toConfig(), withTask);
}

TEST(LegalConciergeConfigTest, TheSummaryFollowsTheFirstRuleThatApplies)
{
    // One configuration is changed step by step and each sentence depends on what was set before
    // it, so the steps cannot be reordered.
    LegalConciergeConfig config;
    EXPECT_EQ(config.summary(), u"Desligada — nenhum envio automático.");
    config.enabled = true;
    EXPECT_EQ(config.summary(), u"Envia o texto configurado, sem cobrança automática.");
    // From here the follow-up wording takes over from the sentence about the configured text.
    config.followUpEnabled = true;
    config.attempts = 3;
    config.intervalValue = 2;
    config.intervalUnit = FollowUpUnit::days;
    config.followUpChannels = QStringList { "whatsapp", "email" };
    EXPECT_EQ(config.summary(), u"Cobra 3 vezes por WhatsApp e e-mail, a cada 2 dias.");
    // One attempt and an interval of one check the singular forms, "1 vez" and "1 dia", against "3
    // vezes" and "2 dias" above.
    config.attempts = 1;
    config.intervalValue = 1;
    config.followUpChannels = QStringList { "email" };
    EXPECT_EQ(config.summary(), u"Cobra 1 vez por e-mail, a cada 1 dia.");
    config.intervalUnit = FollowUpUnit::hours;
    config.intervalValue = 12;
    EXPECT_EQ(config.summary(), u"Cobra 1 vez por e-mail, a cada 12 horas.");
}
