/*
 * Loads a treatment template's JSON into the wizard form: title, items, payments and, last, the
 * final value, which depends on the new items. Each item becomes a catalogue service, a category
 * or an imported line that carries its own name, the last being the fallback when the catalogue
 * has no match. Values that are absent or don't read give way to defaults, so one odd field
 * doesn't stop the rest from loading. The form's catalogue must be filled beforehand, as matching
 * reads it.
 */
#include "features/revenue/models/plan_template.h"

#include "core/time/service_instant.h"
#include "core/utils/money_text.h"
#include "core/utils/payment_methods.h"

namespace oravela {

namespace {

QString planTemplateText(const QJsonObject& record, QStringView key, const QString& fallback)
{
    const std::optional<QString> text = readOptionalText(record, key);
    return text ? *text : fallback;
}

// A key that is absent or null counts as missing; a zero or an empty string counts as present.
bool planTemplateHas(const QJsonObject& record, QStringView key)
{
    const QJsonValue value = record.value(key);
    return !value.isUndefined() && !value.isNull();
}

// A template day: a date, or the day written at the start of a date and time.
std::optional<QDate> planTemplateDay(const QJsonValue& value) { return parseServiceDate(value); }

std::optional<qint64> planTemplateWhole(const QJsonObject& record, QStringView key)
{
    return jsonWholePart(record.value(key));
}

void planTemplateMatchService(const PlanCatalogue& catalogue, const QJsonObject& source, PlanItem& item)
{
    item.itemMode = QStringLiteral("service");
    item.procedureId = jsonIdAsString(source.value(u"procedure_id"));
    const std::optional<QJsonObject> procedure = catalogue.procedureById(item.procedureId);
    // The id is dropped along with the service mode, so the form never keeps a procedure the
    // catalogue can't find. The name then comes from the label, else the description, else a fixed
    // word.
    if (!procedure) {
        item.itemMode = QStringLiteral("imported");
        item.procedureId.reset();
        const QString description = readText(source, u"description").trimmed();
        if (const std::optional<QString> label = readOptionalText(source, u"procedure_label"))
            item.importedName = *label;
        else
            item.importedName = description.isEmpty() ? QStringLiteral("Serviço") : description;
        return;
    }
    // The single category wins; otherwise the first string in the list is used and entries of
    // other types are skipped.
    std::optional<QString> category = jsonIdAsString(procedure->value(u"category_id"));
    if (!category) {
        for (const QJsonValue& id : procedure->value(u"category_ids").toArray()) {
            if (id.isString()) {
                category = id.toString();
                break;
            }
        }
    }
    // The id may name either level of the tree. Both fields are assigned together, so an unknown
    // id leaves both empty.
    std::tie(item.svcCategoryId, item.svcSubcategoryId) = catalogue.resolveCategoryParent(category);
}

PlanItem planTemplateItem(const PlanCatalogue& catalogue, const QJsonObject& source)
{
    PlanItem item;
    const QString mode = planTemplateText(source, u"item_mode", QStringLiteral("service"));
    // The order of these tests decides mixed records: a stock id wins over a category id, and
    // either one wins over an item_mode of "service".
    if (planTemplateHas(source, u"stock_item_id") || mode == u"stock") {
        item.itemMode = QStringLiteral("imported");
        item.importedName = planTemplateText(source, u"stock_item_name", QStringLiteral("Item do modelo"));
    } else if (planTemplateHas(source, u"procedure_category_id") || mode == u"type" || mode == u"type_subtype") {
        item.itemMode = QStringLiteral("category");
        std::tie(item.categoryId, item.subcategoryId)
            = catalogue.resolveCategoryParent(jsonIdAsString(source.value(u"procedure_category_id")));
        // An unknown category turns into an imported line with the name stored in the template, so
        // the item isn't lost from the composition.
        if (!item.categoryId) {
            item.itemMode = QStringLiteral("imported");
            item.importedName = planTemplateText(source, u"procedure_category_name", QStringLiteral("Categoria"));
        }
    } else {
        planTemplateMatchService(catalogue, source, item);
    }
    // The count may arrive as a number or as text; anything else keeps the default of "1".
    const QJsonValue sessions = source.value(u"sessions_quantity");
    if (sessions.isDouble())
        item.quantityText = QString::number(sessions.toDouble());
    else if (sessions.isString())
        item.quantityText = sessions.toString();
    const QString frequency = readText(source, u"frequency");
    // Keeps the frequency to keys of planFrequencies(), even when the template holds another word.
    item.frequency = isPlanFrequency(frequency) ? frequency : QStringLiteral("single");
    const qint64 price = planTemplateWhole(source, u"price_amount_cents").value_or(0);
    // Only a price above zero is taken as given. The flag locks the field just for a matched
    // service, since unitValueLocked() also asks for that mode and a procedure id.
    if (price > 0) {
        item.unitValueText = formatCents(price);
        item.unitValueFromPrice = true;
    }
    const qint64 duration = planTemplateWhole(source, u"estimated_duration_minutes").value_or(0);
    if (duration > 0)
        item.durationText = QString::number(duration);
    return item;
}

void planTemplatePayments(RevenuePaymentData& payment, const JsonList& payments, QDate today)
{
    // Old split rows are removed first, so those of a previous template can't mix with the new
    // ones.
    payment.splits.clear();
    if (payments.size() == 1) {
        const QJsonObject only = payments.first();
        payment.mode = QStringLiteral("simple");
        payment.method = planTemplateMethod(only.value(u"method"));
        payment.bankAccountId = jsonIdAsString(only.value(u"bank_account_id"));
        const qint64 count = planTemplateWhole(only, u"installments").value_or(0);
        // A count of 1 is the same as paying at once, so the field stays blank.
        payment.installmentsText = count >= 2 ? QString::number(count) : QString();
        // Without a day the date is left invalid, and the budget body then omits it. The split
        // rows below start from today instead.
        payment.firstDueDate = planTemplateDay(only.value(u"due_date")).value_or(QDate());
        return;
    }
    if (payments.size() < 2)
        return;
    payment.mode = QStringLiteral("hybrid");
    for (const QJsonObject& source : payments) {
        RevenueSplit split;
        split.dueDate = planTemplateDay(source.value(u"due_date")).value_or(today);
        split.method = planTemplateMethod(source.value(u"method"));
        split.bankAccountId = jsonIdAsString(source.value(u"bank_account_id"));
        // A missing or zero amount becomes a blank field for the user to fill in.
        const qint64 cents = planTemplateWhole(source, u"amount_cents").value_or(0);
        split.amountText = cents > 0 ? formatCents(cents) : QString();
        const qint64 count = planTemplateWhole(source, u"installments").value_or(0);
        split.installmentsText = count > 1 ? QString::number(count) : QString();
        payment.splits.append(split);
    }
}

} // namespace

std::optional<QString> planTemplateMethod(const QJsonValue& code)
{
    const std::optional<QString> text = optionalText(code);
    // A blank code names no method; an absent one is the clinic's usual Pix.
    if (text && text->trimmed().isEmpty())
        return std::nullopt;
    return paymentMethodFromPlanKey(text);
}

void applyPlanTemplate(PlanRevenueForm& form, const QJsonObject& record, QDate today)
{
    form.title = readText(record, u"title");
    form.items.clear();
    for (const QJsonObject& source : readList(record, u"items"))
        form.items.append(planTemplateItem(form.catalogue, source));
    planTemplatePayments(form.payment, readList(record, u"payments"), today);
    // Cleared before the recalculation, which would otherwise start from the old override and not
    // from the new items. New items of 20000 with a 10% discount already typed end at 18000.
    form.integralOverride.reset();
    form.recomputeFinalFromDiscount();
}

} // namespace oravela
