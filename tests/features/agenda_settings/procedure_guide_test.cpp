// The procedure guide tab over the shared "termos" flow: what it reads (older keys, defaults, a wrong
// type), what it writes, and keys another screen stored meanwhile kept.

#include "core/api/concierge/concierge_api.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/forms/follow_up_attempts_editor.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/page/error_state.h"
#include "core/widgets/select/app_manage_entry.h"
#include "core/widgets/select/app_select_field.h"
#include "core/widgets/select/app_select_search_menu.h"
#include "features/agenda_settings/models/procedure_guide.h"
#include "features/agenda_settings/widgets/procedure_guide_settings_tab.h"

#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QJsonArray>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace oravela;
using namespace oravela::tests;

// Checks the guide's settings on two levels: procedure_guide turning a flow's JSON into state and
// into a plan sentence, and the tab that edits this state and saves it. The tab tests wait for the
// save button to be enabled, change fields by their names, press save and read the last PUT to the
// "termos" flow. That flow is shared with other screens, so the tests look at which keys are sent
// as well as at their values. Waits are edited as a text with a unit but stored in hours, which is
// why expected numbers are multiplied by 24 where the unit is days.
TEST(ProcedureGuide, ReadsTheGuidesKeysThenTheOlderOnesThenDefaults)
{
    const auto none = procedure_guide::read(QJsonObject());
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->sendOnExecution);
    EXPECT_TRUE(none->message.startsWith(u"Olá {primeiro_nome}! Segue a guia"));
    EXPECT_EQ(none->attempts.waitText, u"1");
    EXPECT_EQ(none->attempts.waitUnit, FollowUpUnit::days);
    EXPECT_EQ(none->attempts.count(), 1);

    // Hours become days only when they divide evenly: 72 is shown as 3 days, while 36 stays 36
    // hours. Blank messages are dropped, so one of the three is left, and the number of attempts
    // follows from the messages.
    const auto older = procedure_guide::read(QJsonObject { { "enabled", true },
        { "config",
            QJsonObject { { "followup_enabled", true }, { "followup_initial_wait_hours", 36 },
                { "execution_followup_interval_hours", 72 },
                { "followup_messages", QJsonArray { " ", "Oi {nome}", "" } } } } });
    ASSERT_TRUE(older);
    EXPECT_TRUE(older->sendOnExecution) << "the flow's own switch stands in";
    EXPECT_TRUE(older->followUp);
    EXPECT_EQ(older->attempts.waitText, u"36");
    EXPECT_EQ(older->attempts.waitUnit, FollowUpUnit::hours);
    EXPECT_EQ(older->attempts.intervalText, u"3");
    EXPECT_EQ(older->attempts.messages, QStringList { "Oi {nome}" });

    // Three cases that must stay apart: without the key the flow's own number is used, with null
    // the default number was chosen on purpose, and a text is the chosen number. Treating null as
    // missing would bring "w-flow" back.
    const struct
    {
        QJsonObject config;
        std::optional<QString> instance;
    } numbers[] = { { {}, QStringLiteral("w-flow") },
        { { { "execution_whatsapp_instance_id", QJsonValue::Null } }, std::nullopt },
        { { { "execution_whatsapp_instance_id", "w2" } }, QStringLiteral("w2") } };
    for (const auto& n : numbers) {
        const auto read
            = procedure_guide::read(QJsonObject { { "whatsapp_instance_id", "w-flow" }, { "config", n.config } });
        ASSERT_TRUE(read);
        EXPECT_EQ(read->instanceId, n.instance) << "the default number chosen here stays chosen";
    }

    // A missing key gets a default, but a text where a number belongs gives no state at all, so
    // defaults don't pass for what was stored.
    EXPECT_FALSE(procedure_guide::read(
        QJsonObject { { "config", QJsonObject { { "execution_followup_initial_wait_hours", "dois" } } } }))
        << "a wrong type is a failed load";

    // The values are the wait and its unit, the interval and its unit, then the messages. Three
    // messages make three charges: one after the wait and two at the interval.
    FollowUpAttemptsState three { "2", FollowUpUnit::days, "12", FollowUpUnit::hours, { "a", "b", "c" } };
    EXPECT_EQ(procedure_guide::planText(three),
        u"1ª cobrança 2 dias depois do envio da guia; as seguintes a cada 12 horas. 3 cobranças no total.");
    // With a single message the interval plays no part, so it may be empty, and a wait of 1 takes
    // the singular "dia".
    FollowUpAttemptsState one { "1", FollowUpUnit::days, "", FollowUpUnit::hours, { "a" } };
    EXPECT_EQ(procedure_guide::planText(one), u"Uma cobrança só: sai 1 dia depois do envio da guia, e não repete.");
}

