/*
 * Loads a procedure record into the values a form edits and builds the save body from them.
 * fromRecord and procedurePayload are a pair: what the first notes about hidden costs and keys
 * without a control decides what the second sends or leaves out. An omitted key and a null are
 * different answers here, so a change to one function usually needs a look at the other. The
 * remaining functions prepare supply lines, read minutes and add up costs.
 */
#include "features/procedures/models/procedure_form_values.h"

#include "core/utils/money_text.h"

#include <QJsonArray>

#include <algorithm>

namespace oravela {

namespace {

// Keys without a control in the form: sent back unchanged so a save never clears them.
constexpr const char16_t* passThroughKeys[] = { u"code", u"no_invoice", u"pre_consultation_form_id" };

// Keeps "no amount" apart from an amount of 0; callers rely on that to fall back or to send null.
std::optional<qint64> centsOf(const QJsonValue& value)
{
    return value.isDouble() ? std::optional(value.toInteger()) : std::nullopt;
}

// A value stored as text is shown as it is; null or a missing one gives an empty field.
QString numberText(const QJsonValue& value)
{
    return value.isDouble() ? QString::number(value.toInteger()) : value.toString();
}

QJsonValue orNull(const std::optional<qint64>& value)
{
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

} // namespace

ProcedureFormValues ProcedureFormValues::fromRecord(
    const std::optional<QJsonObject>& existing, const QString& initialLabel)
{
    ProcedureFormValues values;
    if (!existing) {
        values.label = initialLabel;
        // A new procedure is known to have no supplies, so the list is set but empty and the
        // payload says has_composition is false. For an existing record this function does not
        // fill the supplies.
        values.supplies = JsonList();
        return values;
    }
    const QJsonObject& record = *existing;
    values.label = record.value(u"label").toString();
    const QString color = record.value(u"color").toString();
    // Without a stored colour the value the form starts with stays in place.
    if (!color.isEmpty())
        values.color = color;
    const QJsonValue active = record.value(u"active");
    // A boolean `active` wins over the status text. Without one, the procedure is inactive only if
    // the status is exactly "inactive"; a missing status counts as active.
    values.active = active.isBool() ? active.toBool() : record.value(u"status").toString() != u"inactive";
    values.online = record.value(u"is_online").toBool();
    values.categoryId = jsonIdAsString(record.value(u"category_id"));
    for (const QJsonValue& id : record.value(u"category_ids").toArray()) {
        if (const std::optional<QString> text = jsonIdAsString(id))
            values.subcategoryIds.append(*text);
    }
    values.durationText = numberText(record.value(u"duration_minutes"));
    values.companionDurationText = numberText(record.value(u"companion_duration_minutes"));
    // The namespace is spelled out because members of this type have the same names and would hide
    // the free functions.
    values.costsHidden = oravela::costsHidden(record);
    values.pricesHidden = oravela::pricesHidden(record);
    const std::optional<qint64> total
        = values.pricesHidden ? std::nullopt : centsOf(record.value(u"total_price_cents"));
    // A total of 0 is still a value and is kept; the fee amount is used only when there is no
    // total or prices are hidden. With a total of 15000 and a fee of 12000 the price is 15000.
    values.priceCents = total ? total : centsOf(record.value(u"fee_amount_cents"));
    values.professionalFeeCents = centsOf(record.value(u"professional_fee_cost_cents"));
    values.advancedPricing = record.value(u"advanced_pricing").toBool();
    values.hospitalEquivalent = record.value(u"hospital_equivalent").toBool();
    values.applicationNotes = record.value(u"application_notes").toString();
    values.trackDosage = record.value(u"track_dosage").toBool();
    values.dosageItemId = jsonIdAsString(record.value(u"dosage_stock_item_id"));
    const QJsonValue increment = record.value(u"dosage_increment");
    // This text has a decimal point, as in "0.5"; the payload accepts a point or a comma.
    values.dosageIncrementText = increment.isDouble() ? QString::number(increment.toDouble()) : increment.toString();
    values.feePayable = record.value(u"professional_fee_creates_payable").toBool();
    values.feePayableConfig = { record.value(u"professional_fee_payable_description").toString(),
        jsonIdAsString(record.value(u"professional_fee_payable_category_id")),
        record.value(u"professional_fee_payable_category_name").isString()
            ? std::optional(record.value(u"professional_fee_payable_category_name").toString())
            : std::nullopt };
    for (const char16_t* key : passThroughKeys) {
        // The test keeps an absent key absent in the save. Reading it regardless would not tell it
        // from one stored as null, which is carried over as null.
        if (record.contains(QStringView(key)))
            values.keptKeys.insert(QString::fromUtf16(key), record.value(QStringView(key)));
    }
    return values;
}

JsonList dosageLines(const JsonList& supplies, const JsonList& stockItems)
{
    JsonList lines;
    for (const QJsonObject& line : supplies) {
        const std::optional<QString> id = jsonIdAsString(line.value(u"stock_item_id"));
        // A supply whose item is not in the stock list is not known to be a kit, so its line is
        // kept. Lines without an item id are dropped below.
        const bool kit = std::any_of(stockItems.begin(), stockItems.end(), [&id](const QJsonObject& item) {
            return jsonIdAsString(item.value(u"id")) == id && item.value(u"is_kit").toBool();
        });
        if (id && !kit)
            lines.append(line);
    }
    return lines;
}

std::optional<qint64> minutesFromText(const QString& text)
{
    bool ok = false;
    const qint64 minutes = text.trimmed().toLongLong(&ok);
    // The whole trimmed text must be an integer: " 30 " gives 30, while "30 min", "1,5" and an
    // empty text give none, which is not the same as 0 minutes.
    return ok ? std::optional(minutes) : std::nullopt;
}

QJsonObject procedurePayload(const ProcedureFormValues& values)
{
    // The kept keys go in first, so a value the form sets under the same key replaces them.
    QJsonObject body = values.keptKeys;
    body.insert("label", values.label.trimmed());
    body.insert("color", values.color);
    body.insert("status", values.active ? QStringLiteral("active") : QStringLiteral("inactive"));
    body.insert("active", values.active);
    body.insert("category_id", values.categoryId ? QJsonValue(*values.categoryId) : QJsonValue(QJsonValue::Null));
    body.insert("category_ids", QJsonArray::fromStringList(values.subcategoryIds));
    // With costs hidden the three amounts are left out altogether, because sending null would
    // clear figures the form could not show. Otherwise one price fills both the fee amount and the
    // total.
    if (!values.costsHidden) {
        body.insert("fee_amount_cents", orNull(values.priceCents));
        body.insert("total_price_cents", orNull(values.priceCents));
        body.insert("professional_fee_cost_cents", orNull(values.professionalFeeCents));
    }
    // A blank duration leaves the key out, while typed text that is not a whole number sends null.
    // The companion duration is sent either way, as null when blank.
    if (!values.durationText.trimmed().isEmpty())
        body.insert("duration_minutes", orNull(minutesFromText(values.durationText)));
    body.insert("companion_duration_minutes", orNull(minutesFromText(values.companionDurationText)));
    body.insert("advanced_pricing", values.advancedPricing);
    body.insert("hospital_equivalent", values.hospitalEquivalent);
    body.insert("is_online", values.online);
    body.insert("track_dosage", values.trackDosage);
    // The number conversion expects a decimal point, so "0,5" becomes "0.5" first.
    const QString increment = values.dosageIncrementText.trimmed().replace(u',', u'.');
    bool readable = false;
    const double step = increment.toDouble(&readable);
    // With dosage tracking off, the increment and its stock item both go as null, even if the form
    // still holds values for them.
    body.insert("dosage_increment",
        values.trackDosage && readable && !increment.isEmpty() ? QJsonValue(step) : QJsonValue(QJsonValue::Null));
    body.insert("dosage_stock_item_id",
        values.trackDosage && values.dosageItemId ? QJsonValue(*values.dosageItemId) : QJsonValue(QJsonValue::Null));
    const QString notes = values.applicationNotes.trimmed();
    body.insert("application_notes", notes.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(notes));
    body.insert("professional_fee_creates_payable", values.feePayable);
    // A blank description is sent as null rather than as an empty text, as the notes are above.
    const QString description = values.feePayableConfig.description.trimmed();
    body.insert("professional_fee_payable_description",
        description.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(description));
    body.insert("professional_fee_payable_category_id",
        values.feePayableConfig.categoryId ? QJsonValue(*values.feePayableConfig.categoryId)
                                           : QJsonValue(QJsonValue::Null));
    // Sent only when the supplies are known; otherwise a save would state that the procedure has
    // none.
    if (values.supplies)
        body.insert("has_composition", !values.supplies->isEmpty());
    return body;
}

JsonList suppliesToSync(const JsonList& supplies)
{
    JsonList lines;
    for (const QJsonObject& line : supplies) {
        // Reduces a line to the three fields that are sent, leaving out others such as its cost. A
        // field the line lacks stays absent, since inserting an undefined value adds no key.
        lines.append(QJsonObject { { "stock_item_id", line.value(u"stock_item_id") },
            { "item_name", line.value(u"item_name") }, { "quantity", line.value(u"quantity") } });
    }
    return lines;
}

qint64 compositionCostCents(const JsonList& supplies)
{
    qint64 total = 0;
    for (const QJsonObject& line : supplies)
        total += centsOf(line.value(u"cost_cents")).value_or(0);
    return total;
}

} // namespace oravela
