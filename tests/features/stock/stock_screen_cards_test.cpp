// The stock page in a narrow window: the rows as cards whose clicks and buttons do what the table's do.

#include "core/theme/app_colors.h"
#include "core/widgets/navigation/app_tab_bar.h"
#include "core/widgets/page/page_header.h"
#include "features/stock/widgets/stock_cost_dialog.h"
#include "features/stock/widgets/stock_delete_dialog.h"
#include "features/stock/widgets/stock_item_card_content.h"
#include "features/stock/widgets/stock_kit_dialog.h"
#include "features/stock/widgets/stock_movement_dialog.h"
#include "features/stock/widgets/stock_sale_price_dialog.h"

#include "card_list_driver.h"
#include "screenshot.h"
#include "stock_screen_fixture.h"

#include <QListView>
#include <QTabBar>

using namespace oravela;
using namespace oravela::tests;

namespace {

using Part = RecordCardDelegate::Part;

// Drives the page through its cards instead of the table. It relies on both layouts showing the
// same model, so a row found by id in the table is the same row among the cards.
class StockCardsTest : public StockScreenTest
{
protected:
    // The fixture starts at 1366 wide, so the page first opens with its table and is then shrunk
    // below the 600 at which cards take over. Layouts must settle before a test reads card
    // positions or clicks on them.
    StockScreen* openNarrow()
    {
        StockScreen* screen = open();
        resizeWindow(520, 768);
        settleLayouts();
        return screen;
    }

    // Gives -1 for an id that is not among the loaded rows; clickCard turns that into a plain
    // failure.
    static int rowOf(StockScreen* screen, const QString& id)
    {
        return screen->table()->model()->rowOfId(id).value_or(-1);
    }

    // `nth` counts the card's buttons from the right: an item's are move, view, delete; a kit's start with
    // its fold.
    static bool clickCard(StockScreen* screen, const QString& id, Part part, int nth = 0)
    {
        QListView* cards = screen->cards();
        const int row = rowOf(screen, id);
        if (row < 0)
            return false;
        // The click goes to a position in the viewport, so the card has to be scrolled into it
        // first.
        cards->scrollTo(cards->model()->index(row, 0));
        return clickCardPart(*cards, *screen->cardDelegate(), row, part, nth);
    }

    // The pointer keeps the result of the last lookup, so it is null when no such dialog appeared
    // in time. Callers have to check it.
    template <typename Dialog> Dialog* waitForDialog()
    {
        Dialog* dialog = nullptr;
        waitUntil([&] { return (dialog = visibleDialog<Dialog>()) != nullptr; });
        return dialog;
    }

    // Needed between two steps that wait for the same kind of dialog: one left open would satisfy
    // the next wait at once, and the second click would prove nothing.
    void closeDialogs() { closeTopLevelsBut(&window()); }
};

// Tab 1 is the kits; the rectangle is in the tab bar's own coordinates, so the click must go to
// the tab bar and not to the AppTabBar around it.
void clickKitsTab(StockScreen* screen)
{
    QTabBar* tabs = screen->findChild<AppTabBar*>(QStringLiteral("stockTabs"))->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
}

// Holds no subtitle, quantity text or badge, so whatever a card shows beyond the name has to be
// worked out from the raw item under "_item".
QJsonObject lightRow(const QJsonObject& item)
{
    return QJsonObject { { "id", item.value(u"id") }, { "_row", QStringLiteral("item") }, { "_item", item },
        { "_name", item.value(u"name").toString() }, { "_lazy", true } };
}

} // namespace

// Goes from narrow to wide, checking at each width that exactly one layout is visible, and ends by
// using the table to show that it still works after having been hidden.
TEST_F(StockCardsTest, BelowSixHundredTheRowsAreCardsAndTheTableComesBackWhenWide)
{
    StockScreen* screen = openNarrow();
    EXPECT_TRUE(screen->cards()->isVisible());
    EXPECT_FALSE(screen->table()->isVisible());
    EXPECT_EQ(screen->cards()->model(), screen->table()->model()) << "one set of rows for both layouts";
    const QRect first = screen->cards()->visualRect(screen->cards()->model()->index(0, 0));
    EXPECT_LE(first.right(), screen->cards()->viewport()->width()) << "the cards' buttons are in sight";
    for (const QSize size : { QSize(520, 768), QSize(1024, 700), QSize(1366, 768) }) {
        resizeWindow(size.width(), size.height());
        settleLayouts();
        grabToPng(&window(), QStringLiteral("stock_cards_%1").arg(size.width()));
        // The limit applies to the page's own width, not the window's, as the page may be narrower
        // than the window around it.
        EXPECT_EQ(screen->cards()->isVisible(), screen->width() < 600) << size.width();
        EXPECT_EQ(screen->table()->isVisible(), screen->width() >= 600) << size.width();
        // The header rearranged for the new width is given the height its actions now take.
        const auto* header = screen->findChild<PageHeader*>();
        ASSERT_TRUE(header);
        for (const QWidget* action : header->actions()) {
            // A hidden action takes no part in the layout, so its position says nothing about the
            // header's height.
            if (!action->isVisible())
                continue;
            const QRect inHeader(action->mapTo(header, QPoint(0, 0)), action->size());
            EXPECT_LE(inHeader.bottom(), header->rect().bottom()) << size.width();
        }
    }
    // The loop leaves the window at 1366, so the table is the visible layout here.
    ASSERT_TRUE(clickRowAction(screen, "si1", "move")) << "the wide table's buttons work again";
    EXPECT_NE(waitForDialog<StockMovementDialog>(), nullptr);
}

