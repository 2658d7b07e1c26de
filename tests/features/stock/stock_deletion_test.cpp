// Asking to delete a stock item, some of its lots or a kit, as a manager does it from the stock table.

#include "core/diagnostics/error_message.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/navigation/app_tab_bar.h"
#include "features/stock/models/stock_deletion.h"
#include "features/stock/stock_money.h"
#include "features/stock/widgets/stock_delete_dialog.h"

#include "screenshot.h"
#include "stock_screen_fixture.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QJsonArray>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTabBar>

#include <chrono>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Follows a deletion from the texts it shows to the request it sends. The text functions are
// checked on literal JSON; the screen tests press a row's delete action, fill in the
// StockDeleteDialog and compare the body the fake service recorded with the expected one.
// openDeletion gets from the row to the dialog, and sent reads back the requests for one item. A
// route is replaced or delayed before the press that uses it, and tests that watch for a reload
// count the item requests before confirming, because a reload shows as one more.
class StockDeletionTest : public StockScreenTest
{
protected:
    StockDeleteDialog* openDeletion(StockScreen* screen, const QString& id)
    {
        EXPECT_TRUE(clickRowAction(screen, id, "delete"));
        StockDeleteDialog* dialog = nullptr;
        // The dialog comes some time after the press, so it is polled for. A failed EXPECT does
        // not stop the test and the result may be null, which is why callers assert on it before
        // using it.
        EXPECT_TRUE(waitUntil([&] { return (dialog = visibleDialog<StockDeleteDialog>()) != nullptr; }));
        return dialog;
    }

    std::vector<RecordedRequest> sent(const QString& id)
    {
        // The id is part of the path, so requests for other items are not counted. Each call asks
        // the service again, which lets a wait loop poll it, and back() is the latest request.
        return service().requestsTo("POST", "/v1/stock/items/" + id + "/deletion-requests");
    }
};

} // namespace

TEST(StockDeletionTexts, TheNoticeNamesWhoDecides)
{
    // The shared ending starts after the verb, because the verb changes with the number of
    // approvers: "abre" for one, "abrem" for several.
    const QString tail = QStringLiteral(" este item para aprovar ou negar; até lá, o item fica congelado.");
    // An executed deletion gives the short text even when approvers are named. A blank name and
    // the number 3 are both passed over, which leaves no approver and brings in the general
    // wording. Three names are joined by a comma and then "e", with plural verbs.
    const struct
    {
        QJsonObject answer;
        QString text;
    } cases[] {
        { { { "executed", true }, { "approvers", QJsonArray { "Gerência" } } }, "Exclusão realizada." },
        { { { "approvers", QJsonArray { " ", 3 } } },
            "Quem tem permissão para excluir recebeu a solicitação no sininho. Quem tem permissão para excluir abre"
                + tail },
        { { { "approvers", QJsonArray { "Gerência" } } },
            "Gerência recebeu a solicitação no sininho. Gerência abre" + tail },
        { { { "approvers", QJsonArray { "Recepção", "Gerência", "Financeiro" } } },
            "Recepção, Gerência e Financeiro receberam a solicitação no sininho. Recepção, Gerência e Financeiro abrem"
                + tail },
    };
    for (const auto& c : cases)
        EXPECT_EQ(stockDeletionResultMessage(c.answer), c.text);
}

