// The widget-free rules of the stock picker, the kit composition and the item form: what they show, what
// they compute and what a save sends.

#include "core/api/request_failure.h"
#include "features/stock/models/stock_item_form_model.h"
#include "features/stock/models/stock_kit_composition.h"
#include "features/stock/models/stock_picker_state.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace oravela;

namespace {

// Text that doesn't parse, or whose root isn't an object, comes back as an empty object without
// any error. A typo in a fixture therefore shows up as missing fields in a later expectation, not
// as a failure here.
QJsonObject stockJson(const char* text) { return QJsonDocument::fromJson(QByteArray(text)).object(); }

// Reads rows() afresh, so the names reflect the tab, category and search in force at the call, in
// the order shown. Comparing whole lists checks filtering and sorting together.
QStringList pickerNames(const StockPickerState& state)
{
    QStringList names;
    for (const StockPickerRow& row : state.rows())
        names.append(row.name);
    return names;
}

// Each item carries one irregularity for the tests below: an accented first letter, a blank
// category next to a sku, a second and third name to search by, a kit that belongs to the other
// tab, and an item with neither id nor category.
JsonList pickerItems()
{
    return {
        stockJson(R"({"id":"a","name":"Ácido fosfórico","category":"Restauradores","current_quantity":7,"unit":"un"})"),
        stockJson(R"({"id":"b","name":"agulha curta","category":" ","sku":"AG-30","lots_count":0})"),
        stockJson(R"({"id":"c","name":"Babador","category":"Descartáveis","technical_name":"Babador impermeável",)"
                  R"("lots_count":2,"alternate_names":["GUARDANAPO ODONTO"]})"),
        stockJson(R"({"id":"k","name":"Kit clareamento","unit":"kit","category":"Kits"})"),
        stockJson(R"({"name":"Sem id"})"),
    };
}

} // namespace

TEST(StockPickerState, ListsTheTabSortedByPortugueseNamesAndSearchesWithoutAccents)
{
    // The arguments are the items, the picks already in the cart, and the ids locked because the
    // caller's list has them.
    StockPickerState state(pickerItems(), {}, {});
    EXPECT_EQ(pickerNames(state), (QStringList { "Ácido fosfórico", "agulha curta", "Babador", "Sem id" }))
        << "accents and case do not move a name to the end";
    // "Sem categoria" gathers both the category of a single space and the missing one. "Kits" is
    // absent because the categories come from the current tab.
    EXPECT_EQ(state.categories(), (QStringList { "Descartáveis", "Restauradores", "Sem categoria" }));
    // The cases match against the name, the technical name, the sku and the alternate names,
    // ignoring accents and case. The last one shows that a category name is not searched:
    // "restauradores" finds nothing although an item has that category.
    const struct
    {
        const char* query;
        QStringList names;
    } searches[] = {
        { "acido", { "Ácido fosfórico" } },
        { "ÁCIDO", { "Ácido fosfórico" } },
        { "impermeavel", { "Babador" } },
        { "ag-30", { "agulha curta" } },
        { "guardanapo", { "Babador" } },
        { "restauradores", {} },
    };
    // Each search replaces the one before on the same state, so the order matters: the last case
    // finds nothing, and the empty message checked after the loop depends on that.
    for (const auto& search : searches) {
        state.setSearch(QString::fromUtf8(search.query));
        EXPECT_EQ(pickerNames(state), search.names) << search.query;
    }
    EXPECT_EQ(state.emptyMessage(), u"Nenhum item encontrado nesta busca.");

    EXPECT_TRUE(state.setCategory(QStringLiteral("Sem categoria")));
    EXPECT_TRUE(state.search().isEmpty()) << "a category change clears the search";
    EXPECT_EQ(pickerNames(state), (QStringList { "agulha curta", "Sem id" }));
    EXPECT_EQ(state.searchHint(), u"Buscar em Sem categoria…");
    // Changing the tab also drops the chosen category. If "Sem categoria" survived the change, the
    // kit, whose category is "Kits", would be filtered out.
    EXPECT_TRUE(state.setTab(StockPickerTab::kits));
    EXPECT_FALSE(state.category().has_value());
    EXPECT_EQ(pickerNames(state), (QStringList { "Kit clareamento" }));
    EXPECT_TRUE(state.categories().size() == 1) << "one category: no bar";
}

