// The AI invoice import without widgets: which files go together, how a reading becomes lines, when a line
// is ready, how invoice units become stock units, the money sums and the warnings before approval, and the
// requests the approval sends.

#include "features/stock/models/stock_ai_import.h"

#include <QJsonArray>

#include <functional>
#include <gtest/gtest.h>

using namespace oravela;

namespace {

// Fills the content with `size` bytes of 'x', so a case is decided by the name and the length
// alone. The bytes are really allocated: 40 * 1024 * 1024 makes a 40 MiB buffer. Copies of the
// QByteArray share that buffer, so a list that repeats one file does not multiply the memory.
PickedFile file(const QString& name, qsizetype size = 10) { return { QByteArray(size, 'x'), name }; }

// Sets just the item, the quantity, the cost and the factor, and leaves lot, match and location
// fields at their defaults. The result is ready as long as the quantity and the factor are above
// zero, so a test can spoil one field and see what that field alone does. The numbers are texts as
// a user types them, with a decimal comma.
StockAiImportLine readyLine(const QString& quantity, const QString& cost, const QString& factor = QStringLiteral("1"))
{
    StockAiImportLine line;
    line.itemId = QStringLiteral("si1");
    line.itemName = QStringLiteral("Luva");
    line.itemUnit = QStringLiteral("un");
    line.quantityText = quantity;
    line.unitCostText = cost;
    line.unitsPerPurchaseText = factor;
    return line;
}

// An import holding the given lines, read totals as they were typed.
StockAiImport importOf(std::vector<StockAiImportLine> lines)
{
    StockAiImport import;
    for (StockAiImportLine& line : lines) {
        // Stores the present total as the one the reading gave. A test that changes the cost or
        // the quantity after this point gets a line that counts as edited by the user, and the
        // value warnings then use other words. The vector came in by value, so the caller's lines
        // keep their old read total.
        line.readTotalMicros = line.lineTotalMicros();
        import.addLine(line);
    }
    return import;
}

// Builds one item as the scan would return it. An empty list gives an object without keys, which
// is how the cases for absent values are made; a key given twice keeps the last value.
QJsonObject scanned(std::initializer_list<QPair<QString, QJsonValue>> keys)
{
    QJsonObject item;
    for (const auto& [key, value] : keys)
        item.insert(key, value);
    return item;
}

// Sends a single scan item through the real load, so the line has passed the same steps as in a
// full import. The line is returned by value because the import it belongs to ends with this
// function. Calling front() relies on load making a line even from an empty scan object.
StockAiImportLine lineFrom(const QJsonObject& scanItem, const JsonList& items = {}, const JsonList& locations = {})
{
    StockAiImport import;
    import.load(QJsonObject { { "items", QJsonArray { scanItem } } }, items, {}, locations);
    return import.lines().front();
}

} // namespace

// The kind of file is checked before the count: five photos and a PDF are six files, yet the
// answer is about the PDF. A single file is not held to the photo limits, so a PDF of 40 MiB
// passes. The extension is compared without regard to case, and a file named just "jpg" has no
// extension and is no photo.
TEST(StockAiImportRules, InvoicePagesProblemChecksKindCountAndSizeInThatOrder)
{
    const QString notPhotos = QStringLiteral("Várias folhas só por foto (PNG, JPG ou WEBP). PDF e XML vão um por vez.");
    const QString tooMany = QStringLiteral("Escolha no máximo 5 fotos, todas da mesma nota.");
    const QString tooBig
        = QStringLiteral("As fotos somam mais de 15 MB. Tire fotos menores ou envie o PDF/XML da nota.");
    struct Case
    {
        const char* name;
        QList<PickedFile> files;
        std::optional<QString> problem;
    };
    // 15728640 is 15 * 1024 * 1024 and divides evenly by five, giving 3145728. Five such photos
    // reach the limit exactly and pass; four of them and one of 3145729 bytes make 15728641 and
    // fail. The limit itself is therefore still allowed.
    const qsizetype fifth = 15728640 / 5;
    const std::vector<Case> cases {
        { "one big PDF", { file(QStringLiteral("nota.pdf"), 40 * 1024 * 1024) }, std::nullopt },
        { "one XML", { file(QStringLiteral("nota.xml")) }, std::nullopt },
        { "a PDF among photos", { file(QStringLiteral("a.jpg")), file(QStringLiteral("nota.PDF")) }, notPhotos },
        { "a name without a dot", { file(QStringLiteral("a.jpg")), file(QStringLiteral("jpg")) }, notPhotos },
        { "photos in any case", { file(QStringLiteral("foto.JPG")), file(QStringLiteral("folha2.jpeg")) },
            std::nullopt },
        { "six photos", QList<PickedFile>(6, file(QStringLiteral("f.png"))), tooMany },
        { "six photos with a PDF says the kind first",
            QList<PickedFile>(5, file(QStringLiteral("f.png"))) << file(QStringLiteral("n.pdf")), notPhotos },
        { "15 MiB together", QList<PickedFile>(5, file(QStringLiteral("f.webp"), fifth)), std::nullopt },
        { "one byte more",
            QList<PickedFile>(4, file(QStringLiteral("f.webp"), fifth)) << file(QStringLiteral("g.webp"), fifth + 1),
            tooBig },
    };
    for (const Case& c : cases)
        EXPECT_EQ(StockAiImport::invoicePagesProblem(c.files), c.problem) << c.name;
}

