// The clinic's "made with" line switch: what it reads, who may switch it, and a save the service refuses.

#include "core/diagnostics/error_message.h"
#include "core/widgets/data/app_surface_card.h"
#include "core/widgets/fields/app_switch.h"
#include "features/reminders/widgets/powered_by_switch.h"

#include "lost_answers.h"
#include "screen_fixture.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QJsonArray>

#include <memory>
#include <utility>

using namespace oravela;
using namespace oravela::tests;

namespace {

// The tests share open(), which sets the stored organization and brings up the control. The tests
// on lost answers set up their own handlers instead, because their stored value has to change
// while the control is on screen.
class PoweredBySwitchTest : public ScreenTest
{
protected:
    // Takes the organization the service should return. An undefined value stands for a failed
    // read, because a JSON answer can carry null but not undefined; null is therefore free to mean
    // "no organization". Neither wait is asserted, so a control that did not load is still
    // returned and the caller's own checks have to notice it.
    PoweredBySwitch* open(const QJsonValue& organization)
    {
        session();
        service().replace("GET", "/v1/settings/organization",
            organization.isUndefined() ? FakeAnswer::json(QJsonObject { { "message", "Falhou" } }, 500)
                                       : FakeAnswer::json(QJsonObject { { "organization", organization } }));
        // Counted before the control exists, because a test may call open() several times. Waiting
        // for more than this number recognises the new read even when earlier ones are still on
        // record.
        const size_t reads = service().requestsTo("GET", "/v1/settings/organization").size();
        auto* control = show(new PoweredBySwitch);
        waitUntil([&] { return service().requestsTo("GET", "/v1/settings/organization").size() > reads; });
        // Shown once the answer landed; a failed read never shows it, so that case only lets the answer land.
        waitUntil([control] { return control->isShown(); },
            std::chrono::milliseconds(organization.isUndefined() ? 200 : 5000));
        return control;
    }
};

} // namespace

// Only a JSON true turns the switch on. The text "true", a missing setting and a null organization
// all count as read, so the control appears, but switched off. Only the failed read keeps it
// hidden, and its toggle must then be off as well.
TEST_F(PoweredBySwitchTest, ShowsTheStoredValueOnlyOnceItWasRead)
{
    const struct
    {
        const char* name;
        QJsonValue organization;
        bool shown;
        bool on;
    } cases[] = {
        { "on", QJsonObject { { "settings", QJsonObject { { "powered_by_badge", true } } } }, true, true },
        { "not a boolean", QJsonObject { { "settings", QJsonObject { { "powered_by_badge", "true" } } } }, true,
            false },
        { "no setting", QJsonObject { { "settings", QJsonObject() } }, true, false },
        { "no organization", QJsonValue(QJsonValue::Null), true, false },
        { "failed read", QJsonValue(QJsonValue::Undefined), false, false },
    };
    for (const auto& c : cases) {
        PoweredBySwitch* control = open(c.organization);
        // EXPECT lets the loop go on to the remaining cases after a mismatch, and the name tells
        // which one failed.
        EXPECT_EQ(control->isShown(), c.shown) << c.name;
        EXPECT_EQ(control->toggle()->isChecked(), c.on) << c.name;
        if (c.shown) {
            EXPECT_TRUE(control->findChild<AppSurfaceCard*>()) << c.name << ": the switch stands on a card";
        }
    }
}

TEST_F(PoweredBySwitchTest, AFailedSaveSwitchesBackAndSaysWhy)
{
    // Empty settings read as off, so the click below asks for on and a refused save has to end at
    // off.
    PoweredBySwitch* control = open(QJsonObject { { "settings", QJsonObject() } });
    service().replace(
        "PUT", "/v1/settings/organization", FakeAnswer::json(QJsonObject { { "message", "Falhou" } }, 500));
    control->toggle()->click();
    // Read straight after the click, with no wait: the new value appears before the service has
    // answered.
    EXPECT_TRUE(control->toggle()->isChecked()) << "shown at once";
    // The notice marks the point where the refusal has been handled. Reading the toggle earlier
    // could still find the value shown at the click.
    ASSERT_TRUE(waitUntil([this] { return !notices().isEmpty(); }));
    EXPECT_TRUE(notices().last().startsWith(u"Não foi possível salvar o selo")) << notices().last().toStdString();
    EXPECT_FALSE(control->toggle()->isChecked());
    const auto puts = service().requestsTo("PUT", "/v1/settings/organization");
    // Switching back must not count as a new choice: if it triggered a save of its own, a second
    // PUT would be recorded here.
    ASSERT_EQ(puts.size(), 1u);
    // The whole settings object is compared, so sending any other setting along with this one
    // would fail.
    EXPECT_EQ(
        puts.front().json().toObject().value(u"settings").toObject(), (QJsonObject { { "powered_by_badge", true } }));
}

TEST_F(PoweredBySwitchTest, OnlyWhoMayEditTheSettingsCanSwitchIt)
{
    PoweredBySwitch* control = open(QJsonObject { { "settings", QJsonObject { { "powered_by_badge", true } } } });
    EXPECT_TRUE(control->toggle()->isEnabled());
    // The user changes while the control is on screen, so the same instance has to follow the new
    // permissions without being built again.
    changeUser({ { "role", "staff" }, { "permissions", QJsonArray { "agenda.view" } } });
    EXPECT_FALSE(control->toggle()->isEnabled());
    EXPECT_TRUE(
        shows(control, QStringLiteral("Quem muda é o dono da clínica ou quem tem permissão de editar Configurações.")));
}

