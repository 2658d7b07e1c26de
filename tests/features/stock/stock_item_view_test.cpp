// An item opened from the stock table: its figures, its lots and the default lot, and the edit form it
// leads to.

#include "core/auth/auth_notifier.h"
#include "core/diagnostics/error_message.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/buttons/app_create_button.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/actions_cell_delegate.h"
#include "core/widgets/data/app_surface_card.h"
#include "core/widgets/data/data_table.h"
#include "core/widgets/data/data_table_header.h"
#include "core/widgets/data/kit_cell_delegate.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/navigation/app_segmented_bar.h"
#include "core/widgets/navigation/segment_button.h"
#include "core/widgets/page/empty_state.h"
#include "features/stock/models/stock_item_view_rules.h"
#include "features/stock/stock_expiry.h"
#include "features/stock/stock_movements_history_view.h"
#include "features/stock/stock_status_badge.h"
#include "features/stock/widgets/stock_item_form_dialog.h"
#include "features/stock/widgets/stock_item_metrics_row.h"
#include "features/stock/widgets/stock_item_suppliers_dialog.h"
#include "features/stock/widgets/stock_item_view_dialog.h"
#include "features/stock/widgets/stock_lots_section.h"
#include "features/stock/widgets/stock_movement_dialog.h"

#include "lost_answers.h"
#include "screenshot.h"
#include "stock_screen_fixture.h"

#include <QAbstractButton>
#include <QGraphicsOpacityEffect>
#include <QImage>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTableView>

#include <chrono>
#include <cstdlib>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Fixture for the tests that need a window: StockScreenTest supplies the page and the fake
// service, and the helpers here open the item view by a row's action. They return null on failure,
// because gtest's ASSERT macros cannot be used in functions that return a value, so a test must
// check the result before using it.
class StockItemViewTest : public StockScreenTest
{
protected:
    // The stock page's item "si10" opened on its pending deletion request.
    StockItemViewDialog* openPendingDeletion()
    {
        // The view is reached through the row's "decide" action, as a user would reach it, so the
        // page has to be open first.
        StockScreen* screen = open();
        if (!clickRowAction(screen, "si10", "decide"))
            return nullptr;
        StockItemViewDialog* dialog = nullptr;
        // Waiting for the sentence and not just for the dialog means the item has been read and
        // the request is drawn. Callers look for the decision buttons right after this, and those
        // would be missing in a dialog that is still loading.
        const bool shown = waitUntil([&dialog] {
            dialog = visibleDialog<StockItemViewDialog>();
            return dialog && shows(dialog, QStringLiteral("Bruno Lima solicitou excluir o item inteiro"));
        });
        // A dialog that came up but did not show the sentence in time is still held in the
        // variable, so the outcome of the wait decides what is returned.
        return shown ? dialog : nullptr;
    }

    StockItemViewDialog* openView(StockScreen* screen, const QString& id) { return openItemView(screen, id); }

    // The view of "si11", an item without lots, once it says so; null when it did not.
    StockItemViewDialog* openViewWithoutLots(StockScreen* screen, EmptyState*& empty)
    {
        // Cleared before anything can fail, so that an early return does not leave the caller with
        // a pointer from an earlier view.
        empty = nullptr;
        if (!clickRowAction(screen, "si11", "view"))
            return nullptr;
        StockItemViewDialog* dialog = nullptr;
        // Both pointers are looked up again on every turn: the dialog can be visible before its
        // lots are answered, and the empty state exists only after that.
        const bool shown = waitUntil([&] {
            dialog = visibleDialog<StockItemViewDialog>();
            empty = dialog ? dialog->findChild<EmptyState*>("stockViewNoLots") : nullptr;
            return empty != nullptr;
        });
        return shown ? dialog : nullptr;
    }
};

QStringList stockShownLots(StockItemViewDialog* dialog)
{
    // The ids are taken in row order, so comparing the list checks which lots are shown and their
    // order together.
    QStringList lots;
    const JsonRecordModel* model = dialog->lotsTable()->model();
    for (int row = 0; row < model->rowCount(); ++row)
        lots.append(model->record(row).value(u"id").toString());
    return lots;
}

} // namespace

TEST(StockItemViewRules, TheAverageIsWeightedAndOnlyLotsWithStockCount)
{
    // One cost is a number and the other a string, so the rules have to read both forms.
    const JsonList lots { QJsonObject { { "id", "a" }, { "quantity", 2 }, { "unit_cost", 10 } },
        QJsonObject { { "id", "b" }, { "quantity", 1 }, { "unit_cost", "40" } } };
    const StockItemMetrics metrics
        = stockItemMetrics(QJsonObject { { "current_quantity", 3 }, { "min_quantity", 3 } }, lots);
    // The expected figures are in millionths: (2 × 10 + 1 × 40) / 3 = 20, held as 20'000'000, and
    // the value of all three pieces is 60. A plain mean of the two costs would give 25.
    EXPECT_EQ(metrics.averageCost, 20'000'000);
    EXPECT_EQ(metrics.value, 60'000'000);
    EXPECT_TRUE(metrics.low) << "at the minimum";
    EXPECT_FALSE(stockItemMetrics(QJsonObject { { "current_quantity", 0 } }, {}).low) << "no minimum, never low";
    // Without a quantity or lots there is nothing to divide by, and the average is 0.
    EXPECT_EQ(stockItemMetrics(QJsonObject {}, {}).averageCost, 0);

    EXPECT_EQ(stockDefaultLotId(lots), "a") << "none flagged: the first";
    // Flagged in a copy, so that the list used by the frozen-lot checks below stays as it was.
    JsonList flagged = lots;
    flagged[1].insert("is_deduction_default", true);
    EXPECT_EQ(stockDefaultLotId(flagged), "b");
    // A request of scope "item" freezes every lot passed in. One of scope "lots" freezes the ids
    // it names: the number 7 comes back as the string "7", and it is kept although no lot in the
    // list has that id.
    EXPECT_EQ(stockFrozenLotIds(QJsonObject { { "pending_deletion", QJsonObject { { "scope", "item" } } } }, lots),
        (QSet<QString> { "a", "b" }));
    EXPECT_EQ(stockFrozenLotIds(QJsonObject { { "pending_deletion",
                                    QJsonObject { { "scope", "lots" }, { "lot_ids", QJsonArray { 7 } } } } },
                  lots),
        (QSet<QString> { "7" }));
}

