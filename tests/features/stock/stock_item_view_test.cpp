// An item opened from the stock table: its figures, its lots and the default lot, and the edit form it
// leads to.

#include "core/widgets/page/empty_state.h"
#include "features/stock/models/stock_item_view_rules.h"
#include "features/stock/stock_movements_history_view.h"
#include "features/stock/widgets/stock_item_form_dialog.h"
#include "features/stock/widgets/stock_item_metrics_row.h"
#include "features/stock/widgets/stock_item_view_dialog.h"
#include "features/stock/widgets/stock_movement_dialog.h"

#include "screenshot.h"
#include "stock_screen_fixture.h"

#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>

using namespace oravela;
using namespace oravela::tests;

namespace {

class StockItemViewTest : public StockScreenTest
{
protected:
    StockItemViewDialog* openView(StockScreen* screen, const QString& id) { return openItemView(screen, id); }
};

QStringList stockShownLots(StockItemViewDialog* dialog)
{
    QStringList lots;
    const JsonRecordModel* model = dialog->lotsTable()->model();
    for (int row = 0; row < model->rowCount(); ++row)
        lots.append(model->record(row).value(u"id").toString());
    return lots;
}

QString stockShownCell(StockItemViewDialog* dialog, int row, int column)
{
    return dialog->lotsTable()->model()->index(row, column).data().toString();
}

} // namespace

TEST(StockItemViewRules, TheAverageIsWeightedAndOnlyLotsWithStockCount)
{
    const JsonList lots { QJsonObject { { "id", "a" }, { "quantity", 2 }, { "unit_cost", 10 } },
        QJsonObject { { "id", "b" }, { "quantity", 1 }, { "unit_cost", "40" } } };
    const StockItemMetrics metrics
        = stockItemMetrics(QJsonObject { { "current_quantity", 3 }, { "min_quantity", 3 } }, lots);
    EXPECT_EQ(metrics.averageCost, 20'000'000);
    EXPECT_EQ(metrics.value, 60'000'000);
    EXPECT_TRUE(metrics.low) << "at the minimum";
    EXPECT_FALSE(stockItemMetrics(QJsonObject { { "current_quantity", 0 } }, {}).low) << "no minimum, never low";
    EXPECT_EQ(stockItemMetrics(QJsonObject {}, {}).averageCost, 0);

    EXPECT_EQ(stockDefaultLotId(lots), "a") << "none flagged: the first";
    JsonList flagged = lots;
    flagged[1].insert("is_deduction_default", true);
    EXPECT_EQ(stockDefaultLotId(flagged), "b");
    EXPECT_EQ(stockFrozenLotIds(QJsonObject { { "pending_deletion", QJsonObject { { "scope", "item" } } } }, lots),
        (QSet<QString> { "a", "b" }));
    EXPECT_EQ(stockFrozenLotIds(QJsonObject { { "pending_deletion",
                                    QJsonObject { { "scope", "lots" }, { "lot_ids", QJsonArray { 7 } } } } },
                  lots),
        (QSet<QString> { "7" }));
}

TEST_F(StockItemViewTest, ShowsTheLotsWithStockAndMakesAnotherTheDefault)
{
    StockScreen* screen = open();
    StockItemViewDialog* dialog = openView(screen, "si1");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(stockShownLots(dialog), (QStringList { "lt1", "lt2" }));
    EXPECT_EQ(stockShownCell(dialog, 0, 8), u"★ Padrão");
    EXPECT_EQ(stockShownCell(dialog, 1, 8), u"");
    EXPECT_TRUE(waitUntil([&] { return shows(dialog, "Custo total em itens"); }));
    QTest::qWait(20);
    settleLayouts();
    grabToPng(dialog, QStringLiteral("stock_item_view"));

    // The dialog may still be settling its size: click the buttons once they stay where they are.
    QTableView* view = dialog->lotsTable()->view();
    QRect cell;
    ASSERT_TRUE(waitUntil([&] {
        const QRect now = dialog->lotsTable()->cellRect("lt2", "actions");
        const bool settled = now == cell && !now.isEmpty() && view->viewport()->rect().contains(now);
        cell = now;
        return settled;
    }));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_TRUE(waitUntil([&] { return !service().requestsTo("PUT", "/v1/stock/items/si1/lots/lt2").empty(); }));
    EXPECT_EQ(service().requestsTo("PUT", "/v1/stock/items/si1/lots/lt2").back().json().toObject(),
        (QJsonObject { { "is_deduction_default", true } }));
}

TEST_F(StockItemViewTest, EditOpensTheFormOnTheNewestRecordAndClosingReloadsThePage)
{
    StockScreen* screen = open();
    devService().store().update("stock_items", "si1", { { "name", "Luva nitrílica M (nova)" } });
    StockItemViewDialog* dialog = openView(screen, "si1");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->item().value("name").toString(), u"Luva nitrílica M (nova)");
    ASSERT_TRUE(click(dialog, "Editar"));
    StockItemFormDialog* form = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (form = visibleDialog<StockItemFormDialog>()) != nullptr; }));
    EXPECT_EQ(form->findChild<QLineEdit*>("stockItemName")->text(), u"Luva nitrílica M (nova)");
    form->reject();
    const size_t loads = itemRequests().size();
    ASSERT_TRUE(waitUntil([&] { return visibleDialog<StockItemFormDialog>() == nullptr; }));
    ASSERT_TRUE(click(dialog, "Fechar"));
    ASSERT_TRUE(settled(screen, loads + 1)) << "the page reloads when the view closes";
}

