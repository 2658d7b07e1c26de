// The widget-free rules of the revenue wizards: discounts and their texts, the standalone and plan forms with
// their budget bodies, templates, the plans sheet, the overview's filters and the reports' readings.

#include "features/revenue/models/cash_closing_rules.h"
#include "features/revenue/models/plan_revenue_form.h"
#include "features/revenue/models/plan_template.h"
#include "features/revenue/models/sales_report_rules.h"
#include "features/revenue/models/standalone_revenue_form.h"
#include "features/revenue/models/treatment_plans_csv.h"
#include "features/revenue/models/treatment_plans_overview_rules.h"

#include <QJsonArray>

#include <functional>
#include <gtest/gtest.h>
#include <vector>

using namespace oravela;

namespace {

// The tests compare money texts for exact equality, and the rules under test write a no-break
// space (U+00A0) after "R$". Expected values are typed here with a plain space and converted; a
// bare "R$ 10,00" literal would look the same in a failure message yet not match. An empty text
// passes through unchanged.
QString money(const char* text)
{
    return QString::fromUtf8(text).replace(QStringLiteral("R$ "), QStringLiteral("R$\u00a0"));
}

// Adds unit value times quantity over the budget's items, in whole cents, so a test can hold the
// sum against total_value_cents. An item lacking either number counts as 0, which makes a dropped
// key show up as a wrong sum.
qint64 itemsSum(const QJsonObject& body)
{
    qint64 sum = 0;
    for (const QJsonValue& value : body.value(u"items").toArray()) {
        const QJsonObject item = value.toObject();
        sum += item.value(u"unit_value_cents").toInteger() * item.value(u"quantity").toInteger();
    }
    return sum;
}

// Keeps the order of payment_splits, because the tests check which installment receives the
// remainder. A body without the key gives an empty list.
QList<qint64> splitAmounts(const QJsonObject& body)
{
    QList<qint64> cents;
    for (const QJsonValue& split : body.value(u"payment_splits").toArray())
        cents.append(split.toObject().value(u"amount_cents").toInteger());
    return cents;
}

// A fixed day handed to the rules in place of the clock, so that due dates, file names and
// template defaults come out the same on every run.
const QDate revenueRulesToday(2026, 12, 16);

// Three services with distinct roles: 103 has a price, a duration and a category; 109 also belongs
// to subcategory 6501; 120 costs 0 and has neither duration nor category, so it stands for a
// service without a price. Id 999 must stay absent, since the template test uses it as an unknown
// procedure.
JsonList revenueRulesProcedures()
{
    return { QJsonObject { { "id", 103 }, { "label", "Restauração em resina" }, { "total_price_cents", 32000 },
                 { "duration_minutes", 60 }, { "category_id", 1 } },
        QJsonObject { { "id", 109 }, { "label", "Toxina" }, { "total_price_cents", 140000 }, { "duration_minutes", 40 },
            { "category_id", 4 }, { "category_ids", QJsonArray { 4, 6501 } } },
        QJsonObject { { "id", 120 }, { "label", "Retorno" }, { "total_price_cents", 0 } } };
}

// Category 6501 exists only as a child of 4, so a lookup by that id has to search the children and
// report the parent as well. Category 1 has an empty list of children.
JsonList revenueRulesCategories()
{
    return { QJsonObject { { "id", 1 }, { "name", "Odontologia geral" }, { "children", QJsonArray() } },
        QJsonObject { { "id", 4 }, { "name", "Harmonização orofacial" },
            { "children", QJsonArray { QJsonObject { { "id", 6501 }, { "name", "Toxina" } } } } } };
}

// Builds an item as if its unit value had come from the catalogue, hence the flag set to true. The
// duration stays empty, so a test that needs a structural cost has to fill it in itself.
PlanItem pricedItem(const QString& procedureId, const QString& quantity, const QString& unit)
{
    PlanItem item;
    item.procedureId = procedureId;
    item.quantityText = quantity;
    item.unitValueText = unit;
    item.unitValueFromPrice = true;
    return item;
}

// The catalogue is filled by position: procedures first, then categories. Everything else keeps
// its default, so this is also the untouched form that the closing test starts from.
PlanRevenueForm planWithCatalogue()
{
    PlanRevenueForm form;
    form.catalogue = { revenueRulesProcedures(), revenueRulesCategories() };
    return form;
}

} // namespace

