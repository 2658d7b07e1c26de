// What an entry of whole kits sends: the lot each component is taken from when the kits are assembled, and
// what came inside them when they were bought, with the checks that stop a purchase.

#include "features/stock/models/stock_movement_state.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace oravela;

namespace {

// Turns a JSON array literal into the list the kit classes take. An element that is not an object
// becomes an empty one, and text that does not parse gives an empty list instead of a failure, so
// a typo in a literal shows up only in the expectations that follow.
JsonList entryList(const char* json)
{
    JsonList list;
    for (const QJsonValue& value : QJsonDocument::fromJson(json).array())
        list.append(value.toObject());
    return list;
}

// The amounts come in two forms, a number and a text with a decimal comma; the purchase test
// expects "0,5" to leave as 0.5. The third component has no id, so it can be listed but not sent.
const char* const entryComposition = R"([
    {"quantity": 1, "component": {"id": "a", "name": "Resina", "current_quantity": 4}},
    {"quantity": "0,5", "component": {"id": "b", "name": "Ácido", "current_quantity": 2}},
    {"quantity": 2, "component": {"name": "Sem id"}}
])";

// A kit entry of two kits with the composition and deduction entries loaded.
StockMovementState kitEntryState(const char* deductions = "[]", bool failed = false)
{
    StockMovementInputs inputs;
    inputs.item = QJsonObject { { "id", "k" }, { "is_kit", true } };
    StockMovementState state(inputs);
    state.chooseType(QStringLiteral("in"));
    // Two kits, so that an amount wrongly multiplied by the kits would show: component "a" would
    // leave as 2 instead of 1, and "b" as 1 instead of 0.5.
    state.fields().quantity = QStringLiteral("2");
    state.fields().reason = QStringLiteral("Montagem");
    const JsonList composition = entryList(entryComposition);
    // The state and its kit entry each receive the composition, and both get the same list so that
    // they agree on the rows.
    state.setKitComposition(composition);
    state.kitEntry().setComposition(composition, entryList(deductions), failed);
    return state;
}

} // namespace

TEST(StockKitEntry, AnAssemblyTakesEachComponentFromItsChosenLot)
{
    // Component "a" has two lots to choose from, "b" has a padded batch number and an expiry but
    // no lots, and the last entry carries a numeric id that matches no component.
    const char* const deductions = R"([
        {"stock_item_id": "a", "batch_number": "L1", "lots": [{"id": "l1"}, {"id": "l2"}]},
        {"stock_item_id": "b", "batch_number": " L9 ", "expiry_date": "2027-02-28", "lots": []},
        {"stock_item_id": 7, "lots": [{"id": "x"}]}
    ])";
    StockMovementState state = kitEntryState(deductions);
    // Nothing has been chosen yet, so "l1" is the default. The choice of "l2" further down has to
    // replace it in what is sent.
    EXPECT_EQ(state.kitEntry().lotChoice("a"), u"l1") << "the first lot at the start";
    // The hint needs only the batch number and expiry, so "b" has one even with an empty lot list.
    // The spaces around L9 are trimmed and the date is turned to day first.
    EXPECT_EQ(state.kitEntry().lotHint("b"), u"começa pelo lote L9, vence 28/02/2027");
    EXPECT_EQ(state.kitEntry().lotHint("a"), u"começa pelo lote L1");
    EXPECT_EQ(state.kitEntry().lotHint("c"), std::nullopt);
    state.kitEntry().chooseLot("a", QStringLiteral("l2"));
    StockMovementSubmission sent = state.submit();
    ASSERT_FALSE(sent.error.has_value()) << sent.error->toStdString();
    EXPECT_EQ(sent.payload.value("source").toString(), u"assemble");
    EXPECT_EQ(sent.payload.value("components").toArray(),
        (QJsonArray { QJsonObject { { "component_item_id", "a" }, { "lot_id", "l2" } } }))
        << "a component without lots, and one without an id, are left out";
    EXPECT_FALSE(sent.payload.contains("custom_kit_contents"));

    // The same empty list is passed here as by default; the failed flag alone makes the hint say
    // that the lot is unavailable. The entry can still be submitted, just without components.
    const StockMovementState failed = kitEntryState("[]", true);
    EXPECT_EQ(failed.kitEntry().lotHint("a"), u"lote indisponível agora");
    EXPECT_FALSE(failed.submit().payload.contains("components")) << "no lot chosen: nothing listed";
}

