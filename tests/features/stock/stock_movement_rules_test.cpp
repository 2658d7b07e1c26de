// The widget-free movement rules: the types a record is offered, what is available to take, the balance no
// lot accounts for, the checks of a submission and the map each kind of movement sends, kit assembly
// counts and the lot label.

#include "features/stock/models/stock_movement_state.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace oravela;

namespace {

// Malformed text, or text that is not an object, gives an empty object instead of a failure, so a
// typo in a literal shows up later as a mismatch in an expectation.
QJsonObject movementJson(const char* text) { return QJsonDocument::fromJson(QByteArray(text)).object(); }

// Entries that are not objects become empty objects, because toObject() falls back to one, so the
// list keeps the length of the array.
JsonList movementList(const char* text)
{
    JsonList list;
    // array() returns by value and the loop holds on to that array, so the temporary document may
    // go before the first pass.
    for (const QJsonValue& value : QJsonDocument::fromJson(QByteArray(text)).array())
        list.append(value.toObject());
    return list;
}

// An item of 10 whose lots hold 8: "A1" 5 and "B2" 3 in stock sl1, a lot at 0 in sl2.
StockMovementInputs movementItemInputs(
    const char* item = R"({"id":"si1","name":"Luva","unit":"cx","current_quantity":10,
        "location_id":"sl1","barcode":"789"})")
{
    // Many expectations below rest on these numbers: a total of 10 less lots of 5, 3 and 0 leaves
    // 2 that belong to no lot. Changing a quantity here shifts the expected balances, limits and
    // target totals.
    StockMovementInputs inputs;
    inputs.item = movementJson(item);
    // The second lot gives its quantity as text with a decimal comma, "3,000", which must read as
    // 3 and not 3000. Its batch number is blank, so messages have to name it another way, and it
    // is the one lot here that lies in a place.
    inputs.lots = movementList(R"([{"id":"l1","batch_number":"A1","quantity":5,"location_id":"sl1","barcode":"111"},
        {"id":"l2","batch_number":" ","quantity":"3,000","location_id":"sl1","physical_location_id":"p1"},
        {"id":"l3","batch_number":"Z","quantity":0,"location_id":"sl2"}])");
    inputs.locations = movementList(R"([{"id":"sl1","name":"Almoxarifado"},{"id":"sl2","name":"Consultório"}])");
    // "p1" belongs to "sl1" and "p2" to "sl2", while "p0" names no stock and so counts as shared.
    inputs.physicalLocations = movementList(R"([{"id":"p1","name":"Gaveta","location_id":"sl1"},
        {"id":"p0","name":"Bancada"},{"id":"p2","name":"Armário","location_id":"sl2"}])");
    // The unit's full name turns up in the message about a missing entry value, "Informe o valor
    // por caixa."
    inputs.units = movementList(R"([{"abbreviation":"cx","name":"Caixa"}])");
    return inputs;
}

// The inputs come by value, so a test can go on changing its own copy and build another state from
// it. The reason is padded with spaces on purpose: the payloads below expect it trimmed.
StockMovementState movementStateWith(StockMovementInputs inputs, const QString& type, const QString& quantity)
{
    StockMovementState state(std::move(inputs));
    state.chooseType(type);
    state.fields().quantity = quantity;
    state.fields().reason = QStringLiteral(" Conferência ");
    return state;
}

} // namespace

