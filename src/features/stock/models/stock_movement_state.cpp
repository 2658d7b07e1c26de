#include "features/stock/models/stock_movement_state.h"

#include "core/utils/app_masks.h"
#include "features/stock/stock_item_record.h"
#include "features/stock/stock_money.h"
#include "features/stock/stock_numbers.h"

#include <QJsonValue>

#include <algorithm>
#include <cstdlib>

namespace oravela {

namespace {

const QStringList allTypes { QStringLiteral("in"), QStringLiteral("adjustment"), QStringLiteral("out"),
    QStringLiteral("sale"), QStringLiteral("transfer"), QStringLiteral("return"), QStringLiteral("expiry") };

// A quantity of the service in thousandths; 0 when missing or unreadable.
qint64 stockQuantityOf(const QJsonValue& value) { return stockThousandths(value).value_or(0); }

std::optional<QString> idOf(const QJsonObject& record, QStringView key) { return jsonIdAsString(record.value(key)); }

// Expiries are calendar dates: only the day part of the text counts.
std::optional<QDate> expiryDateOf(const QJsonObject& lot)
{
    const QString text = lot.value(u"expiry_date").toString().trimmed();
    const QDate date = QDate::fromString(text.left(10), Qt::ISODate);
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

QString trimmedOrNumberless(const QJsonObject& lot)
{
    const QString number = lot.value(u"batch_number").toString().trimmed();
    return number.isEmpty() ? QStringLiteral("sem número") : number;
}

void insertId(QJsonObject& payload, const char* key, const std::optional<QString>& id)
{
    if (id && !id->isEmpty())
        payload.insert(QLatin1String(key), *id);
}

} // namespace

QString stockLotLabel(const QJsonObject& lot, bool isKit, QDate today)
{
    QString name = lot.value(u"batch_number").toString().trimmed();
    if (name.isEmpty())
        name = isKit && !lot.value(u"kit_components").toArray().isEmpty() ? QStringLiteral("conjunto")
                                                                          : QStringLiteral("sem lote");
    QString label = name + QStringLiteral(" — ") + formatStockThousandths(stockQuantityOf(lot.value(u"quantity")));
    if (const std::optional<QDate> expiry = expiryDateOf(lot)) {
        label += QStringLiteral(" (Val: ") + expiry->toString(QStringLiteral("dd/MM/yy"));
        if (*expiry < today)
            label += QStringLiteral(" — vencido");
        label += u')';
    }
    return label;
}

QString stockMovementChoiceLabel(const QString& type)
{
    static const QHash<QString, QString> labels { { QStringLiteral("in"), QStringLiteral("Entrada") },
        { QStringLiteral("adjustment"), QStringLiteral("Correção") },
        { QStringLiteral("out"), QStringLiteral("Saída") }, { QStringLiteral("sale"), QStringLiteral("Venda") },
        { QStringLiteral("transfer"), QStringLiteral("Transferência") },
        { QStringLiteral("return"), QStringLiteral("Devolução") },
        { QStringLiteral("expiry"), QStringLiteral("Vencimento") } };
    return labels.value(type, type);
}

StockKitAssemblyLimit stockKitAssemblyLimit(const JsonList& composition)
{
    std::optional<qint64> lowest;
    StockKitAssemblyLimit limit;
    for (const QJsonObject& row : composition) {
        // Per kit in ten-thousandths, stock in thousandths: stock × 10 / per kit whole kits.
        const qint64 perKit = scaledStockInteger(parseStockDecimal(row.value(u"quantity"), 4), 4).value_or(0);
        if (perKit <= 0)
            continue;
        const QJsonObject component = row.value(u"component").toObject();
        const qint64 stock = stockQuantityOf(component.value(u"current_quantity"));
        const qint64 count = stock >= 0 ? stock * 10 / perKit : -((-stock * 10 + perKit - 1) / perKit);
        if (!lowest || count < *lowest) {
            lowest = count;
            limit.limitingName = optionalText(component.value(u"name"));
        }
    }
    limit.kits = lowest.value_or(0);
    return limit;
}

qint64 stockComponentAfterAssembly(const QJsonObject& row, qint64 kits)
{
    const qint64 perKit = scaledStockInteger(parseStockDecimal(row.value(u"quantity"), 4), 4).value_or(0);
    const qint64 stock = stockQuantityOf(row.value(u"component").toObject().value(u"current_quantity"));
    // kits (thousandths) × per kit (ten-thousandths) is in ten-millionths of the unit; back to thousandths.
    const qint64 used = kits * perKit;
    return stock - (used + 5000) / 10000;
}

void StockMovementState::setKitComposition(std::optional<JsonList> composition)
{
    m_kitLoad = composition ? KitLoad::loaded : KitLoad::failed;
    m_kitComposition = composition.value_or(JsonList());
}

bool StockMovementState::kitMissingComposition() const
{
    return isKit() && m_kitLoad == KitLoad::loaded && m_kitComposition.isEmpty();
}

StockMovementState::StockMovementState(StockMovementInputs inputs)
    : m_inputs(std::move(inputs))
    , m_locations(m_inputs.locations)
    , m_places(m_inputs.physicalLocations)
{
    m_fields.type = m_inputs.initialType;
    if (m_inputs.lot) {
        m_fields.lotId = idOf(*m_inputs.lot, u"id");
        m_fields.locationId = idOf(*m_inputs.lot, u"location_id");
        m_fields.physicalLocationId = idOf(*m_inputs.lot, u"physical_location_id");
    } else {
        m_fields.locationId = m_inputs.initialLocationId;
        m_fields.physicalLocationId = m_inputs.initialPhysicalLocationId;
    }
}

void StockMovementState::chooseType(const QString& type)
{
    m_fields.type = type;
    m_fields.adjustDirection.reset();
    m_fields.returnDirection.reset();
    m_fields.patientId.reset();
    if (!hasFixedLot())
        m_fields.lotId.reset();
    if (type == u"transfer" && !m_fields.locationId)
        m_fields.locationId = m_inputs.lot ? idOf(*m_inputs.lot, u"location_id") : idOf(m_inputs.item, u"location_id");
}

void StockMovementState::chooseOriginLocation(const std::optional<QString>& id)
{
    m_fields.locationId = id;
    m_fields.physicalLocationId.reset();
    m_fields.lotId.reset();
}

void StockMovementState::chooseOriginPlace(const std::optional<QString>& id)
{
    m_fields.physicalLocationId = id;
    m_fields.lotId.reset();
}

void StockMovementState::chooseEntryLocation(const std::optional<QString>& id)
{
    m_fields.locationId = id;
    m_fields.physicalLocationId.reset();
}

void StockMovementState::chooseDestinationLocation(const std::optional<QString>& id)
{
    m_fields.destinationLocationId = id;
    m_fields.destinationPhysicalLocationId.reset();
}

std::optional<QJsonObject> StockMovementState::selectLotByBarcode(const QString& code)
{
    for (const QJsonObject& lot : lotsWithStock()) {
        if (lot.value(u"barcode").toString().trimmed() != code)
            continue;
        m_fields.lotId = idOf(lot, u"id");
        m_fields.locationId = idOf(lot, u"location_id");
        m_fields.physicalLocationId = idOf(lot, u"physical_location_id");
        return lot;
    }
    return std::nullopt;
}

void StockMovementState::setLocations(JsonList locations, JsonList places)
{
    m_locations = std::move(locations);
    m_places = std::move(places);
}

bool StockMovementState::isKit() const { return isStockKit(m_inputs.item); }

qint64 StockMovementState::currentQuantity() const { return stockQuantityOf(m_inputs.item.value(u"current_quantity")); }

qint64 StockMovementState::lotsTotal() const
{
    qint64 total = 0;
    for (const QJsonObject& lot : m_inputs.lots)
        total += stockQuantityOf(lot.value(u"quantity"));
    return total;
}

qint64 StockMovementState::untrackedQuantity() const { return currentQuantity() - lotsTotal(); }

JsonList StockMovementState::lotsWithStock() const
{
    JsonList kept;
    for (const QJsonObject& lot : m_inputs.lots) {
        if (stockQuantityOf(lot.value(u"quantity")) > 0)
            kept.append(lot);
    }
    return kept;
}

JsonList StockMovementState::selectableLots() const
{
    if (m_inputs.lot)
        return { *m_inputs.lot };
    JsonList kept;
    for (const QJsonObject& lot : lotsWithStock()) {
        if (m_fields.locationId && idOf(lot, u"location_id") != m_fields.locationId)
            continue;
        if (m_fields.physicalLocationId && idOf(lot, u"physical_location_id") != m_fields.physicalLocationId)
            continue;
        kept.append(lot);
    }
    return kept;
}

bool StockMovementState::canFixUntracked() const
{
    return isAdjustment() && !hasFixedLot() && !m_inputs.lots.isEmpty() && std::llabs(untrackedQuantity()) >= 1;
}

qint64 StockMovementState::availableQuantity() const
{
    if (m_inputs.lot)
        return stockQuantityOf(m_inputs.lot->value(u"quantity"));
    if (m_fields.lotId == stockUntrackedLotId)
        return std::max<qint64>(0, untrackedQuantity());
    if (!m_fields.lotId)
        return currentQuantity();
    for (const QJsonObject& lot : m_inputs.lots) {
        if (idOf(lot, u"id") == m_fields.lotId)
            return stockQuantityOf(lot.value(u"quantity"));
    }
    return 0;
}

bool StockMovementState::isIncoming() const
{
    return m_fields.type == u"in" || (m_fields.type == u"return" && m_fields.returnDirection == u"in");
}

bool StockMovementState::isOutgoing() const
{
    const QString type = m_fields.type.value_or(QString());
    return type == u"out" || type == u"sale" || type == u"expiry"
        || (type == u"return" && m_fields.returnDirection == u"out");
}

bool StockMovementState::awaitingChoice() const
{
    return !m_fields.type || (isAdjustment() && !m_fields.adjustDirection)
        || (m_fields.type == u"return" && !m_fields.returnDirection);
}

qint64 StockMovementState::signedDelta() const
{
    return m_fields.adjustDirection == u"increase" ? quantity() : -quantity();
}

std::optional<qint64> StockMovementState::projectedQuantity() const
{
    if (!m_fields.type || isTransfer())
        return std::nullopt;
    const qint64 current = currentQuantity();
    if (isIncoming())
        return current + quantity();
    if (isOutgoing())
        return current - quantity();
    if (isAdjustment()) {
        // Without a lot the correction is sent as a new total, which never goes below 0.
        const bool total = !m_fields.lotId || m_fields.lotId == stockUntrackedLotId;
        return total ? std::max<qint64>(0, current + signedDelta()) : current + signedDelta();
    }
    return current;
}

QStringList StockMovementState::availableTypes() const
{
    if (!isKit())
        return allTypes;
    const JsonList withStock = lotsWithStock();
    const bool anyExpiry = std::any_of(withStock.cbegin(), withStock.cend(),
        [](const QJsonObject& lot) { return !lot.value(u"expiry_date").toString().isEmpty(); });
    QStringList types;
    for (const QString& type : allTypes) {
        if ((type == u"transfer" && withStock.isEmpty()) || (type == u"expiry" && !anyExpiry))
            continue;
        types.append(type);
    }
    return types;
}

bool StockMovementState::canSendToClinic() const { return !m_inputs.partnerClinics.isEmpty() && !isKit(); }

QString StockMovementState::unitName() const
{
    QString unit = m_inputs.item.value(u"unit").toString();
    if (unit.isEmpty())
        unit = QStringLiteral("un");
    const QString name = stockUnitFullName(m_inputs.units, unit);
    return name == unit ? unit : name.toLower();
}

qint64 StockMovementState::quantity() const { return stockQuantityFromInput(m_fields.quantity.trimmed()).value_or(0); }

bool StockMovementState::canSubmit() const
{
    if (awaitingChoice() || (isKitEntry() && m_kitLoad != KitLoad::loaded))
        return false;
    return !((isOutgoing() || isTransfer()) && quantity() > availableQuantity());
}

bool StockMovementState::showsEntryLot() const { return isIncoming() && !hasFixedLot() && !isKit(); }

JsonList StockMovementState::placesOf(const std::optional<QString>& stockId) const
{
    JsonList kept;
    for (const QJsonObject& place : m_places) {
        const std::optional<QString> owner = idOf(place, u"location_id");
        if (!owner || (stockId && owner == stockId))
            kept.append(place);
    }
    return kept;
}

std::optional<QString> StockMovementState::quantityCheck() const
{
    const qint64 q = quantity();
    if (q <= 0)
        return QStringLiteral("Informe uma quantidade válida.");
    const bool takes = isOutgoing() || isTransfer() || (isAdjustment() && m_fields.adjustDirection == u"decrease");
    if (!takes || q <= availableQuantity())
        return std::nullopt;
    if (m_fields.lotId == stockUntrackedLotId && untrackedQuantity() <= 0) {
        QStringList numbers;
        for (const QJsonObject& lot : selectableLots())
            numbers.append(trimmedOrNumberless(lot));
        return QStringLiteral("Fora de lote não tem saldo para diminuir: os lotes somam ")
            + formatStockThousandths(std::llabs(untrackedQuantity()))
            + QStringLiteral(" a mais que o total. Para tirar, escolha o lote de onde saiu (") + numbers.join(u", ")
            + QStringLiteral(").");
    }
    return QStringLiteral("Quantidade acima do disponível (") + formatStockThousandths(availableQuantity())
        + QStringLiteral(").");
}

std::optional<QString> StockMovementState::entryCheck() const
{
    if (isKit() && m_fields.type == u"in" && !m_fields.locationId && !m_locations.isEmpty())
        return QStringLiteral("Informe onde os kits vão ficar guardados.");
    if (!isIncoming() || isKit())
        return std::nullopt;
    if (!m_fields.locationId)
        return QStringLiteral("Informe o estoque de destino da entrada.");
    const bool purchase = m_fields.type == u"in" && !hasFixedLot();
    if (purchase && m_fields.supplier.trimmed().isEmpty())
        return QStringLiteral("Informe o fornecedor da entrada.");
    if (purchase && m_fields.cost.trimmed().isEmpty())
        return QStringLiteral("Informe o valor por ") + unitName() + u'.';
    // A value that is no amount is refused rather than sent as none.
    if (!hasFixedLot())
        return unitCostInputError(m_fields.cost);
    return std::nullopt;
}

std::optional<QString> StockMovementState::transferCheck() const
{
    if (!m_fields.lotId) {
        const bool some = !selectableLots().isEmpty();
        if (isKit())
            return some ? QStringLiteral("Escolha o conjunto que será movido.")
                        : QStringLiteral("Este kit ainda não tem conjunto montado para mover.");
        return some ? QStringLiteral("Escolha o lote que será transferido.")
                    : QStringLiteral("Este item ainda não tem lote. Para mover tudo, troque o estoque na ficha do "
                                     "item; para mover parte, faça uma entrada com o número do lote antes.");
    }
    if (!m_fields.destinationLocationId)
        return QStringLiteral("Informe o estoque de destino.");
    if (m_fields.destinationLocationId == m_fields.locationId
        && m_fields.destinationPhysicalLocationId == m_fields.physicalLocationId)
        return QStringLiteral("Origem e destino são o mesmo lugar.");
    return std::nullopt;
}

std::optional<QString> StockMovementState::firstFailedCheck() const
{
    if (std::optional<QString> error = quantityCheck())
        return error;
    if (m_fields.reason.trimmed().isEmpty())
        return QStringLiteral("Informe o motivo da movimentação.");
    if (m_fields.type == u"sale" && !m_fields.patientId)
        return QStringLiteral("Escolha o paciente que levou o item.");
    // A date typed in a field that is no longer shown does not stop another kind of movement.
    if (showsEntryLot())
        if (std::optional<QString> error = AppMasks::dateError(m_fields.expiry))
            return error;
    if ((isOutgoing() || isAdjustment()) && !hasFixedLot() && !m_fields.lotId && !selectableLots().isEmpty())
        return QStringLiteral("Escolha o lote da movimentação.");
    if (std::optional<QString> error = entryCheck())
        return error;
    if (isTransfer() && m_fields.sendToClinic) {
        if (!m_fields.destinationUnitId)
            return QStringLiteral("Escolha a clínica que vai receber.");
        if (!m_fields.lotId && !selectableLots().isEmpty())
            return QStringLiteral("Escolha o lote que vai para a outra clínica.");
        return std::nullopt;
    }
    if (isTransfer())
        return transferCheck();
    return std::nullopt;
}

StockMovementSubmission StockMovementState::submit() const
{
    if (awaitingChoice())
        return { QStringLiteral("Escolha o que você está fazendo."), {}, false };
    if (isKitEntry() && m_kitLoad != KitLoad::loaded)
        return { QStringLiteral("Aguarde a composição do kit carregar."), {}, false };
    if (std::optional<QString> error = firstFailedCheck())
        return { error, {}, false };
    if (isKitEntry() && !kitMissingComposition() && m_kitEntry.isPurchase())
        if (std::optional<QString> error = m_kitEntry.purchaseCheck())
            return { error, {}, false };
    if (isTransfer() && m_fields.sendToClinic)
        return { std::nullopt, clinicPayload(), true };
    return { std::nullopt, movementPayload(), false };
}

QJsonObject StockMovementState::clinicPayload() const
{
    QJsonObject payload { { "_send_to_unit", true },
        { "destination_unit_id", m_fields.destinationUnitId.value_or(QString()) },
        { "quantity", stockQuantityValue(quantity()) } };
    insertId(payload, "lot_id", m_fields.lotId);
    payload.insert("reason", m_fields.reason.trimmed());
    return payload;
}

QString StockMovementState::entryBatchText() const
{
    QString text = m_fields.batch.trimmed();
    if (text.startsWith(u"Novo lote"))
        text = text.mid(9).trimmed();
    return text;
}

void StockMovementState::addEntryKeys(QJsonObject& payload) const
{
    if (!m_fields.lotId && !entryBatchText().isEmpty())
        payload.insert("batch_number", entryBatchText());
    if (const std::optional<qint64> micros = parseStockUnitCostInput(m_fields.cost))
        payload.insert("unit_cost", stockMicrosValue(*micros));
    if (const std::optional<QDate> expiry = AppMasks::parseDate(m_fields.expiry))
        payload.insert("expiry_date", expiry->toString(Qt::ISODate));
    const std::pair<const char*, QString> texts[] { { "supplier", m_fields.supplier.trimmed() },
        { "brand", m_fields.brand.trimmed() }, { "barcode", m_fields.barcode.trimmed() } };
    for (const auto& [key, text] : texts) {
        if (!text.isEmpty())
            payload.insert(QLatin1String(key), text);
    }
}

void StockMovementState::addKitKeys(QJsonObject& payload) const
{
    payload.insert("source", m_kitEntry.source());
    if (!m_kitEntry.isPurchase()) {
        const JsonList components = m_kitEntry.assembleComponents(m_kitComposition);
        if (!components.isEmpty())
            payload.insert("components", toJsonArray(components));
        return;
    }
    payload.insert("components", toJsonArray(m_kitEntry.purchaseComponents()));
    payload.insert("custom_kit_contents", true);
    const QString batch = m_kitEntry.kitBatch.trimmed();
    if (!batch.isEmpty() && !hasFixedLot())
        payload.insert("batch_number", batch);
    if (const std::optional<QDate> expiry = AppMasks::parseDate(m_kitEntry.kitExpiry.trimmed());
        expiry && !hasFixedLot())
        payload.insert("expiry_date", expiry->toString(Qt::ISODate));
}

QJsonObject StockMovementState::movementPayload() const
{
    const bool returnOut = m_fields.type == u"return" && m_fields.returnDirection == u"out";
    QJsonObject payload { { "item_id", stockItemId(m_inputs.item) },
        { "type", returnOut ? QStringLiteral("out") : m_fields.type.value_or(QString()) },
        { "quantity", stockQuantityValue(quantity()) },
        { "reason", QString((returnOut ? QStringLiteral("Devolução: ") : QString()) + m_fields.reason.trimmed()) } };
    if (isKitEntry() && !kitMissingComposition())
        addKitKeys(payload);
    if (m_fields.lotId != stockUntrackedLotId)
        insertId(payload, "lot_id", m_fields.lotId);
    insertId(payload, "location_id", m_fields.locationId);
    insertId(payload, "physical_location_id", m_fields.physicalLocationId);
    if (!m_fields.notes.trimmed().isEmpty())
        payload.insert("notes", m_fields.notes.trimmed());
    if ((m_fields.type == u"out" || m_fields.type == u"sale") && m_fields.patientId)
        payload.insert("patient_id", *m_fields.patientId);
    if (showsEntryLot())
        addEntryKeys(payload);
    if (isAdjustment()) {
        if (!m_fields.lotId || m_fields.lotId == stockUntrackedLotId)
            payload.insert(
                "target_quantity", stockQuantityValue(std::max<qint64>(0, currentQuantity() + signedDelta())));
        else
            payload.insert("lot_delta", stockQuantityValue(signedDelta()));
    }
    if (isTransfer()) {
        payload.insert("destination_location_id", m_fields.destinationLocationId.value_or(QString()));
        insertId(payload, "destination_physical_location_id", m_fields.destinationPhysicalLocationId);
    }
    return payload;
}

} // namespace oravela