TEST(StockDeletionTexts, AKitSummaryListsSixComponentsAndTheLotLineItsParts)
{
    JsonList components;
    for (int i = 1; i <= 8; ++i)
        components.append(
            QJsonObject { { "quantity", 2 }, { "component", QJsonObject { { "name", QString("C%1").arg(i) } } } });
    // The second argument multiplies each quantity: 2 per kit times 3 kits gives 6.
    EXPECT_EQ(stockKitContentSummary(components.mid(0, 1), 3), u"C1 +6 un");
    // With eight components, C1 to C6 are listed and C7 and C8 shrink to the closing dots.
    EXPECT_TRUE(stockKitContentSummary(components, 1).endsWith(u"C6 +2 un · ..."));
    // A blank batch number counts as none, a quantity given as text keeps its decimal comma, and
    // an expiry that is no date is shown as it came.
    EXPECT_EQ(
        stockLotLine(QJsonObject { { "batch_number", " " }, { "quantity", "1,5" }, { "expiry_date", "breve" } }, "cx"),
        u"Sem número de lote · 1,5 cx · Val: breve");
    // The expected cost is built with formatStockUnitCost, so this case checks the order and
    // separators of the parts and leaves the money format to that function.
    EXPECT_EQ(stockLotLine(QJsonObject { { "batch_number", "L1" }, { "quantity", 2 }, { "expiry_date", "2027-01-31" },
                               { "brand", "Marca" }, { "unit_cost", 1.5 } },
                  "un"),
        QStringLiteral("Lote L1 · 2 un · Val: 31/01/2027 · Marca · ") + formatStockUnitCost(1.5));
}

TEST_F(StockDeletionTest, WhenTheLotsCannotBeReadTheDialogDoesNotOpenAndTheNoticeOffersARetry)
{
    StockScreen* screen = open();
    // A failed read must not pass for an item without lots, or the user could confirm the deletion
    // of the whole item without having seen its lots.
    service().replace("GET", "/v1/stock/items/si1/lots", FakeAnswer::json(QJsonObject {}, 500));
    ASSERT_TRUE(clickRowAction(screen, "si1", "delete"));
    ASSERT_TRUE(waitUntil([&] { return !notices().isEmpty(); }));
    EXPECT_EQ(notices().back(), u"Não foi possível carregar os lotes do item para a exclusão.");
    EXPECT_EQ(visibleDialog<StockDeleteDialog>(), nullptr);
    EXPECT_TRUE(sent("si1").empty()) << "never the whole item by mistake";
}

// "Excluir" pressed again while the first press still reads the lots opens one dialog, not two stacked.
TEST_F(StockDeletionTest, ASecondPressWhileTheLotsAreReadOpensOneDialog)
{
    using namespace std::chrono_literals;
    StockScreen* screen = open();
    // The delay keeps the first read open long enough for the second press to fall inside it.
    service().injectFault("GET", "/v1/stock/items/si1/lots", { FakeFault::Kind::late, 200ms });
    ASSERT_TRUE(clickRowAction(screen, "si1", "delete"));
    ASSERT_TRUE(clickRowAction(screen, "si1", "delete"));
    ASSERT_TRUE(waitUntil([] { return visibleDialog<StockDeleteDialog>() != nullptr; }));
    StockDeleteDialog* first = visibleDialog<StockDeleteDialog>();
    // One read shows that the second press was dropped before it reached the service, not merely
    // that its dialog was held back.
    EXPECT_EQ(service().requestsTo("GET", "/v1/stock/items/si1/lots").size(), 1u);
    // The first dialog is passed as an exclusion, so a result here would be a second one behind
    // it.
    EXPECT_EQ(visibleDialog<StockDeleteDialog>({ first }), nullptr);
    first->reject();
}

TEST_F(StockDeletionTest, AKitWhoseComponentsCannotBeReadIsNotOfferedForDeletion)
{
    StockScreen* screen = open();
    // Tabs are not widgets of their own, so the click goes to the middle of the second tab's
    // rectangle in the tab bar.
    QTest::mouseClick(screen->findChild<AppTabBar*>("stockTabs")->tabBar(), Qt::LeftButton, {},
        screen->findChild<AppTabBar*>("stockTabs")->tabBar()->tabRect(1).center());
    // The 2 counts loads of the item list: one from opening the screen and one from switching the
    // tab.
    ASSERT_TRUE(settled(screen, 2));
    // For a kit it is the component list that must be readable first; the failure ends in a notice
    // and no dialog.
    service().replace("GET", "/v1/stock/items/si12/kit-components", FakeAnswer::json(QJsonObject {}, 500));
    ASSERT_TRUE(clickRowAction(screen, "si12", "delete"));
    ASSERT_TRUE(waitUntil([&] { return !notices().isEmpty(); }));
    EXPECT_EQ(visibleDialog<StockDeleteDialog>(), nullptr);
}

