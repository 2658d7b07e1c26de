/*
 * Fills the editor's PlanFormState from the JSON of a saved plan or of a draft. prefillPlanForm
 * does the main work, handing pricing to one helper and items with their protocol to another;
 * items are read before protocol entries because entries name their line by position. It adds to
 * the lists of items and entries rather than replacing them, so it expects a state where these are
 * empty. restorePlanDraft clears them first, runs the same path, and puts back what belongs to the
 * record and not to the draft.
 */
#include "features/treatment_plans/models/plan_record_reader.h"

#include "core/utils/money_rules.h"
#include "domain/pricing/cents_calculator.h"
#include "features/treatment_plans/models/plan_composition_edits.h"
#include "features/treatment_plans/models/plan_frequency.h"
#include "features/treatment_plans/utils/treatment_plan_labels.h"

#include <QHash>

namespace oravela {

namespace {

// Absent and null both give none, so callers can tell a missing value from a 0. It also reads
// counts and positions, not just cents.
std::optional<qint64> planRecordCents(const QJsonObject& record, QStringView key)
{
    const QJsonValue value = record.value(key);
    return value.isUndefined() || value.isNull() ? std::nullopt : jsonWholePart(value);
}

// Anything below 1 becomes blank text, so a stored 0 shows as an empty field.
QString planCountText(const QJsonObject& record, QStringView key)
{
    const std::optional<qint64> value = planRecordCents(record, key);
    return value && *value >= 1 ? QString::number(*value) : QString();
}

// The fee text is written only for a fee above 0 and the discount text only for a known type;
// otherwise the old texts stay. That is why restorePlanDraft clears them beforehand.
void prefillPlanPricing(PlanFormState& state, const QJsonObject& pricing)
{
    const qint64 fee = planRecordCents(pricing, u"fee_total_cents").value_or(0);
    if (fee > 0)
        state.feeText = planMoneyText(fee);
    state.discountType = readOptionalText(pricing, u"discount_type");
    if (state.discountType == u"value") {
        if (const std::optional<qint64> discount = planRecordCents(pricing, u"discount_value_cents"))
            state.discountText = planMoneyText(*discount);
    } else if (state.discountType == u"percentage") {
        // A text "12.5" from the service is a number with a point, never money typed as 125.
        const std::optional<double> percent = decimalFromJson(pricing.value(u"discount_percentage"));
        // Up to 12 significant digits without trailing zeros: 12.5 becomes "12,5" and 10 becomes
        // "10". A missing percentage shows as "0".
        state.discountText = QString::number(percent.value_or(0), 'g', 12).replace(u'.', u',');
    }
    // A stored custom value of 0 is kept and shown, as it differs from having none.
    state.customFinalValueCents = planRecordCents(pricing, u"custom_final_value_cents");
    if (state.customFinalValueCents)
        state.finalValueText = planMoneyText(*state.customFinalValueCents);
}

// Takes the next local id from the state, so each call uses one up even though the line is not
// added to the state here.
PlanCompositionItem planItemFromRecord(PlanFormState& state, const PlanCatalogues& catalogues, const QJsonObject& map)
{
    PlanCompositionItem line;
    line.localId = state.takeNextItemId();
    const QString itemMode = readText(map, u"item_mode", planServiceMode);
    const std::optional<QString> stockItemId = jsonIdAsString(map.value(u"stock_item_id"));
    const std::optional<QString> categoryId = jsonIdAsString(map.value(u"procedure_category_id"));
    // The ids count as well as the mode text. A stock id makes a stock line whatever item_mode
    // says, then a category id makes a category line, and what is left is a service.
    if (stockItemId || itemMode == planStockMode) {
        line.mode = planStockMode;
        line.stockItemId = stockItemId;
    } else if (categoryId || itemMode == u"type" || itemMode == u"type_subtype") {
        line.mode = planCategoryMode;
        std::tie(line.categoryId, line.subcategoryId) = resolvePlanCategoryParent(catalogues, categoryId);
    } else {
        line.procedureId = jsonIdAsString(map.value(u"procedure_id"));
        const QString description = readText(map, u"description").trimmed();
        if (!description.isEmpty())
            line.description = description;
        // An item saved without a procedure id is matched to the catalogue through its
        // description.
        if (!line.procedureId)
            line.procedureId = planProcedureIdMatching(catalogues, line.description);
        if (const std::optional<QJsonObject> procedure = catalogues.procedure(line.procedureId)) {
            const QStringList filedUnder = planProcedureCategoryIds(*procedure);
            // A procedure may be filed under several categories; the first one sets the line's
            // category and subcategory.
            if (!filedUnder.isEmpty())
                std::tie(line.serviceCategoryId, line.serviceSubcategoryId)
                    = resolvePlanCategoryParent(catalogues, filedUnder.first());
        }
    }
    const std::optional<qint64> quantity = planRecordCents(map, u"sessions_quantity");
    // Only a missing quantity becomes 1; a stored 0 stays "0", unlike the duration, which
    // planCountText would leave blank.
    line.quantityText = quantity ? QString::number(*quantity) : QStringLiteral("1");
    const QString frequency = readText(map, u"frequency");
    // A frequency key that is not recognised falls back to "single", so the line holds a known
    // key.
    line.frequency = isPlanFrequencyKey(frequency) ? frequency : QStringLiteral("single");
    const qint64 price = planRecordCents(map, u"price_amount_cents").value_or(0);
    if (price > 0)
        line.unitPriceText = planMoneyText(price);
    line.durationText = planCountText(map, u"estimated_duration_minutes");
    line.supplies = planCompositionFrom(map.value(u"supplies"));
    return line;
}

void prefillPlanItemsAndProtocol(PlanFormState& state, const PlanCatalogues& catalogues, const QJsonObject& record)
{
    QHash<int, int> localIdAtPosition;
    int position = 0;
    for (const QJsonValue& value : readArray(record, u"items")) {
        if (!value.isObject())
            continue;
        const PlanCompositionItem line = planItemFromRecord(state, catalogues, value.toObject());
        localIdAtPosition.insert(position++, line.localId);
        state.items.append(line);
    }
    for (const QJsonObject& map : readList(readMap(record, u"protocol"), u"entries")) {
        const std::optional<qint64> item = planRecordCents(map, u"item");
        // An entry whose line cannot be found is dropped, as it would belong to nothing in the
        // editor.
        if (!item || !localIdAtPosition.contains(int(*item)))
            continue;
        PlanProtocolEntry entry;
        entry.itemLocalId = localIdAtPosition.value(int(*item));
        entry.month = int(readInt(map, u"month", 1));
        entry.week = int(readInt(map, u"week", 1));
        const QString note = readText(map, u"note");
        // An empty note stays unset, which keeps the rule that a note is never empty.
        if (!note.isEmpty())
            entry.note = note;
        entry.supplies = planCompositionFrom(map.value(u"supplies"));
        state.entries.append(entry);
    }
}

} // namespace

// Gives none without a usable id. The id is stored as text, and the few other keys are copied only
// when they hold a value, so the rest of the patient's data stays out of the state.
std::optional<QJsonObject> planPatientSummary(const QJsonObject& patient)
{
    const std::optional<QString> id = jsonIdAsString(patient.value(u"id"));
    if (!id || id->isEmpty())
        return std::nullopt;
    QJsonObject summary { { "id", *id } };
    for (const char16_t* key : { u"full_name", u"photo_url", u"document", u"legacy_patient_id", u"birth_date" }) {
        const QJsonValue value = patient.value(QStringView(key));
        if (!value.isUndefined() && !value.isNull())
            summary.insert(QString::fromUtf16(key), value);
    }
    return summary;
}

void prefillPlanForm(
    PlanFormState& state, const PlanCatalogues& catalogues, const QJsonObject& record, const PlanRecordMode& mode)
{
    // When not editing, the approval, the draft flag and the update stamp stay as they were. A
    // template is never treated as a draft being completed.
    if (mode.editing) {
        const QJsonValue approvedAt = record.value(u"approved_at");
        state.approved = !approvedAt.isUndefined() && !approvedAt.isNull();
        state.completingDraft = !mode.isTemplate && readText(record, u"status") == u"draft";
        state.recordUpdatedAt = readOptionalText(record, u"updated_at");
    }
    state.title = readText(record, u"title");
    state.description = readText(record, u"description");
    const QJsonObject protocol = readMap(record, u"protocol");
    // The unit is set first, since the branches below ask the state about it. For months,
    // validity_months on the record wins over duration_months in the protocol whenever it is
    // present and not null, even if it then reads as blank.
    state.durationUnit = treatmentPlanDurationUnit(protocol);
    if (state.durationInWeeks())
        state.durationText = planCountText(protocol, u"duration_weeks");
    else if (state.durationInDays())
        state.durationText = planCountText(protocol, u"duration_days");
    else
        state.durationText = record.contains(u"validity_months") && !record.value(u"validity_months").isNull()
            ? planCountText(record, u"validity_months")
            : planCountText(protocol, u"duration_months");
    // A record without a patient id leaves the patient already in the state.
    if (const std::optional<QString> patientId = jsonIdAsString(record.value(u"patient_id")))
        state.patientId = patientId;
    if (record.value(u"patient").isObject()) {
        if (const std::optional<QJsonObject> patient = planPatientSummary(readMap(record, u"patient"))) {
            state.patientId = jsonIdAsString(patient->value(u"id"));
            state.chosenPatient = patient;
        }
    } else if (state.chosenPatient && jsonIdAsString(state.chosenPatient->value(u"id")) != state.patientId) {
        state.chosenPatient.reset();
    }
    state.nfseEmissionMode = readOptionalText(record, u"nfse_emission_mode");
    state.nfseFiscalProfileId = jsonIdAsString(record.value(u"nfse_fiscal_profile_id"));
    // Only the JSON value true switches this on; a text "true" or the number 1 does not.
    state.nfseSplitByActivity = record.value(u"nfse_split_by_activity") == QJsonValue(true);
    if (record.value(u"pricing").isObject())
        prefillPlanPricing(state, readMap(record, u"pricing"));
    prefillPlanItemsAndProtocol(state, catalogues, record);
    // An absent key keeps the current payments, while a present but empty list replaces them with
    // none.
    if (record.contains(u"payments")) {
        JsonList payments;
        for (const QJsonObject& map : readList(record, u"payments")) {
            QJsonObject payment { { "method", map.value(u"method") }, { "amount_cents", map.value(u"amount_cents") } };
            // These keys are left out when they have no value, so later readers can use their own
            // defaults, such as 1 instalment in planCardFeeCents.
            for (const char16_t* key : { u"due_date", u"bank_account_id", u"installments" }) {
                const QJsonValue value = map.value(QStringView(key));
                if (!value.isUndefined() && !value.isNull())
                    payment.insert(QString::fromUtf16(key), value);
            }
            payments.append(payment);
        }
        state.payments = payments;
    }
}

// Answers the step to reopen. Fields not cleared here, such as the payments, keep their present
// value when the draft does not carry them.
int restorePlanDraft(PlanFormState& state, const PlanCatalogues& catalogues, const QJsonObject& draft)
{
    // Approval, draft completion and the update stamp describe the record on which the draft is
    // based. They are set aside before the prefill and put back after it, so the draft cannot
    // change them.
    const bool approved = state.approved;
    const bool completingDraft = state.completingDraft;
    const std::optional<QString> updatedAt = state.recordUpdatedAt;
    state.items.clear();
    state.entries.clear();
    // The draft holds the whole pricing: a value cleared in it must not come back from the record.
    state.feeText.clear();
    state.discountText.clear();
    state.finalValueText.clear();
    state.discountType.reset();
    state.customFinalValueCents.reset();
    prefillPlanForm(state, catalogues, draft, {});
    state.approved = approved;
    state.completingDraft = completingDraft;
    state.recordUpdatedAt = updatedAt;
    // The step is limited before it is narrowed to int: 7 becomes 4, -1 becomes 0, and a missing
    // step opens at 0.
    return int(std::clamp<qint64>(readInt(draft, u"step", 0), 0, 4));
}

std::optional<QString> planDraftBase(const QJsonObject& draft) { return readOptionalText(draft, u"record_updated_at"); }

} // namespace oravela