TEST(RevenueRules, DiscountsRestateTheSameValueInEitherUnit)
{
    // The percentage is the reduction over the base: 30000 to 20000 is 10000 / 30000, written
    // 33,33, while 2500 / 20000 gives 12,5. At least one decimal is kept, as in 10,0. A final
    // value equal to or above the base means no discount, and so does a base of 0; both units then
    // give an empty text.
    const struct
    {
        qint64 base;
        qint64 final;
        const char* percent;
        const char* value;
    } cases[] = { { 10000, 9000, "10,0", "R$ 10,00" }, { 30000, 20000, "33,33", "R$ 100,00" },
        { 20000, 17500, "12,5", "R$ 25,00" }, { 10000, 10000, "", "" }, { 10000, 12000, "", "" }, { 0, 0, "", "" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.percent);
        EXPECT_EQ(discountTextFor(QStringLiteral("percentage"), c.base, c.final), QString::fromUtf8(c.percent));
        EXPECT_EQ(discountTextFor(QStringLiteral("value"), c.base, c.final), money(c.value));
    }
    // 12.5 % of 10000 cents is 1250.
    RevenueDiscount discount { QStringLiteral("percentage"), QStringLiteral("12.5") };
    EXPECT_EQ(discount.cents(10000), 1250) << "a point reads as the decimal mark, as a comma does";
    EXPECT_EQ(discount.reviewText(), QStringLiteral("12,5%"));
    // Uncapped, 150 % of 10000 would be 15000 cents and the final value would go negative.
    discount.text = QStringLiteral("150");
    EXPECT_EQ(discount.cents(10000), 10000) << "never more than the base";
    QJsonObject body;
    // The capped percentage is written, not the typed 150, so the body cannot announce a larger
    // discount than the one taken off.
    discount.writeBudgetKeys(body, 10000);
    EXPECT_EQ(body.value(u"discount_percentage").toDouble(), 100.0) << "what is sent agrees with the final value";
    // The same cap in the other unit: 15000 cents typed against a base of 10000 is sent as 10000.
    RevenueDiscount amount { QStringLiteral("value"), money("R$ 150,00") };
    QJsonObject valueBody;
    amount.writeBudgetKeys(valueBody, 10000);
    EXPECT_EQ(valueBody.value(u"discount_value_cents").toInteger(), 10000);
    // A default discount has no text and is reviewed as an amount, so it reads as zero money and
    // not as a percentage.
    EXPECT_EQ(RevenueDiscount {}.reviewText(), money("R$ 0,00"));
}

// Follows one form through a chain of edits, so each block depends on the texts and the mode left
// by the one before; reordering them changes the expected values.
TEST(RevenueRules, TheStandaloneFormFillsItsPricesUntilOneIsTyped)
{
    StandaloneRevenueForm form;
    form.procedures = revenueRulesProcedures();
    form.procedureId = QStringLiteral("103");
    form.quantityText = QStringLiteral("2");
    // 2 units at 32000 cents give 64000, and the integral and final values start out equal.
    form.prefillPricing();
    EXPECT_EQ(form.integralText, money("R$ 640,00"));
    EXPECT_EQ(form.finalText, money("R$ 640,00"));
    // The fields still hold a prefilled price, so a new quantity may overwrite them: 1 × 32000 is
    // 32000.
    form.quantityText = QStringLiteral("0");
    form.prefillPricing();
    EXPECT_EQ(form.quantity(), 1) << "a quantity of 0 is one unit";
    EXPECT_EQ(form.integralText, money("R$ 320,00"));

    // The text is set first and the handler called afterwards, as the handler reads the field. The
    // discount becomes 32000 - 28800 = 3200 cents, which the switch to percentage restates as
    // 10,0.
    form.finalText = money("R$ 288,00");
    form.onFinalChanged();
    EXPECT_EQ(form.discount.text, money("R$ 32,00"));
    form.toggleDiscountMode(QStringLiteral("percentage"));
    EXPECT_EQ(form.discount.text, QStringLiteral("10,0"));
    EXPECT_EQ(form.finalText, money("R$ 288,00")) << "switching restates the discount only";
    // The value 55 disagrees with the final price on purpose: were the discount restated, the text
    // would go back to 10,0, so its survival proves that the call did nothing.
    form.discount.text = QStringLiteral("55");
    form.toggleDiscountMode(QStringLiteral("percentage"));
    EXPECT_EQ(form.discount.text, QStringLiteral("55")) << "choosing the mode in use changes nothing";
    form.discount.text = QStringLiteral("10,0");
    // Prefilling would now give 3 × 32000 = 96000. Because the final value was typed above, the
    // integral stays at 32000.
    form.quantityText = QStringLiteral("3");
    form.prefillPricing();
    EXPECT_EQ(form.integralText, money("R$ 320,00")) << "a typed price is never replaced";
    // 40000 is above the integral of 32000, so the integral rises to match and no discount is left
    // to show.
    form.finalText = money("R$ 400,00");
    form.onFinalChanged();
    EXPECT_EQ(form.integralText, money("R$ 400,00")) << "a final value above the integral raises it";
    EXPECT_TRUE(form.discount.text.isEmpty());
}

