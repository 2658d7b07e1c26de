/*
 * Presses one record's delete through a refusal, a hanging request and a lost answer, and checks
 * the DELETEs sent and the notices told. Each confirmation's answer is queued before the press.
 * Both checks count requests from zero, so the service must have had no DELETE on that path
 * before. The fixture opens the parameter's screen, binds it with its own service, answers and
 * notices into a HurriedDeletion, and hands that to one of the two checks.
 */
#include "hurried_deletion.h"

#include "core/diagnostics/error_message.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/modal_answers.h"

#include "fake_service.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QJsonObject>
#include <QStringList>

#include <algorithm>
#include <gtest/gtest.h>

namespace oravela::tests {

namespace {

size_t deletesSent(const HurriedDeletion& deletion)
{
    return deletion.service.requestsTo("DELETE", deletion.path).size();
}

// Presses and confirms, then waits for the refusal to be told.
void pressAndSeeRefused(const HurriedDeletion& deletion, size_t sentBefore)
{
    // An earlier refusal's notice may still be on screen, so the wait below looks for more than
    // there are now.
    const qsizetype shownBefore = deletion.notices().size();
    deletion.answers.answerNext(confirmDialogKey, true);
    ASSERT_TRUE(deletion.press());
    ASSERT_TRUE(
        waitUntil([&] { return deletesSent(deletion) == sentBefore + 1 && deletion.notices().size() > shownBefore; }));
    if (deletion.busy)
        EXPECT_FALSE(deletion.busy()) << "a refused deletion gives its button back";
}

} // namespace

void pressDeleteInAHurry(const HurriedDeletion& deletion)
{
    // The next step expects exactly one DELETE in all, so one sent by this "no" would show there.
    deletion.answers.answerNext(confirmDialogKey, false);
    ASSERT_TRUE(deletion.press());
    deletion.service.replace(
        "DELETE", deletion.path, FakeAnswer::json(QJsonObject { { "message", "Registro em uso." } }, 409));
    // Asked again after the "no", and again after the refusal.
    ASSERT_NO_FATAL_FAILURE(pressAndSeeRefused(deletion, 0));
    ASSERT_NO_FATAL_FAILURE(pressAndSeeRefused(deletion, 1));

    deletion.service.replace("DELETE", deletion.path, FakeAnswer::hanging());
    deletion.answers.answerNext(confirmDialogKey, true);
    ASSERT_TRUE(deletion.press());
    ASSERT_TRUE(waitUntil([&] { return deletesSent(deletion) == 3; }));
    if (deletion.busy)
        EXPECT_TRUE(deletion.busy()) << "its button shows the deletion under way";
    // A second confirmation would use this answer up, so finding it still pending proves that none
    // was asked.
    deletion.answers.answerNext(confirmDialogKey, true);
    ASSERT_TRUE(deletion.press());
    EXPECT_TRUE(deletion.answers.hasPending(confirmDialogKey)) << "the press while it travels asks nothing";
    deletion.answers.take(confirmDialogKey);
    EXPECT_EQ(deletesSent(deletion), 3u);
}

void loseTheDeletionsAnswer(const HurriedDeletion& deletion)
{
    deletion.service.injectFault("DELETE", deletion.path, { FakeFault::Kind::dropAfterWork });
    deletion.answers.answerNext(confirmDialogKey, true);
    ASSERT_TRUE(deletion.press());
    ASSERT_TRUE(waitUntil([&] {
        const QStringList shown = deletion.notices();
        return std::any_of(shown.begin(), shown.end(), [](const QString& text) { return tellsOfLostAnswer(text); });
    })) << "the lost answer is told as unknown";
    // A press that finds the record answers its question "no": nothing more is sent.
    const auto pressFindsNothing = [&] {
        // While the record is still listed the press asks, gets this "no" and the wait goes on;
        // once the press finds nothing, the unused answer is taken back.
        deletion.answers.answerNext(confirmDialogKey, false);
        const bool pressed = deletion.press();
        if (!pressed)
            deletion.answers.take(confirmDialogKey);
        return !pressed;
    };
    EXPECT_TRUE(waitUntil(pressFindsNothing)) << "the list read again shows the record gone";
    EXPECT_EQ(deletesSent(deletion), 1u);
}

void PrintTo(const HurriedDeletionCase& c, std::ostream* out) { *out << c.name; }

std::string hurriedDeletionCaseName(const ::testing::TestParamInfo<HurriedDeletionCase>& info)
{
    return info.param.name;
}

void HurriedDeletionTest::SetUp()
{
    ScreenTest::SetUp();
    resizeWindow(1366, 768);
    session();
}

void HurriedDeletionTest::TearDown()
{
    closeDialogsAndWait(&window());
    ScreenTest::TearDown();
}

void HurriedDeletionTest::pressTheCaseInAHurry()
{
    const HurriedDeletionCase& c = GetParam();
    const std::function<bool()> press = c.open(*this);
    std::function<bool()> busy;
    // Wrapped only when the case gives one: a lambda around an empty function would make `busy`
    // look given, and calling it would throw std::bad_function_call.
    if (c.busy)
        busy = [this, &c] { return c.busy(*this); };
    pressDeleteInAHurry({ service(), answers(), [this] { return notices(); }, press, c.path, busy });
}

void HurriedDeletionTest::loseTheCasesAnswer()
{
    const HurriedDeletionCase& c = GetParam();
    const std::function<bool()> press = c.open(*this);
    loseTheDeletionsAnswer({ service(), answers(), [this] { return notices(); }, press, c.path });
}

} // namespace oravela::tests
