#pragma once

#include "core/json/json_read.h"
#include "features/procedures/models/fee_payable_config.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace oravela {

// What the procedure form holds between its tabs, read once from the record and sent back on save.
struct ProcedureFormValues
{
    QString label;
    QString color = QStringLiteral("#3B82F6");
    bool active = true;
    bool online = false;
    std::optional<QString> categoryId;
    QStringList subcategoryIds;
    QString durationText;
    QString companionDurationText;
    std::optional<qint64> priceCents;
    std::optional<qint64> professionalFeeCents;
    bool advancedPricing = false;
    bool hospitalEquivalent = false;
    // The execution shows the last dose of this stock item and asks for the current one.
    bool trackDosage = false;
    std::optional<QString> dosageItemId;
    QString dosageIncrementText;
    // Shown to whoever applies the procedure, in the execution guide.
    QString applicationNotes;
    // Each execution posts the professional fee to accounts payable, as `feePayableConfig` says.
    bool feePayable = false;
    FeePayableConfig feePayableConfig;
    // The service withheld the costs: the form has no amounts of its own and sends none.
    bool costsHidden = false;
    bool pricesHidden = false;
    // The composition as loaded; none while it is loading or when it could not be loaded.
    std::optional<JsonList> supplies;
    QStringList templateIds;
    // The usage templates whose lines the composition holds (`id`, `name`, `source`): shown, never sent.
    JsonList templatesInUse;
    QStringList excludedItemIds;
    // Keys the form shows no control for: they travel back as they came.
    QJsonObject keptKeys;

    static ProcedureFormValues fromRecord(const std::optional<QJsonObject>& record, const QString& initialLabel);
};

// The body of the procedure's create or update.
QJsonObject procedurePayload(const ProcedureFormValues& values);
// The composition sent to the service: each line cut to its stock item, name and quantity.
JsonList suppliesToSync(const JsonList& supplies);
// The sum of the lines' cost in cents (absent as 0).
qint64 compositionCostCents(const JsonList& supplies);
// The lines whose dose can be followed: linked to a stock item that is not a kit.
JsonList dosageLines(const JsonList& supplies, const JsonList& stockItems);
// A whole number of minutes typed; none when empty or not whole.
std::optional<qint64> minutesFromText(const QString& text);

} // namespace oravela