TEST(StockAiImportRules, ScanItemsBecomeLinesWithTheirStartingTexts)
{
    // The two items differ in the factor they remember: 40 is taken over as it is, while 0 has to
    // become 1, since a line with factor zero can never be ready.
    const JsonList items { QJsonObject { { "id", "si7" }, { "name", "Sugador" }, { "unit", "un" },
                               { "last_units_per_purchase", 40 }, { "location_id", "sl2" } },
        QJsonObject { { "id", "si2" }, { "name", "Máscara" }, { "last_units_per_purchase", 0 } } };
    struct Case
    {
        const char* name;
        QJsonObject scan;
        QString quantity;
        QString cost;
        QString factor;
    };
    // A quantity that is zero, negative or absent starts at 1. The point in the scan's text
    // "2.500" is a decimal point, so it becomes "2,5" and not two thousand five hundred. For the
    // cost, the presence of unit_cost decides and not its value: a unit_cost of 0 leaves the field
    // empty even though 1234 cents are given beside it, and the cents are used when the key is
    // absent, as "12,34".
    const std::vector<Case> cases {
        { "quantity zero starts at one", scanned({ { "quantity", 0 } }), "1", "", "1" },
        { "negative quantity starts at one", scanned({ { "quantity", -1 } }), "1", "", "1" },
        { "missing quantity is one", scanned({}), "1", "", "1" },
        { "a text with a point", scanned({ { "quantity", "2.500" } }), "2,5", "", "1" },
        { "present unit cost wins over cents", scanned({ { "unit_cost", 0 }, { "unit_cost_cents", 1234 } }), "1", "",
            "1" },
        { "cents without a unit cost", scanned({ { "unit_cost_cents", 1234 } }), "1", "12,34", "1" },
        { "a cost with a comma", scanned({ { "unit_cost", "31,90" } }), "1", "31,90", "1" },
        { "factor from the last purchase", scanned({ { "matched_item_id", "si7" } }), "1", "", "40" },
        { "a zero last purchase is one", scanned({ { "matched_item_id", "si2" } }), "1", "", "1" },
    };
    for (const Case& c : cases) {
        const StockAiImportLine line = lineFrom(c.scan, items);
        EXPECT_EQ(line.quantityText, c.quantity) << c.name;
        EXPECT_EQ(line.unitCostText, c.cost) << c.name;
        EXPECT_EQ(line.unitsPerPurchaseText, c.factor) << c.name;
    }
}

