// Deleting a patient's insurance card, undoing a TISS batch and deleting an insurer as a user in a hurry does it
// (see pressDeleteInAHurry).

#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/actions_cell_delegate.h"
#include "core/widgets/data/data_card_list.h"
#include "core/widgets/data/data_table.h"
#include "features/convenios/widgets/health_insurers_settings_tab.h"
#include "features/convenios/widgets/patient_insurance_cards_section.h"
#include "features/convenios/widgets/tiss_batches_section.h"

#include "card_list_driver.h"
#include "hurried_deletion.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QAbstractButton>
#include <QJsonObject>
#include <QTableView>
#include <QTest>

#include <functional>
#include <memory>
#include <optional>

using namespace oravela;
using namespace oravela::tests;

namespace {

class ConveniosDeleteOnceTest : public HurriedDeletionTest
{
};

// The bin of the card cc3 of patient 1.
QAbstractButton* cardBin(QWidget* root)
{
    auto* section = root->findChild<PatientInsuranceCardsSection*>();
    const QList<QWidget*> tiles = section->findChildren<QWidget*>(QStringLiteral("insuranceCardTile"));
    const JsonList cards = section->state().value().value_or(JsonList {});
    for (qsizetype index = 0; index < cards.size() && index < tiles.size(); ++index) {
        if (cards.at(index).value(u"id").toString() == u"cc3")
            return tiles.at(index)->findChild<QAbstractButton*>(QStringLiteral("insuranceCardDelete"));
    }
    return nullptr;
}

std::function<bool()> openCards(HurriedDeletionTest& test)
{
    auto* section = test.shown(new PatientInsuranceCardsSection(QStringLiteral("1"), {}));
    EXPECT_TRUE(waitUntil([section] { return section->state().status() == LoadStatus::ready; }));
    settleLayouts();
    return [section] {
        QAbstractButton* bin = cardBin(section->window());
        if (!bin)
            return false;
        QTest::mouseClick(bin, Qt::LeftButton);
        return true;
    };
}

bool cardBinBusy(HurriedDeletionTest& test)
{
    auto* bin = qobject_cast<AppIconButton*>(cardBin(&test.window()));
    return bin && !bin->isEnabled() && bin->isBusy();
}

// Where the batch's "Desfazer" is painted in its row: the buttons stand one under the other.
std::optional<QPoint> undoPoint(DataTable& table, const QString& id)
{
    QTableView* view = table.view();
    const QRect cell = table.cellRect(id, QStringLiteral("actions"));
    auto* actions = qobject_cast<ActionsCellDelegate*>(view->itemDelegateForIndex(view->indexAt(cell.center())));
    for (int y = cell.top(); actions && y <= cell.bottom(); y += 2) {
        for (int x = cell.left(); x <= cell.right(); x += 2) {
            const QPoint at(x, y);
            if (actions->actionAt(view->indexAt(at), at) == u"undo")
                return at + QPoint(6, 4);
        }
    }
    return std::nullopt;
}

std::function<bool()> openBatches(HurriedDeletionTest& test)
{
    auto* section = test.shown(new TissBatchesSection);
    EXPECT_TRUE(waitUntil([section] { return section->state().status() == LoadStatus::ready; }));
    settleLayouts();
    // Found while it reacts; later presses go where the user saw it, faded or not.
    const std::optional<QPoint> at = undoPoint(*section->table(), QStringLiteral("tb1"));
    EXPECT_TRUE(at);
    return [section, at] {
        if (!at)
            return false;
        QTest::mouseClick(section->table()->view()->viewport(), Qt::LeftButton, {}, *at);
        return true;
    };
}

bool undoFaded(HurriedDeletionTest& test)
{
    auto* section = test.window().findChild<TissBatchesSection*>();
    return !undoPoint(*section->table(), QStringLiteral("tb1"));
}

std::function<bool()> openInsurers(HurriedDeletionTest& test)
{
    auto* tab = test.shown(new HealthInsurersSettingsTab);
    EXPECT_TRUE(waitUntil([tab] { return tab->state().status() == LoadStatus::ready; }));
    settleLayouts();
    auto* cards = tab->findChild<DataCardList*>(QStringLiteral("healthInsurersCards"));
    // The first card is Odonto Vida's; its last button deletes.
    return [cards] { return clickCardPart(*cards, 0, RecordCardDelegate::Part::button, 0); };
}

} // namespace

TEST_P(ConveniosDeleteOnceTest, ASecondPressWhileTheDeletionTravelsAsksAndSendsNothing) { pressTheCaseInAHurry(); }

INSTANTIATE_TEST_SUITE_P(Convenios, ConveniosDeleteOnceTest,
    ::testing::Values(
        HurriedDeletionCase { "insuranceCards", openCards, "/v1/patients/1/insurance-cards/cc3", cardBinBusy },
        HurriedDeletionCase { "tissBatches", openBatches, "/v1/tiss/batches/tb1", undoFaded },
        HurriedDeletionCase { "healthInsurers", openInsurers, "/v1/settings/health-insurers/401" }),
    hurriedDeletionCaseName);