// Counted from the right, button 0 deletes, 1 views and 2 moves. Each dialog is closed before the
// next click.
TEST_F(StockCardsTest, ACardOpensItsItemAndItsButtonsMoveViewAndDeleteIt)
{
    StockScreen* screen = openNarrow();
    ASSERT_TRUE(clickCard(screen, "si1", Part::card));
    ASSERT_NE(waitForDialog<StockItemViewDialog>(), nullptr) << "a click on the card opens the item";
    closeDialogs();
    ASSERT_TRUE(clickCard(screen, "si1", Part::button, 1));
    ASSERT_NE(waitForDialog<StockItemViewDialog>(), nullptr) << "Visualizar";
    closeDialogs();
    ASSERT_TRUE(clickCard(screen, "si1", Part::button, 2));
    ASSERT_NE(waitForDialog<StockMovementDialog>(), nullptr) << "Movimentar";
    closeDialogs();
    ASSERT_TRUE(clickCard(screen, "si1", Part::button, 0));
    ASSERT_NE(waitForDialog<StockDeleteDialog>(), nullptr) << "Excluir";
    EXPECT_FALSE(service().requestsTo("GET", "/v1/stock/items/si1/lots").empty()) << "the deletion reads the lots";
}

TEST_F(StockCardsTest, AKitCardUnfoldsFromItsButtonAndOpensTheKitWhenClicked)
{
    StockScreen* screen = openNarrow();
    clickKitsTab(screen);
    // The second item page is the kits' own; the first was loaded when the page opened.
    ASSERT_TRUE(settled(screen, 2));
    // Past the three buttons numbered 0 to 2 lies the fold, which both unfolds and folds the kit.
    ASSERT_TRUE(clickCard(screen, "si12", Part::button, 3));
    // The components are fetched on unfolding, so their row appears only after the reply and has
    // to be waited for.
    ASSERT_TRUE(waitUntil([&] { return shownNames(screen).contains("↳ Resina composta A2 x1/kit"); }));
    EXPECT_EQ(service().requestsTo("GET", "/v1/stock/items/si12/kit-components").size(), 1u);
    grabToPng(&window(), QStringLiteral("stock_cards_kit_520"));
    ASSERT_TRUE(clickCard(screen, "si12", Part::button, 3));
    ASSERT_TRUE(waitUntil([&] { return !shownNames(screen).contains("↳ Resina composta A2 x1/kit"); }));
    ASSERT_TRUE(clickCard(screen, "si12", Part::card));
    EXPECT_NE(waitForDialog<StockKitDialog>(), nullptr) << "a kit's card opens the kit rather than folding it";
}

TEST_F(StockCardsTest, InTheMarkingModeACardTicksItsItem)
{
    StockScreen* screen = openNarrow();
    ASSERT_TRUE(click(screen, "Pedido feito"));
    // A card click means something else in each mode: before the mode is on, it would open the
    // item instead of ticking it.
    ASSERT_TRUE(waitUntil([&] { return screen->state().requests().isOn(); }));
    ASSERT_TRUE(clickCard(screen, "si3", Part::card));
    EXPECT_TRUE(screen->state().requests().selection().contains(QStringLiteral("si3")));
    // The tick is part of the shown name, put in front of it, rather than a separate field of the
    // row.
    EXPECT_TRUE(shownRow(screen, "si3").value("_name").toString().startsWith(u"☑"));
    EXPECT_EQ(visibleDialog<StockItemViewDialog>(), nullptr);
}