// Amounts that do not divide evenly must still add up to the cent, both across the items and
// across the installments.
TEST(RevenueRules, TheStandaloneBudgetAddsUpAndADraftCarriesNoPayment)
{
    StandaloneRevenueForm form;
    form.procedures = revenueRulesProcedures();
    form.procedureId = QStringLiteral("103");
    // 1000 cents over 3 units leaves a remainder: 1000 / 3 is 333, and 3 × 333 is only 999.
    form.quantityText = QStringLiteral("3");
    form.integralText = money("R$ 10,00");
    form.finalText = money("R$ 10,00");
    form.payment.method = QStringLiteral("pix");
    form.payment.installmentsText = QStringLiteral("3");
    // The 31st is chosen because the following month has no such day.
    form.payment.setFirstDueDate(QDate(2027, 1, 31));
    // The first argument tells whether the budget is a draft. With no name typed, the budget takes
    // the label of the chosen procedure.
    const QJsonObject body = form.budgetPayload(false, revenueRulesToday);
    EXPECT_EQ(body.value(u"budget_name"), QJsonValue("Restauração em resina"));
    EXPECT_EQ(body.value(u"total_value_cents").toInteger(), 1000);
    EXPECT_EQ(itemsSum(body), 1000) << "3 × 333 and an adjustment of 1 cent";
    EXPECT_EQ(body.value(u"items").toArray().first().toObject().value(u"unit_value_cents").toInteger(), 333);
    // Pix in more than one installment is sent under a payment type of its own.
    EXPECT_EQ(body.value(u"payment_type"), QJsonValue("recurring_pix"));
    EXPECT_EQ(body.value(u"installments_count").toInt(), 3);
    EXPECT_EQ(body.value(u"first_due_date"), QJsonValue("2027-01-31"));
    // Installments round down and the last one takes the rest: 333 + 333 + 334 = 1000.
    EXPECT_EQ(splitAmounts(body), (QList<qint64> { 333, 333, 334 }));
    const QJsonArray splits = body.value(u"payment_splits").toArray();
    // One month after 31 January is cut back to the last day of February instead of spilling over
    // into March.
    EXPECT_EQ(splits.at(1).toObject().value(u"due_date"), QJsonValue("2027-02-28"));
    // Without a discount the key is left out altogether, not sent empty.
    EXPECT_FALSE(body.contains(u"discount_type"));

    form.discount = { QStringLiteral("percentage"), QStringLiteral("12,5") };
    // The spaces around the name are trimmed before the draft prefix is put in front of it.
    form.name = QStringLiteral("  Clareamento  ");
    // The form still holds Pix, three installments and a due date from above. A draft ignores
    // them, reports cash and omits the payment keys.
    const QJsonObject draft = form.budgetPayload(true, revenueRulesToday);
    EXPECT_EQ(draft.value(u"budget_name"), QJsonValue("(Rascunho) Clareamento"));
    EXPECT_EQ(draft.value(u"payment_type"), QJsonValue("cash"));
    EXPECT_EQ(draft.value(u"discount_percentage").toDouble(), 12.5);
    for (const char* key : { "installments_count", "first_due_date", "payment_splits" })
        EXPECT_FALSE(draft.contains(QLatin1String(key))) << key;
}

TEST(RevenueRules, PlanPricingWorksOutCostsTaxProfitAndMargin)
{
    PlanRevenueForm form = planWithCatalogue();
    // The cost per minute arrives as text and the tax as a number; both forms have to be read.
    form.pricing = { { "structural_cost_per_minute", "1.5" }, { "default_tax_percentage", 6 } };
    PlanItem item = pricedItem(QStringLiteral("103"), QStringLiteral("2"), money("R$ 500,00"));
    item.durationText = QStringLiteral("60");
    form.items = { item };
    form.finalText = money("R$ 900,00");
    form.feesText = money("R$ 200,00");
    // 1.5 per minute × 60 minutes × 2 units is R$ 180,00, so the duration counts once for each
    // unit.
    EXPECT_EQ(form.structureCents(), 18000);
    // The tax is taken on the final value, not on the composition: 6 % of 90000 is 5400, where
    // 100000 would give 6000.
    EXPECT_EQ(form.taxCents(), 5400);
    // 90000 - 18000 structure - 5400 tax - 20000 fees = 46600.
    EXPECT_EQ(form.profitCents(), 46600);
    // 46600 / 90000 is 51.77 %, rounded to one decimal for display.
    EXPECT_EQ(planMarginText(form.marginTenths()), QStringLiteral("51.8%"));
    EXPECT_TRUE(form.marginReaches(30));
    EXPECT_EQ(planTaxText(form.taxPercent()), QStringLiteral("6"));
    // Percent counts in ten-thousandths of a percent, so 65000 is 6.5. A whole percentage is
    // written without decimals, any other with two.
    EXPECT_EQ(planTaxText(Percent { 65000 }), QStringLiteral("6.50"));

    // Without pricing settings there is no structural cost and no tax, so only the fees reduce the
    // profit: 10000 - 7004 = 2996, or 29.96 %.
    form.pricing = {};
    form.feesText.clear();
    form.items.first().durationText.clear();
    form.finalText = money("R$ 100,00");
    form.feesText = money("R$ 70,04");
    EXPECT_EQ(planMarginText(form.marginTenths()), QStringLiteral("30.0%"));
    EXPECT_FALSE(form.marginReaches(30)) << "29.96 % is written 30.0 but is not 30";
    EXPECT_TRUE(form.marginReaches(10));
    // With no final value there is nothing to divide by, and the margin is defined as 0.
    form.finalText.clear();
    EXPECT_EQ(form.marginTenths(), 0);
}