TEST_F(StockItemViewTest, ShowsTheLotsWithStockAndMakesAnotherTheDefault)
{
    // Changed before the page opens, so the first load already has one lot with a place and one
    // without, for the two tooltips checked below.
    devService().store().update(
        QStringLiteral("stock_lots"), QStringLiteral("lt2"), { { "physical_location_id", QJsonValue() } });
    StockScreen* screen = open();
    StockItemViewDialog* dialog = openView(screen, "si1");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(stockShownLots(dialog), (QStringList { "lt1", "lt2" }));
    const QAbstractItemModel* lots = dialog->lotsTable()->model();
    // The checks in this test address columns by position: 2 is the stock and 8 the default star.
    // A column added or moved ahead of them shifts these numbers.
    EXPECT_EQ(lots->headerData(8, Qt::Horizontal, Qt::DisplayRole).toString(), u"Padrão");
    // A title of one word is never broken across two lines.
    const auto* header = qobject_cast<DataTableHeader*>(dialog->lotsTable()->view()->horizontalHeader());
    ASSERT_NE(header, nullptr);
    // Only titles of one word are held to the full width; a title with a space may wrap, and an
    // untitled column has nothing to fit.
    for (int column = 0; column < lots->columnCount(); ++column) {
        const QString title = lots->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
        if (!title.isEmpty() && !title.contains(u' '))
            EXPECT_GE(header->sectionSize(column), header->titleRoom(title)) << title.toStdString();
    }
    EXPECT_EQ(lots->headerData(8, Qt::Horizontal, Qt::ToolTipRole).toString(),
        u"O lote padrão é o que o sistema usa para deduzir automaticamente a cada procedimento.");
    // lt1 is kept on "Prateleira B" of its stock; lt2 has no place there.
    EXPECT_EQ(lots->index(0, 2).data(Qt::ToolTipRole).toString(), u"Localização: Prateleira B");
    EXPECT_EQ(lots->index(1, 2).data(Qt::ToolTipRole).toString(), u"Sem localização definida dentro de Consultório 1");
    // The stock reads as a link: the accent colour, underlined.
    EXPECT_TRUE(lots->index(0, 2).data(Qt::FontRole).value<QFont>().underline());
    EXPECT_EQ(lots->index(0, 2).data(Qt::ForegroundRole).value<QColor>(), currentAccent().primary);
    EXPECT_FALSE(lots->index(0, 3).data(Qt::FontRole).isValid()) << "other cells read as plain text";
    EXPECT_TRUE(waitUntil([&] { return shows(dialog, "Custo total em itens"); }));
    // Runs the event loop briefly so that pending layout and paint work is handled before the
    // picture is taken.
    QTest::qWait(20);
    settleLayouts();
    grabToPng(dialog, QStringLiteral("stock_item_view"));
    // The balance stands out in semi-bold.
    const QRect quantityCell = dialog->lotsTable()->cellRect("lt1", "quantity");
    // The delegate is asked of the view at the cell's centre, so the weight checked is that of the
    // delegate the view uses for this very cell.
    const auto* quantityDelegate = qobject_cast<KitCellDelegate*>(
        dialog->lotsTable()->view()->itemDelegateForIndex(dialog->lotsTable()->view()->indexAt(quantityCell.center())));
    ASSERT_NE(quantityDelegate, nullptr);
    EXPECT_EQ(quantityDelegate->textWeight(), QFont::DemiBold);

    // The dialog may still be settling its size: click the buttons once they stay where they are.
    QTableView* view = dialog->lotsTable()->view();
    QRect cell;
    // Each turn compares the cell with where it was on the turn before, so at least two turns must
    // agree. The first cannot pass, since it compares with an empty rectangle and an empty cell is
    // refused. The cell must also lie inside the viewport, or the click would miss it.
    ASSERT_TRUE(waitUntil([&] {
        const QRect now = dialog->lotsTable()->cellRect("lt2", "default");
        const bool settled = now == cell && !now.isEmpty() && view->viewport()->rect().contains(now);
        cell = now;
        return settled;
    }));
    // The "Padrão" cell holds the default lot's star and every other lot's outlined one.
    const auto starIn = [&](const QString& lotId) -> std::optional<std::pair<QString, QPoint>> {
        const QRect at = dialog->lotsTable()->cellRect(lotId, "default");
        auto* stars = qobject_cast<ActionsCellDelegate*>(view->itemDelegateForIndex(view->indexAt(at.center())));
        // Walks the middle line of the cell from the left and asks the delegate which action lies
        // under each point. The first hit is the icon's left edge, so the click point is moved 8
        // px further in. With a delegate of another type the loop does not run and the result is
        // empty.
        for (int x = at.left(); stars && x <= at.right(); ++x) {
            const QPoint point(x, at.center().y());
            const QString key = stars->actionAt(view->indexAt(point), point);
            if (!key.isEmpty())
                return std::pair(key, QPoint(x + 8, point.y()));
        }
        return std::nullopt;
    };
    const auto mark = starIn("lt1");
    const auto choose = starIn("lt2");
    ASSERT_TRUE(mark && choose);
    // The two stars answer to different action keys, and that is what tells the default lot's mark
    // from a star that can be chosen.
    EXPECT_EQ(mark->first, u"default_mark");
    EXPECT_EQ(choose->first, u"default");
    // The default star is drawn gold; the outlined one in the table's ink.
    const auto hasGold = [&](const QString& lotId) {
        const QImage shot = view->viewport()->grab().toImage();
        // Cut to the picture's bounds, so that no pixel outside the image is asked for.
        const QRect at = dialog->lotsTable()->cellRect(lotId, "default") & shot.rect();
        const QColor gold = appColors().gold500;
        for (int y = at.top(); y <= at.bottom(); ++y)
            for (int x = at.left(); x <= at.right(); ++x) {
                const QColor pixel = shot.pixelColor(x, y);
                // The differences of the three channels are added up and must stay below 30. This
                // lets slightly blended pixels count: one that is off by 8, 9 and 10 gives 27 and
                // is still gold.
                if (std::abs(pixel.red() - gold.red()) + std::abs(pixel.green() - gold.green())
                        + std::abs(pixel.blue() - gold.blue())
                    < 30)
                    return true;
            }
        return false;
    };
    EXPECT_TRUE(hasGold("lt1"));
    EXPECT_FALSE(hasGold("lt2"));
    // The current default's mark is clicked first and must send nothing. Waiting for lt2's request
    // afterwards gives a request for lt1 time to show up before its absence is checked.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, mark->second);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, choose->second);
    ASSERT_TRUE(waitUntil([&] { return !service().requestsTo("PUT", "/v1/stock/items/si1/lots/lt2").empty(); }));
    EXPECT_TRUE(service().requestsTo("PUT", "/v1/stock/items/si1/lots/lt1").empty());
    // The body holds the flag alone, so choosing a default does not write the lot's other fields
    // back.
    EXPECT_EQ(service().requestsTo("PUT", "/v1/stock/items/si1/lots/lt2").back().json().toObject(),
        (QJsonObject { { "is_deduction_default", true } }));
}

