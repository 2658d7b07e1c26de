// The round trips of the stock forms not kept with the people's: exits, corrections and transfers of an item,
// a new kit and a kit's composition (see form_round_trip.h). A new form is a new entry.

#include "core/api/stock/stock_api.h"
#include "core/api/stock_register/stock_register_api.h"
#include "core/async/while_alive.h"
#include "core/state/provider_scope.h"
#include "features/stock/stock_item_form.h"
#include "features/stock/widgets/stock_kit_composition_dialog.h"
#include "features/stock/widgets/stock_kit_composition_section.h"
#include "features/stock/widgets/stock_movement_dialog.h"

#include "dev_context.h"
#include "form_round_trip.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QJsonArray>

#include <gtest/gtest.h>

namespace oravela::tests {

namespace {

// A name at the length people do type, with every kind of accent.
const QString stockLongName = QStringLiteral(
    "Maria da Conceição Araújo Gonçalves de Magalhães Brandão Ênio Müller Ñúñez Ícaro Ôtto Ãngela Üwe Ástrid");

// The no-break space U+00A0 sits between "R$" and the amount, so "899,00" gives "R$", U+00A0,
// "899,00". The comparison is by exact text: an ordinary space here looks the same and never
// matches.
QString stockMoneyShown(const char* amount) { return QStringLiteral("R$\u00A0") + QString::fromUtf8(amount); }

// ---- Movements of one item: what the stock page sends ------------------------------------------------------

QCoro::Task<> sendStockRoundTripMovement(StockMovementSubmission submission)
{
    // The submission is taken by value, so it lives in the coroutine's frame and is still there
    // after the co_await; a reference could outlive what it refers to.
    const QJsonObject payload = submission.payload;
    // Two routes leave the same form: a movement to the other clinic goes out as a typed
    // StockTransfer, every other kind as the payload just as the form built it. The transfer
    // copies four values only (unit, quantity, lot, reason), so anything else in the payload is
    // dropped on this route.
    if (submission.toClinic) {
        StockTransfer transfer;
        transfer.destinationUnitId = payload.value(u"destination_unit_id").toString();
        transfer.quantity = payload.value(u"quantity").toDouble();
        // The lot is set only when the payload holds it as text; a missing or null lot_id leaves
        // lotId at its default.
        if (payload.value(u"lot_id").isString())
            transfer.lotId = payload.value(u"lot_id").toString();
        transfer.reason = payload.value(u"reason").toString();
        // The payload is not asked for the item: this id has to stay the same as the one
        // openItemMovement opens the form with.
        const QString item = QStringLiteral("si1");
        const QJsonObject sent = co_await readProvider(stockApiProvider).sendStockToUnit(item, transfer);
        // Only the content of the answer is dropped. The co_await still makes the task end after
        // the service has answered, not when the request is sent.
        Q_UNUSED(sent);
        co_return;
    }
    const QJsonObject answer = co_await readProvider(stockApiProvider).createStockMovement(payload);
    Q_UNUSED(answer);
}

// The movement form of "Luva nitrílica M" (two lots of 9 in "Consultório 1"), as the page opens it: the
// item's lots, the clinic's stocks and places, no kind chosen yet.
void openItemMovement(const RoundTripHost& on, const QString&)
{
    // Everything the form needs is fetched to the end before it is shown, each waitForTask
    // finishing its task in turn, so the lists are complete at the first field filled. The item
    // itself comes straight from the store and is dereferenced at once: "si1" has to be there.
    StockMovementInputs inputs;
    inputs.item = *on.store.find(QStringLiteral("stock_items"), QStringLiteral("si1"));
    inputs.lots = waitForTask(readProvider(stockApiProvider).getStockLots(QStringLiteral("si1")));
    const StockRegisterApi& registers = readProvider(stockRegisterApiProvider);
    inputs.locations = waitForTask(registers.getStockLocations());
    inputs.physicalLocations = waitForTask(registers.getStockPhysicalLocations());
    inputs.units = waitForTask(registers.getStockUnits());
    // The other clinic that shares its stock with this one.
    inputs.partnerClinics = { QJsonObject { { "id", 11 }, { "name", "Unidade Jardins" }, { "shares_stock", true } } };
    // The dialog's submissions go through sendStockRoundTripMovement, so saving the form reaches
    // the service by the routes chosen there. The outcome is ignored, because the form is judged
    // by what was stored; the window is what the wait is tied to.
    whileAlive(on.window, showStockMovementDialog(on.window, std::move(inputs), sendStockRoundTripMovement),
        [](StockMovementOutcome) {});
}

// Comes first in each movement list: the form opens without a kind, and the other movement entries
// are marked revealed because they show only after the choice. The label is what is picked on
// screen, the type what is stored: "Saída" is picked and "out" expected. Two labels may share a
// type, as "Devolução" is stored as "out" too.
RoundTripField movementType(const char* label, const char* type)
{
    // The label carries accents and is read as UTF-8; the types are plain ASCII, for which Latin-1
    // is enough. Designated initializers have to follow the order in which the struct declares its
    // members, here and in every list below.
    return { .name = "stockMovementType",
        .input = RoundTripInput::select,
        .typed = QString::fromUtf8(label),
        .key = "type",
        .stored = QString::fromLatin1(type) };
}

// The second lot, as the lot lists name it (number, balance, expiry).
const RoundTripField secondLot { .name = "stockMovementLot",
    .input = RoundTripInput::select,
    .typed = "L2026002 — 9 (Val: 04/07/27)",
    .key = "lot_id",
    .stored = "lt2",
    .revealed = true };

// The reason varies and the notes are fixed, both expected back exactly as typed. A form that
// changes the reason on its way, as the return to the supplier does, cannot use this and lists its
// own.
QList<RoundTripField> movementCommonFields(const char* reason)
{
    return {
        { .name = "stockMovementReason",
            .typed = QString::fromUtf8(reason),
            .key = "reason",
            .stored = QString::fromUtf8(reason),
            .revealed = true },
        { .name = "stockMovementNotes",
            .input = RoundTripInput::textArea,
            .typed = "Conferido por Dra. Ana — caixa aberta.",
            .key = "notes",
            .stored = "Conferido por Dra. Ana — caixa aberta.",
            .revealed = true },
    };
}

// Shows the three ways a typed value differs from the stored one: the quantity is typed as text
// and stored as the number 3, the stock is picked by its name and stored as "sl2", and the patient
// is found by name and stored as the text "2".
QList<RoundTripField> stockExitFields()
{
    QList<RoundTripField> fields { movementType("Saída", "out"),
        { .name = "stockMovementLocation",
            .input = RoundTripInput::select,
            .typed = "Consultório 1",
            .key = "location_id",
            .stored = "sl2",
            .revealed = true },
        secondLot, { .name = "stockMovementQuantity", .typed = "3", .key = "quantity", .stored = 3, .revealed = true },
        { .name = "stockMovementPatient",
            .input = RoundTripInput::patient,
            .typed = "José Carlos",
            .key = "patient_id",
            .stored = "2",
            .revealed = true } };
    fields.append(movementCommonFields("Uso em restauração — Sr. José"));
    return fields;
}

// The whole of a lot out at once, with a reason as long as people type.
QList<RoundTripField> stockExitLimitFields()
{
    // Nine is the whole balance of the second lot, the most that can leave it. The item holds two
    // lots of 9, so 18 - 9 leaves 9, the new_quantity that the "stock_exit_whole_lot" entry
    // expects. Changing the quantity here means changing it there.
    return { movementType("Saída", "out"),
        { .name = "stockMovementLocation",
            .input = RoundTripInput::select,
            .typed = "Consultório 1",
            .key = "location_id",
            .stored = "sl2",
            .revealed = true },
        secondLot, { .name = "stockMovementQuantity", .typed = "9", .key = "quantity", .stored = 9, .revealed = true },
        { .name = "stockMovementReason",
            .typed = stockLongName,
            .key = "reason",
            .stored = stockLongName,
            .revealed = true },
        { .name = "stockMovementNotes",
            .input = RoundTripInput::textArea,
            .typed = "Lote inteiro descartado: embalagem úmida — ver foto no grupo; avisar o fornecedor até sexta.",
            .key = "notes",
            .stored = "Lote inteiro descartado: embalagem úmida — ver foto no grupo; avisar o fornecedor até sexta.",
            .revealed = true } };
}

// A sale to a patient: the patient is asked for, and the lot and quantity go with it.
QList<RoundTripField> stockSaleFields()
{
    // The sale has a patient field of its own, "stockMovementSalePatient" rather than the exit's
    // "stockMovementPatient", but both are stored under patient_id.
    return { movementType("Venda", "sale"),
        { .name = "stockMovementLocation",
            .input = RoundTripInput::select,
            .typed = "Consultório 1",
            .key = "location_id",
            .stored = "sl2",
            .revealed = true },
        secondLot, { .name = "stockMovementQuantity", .typed = "2", .key = "quantity", .stored = 2, .revealed = true },
        { .name = "stockMovementSalePatient",
            .input = RoundTripInput::patient,
            .typed = "José Carlos",
            .key = "patient_id",
            .stored = "2",
            .revealed = true },
        { .name = "stockMovementReason",
            .typed = "Kit de higiene levado pelo paciente",
            .key = "reason",
            .stored = "Kit de higiene levado pelo paciente",
            .revealed = true } };
}

// A return to the supplier leaves as an exit, its reason saying it was a return.
QList<RoundTripField> stockReturnFields()
{
    // The pressed choice has no key, so nothing is compared for it directly; it shows in what the
    // others store. The type comes out as "out", and the typed "Caixa violada na entrega" is
    // stored as "Devolução: Caixa violada na entrega", which is why typed and stored differ for
    // the reason.
    return { movementType("Devolução", "out"),
        { .name = "stockMovementReturn-out", .input = RoundTripInput::press, .revealed = true },
        { .name = "stockMovementLocation",
            .input = RoundTripInput::select,
            .typed = "Consultório 1",
            .key = "location_id",
            .stored = "sl2",
            .revealed = true },
        secondLot, { .name = "stockMovementQuantity", .typed = "1", .key = "quantity", .stored = 1, .revealed = true },
        { .name = "stockMovementReason",
            .typed = "Caixa violada na entrega",
            .key = "reason",
            .stored = "Devolução: Caixa violada na entrega",
            .revealed = true } };
}

// A correction of one lot: "Acrescentar", and the lot's difference what is sent.
QList<RoundTripField> stockAdjustmentFields()
{
    // The button carries the expected lot_delta although it holds no number: the 2.5 comes from
    // the quantity filled later in the list, and the button gives it its direction. An increase is
    // stored as a positive difference, next to the plain quantity. The decimal mark is typed as a
    // comma, "2,5", and stored as the number 2.5.
    QList<RoundTripField> fields { movementType("Correção", "adjustment"),
        { .name = "stockMovementAdjust-increase",
            .input = RoundTripInput::press,
            .key = "lot_delta",
            .stored = 2.5,
            .revealed = true },
        { .name = "stockMovementLocation",
            .input = RoundTripInput::select,
            .typed = "Consultório 1",
            .key = "location_id",
            .stored = "sl2",
            .revealed = true },
        secondLot,
        { .name = "stockMovementQuantity", .typed = "2,5", .key = "quantity", .stored = 2.5, .revealed = true } };
    fields.append(movementCommonFields("Contagem do inventário de dezembro"));
    return fields;
}

// Part of a lot to another stock of the clinic and a place there; the origin is the item's own stock.
QList<RoundTripField> stockTransferFields()
{
    // No origin is filled in: the "stock_transfer" entry expects location_id "sl2" as something
    // the form brings from its opening. The destination stands before the place, which is one of
    // that stock's.
    QList<RoundTripField> fields { movementType("Transferência", "transfer"), secondLot,
        { .name = "stockMovementDestination",
            .input = RoundTripInput::select,
            .typed = "Almoxarifado",
            .key = "destination_location_id",
            .stored = "sl1",
            .revealed = true },
        { .name = "stockMovementDestinationPlace",
            .input = RoundTripInput::select,
            .typed = "Prateleira A",
            .key = "destination_physical_location_id",
            .stored = "sp1",
            .revealed = true },
        { .name = "stockMovementQuantity", .typed = "4", .key = "quantity", .stored = 4, .revealed = true } };
    fields.append(movementCommonFields("Reposição do almoxarifado"));
    return fields;
}

// Part of a lot sent to the other clinic: the clinic and the lot, no stock or place of this one.
QList<RoundTripField> stockSendToClinicFields()
{
    // The clinic is handed to the form with the number 11 as its id but must leave as the text
    // "11": sendStockRoundTripMovement reads it with toString(), which gives an empty text for a
    // JSON number. The notes are not listed because the transfer it builds does not carry them.
    return { movementType("Transferência", "transfer"),
        { .name = "stockMovementToClinic", .input = RoundTripInput::press, .revealed = true },
        { .name = "stockMovementClinic",
            .input = RoundTripInput::select,
            .typed = "Unidade Jardins",
            .key = "destination_unit_id",
            .stored = "11",
            .revealed = true },
        secondLot, { .name = "stockMovementQuantity", .typed = "4", .key = "quantity", .stored = 4, .revealed = true },
        { .name = "stockMovementReason",
            .typed = "Empréstimo para a Unidade Jardins — devolução em janeiro",
            .key = "reason",
            .stored = "Empréstimo para a Unidade Jardins — devolução em janeiro",
            .revealed = true } };
}

// ---- A kit: the item form as a kit, new or stored ----------------------------------------------------------

void openNewStockKit(const RoundTripHost& on, const QString& id)
{
    // Serves both halves of the round trip: without an id the form opens blank for a new kit, with
    // one it opens on that stored record. The isKit mark is set in both cases.
    const StockRegisterApi& registers = readProvider(stockRegisterApiProvider);
    StockItemFormInputs inputs;
    inputs.isKit = true;
    inputs.categories = waitForTask(registers.getStockCategories());
    inputs.units = waitForTask(registers.getStockUnits());
    inputs.locations = waitForTask(registers.getStockLocations());
    inputs.physicalLocations = waitForTask(registers.getStockPhysicalLocations());
    // An empty id leaves the item unset, which is how the form is told that the kit is new. The
    // result of find is handed over as it is, not dereferenced as in openItemMovement.
    if (!id.isEmpty())
        inputs.item = on.store.find(QStringLiteral("stock_items"), id);
    whileAlive(on.window, showStockItemFormDialog(on.window, std::move(inputs)), [](bool) {});
}

// A stored kit saves once its composition has come, as a user sees its components listed first.
bool newStockKitSettled(QWidget* form)
{
    // The section is looked up by its type anywhere below the form. A form without one has nothing
    // to wait for and counts as settled at once; with one, every status other than ready keeps the
    // save waiting.
    const auto* section = form->findChild<StockKitCompositionSection*>();
    return !section || section->status() == StockKitCompositionSection::Status::ready;
}

QList<RoundTripField> newStockKitFields()
{
    // Each entry has an ordinary value to type and, but for the category, an unusual one already
    // stored that must show correctly. The price is typed in centavos, so "89900" becomes 899.00
    // and reads "R$ 899,00". A null price shows as an empty field, while a minimum of 0 shows as
    // "0": nothing set and zero must not be mixed up. The unusual notes keep their blank line.
    return {
        { .name = "stockItemName",
            .typed = "Kit clareamento Ômega",
            .key = "name",
            .stored = "Kit clareamento Ômega",
            .unusual = stockLongName,
            .unusualShown = stockLongName },
        { .name = "stockItemSalePrice",
            .typed = "89900",
            .key = "sale_price",
            .stored = 899.0,
            .shown = stockMoneyShown("899,00"),
            .unusual = QJsonValue(QJsonValue::Null),
            .unusualShown = "" },
        { .name = "stockItemMinQuantity",
            .typed = "3",
            .key = "min_quantity",
            .stored = 3,
            .unusual = 0,
            .unusualShown = "0" },
        { .name = "stockItemCategory",
            .input = RoundTripInput::select,
            .typed = "Anestésicos",
            .key = "category",
            .stored = "Anestésicos" },
        { .name = "stockItemNotes",
            .input = RoundTripInput::textArea,
            .typed = "Montar na véspera.",
            .key = "notes",
            .stored = "Montar na véspera.",
            .unusual = "Montar na véspera.\n\nConferir validade — gel e seringa.",
            .unusualShown = "Montar na véspera.\n\nConferir validade — gel e seringa." },
    };
}

// "Alterar composição" of "Kit restauração" (one each of resin, acid and adhesive), over every item.
void openKitComposition(const RoundTripHost& on, const QString&)
{
    // The dialog takes two lists: the items that may be added, here all of the store's with
    // nothing filtered out, and the components the kit has now. The second is fetched to the end
    // first, so the quantities are already there when the dialog shows.
    const StockApi& api = readProvider(stockApiProvider);
    JsonList candidates;
    for (const QJsonValue& item : on.store.all(QStringLiteral("stock_items")))
        candidates.append(item.toObject());
    const JsonList components = waitForTask(api.getStockKitComponents(QStringLiteral("si12")));
    whileAlive(on.window, showStockKitCompositionDialog(on.window, QStringLiteral("si12"), candidates, components),
        [](bool) {});
}

QList<RoundTripField> kitCompositionFields()
{
    // The field's name ends in the id of the component's item, "si3", while the record compared is
    // the one the table names, "kc1"; the two have to speak of the same component. The unusual
    // 0.0625 needs all four decimals: cut to two it would read "0,06", and saving it untouched
    // would change the kit.
    return {
        { .name = "stockKitQuantity-si3",
            .typed = "2,5",
            .key = "quantity",
            .stored = 2.5,
            // A fraction of a unit per kit, to the ten-thousandth the kit's entries read.
            .unusual = 0.0625,
            .unusualShown = "0,0625" },
    };
}

// Built at start-up, when the field functions run and read stockLongName and secondLot: those
// constants have to stay above it in this file, as they are initialized in order of appearance.
// The openers are only pointers here, so no provider is read before a test runs. The
// storedFromOpening values are those no field types: the return of 1 unit leaves 18 - 1 = 17, and
// "location_id" of the transfer is the item's own stock. Movements are marked createsOnly, as a
// stored movement is not opened again for editing.
const RoundTripForm stockRoundTripForms[] = {
    { .name = "stock_exit",
        .collection = "stock_movements",
        .open = openItemMovement,
        .formName = "stockMovementDialog",
        .saveButton = "stockMovementSubmit",
        .createsOnly = true,
        .storedFromOpening = { { "item_id", "si1" } },
        .fields = stockExitFields() },
    { .name = "stock_exit_whole_lot",
        .collection = "stock_movements",
        .open = openItemMovement,
        .formName = "stockMovementDialog",
        .saveButton = "stockMovementSubmit",
        .createsOnly = true,
        .storedFromOpening = { { "item_id", "si1" }, { "new_quantity", 9 } },
        .fields = stockExitLimitFields() },
    { .name = "stock_sale",
        .collection = "stock_movements",
        .open = openItemMovement,
        .formName = "stockMovementDialog",
        .saveButton = "stockMovementSubmit",
        .createsOnly = true,
        .storedFromOpening = { { "item_id", "si1" } },
        .fields = stockSaleFields() },
    { .name = "stock_return_to_supplier",
        .collection = "stock_movements",
        .open = openItemMovement,
        .formName = "stockMovementDialog",
        .saveButton = "stockMovementSubmit",
        .createsOnly = true,
        .storedFromOpening = { { "item_id", "si1" }, { "new_quantity", 17 } },
        .fields = stockReturnFields() },
    { .name = "stock_adjustment",
        .collection = "stock_movements",
        .open = openItemMovement,
        .formName = "stockMovementDialog",
        .saveButton = "stockMovementSubmit",
        .createsOnly = true,
        .storedFromOpening = { { "item_id", "si1" } },
        .fields = stockAdjustmentFields() },
    { .name = "stock_transfer",
        .collection = "stock_movements",
        .open = openItemMovement,
        .formName = "stockMovementDialog",
        .saveButton = "stockMovementSubmit",
        .createsOnly = true,
        .storedFromOpening = { { "item_id", "si1" }, { "location_id", "sl2" } },
        .fields = stockTransferFields() },
    { .name = "stock_send_to_clinic",
        .collection = "stock_movements",
        .open = openItemMovement,
        .formName = "stockMovementDialog",
        .saveButton = "stockMovementSubmit",
        .createsOnly = true,
        .storedFromOpening = { { "item_id", "si1" }, { "destination_unit.name", "Unidade Jardins" } },
        .fields = stockSendToClinicFields() },
    { .name = "stock_kit_new",
        .collection = "stock_items",
        .open = openNewStockKit,
        .formName = "stockItemFormDialog",
        .saveButton = "stockItemSave",
        .storedFromOpening = { { "unit", "kit" } },
        .fields = newStockKitFields(),
        .settled = newStockKitSettled },
    // Every save writes each component again (one upsert each): only the one edited is compared here.
    { .name = "stock_kit_composition",
        .collection = "stock_kit_components",
        .recordId = "kc1",
        .open = openKitComposition,
        .formName = "stockKitCompositionDialog",
        .saveButton = "stockKitCompositionSave",
        .fields = kitCompositionFields(),
        .writesOthers = true },
};

// Nothing to add in the body: the base fixture brings checkRoundTrip, and WithParamInterface
// brings GetParam to a fixture that was not written with a parameter.
class StockFormRoundTrips : public FormRoundTripTest, public ::testing::WithParamInterface<RoundTripForm>
{
};

} // namespace

// One body for every form, run once for each entry of the table with a fresh fixture, so the forms
// do not see each other's records.
TEST_P(StockFormRoundTrips, StoresWhatWasTypedAndKeepsItUntouched) { checkRoundTrip(GetParam()); }

// The entry's name becomes the end of the test's name, as in
// "StockForms/StockFormRoundTrips.StoresWhatWasTypedAndKeepsItUntouched/stock_sale". GoogleTest
// therefore wants it unique in the table and made of letters, digits and underscores only; a space
// or a hyphen is refused.
INSTANTIATE_TEST_SUITE_P(StockForms, StockFormRoundTrips, ::testing::ValuesIn(stockRoundTripForms),
    [](const ::testing::TestParamInfo<RoundTripForm>& info) { return std::string(info.param.name); });

} // namespace oravela::tests