TEST(StockAiImportRules, ReadingFillsTheInvoiceAndTheLinesFlags)
{
    // The default stock comes second on purpose: a load that simply took the first location would
    // give sl1 and fail the check for the similar line.
    const JsonList locations { QJsonObject { { "id", "sl1" } },
        QJsonObject { { "id", "sl2" }, { "is_default", true } } };
    StockAiImport import;
    // The issue time carries an offset that matters: 23:30 at -03:00 is already 02:30 on 21
    // December in UTC, so converting the time before taking the date would move the invoice to the
    // next day.
    const QJsonObject extracted { { "supplier", "Prime" }, { "document_number", "4471" }, { "total_cents", 0 },
        { "products_total_cents", 0.4 }, { "issue_date", "2026-12-20T23:30:00-03:00" },
        { "label_overrides_batch", true },
        { "items",
            QJsonArray { scanned({ { "name", "  LUVA  " }, { "matched_item_id", "si1" }, { "match_confidence", "high" },
                             { "batch_number", " L1 " }, { "existing_lot", QJsonObject { { "id", "lt1" } } } }),
                scanned({ { "name", "X" }, { "matched_location_id", "sl1" },
                    { "existing_lot", QJsonObject { { "id", "lt2" }, { "unit_cost", 3.5 } } } }) } } };
    import.load(extracted, {}, {}, locations);
    // A total of 0 is kept as unknown, and so is 0.4, which is less than one whole cent. Kept as
    // real totals, they would make an ordinary import look far above its invoice.
    EXPECT_FALSE(import.invoiceTotalCents);
    EXPECT_FALSE(import.productsTotalCents);
    EXPECT_EQ(import.issueDate, QDate(2026, 12, 20)) << "the calendar day as written, never shifted";
    EXPECT_TRUE(import.labelOverridesBatch);
    // ASSERT stops the test here, because the at() calls below need both lines.
    ASSERT_EQ(import.lines().size(), 2u);
    // The scan's matched_item_id is enough to make the line recognized; the item list given to
    // load is empty here. Even with confidence "high" the match counts as similar and waits for
    // the user to confirm it.
    const StockAiImportLine& similar = import.lines().at(0);
    EXPECT_EQ(similar.readName, u"LUVA");
    EXPECT_TRUE(similar.recognized && similar.similarMatch && !similar.confirmed);
    EXPECT_EQ(similar.locationId, u"sl2") << "the default stock";
    EXPECT_EQ(similar.scannedBatch, u"L1");
    EXPECT_EQ(similar.updateCostOnly, std::optional<bool>(true)) << "a lot without cost only takes the cost";
    const StockAiImportLine& unmatched = import.lines().at(1);
    EXPECT_FALSE(unmatched.recognized);
    EXPECT_EQ(unmatched.matchConfidence, u"none");
    EXPECT_EQ(unmatched.locationId, u"sl1");
    // The check is that no choice is stored at all. An optional that holds false would fail here,
    // because false is itself a decision: add the quantity to the existing lot.
    EXPECT_FALSE(unmatched.updateCostOnly) << "a lot with a cost waits for the user";
    EXPECT_EQ(import.firstTab(), 0);

    // Tab 0 is the recognized one and tab 1 the unrecognized one. The mixed import above opens on
    // 0, an import with nothing but unmatched lines opens on 1, and one without lines falls back
    // to 0.
    StockAiImport onlyUnmatched;
    onlyUnmatched.load(QJsonObject { { "items", QJsonArray { scanned({}) } } }, {}, {}, {});
    EXPECT_EQ(onlyUnmatched.firstTab(), 1);
    EXPECT_TRUE(onlyUnmatched.lines().front().locationId.isEmpty()) << "no stocks at all";
    StockAiImport empty;
    empty.load({}, {}, {}, { QJsonObject { { "id", "sl9" } } });
    EXPECT_EQ(empty.firstTab(), 0);
    EXPECT_EQ(empty.defaultLocationId, u"sl9") << "no default: the first stock";
}

TEST(StockAiImportRules, ReadinessNeedsItemQuantityFactorConfirmationAndALotDecision)
{
    struct Case
    {
        const char* name;
        // Receives a fresh complete line and breaks or completes it in one respect, so the
        // expected answer depends on that change alone.
        std::function<void(StockAiImportLine&)> change;
        bool ready;
    };
    const std::vector<Case> cases {
        { "complete", [](StockAiImportLine&) {}, true },
        { "no item", [](StockAiImportLine& l) { l.itemId.clear(); }, false },
        { "quantity zero", [](StockAiImportLine& l) { l.quantityText = QStringLiteral("0"); }, false },
        { "quantity empty", [](StockAiImportLine& l) { l.quantityText.clear(); }, false },
        { "factor zero", [](StockAiImportLine& l) { l.unitsPerPurchaseText = QStringLiteral("0"); }, false },
        { "similar name not validated",
            [](StockAiImportLine& l) {
                l.similarMatch = true;
                l.confirmed = false;
            },
            false },
        { "existing lot undecided",
            [](StockAiImportLine& l) {
                // The lot found by the reading holds the line back while the line still points to
                // the same item and batch as the scan: scannedItemId equals itemId and both
                // batches are L1. With updateCostOnly unset, the user has yet to choose.
                l.existingLot = QJsonObject { { "id", "lt1" } };
                l.scannedItemId = l.itemId;
                l.batchText = QStringLiteral("L1");
                l.scannedBatch = QStringLiteral("L1");
            },
            false },
        { "another lot number leaves the existing lot",
            [](StockAiImportLine& l) {
                l.existingLot = QJsonObject { { "id", "lt1" } };
                l.scannedItemId = l.itemId;
                // The user typed L2 where the scan read L1, so the entry goes to another lot and
                // the question about the existing one no longer applies. The line is ready without
                // a decision.
                l.batchText = QStringLiteral("L2");
                l.scannedBatch = QStringLiteral("L1");
            },
            true },
        { "existing lot decided",
            [](StockAiImportLine& l) {
                l.existingLot = QJsonObject { { "id", "lt1" } };
                l.scannedItemId = l.itemId;
                // Both batch texts are empty here and therefore equal, so the existing lot still
                // applies. Choosing false settles it just as true would; what blocks a line is the
                // unset value.
                l.updateCostOnly = false;
            },
            true },
        { "no cost is still ready", [](StockAiImportLine& l) { l.unitCostText.clear(); }, true },
    };
    for (const Case& c : cases) {
        StockAiImportLine line = readyLine(QStringLiteral("2"), QStringLiteral("10,00"));
        c.change(line);
        EXPECT_EQ(line.ready(), c.ready) << c.name;
    }
}