TEST(RevenueRules, APlanFinalValueAboveTheCompositionBecomesItsTotalAndTheItemsFollow)
{
    PlanRevenueForm form = planWithCatalogue();
    form.title = QStringLiteral("Protocolo");
    // The composition is 2 × 50000 = 100000 cents, the base for every discount below.
    form.items = { pricedItem(QStringLiteral("103"), QStringLiteral("2"), money("R$ 500,00")) };
    form.discount.mode = QStringLiteral("percentage");
    // This handler receives the new text as an argument. 85000 of 100000 leaves a 15 % discount,
    // which the switch to value restates as 15000 cents.
    form.onFinalChanged(money("R$ 850,00"));
    EXPECT_EQ(form.discount.text, QStringLiteral("15,0"));
    form.toggleDiscountMode(QStringLiteral("value"));
    EXPECT_EQ(form.discount.text, money("R$ 150,00"));
    // 120000 exceeds the composition by 20000, so it becomes the gross value itself and the
    // earlier discount is dropped.
    form.onFinalChanged(money("R$ 1.200,00"));
    EXPECT_EQ(form.integralCents(), 120000);
    EXPECT_TRUE(form.discount.text.isEmpty());
    form.payment.method = QStringLiteral("dinheiro");
    const QJsonObject body = form.budgetPayload(false, revenueRulesToday);
    EXPECT_EQ(body.value(u"total_value_cents").toInteger(), 120000);
    EXPECT_EQ(itemsSum(body), 120000) << "the typed total is not left above its items";
    // The missing 20000 cents are sent as one adjustment item at the end, which keeps the total
    // equal to the sum of its items.
    EXPECT_EQ(body.value(u"items").toArray().last().toObject().value(u"item_name"), QJsonValue("Ajuste de valor"));

    form.discount = { QStringLiteral("percentage"), QStringLiteral("150") };
    // The discount edit drops the typed total of 120000, and the 150 % is capped at the whole
    // composition of 100000.
    form.onDiscountChanged();
    EXPECT_EQ(form.finalCents(), 0) << "a percentage past 100 leaves nothing to pay";
    EXPECT_EQ(form.integralCents(), 100000) << "typing a discount works from the composition again";
    form.useGrossValue();
    EXPECT_EQ(form.finalCents(), 100000);
}

TEST(RevenueRules, PlanPendenciesNameWhatBlocksTheRevenueInOrder)
{
    PlanRevenueForm form = planWithCatalogue();
    // The whole list is compared, so the order and the number beside each message matter as much
    // as the texts. An empty form does not mention the payment method yet.
    EXPECT_EQ(form.pendencies(),
        (QList<PlanPendency> { { QStringLiteral("Título do plano não preenchido"), 0 },
            { QStringLiteral("Nenhum serviço adicionado à composição"), 1 } }));
    form.title = QStringLiteral("Plano");
    form.items = { PlanItem {} };
    EXPECT_EQ(form.pendencies().first().message, QStringLiteral("Há itens sem nome na composição"));
    form.items = { pricedItem(QStringLiteral("103"), QStringLiteral("1"), money("R$ 100,00")) };
    // The items were assigned directly, which does not go through any edit handler; this call
    // brings the final value to their sum, 10000 cents. The payment checks below compare against
    // it.
    form.recomputeFromComposition();
    EXPECT_EQ(
        form.pendencies(), (QList<PlanPendency> { { QStringLiteral("Método de pagamento não selecionado"), 3 } }));
    // Switching to hybrid creates at least one split, which the next lines rely on when they fill
    // in the first one.
    form.payment.setMode(QStringLiteral("hybrid"), revenueRulesToday);
    form.payment.splits.first().method = QStringLiteral("pix");
    form.payment.splits.first().amountText = money("R$ 99,99");
    EXPECT_TRUE(form.pendencies().isEmpty()) << "one cent off is accepted";
    EXPECT_TRUE(form.canSave());
    // 9998 against 10000 is two cents off, just past the tolerance, and the message quotes both
    // amounts.
    form.payment.splits.first().amountText = money("R$ 99,98");
    ASSERT_EQ(form.pendencies().size(), 1);
    EXPECT_EQ(form.pendencies().first().message,
        money("Valor das formas de pagamento (R$ 99,98) diferente do valor final (R$ 100,00)"));
    form.payment.splits.first().amountText = money("R$ 100,00");
    // A title made only of spaces counts as empty.
    form.title = QStringLiteral("   ");
    EXPECT_TRUE(form.paymentComplete());
    EXPECT_FALSE(form.canSave()) << "a complete payment without a title is not saved";
}

// Only what the user would lose asks before closing the plan wizard: prices and payment choices alone do not.
TEST(RevenueRules, APlanWizardIsWorthKeepingOnlyForATitleAnItemASellerOrNotes)
{
    // Each case makes a single change to a fresh form, so every one of them has to be enough on
    // its own. An item counts even when nothing in it has been filled in.
    const std::vector<std::pair<const char*, std::function<void(PlanRevenueForm&)>>> cases {
        { "title", [](PlanRevenueForm& form) { form.title = QStringLiteral("Plano"); } },
        { "empty item", [](PlanRevenueForm& form) { form.items = { PlanItem {} }; } },
        { "seller", [](PlanRevenueForm& form) { form.soldBy = 2; } },
        { "notes", [](PlanRevenueForm& form) { form.notes = QStringLiteral("Retorno em março"); } },
    };
    for (const auto& [name, change] : cases) {
        PlanRevenueForm form = planWithCatalogue();
        // A loaded catalogue must not count as the user's work.
        EXPECT_FALSE(form.isDirty()) << name;
        change(form);
        EXPECT_TRUE(form.isDirty()) << name;
    }
    // Everything that should not count is combined in one form: blank title and notes, fees, a
    // final value and a hybrid payment with a method chosen.
    PlanRevenueForm priced = planWithCatalogue();
    priced.title = QStringLiteral("  ");
    priced.notes = QStringLiteral(" ");
    priced.feesText = money("R$ 50,00");
    priced.finalText = money("R$ 300,00");
    priced.payment.setMode(QStringLiteral("hybrid"), revenueRulesToday);
    priced.payment.splits.first().method = QStringLiteral("pix");
    EXPECT_FALSE(priced.isDirty());
}

