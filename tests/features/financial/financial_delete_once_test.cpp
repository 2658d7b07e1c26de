// Deleting a card machine or a financial category as a user in a hurry does it (see pressDeleteInAHurry).

#include "features/financial/widgets/card_machine_settings.h"
#include "features/financial/widgets/financial_category_settings.h"

#include "hurried_deletion.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QAbstractButton>
#include <QJsonObject>

#include <functional>

using namespace oravela;
using namespace oravela::tests;

namespace {

class FinancialDeleteOnceTest : public HurriedDeletionTest
{
};

// The record's menu, opened from `opener`, then its Excluir.
std::function<bool()> pressExcluirFrom(QWidget* part, QString openerName)
{
    return [part, openerName] {
        auto* opener = findNamed<QAbstractButton>(part, openerName);
        return opener && chooseMenuEntry(opener, QStringLiteral("Excluir"));
    };
}

std::function<bool()> openMachines(HurriedDeletionTest& test)
{
    auto* machines = new CardMachineSettings;
    machines->setData({ QJsonObject { { "id", "cm1" }, { "name", "Stone recepção" } } }, {}, true);
    test.shown(machines);
    settleLayouts();
    return pressExcluirFrom(machines, QStringLiteral("cardMachineMenu"));
}

std::function<bool()> openCategories(HurriedDeletionTest& test)
{
    auto* tree = new FinancialCategorySettings(QStringLiteral("expense"));
    tree->setData(
        { QJsonObject { { "id", "c1" }, { "name", "Aluguel" }, { "type", "expense" }, { "color", "#3b82f6" } } }, true);
    test.shown(tree);
    settleLayouts();
    return pressExcluirFrom(tree, QStringLiteral("categoryMenu"));
}

} // namespace

TEST_P(FinancialDeleteOnceTest, ASecondPressWhileTheDeletionTravelsAsksAndSendsNothing) { pressTheCaseInAHurry(); }

INSTANTIATE_TEST_SUITE_P(FinancialSettings, FinancialDeleteOnceTest,
    ::testing::Values(HurriedDeletionCase { "cardMachines", openMachines, "/v1/financial/card-machines/cm1" },
        HurriedDeletionCase { "categories", openCategories, "/v1/financial/categories/c1" }),
    hurriedDeletionCaseName);