TEST(StockPickerState, RowsShowLotsLocksAndTicks)
{
    // Quantities are held as whole thousandths, so 1500 is 1,5 units. Item "c" starts in the cart,
    // while "a" is locked without being in it.
    StockPickerState state(pickerItems(), { { "c", 1500 } }, { "a" });
    const QList<StockPickerRow> rows = state.rows();
    ASSERT_EQ(rows.size(), 4);
    // A locked row is ticked even though the cart has no line for it, and its subtitle gives the
    // reason instead of the stock.
    EXPECT_TRUE(rows[0].locked && rows[0].ticked);
    EXPECT_EQ(rows[0].subtitle, u"já está na lista");
    // A missing current_quantity reads as 0, and the blank category is left out of the subtitle
    // instead of being shown as "Sem categoria". A lots_count of 0 adds the "sem lote" text and
    // the warning.
    EXPECT_EQ(rows[1].subtitle, u"estoque: 0 · sem lote cadastrado");
    EXPECT_TRUE(rows[1].warns);
    EXPECT_EQ(rows[2].subtitle, u"Descartáveis · estoque: 0 · 2 lotes");
    EXPECT_TRUE(rows[2].ticked);
    EXPECT_FALSE(rows[3].ticked);

    // Neither tap may change the cart: "a" is locked, and an empty id could not say which item was
    // picked.
    state.toggle("a");
    state.toggle("");
    EXPECT_EQ(state.cart(), (StockPickList { { "c", 1500 } })) << "locked rows and rows without id ignore taps";
}

TEST(StockPickerState, TheCartKeepsItsOrderAndStepsByWholeUnits)
{
    // The cart may hold an id that the items don't have, and a line with quantity 0. Both stay as
    // loaded, and the unknown id gets the fallback name "Item".
    StockPickerState state(pickerItems(), { { "missing", 0 }, { "c", 1500 } }, { "a" });
    EXPECT_EQ(state.nameOf("missing"), u"Item");
    state.step("c", -1);
    EXPECT_EQ(state.cart().last().thousandths, 500) << "1,5 less one is 0,5";
    // 500 less 1000 would fall below zero, so the line leaves the cart instead of staying at 0 or
    // going negative. The line loaded with 0 is untouched, because it was not stepped.
    state.step("c", -1);
    EXPECT_EQ(state.cart(), (StockPickList { { "missing", 0 } }));
    // Traced: "missing" goes from 0 to 1000 in its place, "b" is added, "c" is added again after
    // it, then "b" is removed and added once more, which puts it behind "c".
    state.step("missing", 1);
    state.toggle("b");
    state.toggle("c");
    state.toggle("b");
    state.toggle("b");
    EXPECT_EQ(state.cart(), (StockPickList { { "missing", 1000 }, { "c", 1000 }, { "b", 1000 } }))
        << "ticked again: quantity 1 at the end";
    // Unlike toggle(), step() does not stop at a locked id: "a" had no line, so two units up
    // create one with 2000 at the end.
    state.step("a", 2);
    EXPECT_EQ(state.cart().last(), (StockPick { "a", 2000 })) << "a locked id's line still steps";
}

