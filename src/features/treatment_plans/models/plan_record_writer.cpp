/*
 * Turns the editor's state into JSON in three forms: the flat body of a save, the differences
 * between two such bodies for an edit, and the snapshot of a local draft. The save and the
 * snapshot share the line and protocol builders, and a flag picks the draft variant. Typed money
 * and percentages are parsed while writing; text that does not parse is left out or written as
 * null, not reported. The state is only read, so these functions can be called at any moment.
 */
#include "features/treatment_plans/models/plan_record_writer.h"

#include "core/json/json_changes.h"
#include "core/json/json_read.h"
#include "core/utils/app_masks.h"
#include "core/utils/money_rules.h"
#include "features/treatment_plans/models/plan_pricing.h"
#include "features/treatment_plans/models/plan_protocol.h"

namespace oravela {

namespace {

// An empty optional becomes a JSON null, so the key stays in the object instead of disappearing.
QJsonValue planOptionalJson(const std::optional<QString>& text) { return text ? QJsonValue(*text) : QJsonValue(); }

// A record's id goes back as the service keys it: 106, not "106".
QJsonValue planOptionalIdJson(const std::optional<QString>& id) { return id ? jsonIdValue(*id) : QJsonValue(); }

QJsonValue planOptionalCentsJson(const std::optional<qint64>& cents)
{
    return cents ? QJsonValue(*cents) : QJsonValue();
}

// The discount keys, only for a discount above 0.
void putPlanDiscount(QJsonObject& target, const PlanFormState& state)
{
    if (!state.discountType)
        return;
    // "value" is read as money; whatever other type is set falls through to the percentage below.
    if (*state.discountType == u"value") {
        const std::optional<qint64> cents = AppMasks::parseCurrencyCents(state.discountText);
        // Zero or unreadable text writes neither key, so a type never goes out without its amount.
        if (cents && *cents > 0) {
            target.insert(QStringLiteral("discount_type"), *state.discountType);
            target.insert(QStringLiteral("discount_value_cents"), *cents);
        }
        return;
    }
    const std::optional<Percent> percent = parsePercent(state.discountText);
    if (percent && percent->units > 0) {
        target.insert(QStringLiteral("discount_type"), *state.discountType);
        target.insert(QStringLiteral("discount_percentage"), percent->value());
    }
}

QJsonObject planProtocolMap(const PlanFormState& state, bool forDraft)
{
    QJsonObject protocol { { "duration_unit", state.durationUnit }, { "entries", buildPlanProtocolEntries(state) } };
    // A draft has no months in its protocol; the snapshot writes them as `validity_months` at its
    // top level.
    if (!forDraft)
        protocol.insert(QStringLiteral("duration_months"), state.durationMonths());
    if (state.durationInWeeks())
        protocol.insert(QStringLiteral("duration_weeks"), state.durationValue());
    if (state.durationInDays())
        protocol.insert(QStringLiteral("duration_days"), state.durationValue());
    return protocol;
}

} // namespace

QJsonArray buildPlanItemsPayload(const PlanFormState& state, const PlanCatalogues& catalogues, bool forDraft)
{
    QJsonArray items;
    for (const PlanCompositionItem* line : state.referencedItems()) {
        // The number comes from the lines already appended, so it has no gaps: if the second of
        // three lines has no reference, the other two go as 1 and 2.
        QJsonObject map { { "session_number", items.size() + 1 }, { "sessions_quantity", line->quantity() },
            { "frequency", line->frequency } };
        if (line->unitPriceCents() > 0)
            map.insert(QStringLiteral("price_amount_cents"), line->unitPriceCents());
        // A stock line says explicitly that it has no duration. The other modes write the key only
        // when their minutes can be read.
        if (line->mode == planStockMode) {
            map.insert(QStringLiteral("estimated_duration_minutes"), QJsonValue::Null);
            map.insert(QStringLiteral("stock_item_id"), planOptionalJson(line->stockItemId));
        } else if (const std::optional<int> minutes = planItemMinutes(*line)) {
            map.insert(QStringLiteral("estimated_duration_minutes"), *minutes);
        }
        // The narrower choice wins: with both set only the subcategory goes, and with neither the
        // key is null.
        if (line->mode == planCategoryMode)
            map.insert(QStringLiteral("procedure_category_id"),
                planOptionalJson(line->subcategoryId ? line->subcategoryId : line->categoryId));
        if (line->mode == planServiceMode) {
            map.insert(QStringLiteral("procedure_id"), planOptionalIdJson(line->procedureId));
            // Supplies are sent only with a chosen procedure, and a list that was never set goes
            // as null.
            if (line->procedureId)
                map.insert(QStringLiteral("supplies"),
                    line->supplies ? QJsonValue(toJsonArray(*line->supplies)) : QJsonValue());
        }
        // This applies to the service lines of a draft alone; category and stock lines carry their
        // label in both forms.
        const bool rawText = forDraft && line->mode == planServiceMode;
        map.insert(QStringLiteral("description"),
            rawText ? planOptionalJson(line->description) : QJsonValue(planItemLabel(catalogues, *line)));
        items.append(map);
    }
    return items;
}

QJsonObject buildPlanSaveBody(const PlanFormState& state, const PlanCatalogues& catalogues, const PlanSaveContext& save)
{
    QJsonObject body { { "title", state.title.trimmed() } };
    if (!save.isTemplate)
        body.insert(QStringLiteral("patient_id"), planOptionalIdJson(state.patientId));
    // Saving as a draft wins over completing one. With neither, no status key is written and
    // planEditChanges has none to pass on.
    if (save.asDraft)
        body.insert(QStringLiteral("status"), QStringLiteral("draft"));
    else if (state.completingDraft)
        body.insert(QStringLiteral("status"), QStringLiteral("active"));
    if (save.isTemplate)
        body.insert(QStringLiteral("is_template"), true);
    if (!save.editing && !save.isTemplate && save.soldByUserId)
        body.insert(QStringLiteral("sold_by_user_id"), *save.soldByUserId);
    if (!state.description.trimmed().isEmpty())
        body.insert(QStringLiteral("description"), state.description.trimmed());
    // On a new plan a zero duration leaves the key out; on an edited one it goes as null.
    if (state.durationMonths() > 0 || save.editing)
        body.insert(QStringLiteral("validity_months"),
            state.durationMonths() >= 1 ? QJsonValue(state.durationMonths()) : QJsonValue());
    // A blank or unreadable fee writes no key. On an edit, planEditChanges turns that absence into
    // null if the opened plan had a fee.
    if (const std::optional<qint64> fee = AppMasks::parseCurrencyCents(state.feeText))
        body.insert(QStringLiteral("fee_total_cents"), *fee);
    if (!save.isTemplate) {
        body.insert(QStringLiteral("nfse_emission_mode"), planOptionalJson(state.nfseEmissionMode));
        body.insert(QStringLiteral("nfse_fiscal_profile_id"), planOptionalJson(state.nfseFiscalProfileId));
        body.insert(QStringLiteral("nfse_split_by_activity"), state.nfseSplitByActivity);
    }
    putPlanDiscount(body, state);
    body.insert(QStringLiteral("custom_final_value_cents"), planOptionalCentsJson(state.customFinalValueCents));
    const QJsonArray items = buildPlanItemsPayload(state, catalogues);
    // An empty list is sent only when editing, where it tells that the lines were removed.
    if (!items.isEmpty() || save.editing)
        body.insert(QStringLiteral("items"), items);
    if (state.durationValue() > 0 || !buildPlanProtocolEntries(state).isEmpty() || save.editing)
        body.insert(QStringLiteral("protocol"), planProtocolMap(state, false));
    if (!save.justification.isEmpty())
        body.insert(QStringLiteral("justification"), save.justification);
    return body;
}

QJsonObject planEditChanges(const QJsonObject& opened, const QJsonObject& edited)
{
    QJsonObject changed = changedEntries(opened, edited);
    // Finds the keys that the edited body lost. If the plan opened with a fee of 5000 and the
    // edited body has no fee key, the fee goes as null. A value that was already null has nothing
    // to clear, and a lost status is not an emptied field.
    for (auto it = opened.begin(); it != opened.end(); ++it) {
        if (!edited.contains(it.key()) && it.key() != u"status" && !it.value().isNull())
            changed.insert(it.key(), QJsonValue::Null);
    }
    // Written over the comparison's result, so a status equal to the opened one still goes.
    for (const QString key : { QStringLiteral("status"), QStringLiteral("justification") }) {
        if (edited.contains(key))
            changed.insert(key, edited.value(key));
    }
    // A discount taken away goes as a whole save says it: the title without discount keys.
    if (opened.contains(u"discount_type") && !edited.contains(u"discount_type"))
        changed.insert(QStringLiteral("title"), edited.value(u"title"));
    return changed;
}

QJsonObject buildPlanDraftSnapshot(const PlanFormState& state, const PlanCatalogues& catalogues, int step)
{
    // A patient, a fee or a description alone does not make a draft.
    if (state.title.trimmed().isEmpty() && state.referencedItems().isEmpty())
        return {};
    // The payments and the step are kept only here; the save body has neither.
    QJsonObject draft { { "title", state.title.trimmed() }, { "description", state.description.trimmed() },
        { "patient_id", planOptionalJson(state.patientId) },
        { "nfse_emission_mode", planOptionalJson(state.nfseEmissionMode) },
        { "nfse_fiscal_profile_id", planOptionalJson(state.nfseFiscalProfileId) },
        { "nfse_split_by_activity", state.nfseSplitByActivity }, { "protocol", planProtocolMap(state, true) },
        { "items", buildPlanItemsPayload(state, catalogues, true) }, { "payments", toJsonArray(state.payments) },
        { "step", step } };
    if (state.durationMonths() >= 1)
        draft.insert(QStringLiteral("validity_months"), state.durationMonths());
    QJsonObject pricing { { "fee_total_cents", planOptionalCentsJson(AppMasks::parseCurrencyCents(state.feeText)) },
        { "custom_final_value_cents", planOptionalCentsJson(state.customFinalValueCents) } };
    // Unlike in a save, the chosen type is kept even when its amount is zero or unreadable, so a
    // half-typed discount does not lose the choice. Unreadable money leaves the amount key out,
    // while an unreadable percentage is written as null.
    if (state.discountType) {
        pricing.insert(QStringLiteral("discount_type"), *state.discountType);
        if (*state.discountType == u"value") {
            if (const std::optional<qint64> cents = AppMasks::parseCurrencyCents(state.discountText))
                pricing.insert(QStringLiteral("discount_value_cents"), *cents);
        } else if (*state.discountType == u"percentage") {
            const std::optional<Percent> percent = parsePercent(state.discountText);
            pricing.insert(
                QStringLiteral("discount_percentage"), percent ? QJsonValue(percent->value()) : QJsonValue());
        }
    }
    draft.insert(QStringLiteral("pricing"), pricing);
    // planDraftBase reads this key back to tell which copy the draft started from.
    if (state.recordUpdatedAt)
        draft.insert(QStringLiteral("record_updated_at"), *state.recordUpdatedAt);
    return draft;
}

} // namespace oravela
