/*
 * Checks the rich text model: deltas, which are lists of insert, retain and delete operations, and
 * the controller that applies them to a document. Cases are written as JSON and read by deltaOf,
 * so an expected value is compared operation by operation and must have the same merged runs, not
 * just the same text. Composing is tested first, then building, slicing, length limits and the
 * reading of stored lists. The controller comes last, as it adds the selection, a hook and the
 * change signal on top of composing.
 */
#include "core/rich_text/delta.h"
#include "core/rich_text/rich_text_controller.h"

#include "rich_text_test_json.h"

#include <QSignalSpy>

#include <gtest/gtest.h>
#include <limits>

using namespace oravela;

TEST(DeltaTest, ComposingAChangeIntoADocumentGivesTheChangedDocument)
{
    struct Case
    {
        const char* name;
        const char* document;
        const char* change;
        const char* expected;
    };
    // A change walks the document from the start: retain skips or formats, delete drops, and
    // whatever it doesn't reach is kept. In "delete across runs" the document is "aabccdee":
    // retain 3 passes "aab", delete 3 takes "cc" and "d" from two runs, and "ee" follows.
    // Neighbours left with equal formats must join into one run, or the comparison fails. An embed
    // counts as one position whatever it holds.
    const Case cases[] = {
        { "insert inside a text", R"([{"insert":"abc\n"}])", R"([{"retain":1},{"insert":"X"}])",
            R"([{"insert":"aXbc\n"}])" },
        { "delete", R"([{"insert":"abc\n"}])", R"([{"retain":1},{"delete":1}])", R"([{"insert":"ac\n"}])" },
        { "format a range", R"([{"insert":"abc\n"}])", R"([{"retain":1},{"retain":1,"attributes":{"bold":true}}])",
            R"([{"insert":"a"},{"insert":"b","attributes":{"bold":true}},{"insert":"c\n"}])" },
        { "null removes a format", R"([{"insert":"ab","attributes":{"bold":true,"italic":true}},{"insert":"\n"}])",
            R"([{"retain":2,"attributes":{"bold":null}}])",
            R"([{"insert":"ab","attributes":{"italic":true}},{"insert":"\n"}])" },
        { "formats merge back into one run",
            R"([{"insert":"a"},{"insert":"b","attributes":{"bold":true}},{"insert":"\n"}])",
            R"([{"retain":1},{"retain":1,"attributes":{"bold":null}}])", R"([{"insert":"ab\n"}])" },
        { "an embed takes one position", R"([{"insert":"a"},{"insert":{"image":"x"}},{"insert":"b\n"}])",
            R"([{"retain":1},{"delete":1},{"insert":"Z"}])", R"([{"insert":"aZb\n"}])" },
        { "a retain past the end changes nothing", R"([{"insert":"a\n"}])", R"([{"retain":10}])",
            R"([{"insert":"a\n"}])" },
        { "insert at the very end", R"([{"insert":"a\n"}])", R"([{"retain":2},{"insert":"b"}])",
            R"([{"insert":"a\nb"}])" },
        { "delete across runs far from the start",
            R"([{"insert":"aa"},{"insert":"b","attributes":{"bold":true}},{"insert":"cc"},{"insert":"d","attributes":{"italic":true}},{"insert":"ee\n"}])",
            R"([{"retain":3},{"delete":3}])",
            R"([{"insert":"aa"},{"insert":"b","attributes":{"bold":true}},{"insert":"ee\n"}])" },
        { "a deleted run lets its neighbours merge",
            R"([{"insert":"aa"},{"insert":"b","attributes":{"bold":true}},{"insert":"cc\n"}])",
            R"([{"retain":2},{"delete":1}])", R"([{"insert":"aacc\n"}])" },
        { "typing after a run joins it",
            R"([{"insert":"x"},{"insert":"b","attributes":{"bold":true}},{"insert":"c\n"}])",
            R"([{"retain":2},{"insert":"B","attributes":{"bold":true}}])",
            R"([{"insert":"x"},{"insert":"bB","attributes":{"bold":true}},{"insert":"c\n"}])" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(deltaOf(c.document).compose(deltaOf(c.change)), deltaOf(c.expected));
        // Rebuilding only the reached operations gives the same document.
        Delta inPlace = deltaOf(c.document);
        // composeInPlace alters the delta it is called on, hence the separate copy.
        EXPECT_EQ(inPlace.composeInPlace(deltaOf(c.change)), deltaOf(c.expected));
    }
}

TEST(DeltaTest, TwoChangesComposeIntoOneThatStillRemovesFormats)
{
    // In a change a null format is an instruction to remove it, so composing two changes has to
    // keep it; only composing into a document uses it up.
    const Delta first = deltaOf(R"([{"retain":2,"attributes":{"bold":null}}])");
    const Delta second = deltaOf(R"([{"retain":1},{"insert":"X"}])");
    const Delta combined = first.compose(second);
    // The insert splits the first change's retain of 2 into 1 and 1, and both halves still remove
    // bold. X itself was never bold and carries nothing.
    EXPECT_EQ(combined,
        deltaOf(R"([{"retain":1,"attributes":{"bold":null}},{"insert":"X"},{"retain":1,"attributes":{"bold":null}}])"));

    const Delta document = deltaOf(R"([{"insert":"ab","attributes":{"bold":true}},{"insert":"\n"}])");
    // Applying the changes one by one or as one must agree: both ways give "aXb" without bold.
    EXPECT_EQ(document.compose(first).compose(second), document.compose(combined));
}

TEST(DeltaTest, BuildingKeepsTheShortestFormAndSlicesCutRuns)
{
    Delta change;
    // An insert after a delete is placed before it, so the deletes of 1 and 2 become neighbours
    // and merge into 3.
    change.retain(2).remove(1).insert(QStringLiteral("a")).insert(QStringLiteral("b")).remove(2);
    EXPECT_EQ(change, deltaOf(R"([{"retain":2},{"insert":"ab"},{"delete":3}])"));

    const Delta document
        = deltaOf(R"([{"insert":"abc","attributes":{"bold":true}},{"insert":{"image":"x"}},{"insert":"de\n"}])");
    // The end is exclusive: positions 1 to 4 are b, c, the image and d.
    EXPECT_EQ(document.slice(1, 5),
        deltaOf(R"([{"insert":"bc","attributes":{"bold":true}},{"insert":{"image":"x"}},{"insert":"d"}])"));
    EXPECT_EQ(document.length(), 7);
    // The embed appears as one replacement character, which keeps text indexes equal to document
    // positions.
    EXPECT_EQ(document.plainText(), QStringLiteral("abc\uFFFCde\n"));
}

TEST(DeltaTest, HugeCountsFromOutsideStopAtTheLargestLength)
{
    constexpr int kMost = std::numeric_limits<int>::max();
    struct Case
    {
        const char* name;
        const char* ops;
        int length;
    };
    // Three times 1e9 is more than an int can hold, so the sum stops at the largest int instead of
    // wrapping to a negative length. This holds for one merged run and for runs kept apart by
    // their formats. Deletes count towards the length as well, as the 1000000005 of the last case
    // shows.
    const Case cases[] = {
        { "three retains merge", R"([{"retain":1e9},{"retain":1e9},{"retain":1e9}])", kMost },
        { "three deletes merge", R"([{"delete":1e9},{"delete":1e9},{"delete":1e9}])", kMost },
        { "retains of other formats add up",
            R"([{"retain":1e9,"attributes":{"bold":true}},{"retain":1e9},{"retain":1e9,"attributes":{"bold":true}}])",
            kMost },
        { "within the limit nothing changes", R"([{"retain":1e9},{"delete":5}])", 1000000005 },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const Delta change = deltaOf(test.ops);
        EXPECT_EQ(change.length(), test.length);
        const Delta document = deltaOf(R"([{"insert":"abc\n"}])");
        Delta edited = document;
        edited.composeInPlace(change);
        // Counts far beyond the four positions of the document must lead both ways of composing to
        // the same result.
        EXPECT_EQ(edited, document.compose(change));
        // The largest end must not overflow while slicing, and it returns the whole change.
        EXPECT_EQ(change.slice(0, kMost).length(), test.length);
    }
}

TEST(DeltaTest, StoredOperationListsBecomeDocumentsEndingWithALineBreak)
{
    struct Case
    {
        const char* name;
        const char* ops;
        const char* document; // nullptr: not a document
    };
    // Only inserts survive: retains, deletes and entries that aren't objects are skipped. If no
    // insert is left there is no document, which is different from an empty one. A final line
    // break is added as its own unformatted run when the last insert is an embed or text without
    // one.
    const Case cases[] = {
        { "already a document", R"([{"insert":"a\n"}])", R"([{"insert":"a\n"}])" },
        { "missing final line break", R"([{"insert":"a","attributes":{"bold":true}}])",
            R"([{"insert":"a","attributes":{"bold":true}},{"insert":"\n"}])" },
        { "ends with an embed", R"([{"insert":{"image":"x"}}])", R"([{"insert":{"image":"x"}},{"insert":"\n"}])" },
        { "retains and strays skipped", R"([{"retain":3},5,{"insert":"a\n"},{"delete":1}])", R"([{"insert":"a\n"}])" },
        { "null attributes", R"([{"insert":"a\n","attributes":null}])", R"([{"insert":"a\n"}])" },
        { "no insert at all", R"([{"retain":3},"text",null])", nullptr },
        { "empty", R"([])", nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto document = Delta::documentFromJson(jsonOps(c.ops));
        ASSERT_EQ(document.has_value(), c.document != nullptr);
        if (document) {
            EXPECT_EQ(*document, deltaOf(c.document));
        }
    }
}

TEST(RichTextControllerTest, ReplacementsGoThroughTheHookAndKeepTheFinalLineBreak)
{
    RichTextController controller(deltaOf(R"([{"insert":"abc\n"}])"));
    QSignalSpy changes(&controller, &RichTextController::documentChanged);

    EXPECT_TRUE(controller.replaceText(1, 1, QStringLiteral("XY")));
    EXPECT_EQ(controller.document(), deltaOf(R"([{"insert":"aXYc\n"}])"));
    // The cursor goes behind the new text: index 1 plus the two inserted characters.
    EXPECT_EQ(controller.selection(), TextSelection::collapsed(3));

    QList<int> seen;
    // The hook sees the replacement before it is applied, and returning false vetoes it: text and
    // signal count stay as they were.
    controller.setReplaceTextHook([&seen](int index, int length, const QJsonValue&) {
        seen << index << length;
        return false;
    });
    EXPECT_FALSE(controller.replaceText(0, 2, QJsonValue(QStringLiteral("z"))));
    EXPECT_EQ(seen, (QList<int> { 0, 2 }));
    EXPECT_EQ(controller.plainText(), QStringLiteral("aXYc\n"));
    EXPECT_EQ(changes.count(), 1);

    // An empty function takes the hook away again.
    controller.setReplaceTextHook({});
    // The delete reaches over the final line break, which the controller keeps. The selection at
    // 99 is pulled back to 3, the last position in front of that line break.
    controller.compose(deltaOf(R"([{"retain":3},{"delete":10}])"), TextSelection::collapsed(99));
    EXPECT_EQ(controller.document(), deltaOf(R"([{"insert":"aXY\n"}])"));
    EXPECT_EQ(controller.selection(), TextSelection::collapsed(3));
    // The document has 4 positions, so 9 from index 2 runs past its end, and the call reports that
    // nothing was replaced.
    EXPECT_FALSE(controller.replaceText(2, 9, QJsonValue()));
}