TEST(StockMovementRulesTest, TypesOfferedFollowTheSetsOfAKit)
{
    struct Case
    {
        const char* name;
        const char* item;
        const char* lots;
        QStringList types;
    };
    // QStringList compares element by element, so this fixes the order in which the types are
    // offered as well as which ones are.
    const QStringList all { "in", "adjustment", "out", "sale", "transfer", "return", "expiry" };
    // A kit is recognised by "is_kit" or by the unit "kit", and the cases use both. A set at
    // quantity 0 counts as no set, which drops both "transfer" and "expiry"; a set with stock but
    // no date drops "expiry" alone.
    const Case cases[] {
        { "an item, even without lots", R"({"id":"i"})", "[]", all },
        { "a kit without sets with stock", R"({"id":"k","is_kit":true})", R"([{"id":"s","quantity":0}])",
            { "in", "adjustment", "out", "sale", "return" } },
        { "a kit whose sets lack an expiry", R"({"id":"k","unit":"kit"})", R"([{"id":"s","quantity":1}])",
            { "in", "adjustment", "out", "sale", "transfer", "return" } },
        { "a kit with a dated set", R"({"id":"k","unit":"kit"})",
            R"([{"id":"s","quantity":1,"expiry_date":"2027-01-01"}])", all },
    };
    for (const Case& c : cases) {
        StockMovementInputs inputs;
        inputs.item = movementJson(c.item);
        inputs.lots = movementList(c.lots);
        EXPECT_EQ(StockMovementState(inputs).availableTypes(), c.types) << c.name;
    }
}

TEST(StockMovementRulesTest, UntrackedBalanceShowsOnlyForACorrectionFromOneThousandth)
{
    struct Case
    {
        const char* total;
        // Counted in thousandths: total minus the sum of the lots, so 10 − 8 is 2000 and 6 − 8 is
        // −2000. A negative value means the lots hold more than the total.
        qint64 untracked;
        bool fixable;
    };
    // The lots hold 8.
    const Case cases[] { { "10", 2000, true }, { "12", 4000, true }, { "6", -2000, true }, { "8.001", 1, true },
        { "\"8,0004\"", 0, false }, { "7.9999", 0, false } };
    for (const Case& c : cases) {
        // The total is pasted in as raw JSON, so a case can be a number or a quoted text with a
        // comma. Both 8,0004 and 7.9999 round to 8000 thousandths and leave no difference, while
        // 8.001 leaves 1.
        const QByteArray item = QByteArray(R"({"id":"i","current_quantity":)") + c.total + "}";
        StockMovementState state(movementItemInputs(item.constData()));
        state.chooseType(QStringLiteral("adjustment"));
        EXPECT_EQ(state.untrackedQuantity(), c.untracked) << c.total;
        EXPECT_EQ(state.canFixUntracked(), c.fixable) << c.total;
        state.chooseType(QStringLiteral("out"));
        EXPECT_FALSE(state.canFixUntracked()) << "only a correction fixes it";
    }
    // Here the whole total lies outside any lot, yet there is nothing to reconcile it with, so no
    // fix is offered.
    StockMovementInputs noLots = movementItemInputs();
    noLots.lots.clear();
    StockMovementState state(noLots);
    state.chooseType(QStringLiteral("adjustment"));
    EXPECT_FALSE(state.canFixUntracked()) << "an item without lots";
}

TEST(StockMovementRulesTest, AvailableQuantityFollowsTheChosenLotAndTheButtonFollowsIt)
{
    // 6 sits between lot "l1" with 5 and the item's total of 10, so choosing the lot is what turns
    // a valid exit into a refused one.
    StockMovementState state = movementStateWith(movementItemInputs(), QStringLiteral("out"), QStringLiteral("6"));
    EXPECT_EQ(state.availableQuantity(), 10000) << "no lot: the item's total";
    EXPECT_TRUE(state.canSubmit());
    state.fields().lotId = QStringLiteral("l1");
    EXPECT_EQ(state.availableQuantity(), 5000);
    EXPECT_FALSE(state.canSubmit()) << "an exit above the lot";
    EXPECT_EQ(state.submit().error, u"Quantidade acima do disponível (5).");
    state.chooseType(QStringLiteral("adjustment"));
    // The lot is set again after the change of type, so the checks below don't depend on whether
    // chooseType() keeps it.
    state.fields().adjustDirection = QStringLiteral("decrease");
    state.fields().lotId = QStringLiteral("l1");
    // canSubmit() and submit() differ here: the same excess that disables an exit leaves the
    // button enabled for a correction, and submit() is the one that reports it.
    EXPECT_TRUE(state.canSubmit()) << "a decreasing correction is refused by the submission only";
    EXPECT_EQ(state.submit().error, u"Quantidade acima do disponível (5).");
    // This id stands for the balance outside the lots rather than for a real lot, so what is
    // available is 10 − 8 = 2.
    state.fields().lotId = stockUntrackedLotId;
    EXPECT_EQ(state.availableQuantity(), 2000);

    // With a total of 6 against lots of 8 the untracked balance is −2. Availability stops at 0,
    // and the error states the 2 as a surplus and names the lots that still have stock: "l3", at
    // 0, is left out and the blank batch reads "sem número".
    StockMovementState surplus = movementStateWith(
        movementItemInputs(R"({"id":"i","current_quantity":6})"), QStringLiteral("adjustment"), QStringLiteral("1"));
    surplus.fields().adjustDirection = QStringLiteral("decrease");
    surplus.fields().lotId = stockUntrackedLotId;
    EXPECT_EQ(surplus.availableQuantity(), 0);
    EXPECT_EQ(surplus.submit().error,
        u"Fora de lote não tem saldo para diminuir: os lotes somam 2 a mais que o total. Para tirar, escolha o lote "
        u"de onde saiu (A1, sem número).");
}