// Stock quantity is quantity times factor, kept to thousandths; stock cost is the invoice cost
// divided by the factor, kept to six decimals; the line total is quantity times invoice cost and
// ignores the factor. For 2 boxes of 12 at 30,00 that gives 24 units at 2.5 and a total of 60
// reais, or 60000000 micros. 10,00 over three gives 3.333333.
TEST(StockAiImportRules, ConversionsInMicroReaisAndThousandths)
{
    struct Case
    {
        const char* name;
        QString quantity;
        QString cost;
        QString factor;
        double stockQuantity;
        std::optional<double> stockUnitCost;
        qint64 totalMicros;
        // Set when the factor changes the quantity. "1,0" and "1,0004" both come down to 1.000 at
        // three decimals, so neither line gets a note.
        std::optional<QString> note;
        QString label;
    };
    const std::vector<Case> cases {
        { "a box of twelve", "2", "30,00", "12", 24, 2.5, 60000000,
            QStringLiteral("Conversão da compra: 2 unidades da nota x 12 un = 24 un."), "24 un" },
        { "cost over three", "1", "10,00", "3", 3, 3.333333, 10000000,
            QStringLiteral("Conversão da compra: 1 unidades da nota x 3 un = 3 un."), "3 un" },
        { "factor 1,0", "2", "12", "1,0", 2, 12, 24000000, std::nullopt, "2 un" },
        { "factor 1,0004 keeps three decimals", "2", "12", "1,0004", 2, 12, 24000000, std::nullopt, "2 un" },
        { "unreadable cost", "2", "abc", "1", 2, std::nullopt, 0, std::nullopt, "2 un" },
        { "half a box", "2,5", "1,10", "0,5", 1.25, 2.2, 2750000,
            QStringLiteral("Conversão da compra: 2,5 unidades da nota x 0,5 un = 1,25 un."), "1,25 un" },
        { "thousands grouped", "100", "1", "20", 2000, 0.05, 100000000,
            QStringLiteral("Conversão da compra: 100 unidades da nota x 20 un = 2.000 un."), "2.000 un" },
        { "factor zero", "2", "5", "0", 0, std::nullopt, 10000000,
            QStringLiteral("Conversão da compra: 2 unidades da nota x 0 un = 0 un."), "0 un" },
    };
    for (const Case& c : cases) {
        const StockAiImportLine line = readyLine(c.quantity, c.cost, c.factor);
        const StockAiImport import = importOf({ line });
        // The body is built for the row with factor zero as well, so movementBody has to cope with
        // a factor it cannot divide by. The values in the body are compared for ready lines, while
        // total, note and label hold for a line in any state.
        const QJsonObject body = import.movementBody(import.lines().front());
        if (line.ready()) {
            EXPECT_DOUBLE_EQ(body.value(u"quantity").toDouble(), c.stockQuantity) << c.name;
            // A cost that cannot be read leaves the unit_cost key out. Sending 0 instead would
            // state that the goods were free.
            if (c.stockUnitCost)
                EXPECT_DOUBLE_EQ(body.value(u"unit_cost").toDouble(), *c.stockUnitCost) << c.name;
            else
                EXPECT_FALSE(body.contains(u"unit_cost")) << c.name;
            EXPECT_EQ(body.contains(u"notes"), c.note.has_value()) << c.name;
        }
        EXPECT_EQ(line.lineTotalMicros(), c.totalMicros) << c.name;
        EXPECT_EQ(line.conversionNote(), c.note) << c.name;
        EXPECT_EQ(line.stockQuantityLabel(), c.label) << c.name;
    }
}

