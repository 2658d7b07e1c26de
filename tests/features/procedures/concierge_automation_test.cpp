// A concierge automation read from what the service stores (older layouts too), written back by its moment,
// made new, and summed up on one line.

#include "core/api/request_failure.h"
#include "domain/concierge/concierge_automation.h"

#include <QJsonArray>

#include <gtest/gtest.h>

using namespace oravela;

namespace {

// Dereferences the lookup without a check, so the key must be one that conciergeMomentByKey knows.
// The definition is returned as a copy.
ConciergeMomentDef conciergeTestMoment(const char* key) { return *conciergeMomentByKey(QString::fromLatin1(key)); }

// Two days before at 08:00, one per day, with a follow-up of three attempts.
ConciergeAutomation conciergeTestConfirmation()
{
    // The number passed to blank ends up in the default name, as in "Automação 4" for 4.
    ConciergeAutomation confirmation = ConciergeAutomation::blank(conciergeTestMoment("confirmacao"), 1);
    confirmation.offsetUnit = QStringLiteral("days");
    confirmation.offsetValue = 2;
    confirmation.atTime = QStringLiteral("08:00");
    confirmation.perDay = true;
    confirmation.messages = { ConciergeMessage { QStringLiteral("Confirma?") } };
    confirmation.followUp.enabled = true;
    confirmation.followUp.maxAttempts = 3;
    return confirmation;
}

} // namespace

// Goes from an empty record, through older places for the timing and mixed message shapes, to
// records that must be refused. A missing or unknown value falls back to a default, while a list
// of the wrong type throws.
TEST(ConciergeAutomation, ReadsAnythingStoredWithItsDefaultsAndOlderLayouts)
{
    const ConciergeAutomation empty = ConciergeAutomation::fromApi({}, QStringLiteral("pre"));
    EXPECT_TRUE(empty.id.startsWith(u'a')) << "a generated id";
    EXPECT_TRUE(empty.name.isEmpty());
    EXPECT_FALSE(empty.enabled);
    EXPECT_EQ(empty.offsetValue, 0);
    EXPECT_EQ(empty.offsetUnit, u"hours");
    // Asserted rather than expected, because first() below needs a list that is not empty. An
    // empty record still yields one message, itself empty.
    ASSERT_EQ(empty.messages.size(), 1);
    EXPECT_TRUE(empty.messages.first().isEmpty());
    EXPECT_EQ(empty.messages.first().audioMode, u"voice");
    EXPECT_TRUE(empty.updateAppointmentStatus);
    EXPECT_EQ(empty.followUp.maxAttempts, 1);
    EXPECT_EQ(empty.followUp.waitValue, 2);
    EXPECT_EQ(empty.followUp.intervalValue, 2);

    // The rows pin down which source gives the timing. An offset_value of 3 beats a times_before
    // of 24, remarketing_windows counts in months, and an unknown unit falls back to hours while
    // its value, sent as the text "5", is still read as 5.
    const struct
    {
        const char* name;
        const char* moment;
        QJsonObject record;
        qint64 value;
        const char* unit;
    } offsets[] = {
        { "older confirmation hours", "confirmacao", { { "times_before", QJsonArray { 24, 2 } } }, 24, "hours" },
        { "an own offset wins", "confirmacao", { { "offset_value", 3 }, { "times_before", QJsonArray { 24 } } }, 3,
            "hours" },
        { "older remarketing months", "remarket", { { "remarketing_windows", QJsonArray { 6 } } }, 6, "months" },
        { "an unknown unit", "pre", { { "offset_value", "5" }, { "offset_unit", "years" } }, 5, "hours" },
        { "timing in the first stage", "pre",
            { { "stages",
                QJsonArray { QJsonObject { { "offset_value", 4 }, { "offset_unit", "days" }, { "message", "x" } } } } },
            4, "days" },
    };
    for (const auto& o : offsets) {
        const ConciergeAutomation read = ConciergeAutomation::fromApi(o.record, QString::fromLatin1(o.moment));
        EXPECT_EQ(read.offsetValue, o.value) << o.name;
        EXPECT_EQ(read.offsetUnit, QString::fromLatin1(o.unit)) << o.name;
    }

    // Messages may be plain strings or objects in the same array. The attachment has no text and
    // counts as audio although its extension is in capitals. Attempts sent as the text "9" are
    // read as a number and held to 5.
    const ConciergeAutomation messages = ConciergeAutomation::fromApi(
        { { "messages",
              QJsonArray { "Olá {primeiro_nome}", QJsonObject { { "message", "  " } },
                  QJsonObject { { "attachment_file_id", "f1" }, { "attachment_name", "Guia.MP3" } } } },
            { "follow_up", QJsonObject { { "max_attempts", "9" }, { "interval_hours", 24 } } } },
        QStringLiteral("pos"));
    ASSERT_EQ(messages.messages.size(), 2) << "the blank message is dropped, the attachment stays";
    EXPECT_EQ(messages.messages.first().text, u"Olá {primeiro_nome}");
    EXPECT_TRUE(messages.messages.last().isAudio());
    EXPECT_EQ(messages.followUp.maxAttempts, 5);
    EXPECT_EQ(messages.followUp.intervalValue, 24);
    EXPECT_EQ(messages.followUp.waitValue, 24) << "the wait follows the interval when it has none";
    // A lone remarketing_message stands in for the list and becomes its first message.
    const ConciergeAutomation single
        = ConciergeAutomation::fromApi({ { "remarketing_message", "Volte!" } }, QStringLiteral("remarket"));
    EXPECT_EQ(single.messages.first().text, u"Volte!");

    // Text where the messages array belongs is an error, not an empty list, and the same goes for
    // a number in the follow-up's messages.
    EXPECT_THROW(ConciergeAutomation::fromApi({ { "messages", "texto" } }, QStringLiteral("pre")), ResponseTypeError);
    EXPECT_THROW(
        ConciergeAutomation::fromApi({ { "follow_up", QJsonObject { { "messages", 3 } } } }, QStringLiteral("pre")),
        ResponseTypeError);
}