// The result is the smallest whole quotient of stock over quantity: 9 over 2 gives 4 and 1,2 over
// 0,5 gives 2, so two kits. Dividing thousandths keeps 300 over 100 at 3, where 0.3 / 0.1 in
// floating point falls just under it. The quotient rounds down, so -500 over 1000 is -1, not 0.
// Components with quantity zero set no limit.
TEST(StockKitComposition, AssemblableKitsCountWholeThousandths)
{
    const struct
    {
        const char* name;
        QList<std::pair<double, QString>> components;
        std::optional<qint64> kits;
    } cases[] = {
        { "two components", { { 9, "2" }, { 1.2, "0,5" } }, 2 },
        { "0,3 over 0,1 is three", { { 0.3, "0,1" } }, 3 },
        { "stock rounded to thousandths first", { { 2.9996, "1" } }, 3 },
        { "only zero quantities: no limit", { { 5, "0" } }, std::nullopt },
        { "unreadable text counts as zero", { { 5, "1.2.3" } }, std::nullopt },
        { "negative stock", { { -0.5, "1" } }, -1 },
        { "nothing in stock", { { 0, "2" } }, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        JsonList items;
        JsonList components;
        for (int index = 0; index < c.components.size(); ++index) {
            const QString id = QStringLiteral("i%1").arg(index);
            // The item and its component share an id made from the index, which is how the
            // composition finds the stock for each quantity.
            items.append(
                QJsonObject { { "id", id }, { "name", id }, { "current_quantity", c.components[index].first } });
            components.append(QJsonObject { { "component_item_id", id }, { "quantity", c.components[index].second } });
        }
        StockKitComposition composition;
        composition.load(items, QStringLiteral("kit"), components, false);
        // The loaded text of an unreadable quantity is "0"; typing it is what makes it unreadable.
        for (int index = 0; index < c.components.size(); ++index)
            composition.setQuantityText(QStringLiteral("i%1").arg(index), c.components[index].second);
        EXPECT_EQ(composition.maxAssemblableKits(), c.kits);
    }
    EXPECT_EQ(StockKitComposition().maxAssemblableKits(), std::nullopt);
}

TEST(StockKitComposition, LoadsComponentsWithTheirItemsAndCosts)
{
    // Item "a" has two costs: the effective one, written as text with a comma, must win over
    // unit_cost. "b" has a cost but its component has no quantity, so it adds nothing to the
    // total.
    const JsonList items { stockJson(R"({"id":"kit","name":"Kit"})"),
        stockJson(R"({"id":"a","name":"Resina","unit":"g","unit_cost":10,"effective_unit_cost":"12,3456"})"),
        stockJson(R"({"id":"b","name":"Luva","unit_cost":0.1})") };
    // The second component names an item that isn't among the loaded ones. Its nested "component"
    // object supplies the name and the cost, so the line is still listed and summed. The third
    // names no item at all.
    const JsonList components { stockJson(R"({"id":"r1","component_item_id":"a","quantity":"1,5"})"),
        stockJson(R"({"id":"r2","component":{"id":"gone","name":"Outro kit","unit_cost":3},"quantity":2})"),
        stockJson(R"({"id":"r3","quantity":1})"), stockJson(R"({"id":"r4","component_item_id":"b"})") };
    StockKitComposition composition;
    composition.load(items, QStringLiteral("kit"), components, true);
    EXPECT_EQ(composition.candidates().size(), 2) << "the kit is no candidate of itself";
    EXPECT_EQ(composition.componentIds(), (QStringList { "a", "gone", "b" })) << "a component without item is skipped";
    EXPECT_EQ(composition.quantityText("a"), u"1,5");
    EXPECT_EQ(composition.quantityText("b"), u"0");
    EXPECT_EQ(composition.nameOf("gone"), u"Outro kit");
    // 12,3456 × 1,5 + 3 × 2 + 0,1 × 0
    EXPECT_EQ(composition.totalCostMicros(), 18518400 + 6000000);
    // The stored cost still counts as the components' total while it differs by less than 10000
    // micros, which is one cent. At exactly one cent it no longer does.
    EXPECT_TRUE(composition.costFollowsComponents(24518400 + 9999));
    EXPECT_FALSE(composition.costFollowsComponents(24518400 + 10000));
    EXPECT_FALSE(StockKitComposition().costFollowsComponents(0)) << "nothing to sum";
}

TEST(StockKitComposition, SavingDeletesRemovedAndZeroedComponentsAndWritesTheRest)
{
    // The final true ties the loaded record ids r1 to r3 to this kit, which is what lets
    // saveCalls() address deletions to them.
    const JsonList items { stockJson(R"({"id":"a","name":"A"})"), stockJson(R"({"id":"b","name":"B"})"),
        stockJson(R"({"id":"c","name":"C"})"), stockJson(R"({"id":"d","name":"D"})") };
    const JsonList components { stockJson(R"({"id":"r1","component_item_id":"a","quantity":1})"),
        stockJson(R"({"id":"r2","component_item_id":"b","quantity":2})"),
        stockJson(R"({"id":"r3","component_item_id":"c","quantity":3})") };
    StockKitComposition composition;
    composition.load(items, std::nullopt, components, true);
    composition.remove("a");
    composition.setQuantityText("b", "0");
    // The zero pick leaves "b" at 0, "c" keeps the quantity it was loaded with, and "d" is new, so
    // it has no record yet.
    composition.applyPicks({ { "c", 3000 }, { "b", 0 }, { "d", 2500 } });
    using Call = StockKitCompositionCall;
    // Deletions come before writes. "c" is written although its quantity did not change, and a
    // component at 0 is deleted through its record instead of being written as 0.
    EXPECT_EQ(composition.saveCalls(),
        (QList<Call> { { Call::Kind::remove, "a", "r1" }, { Call::Kind::remove, "b", "r2" },
            { Call::Kind::write, "c", {}, 3000 }, { Call::Kind::write, "d", {}, 2500 } }));
    // These calls stand for a save that deleted two records and wrote "d" before it failed.
    // Without forgetRecord() the next saveCalls() would delete r1 and r2 again; without
    // rememberRecord() there would be no record id with which to delete "d".
    composition.forgetRecord("a");
    composition.forgetRecord("b");
    composition.rememberRecord("d", "r9");
    composition.remove("d");
    EXPECT_EQ(composition.saveCalls(),
        (QList<Call> { { Call::Kind::remove, "d", "r9" }, { Call::Kind::write, "c", {}, 3000 } }))
        << "a retry neither deletes twice nor leaves a component written by the failed attempt";

    StockKitComposition copy;
    // Loaded with false, the composition keeps the quantities but not the record ids, since those
    // belong to the source kit. Removing "a" then yields no deletion, which leaves the writes of
    // "b" and "c".
    copy.load(items, std::nullopt, components, false);
    copy.remove("a");
    EXPECT_EQ(copy.saveCalls().size(), 2) << "a duplicated kit only writes";
}

TEST(StockItemFormModel, PayloadsFollowTheModeTheKitFlagAndTheUsageType)
{
    StockItemFormInputs create;
    StockItemFormModel newItem(create);
    StockItemFormValues values = newItem.startingValues();
    EXPECT_EQ(values.unit, u"un");
    EXPECT_EQ(values.initialQuantity, u"0");
    values.name = QStringLiteral(" Luva ");
    values.category = QStringLiteral("Descartáveis");
    values.initialQuantity = QStringLiteral("2,5");
    values.lotNumber = QStringLiteral("L1");
    values.maxQuantity = QString();
    values.minQuantity = QString();
    // The cost in micros and the expiry date are passed in already parsed. The payload takes them
    // from these arguments, not from the text in the values.
    QJsonObject body = newItem.payload(values, 1234567, std::nullopt);
    EXPECT_EQ(body.value("name"), "Luva");
    EXPECT_EQ(body.value("current_quantity"), 2.5);
    EXPECT_EQ(body.value("batch_number"), "L1");
    EXPECT_FALSE(body.contains("expiry_date"));
    // An absent key would read as undefined, which differs from the null compared here. So a blank
    // maximum must be sent as an explicit null, while a blank minimum is sent as 0.
    EXPECT_EQ(body.value("max_quantity"), QJsonValue());
    EXPECT_EQ(body.value("min_quantity"), 0.0);
    EXPECT_EQ(body.value("unit_cost"), 1.234567);
    EXPECT_EQ(newItem.savedNotice(nullptr), u"Item cadastrado.");

    // The values still hold 2,5 units and lot L1, and a date is passed too. For a reusable item
    // the payload sends 0 and leaves out the lot and the expiry, whatever was typed before the
    // type changed.
    values.usageType = QStringLiteral("reusable");
    body = newItem.payload(values, 2500000, QDate(2027, 3, 5));
    EXPECT_EQ(body.value("current_quantity"), 0.0);
    EXPECT_FALSE(body.contains("batch_number") || body.contains("expiry_date"));

    StockItemFormInputs edit;
    edit.item = stockJson(R"({"id":"si1","name":"Luva","unit":"cx","usage_type":"consumable","unit_cost":3})");
    StockItemFormModel editing(edit);
    body = editing.payload(editing.startingValues(), 3000000, std::nullopt);
    // When a consumable is edited these keys are left out altogether, not sent as null. The
    // missing fields of the fixture are not the cause: the kit edited below lacks a location,
    // barcode and supplier as well, and its payload has those keys.
    for (const char* key : { "unit_cost", "location_id", "barcode", "supplier", "brand", "current_quantity" })
        EXPECT_FALSE(body.contains(QLatin1String(key))) << key;
    EXPECT_EQ(editing.title(), u"Editar item");

    StockItemFormInputs kit;
    // The unit "kit" of the stored item is enough to make it a kit, as the isKit input isn't set
    // here.
    kit.item = stockJson(R"({"id":"k1","name":"Kit","unit":"kit","unit_cost":10,"costs_hidden":true})");
    StockItemFormModel kitModel(kit);
    EXPECT_TRUE(kitModel.isKit());
    body = kitModel.payload(kitModel.startingValues(), 10000000, std::nullopt);
    EXPECT_FALSE(body.contains("unit_cost")) << "hidden costs are never sent";
    EXPECT_TRUE(body.contains("location_id") && body.contains("barcode") && body.contains("supplier"));
    EXPECT_FALSE(body.contains("usage_type") || body.contains("technical_name"));
}

TEST(StockItemFormModel, DuplicatesAndInvoiceProductsStartFromTheirSource)
{
    StockItemFormInputs duplicate;
    duplicate.duplicateOf = stockJson(
        R"({"id":"si1","name":"Luva","sku":"7","barcode":"789","usage_type":"reusable","current_quantity":9})");
    StockItemFormModel copy(duplicate);
    // A copy takes the name with a suffix, but not what identifies or counts the source: the sku,
    // the barcode and the 9 units in stock. The usage type goes back to consumable too.
    const StockItemFormValues values = copy.startingValues();
    EXPECT_EQ(copy.title(), u"Duplicar item");
    EXPECT_EQ(values.name, u"Luva (cópia)");
    EXPECT_TRUE(values.sku.isEmpty() && values.barcode.isEmpty());
    EXPECT_EQ(values.initialQuantity, u"0");
    EXPECT_EQ(values.usageType, u"consumable");
    EXPECT_FALSE(copy.showAlternateNames());

    StockItemFormInputs invoice;
    invoice.isKit = true;
    // These are values read from an invoice line. Having them overrides the isKit flag set just
    // above.
    invoice.initialValues = stockJson(R"({"technical_name":"LUVA NITRILICA","alternate_names":["LUVA NITRILICA"],)"
                                      R"("current_quantity":12,"batch_number":"L9","expiry_date":"2027-02-28"})");
    StockItemFormModel prefilled(invoice);
    const StockItemFormValues read = prefilled.startingValues();
    EXPECT_FALSE(prefilled.isKit()) << "an invoice product is never a kit";
    EXPECT_TRUE(prefilled.showAlternateNames());
    EXPECT_EQ(read.initialQuantity, u"12");
    EXPECT_EQ(read.expiry, u"28/02/2027");
    // The form shows the 12 units, the lot and the expiry it read, but the payload holds them back
    // even though the date is passed in.
    QJsonObject body = prefilled.payload(read, std::nullopt, QDate(2027, 2, 28));
    EXPECT_EQ(body.value("current_quantity"), 0.0) << "the invoice's approval enters it";
    EXPECT_FALSE(body.contains("batch_number") || body.contains("expiry_date"));
    EXPECT_EQ(body.value("alternate_names"), QJsonArray { "LUVA NITRILICA" });
}

// A new kit whose initial quantity was refused says why; one whose answer was lost never says it did not enter.
TEST(StockItemFormModel, ANewKitsInitialQuantityIsToldAsRefusedOrUnconfirmed)
{
    StockItemFormInputs kit;
    kit.isKit = true;
    const StockItemFormModel newKit(kit);
    // The failure passed to savedNotice() is that of the initial quantity, not of the kit, so each
    // notice starts by saying that the kit was stored. A refusal is quoted by its message; the
    // text inside an unconfirmed write is not shown.
    const struct
    {
        const char* what;
        std::exception_ptr failure;
        QString notice;
    } cases[] = {
        { "entered", nullptr, QStringLiteral("Kit cadastrado.") },
        { "refused", std::make_exception_ptr(PlainFailure(QStringLiteral("Estoque insuficiente."))),
            QStringLiteral("Kit cadastrado, mas a quantidade inicial não entrou: Estoque insuficiente.") },
        { "answer lost", std::make_exception_ptr(UnconfirmedWrite(QStringLiteral("no body"))),
            QStringLiteral("Kit cadastrado, mas não foi possível confirmar se a quantidade inicial entrou: a resposta "
                           "do servidor não chegou inteira. Confira o estoque do kit antes de lançá-la.") },
    };
    for (const auto& c : cases)
        EXPECT_EQ(newKit.savedNotice(c.failure), c.notice) << c.what;
}

TEST(StockItemFormModel, SaveChecksRunInOrder)
{
    StockItemFormInputs kit;
    kit.isKit = true;
    StockItemFormModel newKit(kit);
    StockItemFormValues values = newKit.startingValues();
    EXPECT_EQ(values.unit, u"kit");
    // The arguments after the values include the number of components chosen and the most kits
    // they allow. With the starting quantity 0 the empty composition is no obstacle, so the
    // missing name is what gets reported.
    EXPECT_EQ(newKit.saveCheck(values, 0, std::nullopt, std::nullopt), u"O nome do kit é obrigatório.");
    values.name = QStringLiteral("Kit");
    values.initialQuantity = QStringLiteral("3");
    EXPECT_EQ(newKit.saveCheck(values, 0, std::nullopt, std::nullopt),
        u"Escolha os insumos da composição antes de informar a quantidade inicial do kit.");
    EXPECT_EQ(newKit.saveCheck(values, 2, 2, std::nullopt),
        u"Quantidade inicial não pode passar do que os insumos permitem (máx: 2).");
    // The limit comes from assembling kits out of components. A purchased kit uses up none, so the
    // same 3 with a maximum of 2 passes.
    values.kitSource = QStringLiteral("purchase");
    EXPECT_EQ(newKit.saveCheck(values, 2, 2, std::nullopt), std::nullopt);
    EXPECT_EQ(newKit.kitMovement(values, "k9"),
        stockJson(
            R"({"item_id":"k9","type":"in","source":"purchase","quantity":3,"reason":"Quantidade inicial do kit"})"));
    values.initialQuantity = QStringLiteral("0");
    // A quantity of 0 produces no movement at all, instead of a movement of 0.
    EXPECT_EQ(newKit.kitMovement(values, "k9"), std::nullopt);

    StockItemFormModel item { StockItemFormInputs {} };
    StockItemFormValues typed = item.startingValues();
    typed.name = QStringLiteral("Luva");
    // The category is checked before the expiry. Once it is filled in, a date that is still being
    // typed and a full date that the calendar lacks, such as 31 April, get different messages.
    EXPECT_EQ(item.saveCheck(typed, 0, std::nullopt, std::nullopt), u"A categoria é obrigatória.");
    typed.category = QStringLiteral("Descartáveis");
    typed.expiry = QStringLiteral("12/1");
    EXPECT_TRUE(item.saveCheck(typed, 0, std::nullopt, std::nullopt)->startsWith(u"Data incompleta"));
    typed.expiry = QStringLiteral("31/04/2027");
    EXPECT_TRUE(item.saveCheck(typed, 0, std::nullopt, std::nullopt)->startsWith(u"Essa data não existe"));
}
