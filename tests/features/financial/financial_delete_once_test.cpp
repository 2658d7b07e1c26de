// Deleting a card machine, a financial category or a bank account as a user in a hurry does it (see
// pressDeleteInAHurry), and one whose deletion lost its answer.

#include "core/api/error_texts.h"
#include "core/diagnostics/error_message.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "features/financial/widgets/card_machine_settings.h"
#include "features/financial/widgets/financial_accounts_settings.h"
#include "features/financial/widgets/financial_category_settings.h"

#include "fake_service.h"
#include "hurried_deletion.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QAbstractButton>
#include <QJsonObject>
#include <QSignalSpy>

#include <functional>

using namespace oravela;
using namespace oravela::tests;

namespace {

// The record's menu, opened from `opener`, then its Excluir.
std::function<bool()> pressExcluirFrom(QWidget* part, QString openerName)
{
    return [part, openerName] {
        auto* opener = findNamed<QAbstractButton>(part, openerName);
        return opener && chooseMenuEntry(opener, QStringLiteral("Excluir"));
    };
}

class FinancialDeleteOnceTest : public HurriedDeletionTest
{
protected:
    // Deletes the record of `part` from its menu while the answer is lost on its way back.
    void loseTheAnswerOf(QWidget* part, const QString& menu, const QString& path)
    {
        QSignalSpy reloads(part, SIGNAL(reloadRequested()));
        service().injectFault("DELETE", path, { FakeFault::Kind::dropAfterWork });
        answers().answerNext(confirmDialogKey, true);
        ASSERT_TRUE(pressExcluirFrom(part, menu)());
        ASSERT_TRUE(waitUntil([this] { return notices().contains(ErrorTexts::unconfirmedSave); }))
            << notices().join(" | ").toStdString();
        EXPECT_TRUE(notices().filter(QStringLiteral("Erro ao excluir")).isEmpty());
        EXPECT_EQ(reloads.size(), 1);
    }
};

CardMachineSettings* showMachines(HurriedDeletionTest& test)
{
    auto* machines = new CardMachineSettings;
    machines->setData({ QJsonObject { { "id", "cm1" }, { "name", "Stone recepção" } } }, {}, true);
    test.shown(machines);
    settleLayouts();
    return machines;
}

std::function<bool()> openMachines(HurriedDeletionTest& test)
{
    return pressExcluirFrom(showMachines(test), QStringLiteral("cardMachineMenu"));
}

FinancialCategorySettings* showCategories(HurriedDeletionTest& test)
{
    auto* tree = new FinancialCategorySettings(QStringLiteral("expense"));
    tree->setData(
        { QJsonObject { { "id", "c1" }, { "name", "Aluguel" }, { "type", "expense" }, { "color", "#3b82f6" } } }, true);
    test.shown(tree);
    settleLayouts();
    return tree;
}

std::function<bool()> openCategories(HurriedDeletionTest& test)
{
    return pressExcluirFrom(showCategories(test), QStringLiteral("categoryMenu"));
}

FinancialAccountsSettings* showAccounts(HurriedDeletionTest& test)
{
    auto* settings = new FinancialAccountsSettings;
    settings->setData(
        {}, true, { QJsonObject { { "id", "ba1" }, { "name", QString::fromUtf8("Itaú — conta corrente") } } }, true);
    test.shown(settings);
    settleLayouts();
    return settings;
}

std::function<bool()> openAccounts(HurriedDeletionTest& test)
{
    return pressExcluirFrom(showAccounts(test), QStringLiteral("bankAccountMenu"));
}

} // namespace

// The account may be gone though the answer was lost: told as unconfirmed, and the page reads its lists again.
TEST_F(FinancialDeleteOnceTest, ABankAccountWhoseDeletionLostItsAnswerIsToldAsUnconfirmedAndReadAgain)
{
    FinancialAccountsSettings* settings = showAccounts(*this);
    QSignalSpy reloads(settings, &FinancialAccountsSettings::reloadRequested);
    service().injectFault("DELETE", "/v1/financial/bank-accounts/{id}", { FakeFault::Kind::dropAfterWork });
    answers().answerNext(confirmDialogKey, true);
    ASSERT_TRUE(pressExcluirFrom(settings, QStringLiteral("bankAccountMenu"))());
    ASSERT_TRUE(waitUntil([this] { return notices().contains(ErrorTexts::unconfirmedSave); }))
        << notices().join(" | ").toStdString();
    EXPECT_TRUE(notices().filter(QStringLiteral("Erro ao excluir")).isEmpty());
    EXPECT_EQ(reloads.size(), 1);
}

// A card machine or a category may be gone though the answer was lost: told as unconfirmed, and the page asked to
// read its lists again.
TEST_F(FinancialDeleteOnceTest, ACardMachineWhoseDeletionLostItsAnswerIsToldAsUnconfirmedAndReadAgain)
{
    loseTheAnswerOf(
        showMachines(*this), QStringLiteral("cardMachineMenu"), QStringLiteral("/v1/financial/card-machines/cm1"));
}

TEST_F(FinancialDeleteOnceTest, ACategoryWhoseDeletionLostItsAnswerIsToldAsUnconfirmedAndReadAgain)
{
    loseTheAnswerOf(
        showCategories(*this), QStringLiteral("categoryMenu"), QStringLiteral("/v1/financial/categories/c1"));
}

TEST_P(FinancialDeleteOnceTest, ASecondPressWhileTheDeletionTravelsAsksAndSendsNothing) { pressTheCaseInAHurry(); }

INSTANTIATE_TEST_SUITE_P(FinancialSettings, FinancialDeleteOnceTest,
    ::testing::Values(HurriedDeletionCase { "cardMachines", openMachines, "/v1/financial/card-machines/cm1" },
        HurriedDeletionCase { "categories", openCategories, "/v1/financial/categories/c1" },
        HurriedDeletionCase { "bankAccounts", openAccounts, "/v1/financial/bank-accounts/ba1" }),
    hurriedDeletionCaseName);