TEST_F(StockItemViewTest, EditOpensTheFormOnTheNewestRecordAndClosingReloadsThePage)
{
    StockScreen* screen = open();
    // Renamed after the page has loaded, so the row still carries the old name. The new name in
    // the view shows that the view read the item itself and did not take over the row's record.
    devService().store().update("stock_items", "si1", { { "name", "Luva nitrílica M (nova)" } });
    StockItemViewDialog* dialog = openView(screen, "si1");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->item().value("name").toString(), u"Luva nitrílica M (nova)");
    ASSERT_TRUE(click(dialog, "Editar"));
    StockItemFormDialog* form = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (form = visibleDialog<StockItemFormDialog>()) != nullptr; }));
    EXPECT_EQ(form->findChild<QLineEdit*>("stockItemName")->text(), u"Luva nitrílica M (nova)");
    form->reject();
    // Counted while the view is still open; the wait at the end of the test is for one load more
    // than this, the one that closing the view causes.
    const size_t loads = itemRequests().size();
    ASSERT_TRUE(waitUntil([&] { return visibleDialog<StockItemFormDialog>() == nullptr; }));
    EXPECT_EQ(button(dialog, "Fechar"), nullptr) << "the title's close button is the one way out";
    const auto* entry = dialog->findChild<AppCreateButton*>("stockViewEntry");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->leadingIcon(), AppIconKind::add);
    EXPECT_FALSE(button(dialog, "Editar")->icon().isNull());
    const auto* link = dialog->findChild<QPushButton*>("stockViewSuppliers");
    EXPECT_FALSE(link->icon().isNull()) << "the link's open-in-new mark";
    EXPECT_TRUE(link->styleSheet().contains("underline"));
    // The label above the link opens the suppliers too, and the view reads the item again after them.
    const size_t reads = service().requestsTo("GET", "/v1/stock/items/si1").size();
    QTest::mouseClick(dialog->findChild<QLabel*>("stockViewSuppliersLabel"), Qt::LeftButton);
    StockItemSuppliersDialog* suppliers = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (suppliers = visibleDialog<StockItemSuppliersDialog>()) != nullptr; }));
    suppliers->reject();
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("GET", "/v1/stock/items/si1").size() > reads; }));
    // Closed through the title's button, since the window has no "Fechar" button to press.
    dialog->dialogTitle()->closeButton()->click();
    ASSERT_TRUE(settled(screen, loads + 1)) << "the page reloads when the view closes";
}

// Only a user whose list names "stock.delete" decides a pending deletion; an owner without a list waits too.
TEST_F(StockItemViewTest, ThePendingDeletionIsDecidedOnlyWithTheDeleteRight)
{
    // The roles vary on purpose: owner and admin are refused while a staff user with the right is
    // allowed, so the list of permissions decides and not the role. A null list stands for a user
    // without one.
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
        // The user changes before the view opens, so the window is built for that user from the
        // start.
        changeUser(c.user);
        StockItemViewDialog* dialog = openPendingDeletion();
        ASSERT_NE(dialog, nullptr);
        // Without the right the buttons are absent, not merely disabled.
        EXPECT_EQ(button(dialog, QStringLiteral("Aprovar exclusão")) != nullptr, c.decides);
        EXPECT_EQ(button(dialog, QStringLiteral("Negar")) != nullptr, c.decides);
        // The old window has to be gone before the next round, or the search for a visible dialog
        // could find the one built for the previous user.
        closeTopLevelsBut(&window());
        ASSERT_TRUE(waitUntil([] { return visibleDialog<StockItemViewDialog>() == nullptr; }));
    }
}