TEST(RevenueRules, AServiceWithoutAPriceDropsThePriceThePreviousOneBrought)
{
    PlanCatalogue catalogue { revenueRulesProcedures(), revenueRulesCategories() };
    PlanItem item;
    // Choosing a service with a price fills the unit value and locks it, and brings the duration
    // from the catalogue.
    catalogue.chooseService(item, QStringLiteral("109"));
    EXPECT_EQ(item.unitValueText, money("R$ 1.400,00"));
    EXPECT_TRUE(item.unitValueLocked());
    EXPECT_EQ(item.durationText, QStringLiteral("40"));
    // Service 120 has neither price nor duration. The price is cleared because the catalogue had
    // brought it, while the duration is kept because it no longer matches what the catalogue
    // filled in.
    item.durationText = QStringLiteral("25");
    catalogue.chooseService(item, QStringLiteral("120"));
    EXPECT_TRUE(item.unitValueText.isEmpty()) << "the toxin's price is not the return visit's";
    EXPECT_FALSE(item.unitValueLocked()) << "its value is typed";
    EXPECT_EQ(item.durationText, QStringLiteral("25")) << "a typed duration stays";
    item.unitValueText = money("R$ 80,00");
    // Choosing the same unpriced service again must tell a typed value from one left over by an
    // earlier service; only the latter is dropped.
    catalogue.chooseService(item, QStringLiteral("120"));
    EXPECT_EQ(item.unitValueText, money("R$ 80,00")) << "a value typed by hand stays";
    EXPECT_EQ(item.quantity(), 1);
    item.quantityText = QStringLiteral("0");
    EXPECT_EQ(item.quantity(), 1);
    // Only 109 belongs to category 4. It names that category in both category_id and category_ids
    // and is still listed once.
    EXPECT_EQ(catalogue.filteredProcedures(PlanItem { .svcCategoryId = QStringLiteral("4") }).size(), 1);
}

TEST(RevenueRules, ATemplateFillsTheCompositionAndThePaymentTerms)
{
    PlanRevenueForm form = planWithCatalogue();
    // Set before the template is applied, to show that loading one leaves the discount alone and
    // works out the final value with it.
    form.discount = { QStringLiteral("percentage"), QStringLiteral("10") };
    form.items = { PlanItem {} };
    // The entries cover a stock item, a procedure unknown to the catalogue, a category, a known
    // procedure and a plain string. The string is skipped, which leaves four items.
    const QJsonObject record {
        { "title", "Protocolo" },
        { "items",
            QJsonArray { QJsonObject { { "stock_item_id", "si3" }, { "stock_item_name", "Resina" },
                             { "price_amount_cents", 20000 } },
                QJsonObject { { "procedure_id", 999 }, { "description", "  Aparelho  " }, { "sessions_quantity", 2 },
                    { "price_amount_cents", 40000 } },
                QJsonObject { { "item_mode", "type" }, { "procedure_category_id", 6501 }, { "frequency", "weekly" },
                    { "sessions_quantity", "4" }, { "price_amount_cents", 30000 } },
                QJsonObject {
                    { "procedure_id", 109 }, { "frequency", "hourly" }, { "estimated_duration_minutes", 40 } },
                "not an item" } },
        { "payments", QJsonArray { QJsonObject { { "installments", 3 }, { "due_date", "2027-01-10" } } } },
    };
    applyPlanTemplate(form, record, revenueRulesToday);
    ASSERT_EQ(form.items.size(), 4);
    EXPECT_EQ(form.title, QStringLiteral("Protocolo"));
    EXPECT_EQ(form.itemLabel(0), QStringLiteral("Resina"));
    EXPECT_EQ(form.items.at(0).itemMode, QStringLiteral("imported"));
    EXPECT_EQ(form.itemLabel(1), QStringLiteral("Aparelho")) << "unknown in the catalogue: its description";
    // The unknown id 999 is not kept, as it would point at nothing in the catalogue.
    EXPECT_FALSE(form.items.at(1).procedureId);
    // The record gives only 6501; the parent category is looked up so that both levels are set,
    // and the item is labelled with the subcategory's name.
    EXPECT_EQ(form.items.at(2).categoryId, QStringLiteral("4"));
    EXPECT_EQ(form.items.at(2).subcategoryId, QStringLiteral("6501"));
    EXPECT_EQ(form.itemLabel(2), QStringLiteral("Toxina"));
    // "hourly" is not an accepted frequency and falls back to a single session.
    EXPECT_EQ(form.items.at(3).frequency, QStringLiteral("single"));
    EXPECT_EQ(form.items.at(3).svcCategoryId, QStringLiteral("4"));
    EXPECT_TRUE(form.items.at(3).unitValueText.isEmpty()) << "the template's price, not the catalogue's";
    // Quantities come from the sessions, given as a number or as text: 1 × 20000, 2 × 40000, 4 ×
    // 30000 and an unpriced item worth 0. The 10 % discount then takes 22000 off the 220000.
    EXPECT_EQ(form.compositionCents(), 20000 + 80000 + 120000);
    EXPECT_EQ(form.finalCents(), 198000) << "the discount typed before stays";
    EXPECT_EQ(form.payment.method, QStringLiteral("pix")) << "a payment without a method is paid by Pix";
    EXPECT_EQ(form.payment.installmentsText, QStringLiteral("3"));
    EXPECT_EQ(form.payment.firstDueDate, QDate(2027, 1, 10));

    // Two payments turn the form hybrid with one split each, and the template's method names are
    // translated to the form's own codes.
    applyPlanTemplate(form,
        { { "items", QJsonArray() },
            { "payments",
                QJsonArray { QJsonObject { { "method", "cartao_credito" }, { "amount_cents", 5000 } },
                    QJsonObject { { "method", "transferencia" }, { "installments", 1 } } } } },
        revenueRulesToday);
    EXPECT_TRUE(form.items.isEmpty()) << "a second template replaces every item";
    ASSERT_EQ(form.payment.splits.size(), 2);
    EXPECT_TRUE(form.payment.isHybrid());
    EXPECT_EQ(form.payment.splits.at(0).method, QStringLiteral("credit_card"));
    EXPECT_EQ(form.payment.splits.at(1).method, QStringLiteral("bank_transfer"));
    EXPECT_EQ(form.payment.splits.at(0).dueDate, revenueRulesToday) << "undated: today";
    // One installment is the same as no split into installments, so the field stays blank.
    EXPECT_TRUE(form.payment.splits.at(1).installmentsText.isEmpty());

    // The same form is reused: the first pass has to leave the hybrid mode and clear its splits,
    // and the second has to erase the "3" left by the first.
    for (const auto& [count, text] : { std::pair { 3, "3" }, std::pair { 1, "" } }) {
        applyPlanTemplate(form,
            { { "payments",
                QJsonArray { QJsonObject { { "method", "cartao_credito" }, { "installments", count } } } } },
            revenueRulesToday);
        EXPECT_FALSE(form.payment.isHybrid());
        EXPECT_TRUE(form.payment.splits.isEmpty());
        EXPECT_EQ(form.payment.method, QStringLiteral("credit_card"));
        EXPECT_EQ(form.payment.installmentsText, QString::fromLatin1(text)) << count << " installments";
    }
}