TEST(StockMovementRulesTest, SelectableLotsAndPlacesFollowTheChosenStockAndPlace)
{
    StockMovementState state = movementStateWith(movementItemInputs(), QStringLiteral("out"), QStringLiteral("1"));
    // "l1" and "l2" are both in "sl1", but only "l2" lies in "p1", so choosing the place narrows
    // the list from two to one.
    state.chooseOriginLocation(QStringLiteral("sl1"));
    EXPECT_EQ(state.selectableLots().size(), 2);
    state.chooseOriginPlace(QStringLiteral("p1"));
    ASSERT_EQ(state.selectableLots().size(), 1);
    EXPECT_EQ(state.selectableLots().first().value(u"id").toString(), u"l2");
    state.fields().lotId = QStringLiteral("l2");
    // Changing the stock must drop the place and the lot chosen under the old one, or the movement
    // would pair "sl2" with a lot that lies in "sl1".
    state.chooseOriginLocation(QStringLiteral("sl2"));
    EXPECT_FALSE(state.fields().physicalLocationId.has_value());
    EXPECT_FALSE(state.fields().lotId.has_value());
    EXPECT_TRUE(state.selectableLots().isEmpty()) << "the lot at 0 is not offered";
    QStringList places;
    for (const QJsonObject& place : state.placesOf(QStringLiteral("sl2")))
        places.append(place.value(u"id").toString());
    EXPECT_EQ(places, (QStringList { "p0", "p2" })) << "shared places stand under every stock";
    // Without a stock only the shared "p0" remains, since the other two places each belong to one.
    EXPECT_EQ(state.placesOf(std::nullopt).size(), 1);
}

TEST(StockMovementRulesTest, APlaceItsStockDoesNotOfferIsShownAsNoneAndNotSent)
{
    // "p2" belongs to the other stock: the place select shows "—", so the lots are not narrowed and no place
    // goes with the movement.
    StockMovementInputs inputs = movementItemInputs();
    inputs.initialLocationId = QStringLiteral("sl1");
    inputs.initialPhysicalLocationId = QStringLiteral("p2");
    // The state starts with "sl1" and "p2", a pair that does not match. If the hidden place still
    // filtered, neither lot would be selectable, as no lot lies in "p2".
    StockMovementState exit = movementStateWith(inputs, QStringLiteral("out"), QStringLiteral("1"));
    EXPECT_FALSE(exit.shownPlace(StockMovementState::MovementEnd::origin).has_value());
    EXPECT_EQ(exit.selectableLots().size(), 2);
    exit.fields().lotId = QStringLiteral("l1");
    const StockMovementSubmission sent = exit.submit();
    // The streamed message is evaluated only when the assertion fails, which is when the error
    // holds a value to dereference.
    ASSERT_FALSE(sent.error) << sent.error->toStdString();
    EXPECT_EQ(sent.payload.value(u"location_id").toString(), u"sl1");
    EXPECT_FALSE(sent.payload.contains(u"physical_location_id"));

    StockMovementState transfer = movementStateWith(inputs, QStringLiteral("transfer"), QStringLiteral("1"));
    transfer.fields().lotId = QStringLiteral("l1");
    transfer.chooseDestinationLocation(QStringLiteral("sl2"));
    // The place is written straight into the field, so submit() itself has to notice that "p1"
    // belongs to "sl1" and not to the destination "sl2", and leave it out.
    transfer.fields().destinationPhysicalLocationId = QStringLiteral("p1");
    const StockMovementSubmission moved = transfer.submit();
    ASSERT_FALSE(moved.error) << moved.error->toStdString();
    EXPECT_FALSE(moved.payload.contains(u"destination_physical_location_id"));

    // This is "l2", which lies in "p1". With the list of places emptied nothing could offer "p1",
    // and the initial place is still "p2", so the value shown can only come from the lot.
    inputs.lot = inputs.lots.at(1);
    inputs.physicalLocations.clear();
    StockMovementState fixed = movementStateWith(inputs, QStringLiteral("out"), QStringLiteral("1"));
    EXPECT_EQ(fixed.shownPlace(StockMovementState::MovementEnd::origin), u"p1")
        << "a fixed lot moves from where it lies";
}