// Only a user whose list names "stock.delete" decides a pending deletion; an owner without a list waits too.
TEST_F(StockItemViewTest, ThePendingDeletionIsDecidedOnlyWithTheDeleteRight)
{
    const struct
    {
        const char* what;
        QJsonObject user;
        bool decides;
    } cases[] = {
        { "owner without a list", { { "role", "owner" }, { "permissions", QJsonValue() } }, false },
        { "admin without a list", { { "role", "admin" }, { "permissions", QJsonValue() } }, false },
        { "reader", { { "role", "staff" }, { "permissions", QJsonArray { "stock.read" } } }, false },
        { "with the right", { { "role", "staff" }, { "permissions", QJsonArray { "stock.read", "stock.delete" } } },
            true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        changeUser(c.user);
        StockScreen* screen = open();
        ASSERT_TRUE(clickRowAction(screen, "si10", "decide"));
        StockItemViewDialog* dialog = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            dialog = visibleDialog<StockItemViewDialog>();
            return dialog && shows(dialog, QStringLiteral("Bruno Lima solicitou excluir o item inteiro"));
        }));
        EXPECT_EQ(button(dialog, QStringLiteral("Aprovar exclusão")) != nullptr, c.decides);
        EXPECT_EQ(button(dialog, QStringLiteral("Negar")) != nullptr, c.decides);
        closeTopLevelsBut(&window());
        ASSERT_TRUE(waitUntil([] { return visibleDialog<StockItemViewDialog>() == nullptr; }));
    }
}

TEST_F(StockItemViewTest, TheHistoryTabFetchesTheItemsMovementsWhenOpened)
{
    StockScreen* screen = open();
    StockItemViewDialog* dialog = openView(screen, "si1");
    ASSERT_NE(dialog, nullptr);
    auto* tabs = dialog->findChild<QTabWidget*>("stockItemViewTabs");
    ASSERT_NE(tabs, nullptr);
    const size_t before = service().requestsTo("GET", "/v1/stock/movements").size();
    EXPECT_EQ(dialog->findChild<StockMovementsHistoryView*>(), nullptr) << "nothing fetched before the tab opens";
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(1).center());
    ASSERT_EQ(tabs->tabText(1), u"Histórico");
    StockMovementsHistoryView* history = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        history = dialog->findChild<StockMovementsHistoryView*>();
        return history && history->table()->isVisible();
    }));
    ASSERT_GT(service().requestsTo("GET", "/v1/stock/movements").size(), before);
    EXPECT_EQ(service().requestsTo("GET", "/v1/stock/movements").back().queryValue("item_id"), u"si1");
    EXPECT_GT(history->table()->model()->rowCount(), 0);
    settleLayouts();
    grabToPng(dialog, QStringLiteral("stock_item_history"));
}

TEST_F(StockItemViewTest, WithoutLotsItOffersTheFirstEntryAndNarrowWindowsStackTheFigures)
{
    StockScreen* screen = open();
    ASSERT_TRUE(clickRowAction(screen, "si11", "view"));
    StockItemViewDialog* dialog = nullptr;
    EmptyState* empty = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        dialog = visibleDialog<StockItemViewDialog>();
        empty = dialog ? dialog->findChild<EmptyState*>("stockViewNoLots") : nullptr;
        return empty != nullptr;
    }));
    EXPECT_EQ(empty->title(), u"Nenhum lote com saldo");
    EXPECT_EQ(empty->message(), u"A entrada cria o lote com validade e valor.");
    EXPECT_EQ(dialog->lotsTable(), nullptr);

    // The figures follow the width the window leaves the dialog.
    auto* metrics = dialog->findChild<StockItemMetricsRow*>("stockViewMetrics");
    ASSERT_TRUE(metrics);
    QWidget* quantityBox = metrics->findChild<QWidget*>("stockViewEnough");
    if (!quantityBox)
        quantityBox = metrics->findChild<QWidget*>("stockViewLow");
    ASSERT_TRUE(quantityBox);
    const auto box = [&](const char* name) { return metrics->findChild<QWidget*>(name)->geometry(); };
    struct Case
    {
        int width;
        bool stacked;
    };
    for (const Case c : { Case { 520, true }, Case { 1366, false }, Case { 560, true } }) {
        SCOPED_TRACE(c.width);
        resizeWindow(c.width, 700);
        ASSERT_TRUE(waitUntil([&] { return metrics->isStacked() == c.stacked; }));
        settleLayouts();
        const QRect quantity = quantityBox->geometry();
        const QRect total = box("stockViewTotal");
        if (c.stacked) {
            EXPECT_GE(total.top(), quantity.bottom()) << "one under another";
            const QList<QLabel*> figures = quantityBox->findChildren<QLabel*>("stockViewFigure");
            ASSERT_EQ(figures.size(), 3);
            EXPECT_GT(figures[2]->mapTo(metrics, QPoint()).y(), figures[0]->mapTo(metrics, QPoint()).y())
                << "the maximum wraps to a second line";
        } else {
            EXPECT_EQ(total.top(), quantity.top()) << "side by side";
            EXPECT_EQ(total.height(), quantity.height());
            EXPECT_NEAR(total.width(), quantity.width(), 2);
        }
    }

    ASSERT_TRUE(click(empty, "Registrar entrada"));
    StockMovementDialog* movement = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (movement = visibleDialog<StockMovementDialog>({ dialog })) != nullptr; }));
    EXPECT_EQ(movement->state().fields().type, u"in");
}