// A decision is sent once however often the button is pressed; a refusal is told and gives the buttons back.
TEST_F(StockItemViewTest, ADecisionIsSentOnceAndARefusalGivesTheButtonsBack)
{
    changeUser({ { "role", "staff" }, { "permissions", QJsonArray { "stock.read", "stock.delete" } } });
    // Answers with a 422 and a message of its own; the notice awaited below is the view's prefix
    // followed by that message.
    service().replace("POST", "/v1/stock/deletion-requests/{id}/deny",
        FakeAnswer::json(QJsonObject { { "message", "Solicitação já decidida." } }, 422));
    StockItemViewDialog* dialog = openPendingDeletion();
    ASSERT_NE(dialog, nullptr);
    QAbstractButton* deny = button(dialog, QStringLiteral("Negar"));
    ASSERT_NE(deny, nullptr);
    // Both clicks are made before the answer is waited for, so the second one falls while the
    // first request is still under way.
    QTest::mouseClick(deny, Qt::LeftButton);
    QTest::mouseClick(deny, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return notices().contains(u"Erro ao decidir a exclusão: Solicitação já decidida."); }));
    EXPECT_EQ(service().requestsTo("POST", "/v1/stock/deletion-requests/dr1/deny").size(), 1u);
    // The same button is checked again here: after a refusal it is enabled once more, not
    // replaced.
    EXPECT_TRUE(waitUntil([&] { return deny->isEnabled(); }));

    // A decision whose answer was lost may be carried out: told as unknown, and the item is read again.
    service().replace("POST", "/v1/stock/deletion-requests/{id}/deny", FakeAnswer::dropped());
    const QString item = "/v1/stock/items/" + dialog->item().value("id").toString();
    // Counted before the click, so that only a read caused by the lost answer ends the wait below.
    const size_t reads = service().requestsTo("GET", item).size();
    QTest::mouseClick(deny, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return told(*dialog, ErrorTexts::unconfirmedSave); }));
    EXPECT_TRUE(waitUntil([&] { return service().requestsTo("GET", item).size() > reads; }));

    // Still waiting, the request is denied again under the lost send's key; the refused one had its own.
    service().replace("POST", "/v1/stock/deletion-requests/{id}/deny", FakeAnswer::json(QJsonObject {}));
    QAbstractButton* again = nullptr;
    // The button is looked up afresh on every turn, so the test does not rely on the earlier
    // pointer outliving the re-read of the item.
    ASSERT_TRUE(waitUntil([&] {
        again = button(dialog, QStringLiteral("Negar"));
        return again && again->isVisible() && again->isEnabled();
    }));
    QTest::mouseClick(again, Qt::LeftButton);
    const QString denials = QStringLiteral("/v1/stock/deletion-requests/dr1/deny");
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("POST", denials).size() == 3; }));
    // In order, the three requests are the refused one, the lost one and the repeat. A refusal is
    // a definite answer, so the next try is a new operation with a new key. After a lost answer
    // the key must stay the same, so that a server that already carried out the denial can
    // recognise the repeat.
    const QList<QByteArray> keys = idempotencyKeys(service().requestsTo("POST", denials));
    EXPECT_NE(keys[0], keys[1]);
    EXPECT_EQ(keys[1], keys[2]);
}

// The session tells of every re-read and operation: the window is built again only when the right to decide
// the deletion changes.
TEST_F(StockItemViewTest, TheWindowKeepsItsFocusThroughSessionNoticesAndFollowsTheDeleteRight)
{
    // This user may edit but not decide, so the window has "Editar" to hold the focus while
    // "Aprovar exclusão" can still appear later.
    changeUser({ { "role", "staff" }, { "permissions", QJsonArray { "stock.read", "stock.write" } } });
    StockItemViewDialog* dialog = openPendingDeletion();
    ASSERT_NE(dialog, nullptr);
    // A QPointer turns null when its button is destroyed, so a window that was built again shows
    // up as a failed check and not as a read through a dead pointer.
    const QPointer<QAbstractButton> edit = button(dialog, QStringLiteral("Editar"));
    ASSERT_TRUE(edit);
    EXPECT_TRUE(keepsTheKeyboardThroughTheSameSession(edit)) << "the window was built again";

    // The right arrives while the window is open, and the buttons must appear in that same window
    // without opening it again.
    changeUser({ { "permissions", QJsonArray { "stock.read", "stock.write", "stock.delete" } } });
    EXPECT_TRUE(waitUntil([&] { return button(dialog, QStringLiteral("Aprovar exclusão")) != nullptr; }));
}