TEST(StockAiImportRules, PurchaseAmountRoundsTheSummedMicrosHalfAwayFromZero)
{
    struct Case
    {
        const char* name;
        std::vector<StockAiImportLine> lines;
        qint64 cents;
    };
    const std::vector<Case> cases {
        { "0,125 is 13 cents", { readyLine("1", "0,1"), readyLine("1", "0,025") }, 13 },
        { "0,005 is one cent", { readyLine("1", "0,005") }, 1 },
        { "sums before rounding", { readyLine("1", "0,004"), readyLine("1", "0,004") }, 1 },
        { "2 x 12", { readyLine("2", "12") }, 2400 },
        { "a line not ready is out", { readyLine("2", "12"), readyLine("0", "50") }, 2400 },
        { "a third of a real", { readyLine("3", "0,333333") }, 100 },
    };
    for (const Case& c : cases) {
        const StockAiImport import = importOf(c.lines);
        EXPECT_EQ(import.purchaseBody(QDate(2026, 12, 28)).value(u"amount_cents").toInteger(), c.cents) << c.name;
    }
}

TEST(StockAiImportRules, ValueWarningsCompareCentsWithTheProductsOrTheInvoiceTotal)
{
    struct Case
    {
        const char* name;
        // When this total is known it is the one compared, and the invoice total is not looked at:
        // items of 100 against products of 100 and an invoice of 200 give no warning.
        std::optional<qint64> products;
        std::optional<qint64> invoice;
        QString cost;
        std::optional<QString> readCost; // what the reading said, when the user changed it
        std::optional<QString> warning;
        bool diverges;
    };
    // The tolerance is one cent inclusive, measured before rounding. 100,01 against 100,00 is
    // exactly one cent and passes; 100,014 is 1.4 cents off and warns, although the message shows
    // it as R$ 100,01. In the same way 99,986 warns and is shown as 99,99 with a difference of R$
    // 0,01.
    const std::vector<Case> cases {
        { "within a half cent", 10000, std::nullopt, "100,005", std::nullopt, std::nullopt, false },
        { "exactly one cent off", 10000, std::nullopt, "100,01", std::nullopt, std::nullopt, false },
        { "more than a cent off before rounding", 10000, std::nullopt, "100,014", std::nullopt,
            QStringLiteral("A leitura somou R$ 100,01 em produtos, acima dos R$ 100,00 de produtos da nota. Confira se "
                           "algum item foi lido duas vezes."),
            true },
        { "invoice total more than a cent under before rounding", std::nullopt, 10000, "99,986", std::nullopt,
            QStringLiteral("O valor dos itens lançados (R$ 99,99) é menor que o valor da nota (R$ 100,00). A diferença "
                           "é de R$ 0,01. Desconto, frete ou despesa acessória na nota costumam explicar."),
            true },
        { "read above", 10000, std::nullopt, "100,50", std::nullopt,
            QStringLiteral("A leitura somou R$ 100,50 em produtos, acima dos R$ 100,00 de produtos da nota. Confira se "
                           "algum item foi lido duas vezes."),
            true },
        { "edited above", 10000, std::nullopt, "1.100,50", QStringLiteral("100"),
            QStringLiteral("Os itens somam R$ 1.100,50, R$ 1.000,50 acima dos R$ 100,00 de produtos da nota, porque o "
                           "valor ou a quantidade foi alterado aqui. Confira e escreva o motivo antes de lançar."),
            true },
        { "read below", 10000, std::nullopt, "90", std::nullopt,
            QStringLiteral(
                "A leitura somou R$ 90,00 em produtos, mas a nota traz R$ 100,00 de produtos. Faltam R$ "
                "10,00 — provavelmente linhas que a leitura não pegou. Confira a nota antes de lançar; itens "
                "que faltarem, adicione manualmente."),
            true },
        { "edited below", 10000, std::nullopt, "90", QStringLiteral("100"),
            QStringLiteral("Os itens somam R$ 90,00, R$ 10,00 abaixo dos R$ 100,00 de produtos da nota, porque o valor "
                           "ou a quantidade foi alterado aqui. Se você lançou o valor realmente pago, é só escrever "
                           "isso no motivo: o custo do item entra pelo que está na tela."),
            true },
        { "products win over the invoice total", 10000, 20000, "100", std::nullopt, std::nullopt, false },
        { "invoice total greater", std::nullopt, 10000, "120", std::nullopt,
            QStringLiteral(
                "O valor dos itens lançados (R$ 120,00) é maior que o valor da nota (R$ 100,00). A diferença "
                "é de R$ 20,00. Desconto, frete ou despesa acessória na nota costumam explicar."),
            true },
        { "invoice total smaller", std::nullopt, 10000, "99,98", std::nullopt,
            QStringLiteral("O valor dos itens lançados (R$ 99,98) é menor que o valor da nota (R$ 100,00). A diferença "
                           "é de R$ 0,02. Desconto, frete ou despesa acessória na nota costumam explicar."),
            true },
        { "no totals at all", std::nullopt, std::nullopt, "5", std::nullopt, std::nullopt, false },
    };
    for (const Case& c : cases) {
        // The line is first built with the cost that was read, so importOf records that as the
        // read total; the cost on the screen is put in afterwards. Without a readCost the two are
        // equal and the warning blames the reading. With 100 read and 1.100,50 on the screen, it
        // names the user's change and the excess of R$ 1.000,50.
        StockAiImportLine line = readyLine(QStringLiteral("1"), c.readCost.value_or(c.cost));
        StockAiImport import = importOf({ line });
        import.lines().front().unitCostText = c.cost;
        import.productsTotalCents = c.products;
        import.invoiceTotalCents = c.invoice;
        // The one line is ready and has no lot or match waiting, so the list can hold nothing but
        // the value warning.
        const QStringList warnings = import.divergences();
        EXPECT_EQ(warnings.isEmpty() ? std::nullopt : std::optional<QString>(warnings.first()), c.warning) << c.name;
        EXPECT_EQ(import.valueDiverges(), c.diverges) << c.name;
    }
}