namespace {

// Adds nothing to ScreenTest, but GoogleTest does not allow plain tests and fixture tests under
// one suite name, so the tab's tests need a name of their own.
class ProcedureGuideTabTest : public ScreenTest
{
};

} // namespace

TEST_F(ProcedureGuideTabTest, SavesOnlyItsKeysOverWhatTheFlowHoldsNow)
{
    session();
    resizeWindow(1024, 700);
    auto* tab = show(new ProcedureGuideSettingsTab);
    ASSERT_TRUE(waitUntil([tab] { return tab->saveButton()->isEnabled(); }));
    grabToPng(&window(), "procedure_guide_1024");
    EXPECT_TRUE(tab->findChild<DividerLine*>()) << "a divider sets the charging section apart";
    auto* followUp = findNamed<AppSwitch>(tab, QStringLiteral("guideFollowUp"));
    EXPECT_TRUE(followUp->isChecked()) << "the demo flow charges who did not sign";
    // Two clicks bring the switch back to where it was. A save that sent every switch ever touched
    // would include it; one that compares with the loaded state leaves it out.
    followUp->click();
    followUp->click();
    retype(tab->attempts()->waitField(), QStringLiteral("5"));
    // Another screen changes the flow meanwhile.
    QJsonObject other { { "config", QJsonObject { { "reminder_count", 7 }, { "execution_enabled", true } } } };
    // Waited for, so the flow has already changed when the tab saves. The tab is not told and
    // still holds what it loaded earlier.
    waitForTask(api().concierge().updateConciergeFlow(QStringLiteral("termos"), other));
    EXPECT_FALSE(tab->saveButton()->icon().isNull()) << "the save mark";
    const auto* message = findNamed<QPlainTextEdit>(tab, QStringLiteral("guideMessage"));
    // The bounds come from the font's line spacing, so they follow the font in use.
    const int line = message->fontMetrics().lineSpacing();
    EXPECT_GE(message->height(), 2 * line) << "two lines at least";
    EXPECT_LE(message->height(), 5 * line + 40) << "five at most";
    tab->saveButton()->click();
    // Read straight after the click, before events are processed again, so the save is still
    // running.
    EXPECT_EQ(tab->saveButton()->text(), u"Salvar") << "a ring turns in place of the mark, the label stays";
    ASSERT_TRUE(waitUntil([this] { return notices().contains(QStringLiteral("Guia de procedimento salva.")); }))
        << notices().join(u'|').toStdString();
    // The last request is the tab's own, as the other screen's change was finished before the
    // click.
    const QJsonObject config = service()
                                   .requestsTo("PUT", "/v1/concierge/flows/termos")
                                   .back()
                                   .json()
                                   .toObject()
                                   .value(u"config")
                                   .toObject();
    // The 7 was stored after the tab had loaded, so sending the config from the load would have
    // lost it.
    EXPECT_EQ(config.value(u"reminder_count").toInt(), 7) << "the other screen's key is kept";
    EXPECT_FALSE(config.contains(u"execution_followup_enabled"))
        << "a switch moved and moved back is left as the flow holds it now";
    // The field reads 5 and its unit is days, so 120 hours are sent.
    EXPECT_EQ(config.value(u"execution_followup_initial_wait_hours").toInt(), 5 * 24);
}