TEST(RevenueRules, ThePlansSheetQuotesNeutralisesAndFillsEveryColumn)
{
    // The records bring together a formula, quotes, a separator, a line break and a leading minus
    // sign, along with hidden prices and missing keys.
    const JsonList plans {
        QJsonObject { { "patient_name", "=HYPERLINK(\"x\")" }, { "title", "Plano; com \"aspas\"" },
            { "status", "active" }, { "installments_paid", 2 }, { "installments_total", 6 }, { "open_cents", 123456 },
            { "next_due_date", "2027-01-05T00:00:00-03:00" }, { "payment_percent", 33 } },
        QJsonObject { { "patient_name", "Ana\nSouza" }, { "status", "completed" }, { "prices_hidden", true },
            { "open_cents", 500 } },
        QJsonObject { { "patient_name", "-2" }, { "status", "cancelled" } },
    };
    const QString sheet = buildTreatmentPlansCsv(plans);
    // The sheet opens with a byte order mark, by which spreadsheet programs recognise UTF-8; it is
    // cut off below before the lines are compared.
    ASSERT_TRUE(sheet.startsWith(QChar(0xFEFF)));
    EXPECT_FALSE(sheet.endsWith(u'\n'));
    const QStringList lines = sheet.mid(1).split(u'\n');
    // One header and three plans make four rows, and the break inside "Ana\nSouza" adds the fifth
    // line.
    ASSERT_EQ(lines.size(), 5) << "a quoted line break stays inside its cell";
    EXPECT_EQ(lines.at(0),
        QStringLiteral("Paciente;Plano;Situação;Parcelas pagas;Parcelas;Parcelas vencidas;Falta receber;Próximo "
                       "vencimento;Sessões feitas;Sessões;% pago;% executado"));
    // A cell starting with = gets an apostrophe so that a spreadsheet shows it as text instead of
    // running it. Cells holding quotes or semicolons are quoted, with inner quotes doubled.
    // Missing counts are written as 0.
    EXPECT_EQ(lines.at(1).toStdString(),
        QString(QStringLiteral("\"'=HYPERLINK(\"\"x\"\")\";\"Plano; com \"\"aspas\"\"\";Em aberto;2;6;0;")
            + money("R$ 1.234,56") + QStringLiteral(";05/01/2027;0;0;33%;0%"))
            .toStdString());
    EXPECT_EQ(lines.at(2), QStringLiteral("\"Ana"));
    // Hidden prices mask the amount even though the record carries 500 cents.
    EXPECT_EQ(lines.at(3).toStdString(), "Souza\";;Finalizado;0;0;0;****;;0;0;0%;0%");
    // A leading minus is neutralised as well, without quotes since nothing else in the cell needs
    // them. A status without a label is written as it came.
    EXPECT_TRUE(lines.at(4).startsWith(QStringLiteral("'-2;;cancelled;0;0;0;") + money("R$ 0,00")));
    EXPECT_EQ(treatmentPlansCsvFileName(true, revenueRulesToday), QStringLiteral("orcamentos-2026-12-16.csv"));
    EXPECT_EQ(treatmentPlansCsvFileName(false, revenueRulesToday), QStringLiteral("planos-2026-12-16.csv"));
}