TEST_F(StockItemViewTest, TheHistoryTabFetchesTheItemsMovementsWhenOpened)
{
    StockScreen* screen = open();
    StockItemViewDialog* dialog = openView(screen, "si1");
    ASSERT_NE(dialog, nullptr);
    auto* tabs = dialog->findChild<AppSegmentedBar*>("stockItemViewTabs");
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->segments().size(), 2);
    const auto segment = [tabs](int index) { return qobject_cast<SegmentButton*>(tabs->segments().at(index)); };
    EXPECT_EQ(segment(0)->text(), u"Informações");
    EXPECT_EQ(segment(0)->icon(), AppIconKind::info);
    EXPECT_TRUE(segment(0)->isSelected());
    EXPECT_EQ(segment(1)->text(), u"Histórico");
    EXPECT_EQ(segment(1)->icon(), AppIconKind::history);
    // Taken before the tab is opened, so that the history's own request can be told from earlier
    // reads of movements.
    const size_t before = service().requestsTo("GET", "/v1/stock/movements").size();
    EXPECT_EQ(dialog->findChild<StockMovementsHistoryView*>(), nullptr) << "nothing fetched before the tab opens";
    ASSERT_TRUE(click(dialog, QStringLiteral("Histórico")));
    EXPECT_TRUE(segment(1)->isSelected());
    // The header stays above the tabs: its actions are at hand on the history too.
    const QAbstractButton* edit = button(dialog, QStringLiteral("Editar"));
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->isVisible());
    // The figures still exist while the history is shown, they are only hidden, so visibility is
    // checked and not presence.
    EXPECT_FALSE(dialog->findChild<StockItemMetricsRow*>("stockViewMetrics")->isVisible())
        << "the figures are the other tab's";
    StockMovementsHistoryView* history = nullptr;
    // The view may exist before its table is shown, so the wait covers both; the request and the
    // rows are checked only after that.
    ASSERT_TRUE(waitUntil([&] {
        history = dialog->findChild<StockMovementsHistoryView*>();
        return history && history->table()->isVisible();
    }));
    ASSERT_GT(service().requestsTo("GET", "/v1/stock/movements").size(), before);
    // The request carries the item's id, so the history asks for this item's movements and not for
    // the whole stock's.
    EXPECT_EQ(service().requestsTo("GET", "/v1/stock/movements").back().queryValue("item_id"), u"si1");
    EXPECT_GT(history->table()->model()->rowCount(), 0);
    settleLayouts();
    grabToPng(dialog, QStringLiteral("stock_item_history"));
}

TEST_F(StockItemViewTest, WithoutLotsItOffersTheFirstEntryAndNarrowWindowsStackTheFigures)
{
    StockScreen* screen = open();
    EmptyState* empty = nullptr;
    StockItemViewDialog* dialog = openViewWithoutLots(screen, empty);
    ASSERT_TRUE(dialog && empty);
    EXPECT_EQ(empty->title(), u"Nenhum lote com saldo");
    EXPECT_EQ(empty->message(), u"A entrada cria o lote com validade e valor.");
    EXPECT_EQ(empty->iconName(), u"layers");
    // With no lots there is no table at all: lotsTable() returns null, and code that uses it must
    // allow for that.
    EXPECT_EQ(dialog->lotsTable(), nullptr);

    // The figures follow the width the window leaves the dialog.
    auto* metrics = dialog->findChild<StockItemMetricsRow*>("stockViewMetrics");
    ASSERT_TRUE(metrics);
    // The box's object name depends on the stock level, "stockViewEnough" or "stockViewLow". The
    // layout is the same subject for both, so either one is accepted.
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
    // Narrow, wide and narrow again: the figures have to stack, spread out and stack once more in
    // the same window, so both directions of the change are covered.
    for (const Case c : { Case { 520, true }, Case { 1366, false }, Case { 560, true } }) {
        SCOPED_TRACE(c.width);
        resizeWindow(c.width, 700);
        // The new width reaches the figures through the event loop, so the geometry is read only
        // after the mode has changed and the layouts have settled.
        ASSERT_TRUE(waitUntil([&] { return metrics->isStacked() == c.stacked; }));
        settleLayouts();
        const QRect quantity = quantityBox->geometry();
        const QRect total = box("stockViewTotal");
        if (c.stacked) {
            EXPECT_GE(total.top(), quantity.bottom()) << "one under another";
            const QList<QLabel*> figures = quantityBox->findChildren<QLabel*>("stockViewFigure");
            ASSERT_EQ(figures.size(), 3);
            // The labels' own positions are relative to their parents, so both are mapped to the
            // metrics row before they are compared.
            EXPECT_GT(figures[2]->mapTo(metrics, QPoint()).y(), figures[0]->mapTo(metrics, QPoint()).y())
                << "the maximum wraps to a second line";
        } else {
            EXPECT_EQ(total.top(), quantity.top()) << "side by side";
            EXPECT_EQ(total.height(), quantity.height());
            // Two pixels of play, as a width that does not divide evenly cannot give every box the
            // same share.
            EXPECT_NEAR(total.width(), quantity.width(), 2);
        }
    }

    // Read again without lots, the item gives way to the spinner until the answers arrive.
    dialog->load();
    // Checked right after load(), before the event loop runs again, so no answer can have arrived
    // yet and the spinner must already stand in for the empty state.
    EXPECT_NE(dialog->findChild<BusySpinner*>("stockViewLoading"), nullptr);
    EXPECT_EQ(dialog->findChild<EmptyState*>("stockViewNoLots"), nullptr);
    // The pointer is assigned anew because the reload took the earlier empty state away; the click
    // below must go to the new one.
    ASSERT_TRUE(waitUntil([&] { return (empty = dialog->findChild<EmptyState*>("stockViewNoLots")) != nullptr; }));
    EXPECT_EQ(dialog->findChild<BusySpinner*>("stockViewLoading"), nullptr);

    ASSERT_TRUE(click(empty, "Registrar entrada"));
    StockMovementDialog* movement = nullptr;
    // The dialogs in the braces are left out of the search.
    ASSERT_TRUE(waitUntil([&] { return (movement = visibleDialog<StockMovementDialog>({ dialog })) != nullptr; }));
    // The movement opens already set to an entry, the only kind that makes sense for an item
    // without stock.
    EXPECT_EQ(movement->state().fields().type, u"in");
}

