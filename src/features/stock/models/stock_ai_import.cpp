/*
 * Turns the service's reading of an invoice into editable lines, compares their total with the
 * invoice's amounts and builds the JSON bodies an approval sends. load() fills the catalogue and
 * the default stock, then lineFromScan() makes each line from them. Totals, warnings and the
 * purchase amount are worked out afresh from the lines on every call, so an edit shows at once.
 * Line costs are held in micro-reais and invoice amounts in whole cents, which are scaled up
 * before the two are compared.
 */
#include "features/stock/models/stock_ai_import.h"

#include "core/utils/money_text.h"
#include "features/stock/stock_money.h"
#include "features/stock/stock_numbers.h"

#include <QJsonArray>

#include <algorithm>

namespace oravela {

namespace {

// 15 × 1024 × 1024 bytes; a set of photos of exactly this size still passes.
constexpr qint64 maxPagesBytes = 15728640;
constexpr qsizetype maxPages = 5;

QString importRecordId(const QJsonValue& value) { return jsonIdAsString(value).value_or(QString()); }

// Parses the first ten characters only, so a timestamp such as "2030-05-09T14:00:00Z" gives 9 May
// 2030. A value that is not a string reads as empty text and gives no date.
std::optional<QDate> importCalendarDate(const QJsonValue& value)
{
    const QDate date = QDate::fromString(value.toString().left(10), Qt::ISODate);
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

// A real is 1,000,000 micros, so R$ 1,00 is 100 cents of 10,000 micros.
constexpr qint64 microsPerCent = 10000;

// Zero, negative and unreadable amounts all come back as none. An invoice total read as 0
// therefore counts as absent, and the lines are not compared with it.
std::optional<qint64> importWholeCents(const QJsonValue& value)
{
    const std::optional<double> amount = parseStockAmount(value);
    if (!amount)
        return std::nullopt;
    const std::optional<qint64> cents = roundedCents(*amount);
    return cents && *cents >= 1 ? cents : std::nullopt;
}

// Judges by the text after the last dot, ignoring case: "nota.JPG" is a photo, while a name
// without a dot is not. The content is not looked at.
bool importIsPhoto(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    if (dot < 0)
        return false;
    static const QStringList photos { QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
        QStringLiteral("webp") };
    return photos.contains(fileName.mid(dot + 1).toLower());
}

QString importPlural(qsizetype count, const QString& one, const QString& many) { return count == 1 ? one : many; }

QString importMoney(qint64 cents) { return u"R$ " + stockAiCentsText(cents); }

} // namespace

QString stockAiCentsText(qint64 cents)
{
    // The sign is taken off first so that quotient and remainder are both positive, then put back
    // in front. The remainder is padded to two digits: 5 gives "0,05" and -250 gives "-2,50".
    const qint64 absolute = cents < 0 ? -cents : cents;
    return (cents < 0 ? QStringLiteral("-") : QString()) + groupThousands(QString::number(absolute / 100)) + u','
        + QStringLiteral("%1").arg(absolute % 100, 2, 10, QChar(u'0'));
}

std::optional<QString> StockAiImport::invoicePagesProblem(const QList<PickedFile>& files)
{
    // An empty list passes as well. From two files on, the checks run in the order type, count,
    // size, and the first problem found is the one reported.
    if (files.size() < 2)
        return std::nullopt;
    if (!std::all_of(files.begin(), files.end(), [](const PickedFile& file) { return importIsPhoto(file.fileName); }))
        return QStringLiteral("Várias folhas só por foto (PNG, JPG ou WEBP). PDF e XML vão um por vez.");
    if (files.size() > maxPages)
        return QStringLiteral("Escolha no máximo 5 fotos, todas da mesma nota.");
    qint64 bytes = 0;
    for (const PickedFile& file : files)
        bytes += file.bytes.size();
    if (bytes > maxPagesBytes)
        return QStringLiteral("As fotos somam mais de 15 MB. Tire fotos menores ou envie o PDF/XML da nota.");
    return std::nullopt;
}

void StockAiImport::load(
    const QJsonObject& extracted, const JsonList& items, const JsonList& suppliers, const JsonList& locations)
{
    // The catalogue and the default stock must be in place before any line is built:
    // lineFromScan() looks up the matched item in m_items and falls back on defaultLocationId.
    m_items = items;
    m_suppliers = suppliers;
    // Cleared so that a second load does not keep the earlier default. The first location flagged
    // as default wins; if none is flagged, or its id is unreadable, the first of the list is
    // taken.
    defaultLocationId.clear();
    for (const QJsonObject& location : locations) {
        if (location.value(u"is_default").toBool()) {
            defaultLocationId = importRecordId(location.value(u"id"));
            break;
        }
    }
    if (defaultLocationId.isEmpty() && !locations.isEmpty())
        defaultLocationId = importRecordId(locations.first().value(u"id"));
    supplier = extracted.value(u"supplier").toString();
    supplierLegalName = extracted.value(u"supplier_legal_name").toString();
    supplierDocument = extracted.value(u"supplier_document").toString();
    supplierId = importRecordId(extracted.value(u"matched_supplier_id"));
    supplierName = extracted.value(u"matched_supplier_name").toString();
    invoiceNumber = extracted.value(u"document_number").toString();
    invoiceTotalCents = importWholeCents(extracted.value(u"total_cents"));
    productsTotalCents = importWholeCents(extracted.value(u"products_total_cents"));
    issueDate = importCalendarDate(extracted.value(u"issue_date"));
    source = extracted.value(u"source").toString();
    labelOverridesBatch = extracted.value(u"label_overrides_batch").toBool();
    // The key counter is not restarted here, so a key kept from an earlier reading finds no line
    // instead of a wrong one.
    m_lines.clear();
    for (const QJsonValue& scanned : extracted.value(u"items").toArray())
        addLine(lineFromScan(scanned.toObject()));
}

StockAiImportLine StockAiImport::lineFromScan(const QJsonObject& scanned) const
{
    StockAiImportLine line;
    line.itemId = importRecordId(scanned.value(u"matched_item_id"));
    // With no match, or an id the catalogue does not hold, this is an empty object, and the unit
    // below stays empty.
    const QJsonObject matched = item(line.itemId).value_or(QJsonObject());
    const std::optional<qint64> typed = stockMicros(scanned.value(u"unit_cost"));
    const std::optional<qint64> cents = importWholeCents(scanned.value(u"unit_cost_cents"));
    // unit_cost is used whenever it parses, and the amount in cents is only the fallback: 1250
    // cents stand for R$ 12,50. A cost that is not above zero leaves the field blank instead of
    // showing a zero.
    const qint64 cost = typed ? *typed : cents.value_or(0) * stockMicrosPerCent;
    line.unitCostText = cost > 0 ? formatStockMicrosInput(cost) : QString();
    // A missing quantity counts as 1, and one that is unreadable or not above zero becomes 1000
    // thousandths, which is also 1. No scanned line starts with a quantity of zero.
    const QJsonValue quantity = scanned.contains(u"quantity") ? scanned.value(u"quantity") : QJsonValue(1);
    const qint64 thousandths = stockThousandths(quantity).value_or(0);
    line.quantityText = formatStockThousandths(thousandths > 0 ? thousandths : 1000);
    line.readName = scanned.value(u"name").toString().trimmed();
    line.readBarcode = scanned.value(u"barcode").toString().trimmed();
    line.itemName = scanned.value(u"matched_item_name").toString();
    line.itemUnit = matched.value(u"unit").toString();
    line.unitsPerPurchaseText = savedPurchaseFactor(matched);
    line.locationId = importRecordId(scanned.value(u"matched_location_id"));
    // The location matched by the reading comes first; the default stock only fills the gap.
    if (line.locationId.isEmpty())
        line.locationId = defaultLocationId;
    line.matchConfidence = scanned.value(u"match_confidence").toString(QStringLiteral("none"));
    line.batchText = scanned.value(u"batch_number").toString();
    line.expiry = importCalendarDate(scanned.value(u"expiry_date"));
    line.costReconciled = scanned.value(u"cost_reconciled_from_line_total").toBool();
    // Kept as a double and not rounded to whole cents, so a fraction of a cent survives: 1234.5
    // cents become 12.345 reais before the conversion to micros.
    if (const std::optional<double> printed = parseStockAmount(scanned.value(u"printed_unit_cost_cents")))
        line.printedUnitCostMicros = stockMicros(*printed / 100.0);
    if (const std::optional<double> gross = parseStockAmount(scanned.value(u"gross_unit_cost_cents")))
        line.grossUnitCostMicros = stockMicros(*gross / 100.0);
    if (scanned.value(u"existing_lot").isObject())
        line.existingLot = scanned.value(u"existing_lot").toObject();
    line.recognized = !line.itemId.isEmpty();
    // Only a "high" match is treated as a similar name and starts unconfirmed, until
    // validateSimilar() or a choice of item confirms it. Lines with any other confidence, "none"
    // included, start confirmed.
    line.similarMatch = line.matchConfidence == u"high";
    line.confirmed = !line.similarMatch;
    // The item and batch are kept as they were read, because itemId and batchText can change
    // during the review.
    line.scannedItemId = line.itemId;
    line.scannedBatch = line.batchText.trimmed();
    // Taken once the cost and quantity are filled in and before the user can edit them.
    // moneyWarning() sums these figures to tell a misreading from a change made on screen.
    line.readTotalMicros = line.lineTotalMicros();
    // A lot in stock with a missing, unreadable or non-positive cost starts as a cost update only.
    // For any other existing lot the choice is not made here.
    if (line.existingLot && parseStockAmount(line.existingLot->value(u"unit_cost")).value_or(0) <= 0)
        line.updateCostOnly = true;
    line.itemSearchText = line.itemName;
    return line;
}

// The pointer leads into m_lines, so adding or removing a line, or loading again, can leave it
// dangling. Keep the key between calls and look the line up again.
StockAiImportLine* StockAiImport::line(int key)
{
    const auto found = std::find_if(
        m_lines.begin(), m_lines.end(), [key](const StockAiImportLine& line) { return line.key == key; });
    return found == m_lines.end() ? nullptr : &*found;
}

int StockAiImport::firstTab() const
{
    const bool anyRecognized
        = std::any_of(m_lines.begin(), m_lines.end(), [](const StockAiImportLine& line) { return line.recognized; });
    return !anyRecognized && !m_lines.empty() ? 1 : 0;
}

// These pointers also lead into m_lines: use them before the list of lines changes.
std::vector<const StockAiImportLine*> StockAiImport::readyLines() const
{
    std::vector<const StockAiImportLine*> ready;
    for (const StockAiImportLine& line : m_lines) {
        if (line.ready())
            ready.push_back(&line);
    }
    return ready;
}

// The pointers are mutable, so a line can be marked as posted through them. Asking again after
// part of the lines went through returns just the rest, which keeps a line from being sent twice.
std::vector<StockAiImportLine*> StockAiImport::owedLines()
{
    std::vector<StockAiImportLine*> owed;
    for (StockAiImportLine& line : m_lines) {
        if (line.ready() && !line.posted)
            owed.push_back(&line);
    }
    return owed;
}

int StockAiImport::postedCount() const
{
    return static_cast<int>(
        std::count_if(m_lines.begin(), m_lines.end(), [](const StockAiImportLine& line) { return line.posted; }));
}

// Adds in micros and leaves rounding to the caller, so fractions of a cent are not lost line by
// line: three lines of R$ 0,004 make 0,012, or one cent, where rounding each to the nearest cent
// would give zero.
qint64 StockAiImport::itemsTotalMicros() const
{
    qint64 total = 0;
    for (const StockAiImportLine* line : readyLines())
        total += line->lineTotalMicros();
    return total;
}

// The unrounded items total against an invoice amount: 100,014 is more than a cent off 100,00.
bool StockAiImport::valueDiverges() const
{
    const qint64 items = itemsTotalMicros();
    // When the products total is known it decides alone, and the invoice total is not consulted. A
    // gap of exactly one cent is tolerated; without either amount nothing diverges.
    if (productsTotalCents)
        return std::abs(items - *productsTotalCents * microsPerCent) > microsPerCent;
    if (invoiceTotalCents)
        return std::abs(items - *invoiceTotalCents * microsPerCent) > microsPerCent;
    return false;
}

QString StockAiImport::moneyWarning() const
{
    const qint64 xMicros = itemsTotalMicros();
    const qint64 x = stockMicrosToCents(xMicros);
    if (productsTotalCents) {
        const qint64 p = *productsTotalCents;
        const qint64 pMicros = p * microsPerCent;
        // Sums what the same ready lines were worth when they were read. If that matched the
        // invoice within a cent, the present gap comes from edits. With products of R$ 100,00,
        // lines read as 100,00 and now worth 120,00 were edited, while lines read as 120,00 from
        // the start point to a misreading.
        qint64 read = 0;
        for (const StockAiImportLine* line : readyLines())
            read += line->readTotalMicros;
        const bool edited = std::abs(read - pMicros) <= microsPerCent;
        if (xMicros > pMicros + microsPerCent)
            return edited
                ? QStringLiteral("Os itens somam %1, %2 acima dos %3 de produtos da nota, porque o valor ou a "
                                 "quantidade foi alterado aqui. Confira e escreva o motivo antes de lançar.")
                      .arg(importMoney(x), importMoney(x - p), importMoney(p))
                : QStringLiteral("A leitura somou %1 em produtos, acima dos %2 de produtos da nota. Confira "
                                 "se algum item foi lido duas vezes.")
                      .arg(importMoney(x), importMoney(p));
        if (xMicros < pMicros - microsPerCent)
            return edited
                ? QStringLiteral("Os itens somam %1, %2 abaixo dos %3 de produtos da nota, porque o valor ou a "
                                 "quantidade foi alterado aqui. Se você lançou o valor realmente pago, é só "
                                 "escrever isso no motivo: o custo do item entra pelo que está na tela.")
                      .arg(importMoney(x), importMoney(p - x), importMoney(p))
                : QStringLiteral("A leitura somou %1 em produtos, mas a nota traz %2 de produtos. Faltam %3 — "
                                 "provavelmente linhas que a leitura não pegou. Confira a nota antes de "
                                 "lançar; itens que faltarem, adicione manualmente.")
                      .arg(importMoney(x), importMoney(p), importMoney(p - x));
        // A products total that agrees within a cent ends the check, even if the invoice total
        // differs.
        return {};
    }
    // The test uses micros while the message shows rounded cents: items of R$ 100,014 against an
    // invoice of R$ 100,00 are 14,000 micros apart, so the warning appears and gives the
    // difference as R$ 0,01.
    if (invoiceTotalCents && std::abs(xMicros - *invoiceTotalCents * microsPerCent) > microsPerCent) {
        const qint64 t = *invoiceTotalCents;
        return QStringLiteral("O valor dos itens lançados (%1) é %2 que o valor da nota (%3). A diferença é de %4. "
                              "Desconto, frete ou despesa acessória na nota costumam explicar.")
            .arg(importMoney(x), xMicros >= t * microsPerCent ? QStringLiteral("maior") : QStringLiteral("menor"),
                importMoney(t), importMoney(std::abs(x - t)));
    }
    return {};
}

QStringList StockAiImport::divergences() const
{
    QStringList warnings;
    if (const QString value = moneyWarning(); !value.isEmpty())
        warnings.append(value);
    const std::vector<const StockAiImportLine*> ready = readyLines();
    // Either gap is enough to count a line: a batch without an expiry date, or a date without a
    // batch. The count is reported only if the invoice defers to the product's label.
    const auto withoutLot = std::count_if(ready.begin(), ready.end(),
        [](const StockAiImportLine* line) { return line->batchText.trimmed().isEmpty() || !line->expiry; });
    if (labelOverridesBatch && withoutLot > 0)
        warnings.append(
            QStringLiteral("Esta nota diz para considerar o lote e a validade do RÓTULO do produto, não os "
                           "que ela imprime na descrição. %1 %2 sem lote ou sem validade: copie do frasco "
                           "antes de aprovar.")
                .arg(withoutLot)
                .arg(importPlural(withoutLot, QStringLiteral("linha está"), QStringLiteral("linhas estão"))));
    // This count and the undecided lots below go through all lines, not just the ready ones,
    // because their messages are about lines that stay out of the approval.
    const auto toValidate = std::count_if(
        m_lines.begin(), m_lines.end(), [](const StockAiImportLine& line) { return line.toValidate(); });
    if (toValidate > 0)
        warnings.append(
            QStringLiteral("%1 %2 e %3 de fora. Valide na aba \"Reconhecidos\".")
                .arg(toValidate)
                .arg(importPlural(toValidate, QStringLiteral("item com nome parecido ainda não foi validado"),
                         QStringLiteral("itens com nome parecido ainda não foram validados")),
                    importPlural(toValidate, QStringLiteral("ficará"), QStringLiteral("ficarão"))));
    const auto undecided = std::count_if(
        m_lines.begin(), m_lines.end(), [](const StockAiImportLine& line) { return !line.lotDecided(); });
    if (undecided > 0)
        warnings.append(
            QStringLiteral("%1 %2 no estoque e %3 de fora até você escolher entre só atualizar o custo ou "
                           "somar ao lote. Escolha na aba \"Reconhecidos\".")
                .arg(undecided)
                .arg(importPlural(undecided, QStringLiteral("lote já está"), QStringLiteral("lotes já estão")),
                    importPlural(undecided, QStringLiteral("ficará"), QStringLiteral("ficarão"))));
    // Counts ready lines only, since this message announces what the approval will do. A line
    // whose choice is still open counts as false here.
    const auto costOnly = std::count_if(ready.begin(), ready.end(),
        [](const StockAiImportLine* line) { return line->hitsExistingLot() && line->updateCostOnly.value_or(false); });
    if (costOnly == 1)
        warnings.append(QStringLiteral(
            "1 lote que já estava no estoque só vai ter o custo atualizado: a quantidade dele não muda."));
    else if (costOnly > 1)
        warnings.append(QStringLiteral("%1 lotes que já estavam no estoque só vão ter o custo atualizado: a quantidade "
                                       "deles não muda.")
                            .arg(costOnly));
    // The ready lines are a subset of all lines, so different sizes mean that at least one stays
    // out. Lines already posted count as launched.
    if (ready.size() != m_lines.size()) {
        QString text = QStringLiteral("Você está lançando %1 de %2 %3 desta nota.")
                           .arg(ready.size())
                           .arg(m_lines.size())
                           .arg(m_lines.size() == 1 ? QStringLiteral("item") : QStringLiteral("itens"));
        const auto withoutItem = std::count_if(
            m_lines.begin(), m_lines.end(), [](const StockAiImportLine& line) { return line.itemId.isEmpty(); });
        if (withoutItem > 0)
            text += QStringLiteral(" %1 sem insumo escolhido: escolha na aba \"Não reconhecidos\", cadastre o insumo "
                                   "novo ou exclua o item.")
                        .arg(withoutItem);
        warnings.append(text);
    }
    return warnings;
}

// Quantity and cost are both sent per stock unit, with the purchase factor beside them. Cost,
// batch, expiry, location and supplier are left out of the body when they are blank or unknown,
// not sent as empty values.
QJsonObject StockAiImport::movementBody(const StockAiImportLine& line) const
{
    QJsonObject body { { "item_id", line.itemId }, { "type", "in" },
        { "quantity", stockQuantityValue(line.stockQuantityThousandths()) },
        { "units_per_purchase", stockQuantityValue(line.factorThousandths()) } };
    if (const std::optional<qint64> cost = line.stockUnitCostMicros())
        body.insert("unit_cost", stockMicrosValue(*cost));
    if (!line.batchText.trimmed().isEmpty())
        body.insert("batch_number", line.batchText.trimmed());
    if (line.expiry)
        body.insert("expiry_date", line.expiry->toString(QStringLiteral("yyyy-MM-dd")));
    if (!line.locationId.isEmpty())
        body.insert("location_id", line.locationId);
    if (!supplier.trimmed().isEmpty())
        body.insert("supplier", supplier.trimmed());
    body.insert("reason",
        invoiceNumber.trimmed().isEmpty() ? QStringLiteral("Entrada por nota fiscal (IA)")
                                          : u"Entrada pela NF " + invoiceNumber.trimmed() + u" (IA)");
    // Both remarks share one field: the conversion note comes first, then the reason for the
    // difference, separated by a space.
    QStringList notes;
    if (const std::optional<QString> note = line.conversionNote())
        notes.append(*note);
    if (!divergenceReason.isEmpty())
        notes.append(u"Valor difere da NF. Motivo: " + divergenceReason);
    if (!notes.isEmpty())
        body.insert("notes", notes.join(u' '));
    return body;
}

// Carries no quantity, batch or location, because this request changes what a lot costs and not
// how much of it there is.
QJsonObject StockAiImport::lotCostBody(const StockAiImportLine& line) const
{
    QJsonObject body;
    if (const std::optional<qint64> cost = line.stockUnitCostMicros())
        body.insert("unit_cost", stockMicrosValue(*cost));
    body.insert("units_per_purchase", stockQuantityValue(line.factorThousandths()));
    if (!supplier.trimmed().isEmpty())
        body.insert("supplier", supplier.trimmed());
    return body;
}

QJsonObject StockAiImport::supplierBody() const
{
    QJsonObject body { { "name", supplier.trimmed() } };
    // The alternate names open with the name on screen, and the legal name follows when the
    // invoice gave one.
    QJsonArray names { supplier.trimmed() };
    if (!supplierLegalName.isEmpty()) {
        body.insert("legal_name", supplierLegalName);
        names.append(supplierLegalName);
    }
    if (!supplierDocument.isEmpty())
        body.insert("document", supplierDocument);
    body.insert("alternate_names", names);
    return body;
}

QJsonObject StockAiImport::purchaseBody(const QDate& today) const
{
    const QString number = invoiceNumber.trimmed();
    // The amount is what the ready lines add up to, posted ones included, and not the total
    // printed on the invoice. It is rounded once, after the sum. The invoice's issue date is used
    // if it was read, otherwise today.
    QJsonObject body { { "description",
                           number.isEmpty() ? QStringLiteral("Entrada de estoque (Davidadudo IA)")
                                            : u"Entrada de estoque pela NF " + number + u" (Davidadudo IA)" },
        { "amount_cents", stockMicrosToCents(itemsTotalMicros()) },
        { "purchase_date", issueDate.value_or(today).toString(QStringLiteral("yyyy-MM-dd")) } };
    if (!number.isEmpty())
        body.insert("invoice_number", number);
    return body;
}

// The index counts from zero and the sheet number from one: with three files and invoice 123,
// index 0 gives "NF 123 (folha 1)". A single file gets no sheet number.
QString StockAiImport::attachmentName(int index) const
{
    const QString number = invoiceNumber.trimmed();
    const QString name = number.isEmpty() ? QStringLiteral("Nota fiscal (Davidadudo IA)") : u"NF " + number;
    return pickedFiles.size() > 1 ? name + QStringLiteral(" (folha %1)").arg(index + 1) : name;
}

// Starting values for registering an item from this line. The name as read is offered both as
// technical name and as an alternate name, and the quantity is given in stock units, the same
// units applyCreatedItem() expects back.
QJsonObject StockAiImport::itemPrefill(const StockAiImportLine& line) const
{
    QJsonObject prefill;
    if (!line.readName.isEmpty()) {
        prefill.insert("technical_name", line.readName);
        prefill.insert("alternate_names", QJsonArray { line.readName });
    }
    prefill.insert("current_quantity", stockQuantityValue(line.stockQuantityThousandths()));
    if (!line.batchText.trimmed().isEmpty())
        prefill.insert("batch_number", line.batchText.trimmed());
    if (line.expiry)
        prefill.insert("expiry_date", line.expiry->toString(QStringLiteral("yyyy-MM-dd")));
    if (const std::optional<qint64> cost = line.stockUnitCostMicros())
        prefill.insert("unit_cost", stockMicrosValue(*cost));
    if (!line.readBarcode.isEmpty())
        prefill.insert("barcode", line.readBarcode);
    if (!line.locationId.isEmpty())
        prefill.insert("location_id", line.locationId);
    if (!supplier.trimmed().isEmpty())
        prefill.insert("supplier", supplier.trimmed());
    return prefill;
}

std::optional<QJsonObject> StockAiImport::item(const QString& id) const
{
    // Without this check an empty id would match the first catalogue entry whose own id is
    // unreadable, since that also reads as empty text.
    if (id.isEmpty())
        return std::nullopt;
    for (const QJsonObject& candidate : m_items) {
        // Returns a copy, so changing the result does not change the catalogue.
        if (importRecordId(candidate.value(u"id")) == id)
            return candidate;
    }
    return std::nullopt;
}

} // namespace oravela