TEST(StockKitEntry, APurchaseDeclaresWhatCameInsideAndIsCheckedFirst)
{
    StockMovementState state = kitEntryState();
    state.kitEntry().setSource(QStringLiteral("purchase"));
    // Kept as a reference so that the texts land in the entry itself; writing to a copy would
    // leave the row blank at submit.
    StockKitEntry::RowTexts& resina = state.kitEntry().textsOf("a");
    resina.batch = QStringLiteral(" R-1 ");
    resina.expiry = QStringLiteral("31/12/2027");
    // Read as a decimal number, 12.5, unlike the lot editor's cost field, where the digits are
    // cents.
    resina.cost = QStringLiteral("12,5");
    // The kits' own set is named in the entry's lot and expiry fields.
    EXPECT_TRUE(state.showsEntryLot());
    state.fields().batch = QStringLiteral("KIT-7");
    state.fields().expiry = QStringLiteral("01/06/2027");
    StockMovementSubmission sent = state.submit();
    ASSERT_FALSE(sent.error.has_value()) << sent.error->toStdString();
    EXPECT_EQ(sent.payload.value("source").toString(), u"purchase");
    EXPECT_EQ(sent.payload.value("custom_kit_contents"), QJsonValue(true));
    EXPECT_EQ(sent.payload.value("batch_number").toString(), u"KIT-7");
    EXPECT_EQ(sent.payload.value("expiry_date").toString(), u"2027-06-01");
    EXPECT_EQ(sent.payload.value("components").toArray(),
        (QJsonArray { QJsonObject { { "component_item_id", "a" }, { "quantity", 1 }, { "batch_number", "R-1" },
                          { "expiry_date", "2027-12-31" }, { "unit_cost", 12.5 } },
            QJsonObject { { "component_item_id", "b" }, { "quantity", 0.5 } } }))
        << "the amount per kit, not times the kits; the row without an id is not sent";
    // The batch and expiry typed above are still in the fields. Once a lot id is set, the payload
    // names that lot and drops the typed batch number.
    state.fields().lotId = QStringLiteral("set1");
    const QJsonObject joined = state.submit().payload;
    EXPECT_EQ(joined.value("lot_id").toString(), u"set1") << "bought kits may join a set already in stock";
    EXPECT_FALSE(joined.contains("batch_number"));
    state.fields().lotId.reset();

    const struct
    {
        const char* what;
        std::function<void(StockKitEntry&)> change;
        // Compared as the start of the answer, so "Resina: " checks that the faulty row is named
        // without fixing the rest of the message.
        QString error;
    } refusals[] = {
        { "a row's date that does not exist", [](StockKitEntry& kit) { kit.textsOf("b").expiry = "31/02/2027"; },
            "Ácido: Essa data não existe: confira o dia e o mês." },
        { "a row's value that is no amount", [](StockKitEntry& kit) { kit.textsOf("a").cost = "12,5,1"; }, "Resina: " },
        { "every row removed",
            [](StockKitEntry& kit) {
                // The empty text addresses the component without an id; all three rows have to go
                // for the entry to count as empty.
                for (const char* id : { "a", "b", "" })
                    kit.removePurchaseRow(id);
            },
            "Adicione pelo menos um insumo que veio dentro dos kits." },
    };
    for (const auto& c : refusals) {
        SCOPED_TRACE(c.what);
        // Each case starts from a new state, so one refusal cannot be caused by the change made
        // for another.
        StockMovementState refused = kitEntryState();
        refused.kitEntry().setSource(QStringLiteral("purchase"));
        c.change(refused.kitEntry());
        const StockMovementSubmission answer = refused.submit();
        ASSERT_TRUE(answer.error.has_value());
        EXPECT_TRUE(answer.error->startsWith(c.error)) << answer.error->toStdString();
    }

    StockKitEntry kit;
    kit.setComposition(entryList(entryComposition), {}, false);
    kit.textsOf("a").batch = QStringLiteral("kept");
    kit.removePurchaseRow("a");
    const QJsonObject again { { "id", "a" }, { "name", "Resina" } };
    // Both pairs carry the id "a", so the second is skipped and the count returned is 1, the
    // number of rows really added.
    EXPECT_EQ(kit.addPurchaseRows({ { again, QJsonValue(1) }, { again, QJsonValue(3) } }), 1) << "once per item";
    EXPECT_EQ(kit.addPurchaseRows({ { QJsonObject { { "id", "b" } }, QJsonValue(1) } }), 0) << "already a row";
    // Removing a row takes it off the list but keeps its texts under the item id, which is why
    // "kept" survives the removal and the new addition.
    EXPECT_EQ(kit.textsOf("a").batch, u"kept") << "a row added again shows what was typed before";
}