TEST(StockMovementRulesTest, EachKindOfMovementSendsItsKeys)
{
    struct Case
    {
        const char* name;
        // Runs on a state that already has its quantity, reason and origin stock, and can override
        // any of them.
        std::function<void(StockMovementState&)> fill;
        const char* payload;
    };
    // Builds the fill step shared by both entry cases. The returned lambda copies the two
    // pointers, which is enough because they point to string literals.
    const auto entry = [](const char* batch, const char* cost) {
        return [batch, cost](StockMovementState& s) {
            s.chooseType(QStringLiteral("in"));
            s.chooseEntryLocation(QStringLiteral("sl1"));
            s.fields().physicalLocationId = QStringLiteral("p1");
            // Typed text such as "Novo lote 123" is sent as the bare batch "123".
            s.fields().batch = QString::fromUtf8(batch);
            s.fields().cost = QString::fromUtf8(cost);
            s.fields().supplier = QStringLiteral(" Dental Sul ");
            // A two-digit year is accepted: 28/02/27 is sent as 2027-02-28.
            s.fields().expiry = QStringLiteral("28/02/27");
            s.fields().barcode = QStringLiteral(" 123 ");
        };
    };
    const Case cases[] {
        { "an entry with a new lot", entry("Novo lote 123", "1.234,5"),
            R"({"item_id":"si1","type":"in","quantity":2.5,"reason":"Conferência","location_id":"sl1",
            "physical_location_id":"p1","batch_number":"123","unit_cost":1234.5,"expiry_date":"2027-02-28",
            "supplier":"Dental Sul","barcode":"123"})" },
        { "an entry into an existing lot",
            [entry](StockMovementState& s) {
                // In a cost a dot groups thousands, so "1.234" is sent as 1234, and "1.234,5" in
                // the case above as 1234.5. The batch is empty here because the lot's id goes in
                // its place.
                entry("", "1.234")(s);
                s.fields().lotId = QStringLiteral("l1");
            },
            R"({"item_id":"si1","type":"in","quantity":2.5,"reason":"Conferência","lot_id":"l1","location_id":"sl1",
            "physical_location_id":"p1","unit_cost":1234,"expiry_date":"2027-02-28","supplier":"Dental Sul",
            "barcode":"123"})" },
        { "a return to the supplier",
            [](StockMovementState& s) {
                // A return is not sent as a type of its own: towards the supplier it goes as
                // "out", and the prefix "Devolução: " on the reason is what still marks it as a
                // return.
                s.chooseType(QStringLiteral("return"));
                s.fields().returnDirection = QStringLiteral("out");
                s.fields().lotId = QStringLiteral("l1");
            },
            R"({"item_id":"si1","type":"out","quantity":2.5,"reason":"Devolução: Conferência","lot_id":"l1",
            "location_id":"sl1"})" },
        { "a correction on a lot",
            [](StockMovementState& s) {
                // The quantity stays positive and the direction travels in the sign of
                // "lot_delta", −2.5 for a decrease.
                s.chooseType(QStringLiteral("adjustment"));
                s.fields().adjustDirection = QStringLiteral("decrease");
                s.fields().lotId = QStringLiteral("l1");
            },
            R"({"item_id":"si1","type":"adjustment","quantity":2.5,"reason":"Conferência","lot_id":"l1",
            "location_id":"sl1","lot_delta":-2.5})" },
        { "a correction out of lot",
            [](StockMovementState& s) {
                // Without a real lot there is no "lot_id" and no delta: the correction is sent as
                // the new total of the item, 10 + 2.5 = 12.5.
                s.chooseType(QStringLiteral("adjustment"));
                s.fields().adjustDirection = QStringLiteral("increase");
                s.fields().lotId = stockUntrackedLotId;
            },
            R"({"item_id":"si1","type":"adjustment","quantity":2.5,"reason":"Conferência","location_id":"sl1",
            "target_quantity":12.5})" },
        { "a transfer to another place of the same stock",
            [](StockMovementState& s) {
                // Origin and destination share the stock "sl1", which is accepted because "l1"
                // lies in no place and the destination names "p1". Notes of spaces alone are left
                // out of the payload.
                s.chooseType(QStringLiteral("transfer"));
                s.fields().lotId = QStringLiteral("l1");
                s.fields().destinationLocationId = QStringLiteral("sl1");
                s.fields().destinationPhysicalLocationId = QStringLiteral("p1");
                s.fields().notes = QStringLiteral("  ");
            },
            R"({"item_id":"si1","type":"transfer","quantity":2.5,"reason":"Conferência","lot_id":"l1",
            "location_id":"sl1","destination_location_id":"sl1","destination_physical_location_id":"p1"})" },
        { "a sale",
            [](StockMovementState& s) {
                s.chooseType(QStringLiteral("sale"));
                s.fields().lotId = QStringLiteral("l1");
                s.fields().patientId = QStringLiteral("7");
                s.fields().notes = QStringLiteral(" levou ");
            },
            R"({"item_id":"si1","type":"sale","quantity":2.5,"reason":"Conferência","lot_id":"l1","location_id":"sl1",
            "notes":"levou","patient_id":"7"})" },
    };
    for (const Case& c : cases) {
        StockMovementState state(movementItemInputs());
        // Set before the fill step, which then chooses the type, so every case also needs
        // chooseType() to keep the quantity and the reason. The comma is decimal: "2,5" is sent as
        // 2.5.
        state.fields().quantity = QStringLiteral("2,5");
        state.fields().reason = QStringLiteral(" Conferência ");
        state.chooseOriginLocation(QStringLiteral("sl1"));
        c.fill(state);
        const StockMovementSubmission submission = state.submit();
        ASSERT_FALSE(submission.error) << c.name << ": " << submission.error->toStdString();
        // Whole objects are compared, so an extra key fails the case just like a missing or wrong
        // one; the order of the keys does not matter.
        EXPECT_EQ(submission.payload, movementJson(c.payload)) << c.name;
    }
}