TEST(StockAiImportRules, LineWarningsCountWhatStaysOutAndWhatOnlyGetsACost)
{
    StockAiImportLine similar = readyLine("1", "1");
    similar.similarMatch = true;
    similar.confirmed = false;
    // Neither batch is filled in, so they count as equal and the existing lot applies to the line,
    // which then waits for a decision.
    StockAiImportLine undecided = readyLine("1", "1");
    undecided.existingLot = QJsonObject { { "id", "lt1" } };
    undecided.scannedItemId = undecided.itemId;
    // Starts as a copy of the undecided line, so the decision is the sole difference: it moves the
    // line from those left out to those that are posted.
    StockAiImportLine costOnly = undecided;
    costOnly.updateCostOnly = true;
    StockAiImportLine noItem = readyLine("1", "1");
    noItem.itemId.clear();
    StockAiImportLine withLot = readyLine("1", "1");
    withLot.batchText = QStringLiteral("L9");
    withLot.expiry = QDate(2027, 1, 1);
    StockAiImport import = importOf({ similar, undecided, costOnly, noItem, withLot });
    import.labelOverridesBatch = true;
    // The order is part of the check. Of the five lines just costOnly and withLot are ready, hence
    // "2 de 5". Four lines lack a lot or an expiry, but the label warning counts 1, which matches
    // costOnly, the one ready line among them. No totals are set, so no value warning appears.
    const QStringList expected {
        QStringLiteral("Esta nota diz para considerar o lote e a validade do RÓTULO do produto, não os que ela imprime "
                       "na descrição. 1 linha está sem lote ou sem validade: copie do frasco antes de aprovar."),
        QStringLiteral("1 item com nome parecido ainda não foi validado e ficará de fora. Valide na aba "
                       "\"Reconhecidos\"."),
        QStringLiteral("1 lote já está no estoque e ficará de fora até você escolher entre só atualizar o custo ou "
                       "somar ao lote. Escolha na aba \"Reconhecidos\"."),
        QStringLiteral("1 lote que já estava no estoque só vai ter o custo atualizado: a quantidade dele não muda."),
        QStringLiteral("Você está lançando 2 de 5 itens desta nota. 1 sem insumo escolhido: escolha na aba \"Não "
                       "reconhecidos\", cadastre o insumo novo ou exclua o item."),
    };
    EXPECT_EQ(import.divergences(), expected);

    // The label flag is not set on this import, so its warning is absent and the similar names
    // come first. All six lines have an item, which is why the last sentence ends after the count
    // and says nothing about choosing one.
    StockAiImport plural = importOf({ similar, similar, undecided, undecided, costOnly, costOnly });
    const QStringList many = plural.divergences();
    ASSERT_EQ(many.size(), 4);
    EXPECT_TRUE(many.at(0).startsWith(u"2 itens com nome parecido ainda não foram validados e ficarão de fora."));
    EXPECT_TRUE(many.at(1).startsWith(u"2 lotes já estão no estoque e ficarão de fora"));
    EXPECT_EQ(
        many.at(2), u"2 lotes que já estavam no estoque só vão ter o custo atualizado: a quantidade deles não muda.");
    EXPECT_EQ(many.at(3), u"Você está lançando 2 de 6 itens desta nota.");
}

