// What choosing a category or subcategory fills into a plan line: its minutes and its price.

#include "features/treatment_plans/models/plan_composition_edits.h"

#include <QJsonArray>

#include <gtest/gtest.h>

using namespace oravela;

namespace {

// Runs rows of catalogue and typed values through a new plan line and compares the texts left in
// it. A row's child becomes the one subcategory of a category with 60 minutes and 12000 cents, so
// a wanted 60 or 12000 means the value came from the category.
struct CategoryFillCase
{
    const char* name;
    QJsonObject child;
    QString typedMinutes;
    QString typedPrice;
    QString wantedMinutes;
    QString wantedPrice;
};

} // namespace

TEST(PlanCompositionFill, ASubcategoryFillsItsOwnMinutesAndPriceBeforeItsCategorys)
{
    // Zero is treated differently in the two fields: zero minutes replace nothing, so a typed 45
    // stays, while a price of zero cents counts as the subcategory's own and beats the category's
    // 12000.
    const QList<CategoryFillCase> cases {
        { "own values", QJsonObject { { "duration_minutes", 30 }, { "price_cents", 5000 } }, "", "", "30",
            planMoneyText(5000) },
        { "nothing of its own", QJsonObject {}, "", "", "60", planMoneyText(12000) },
        { "zero minutes leave the typed ones", QJsonObject { { "duration_minutes", 0 } }, "45", "", "45",
            planMoneyText(12000) },
        { "a typed price stays", QJsonObject { { "duration_minutes", 20 }, { "price_cents", 5000 } }, "", "R$ 9,00",
            "20", "R$ 9,00" },
        { "a blank price is filled", QJsonObject { { "price_cents", 0 } }, "", "  ", "60", planMoneyText(0) },
    };
    for (const CategoryFillCase& row : cases) {
        SCOPED_TRACE(row.name);
        QJsonObject child = row.child;
        child.insert("id", "sub");
        child.insert("name", "Clareamento");
        PlanCatalogues catalogues;
        catalogues.categories = { QJsonObject { { "id", "top" }, { "name", "Estética" }, { "duration_minutes", 60 },
            { "price_cents", 12000 }, { "children", QJsonArray { child } } } };
        PlanFormState state;
        const int id = addPlanItem(state);
        choosePlanItemMode(state, id, planCategoryMode);
        // Typed texts go in after the mode is chosen and before the subcategory, because the fill
        // depends on what it finds there.
        state.item(id)->durationText = row.typedMinutes;
        state.item(id)->unitPriceText = row.typedPrice;
        // A line loaded under the category, its subcategory chosen now.
        state.item(id)->categoryId = QStringLiteral("top");
        choosePlanSubcategory(state, catalogues, id, QStringLiteral("sub"));
        EXPECT_EQ(state.item(id)->durationText, row.wantedMinutes);
        EXPECT_EQ(state.item(id)->unitPriceText, row.wantedPrice);
    }
}