TEST(StockMovementRulesTest, ACorrectionWithoutALotSendsTheNewTotalNeverBelowZero)
{
    struct Case
    {
        const char* total;
        const char* direction;
        const char* quantity;
        // Empty for the case that expects an error, since nothing is sent then.
        std::optional<double> target;
        const char* error;
    };
    // The results are 8 + 2 = 10 and 2 − 2 = 0, while −5 + 2 = −3 is raised to 0. Taking 3 from 2
    // is refused instead of being cut to 0.
    const Case cases[] { { "8", "increase", "2", 10, nullptr }, { "2", "decrease", "2", 0, nullptr },
        { "2", "decrease", "3", std::nullopt, "Quantidade acima do disponível (2)." },
        { "-5", "increase", "2", 0, nullptr } };
    for (const Case& c : cases) {
        const QByteArray item = QByteArray(R"({"id":"i","current_quantity":)") + c.total + "}";
        StockMovementInputs inputs = movementItemInputs(item.constData());
        inputs.lots.clear();
        StockMovementState state
            = movementStateWith(inputs, QStringLiteral("adjustment"), QString::fromUtf8(c.quantity));
        state.fields().adjustDirection = QString::fromUtf8(c.direction);
        const StockMovementSubmission submission = state.submit();
        if (c.error) {
            EXPECT_EQ(submission.error, QString::fromUtf8(c.error)) << c.total;
            // Skips the checks below, which dereference a target this case does not have.
            continue;
        }
        EXPECT_EQ(submission.payload.value(u"target_quantity"), QJsonValue(*c.target)) << c.total;
        EXPECT_FALSE(submission.payload.contains(u"lot_delta"));
        // The projection is in thousandths, so a target of 10 is compared as 10000.
        EXPECT_EQ(state.projectedQuantity(), qint64(*c.target * 1000)) << "the panel shows the total sent";
    }
}