TEST(StockAiImportRules, RequestBodiesCarryOnlyWhatIsSet)
{
    StockAiImportLine line = readyLine("2", "30,00", "12");
    // The blanks around the lot, and around the supplier and invoice number below, must not reach
    // the requests.
    line.batchText = QStringLiteral(" L5 ");
    line.expiry = QDate(2027, 3, 1);
    line.locationId = QStringLiteral("sl2");
    line.readName = QStringLiteral("LUVA CX");
    line.readBarcode = QStringLiteral("789");
    StockAiImport import = importOf({ line });
    import.supplier = QStringLiteral(" Prime ");
    import.invoiceNumber = QStringLiteral(" 123 ");
    import.divergenceReason = QStringLiteral("frete");
    const QJsonObject movement = import.movementBody(import.lines().front());
    EXPECT_EQ(movement.value(u"batch_number").toString(), u"L5");
    EXPECT_EQ(movement.value(u"expiry_date").toString(), u"2027-03-01");
    EXPECT_EQ(movement.value(u"supplier").toString(), u"Prime");
    EXPECT_EQ(movement.value(u"reason").toString(), u"Entrada pela NF 123 (IA)");
    EXPECT_EQ(movement.value(u"units_per_purchase").toDouble(), 12);
    // The conversion note comes first, followed by the reason. No invoice total is set here, so it
    // is the presence of the reason text that adds the second part, not a computed difference.
    EXPECT_EQ(movement.value(u"notes").toString(),
        u"Conversão da compra: 2 unidades da nota x 12 un = 24 un. Valor difere da NF. Motivo: frete");
    EXPECT_EQ(import.purchaseBody(QDate(2026, 12, 28)).value(u"description").toString(),
        u"Entrada de estoque pela NF 123 (Davidadudo IA)");
    EXPECT_EQ(import.purchaseBody(QDate(2026, 12, 28)).value(u"purchase_date").toString(), u"2026-12-28")
        << "no issue date: the clinic's today given";
    import.issueDate = QDate(2026, 12, 1);
    // The invoice's own date wins over the date passed in, which serves when the invoice has none.
    EXPECT_EQ(import.purchaseBody(QDate(2026, 12, 28)).value(u"purchase_date").toString(), u"2026-12-01");
    const QJsonObject prefill = import.itemPrefill(import.lines().front());
    // The prefill for a new item speaks in stock units: 2 boxes of 12 are 24 units, and 30,00 per
    // box is 2.5 per unit. The name on the invoice goes along as an alternate name.
    EXPECT_EQ(prefill.value(u"current_quantity").toDouble(), 24);
    EXPECT_DOUBLE_EQ(prefill.value(u"unit_cost").toDouble(), 2.5);
    EXPECT_EQ(prefill.value(u"alternate_names").toArray(), QJsonArray { "LUVA CX" });

    import.pickedFiles = QList<PickedFile>(3, file(QStringLiteral("f.jpg")));
    // The index counts from 0 and the sheet number from 1, so index 2 is sheet 3. A single file
    // gets no sheet suffix.
    EXPECT_EQ(import.attachmentName(2), u"NF 123 (folha 3)");
    import.pickedFiles = { file(QStringLiteral("n.xml")) };
    EXPECT_EQ(import.attachmentName(0), u"NF 123");

    StockAiImport bare = importOf({ readyLine("1", "") });
    const QJsonObject plain = bare.movementBody(bare.lines().front());
    // QJsonObject returns its keys sorted, so the list is alphabetical. Empty values leave their
    // keys out entirely; units_per_purchase is sent even when it is 1.
    EXPECT_EQ(plain.keys(), (QStringList { "item_id", "quantity", "reason", "type", "units_per_purchase" }));
    EXPECT_EQ(plain.value(u"reason").toString(), u"Entrada por nota fiscal (IA)");
    EXPECT_EQ(
        bare.purchaseBody(QDate(2026, 1, 1)).value(u"description").toString(), u"Entrada de estoque (Davidadudo IA)");
    EXPECT_FALSE(bare.itemPrefill(bare.lines().front()).contains(u"technical_name"));
    // No file is picked on this import, and the name is still built, with wording that does
    // without an invoice number.
    EXPECT_EQ(bare.attachmentName(0), u"Nota fiscal (Davidadudo IA)");
}

