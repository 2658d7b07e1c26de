/*
 * Checks a finished movement form and turns it into the JSON to send. submit first makes sure that
 * the type, direction and kit composition are settled, then runs the checks in order and returns
 * the first error, and only then builds a payload. Transfers to another clinic take their own
 * short payload, while everything else goes through movementPayload, which adds keys by type. The
 * builders rely on the checks having passed, and both read quantities, lots and places through
 * StockMovementState, so they follow the same rules as the dialog.
 */
#include "features/stock/models/stock_movement_submit.h"

#include "core/utils/app_masks.h"
#include "features/stock/stock_item_record.h"
#include "features/stock/stock_money.h"
#include "features/stock/stock_numbers.h"

#include <QJsonValue>

#include <algorithm>
#include <cstdlib>

namespace oravela {

namespace {

QString trimmedOrNumberless(const QJsonObject& lot)
{
    const QString number = lot.value(u"batch_number").toString().trimmed();
    return number.isEmpty() ? QStringLiteral("sem número") : number;
}

void insertId(QJsonObject& payload, const char* key, const std::optional<QString>& id)
{
    // An empty id is left out just like a missing one, so the key is absent rather than blank.
    if (id && !id->isEmpty())
        payload.insert(QLatin1String(key), *id);
}

} // namespace

StockMovementSubmit::StockMovementSubmit(const StockMovementState& state)
    : m_state(state)
{
}

// Follows the same sign rule as StockMovementState::signedDelta; the two must agree, or the total
// shown beforehand would differ from the one sent.
qint64 StockMovementSubmit::signedDelta() const
{
    const qint64 quantity = m_state.quantity();
    return fields().adjustDirection == u"increase" ? quantity : -quantity;
}

std::optional<QString> StockMovementSubmit::quantityCheck() const
{
    const qint64 q = m_state.quantity();
    if (q <= 0)
        return QStringLiteral("Informe uma quantidade válida.");
    // A decrease is limited like an exit, although isOutgoing does not cover adjustments. Entries
    // and increases have no upper limit.
    const bool takes = m_state.isOutgoing() || m_state.isTransfer()
        || (m_state.isAdjustment() && fields().adjustDirection == u"decrease");
    if (!takes || q <= m_state.availableQuantity())
        return std::nullopt;
    // Here availableQuantity is already held at 0, so any decrease would fail with a bare "0
    // available". With a total of 10000 and lots summing to 12000, the message instead names the
    // surplus of 2000 and lists the lots to take from.
    if (fields().lotId == stockUntrackedLotId && m_state.untrackedQuantity() <= 0) {
        QStringList numbers;
        for (const QJsonObject& lot : m_state.selectableLots())
            numbers.append(trimmedOrNumberless(lot));
        return QStringLiteral("Fora de lote não tem saldo para diminuir: os lotes somam ")
            + formatStockThousandths(std::llabs(m_state.untrackedQuantity()))
            + QStringLiteral(" a mais que o total. Para tirar, escolha o lote de onde saiu (") + numbers.join(u", ")
            + QStringLiteral(").");
    }
    return QStringLiteral("Quantidade acima do disponível (") + formatStockThousandths(m_state.availableQuantity())
        + QStringLiteral(").");
}

// A kit entry needs a stock only when there are stocks to choose from, and kits skip all the later
// checks. Other entries always need one, but supplier and cost are demanded only of an "in"
// movement without a fixed lot, not of a return.
std::optional<QString> StockMovementSubmit::entryCheck() const
{
    if (m_state.isKit() && fields().type == u"in" && !fields().locationId && !m_state.locations().isEmpty())
        return QStringLiteral("Informe onde os kits vão ficar guardados.");
    if (!m_state.isIncoming() || m_state.isKit())
        return std::nullopt;
    if (!fields().locationId)
        return QStringLiteral("Informe o estoque de destino da entrada.");
    const bool purchase = fields().type == u"in" && !m_state.hasFixedLot();
    if (purchase && fields().supplier.trimmed().isEmpty())
        return QStringLiteral("Informe o fornecedor da entrada.");
    if (purchase && fields().cost.trimmed().isEmpty())
        return QStringLiteral("Informe o valor por ") + m_state.unitName() + u'.';
    // A value that is no amount is refused rather than sent as none.
    if (!m_state.hasFixedLot())
        return unitCostInputError(fields().cost);
    return std::nullopt;
}

// Without a lot the message depends on whether there is one to choose, since asking for a choice
// would be no help when the list is empty.
std::optional<QString> StockMovementSubmit::transferCheck() const
{
    if (!fields().lotId) {
        const bool some = !m_state.selectableLots().isEmpty();
        if (m_state.isKit())
            return some ? QStringLiteral("Escolha o conjunto que será movido.")
                        : QStringLiteral("Este kit ainda não tem conjunto montado para mover.");
        return some ? QStringLiteral("Escolha o lote que será transferido.")
                    : QStringLiteral("Este item ainda não tem lote. Para mover tudo, troque o estoque na ficha do "
                                     "item; para mover parte, faça uma entrada com o número do lote antes.");
    }
    if (!fields().destinationLocationId)
        return QStringLiteral("Informe o estoque de destino.");
    // Moving between two places of the same stock is allowed; only the same stock with the same
    // shown place is refused. Two ends without a place in one stock count as the same.
    if (fields().destinationLocationId == fields().locationId
        && m_state.shownPlace(StockMovementState::MovementEnd::destination)
            == m_state.shownPlace(StockMovementState::MovementEnd::origin))
        return QStringLiteral("Origem e destino são o mesmo lugar.");
    return std::nullopt;
}

// The order decides which message appears when several things are wrong, as only the first is
// returned. Quantity and reason apply to every movement, and the later checks depend on the type.
std::optional<QString> StockMovementSubmit::firstFailedCheck() const
{
    if (std::optional<QString> error = quantityCheck())
        return error;
    if (fields().reason.trimmed().isEmpty())
        return QStringLiteral("Informe o motivo da movimentação.");
    if (fields().type == u"sale" && !fields().patientId)
        return QStringLiteral("Escolha o paciente que levou o item.");
    // A date typed in a field that is no longer shown does not stop another kind of movement.
    if (m_state.showsEntryLot())
        if (std::optional<QString> error = AppMasks::dateError(fields().expiry))
            return error;
    // With no lot chosen, quantityCheck has compared against the item's whole total, so a lot is
    // required here whenever one can be selected. The pseudo lot counts as a choice, and an item
    // without selectable lots passes and is sent without one.
    if ((m_state.isOutgoing() || m_state.isAdjustment()) && !m_state.hasFixedLot() && !fields().lotId
        && !m_state.selectableLots().isEmpty())
        return QStringLiteral("Escolha o lote da movimentação.");
    if (std::optional<QString> error = entryCheck())
        return error;
    // The flag is read only for transfers, because chooseType does not reset it and it may still
    // be set under another type. This branch returns early: a destination stock and place play no
    // part in a sending to a clinic.
    if (m_state.isTransfer() && fields().sendToClinic) {
        if (!fields().destinationUnitId)
            return QStringLiteral("Escolha a clínica que vai receber.");
        if (!fields().lotId && !m_state.selectableLots().isEmpty())
            return QStringLiteral("Escolha o lote que vai para a outra clínica.");
        return std::nullopt;
    }
    if (m_state.isTransfer())
        return transferCheck();
    return std::nullopt;
}
StockMovementSubmission StockMovementSubmit::submit() const
{
    // The direction must be known before the checks run, since isIncoming and isOutgoing are both
    // false for a return without one and its entry checks would be skipped.
    if (m_state.awaitingChoice())
        return { QStringLiteral("Escolha o que você está fazendo."), {}, false };
    if (m_state.isKitEntry() && m_state.kitLoad() != StockMovementState::KitLoad::loaded)
        return { QStringLiteral("Aguarde a composição do kit carregar."), {}, false };
    if (std::optional<QString> error = firstFailedCheck())
        return { error, {}, false };
    // A kit without a composition skips this check because movementPayload leaves out the kit keys
    // under the same condition; the two conditions must change together.
    if (m_state.isKitEntry() && !m_state.kitMissingComposition() && m_state.kitEntry().isPurchase())
        if (std::optional<QString> error = m_state.kitEntry().purchaseCheck())
            return { error, {}, false };
    if (m_state.isTransfer() && fields().sendToClinic)
        return { std::nullopt, clinicPayload(), true };
    return { std::nullopt, movementPayload(), false };
}

// Notes, origin and patient are not part of this payload. The lot key is missing only when none
// was selectable, as firstFailedCheck asks for one otherwise.
QJsonObject StockMovementSubmit::clinicPayload() const
{
    QJsonObject payload { { "_send_to_unit", true },
        { "destination_unit_id", fields().destinationUnitId.value_or(QString()) },
        { "quantity", stockQuantityValue(m_state.quantity()) } };
    insertId(payload, "lot_id", fields().lotId);
    payload.insert("reason", fields().reason.trimmed());
    return payload;
}

QString StockMovementSubmit::entryBatchText() const
{
    QString text = fields().batch.trimmed();
    if (text.startsWith(u"Novo lote"))
        text = text.mid(9).trimmed();
    return text;
}

// Called only while the entry fields are shown, so text left in hidden fields is not sent. An
// existing lot already has its number, so batch_number goes out only when no lot is chosen. Cost
// and expiry are added only if they can be read, the expiry rewritten in ISO form.
void StockMovementSubmit::addEntryKeys(QJsonObject& payload) const
{
    if (!fields().lotId && !entryBatchText().isEmpty())
        payload.insert("batch_number", entryBatchText());
    if (const std::optional<qint64> micros = parseStockUnitCostInput(fields().cost))
        payload.insert("unit_cost", stockMicrosValue(*micros));
    if (const std::optional<QDate> expiry = AppMasks::parseDate(fields().expiry))
        payload.insert("expiry_date", expiry->toString(Qt::ISODate));
    const std::pair<const char*, QString> texts[] { { "supplier", fields().supplier.trimmed() },
        { "brand", fields().brand.trimmed() }, { "barcode", fields().barcode.trimmed() } };
    for (const auto& [key, text] : texts) {
        if (!text.isEmpty())
            payload.insert(QLatin1String(key), text);
    }
}

void StockMovementSubmit::addKitKeys(QJsonObject& payload) const
{
    payload.insert("source", m_state.kitEntry().source());
    // For assembled kits the components key is left out when there is nothing to list, whereas a
    // purchase always sends its list together with the flag.
    if (!m_state.kitEntry().isPurchase()) {
        const JsonList components = m_state.kitEntry().assembleComponents(m_state.kitComposition());
        if (!components.isEmpty())
            payload.insert("components", toJsonArray(components));
        return;
    }
    payload.insert("components", toJsonArray(m_state.kitEntry().purchaseComponents()));
    payload.insert("custom_kit_contents", true);
}

QJsonObject StockMovementSubmit::movementPayload() const
{
    // An outgoing return is sent as a plain "out", and only the prefix on its reason still tells
    // it apart: "quebrado" becomes "Devolução: quebrado". An incoming return keeps its own type.
    const bool returnOut = fields().type == u"return" && fields().returnDirection == u"out";
    QJsonObject payload { { "item_id", stockItemId(m_state.inputs().item) },
        { "type", returnOut ? QStringLiteral("out") : fields().type.value_or(QString()) },
        { "quantity", stockQuantityValue(m_state.quantity()) },
        { "reason", QString((returnOut ? QStringLiteral("Devolução: ") : QString()) + fields().reason.trimmed()) } };
    if (m_state.isKitEntry() && !m_state.kitMissingComposition())
        addKitKeys(payload);
    // The pseudo lot exists only in the dialog, so its id is not sent; a correction on it goes out
    // as a new total below.
    if (fields().lotId != stockUntrackedLotId)
        insertId(payload, "lot_id", fields().lotId);
    insertId(payload, "location_id", fields().locationId);
    // The place is sent as shown, so a stored one that its stock no longer offers is left out.
    insertId(payload, "physical_location_id", m_state.shownPlace(StockMovementState::MovementEnd::origin));
    if (!fields().notes.trimmed().isEmpty())
        payload.insert("notes", fields().notes.trimmed());
    // This tests the chosen type, not the one sent, so an outgoing return carries no patient
    // although its payload says "out".
    if ((fields().type == u"out" || fields().type == u"sale") && fields().patientId)
        payload.insert("patient_id", *fields().patientId);
    if (m_state.showsEntryLot())
        addEntryKeys(payload);
    // Without a real lot the new total is sent, held at 0 or above; with one, the signed change is
    // sent. A decrease of 3000 on a total of 10000 gives a target of 7000 in the first case and a
    // lot delta of -3000 in the second, both in thousandths before conversion.
    if (m_state.isAdjustment()) {
        if (!fields().lotId || fields().lotId == stockUntrackedLotId)
            payload.insert(
                "target_quantity", stockQuantityValue(std::max<qint64>(0, m_state.currentQuantity() + signedDelta())));
        else
            payload.insert("lot_delta", stockQuantityValue(signedDelta()));
    }
    if (m_state.isTransfer()) {
        // transferCheck has already required this stock, while the place within it is optional and
        // its key may be absent.
        payload.insert("destination_location_id", fields().destinationLocationId.value_or(QString()));
        insertId(payload, "destination_physical_location_id",
            m_state.shownPlace(StockMovementState::MovementEnd::destination));
    }
    return payload;
}

} // namespace oravela