TEST(StockMovementRulesTest, SubmissionChecksRunInOrderAndStopAtTheFirst)
{
    struct Case
    {
        const char* name;
        std::function<void(StockMovementState&)> fill;
        const char* error;
    };
    // Each case starts from an exit of 1 with no stock or lot chosen, so several also break later
    // rules: the one without quantity has no lot either. The message expected is that of the first
    // rule broken. In a quantity "1.500" is refused, unlike the grouped dot of a cost.
    const Case cases[] {
        { "no quantity", [](StockMovementState& s) { s.fields().quantity = QStringLiteral("1.500"); },
            "Informe uma quantidade válida." },
        { "no reason", [](StockMovementState& s) { s.fields().reason = QStringLiteral("  "); },
            "Informe o motivo da movimentação." },
        { "a sale without patient", [](StockMovementState& s) { s.chooseType(QStringLiteral("sale")); },
            "Escolha o paciente que levou o item." },
        { "an exit without its lot", [](StockMovementState& s) { s.chooseOriginLocation(QStringLiteral("sl1")); },
            "Escolha o lote da movimentação." },
        { "an entry with a date that does not exist",
            [](StockMovementState& s) {
                s.chooseType(QStringLiteral("in"));
                // Stock, supplier and value are missing too, so this also shows that the date is
                // checked before them. The next cases fill those in one at a time to reach the
                // following check.
                s.fields().expiry = QStringLiteral("31/02/2026");
            },
            "Essa data não existe: confira o dia e o mês." },
        { "an entry without stock", [](StockMovementState& s) { s.chooseType(QStringLiteral("in")); },
            "Informe o estoque de destino da entrada." },
        { "an entry without supplier",
            [](StockMovementState& s) {
                s.chooseType(QStringLiteral("in"));
                s.chooseEntryLocation(QStringLiteral("sl1"));
            },
            "Informe o fornecedor da entrada." },
        { "an entry without value",
            [](StockMovementState& s) {
                s.chooseType(QStringLiteral("in"));
                s.chooseEntryLocation(QStringLiteral("sl1"));
                s.fields().supplier = QStringLiteral("X");
            },
            "Informe o valor por caixa." },
        { "an entry whose value is no amount",
            [](StockMovementState& s) {
                s.chooseType(QStringLiteral("in"));
                s.chooseEntryLocation(QStringLiteral("sl1"));
                s.fields().supplier = QStringLiteral("X");
                // A value that is present but unreadable gets its own message, distinct from the
                // one for an empty value.
                s.fields().cost = QStringLiteral("1.2.3");
            },
            "Valor inválido: use vírgula para os centavos, como 1.234,50." },
        { "a transfer to the same place",
            [](StockMovementState& s) {
                s.chooseType(QStringLiteral("transfer"));
                // "l1" lies in "sl1" without a place, and the destination is "sl1" without a
                // place, so nothing would move.
                s.fields().lotId = QStringLiteral("l1");
                s.fields().destinationLocationId = QStringLiteral("sl1");
            },
            "Origem e destino são o mesmo lugar." },
        { "a sending without clinic",
            [](StockMovementState& s) {
                s.chooseType(QStringLiteral("transfer"));
                // No lot is chosen either, but a sending asks for the clinic first.
                s.fields().sendToClinic = true;
            },
            "Escolha a clínica que vai receber." },
    };
    for (const Case& c : cases) {
        // A fresh state for each case, so no field set by one case reaches the next.
        StockMovementState state = movementStateWith(movementItemInputs(), QStringLiteral("out"), QStringLiteral("1"));
        c.fill(state);
        EXPECT_EQ(state.submit().error, QString::fromUtf8(c.error)) << c.name;
    }
}