TEST(RevenueRules, TheOverviewFiltersKeepTheServicesOrder)
{
    // The seller id appears once as a number and once as text, one plan has no seller, and its
    // creation date cannot be read.
    const JsonList plans {
        QJsonObject { { "id", 1 }, { "patient_name", "Maria" }, { "title", "Clareamento" },
            { "commercial_stage", "orcado" }, { "sold_by_user_id", 2 }, { "sold_by_name", "Bruno" },
            { "created_at", "2026-12-01" } },
        QJsonObject { { "id", 2 }, { "patient_name", "José" }, { "title", "Ortodontia" }, { "sold_by_user_id", "2" },
            { "sold_by_name", "Dr. Bruno" }, { "created_at", "2026-12-10" } },
        QJsonObject { { "id", 3 }, { "patient_name", "Ana" }, { "title", "Botox" }, { "created_at", "nunca" } },
    };
    const auto ids = [&plans](const PlanOverviewFilters& filters) {
        QList<qint64> kept;
        for (const QJsonObject& plan : filters.apply(plans))
            kept.append(plan.value(u"id").toInteger());
        return kept;
    };
    EXPECT_EQ(ids({}), (QList<qint64> { 1, 2, 3 }));
    // Plans without a stage are displayed as "preparado", yet filtering by that stage does not
    // find them.
    EXPECT_EQ(ids({ .stage = QStringLiteral("preparado") }), QList<qint64> {}) << "no stage matches no stage";
    EXPECT_EQ(planStageOf(plans.at(1)), QStringLiteral("preparado"));
    EXPECT_EQ(ids({ .seller = QStringLiteral("2") }), (QList<qint64> { 1, 2 }));
    EXPECT_EQ(ids({ .query = QStringLiteral("orto") }), (QList<qint64> { 2 }));
    EXPECT_EQ(
        ids({ .period = { QStringLiteral("custom"), QDate(2026, 12, 1), QDate(2026, 12, 9) } }), (QList<qint64> { 1 }))
        << "the first day counts; an unreadable creation is left out";
    // A custom period without its last day does not filter at all, so even the plan with the
    // unreadable date is kept.
    EXPECT_EQ(
        ids({ .period = { QStringLiteral("custom"), QDate(2026, 12, 1), QDate() } }), (QList<qint64> { 1, 2, 3 }));
    // Ids 2 and "2" are merged into one seller under the name from the second plan; the plan
    // without a seller adds no entry.
    EXPECT_EQ(planSellers(plans), (QList<std::pair<QString, QString>> { { "2", "Dr. Bruno" } }));

    EXPECT_EQ(planTileDetails(plans.at(0), true), QStringLiteral("sem parcelas lançadas · 0/0 sessões"));
    EXPECT_EQ(planTileDetails(QJsonObject { { "prices_hidden", true }, { "installments_total", 4 },
                                  { "installments_paid", 1 }, { "next_due_date", "2027-01-05" } },
                  false),
        QStringLiteral("1/4 parcelas · falta **** · vence 05/01/2027 · 0/0 sessões"));
    // A single plan with hidden prices masks the whole sum, since a partial total would pass for
    // the real one.
    EXPECT_EQ(planOpenSumMoney({ plans.at(0) }, { plans.at(0), QJsonObject { { "prices_hidden", true } } }),
        QStringLiteral("****"));
    EXPECT_EQ(planPercentBadge(QStringLiteral("Pago"), 100).tone, BadgeTone::success);

    const QDate today(2026, 12, 16);
    // The order of the checks shows here: cancelled and paid both win over a past due date, and a
    // payment date is enough without a status. An installment due today is not overdue yet, nor is
    // one whose date cannot be read.
    const struct
    {
        QJsonObject installment;
        const char* label;
    } installments[] = {
        { { { "status", "cancelled" }, { "due_date", "2026-01-01" } }, "Cancelada" },
        { { { "status", "in_review" } }, "Em análise" },
        { { { "paid_at", "2026-11-01" }, { "due_date", "2026-11-01" } }, "Paga" },
        { { { "due_date", "2026-12-15" } }, "Vencida" },
        { { { "due_date", "2026-12-16" } }, "A pagar" },
        { { { "due_date", "amanhã" } }, "A pagar" },
    };
    for (const auto& c : installments)
        EXPECT_EQ(planInstallmentBadge(c.installment, today).label, QString::fromUtf8(c.label));
}