// A lost answer may hide a stored change: the switch is never put back on a value it cannot vouch for, the
// notice says the outcome is unknown, the stored value is read again, and a retry is the same write.
TEST_F(PoweredBySwitchTest, ALostAnswerReadsTheStoredValueAgainAndARetryKeepsItsKey)
{
    const struct
    {
        const char* name;
        bool storedBeforeLoss;
    } cases[] = { { "stored, then the answer was lost", true }, { "lost before it was stored", false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        session();
        // The PUT count and the keys compared at the end must cover this case alone, without
        // requests from the one before.
        service().clearRequests();
        // The handlers stay registered after this pass of the loop ends, so they share ownership
        // of the two flags instead of referring to locals that are gone by then.
        auto stored = std::make_shared<bool>(false);
        auto lostOnce = std::make_shared<bool>(false);
        service().replace("GET", "/v1/settings/organization", [stored](const RecordedRequest&) {
            return FakeAnswer::json(QJsonObject {
                { "organization", QJsonObject { { "settings", QJsonObject { { "powered_by_badge", *stored } } } } } });
        });
        // Stores what it is sent; "lost before it was stored" drops its first request unread.
        const bool dropFirst = !c.storedBeforeLoss;
        service().replace(
            "PUT", "/v1/settings/organization", [stored, lostOnce, dropFirst](const RecordedRequest& request) {
                // exchange returns the old flag and sets it: the first PUT sees false and is
                // dropped, the retry sees true and is stored. When dropFirst is false the flag is
                // not touched.
                if (dropFirst && !std::exchange(*lostOnce, true))
                    return FakeAnswer::dropped();
                *stored = request.json().toObject().value(u"settings").toObject().value(u"powered_by_badge").toBool();
                return FakeAnswer::json(QJsonObject {});
            });
        if (c.storedBeforeLoss)
            service().injectFault("PUT", "/v1/settings/organization", FakeFault {});
        auto* control = show(new PoweredBySwitch);
        ASSERT_TRUE(waitUntil([control] { return control->isShown(); }));
        // Taken once the control is shown, so the first read is already included and a higher
        // count means the read after the lost answer.
        const size_t reads = service().requestsTo("GET", "/v1/settings/organization").size();
        // Notices from the previous case may still be listed, so growth is awaited rather than a
        // list that is not empty.
        const qsizetype noticesBefore = notices().size();
        control->toggle()->click();
        ASSERT_TRUE(waitUntil([&] { return notices().size() > noticesBefore; }));
        EXPECT_TRUE(tellsOfLostAnswer(notices().last())) << notices().last().toStdString();
        ASSERT_TRUE(waitUntil([&] { return service().requestsTo("GET", "/v1/settings/organization").size() > reads; }));
        // In the dropped case the switch has to move from on back to off here. In the stored case
        // it already agrees with the service, which leaves nothing to retry.
        ASSERT_TRUE(waitUntil([&] { return control->toggle()->isChecked() == *stored; }));
        if (c.storedBeforeLoss)
            continue;
        EXPECT_FALSE(control->toggle()->isChecked()) << "the service does not hold it";
        control->toggle()->click();
        // The dropped request and the retry make two.
        ASSERT_TRUE(waitUntil([&] { return service().requestsTo("PUT", "/v1/settings/organization").size() == 2; }));
        ASSERT_TRUE(waitUntil([&] { return *stored; }));
        // The first key belongs to the dropped request and the last to the retry. Equal keys let a
        // service recognise a repeat of one write.
        const QList<QByteArray> keys = idempotencyKeys(service().requestsTo("PUT", "/v1/settings/organization"));
        EXPECT_EQ(keys.front(), keys.back()) << "the retry of the same value is the same write";
    }
}

// The read that follows a lost answer may travel while the user switches again: what it found is older
// than that choice, so the switch ends on what the service holds after it.
TEST_F(PoweredBySwitchTest, AReadOlderThanANewerChoiceDoesNotUndoIt)
{
    session();
    const QString organization = QStringLiteral("/v1/settings/organization");
    bool stored = false;
    bool holdNext = false;
    service().replace("GET", organization, [&](const RecordedRequest&) {
        // The body is built when the request arrives, before the delay, so a held answer carries
        // the value stored at that moment and not the one stored when it is delivered.
        FakeAnswer answer = FakeAnswer::json(QJsonObject {
            { "organization", QJsonObject { { "settings", QJsonObject { { "powered_by_badge", stored } } } } } });
        // exchange clears the flag, so one read is delayed and the later ones answer at once.
        if (std::exchange(holdNext, false))
            answer.after(std::chrono::milliseconds(3500));
        return answer;
    });
    service().replace("PUT", organization, [&](const RecordedRequest& request) {
        stored = request.json().toObject().value(u"settings").toObject().value(u"powered_by_badge").toBool();
        return FakeAnswer::json(QJsonObject {});
    });
    auto* control = show(new PoweredBySwitch);
    ASSERT_TRUE(waitUntil([control] { return control->isShown(); }));
    service().injectFault("PUT", organization, FakeFault {});
    const size_t reads = service().requestsTo("GET", organization).size();
    // Set after the first read and before the click, so that the delay falls on the read that
    // follows the lost answer.
    holdNext = true;
    control->toggle()->click();
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("GET", organization).size() > reads; }))
        << "the stored value is read again after the lost answer";
    // Proves that the write was stored although its answer was lost; otherwise the held read would
    // not disagree with the second choice.
    ASSERT_TRUE(stored);
    control->toggle()->click();
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("PUT", organization).size() == 2 && !stored; }));
    // The switch is already off after the second click, so its state alone would prove nothing.
    // More than reads + 1 asks for a further read besides the held one.
    EXPECT_TRUE(waitUntil([&] {
        return service().requestsTo("GET", organization).size() > reads + 1 && !control->toggle()->isChecked();
    })) << "read again after the newer choice, the switch shows what is stored";
    EXPECT_FALSE(stored);
}
