/*
 * Holds the choices of one stock movement and derives from them what may be offered, how much is
 * available and what total would result. The choose methods write the fields and clear the ones
 * that depended on the old choice; the queries recompute their answers from the inputs and fields
 * on each call, so no cached result can go stale. Kit entries also depend on a composition that is
 * loaded separately and stored here. submit hands the whole state to StockMovementSubmit, which
 * checks it and builds the payload.
 */
#include "features/stock/models/stock_movement_state.h"

#include "core/utils/app_masks.h"
#include "features/stock/models/stock_movement_submit.h"
#include "features/stock/stock_item_record.h"
#include "features/stock/stock_money.h"
#include "features/stock/stock_numbers.h"

#include <QJsonValue>

#include <algorithm>
#include <cstdlib>

namespace oravela {

namespace {

// Every type the dialog can offer, in the order that availableTypes keeps. A type added here also
// needs a label in stockMovementChoiceLabel, which otherwise returns the raw key.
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
        // The comparison is strict, so a lot is still good on its expiry day and is marked from
        // the next day on.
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

// Each component gives the number of whole kits its stock covers, and the lowest number wins. Rows
// whose per-kit quantity is missing, unreadable or not positive are skipped, which also keeps the
// division below from dividing by zero.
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
        // Integer division truncates toward zero, so negative stock needs its own branch to round
        // down. With 5000 in stock and 20000 per kit, 50000 / 20000 gives 2 kits; with -1000 in
        // stock and 30000 per kit, -(39999 / 30000) gives -1, not 0.
        const qint64 count = stock >= 0 ? stock * 10 / perKit : -((-stock * 10 + perKit - 1) / perKit);
        // On a tie the earlier component stays the limiting one, because only a strictly lower
        // count replaces it.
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
    // Adding half the divisor rounds to the nearest thousandth: 2000 (two kits) × 15000 (1.5 each)
    // is 30000000, which takes 3000 from the stock. The result may be negative when the stock does
    // not cover the kits.
    return stock - (used + 5000) / 10000;
}

// No value means the load failed, while an empty list means it succeeded and the kit has no
// components. The two must stay apart: canSubmit blocks a kit entry after a failure but not for an
// empty composition.
void StockMovementState::setKitComposition(std::optional<JsonList> composition)
{
    m_kitLoad = composition ? KitLoad::loaded : KitLoad::failed;
    m_kitComposition = composition.value_or(JsonList());
}

bool StockMovementState::kitMissingComposition() const
{
    return isKit() && m_kitLoad == KitLoad::loaded && m_kitComposition.isEmpty();
}

// The lists are copied from m_inputs, since the parameter has already been moved from; this relies
// on m_inputs being declared before m_locations and m_places. A fixed lot sets the origin itself,
// so the initial location and place are then ignored.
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

// Directions, patient and lot belong to the previous type and are cleared, so they have to be
// chosen after the type. A fixed lot keeps its id, because the dialog moves nothing else.
// Quantity, reason and the location stay as they were.
void StockMovementState::chooseType(const QString& type)
{
    m_fields.type = type;
    m_fields.adjustDirection.reset();
    m_fields.returnDirection.reset();
    m_fields.patientId.reset();
    if (!hasFixedLot())
        m_fields.lotId.reset();
    // A transfer needs an origin, so without a chosen stock it starts from the one of the fixed
    // lot, or else of the item.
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
    // The old place was picked among those of the previous stock, so it is dropped with it.
    m_fields.destinationLocationId = id;
    m_fields.destinationPhysicalLocationId.reset();
}

// The first match in list order wins, and only the lot's side is trimmed before comparing. Lot,
// stock and place are written directly, because chooseOriginLocation would clear the lot again.
// Without a match the fields stay untouched.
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

// Negative when the lots add up to more than the item's total: a total of 10000 with lots summing
// to 12000 gives -2000.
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

// A fixed lot is returned alone, even with no stock left. Otherwise the chosen stock and place
// narrow the lots, and a lot that has no location of its own drops out once a stock is chosen.
JsonList StockMovementState::selectableLots() const
{
    if (m_inputs.lot)
        return { *m_inputs.lot };
    // The filter uses the place as shown, not the raw field, so a stored place that is no longer
    // offered does not hide lots.
    const std::optional<QString> place = shownPlace(MovementEnd::origin);
    JsonList kept;
    for (const QJsonObject& lot : lotsWithStock()) {
        if (m_fields.locationId && idOf(lot, u"location_id") != m_fields.locationId)
            continue;
        if (place && idOf(lot, u"physical_location_id") != place)
            continue;
        kept.append(lot);
    }
    return kept;
}

bool StockMovementState::canFixUntracked() const
{
    // A difference in either direction counts, from one thousandth up; without any lots the whole
    // total is untracked and there is nothing to reconcile.
    return isAdjustment() && !hasFixedLot() && !m_inputs.lots.isEmpty() && std::llabs(untrackedQuantity()) >= 1;
}

// The order of the cases matters: a fixed lot outranks any choice, and the pseudo lot must be
// caught before the search, where its id would match nothing. With no lot chosen the item's total
// is the limit, and an id found in no lot gives 0.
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
    // Adjustments and returns need a direction besides the type; until it is set, neither can be
    // counted as adding or taking.
    return !m_fields.type || (isAdjustment() && !m_fields.adjustDirection)
        || (m_fields.type == u"return" && !m_fields.returnDirection);
}