TEST(RevenueRules, SalesLinesCostsAndColoursReadAsTheReportShowsThem)
{
    const QJsonObject line { { "patient_name", "  " }, { "source_label", "Orçamento" }, { "quantity", 2 },
        { "payment_method", "pix" }, { "installment_number", 2 }, { "date", "2026-12-10" } };
    // The flag swaps the quantity for the payment method: true shows 2x, false shows PIX. A blank
    // patient name counts as none, and the installment total appears only when it is known.
    EXPECT_EQ(salesEntryLabel(line, true), QStringLiteral("Sem paciente · Orçamento · 2x · parcela 2 · 10/12/2026"));
    QJsonObject invoiced = line;
    invoiced.insert("installment_total", 6);
    EXPECT_EQ(
        salesEntryLabel(invoiced, false), QStringLiteral("Sem paciente · Orçamento · PIX · parcela 2/6 · 10/12/2026"));
    // Quantities use a decimal comma, whereas the percentages below keep a point.
    EXPECT_EQ(salesQuantityLabel(1.5), QStringLiteral("1,50"));
    EXPECT_EQ(salesPercentText(12.34), QStringLiteral("12.3%"));
    EXPECT_EQ(salesPercentText(0), QStringLiteral("0.0%"));

    // A cost of 0 gives no line at all, not a margin of 100 %.
    EXPECT_FALSE(salesCostLine({ { "cost_cents", 0 }, { "total_cents", 100 } }, QStringLiteral("custo")));
    const auto margin = salesCostLine({ { "cost_cents", 3000 }, { "total_cents", 10000 } }, QStringLiteral("custo"));
    ASSERT_TRUE(margin);
    // (10000 - 3000) / 10000 is 70 %.
    EXPECT_EQ(margin->text, money("custo R$ 30,00 · margem 70%"));
    EXPECT_FALSE(margin->danger);
    EXPECT_TRUE(salesCostLine({ { "cost_cents", 12000 }, { "total_cents", 10000 } }, QStringLiteral("custo"))->danger);
    // The margin is -1 / 10000, or -0.01 %, which is written as 0%.
    const auto justUnder
        = salesCostLine({ { "cost_cents", 10001 }, { "total_cents", 10000 } }, QStringLiteral("custo"));
    EXPECT_EQ(justUnder->text, money("custo R$ 100,01 · margem 0%"));
    EXPECT_TRUE(justUnder->danger) << "the colour follows the margin, not its rounding";
    // Without a sale total no margin can be worked out, so the text says so and the line is still
    // marked as danger.
    const auto noSale = salesCostLine({ { "cost_cents", 100 } }, QStringLiteral("Custo estimado"));
    EXPECT_TRUE(noSale->text.endsWith(QStringLiteral(" · sem valor de venda")));
    EXPECT_TRUE(noSale->danger);

    EXPECT_EQ(salesNodeColor(QStringLiteral("#E53935")), QColor(0xE5, 0x39, 0x35));
    // A text that is no colour falls back to an opaque grey, while an empty one gives no colour.
    EXPECT_EQ(salesNodeColor(QStringLiteral("vermelho")), QColor::fromRgba(0xFF9E9E9E));
    EXPECT_EQ(salesNodeColor(QStringLiteral("E53935")), QColor::fromRgba(0xFF9E9E9E))
        << "without the # it is no colour";
    // 4293212469 is 0xFFE53935: opaque alpha followed by the same red, green and blue as above.
    EXPECT_EQ(salesNodeColor(QStringLiteral("4293212469")), QColor(0xE5, 0x39, 0x35))
        << "a number is the colour's bits";
    EXPECT_FALSE(salesNodeColor(QString()));
    // A largest value of 0 gives an empty bar instead of a division by zero.
    EXPECT_EQ(salesBarFraction(500, 0), 0.0);
    // The count is the total minus the lines shown; one remaining line takes the singular, and
    // none gives no text.
    EXPECT_EQ(salesMoreLinesText(10, 3), QStringLiteral("e mais 7 linhas"));
    EXPECT_EQ(salesMoreLinesText(4, 3), QStringLiteral("e mais 1 linha"));
    EXPECT_FALSE(salesMoreLinesText(3, 3));
}

TEST(RevenueRules, CashClosingPeriodsMethodsAndFileNames)
{
    const QDate march15(2025, 3, 15);
    const std::pair<QDate, QDate> keep { QDate(2025, 1, 1), QDate(2025, 1, 2) };
    // The month runs to its last day, past the reference date of the 15th.
    EXPECT_EQ(cashClosingRange(QStringLiteral("month"), march15, keep),
        (std::pair { QDate(2025, 3, 1), QDate(2025, 3, 31) }));
    // Seven days including the reference day itself, so it starts six days earlier, on the 9th.
    EXPECT_EQ(cashClosingRange(QStringLiteral("days7"), march15, keep), (std::pair { QDate(2025, 3, 9), march15 }));
    EXPECT_EQ(cashClosingRange(QStringLiteral("custom"), march15, keep), keep);
    // "unknown" has a label of its own, while a code without one, such as voucher, is shown as it
    // is.
    EXPECT_EQ(cashClosingMethodLabel(QStringLiteral("unknown")), QStringLiteral("Não informada"));
    EXPECT_EQ(cashClosingMethodLabel(QStringLiteral("cash")), QStringLiteral("Dinheiro"));
    EXPECT_EQ(cashClosingMethodLabel(QStringLiteral("credit_card")), QStringLiteral("Cartão de crédito"));
    EXPECT_EQ(cashClosingMethodLabel(QStringLiteral("voucher")), QStringLiteral("voucher"));

    const QDate from(2025, 3, 1);
    const QDate to(2025, 3, 31);
    // The period named in the response wins over the requested one: the first day moves to 2024
    // and the last stays.
    EXPECT_EQ(cashClosingExportPeriod({ { "from", "2024-03-01" }, { "to", "2025-03-31" } }, from, to),
        (std::pair { QDate(2024, 3, 1), to }));
    // A path, a date with a time, a day without leading zeros and a day that does not exist are
    // each refused, and the requested period is used instead.
    for (const char* spoiled : { "../../etc", "2025-03-01T00:00", "2025-3-1", "2025-02-30" }) {
        SCOPED_TRACE(spoiled);
        EXPECT_EQ(cashClosingExportPeriod({ { "from", spoiled }, { "to", "2025-03-31" } }, from, to),
            (std::pair { from, to }))
            << "only a plain day names a file";
    }
    EXPECT_EQ(cashClosingFileBase(false, from, to), QStringLiteral("fechamento-de-caixa_2025-03-01_2025-03-31"));
    EXPECT_EQ(cashClosingFileBase(true, from, to), QStringLiteral("vendas_2025-03-01_2025-03-31"));
    // The screen lists at most 100 records; exactly 100 leaves nothing out, so no notice is given.
    EXPECT_EQ(cashClosingMoreText(false, 250),
        QStringLiteral("Mostrando 100 de 250 registros. O arquivo exportado inclui todos."));
    EXPECT_FALSE(cashClosingMoreText(true, 100));
}
