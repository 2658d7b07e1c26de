// An activity's materials for one use against its registration: how rows are completed, compared,
// ordered and written, and the edits the materials editor applies to them.

#include "features/stock/models/composition_editor_state.h"
#include "features/stock/models/composition_rules.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace oravela;

namespace {

// Feeds small hand-made rows to the composition rules, then to the editor state that applies them
// to a running edit. The rules compare a row with the registered quantity of the same id, so most
// tests pair a registered list with an edited one. A registered material taken out stays as a row
// at quantity 0, while an unregistered one disappears, and the editor tests lean on that
// difference. compositionIds() reduces rows to their ids where order and presence are the point.
QJsonObject compositionRow(const char* id, QJsonValue quantity, const char* name = "Item")
{
    return { { "stock_item_id", id }, { "item_name", name }, { "unit", "un" }, { "quantity", quantity } };
}

QStringList compositionIds(const JsonList& rows)
{
    QStringList ids;
    for (const QJsonObject& row : rows)
        ids << row.value(u"stock_item_id").toString();
    return ids;
}

} // namespace

TEST(CompositionRules, ChangeOfARowAgainstTheRegistration)
{
    // "zero" is registered at 0 to tell two cases apart: a registered id at 0 is unchanged, while
    // "new", which has no registered quantity, counts as added even at 0.
    const JsonList registered { compositionRow("gauze", 2), compositionRow("zero", 0), compositionRow("glove", 1) };
    const struct
    {
        QJsonObject row;
        CompositionChange change;
    } cases[] = {
        { compositionRow("gauze", 2), CompositionChange::none },
        { compositionRow("gauze", "2,0"), CompositionChange::none },
        { compositionRow("gauze", 2.5), CompositionChange::changed },
        { compositionRow("gauze", 0), CompositionChange::removed },
        // Registered at 0 and kept at 0 is no change.
        { compositionRow("zero", 0), CompositionChange::none },
        { compositionRow("zero", 1), CompositionChange::changed },
        { compositionRow("new", 0), CompositionChange::added },
        { compositionRow("new", 3), CompositionChange::added },
        // Ambiguous or unreadable quantities count as 0, never as a misread amount.
        { compositionRow("gauze", "1.234,5"), CompositionChange::removed },
        { compositionRow("glove", "abc"), CompositionChange::removed },
        { compositionRow("glove", QJsonValue()), CompositionChange::removed },
    };
    const QHash<QString, double> defaults = compositionDefaults(registered);
    // Compared through their texts, so that a mismatch prints readable names; the id and quantity
    // after it tell which case failed.
    for (const auto& item : cases)
        EXPECT_EQ(compositionChangeText(compositionChangeOf(item.row, defaults)), compositionChangeText(item.change))
            << item.row.value(u"stock_item_id").toString().toStdString() << " "
            << item.row.value(u"quantity").toVariant().toString().toStdString();
}

TEST(CompositionRules, NormaliseCompletesTheRegistrationAndKeepsOnlyTheFourKeys)
{
    // The third registered row has the number 7 as its id, not a text, and must not appear in the
    // result.
    const JsonList registered { compositionRow("a", 1, "Gaze"), compositionRow("b", 2, "Luva"),
        QJsonObject { { "stock_item_id", 7 }, { "quantity", 1 } } };
    // "c" carries its name under "name", its quantity as text with a comma, no unit and a key that
    // has to go. The last row has no id and is dropped.
    const JsonList composition { QJsonObject { { "stock_item_id", "c" }, { "name", "Seringa" }, { "quantity", "1,5" },
                                     { "lot", "L1" } },
        compositionRow("a", 3), QJsonObject { { "quantity", 4 } } };
    // Kept to prove that normalising returns new rows and leaves its input as it was.
    const JsonList before = composition;
    const JsonList rows = normalizeComposition(composition, registered);
    // The edit's own order stays, "c" then "a"; the registered "b" it lacks is appended at
    // quantity 0 with the registration's name, so a missing material reads as removed rather than
    // unknown.
    EXPECT_EQ(compositionIds(rows), (QStringList { "c", "a", "b" }));
    EXPECT_EQ(rows.at(0),
        (QJsonObject { { "stock_item_id", "c" }, { "item_name", "Seringa" }, { "unit", "" }, { "quantity", 1.5 } }));
    EXPECT_EQ(rows.at(2).value(u"quantity").toDouble(), 0.0);
    EXPECT_EQ(rows.at(2).value(u"item_name").toString(), "Luva");
    EXPECT_EQ(composition, before);
}

TEST(CompositionRules, DiffersOnlyWhenSomethingMovedFromTheRegistration)
{
    const JsonList registered { compositionRow("a", 1), compositionRow("b", 2) };
    const struct
    {
        const char* what;
        JsonList composition;
        bool differs;
    } cases[] = {
        { "same", { compositionRow("b", 2), compositionRow("a", 1) }, false },
        { "changed", { compositionRow("a", 2), compositionRow("b", 2) }, true },
        { "missing registered", { compositionRow("a", 1) }, true },
        { "added", { compositionRow("a", 1), compositionRow("b", 2), compositionRow("c", 1) }, true },
        { "nothing at all", {}, true },
    };
    for (const auto& item : cases)
        EXPECT_EQ(compositionDiffers(item.composition, registered), item.differs) << item.what;
    // With nothing registered, an empty edit has moved nothing; the same empty edit against two
    // registered rows differs, as the last case above shows.
    EXPECT_FALSE(compositionDiffers({}, {}));
}

