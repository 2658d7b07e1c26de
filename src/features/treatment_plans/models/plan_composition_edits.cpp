/*
 * Applies the editor's actions to the form state: adding, splitting and removing lines, choosing
 * what a line stands for and filling in its price and duration. Lines and protocol entries are
 * tied together only by the line's local id, so splitting or removing a line has to deal with its
 * entries too. Choosing a category clears the choices beneath it. Catalogue prices fill only an
 * empty field, whereas a positive catalogue duration replaces the typed one.
 */
#include "features/treatment_plans/models/plan_composition_edits.h"

#include "core/utils/money_text.h"
#include "features/treatment_plans/models/plan_frequency.h"

#include <algorithm>

namespace oravela {

namespace {

// Gives positions in the entries list, not ids, so the result holds only until an entry is added,
// removed or moved.
QList<int> planEntryIndexesOf(const PlanFormState& state, int localId)
{
    QList<int> indexes;
    for (int index = 0; index < state.entries.size(); ++index) {
        if (state.entries.at(index).itemLocalId == localId)
            indexes.append(index);
    }
    return indexes;
}

// The flag decides whether a field holding just spaces counts as empty. The category autofill
// passes true and overwrites such a field; the procedure and stock choices pass false and leave
// it.
void fillPlanPriceIfEmpty(PlanCompositionItem& item, const std::optional<qint64>& cents, bool blankAfterTrim)
{
    const bool empty = blankAfterTrim ? item.unitPriceText.trimmed().isEmpty() : item.unitPriceText.isEmpty();
    if (cents && empty)
        item.unitPriceText = planMoneyText(*cents);
}

// Keeps a missing or null price apart from a price of 0, which is a real value and gets filled in.
std::optional<qint64> planOptionalCents(const QJsonObject& record, QStringView key)
{
    const QJsonValue value = record.value(key);
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    return jsonWholePart(value);
}

} // namespace

QString planMoneyText(qint64 cents) { return formatCents(cents); }

int addPlanItem(PlanFormState& state)
{
    PlanCompositionItem line;
    line.localId = state.takeNextItemId();
    state.items.append(line);
    return line.localId;
}

// Splits a line of several units into lines of one, or makes a single twin when there is nothing
// to split. Quantity 3 gives two copies and leaves all three lines at 1; quantity 1 gives one
// copy. The copies follow the line directly, in the order of their ids.
void duplicatePlanItem(PlanFormState& state, int localId)
{
    const int index = state.indexOfItem(localId);
    if (index < 0)
        return;
    PlanCompositionItem& source = state.items[index];
    const int count = source.quantity();
    // A copy by value, because inserting into the items list can invalidate the reference above.
    const PlanCompositionItem original = source;
    QList<int> copies;
    QList<PlanCompositionItem> inserted;
    for (int n = 0; n < std::max(count - 1, 1); ++n) {
        PlanCompositionItem twin = original.copy(state.takeNextItemId());
        twin.quantityText = QStringLiteral("1");
        copies.append(twin.localId);
        inserted.append(twin);
    }
    if (count >= 2)
        state.items[index].quantityText = QStringLiteral("1");
    for (int n = 0; n < inserted.size(); ++n)
        state.items.insert(index + 1 + n, inserted.at(n));
    // A plain twin starts without protocol entries; those of the source line stay where they are.
    if (count < 2)
        return;
    // The line keeps its earliest week; each copy takes the next one.
    QList<int> owned = planEntryIndexesOf(state, localId);
    // Sorts the positions and leaves the entries list in its order. Entries of the same week keep
    // their relative order.
    std::stable_sort(owned.begin(), owned.end(),
        [&state](int a, int b) { return state.entries.at(a).absoluteWeek() < state.entries.at(b).absoluteWeek(); });
    // With quantity 3 and entries in weeks 5, 1 and 3, the line keeps week 1, the first copy takes
    // week 3 and the second week 5. Entries beyond the number of copies stay with the line.
    for (int n = 1; n < owned.size() && n - 1 < copies.size(); ++n)
        state.entries[owned.at(n)].itemLocalId = copies.at(n - 1);
}

void removePlanItem(PlanFormState& state, int localId)
{
    // Entries go even when no line has this id, so none is left pointing at a line that does not
    // exist.
    state.entries.erase(std::remove_if(state.entries.begin(), state.entries.end(),
                            [localId](const PlanProtocolEntry& entry) { return entry.itemLocalId == localId; }),
        state.entries.end());
    const int index = state.indexOfItem(localId);
    if (index >= 0)
        state.items.removeAt(index);
}

// A protocol entry can hold supplies of its own, so clearing the line alone would leave the
// previous procedure's supplies in the entries.
void dropPlanItemComposition(PlanFormState& state, int localId)
{
    if (PlanCompositionItem* line = state.item(localId))
        line->supplies.reset();
    for (PlanProtocolEntry& entry : state.entries) {
        if (entry.itemLocalId == localId)
            entry.supplies.reset();
    }
}

void choosePlanItemMode(PlanFormState& state, int localId, const QString& mode)
{
    // Only the mode changes. What was chosen under the other modes stays on the line and is there
    // again if the mode is switched back.
    if (PlanCompositionItem* line = state.item(localId))
        line->mode = mode;
}

void choosePlanServiceCategory(PlanFormState& state, int localId, const std::optional<QString>& categoryId)
{
    PlanCompositionItem* line = state.item(localId);
    if (!line)
        return;
    line->serviceCategoryId = categoryId;
    line->serviceSubcategoryId.reset();
    // The supplies are not dropped here. The next procedure chosen differs from the empty id, so
    // choosePlanProcedure() drops them then.
    line->procedureId.reset();
}

void choosePlanServiceSubcategory(PlanFormState& state, int localId, const std::optional<QString>& subcategoryId)
{
    PlanCompositionItem* line = state.item(localId);
    if (!line)
        return;
    line->serviceSubcategoryId = subcategoryId;
    line->procedureId.reset();
}

void choosePlanProcedure(
    PlanFormState& state, const PlanCatalogues& catalogues, int localId, const std::optional<QString>& procedureId)
{
    PlanCompositionItem* line = state.item(localId);
    if (!line)
        return;
    // Has to be compared before the new id is stored, or no change would be seen. Choosing the
    // same procedure again keeps the supplies.
    if (procedureId != line->procedureId)
        dropPlanItemComposition(state, localId);
    line->procedureId = procedureId;
    // A cleared or unknown id gives an empty record, for which the category autofill and the price
    // fill below leave the line as it is.
    const QJsonObject procedure = catalogues.procedure(procedureId).value_or(QJsonObject());
    applyPlanProcedureAutofill(catalogues, *line, procedure);
    fillPlanPriceIfEmpty(*line, planOptionalCents(procedure, u"total_price_cents"), false);
    const qint64 minutes = readInt(procedure, u"duration_minutes");
    if (minutes > 0)
        line->durationText = QString::number(minutes);
}

void choosePlanCategory(
    PlanFormState& state, const PlanCatalogues& catalogues, int localId, const std::optional<QString>& categoryId)
{
    PlanCompositionItem* line = state.item(localId);
    if (!line)
        return;
    line->categoryId = categoryId;
    line->subcategoryId.reset();
    // Runs after the subcategory is cleared, so the minutes and price come from the category
    // itself.
    applyPlanCategoryAutofill(catalogues, *line);
}

void choosePlanSubcategory(
    PlanFormState& state, const PlanCatalogues& catalogues, int localId, const std::optional<QString>& subcategoryId)
{
    PlanCompositionItem* line = state.item(localId);
    if (!line)
        return;
    line->subcategoryId = subcategoryId;
    // The autofill looks for the subcategory only among the children of the line's category, so
    // the category has to be set first.
    applyPlanCategoryAutofill(catalogues, *line);
}

void choosePlanStockCategory(PlanFormState& state, int localId, const std::optional<QString>& category)
{
    PlanCompositionItem* line = state.item(localId);
    if (!line)
        return;
    line->stockCategory = category;
    line->stockItemId.reset();
}

void choosePlanStockItem(
    PlanFormState& state, const PlanCatalogues& catalogues, int localId, const std::optional<QString>& stockItemId)
{
    PlanCompositionItem* line = state.item(localId);
    if (!line)
        return;
    line->stockItemId = stockItemId;
    const qint64 price = planStockPriceCents(catalogues.stockItem(stockItemId).value_or(QJsonObject()));
    // A product price of 0 is passed as no price, so the field stays empty.
    fillPlanPriceIfEmpty(*line, price > 0 ? std::optional(price) : std::nullopt, false);
}

void setPlanItemQuantity(PlanFormState& state, int localId, const QString& text)
{
    PlanCompositionItem* line = state.item(localId);
    if (!line)
        return;
    line->quantityText = text;
    bool ok = false;
    const int typed = text.trimmed().toInt(&ok);
    // More than one session cannot have the single frequency, so typing 3 turns it into weekly.
    // Going back to 1 does not restore it, and text that is not a number is stored without
    // touching the frequency.
    if (ok && typed > 1 && line->frequency == u"single")
        line->frequency = QStringLiteral("weekly");
}

QStringList planFrequencyKeysFor(const PlanCompositionItem& item)
{
    bool ok = false;
    const int typed = item.quantityText.trimmed().toInt(&ok);
    QStringList keys;
    for (const PlanFrequency& row : planLineFrequencies()) {
        // Mirrors the rule in setPlanItemQuantity(), so the choices offered never include the one
        // it would replace. While the quantity is not a number, every key is offered.
        if (ok && typed > 1 && row.key == u"single")
            continue;
        keys.append(row.key);
    }
    return keys;
}

void applyPlanProcedureAutofill(
    const PlanCatalogues& catalogues, PlanCompositionItem& item, const QJsonObject& procedure)
{
    if (procedure.isEmpty())
        return;
    const QStringList filedUnder = planProcedureCategoryIds(procedure);
    if (filedUnder.isEmpty())
        return;
    // Children are tested before their parent, so a procedure filed under both gets the narrower
    // pair. Across top-level categories the catalogue order decides: a match in an earlier one
    // ends the search even if a later one has a matching child. With no match the line's filters
    // stay as they were.
    for (const QJsonObject& top : catalogues.categories) {
        const std::optional<QString> topId = jsonIdAsString(top.value(u"id"));
        for (const QJsonObject& child : readList(top, u"children")) {
            const std::optional<QString> childId = jsonIdAsString(child.value(u"id"));
            if (childId && filedUnder.contains(*childId)) {
                item.serviceCategoryId = topId;
                item.serviceSubcategoryId = childId;
                return;
            }
        }
        if (topId && filedUnder.contains(*topId)) {
            item.serviceCategoryId = topId;
            item.serviceSubcategoryId.reset();
            return;
        }
    }
}

void applyPlanCategoryAutofill(const PlanCatalogues& catalogues, PlanCompositionItem& item)
{
    const std::optional<QJsonObject> top = catalogues.topCategory(item.categoryId);
    if (!top)
        return;
    std::optional<QJsonObject> child;
    if (item.subcategoryId) {
        for (const QJsonObject& candidate : readList(*top, u"children")) {
            if (jsonIdAsString(candidate.value(u"id")) == item.subcategoryId)
                child = candidate;
        }
    }
    // A subcategory's own minutes win even when zero: zero leaves the typed duration alone.
    const QJsonValue ownMinutes = child ? child->value(u"duration_minutes") : QJsonValue(QJsonValue::Undefined);
    // With 30 minutes on the category, a subcategory without the field gives 30, while one with 0
    // gives 0 and the typed duration stays.
    const qint64 minutes = ownMinutes.isUndefined() || ownMinutes.isNull() ? readInt(*top, u"duration_minutes")
                                                                           : readInt(*child, u"duration_minutes");
    if (minutes > 0)
        item.durationText = QString::number(minutes);
    std::optional<qint64> price = child ? planOptionalCents(*child, u"price_cents") : std::nullopt;
    // Only a missing or null price falls back to the category; a subcategory price of 0 is used as
    // it is.
    if (!price)
        price = planOptionalCents(*top, u"price_cents");
    fillPlanPriceIfEmpty(item, price, true);
}

// Appends one stock line for each pick whose product is known, skips the others, and returns the
// names of the products whose quantity was rounded up.
QStringList addPlanStockPicks(PlanFormState& state, const PlanCatalogues& catalogues, const QList<PlanStockPick>& picks)
{
    QStringList roundedUp;
    for (const PlanStockPick& pick : picks) {
        const std::optional<QJsonObject> product = catalogues.stockItem(pick.itemId);
        if (!product)
            continue;
        // Units go to the patient whole: a fraction is one more unit.
        const qint64 units = pick.thousandths > 0 ? (pick.thousandths + 999) / 1000 : 1;
        // 1500 thousandths become 2 units and are reported. 2000 are exactly 2, and a pick of 0 or
        // less becomes 1 unit; neither is reported.
        if (pick.thousandths > 0 && pick.thousandths % 1000 != 0)
            roundedUp.append(readText(*product, u"name", QStringLiteral("Insumo")));
        PlanCompositionItem line;
        line.localId = state.takeNextItemId();
        line.mode = planStockMode;
        line.stockCategory = readOptionalText(*product, u"category");
        line.stockItemId = pick.itemId;
        line.quantityText = QString::number(units);
        const qint64 price = planStockPriceCents(*product);
        // Without a positive price the text stays empty, so a later price fill can still set it.
        if (price > 0)
            line.unitPriceText = planMoneyText(price);
        state.items.append(line);
    }
    return roundedUp;
}

} // namespace oravela