// "Registrar entrada" pressed again while the entry's lots are read opens one movement dialog.
TEST_F(StockItemViewTest, ASecondEntryPressWhileTheLotsAreReadOpensOneMovement)
{
    using namespace std::chrono_literals;
    StockScreen* screen = open();
    EmptyState* empty = nullptr;
    StockItemViewDialog* dialog = openViewWithoutLots(screen, empty);
    ASSERT_TRUE(dialog && empty);
    const auto lotReads = [this] { return service().requestsTo("GET", "/v1/stock/items/si11/lots").size(); };
    // Opening the view has already read the lots, so the count starts from here and not from zero.
    const size_t read = lotReads();
    // The answer is held back for 200 ms, which keeps the read under way while the second press is
    // made. With an immediate answer the two presses might not overlap.
    service().injectFault("GET", "/v1/stock/items/si11/lots", { FakeFault::Kind::late, 200ms });
    ASSERT_TRUE(click(empty, "Registrar entrada"));
    ASSERT_TRUE(click(empty, "Registrar entrada"));
    StockMovementDialog* movement = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (movement = visibleDialog<StockMovementDialog>({ dialog })) != nullptr; }));
    // Exactly one more read: the second press did not start a read of its own.
    EXPECT_EQ(lotReads(), read + 1);
    // Leaving out the view and the movement just found, no further movement dialog may be visible.
    EXPECT_EQ(visibleDialog<StockMovementDialog>({ dialog, movement }), nullptr);
    movement->reject();
}