TEST(CompositionRules, QuantitiesAreWrittenWithADecimalComma)
{
    const struct
    {
        double value;
        // Whole numbers lose their decimals, but the zero of 10 belongs to the number and has to
        // survive.
        const char* text;
    } cases[] = { { 2.0, "2" }, { 1.5, "1,5" }, { 0.25, "0,25" }, { 0.0, "0" }, { 10.0, "10" } };
    for (const auto& item : cases)
        EXPECT_EQ(formatCompositionQty(item.value), QString::fromUtf8(item.text)) << item.value;
}

TEST(CompositionRules, RegisteredMaterialsComeFirstInRegisteredOrder)
{
    const JsonList registered { compositionRow("a", 1), compositionRow("b", 1) };
    // "x" and "y" are not registered: they follow the registered rows and keep the order they had
    // between them.
    const JsonList rows { compositionRow("x", 1), compositionRow("b", 1), compositionRow("y", 1),
        compositionRow("a", 1) };
    EXPECT_EQ(compositionIds(orderedComposition(rows, registered)), (QStringList { "a", "b", "x", "y" }));
}

TEST(CompositionEditorState, EditsTakeOutBringBackAndReset)
{
    const JsonList registered { compositionRow("a", 2), compositionRow("b", 1) };
    CompositionEditorState state(registered, { compositionRow("a", 2), compositionRow("extra", 0.5) });
    // "b" is absent from the edit: it opens removed.
    EXPECT_EQ(compositionIds(state.rows()), (QStringList { "a", "b", "extra" }));
    EXPECT_EQ(state.changeOf(state.rows().at(1)), CompositionChange::removed);
    EXPECT_TRUE(state.differs());

    state.restore("b");
    // The step down from 0.5 would give -0.5; the quantity stops at 0 instead.
    state.stepQty("extra", -1);
    EXPECT_EQ(state.rows().at(2).value(u"quantity").toDouble(), 0.0);
    // Three steps down from 2 go 1, 0 and 0 again: the third one checks the floor, and the row
    // stays listed as removed.
    state.stepQty("a", -1);
    state.stepQty("a", -1);
    state.stepQty("a", -1);
    EXPECT_EQ(state.rows().at(0).value(u"quantity").toDouble(), 0.0);
    EXPECT_EQ(state.changeOf(state.rows().at(0)), CompositionChange::removed);

    // The same call has two outcomes: "extra" is not registered and leaves the list, while "b" is
    // registered and stays at 0 so that it can be brought back.
    state.remove("extra");
    state.remove("b");
    EXPECT_EQ(compositionIds(state.rows()), (QStringList { "a", "b" }));
    EXPECT_EQ(state.rows().at(1).value(u"quantity").toDouble(), 0.0);

    state.resetToRegistered();
    EXPECT_FALSE(state.differs());
    // After the reset the result equals the registration in its normalised form, which is the form
    // the editor hands out.
    EXPECT_EQ(state.result(), normalizeComposition(registered, registered));
}

TEST(CompositionEditorState, PickerAnswerUnticksTicksAndAppends)
{
    const JsonList registered { compositionRow("a", 2), compositionRow("b", 1) };
    CompositionEditorState state(
        registered, { compositionRow("a", 2), compositionRow("b", 0), compositionRow("x", 1) });
    // Picks count in thousandths, so 2 becomes 2000 and 1 becomes 1000; "b" stands at 0 and is
    // therefore not ticked.
    EXPECT_EQ(state.picks(), (StockPickList { { "a", 2000 }, { "x", 1000 } }));
    const JsonList stock { QJsonObject { { "id", "n" }, { "name", "Novo" }, { "unit", "cx" } } };
    // "a" and "x" unticked; removed "b" ticked again; "n" new; "ghost" unknown to the stock list.
    state.applyPicks({ { "b", 1500 }, { "n", 250 }, { "ghost", 1000 } }, stock);
    // Unticking follows the same rule as removing: the registered "a" stays at 0 and the
    // unregistered "x" goes. "ghost" gets no row, because the stock list has no name or unit for
    // it.
    EXPECT_EQ(compositionIds(state.rows()), (QStringList { "a", "b", "n" }));
    EXPECT_EQ(state.rows().at(0).value(u"quantity").toDouble(), 0.0);
    // The picked amount replaces the old quantity: 1500 thousandths are 1.5, and the 250 of "n"
    // below are 0.25.
    EXPECT_EQ(state.rows().at(1).value(u"quantity").toDouble(), 1.5);
    EXPECT_EQ(state.rows().at(2),
        (QJsonObject { { "stock_item_id", "n" }, { "item_name", "Novo" }, { "unit", "cx" }, { "quantity", 0.25 } }));
}