TEST(StockMovementRulesTest, AnExpiryLeftWrongInAnEntryDoesNotStopAnotherType)
{
    StockMovementState state = movementStateWith(movementItemInputs(), QStringLiteral("in"), QStringLiteral("1"));
    // The same impossible date that stops an entry in the checks above; once the type is an exit
    // it must no longer count.
    state.fields().expiry = QStringLiteral("31/02/2026");
    state.chooseType(QStringLiteral("out"));
    state.fields().lotId = QStringLiteral("l1");
    EXPECT_FALSE(state.submit().error);
}

TEST(StockMovementRulesTest, TransfersWithoutLotsAndSendingsToAClinic)
{
    StockMovementInputs inputs = movementItemInputs();
    inputs.lots.clear();
    // The clinic's id is a number here, but it is chosen and sent as the text "11".
    inputs.partnerClinics = movementList(R"([{"id":11,"name":"Jardins"}])");
    StockMovementState state = movementStateWith(inputs, QStringLiteral("transfer"), QStringLiteral("2"));
    EXPECT_EQ(state.fields().locationId, u"sl1") << "choosing a transfer takes the item's stock";
    EXPECT_TRUE(state.canSendToClinic());
    EXPECT_EQ(state.submit().error,
        u"Este item ainda não tem lote. Para mover tudo, troque o estoque na ficha do item; para mover parte, faça "
        u"uma entrada com o número do lote antes.");
    // The same state that was just refused for having no lot goes through as a sending, so the lot
    // rule applies to transfers inside the clinic only.
    state.fields().sendToClinic = true;
    state.fields().destinationUnitId = QStringLiteral("11");
    const StockMovementSubmission sending = state.submit();
    EXPECT_TRUE(sending.toClinic);
    // This payload has a shape of its own, without item id, type or stock, so the caller has to
    // look at toClinic to tell it from a movement.
    EXPECT_EQ(sending.payload,
        movementJson(R"({"_send_to_unit":true,"destination_unit_id":"11","quantity":2,"reason":"Conferência"})"));
}

TEST(StockMovementRulesTest, BarcodeChoosesTheLotWithItsStockAndPlace)
{
    StockMovementState state = movementStateWith(movementItemInputs(), QStringLiteral("out"), QStringLiteral("1"));
    // Starting in the other stock makes the jump visible: reading the code of "l1" must move the
    // origin to "sl1", even though that lot is not selectable under "sl2".
    state.chooseOriginLocation(QStringLiteral("sl2"));
    EXPECT_FALSE(state.selectLotByBarcode(QStringLiteral("789"))) << "the item's own code names no lot";
    const std::optional<QJsonObject> lot = state.selectLotByBarcode(QStringLiteral("111"));
    ASSERT_TRUE(lot);
    EXPECT_EQ(state.fields().lotId, u"l1");
    EXPECT_EQ(state.fields().locationId, u"sl1");
    // "l1" has no place, so the list is narrowed by stock alone and "l2" stays selectable.
    EXPECT_EQ(state.selectableLots().size(), 2);
}