TEST(StockItemViewRules, ABatchListsItsComponentLotsScaledToItsKits)
{
    // Each line multiplies the quantity per kit by the number of kits. "0,5" is read with its
    // decimal comma, and 0.5 × 3 is written "1,5"; a missing quantity counts as 0. The batch
    // number is trimmed, a blank one or an unreadable date becomes a dash, and a missing name
    // becomes "Insumo".
    const struct
    {
        const char* what;
        QJsonValue components;
        QStringList lines;
    } cases[] = {
        { "two per kit in three kits",
            QJsonArray { QJsonObject {
                { "name", "Luva" }, { "quantity", 2 }, { "batch_number", " A1 " }, { "expiry_date", "2026-02-01" } } },
            { "6x Luva / lote A1 / val: 01/02/26" } },
        { "missing name, blank batch, no date",
            QJsonArray { QJsonObject { { "quantity", "0,5" }, { "batch_number", "  " }, { "expiry_date", "amanhã" } } },
            { "1,5x Insumo / lote — / val: —" } },
        { "entries that are no maps are skipped", QJsonArray { 7, "x", QJsonObject { { "name", "Gaze" } } },
            { "0x Gaze / lote — / val: —" } },
        { "an empty list", QJsonArray {}, {} },
        { "no list", QJsonValue(), {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The record's quantity of 3 is the number of kits that every case is scaled by.
        EXPECT_EQ(
            stockKitComponentLines(QJsonObject { { "quantity", 3 }, { "kit_components", c.components } }), c.lines);
    }

    ClinicClock clock;
    // Three hours behind UTC: 01:30 on 6 March is 22:30 on 5 March at the clinic, so the entry
    // must be dated the 5th.
    clock.setOffsetMinutes(-180);
    const QJsonObject old { { "batch_number", "L9" }, { "quantity", 0 }, { "total_in", 12 },
        { "created_at", "2026-03-06T01:30:00Z" }, { "supplier", "Dental Sul" }, { "brand", "" } };
    EXPECT_EQ(stockOldLotTitle(old), u"Lote L9");
    EXPECT_EQ(stockOldLotDetails(old, clock), u"Entrada: 05/03/2026 · Quantidade: 12 · Fornecedor: Dental Sul")
        << "the clinic's day; what entered, not the balance of 0";
    EXPECT_EQ(stockOldLotTitle(QJsonObject { { "batch_number", " " } }), u"Sem número de lote");
    // Parts without a value are left out along with their separators; the quantity alone is always
    // written, as 0 when nothing is known.
    EXPECT_EQ(stockOldLotDetails(QJsonObject {}, clock), u"Quantidade: 0");
}

// Below 600 px the lots become cards: a frozen one is faded with its actions off but keeps its expiry badge,
// a batch lists its components, and the star of another lot still works.
TEST_F(StockItemViewTest, NarrowWindowsShowTheLotsAsCards)
{
    // Turns lt2 into a batch. Its stored quantity is 9, which gives the "18x" expected on its
    // card.
    devService().store().update("stock_lots", "lt2",
        { { "kit_components",
            QJsonArray { QJsonObject { { "name", "Luva" }, { "quantity", 2 }, { "batch_number", "A1" } } } } });
    // A lot with a balance of 0 gets no card among the current lots. It is there for the old-lots
    // dialog at the end, which must show the 30 that entered.
    devService().store().create("stock_lots",
        { { "item_id", "si1" }, { "batch_number", "L2025009" }, { "quantity", 0 }, { "total_in", 30 },
            { "supplier", "Odonto Distribuidora" }, { "created_at", "2025-11-03T13:00:00Z" } });
    StockScreen* screen = open();
    StockItemViewDialog* dialog = openView(screen, "si1");
    ASSERT_NE(dialog, nullptr);
    // A request for one lot comes in while the view is open; the next load shows it.
    devService().store().update("stock_items", "si1",
        { { "pending_deletion",
            QJsonObject { { "id", "dr9" }, { "scope", "lots" }, { "lot_ids", QJsonArray { "lt1" } } } } });
    dialog->load();
    // Lots already shown stay on screen during a reload; the spinner replaces the content only
    // when there are none to keep.
    EXPECT_NE(dialog->lotsSection(), nullptr) << "a reload keeps the lots in sight";
    EXPECT_EQ(dialog->findChild<BusySpinner*>("stockViewLoading"), nullptr);
    resizeWindow(520, 700);
    StockLotsSection* section = nullptr;
    // The resize and the reload finish independently, so both are waited for: the cards must be
    // showing, and the item must already carry the request. Otherwise the frozen card could be
    // checked on the earlier record.
    ASSERT_TRUE(waitUntil([&] {
        section = dialog->lotsSection();
        return section && section->isCompact() && section->cards()->isVisible()
            && dialog->item().contains("pending_deletion");
    }));
    EXPECT_FALSE(section->table()->isVisible());
    const QList<AppSurfaceCard*> cards = section->cards()->findChildren<AppSurfaceCard*>("stockLotCard");
    ASSERT_EQ(cards.size(), 2);
    const auto iconButton = [](QWidget* card, const QString& tip) {
        for (AppIconButton* button : card->findChildren<AppIconButton*>())
            if (button->toolTip() == tip)
                return button;
        // Without the cast this return would have the type of nullptr, and the lambda's return
        // type could not be deduced from two different types.
        return static_cast<AppIconButton*>(nullptr);
    };
    AppSurfaceCard* frozen = cards[0];
    EXPECT_EQ(frozen->property("lotId").toString(), u"lt1");
    auto* fade = qobject_cast<QGraphicsOpacityEffect*>(frozen->graphicsEffect());
    ASSERT_NE(fade, nullptr);
    // The same 0.45 is checked on the table's rows further down: a frozen lot is faded equally in
    // both layouts.
    EXPECT_DOUBLE_EQ(fade->opacity(), 0.45);
    EXPECT_FALSE(frozen->findChildren<StockStatusBadge*>().isEmpty()) << "the badge stays";
    EXPECT_FALSE(iconButton(frozen, "Editar lote")->isEnabled());
    EXPECT_FALSE(iconButton(frozen, "Movimentar este lote")->isEnabled());
    EXPECT_EQ(iconButton(frozen, "Movimentar este lote")->iconName(), u"move_down");
    EXPECT_NE(iconButton(frozen, "Lote padrão das deduções automáticas."), nullptr) << "a frozen lot keeps its star";
    AppSurfaceCard* batch = cards[1];
    // A lot that is not frozen has no effect at all, rather than one at full opacity.
    EXPECT_EQ(batch->graphicsEffect(), nullptr);
    EXPECT_TRUE(shows(batch, "18x Luva / lote A1 / val: —")) << "2 per kit, 9 kits";
    EXPECT_TRUE(iconButton(batch, "Editar lote")->isEnabled());
    settleLayouts();
    grabToPng(dialog, QStringLiteral("stock_item_view_cards"));
    // The same lots laid out at their own height, as a dialog with room shows them.
    StockLotsSection alone({ .lots = section->table()->model()->records(), .frozen = { "lt1" }, .defaultId = "lt1" });
    // The width is set first and the posted events delivered, because the height the cards ask for
    // depends on the layout they take at 520 px. Only then is the size hint taken as the final
    // height.
    alone.resize(520, 100);
    QApplication::sendPostedEvents();
    alone.resize(520, alone.sizeHint().height());
    grabToPng(&alone, QStringLiteral("stock_item_lot_cards"));

    AppIconButton* star = iconButton(batch, "Tornar este o lote padrão");
    ASSERT_NE(star, nullptr);
    QTest::mouseClick(star, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !service().requestsTo("PUT", "/v1/stock/items/si1/lots/lt2").empty(); }));

    resizeWindow(1366, 768);
    ASSERT_TRUE(waitUntil([&] {
        section = dialog->lotsSection();
        return section && !section->isCompact() && section->table()->isVisible();
    }));
    EXPECT_TRUE(shows(section, "Conjunto — Lote L2026002"));
    EXPECT_DOUBLE_EQ(section->table()->model()->index(0, 0).data(JsonRecordModel::OpacityRole).toDouble(), 0.45);
    // The expected label is worked out from the lot's own expiry date, so the check holds on
    // whatever day the test is run.
    EXPECT_EQ(section->table()->model()->index(0, 0).data(JsonRecordModel::BadgeRole).value<DataBadge>().label,
        stockExpiryStatus(QJsonValue(dialog->lotsTable()->model()->record(0).value("expiry_date"))).label)
        << "frozen, yet its expiry is said";

    // The number in the button's text is the count of used-up lots, here the one created at the
    // start.
    ASSERT_TRUE(click(dialog, "Ver lotes antigos (1)"));
    AppFormDialog* old = nullptr;
    ASSERT_TRUE(
        waitUntil([&] { return (old = findNamed<AppFormDialog>(dialog, "stockOldLotsDialog")) && old->isVisible(); }));
    EXPECT_EQ(old->dialogTitle()->text(), u"Lotes antigos — Luva nitrílica M");
    // A dense list: the lot's name over its details, no table.
    EXPECT_EQ(old->findChild<DataTable*>(), nullptr);
    const auto titles = old->findChildren<QLabel*>("stockOldLotTitle");
    const auto details = old->findChildren<QLabel*>("stockOldLotDetails");
    ASSERT_EQ(titles.size(), 1);
    ASSERT_EQ(details.size(), 1);
    EXPECT_EQ(titles[0]->text(), u"Lote L2025009");
    EXPECT_EQ(details[0]->text(), u"Entrada: 03/11/2025 · Quantidade: 30 · Fornecedor: Odonto Distribuidora");
    old->reject();
}