TEST_F(StockDeletionTest, ChosenLotsGoWithTheTrimmedReasonAndTheOwnerDeletesAtOnce)
{
    StockScreen* screen = open();
    StockDeleteDialog* dialog = openDeletion(screen, "si1");
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->wholeItemBox()->isChecked()) << "the item has lots with stock";
    EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("stockDeleteTotal"))->font().weight(), QFont::DemiBold);
    // The reason's area starts at two lines and grows to four with what is typed.
    const int empty = dialog->reasonField()->height();
    dialog->reasonField()->setPlainText(QStringLiteral("um\ndois\ntrês\nquatro\ncinco"));
    // The new height is there once the layouts have run, so it is measured after this call. Five
    // lines are typed, more than the empty field shows.
    settleLayouts();
    EXPECT_GT(dialog->reasonField()->height(), empty);
    dialog->reasonField()->clear();
    settleLayouts();
    grabToPng(dialog, QStringLiteral("stock_delete_dialog"));
    ASSERT_TRUE(click(dialog, "Excluir"));
    // Neither a lot nor a reason is given at this point, and the message about the lots is the one
    // awaited. It may appear on the dialog or among the window's notices, so both are searched.
    EXPECT_TRUE(waitUntil([&] {
        return noticesOn(*dialog).contains("Marque os lotes que quer excluir ou o item inteiro.")
            || notices().contains("Marque os lotes que quer excluir ou o item inteiro.");
    }));
    dialog->lotBox("lt1")->click();
    dialog->lotBox("lt2")->click();
    // The first click ticks the whole item and clears both lots; the second unticks it again and
    // does not bring them back. Nothing is chosen after the pair, so the click on lt2 that follows
    // makes it the single lot in the request.
    dialog->wholeItemBox()->click();
    dialog->wholeItemBox()->click();
    EXPECT_FALSE(dialog->lotBox("lt1")->isChecked()) << "the whole item cleared the lots";
    dialog->lotBox("lt2")->click();
    // Three blanks count as no reason: the error goes to the reason's frame and no request leaves.
    dialog->reasonField()->setPlainText(QStringLiteral("   "));
    ASSERT_TRUE(click(dialog, "Excluir"));
    EXPECT_EQ(dialog->reasonFrame()->errorText(), u"Informe o motivo da exclusão.");
    EXPECT_TRUE(sent("si1").empty());
    dialog->reasonField()->setPlainText(QStringLiteral("  lote avariado "));
    const size_t loads = itemRequests().size();
    ASSERT_TRUE(click(dialog, "Excluir"));
    ASSERT_TRUE(waitUntil([&] { return !sent("si1").empty(); }));
    // The objects are compared whole, so an extra key would fail too. The blanks around "  lote
    // avariado " are gone, and lt1 is not listed although it was ticked earlier.
    EXPECT_EQ(sent("si1").back().json().toObject(),
        (QJsonObject { { "lot_ids", QJsonArray { "lt2" } }, { "reason", "lote avariado" } }));
    ASSERT_TRUE(waitUntil([&] { return notices().contains("Exclusão realizada."); }));
    ASSERT_TRUE(settled(screen, loads + 1));
    // The notice alone does not prove which lot went, so the store is read: lt2 is gone and lt1
    // remains.
    EXPECT_FALSE(devService().store().find("stock_lots", "lt2").has_value());
    EXPECT_TRUE(devService().store().find("stock_lots", "lt1").has_value());
}