TEST_F(ProcedureGuideTabTest, ManagingWhatsAppReadsTheNumbersAgainAndKeepsTheChoice)
{
    session();
    auto* tab = show(new ProcedureGuideSettingsTab);
    ASSERT_TRUE(waitUntil([tab] { return tab->saveButton()->isEnabled(); }));
    auto* numbers = findNamed<AppSelectField>(tab, QStringLiteral("guideInstance"));
    ASSERT_TRUE(chooseOption(numbers, QStringLiteral("Financeiro")));
    // Counted before the menu is opened, because the tab has already read the numbers for its own
    // load. Only a higher count proves a new reading.
    const std::size_t reads = service().requestsTo("GET", "/v1/whatsapp/instances").size();
    // Queued before the entry is clicked, since the answer must be ready when the manage dialog
    // asks for one.
    answers().answerNext(QStringLiteral("manage_dialog"), QVariant());
    numbers->open();
    AppSelectSearchMenu* menu = nullptr;
    // The menu is not there at once, so the condition looks for it again each time and keeps the
    // pointer it finds.
    ASSERT_TRUE(waitUntil([&menu] { return (menu = visibleDialog<AppSelectSearchMenu>()) != nullptr; }));
    auto* entry = menu->findChild<AppManageEntry*>();
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->text(), u"Gerenciar WhatsApp");
    EXPECT_TRUE(entry->isEnabled());
    entry->click();
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("GET", "/v1/whatsapp/instances").size() > reads; }));
    // "w2" is the value behind "Financeiro". Filling the list again must not reset the field.
    EXPECT_EQ(numbers->value().toString(), u"w2") << "the choice made stays";

    // The user is changed before the second tab is built. These rights are enough to save the tab
    // but do not include the one for WhatsApp, so the entry is present yet disabled.
    changeUser({ { "role", "staff" }, { "permissions", QJsonArray { "agenda.view", "settings.write" } } });
    auto* other = show(new ProcedureGuideSettingsTab);
    ASSERT_TRUE(waitUntil([other] { return other->saveButton()->isEnabled(); }));
    findNamed<AppSelectField>(other, QStringLiteral("guideInstance"))->open();
    ASSERT_TRUE(waitUntil([&menu] { return (menu = visibleDialog<AppSelectSearchMenu>()) != nullptr; }));
    EXPECT_FALSE(menu->findChild<AppManageEntry*>()->isEnabled()) << "the WhatsApp right manages the numbers";
    menu->close();
}

// A field the user cannot see never blocks "Salvar": its text is saved as 24 of its unit.
TEST_F(ProcedureGuideTabTest, FieldsOutOfSightNeverBlockTheSave)
{
    session();
    auto* tab = show(new ProcedureGuideSettingsTab);
    ASSERT_TRUE(waitUntil([tab] { return tab->saveButton()->isEnabled(); }));
    FollowUpAttemptsEditor* attempts = tab->attempts();
    // Takes the expected total so that a second or missing request shows up where the body is
    // read. Without a request it gives an empty object, in which the numbers read as 0.
    const auto savedConfig = [this](std::size_t count) {
        const auto puts = service().requestsTo("PUT", "/v1/concierge/flows/termos");
        EXPECT_EQ(puts.size(), count);
        return puts.empty() ? QJsonObject() : puts.back().json().toObject().value(u"config").toObject();
    };

    // The count is set first, because one attempt is what hides the interval. The interval is then
    // emptied while out of sight.
    retype(attempts->countField(), QStringLiteral("1"));
    retype(attempts->intervalField(), QString());
    ASSERT_FALSE(attempts->intervalField()->isVisibleTo(tab)) << "one attempt has no interval";
    tab->saveButton()->click();
    ASSERT_TRUE(waitUntil([this] { return notices().contains(QStringLiteral("Guia de procedimento salva.")); }));
    // The unit is taken from the editor and not assumed: 24 of it is 576 hours for days and 24 for
    // hours.
    const int intervalUnitHours = attempts->state().intervalUnit == FollowUpUnit::days ? 24 : 1;
    EXPECT_EQ(savedConfig(1).value(u"execution_followup_interval_hours").toInt(), 24 * intervalUnitHours);

    // The wait is emptied while its section is still shown; the switch, on in the demo flow, then
    // hides it.
    retype(attempts->waitField(), QString());
    findNamed<AppSwitch>(tab, QStringLiteral("guideFollowUp"))->click();
    tab->saveButton()->click();
    // Waits on the number of requests, since the first save's notice would already satisfy a wait
    // for that text.
    ASSERT_TRUE(waitUntil([this] { return service().requestsTo("PUT", "/v1/concierge/flows/termos").size() == 2; }));
    const QJsonObject config = savedConfig(2);
    // The fallback of true makes a missing key fail: the switch has to be sent as an explicit
    // false.
    EXPECT_FALSE(config.value(u"execution_followup_enabled").toBool(true));
    const int waitUnitHours = attempts->state().waitUnit == FollowUpUnit::days ? 24 : 1;
    EXPECT_EQ(config.value(u"execution_followup_initial_wait_hours").toInt(), 24 * waitUnitHours);
}