// A default lot whose answer was lost may be set: told as unknown, and the view reads the item again.
TEST_F(StockItemViewTest, ADefaultLotWhoseAnswerWasLostIsToldAsUnknownAndTheViewReadsAgain)
{
    StockScreen* screen = open();
    StockItemViewDialog* dialog = openView(screen, "si2");
    ASSERT_NE(dialog, nullptr);
    resizeWindow(520, 700);
    StockLotsSection* section = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        section = dialog->lotsSection();
        return section && section->isCompact() && section->cards()->isVisible();
    }));
    AppIconButton* star = nullptr;
    // The tooltip singles out the star of a lot that is not the default; the mark on the default
    // lot has another text. The request awaited below shows that it belongs to lt4.
    for (AppIconButton* button : section->cards()->findChildren<AppIconButton*>())
        if (button->toolTip() == u"Tornar este o lote padrão")
            star = button;
    ASSERT_NE(star, nullptr);
    // Replaced only now, after the view has loaded, and before the star is pressed.
    service().replace("PUT", "/v1/stock/items/si2/lots/lt4", FakeAnswer::dropped());
    const size_t reads = service().requestsTo("GET", "/v1/stock/items/si2").size();
    doubleClickAt(star, star->rect().center());
    ASSERT_TRUE(waitUntil([&] { return told(*dialog, ErrorTexts::unconfirmedSave); }));
    // With the answer lost nobody can say that the change failed, so the wording for a refusal
    // must not appear.
    EXPECT_FALSE(told(*dialog, QStringLiteral("Erro ao marcar lote padrão"))) << "no refusal was heard";
    EXPECT_EQ(service().requestsTo("PUT", "/v1/stock/items/si2/lots/lt4").size(), 1u) << "a double click sent twice";
    EXPECT_TRUE(waitUntil([&] { return service().requestsTo("GET", "/v1/stock/items/si2").size() > reads; }));
}

// The quantity box is drawn in the danger tint at or below the minimum and in the success tint otherwise; the
// title carries the inventory icon when the item has no photo, and a photo takes the header's left.
TEST_F(StockItemViewTest, LowStockIsDrawnAndThePhotoOrIconHeadsTheView)
{
    StockScreen* screen = open();
    const auto view = [&](const char* id) {
        StockItemViewDialog* dialog = nullptr;
        EXPECT_TRUE(clickRowAction(screen, QString::fromLatin1(id), "view"));
        // EXPECT is used because this lambda returns a value; the dialog may therefore come back
        // null, and each caller asserts it.
        EXPECT_TRUE(waitUntil([&] {
            dialog = visibleDialog<StockItemViewDialog>();
            return dialog && dialog->findChild<StockItemMetricsRow*>(QStringLiteral("stockViewMetrics"));
        }));
        settleLayouts();
        return dialog;
    };
    const auto quantityTint = [](StockItemViewDialog* dialog) {
        auto* box = dialog->findChild<QWidget*>(QStringLiteral("stockViewLow"));
        if (!box)
            box = dialog->findChild<QWidget*>(QStringLiteral("stockViewEnough"));
        // Laid out first: a busy machine may show the dialog a turn before the box has its height.
        EXPECT_TRUE(waitUntil([box] { return box->height() > 24; })) << box->height();
        const QImage drawn = box->grab().toImage();
        // Sampled 12 px in from the bottom right corner, clear of the border. The wait for more
        // than 24 px of height guarantees that the point is also more than 12 px below the top.
        return QColor(drawn.pixel(drawn.width() - 12, drawn.height() - 12));
    };
    // si11: 0 of a minimum of 20.
    StockItemViewDialog* low = view("si11");
    ASSERT_TRUE(low);
    ASSERT_TRUE(low->findChild<QWidget*>(QStringLiteral("stockViewLow")));
    const QColor lowTint = quantityTint(low);
    // Only the balance of red and green is compared, so the check does not depend on the exact
    // shade of the tint.
    EXPECT_GT(lowTint.red(), lowTint.green()) << lowTint.name().toStdString();
    EXPECT_EQ(low->findChild<QWidget*>(QStringLiteral("stockViewPhoto")), nullptr) << "no photo: the icon";
    // The link comes with the item's suppliers, which a busy machine may bring a turn later.
    EXPECT_TRUE(waitUntil([low] { return shows(low, "Fornecedores"); }))
        << "the supplier link is labelled like the other facts";
    grabDialogToPng(low, QStringLiteral("stock_item_view_low"));
    // Closed before the next item is opened, or the search for a visible view could return this
    // one.
    closeTopLevelsBut(&window());

    // si1 with a photo: its picture heads the view.
    QJsonObject withPhoto = waitForTask(api().stock().getStockItem(QStringLiteral("si1")));
    // The address points at the fake service itself, so the picture is requested from there.
    withPhoto.insert("photo_url", QString(service().origin().toString() + QStringLiteral("/files/luva.png")));
    // Only the read of this one item is replaced, and the rest of the record is as the service
    // gave it, so the photo is the one thing that differs.
    service().replace("GET", "/v1/stock/items/si1", FakeAnswer::json(QJsonObject { { "item", withPhoto } }));
    StockItemViewDialog* enough = view("si1");
    ASSERT_TRUE(enough);
    ASSERT_TRUE(enough->findChild<QWidget*>(QStringLiteral("stockViewEnough")));
    const QColor enoughTint = quantityTint(enough);
    EXPECT_GT(enoughTint.green(), enoughTint.red()) << enoughTint.name().toStdString();
    // The photo is waited for, since it may come after the figures that the helper above waits
    // for.
    EXPECT_TRUE(
        waitUntil([enough] { return enough->findChild<QWidget*>(QStringLiteral("stockViewPhoto")) != nullptr; }));
}