TEST_F(StockDeletionTest, AnAssembledKitAsksWhatBecomesOfItsContentOnlyForTheWholeKit)
{
    // The user gets read and write but no right to delete, and this is set before the screen opens
    // so that the dialog words its button for it.
    changeUser(QJsonObject { { "permissions", QJsonArray { "stock.read", "stock.write" } } });
    // A kit is told by is_kit, whatever unit it is counted in.
    devService().store().update("stock_items", "si12", { { "unit", "conjunto" } });
    StockScreen* screen = open();
    QTest::mouseClick(screen->findChild<AppTabBar*>("stockTabs")->tabBar(), Qt::LeftButton, {},
        screen->findChild<AppTabBar*>("stockTabs")->tabBar()->tabRect(1).center());
    ASSERT_TRUE(settled(screen, 2));
    StockDeleteDialog* dialog = openDeletion(screen, "si12");
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->wholeItemBox()->isChecked());
    // The question about the content is waited for, since it need not be there as soon as the
    // dialog is visible.
    ASSERT_TRUE(waitUntil([&] { return button(dialog, "Excluir os insumos junto com o kit") != nullptr; }));
    // One kit is being deleted, so the quantities are those of a single kit: 2 of each component.
    EXPECT_TRUE(shows(dialog, "Resina composta A2 +2 un · Ácido fosfórico 37% +2 un · Adesivo universal +2 un"));
    EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("stockDeleteKitHeading"))->font().weight(), QFont::DemiBold);
    settleLayouts();
    grabToPng(dialog, QStringLiteral("stock_delete_kit"));
    button(dialog, "Excluir os insumos junto com o kit")->click();
    dialog->reasonField()->setPlainText(QStringLiteral("Kit descontinuado"));
    ASSERT_TRUE(click(dialog, "Solicitar exclusão")) << "without the right it is a request";
    ASSERT_TRUE(waitUntil([&] { return !sent("si12").empty(); }));
    // The whole kit is told by the absence of lot_ids; kit_content carries the answer to the
    // question about its components.
    EXPECT_EQ(sent("si12").back().json().toObject(),
        (QJsonObject { { "kit_content", "discard" }, { "reason", "Kit descontinuado" } }));
    // The service still decides: the demo owner's session deletes at once.
    ASSERT_TRUE(waitUntil([&] { return notices().contains("Exclusão realizada."); }));
}

TEST_F(StockDeletionTest, ARefusedRequestIsToldAndThePageStaysAsItWas)
{
    StockScreen* screen = open();
    // The {id} pattern refuses the request for whichever item is chosen. The message in the answer
    // ends up behind the app's own prefix in the notice.
    service().replace("POST", "/v1/stock/items/{id}/deletion-requests",
        FakeAnswer::json(QJsonObject { { "message", "Item em uso." } }, 422));
    StockDeleteDialog* dialog = openDeletion(screen, "si14");
    ASSERT_NE(dialog, nullptr);
    // No lot is ticked for this item; the reason is all the dialog still needs before it sends.
    dialog->reasonField()->setPlainText(QStringLiteral("quebrado"));
    const size_t loads = itemRequests().size();
    ASSERT_TRUE(click(dialog, "Excluir"));
    ASSERT_TRUE(waitUntil([&] { return !notices().isEmpty(); }));
    EXPECT_EQ(notices().back(), u"Erro ao solicitar exclusão: Item em uso.");
    // A reload would leave with the notice; nothing shows that none left.
    QTest::qWait(50);
    EXPECT_EQ(itemRequests().size(), loads);
}