// What toConfig writes depends on the moment, the mode and the offset unit, so a key may be
// absent, null or filled. The checks therefore tell a missing key from a null one.
TEST(ConciergeAutomation, WritesWhatItsMomentUsesAndReadsItBack)
{
    ConciergeAutomation automation = ConciergeAutomation::blank(conciergeTestMoment("pre"), 2);
    automation.name = QStringLiteral("  ");
    automation.atTime = QStringLiteral("08:00");
    automation.messages = { ConciergeMessage { QStringLiteral("  ") } };
    QJsonObject written = automation.toConfig(conciergeTestMoment("pre"));
    // A name of spaces is written as the bare default, without the number that blank puts in.
    EXPECT_EQ(written.value(u"name").toString(), u"Automação");
    EXPECT_FALSE(written.contains(u"at_time")) << "hours take no time of day";
    // A missing key would read as undefined, which differs from null, so this also proves that the
    // key is written.
    EXPECT_EQ(written.value(u"whatsapp_instance_id"), QJsonValue(QJsonValue::Null));
    EXPECT_EQ(written.value(u"messages").toArray(), QJsonArray {}) << "empty messages are not written";
    EXPECT_EQ(written.value(u"mode").toString(), u"manual");
    EXPECT_FALSE(written.contains(u"response_handling"));

    // The same automation is written again after the mode change: the message list gives way to
    // the instruction, whose outer spaces are trimmed.
    automation.mode = QStringLiteral("auto");
    automation.autoInstruction = QStringLiteral(" Lembre do jejum ");
    written = automation.toConfig(conciergeTestMoment("pre"));
    EXPECT_FALSE(written.contains(u"messages"));
    EXPECT_EQ(written.value(u"auto_instruction").toString(), u"Lembre do jejum");

    ConciergeAutomation after = ConciergeAutomation::blank(conciergeTestMoment("pos"), 1);
    const QJsonObject handling = after.toConfig(conciergeTestMoment("pos")).value(u"response_handling").toObject();
    // QJsonObject returns its keys sorted, so this list is alphabetical whatever order they were
    // inserted in. It must match in full: an added or lost key fails here.
    EXPECT_EQ(handling.keys(),
        (QStringList { "indeterminate", "negative", "positive", "save_to_record", "sentiment_enabled" }));
    // Only some outcomes carry a reply mode: the positive one does, the indeterminate one does
    // not.
    EXPECT_FALSE(handling.value(u"indeterminate").toObject().contains(u"reply_mode"));
    EXPECT_TRUE(handling.value(u"positive").toObject().contains(u"reply_mode"));

    // This moment names its doubtful outcome "unclear", where the "pos" moment above uses
    // "indeterminate".
    const ConciergeAutomation confirmation = conciergeTestConfirmation();
    const QJsonObject stored = confirmation.toConfig(conciergeTestMoment("confirmacao"));
    EXPECT_EQ(stored.value(u"message").toString(), u"Confirma?");
    EXPECT_TRUE(stored.value(u"response_handling").toObject().contains(u"unclear"));
    // Compares two writings instead of two automations, so a written field that fromApi loses or
    // changes shows up as a difference.
    const ConciergeAutomation back = ConciergeAutomation::fromApi(stored, QStringLiteral("confirmacao"));
    EXPECT_EQ(back.toConfig(conciergeTestMoment("confirmacao")), stored) << "what is written reads back the same";
}

