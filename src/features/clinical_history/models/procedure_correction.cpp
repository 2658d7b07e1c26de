/*
 * Builds the JSON that updates a procedure record from what was typed, starting from copies of the
 * loaded metadata and supplies so that keys not edited here are sent back unchanged.
 */
#include "features/clinical_history/models/procedure_correction.h"

#include "features/stock/stock_numbers.h"

#include <QJsonArray>

namespace oravela {

namespace {

QJsonArray correctedSupplies(const QList<std::pair<QJsonObject, QString>>& supplies)
{
    QJsonArray kept;
    for (const auto& [supply, quantityText] : supplies) {
        if (!jsonIdAsString(supply.value(u"stock_item_id")))
            continue;
        const auto amount = parseStockAmount(quantityText.trimmed());
        if (!amount)
            continue;
        const double quantity = parseStockDecimal(*amount);
        if (quantity <= 0)
            continue;
        QJsonObject corrected = supply;
        corrected.insert("quantity", quantity);
        kept.append(corrected);
    }
    return kept;
}

} // namespace

QJsonObject procedureCorrectionPayload(const QJsonObject& entry, const ProcedureCorrection& correction)
{
    QJsonObject metadata = readMap(entry, u"metadata");
    const auto dose = parseStockAmount(correction.dosage.trimmed());
    // Amount and unit stand or fall together: text that does not parse as an amount removes both.
    if (dose) {
        metadata.insert("dosage_amount", *dose);
        metadata.insert("dosage_unit", correction.unit.trimmed());
    } else {
        metadata.remove("dosage_amount");
        metadata.remove("dosage_unit");
    }
    QJsonArray additional;
    // The comma is the separator, so "a, ,b" gives two procedures, "a" and "b".
    for (const QString& part : correction.additional.split(u',')) {
        if (!part.trimmed().isEmpty())
            additional.append(part.trimmed());
    }
    if (additional.isEmpty())
        metadata.remove("additional_procedures");
    else
        metadata.insert("additional_procedures", additional);
    QJsonObject payload { { "body", correction.observations.trimmed() }, { "metadata", metadata } };
    // Supplies that did not load send no key at all, while loaded ones that were all left out send
    // an empty list.
    if (correction.supplies)
        payload.insert("supplies", correctedSupplies(*correction.supplies));
    return payload;
}

} // namespace oravela