// Needs no page: the card's texts are functions of a row, called here directly.
TEST(StockItemCardContent, TellsTheQuantityAgainstTheMinimumAndLeavesMissingTextsOut)
{
    struct Case
    {
        const char* name;
        QJsonObject item;
        QString subtitle;
        QString pill;
        // Whether the pill takes the danger colour.
        bool low;
        QStringList badges;
    };
    const QJsonObject location { { "name", "Almoxarifado" } };
    // A quantity equal to its minimum already counts as low (5 of 5), but a minimum of 0 never
    // does, even with nothing left. A reusable item shows "Reutilizável" in place of its quantity
    // and is still judged by it, 0 against 1. The "Normal" badge comes from the absent quantity
    // tag, not from the minimum, so it stays on low items too.
    const QList<Case> cases {
        { "above its minimum",
            { { "id", "a" }, { "name", "Luva" }, { "category", "Descartáveis" }, { "location", location },
                { "current_quantity", 18 }, { "min_quantity", 10 }, { "unit", "cx" } },
            "Descartáveis · Almoxarifado", "18 cx · mín. 10", false, { "Normal" } },
        { "at its minimum, no category",
            { { "id", "b" }, { "name", "Agulha" }, { "location", location }, { "current_quantity", 5 },
                { "min_quantity", 5 } },
            "Almoxarifado", "5 un · mín. 5", true, { "Normal" } },
        { "reusable below its minimum, pending deletion",
            { { "id", "c" }, { "name", "Foto" }, { "usage_type", "reusable" }, { "current_quantity", 0 },
                { "min_quantity", 1 }, { "pending_deletion", QJsonObject { { "id", "d1" } } } },
            "", "Reutilizável · mín. 1", true, { "Exclusão pendente", "Normal" } },
        { "a minimum of 0 never warns",
            { { "id", "d" }, { "name", "Papel" }, { "current_quantity", 0 }, { "min_quantity", 0 } }, "",
            "0 un · mín. 0", false, { "Normal" } },
    };
    auto cells = std::make_shared<StockRowCells>();
    const RecordCardContent content = stockItemCardContent(cells, {});
    for (const Case& test : cases) {
        const QJsonObject row = lightRow(test.item);
        EXPECT_EQ(content.subtitle(row), test.subtitle) << test.name;
        const std::optional<RecordCardPill> pill = content.pill(row);
        ASSERT_TRUE(pill) << test.name;
        EXPECT_EQ(pill->label, test.pill) << test.name;
        // Compares two truths, so an item that is not low may have any colour except danger.
        EXPECT_EQ(pill->color == appColors().danger, test.low) << test.name;
        QStringList badges;
        for (const RecordCardBadge& badge : content.titleBadges(row))
            badges.append(badge.label);
        EXPECT_EQ(badges, test.badges) << test.name;
    }
}

// On a narrow page the cards show the cost and the sale price, each opening its editor, as the table's cells do;
// an item waiting for its deletion shows them without the click.
TEST_F(StockCardsTest, ACardsCostAndSalePriceOpenTheirEditors)
{
    StockScreen* screen = openNarrow();
    QListView* cards = screen->cards();
    const QModelIndex first = cards->model()->index(rowOf(screen, "si1"), 0);
    // The link rectangles are positions in the viewport, so they are asked for only after
    // scrolling.
    cards->scrollTo(first);
    const QRect cost = screen->cardDelegate()->linkRect(first, QStringLiteral("edit_cost"));
    const QRect sale = screen->cardDelegate()->linkRect(first, QStringLiteral("edit_sale"));
    // An empty rectangle means the card has no such link; clicking its centre would hit some other
    // spot.
    ASSERT_FALSE(cost.isEmpty());
    ASSERT_FALSE(sale.isEmpty());
    QTest::mouseClick(cards->viewport(), Qt::LeftButton, {}, cost.center());
    EXPECT_NE(waitForDialog<StockCostDialog>(), nullptr);
    closeDialogs();
    QTest::mouseClick(cards->viewport(), Qt::LeftButton, {}, sale.center());
    EXPECT_NE(waitForDialog<StockSalePriceDialog>(), nullptr);
    closeDialogs();

    // The model's record has to pass through StockRowCells before its links can be read, as the
    // fixture does for shown rows.
    StockRowCells rows(screen->state());
    const QJsonObject pending
        = rows.of(cards->model()->index(rowOf(screen, "si10"), 0).data(JsonRecordModel::RecordRole).toJsonObject());
    // Item si10 is waiting for its deletion: both amounts are still listed, but neither can be
    // clicked.
    const QList<RecordCardLink> links = stockCardMoneyLinks(pending);
    ASSERT_EQ(links.size(), 2);
    EXPECT_FALSE(links.at(0).clickable);
    EXPECT_FALSE(links.at(1).clickable);
    EXPECT_TRUE(links.at(0).text.startsWith(QStringLiteral("Custo "))) << links.at(0).text.toStdString();
    grabToPng(&window(), QStringLiteral("stock_cards_money_520"));
}