TEST(StockMovementRulesTest, KitAssemblyCountsWholeKitsAndWhatEachComponentKeeps)
{
    // The components allow 3, 3 and 2 kits. The one that needs 0 per kit is skipped: it has no
    // stock, and counting it would limit the result or divide by zero.
    const JsonList composition = movementList(R"([
        {"quantity":"0,1","component":{"name":"Gaze","current_quantity":0.3}},
        {"quantity":0.3333,"component":{"name":"Fio","current_quantity":1}},
        {"quantity":0,"component":{"name":"Ignorado","current_quantity":0}},
        {"quantity":2,"component":{"current_quantity":"5"}}])");
    const StockKitAssemblyLimit limit = stockKitAssemblyLimit(composition);
    EXPECT_EQ(limit.kits, 2) << "5 / 2 limits, not the binary 0,3 / 0,1";
    EXPECT_FALSE(limit.limitingName) << "a component without name";
    // In binary 0.3 / 0.1 falls just under 3 and would round down to 2, while 300 / 100 in
    // thousandths gives 3.
    EXPECT_EQ(stockKitAssemblyLimit(composition.mid(0, 1)).kits, 3);
    EXPECT_EQ(stockKitAssemblyLimit(composition.mid(1, 1)).kits, 3);
    EXPECT_EQ(stockKitAssemblyLimit(composition.mid(0, 2)).limitingName, u"Gaze") << "ties keep the first";
    // No components means no kits, not an unlimited number.
    EXPECT_EQ(stockKitAssemblyLimit({}).kits, 0);
    // The second argument is the number of kits in thousandths, so 3000 is 3 kits: 0.3 − 3 × 0.1 =
    // 0.
    EXPECT_EQ(stockComponentAfterAssembly(composition[0], 3000), 0);
    // The rounding comes after the multiplication. Cutting 0.3333 to 0.333 first would take 0.999
    // and leave one thousandth behind.
    EXPECT_EQ(stockComponentAfterAssembly(composition[1], 3000), 0) << "1 − 0,9999 at the thousandth";
    // The result is not held at zero: 5 − 4 × 2 = −3 shows how much is lacking.
    EXPECT_EQ(stockComponentAfterAssembly(composition[3], 4000), -3000);
}

TEST(StockMovementRulesTest, AKitEntryWaitsForItsComposition)
{
    StockMovementInputs inputs;
    inputs.item = movementJson(R"({"id":"k","name":"Kit","is_kit":true,"current_quantity":1})");
    // No composition has been set yet, and the entry is refused both by the button and by
    // submit().
    StockMovementState state = movementStateWith(inputs, QStringLiteral("in"), QStringLiteral("1"));
    EXPECT_FALSE(state.canSubmit());
    EXPECT_TRUE(state.submit().error);
    state.setKitComposition(std::nullopt);
    EXPECT_FALSE(state.canSubmit()) << "a failed load never lets an entry go without its source";
    // An empty list means the composition loaded and has no components, unlike nullopt, which
    // keeps the entry blocked.
    state.setKitComposition(JsonList {});
    ASSERT_TRUE(state.canSubmit());
    EXPECT_FALSE(state.submit().payload.contains(u"source")) << "no composition: only the kit enters";
    // One component is enough for the entry to be sent as an assembly.
    state.setKitComposition(movementList(R"([{"quantity":1,"component":{"name":"Gaze"}}])"));
    EXPECT_EQ(state.submit().payload.value(u"source").toString(), u"assemble");
}

TEST(StockMovementRulesTest, LotLabels)
{
    struct Case
    {
        const char* lot;
        bool kit;
        // The date is passed in instead of read from the clock, so the labels do not change with
        // the day the test runs.
        QDate today;
        const char* label;
    };
    const QDate may14(2025, 5, 14);
    // A lot is still good on its expiry day and "vencido" from the day after. A timestamp counts
    // by its date, and an expiry that is no date is left out. Without a batch number, a kit lot
    // with components reads "conjunto" and one with an empty list "sem lote".
    const Case cases[] {
        { R"({"batch_number":" L12 ","quantity":5,"expiry_date":"2025-05-14"})", false, may14.addDays(1),
            "L12 — 5 (Val: 14/05/25 — vencido)" },
        { R"({"batch_number":"L12","quantity":5,"expiry_date":"2025-05-14T00:00:00Z"})", false, may14,
            "L12 — 5 (Val: 14/05/25)" },
        { R"({"quantity":"1,5","kit_components":[{}]})", true, may14, "conjunto — 1,5" },
        { R"({"quantity":2,"kit_components":[],"expiry_date":"nunca"})", true, may14, "sem lote — 2" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(stockLotLabel(movementJson(c.lot), c.kit, c.today), QString::fromUtf8(c.label)) << c.lot;
}