// Each automation is set up to reach a different wording of the timing; the table then pairs it
// with the moment it is summed up for, which decides between "antes" and "depois".
TEST(ConciergeAutomation, SumsItselfUpOnOneLine)
{
    const ConciergeMomentDef pre = conciergeTestMoment("pre");
    ConciergeAutomation automatic = ConciergeAutomation::blank(pre, 1);
    automatic.mode = QStringLiteral("auto");
    ConciergeAutomation now = ConciergeAutomation::blank(pre, 1);
    now.offsetUnit = QStringLiteral("minutes");
    // Zero minutes is worded as the time of the appointment itself, not as "0 minutos".
    now.offsetValue = 0;
    now.messages = { ConciergeMessage { QStringLiteral("Oi") } };
    ConciergeAutomation form = ConciergeAutomation::blank(formConciergeMoment(), 1);
    // Sending on booking replaces the offset in the summary, so none is set here.
    form.onBooking = true;
    form.messages = { ConciergeMessage { QStringLiteral("Ficha") } };
    const ConciergeAutomation confirmation = conciergeTestConfirmation();
    ConciergeAutomation later = ConciergeAutomation::blank(conciergeTestMoment("remarket"), 1);
    later.offsetValue = 3;
    later.offsetUnit = QStringLiteral("months");

    // The message noun follows its count, "1 mensagem" but "0 mensagens", while the unit stays
    // plural even for one: "1 horas antes". Automatic mode shows neither count nor timing.
    const struct
    {
        ConciergeAutomation automation;
        ConciergeMomentDef moment;
        const char* summary;
    } cases[] = {
        { ConciergeAutomation::blank(conciergeTestMoment("confirmacao"), 1), conciergeTestMoment("confirmacao"),
            "0 mensagens · 1 horas antes" },
        { automatic, pre, "Automático (IA)" },
        { now, pre, "1 mensagem · na hora do agendamento" },
        { form, formConciergeMoment(), "1 mensagem · no ato do agendamento" },
        { confirmation, conciergeTestMoment("confirmacao"),
            "1 mensagem · 2 dias antes às 08:00 · uma por dia · follow-up 3x" },
        { later, conciergeTestMoment("remarket"), "0 mensagens · 3 meses depois" },
    };
    // The expected texts hold characters beyond ASCII, such as the middle dot, so they are decoded
    // as UTF-8; reading them as Latin-1 would split each into several characters.
    for (const auto& c : cases)
        EXPECT_EQ(c.automation.summary(c.moment), QString::fromUtf8(c.summary)) << c.summary;
    EXPECT_EQ(ConciergeAutomation::blank(conciergeTestMoment("remarket"), 4).name, u"Automação 4");
    EXPECT_EQ(ConciergeAutomation::blank(conciergeTestMoment("remarket"), 4).offsetUnit, u"days");
    EXPECT_EQ(conciergeFlowOf(QStringLiteral("remarket")), u"acompanhamento");
}