TEST(StockAiImportRules, ChoosingAndCreatingItemsReachTwinLinesAndLeavePostedOnesAlone)
{
    StockAiImportLine unmatched;
    unmatched.readName = QStringLiteral("Escova Cônica");
    StockAiImportLine twin = unmatched;
    twin.readName = QStringLiteral("  ESCOVA CÔNICA ");
    StockAiImportLine other = unmatched;
    other.readName = QStringLiteral("Outra");
    // Has the same read name as the first line, so the posted flag is all that keeps the new item
    // away from it.
    StockAiImportLine posted = unmatched;
    posted.posted = true;
    StockAiImport import = importOf({ unmatched, twin, other, posted });
    const QJsonObject created { { "id", "si99" }, { "name", "Escova" }, { "unit", "un" }, { "location_id", "sl2" },
        { "last_units_per_purchase", 6 }, { "_nf_quantity", "4" }, { "_nf_batch", "B1" },
        { "_nf_expiry", QJsonValue() } };
    import.applyCreatedItem(1, created);
    const auto& lines = import.lines();
    EXPECT_EQ(lines.at(0).itemId, u"si99");
    EXPECT_EQ(lines.at(0).quantityText, u"4");
    EXPECT_EQ(lines.at(0).batchText, u"B1");
    // The line had no match of its own, so the choice is marked as manual. A line that came with a
    // match keeps its confidence, as the last test shows with "high".
    EXPECT_EQ(lines.at(0).matchConfidence, u"manual");
    EXPECT_EQ(lines.at(1).itemId, u"si99") << "same name, other case and blanks";
    EXPECT_EQ(lines.at(1).unitsPerPurchaseText, u"6");
    EXPECT_EQ(lines.at(1).locationId, u"sl2");
    EXPECT_TRUE(lines.at(2).itemId.isEmpty());
    EXPECT_TRUE(lines.at(3).itemId.isEmpty()) << "a posted line is locked";
    // item() may find nothing, and the next line dereferences the result, so the test has to stop
    // here in that case.
    ASSERT_TRUE(import.item(QStringLiteral("si99")));
    EXPECT_FALSE(import.item(QStringLiteral("si99"))->contains(u"_nf_quantity"));

    import.removeLine(4);
    EXPECT_EQ(import.lines().size(), 4u) << "a posted line cannot be deleted";
    import.removeLine(3);
    EXPECT_EQ(import.lines().size(), 3u);
}

// The line starts as 2 boxes of 12 at 30,00, and the form then confirms 20. That number is already
// in stock units, so the factor must become 1, or 20 would be multiplied to 240. The cost has to
// change with it, from 30,00 per box to 2,50 per unit. The purchase is then 20 x 2,50 = 50,00, or
// 5000 cents, instead of the 6000 first read.
TEST(StockAiImportRules, QuantityConfirmedForALineWithAFactorTurnsItIntoStockUnits)
{
    StockAiImport import = importOf({ readyLine("2", "30,00", "12") });
    import.applyCreatedItem(1, QJsonObject { { "id", "si9" }, { "name", "Luva" }, { "_nf_quantity", "20" } });
    const StockAiImportLine& line = import.lines().front();
    const QJsonObject body = import.movementBody(line);
    EXPECT_EQ(body.value(u"quantity").toDouble(), 20) << "the form's quantity is what goes in";
    EXPECT_DOUBLE_EQ(body.value(u"unit_cost").toDouble(), 2.5);
    EXPECT_EQ(body.value(u"units_per_purchase").toDouble(), 1);
    EXPECT_EQ(import.purchaseBody(QDate(2026, 1, 1)).value(u"amount_cents").toInteger(), 5000);
}

TEST(StockAiImportRules, SelectingValidatingAndClearingAnItem)
{
    StockAiImportLine similar;
    similar.readName = QStringLiteral("MASCARA CX50");
    similar.similarMatch = true;
    similar.confirmed = false;
    similar.matchConfidence = QStringLiteral("high");
    similar.itemId = QStringLiteral("si2");
    StockAiImport import = importOf({ similar });
    import.items() = { QJsonObject { { "id", "si2" }, { "name", "Máscara" }, { "alternate_names", QJsonArray {} } } };
    import.validateSimilar(1);
    EXPECT_TRUE(import.lines().front().confirmed);
    // "MASCARA CX50" is neither the item's name nor among its alternate names, so confirming the
    // match also marks the name to be learned.
    EXPECT_TRUE(import.lines().front().learnName) << "the item does not know the invoice's name yet";

    import.selectItem(1, std::nullopt);
    // Passing no item takes back the earlier confirmation, and the factor returns to 1 so that
    // nothing from the old item's packaging stays on the line.
    EXPECT_FALSE(import.lines().front().confirmed) << "clearing makes it a line to validate again";
    EXPECT_EQ(import.lines().front().unitsPerPurchaseText, u"1");
    import.selectItem(1,
        QJsonObject { { "id", "si3" }, { "name", "Resina" },
            { "alternate_names",
                QJsonArray {
                    "mascara cx50"
                } },
            { "last_units_per_purchase",
                12 } });
    EXPECT_TRUE(import.lines().front().confirmed);
    // The known name is written in lower case and the read one in capitals. They compare as equal,
    // so the same name is not learned twice.
    EXPECT_FALSE(import.lines().front().learnName) << "an alternate name already known";
    EXPECT_EQ(import.lines().front().unitsPerPurchaseText, u"12");
    EXPECT_EQ(import.lines().front().matchConfidence, u"high");
}