// The request is sent from the open dialog: it stays locked while it travels and keeps the choices when
// refused, so a second click never asks twice and nothing typed is lost.
TEST_F(StockDeletionTest, TheDialogClosesOnlyOnceTheRequestIsTakenAndARefusalKeepsTheChoices)
{
    using namespace std::chrono_literals;
    StockScreen* screen = open();
    // Three seconds leave time to look at the locked dialog and click again before the answer
    // comes.
    service().injectFault("POST", "/v1/stock/items/si1/deletion-requests", { FakeFault::Kind::late, 3000ms });
    // The dialog may be destroyed once it closes, and a QPointer then turns null where a plain
    // pointer would dangle. The confirm button is held the same way.
    QPointer<StockDeleteDialog> dialog = openDeletion(screen, "si1");
    ASSERT_TRUE(dialog);
    dialog->lotBox("lt2")->click();
    dialog->reasonField()->setPlainText(QStringLiteral("lote avariado"));
    const QPointer<QAbstractButton> confirm = button(dialog, "Excluir");
    ASSERT_TRUE(confirm);
    confirm->click();
    // The service records the request on arrival while its answer is still held back, so from here
    // the dialog is known to be waiting.
    ASSERT_TRUE(waitUntil([&] { return !sent("si1").empty(); }));
    ASSERT_TRUE(dialog && dialog->isVisible()) << "closed before the request was taken";
    EXPECT_FALSE(dialog->reasonField()->isEnabled());
    // click() does nothing on a disabled button; the count of one request at the end shows that
    // this press sent none.
    if (confirm)
        confirm->click();
    ASSERT_TRUE(waitUntil([&] { return notices().contains("Exclusão realizada."); }));
    EXPECT_TRUE(waitUntil([&] { return !dialog || !dialog->isVisible(); }));
    EXPECT_EQ(sent("si1").size(), 1u);

    service().replace("POST", "/v1/stock/items/{id}/deletion-requests",
        FakeAnswer::json(QJsonObject { { "message", "Item em uso." } }, 422));
    dialog = openDeletion(screen, "si1");
    ASSERT_TRUE(dialog);
    // The first half deleted lt2, so the refused attempt has to use lt1.
    dialog->lotBox("lt1")->click();
    dialog->reasonField()->setPlainText(QStringLiteral("vencido"));
    ASSERT_TRUE(click(dialog, "Excluir"));
    ASSERT_TRUE(waitUntil([&] { return notices().contains("Erro ao solicitar exclusão: Item em uso."); }));
    ASSERT_TRUE(dialog && dialog->isVisible()) << "the refusal closed the dialog";
    EXPECT_EQ(dialog->reasonField()->toPlainText(), u"vencido");
    EXPECT_TRUE(dialog->lotBox("lt1")->isChecked());
    EXPECT_TRUE(dialog->reasonField()->isEnabled());
}

// A request whose answer was lost may have been taken: it is told as unknown, sent again under its key, and
// the page reads the item again even when the dialog is then left.
TEST_F(StockDeletionTest, ARequestWhoseAnswerWasLostIsToldAsUnknownAndThePageReadsTheItemAgain)
{
    StockScreen* screen = open();
    // The connection ends without an answer, so the dialog cannot tell whether the deletion was
    // carried out.
    service().replace("POST", "/v1/stock/items/{id}/deletion-requests", FakeAnswer::dropped());
    StockDeleteDialog* dialog = openDeletion(screen, "si14");
    ASSERT_NE(dialog, nullptr);
    dialog->reasonField()->setPlainText(QStringLiteral("quebrado"));
    const size_t loads = itemRequests().size();
    ASSERT_TRUE(click(dialog, "Excluir"));
    ASSERT_TRUE(waitUntil([&] { return told(*dialog, ErrorTexts::unconfirmedSave); }));
    EXPECT_FALSE(told(*dialog, QStringLiteral("Erro ao solicitar exclusão"))) << "no refusal was heard";
    // The dialog has to unlock with its reason kept, otherwise the user could not send the same
    // request again.
    ASSERT_TRUE(pressable(dialog, "Excluir"));
    EXPECT_EQ(dialog->reasonField()->toPlainText(), u"quebrado");
    ASSERT_TRUE(click(dialog, "Excluir"));
    ASSERT_TRUE(waitUntil([&] { return sent("si14").size() == 2u; }));
    // The equal key lets the service recognise the second send as the same request instead of a
    // new deletion.
    EXPECT_EQ(sent("si14").at(0).header("Idempotency-Key"), sent("si14").at(1).header("Idempotency-Key"));
    ASSERT_TRUE(pressable(dialog, "Cancelar"));
    ASSERT_TRUE(click(dialog, "Cancelar"));
    ASSERT_TRUE(waitUntil([] { return visibleDialog<StockDeleteDialog>() == nullptr; }));
    // The count was taken before the first send. Even a cancelled dialog must cause one more load,
    // because the item may already be gone.
    ASSERT_TRUE(settled(screen, loads + 1)) << "the page reads what the service holds";
}
