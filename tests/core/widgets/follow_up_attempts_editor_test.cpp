// The follow-up editor as both of its owners meet it: typed counts and times, added and removed attempts,
// the plan sentence the owner words, the validators a form can ask for, and the rules without widgets.

#include "core/utils/follow_up_timing.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_validation.h"
#include "core/widgets/forms/follow_up_attempts_editor.h"
#include "core/widgets/select/app_select_field.h"

#include "kit_test.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

using namespace oravela;
using oravela::tests::KitTest;

namespace {

// Tests the follow-up rules first as plain functions and then through the editor widget. The plain
// tests walk tables of inputs with the expected answer beside each. The widget tests start mostly
// from makeEditor, which loads two attempts, then type or click as a user would and read the
// outcome back through state(), attemptCount() and the fields. The count typed in the field and
// the list of attempts must stay in step, within one to ten, and the last tests check which fields
// the form's validation still looks at.
TEST(FollowUpTiming, HoursBecomeDaysOnlyForWholeDaysOfOneOrMore)
{
    // Dividing evenly by 24 is not enough to be shown in days: 48 gives 2 days and 36 stays 36
    // hours, but 0 and -24 also divide evenly and still stay in hours because they are below one
    // day.
    const struct
    {
        int hours;
        FollowUpDuration shown;
    } cases[] = {
        { 48, { 2, FollowUpUnit::days } },
        { 24, { 1, FollowUpUnit::days } },
        { 36, { 36, FollowUpUnit::hours } },
        { 0, { 0, FollowUpUnit::hours } },
        { 12, { 12, FollowUpUnit::hours } },
        { -24, { -24, FollowUpUnit::hours } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hours);
        EXPECT_EQ(followUpDurationFromHours(c.hours), c.shown);
    }
}

// The last argument, 4, stands in for a text that is no usable number, and it is counted in the
// field's own unit before the conversion: an empty text in days gives 4 x 24 = 96 hours, an
// unreadable one in hours gives 4.
TEST(FollowUpTiming, FieldTextsBecomeHoursWithTheirFallback)
{
    // Spaces around a number are ignored. A decimal comma or a number too large for an int makes
    // the whole text unusable, so "1,5" becomes the fallback 4 and not 1.
    const struct
    {
        const char* text;
        FollowUpUnit unit;
        int hours;
    } cases[] = {
        { "3", FollowUpUnit::days, 72 },
        { " 5 ", FollowUpUnit::hours, 5 },
        { "", FollowUpUnit::days, 96 },
        { "abc", FollowUpUnit::hours, 4 },
        { "1,5", FollowUpUnit::hours, 4 },
        { "99999999999", FollowUpUnit::hours, 4 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(followUpHoursOf(QString::fromUtf8(c.text), c.unit, 4), c.hours);
    }
    // 200,000,000 days are 4,800,000,000 hours, past the int maximum of 2,147,483,647, so the
    // result stops at that maximum instead of wrapping round to a wrong or negative number.
    EXPECT_EQ(reminderIntervalToHours(200'000'000, FollowUpUnit::days), std::numeric_limits<int>::max());
    EXPECT_EQ(humanFollowUpDuration(1, FollowUpUnit::days), QStringLiteral("1 dia"));
    EXPECT_EQ(humanFollowUpDuration(0, FollowUpUnit::hours), QStringLiteral("0 horas"));
}

TEST(FollowUpTiming, TypedCountsFollowTheFormsRule)
{
    // An empty count means that the text changes nothing. With clampBelowOne, "0" at 2 attempts
    // becomes 1 and the field is rewritten, but at 1 attempt the clamped value equals the current
    // one and nothing happens. With ignoreBelowOne, "0" and "-2" are left alone. The upper limit
    // of ten holds under both rules, yet "25" at ten still asks for a rewrite under
    // ignoreBelowOne, where "12" at ten under clampBelowOne does not.
    const struct
    {
        const char* text;
        int current;
        FollowUpCountRule rule;
        std::optional<int> count;
        bool rewrite;
    } cases[] = {
        { "0", 2, FollowUpCountRule::clampBelowOne, 1, true },
        { "0", 1, FollowUpCountRule::clampBelowOne, std::nullopt, false },
        { "12", 3, FollowUpCountRule::clampBelowOne, 10, true },
        { "12", 10, FollowUpCountRule::clampBelowOne, std::nullopt, false },
        { "x", 2, FollowUpCountRule::clampBelowOne, std::nullopt, false },
        { "4", 2, FollowUpCountRule::clampBelowOne, 4, false },
        { "0", 2, FollowUpCountRule::ignoreBelowOne, std::nullopt, false },
        { "-2", 2, FollowUpCountRule::ignoreBelowOne, std::nullopt, false },
        { "25", 10, FollowUpCountRule::ignoreBelowOne, 10, true },
        { "3", 3, FollowUpCountRule::ignoreBelowOne, std::nullopt, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " with " + std::to_string(c.current));
        const auto change = followUpCountFromText(QString::fromUtf8(c.text), c.current, c.rule);
        // Both sides must agree on whether there is a change before either is dereferenced, so a
        // mismatch ends the test here. For rows without a count, the rewrite column is never
        // compared.
        ASSERT_EQ(change.has_value(), c.count.has_value());
        if (change) {
            EXPECT_EQ(change->count, *c.count);
            EXPECT_EQ(change->rewriteText, c.rewrite);
        }
    }
}

class FollowUpEditorTest : public KitTest
{
protected:
    // Overwrites any planText the caller set, so tests can pass the other options but always read
    // the same plan sentence. The number of attempts is not given separately: it follows from the
    // two messages in the state.
    FollowUpAttemptsEditor* makeEditor(FollowUpAttemptsEditorOptions options = {})
    {
        // Words the plan from the live state, for example "4 x 4 hours" for four attempts and a
        // wait of 4 hours, so a test that looks for this text also shows that the editor asked for
        // the sentence again after a change.
        options.planText = [](const FollowUpAttemptsState& state) {
            return QStringLiteral("%1 x %2 %3").arg(state.count()).arg(state.waitText, followUpUnitKey(state.waitUnit));
        };
        auto* editor = place(new FollowUpAttemptsEditor(std::move(options)));
        editor->show();
        editor->setState({ QStringLiteral("4"), FollowUpUnit::hours, QStringLiteral("1"), FollowUpUnit::days,
            { QStringLiteral("primeira"), QStringLiteral("segunda") } });
        return editor;
    }

    static QStringList texts(const FollowUpAttemptsEditor* editor) { return editor->state().messages; }
};

TEST_F(FollowUpEditorTest, TypingTheCountAddsAndRemovesAttemptsFromTheEnd)
{
    auto* editor = makeEditor();
    EXPECT_TRUE(tests::shows(editor, QStringLiteral("Mensagens por Tentativa (2)")));
    EXPECT_TRUE(tests::shows(editor, QStringLiteral("2ª Tentativa")));

    // Growing from 2 to 4 keeps the texts already written and appends two blank ones.
    tests::retype(editor->countField(), QStringLiteral("4"));
    EXPECT_EQ(texts(editor), (QStringList { "primeira", "segunda", "", "" }));
    EXPECT_TRUE(tests::shows(editor, QStringLiteral("4 x 4 hours")));

    // "0" is clamped to 1, which differs from the current 4: three attempts go from the end and
    // the field is rewritten to "1". With a single attempt there is nothing to space out, so the
    // interval field is hidden too.
    tests::retype(editor->countField(), QStringLiteral("0"));
    EXPECT_EQ(texts(editor), QStringList { "primeira" });
    EXPECT_EQ(editor->countField()->text(), QStringLiteral("1"));
    EXPECT_TRUE(tests::shows(editor, QStringLiteral("vez")));
    EXPECT_FALSE(editor->intervalField()->isVisibleTo(editor));

    // The same "0" again, now at one attempt: the clamped value is no change, so the field is not
    // rewritten and keeps the typed "0" while the count stays 1.
    tests::retype(editor->countField(), QStringLiteral("0"));
    EXPECT_EQ(editor->countField()->text(), QStringLiteral("0"));
    EXPECT_EQ(editor->attemptCount(), 1);

    tests::retype(editor->countField(), QStringLiteral("12"));
    EXPECT_EQ(editor->attemptCount(), 10);
    EXPECT_EQ(editor->countField()->text(), QStringLiteral("10"));
    // The add button stays at the limit and is labelled with the next number, 11, but cannot be
    // pressed.
    EXPECT_FALSE(tests::button(editor, QStringLiteral("Adicionar 11ª Tentativa"))->isEnabled());
    // Already at ten, a larger number changes nothing and stays as typed.
    editor->countField()->end(false);
    // Typing goes in at the cursor, so "10" becomes "102", unlike retype, which replaces the text.
    tests::type(editor->countField(), QStringLiteral("2"));
    EXPECT_EQ(editor->countField()->text(), QStringLiteral("102"));
    EXPECT_EQ(editor->attemptCount(), 10);
}

TEST_F(FollowUpEditorTest, AddAndRemoveKeepTheOtherTexts)
{
    auto* editor = makeEditor();
    ASSERT_TRUE(tests::click(editor, QStringLiteral("Adicionar 3ª Tentativa")));
    tests::type(editor->attemptFields().at(2), QStringLiteral("terceira"));
    EXPECT_EQ(editor->countField()->text(), QStringLiteral("3"));

    // The remove buttons are told apart only by their order, since they share one tool tip. Hidden
    // ones are left out so that index 1 is the second attempt.
    const auto removers = editor->findChildren<QAbstractButton*>();
    QList<QAbstractButton*> removeButtons;
    for (auto* b : removers)
        if (b->toolTip() == QStringLiteral("Remover tentativa") && b->isVisibleTo(editor))
            removeButtons.append(b);
    ASSERT_EQ(removeButtons.size(), 3);
    removeButtons.at(1)->click();
    EXPECT_EQ(texts(editor), (QStringList { "primeira", "terceira" }));
    EXPECT_EQ(editor->countField()->text(), QStringLiteral("2"));
    // Counted after the removal, so a badge left behind on another attempt would make it two.
    int lastBadges = 0;
    for (const auto* badge : editor->findChildren<AppBadge*>())
        lastBadges += badge->isVisible() && badge->label() == QStringLiteral("última") ? 1 : 0;
    EXPECT_EQ(lastBadges, 1);
}

TEST_F(FollowUpEditorTest, UnitsAndTimesReachTheStateAndThePlan)
{
    auto* editor = makeEditor();
    ASSERT_TRUE(tests::chooseOption(
        editor->findChild<AppSelectField*>(QStringLiteral("followup-initial-wait-unit")), QStringLiteral("Dias")));
    tests::retype(editor->waitField(), QStringLiteral("3"));
    const auto state = editor->state();
    EXPECT_EQ(state.waitText, QStringLiteral("3"));
    EXPECT_EQ(state.waitUnit, FollowUpUnit::days);
    // The interval was already in days, so this shows that choosing a unit for the wait left the
    // interval's unit alone.
    EXPECT_EQ(state.intervalUnit, FollowUpUnit::days);
    EXPECT_TRUE(tests::shows(editor, QStringLiteral("2 x 3 days")));
}

TEST_F(FollowUpEditorTest, AFormCanAskForPositiveNumbersAndNonBlankMessages)
{
    FollowUpAttemptsEditorOptions options;
    options.countRule = FollowUpCountRule::ignoreBelowOne;
    options.positiveNumberError = QStringLiteral("Use 1 ou mais.");
    options.blankAttemptError = QStringLiteral("Escreva a mensagem desta tentativa.");
    options.labelledAttemptFields = true;
    auto* editor = makeEditor(options);
    EXPECT_TRUE(tests::shows(editor, QStringLiteral("Mensagem da 1ª tentativa")));

    // Under ignoreBelowOne the "0" stays in the field and the two attempts remain, which leaves
    // the validator something to report. Clamping would have rewritten it to "1".
    tests::retype(editor->countField(), QStringLiteral("0"));
    EXPECT_EQ(editor->attemptCount(), 2);
    editor->attemptFields().at(1)->clear();
    EXPECT_FALSE(validateAndScrollToFirstError(editor));
    EXPECT_EQ(tests::fieldFrameOf(editor->countField())->errorText(), QStringLiteral("Use 1 ou mais."));
    EXPECT_EQ(tests::fieldFrameOf(editor->attemptFields().at(1))->errorText(),
        QStringLiteral("Escreva a mensagem desta tentativa."));

    tests::retype(editor->countField(), QStringLiteral("25"));
    EXPECT_EQ(editor->attemptCount(), 10);
    EXPECT_EQ(editor->countField()->text(), QStringLiteral("10"));

    // Going down to one attempt also takes away the blank second one, so the emptied interval is
    // the only field left that could fail, and it is hidden.
    tests::retype(editor->countField(), QStringLiteral("1"));
    editor->intervalField()->clear();
    EXPECT_TRUE(validateAndScrollToFirstError(editor)) << "one attempt shows no interval, so it is not checked";
}

// A form saved at once after its stored attempts arrived (a load's answer) is judged on those attempts: the
// blank one they replaced is out of it before its deletion is carried out.
TEST_F(FollowUpEditorTest, AttemptsReplacedByAStateAreNoLongerCheckedBeforeTheirDeletion)
{
    FollowUpAttemptsEditorOptions options;
    options.blankAttemptError = QStringLiteral("Escreva a mensagem desta tentativa.");
    // Built without makeEditor, which would already have loaded filled attempts: here the state
    // must replace the ones the editor starts with.
    auto* editor = place(new FollowUpAttemptsEditor(std::move(options)));
    editor->show();
    // No turn of the event loop between the state and the check, as when the save follows the load at once.
    editor->setState({ QStringLiteral("4"), FollowUpUnit::hours, QStringLiteral("1"), FollowUpUnit::days,
        { QStringLiteral("primeira") } });
    EXPECT_TRUE(validateAndScrollToFirstError(editor));
    // Blank attempts added by a count and taken away again by a smaller one are not checked either.
    tests::retype(editor->countField(), QStringLiteral("3"));
    // Makes sure that the two blank attempts really existed, as otherwise the passing check below
    // would prove nothing.
    ASSERT_EQ(editor->attemptCount(), 3);
    tests::retype(editor->countField(), QStringLiteral("1"));
    ASSERT_EQ(editor->attemptCount(), 1);
    EXPECT_TRUE(validateAndScrollToFirstError(editor)) << "an attempt taken away is not checked";
}

} // namespace