qint64 StockMovementState::signedDelta() const
{
    // Any direction other than "increase" counts as a decrease, even an unset one, so
    // awaitingChoice has to be asked first.
    return m_fields.adjustDirection == u"increase" ? quantity() : -quantity();
}

// A transfer has no projection here, and a return without a direction leaves the total as it is.
// For a correction of -8000 on a total of 5000, the result is 0 without a lot but -3000 with one.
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

// Only kits are restricted: a transfer needs an assembled set with stock, and an expiry needs at
// least one such set that carries an expiry date.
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
    // Only a full name that differs from the unit code is lowercased; otherwise the code keeps its
    // own case.
    return name == unit ? unit : name.toLower();
}

qint64 StockMovementState::quantity() const { return stockQuantityFromInput(m_fields.quantity.trimmed()).value_or(0); }

// A zero quantity or a decrease beyond the stock does not turn the button off; StockMovementSubmit
// answers those with a message instead.
bool StockMovementState::canSubmit() const
{
    if (awaitingChoice() || (isKitEntry() && m_kitLoad != KitLoad::loaded))
        return false;
    return !((isOutgoing() || isTransfer()) && quantity() > availableQuantity());
}

bool StockMovementState::showsEntryLot() const
{
    return isIncoming() && !hasFixedLot() && (!isKit() || (isKitEntry() && m_kitEntry.isPurchase()));
}

JsonList StockMovementState::placesOf(const std::optional<QString>& stockId) const
{
    JsonList kept;
    for (const QJsonObject& place : m_places) {
        const std::optional<QString> owner = idOf(place, u"location_id");
        // A place without an owning stock is offered for every stock. When no stock is given, only
        // such places remain.
        if (!owner || (stockId && owner == stockId))
            kept.append(place);
    }
    return kept;
}

namespace {

// Gives the place back only if it is in the offered list. This covers a stored id left over after
// setLocations has replaced the lists, since that call does not touch the fields.
std::optional<QString> offeredPlace(const JsonList& offered, const std::optional<QString>& placeId)
{
    const bool found = placeId && std::any_of(offered.cbegin(), offered.cend(), [&placeId](const QJsonObject& place) {
        return idOf(place, u"id") == placeId;
    });
    return found ? placeId : std::nullopt;
}

} // namespace

std::optional<QString> StockMovementState::shownPlace(MovementEnd end) const
{
    if (end == MovementEnd::destination)
        return offeredPlace(placesOf(m_fields.destinationLocationId), m_fields.destinationPhysicalLocationId);
    // A fixed lot moves from where it lies, whatever the place lists hold.
    if (hasFixedLot() && !isIncoming())
        return m_fields.physicalLocationId;
    return offeredPlace(placesOf(m_fields.locationId), m_fields.physicalLocationId);
}

StockMovementSubmission StockMovementState::submit() const { return StockMovementSubmit(*this).submit(); }

} // namespace oravela
