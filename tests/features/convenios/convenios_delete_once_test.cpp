// Deleting a patient's insurance card, undoing a TISS batch, deleting an insurer and taking a service out of its
// price table as a user in a hurry does it (see pressDeleteInAHurry).

#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/actions_cell_delegate.h"
#include "core/widgets/data/data_card_list.h"
#include "core/widgets/data/data_table.h"
#include "features/convenios/widgets/health_insurer_prices_view.h"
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
    // Tiles and loaded cards are matched by position: the tile at index n belongs to card n. The
    // section must already stand under root.
    auto* section = root->findChild<PatientInsuranceCardsSection*>();
    const QList<QWidget*> tiles = section->findChildren<QWidget*>(QStringLiteral("insuranceCardTile"));
    // While no value is loaded the list is empty and the result is null.
    const JsonList cards = section->state().value().value_or(JsonList {});
    // Bounded by both lists, as there may be fewer tiles than cards.
    for (qsizetype index = 0; index < cards.size() && index < tiles.size(); ++index) {
        if (cards.at(index).value(u"id").toString() == u"cc3")
            return tiles.at(index)->findChild<QAbstractButton*>(QStringLiteral("insuranceCardDelete"));
    }
    return nullptr;
}

// The returned press looks the bin up anew each time, so it follows a tile that was rebuilt in
// between; false tells that there was no bin to press.
std::function<bool()> openCards(HurriedDeletionTest& test)
{
    auto* section = test.shown(new PatientInsuranceCardsSection(QStringLiteral("1"), {}));
    EXPECT_TRUE(waitUntil([section] { return section->state().status() == LoadStatus::ready; }));
    // The tiles need their final geometry before a click can be aimed at one.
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
    // A missing bin, or a button of another class, makes the cast null and counts as not busy.
    auto* bin = qobject_cast<AppIconButton*>(cardBin(&test.window()));
    return bin && !bin->isEnabled() && bin->isBusy();
}

// Where a row's action button is painted in its "actions" cell (a batch's stand one under the other).
std::optional<QPoint> actionPoint(DataTable& table, const QString& id, const QString& action)
{
    // Painted buttons are no widgets, so the cell is probed in steps of 2 pixels until the
    // delegate names the action. The coordinates are the viewport's.
    QTableView* view = table.view();
    const QRect cell = table.cellRect(id, QStringLiteral("actions"));
    // With another delegate in the cell the cast gives null, the loop does not start and no point
    // is found.
    auto* actions = qobject_cast<ActionsCellDelegate*>(view->itemDelegateForIndex(view->indexAt(cell.center())));
    for (int y = cell.top(); actions && y <= cell.bottom(); y += 2) {
        for (int x = cell.left(); x <= cell.right(); x += 2) {
            const QPoint at(x, y);
            // The first hit lies on the button's upper left edge, so the point is moved inside: a
            // hit at (100, 20) is pressed at (106, 24).
            if (actions->actionAt(view->indexAt(at), at) == action)
                return at + QPoint(6, 4);
        }
    }
    return std::nullopt;
}

// Presses the row's action where it is painted now; later presses go where the user saw it, faded or not.
std::function<bool()> pressActionOf(DataTable& table, const QString& id, const QString& action)
{
    // Measured once, when the screen is ready; the press keeps the point and does not ask the
    // delegate again. A button that fades meanwhile is still clicked where it stood.
    const std::optional<QPoint> at = actionPoint(table, id, action);
    EXPECT_TRUE(at);
    return [view = table.view(), at] {
        if (!at)
            return false;
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, *at);
        return true;
    };
}

std::function<bool()> openBatches(HurriedDeletionTest& test)
{
    auto* section = test.shown(new TissBatchesSection);
    EXPECT_TRUE(waitUntil([section] { return section->state().status() == LoadStatus::ready; }));
    settleLayouts();
    return pressActionOf(*section->table(), QStringLiteral("tb1"), QStringLiteral("undo"));
}

// Faded means here that no probed point of the row's cell answers to "undo" any more, the reverse
// of what openBatches needs to find.
bool undoFaded(HurriedDeletionTest& test)
{
    auto* section = test.window().findChild<TissBatchesSection*>();
    return !actionPoint(*section->table(), QStringLiteral("tb1"), QStringLiteral("undo"));
}

std::function<bool()> openInsurers(HurriedDeletionTest& test)
{
    auto* tab = test.shown(new HealthInsurersSettingsTab);
    EXPECT_TRUE(waitUntil([tab] { return tab->state().status() == LoadStatus::ready; }));
    settleLayouts();
    // The press holds the list and the indexes, not a card, so it hits whatever stands first at
    // that moment.
    auto* cards = tab->findChild<DataCardList*>(QStringLiteral("healthInsurersCards"));
    // The first card is Odonto Vida's; its last button deletes.
    return [cards] { return clickCardPart(*cards, 0, RecordCardDelegate::Part::button, 0); };
}

// The bin of the priced service 101 in Odonto Vida's price table.
std::function<bool()> openInsurerPrices(HurriedDeletionTest& test)
{
    auto* tab = test.shown(new HealthInsurersSettingsTab);
    EXPECT_TRUE(waitUntil([tab] { return tab->state().status() == LoadStatus::ready; }));
    // Needs the wait above: the state's value is dereferenced and its first insurer taken. That
    // one must be 401, as the case's path names it.
    tab->openPrices(tab->state().value()->front());
    HealthInsurerPricesView* view = tab->pricesView();
    // The prices load separately from the insurers, hence a second wait; the null check comes
    // first because the wait dereferences the view.
    EXPECT_TRUE(view && waitUntil([view] { return view->state().status() == LoadStatus::ready; }));
    settleLayouts();
    return pressActionOf(*view->table(), QStringLiteral("101"), QStringLiteral("remove"));
}

} // namespace

// The run itself is the base fixture's; each case supplies its name, the opener that returns the
// press, the path of the deletion and, where given, a check of the busy look.
TEST_P(ConveniosDeleteOnceTest, ASecondPressWhileTheDeletionTravelsAsksAndSendsNothing) { pressTheCaseInAHurry(); }

// The last two cases leave the fourth member at its default and so name no busy check.
INSTANTIATE_TEST_SUITE_P(Convenios, ConveniosDeleteOnceTest,
    ::testing::Values(
        HurriedDeletionCase { "insuranceCards", openCards, "/v1/patients/1/insurance-cards/cc3", cardBinBusy },
        HurriedDeletionCase { "tissBatches", openBatches, "/v1/tiss/batches/tb1", undoFaded },
        HurriedDeletionCase { "healthInsurers", openInsurers, "/v1/settings/health-insurers/401" },
        HurriedDeletionCase { "insurerPrices", openInsurerPrices, "/v1/settings/health-insurers/401/prices/101" }),
    hurriedDeletionCaseName);
