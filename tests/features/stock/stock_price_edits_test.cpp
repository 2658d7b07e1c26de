// Editing a sale price and a unit cost from the stock table, as a manager does it.

#include "core/diagnostics/error_message.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/fields/app_field_frame.h"
#include "features/stock/widgets/stock_cost_dialog.h"
#include "features/stock/widgets/stock_item_form_parts.h"
#include "features/stock/widgets/stock_sale_price_dialog.h"

#include "screenshot.h"
#include "stock_screen_fixture.h"

#include <QJsonArray>
#include <QLineEdit>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Drives the stock screen against a fake service: a click on a table cell opens the price or cost
// dialog, a value is typed, and saving sends a PUT that the test reads back from the recorded
// requests. A successful save closes the dialog, shows a notice and makes the page load its items
// again, while a failed one keeps the dialog and its text. Dialogs, requests and reloads arrive
// through the event loop, so the steps wait for them before going on. The helpers return null when
// a dialog does not appear, which callers check before using it.
class StockPriceEditsTest : public StockScreenTest
{
protected:
    StockSalePriceDialog* openSalePrice(StockScreen* screen, const QString& id)
    {
        clickCell(screen, id, "sale_price");
        StockSalePriceDialog* dialog = nullptr;
        // The condition stores the dialog it finds, so the pointer is ready once the wait ends.
        // The check is EXPECT because fatal assertions of GoogleTest need a function returning
        // void; on a timeout null goes back and the caller's ASSERT_NE stops the test.
        EXPECT_TRUE(waitUntil([&] { return (dialog = visibleDialog<StockSalePriceDialog>()) != nullptr; }));
        return dialog;
    }

    // The dialog can be visible before its cost fields exist, because lot costs are loaded from
    // the service. Callers of this helper wait for the field they need, or use openLoadedCost.
    StockCostDialog* openCost(StockScreen* screen, const QString& id)
    {
        clickCell(screen, id, "unit_cost");
        StockCostDialog* dialog = nullptr;
        EXPECT_TRUE(waitUntil([&] { return (dialog = visibleDialog<StockCostDialog>()) != nullptr; }));
        return dialog;
    }

    // The cost dialog once the field of `row` (a lot, or the item) is shown.
    StockCostDialog* openLoadedCost(StockScreen* screen, const QString& id, const QString& row)
    {
        StockCostDialog* dialog = openCost(screen, id);
        // The null check comes first, so a dialog that did not open is reported as a missing field
        // instead of being dereferenced by the wait.
        const bool loaded = dialog && waitUntil([&] { return dialog->costField(row) != nullptr; });
        EXPECT_TRUE(loaded) << "no cost field " << row.toStdString();
        return loaded ? dialog : nullptr;
    }

    // The list covers the whole test so far, in the order sent: back() is the latest request, and
    // counts add up across dialogs opened one after another.
    std::vector<RecordedRequest> puts(const QString& path) { return service().requestsTo("PUT", path); }
};

} // namespace

// Digits typed fill the field from the cents up, so 1250 is R$ 12,50 and goes out as 12.5. An
// empty field goes out as JSON null, which removes the price; a zero would be a price of its own.
TEST_F(StockPriceEditsTest, TheSalePriceSavesWhatWasTypedAndOnlyAnEmptyFieldRemovesIt)
{
    struct Case
    {
        const char* typed;
        QJsonValue sent;
        const char* notice;
    };
    const Case cases[] {
        // Typed as cents, as every money field.
        { "123456", 1234.56, "Valor de venda atualizado" },
        { "123400", 1234, "Valor de venda atualizado" },
        { "1250", 12.5, "Valor de venda atualizado" },
        { "", QJsonValue::Null, "Valor de venda removido" },
    };
    StockScreen* screen = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Taken before the save, so that loads + 1 below stands for the reload this pass causes
        // and not one from an earlier pass.
        const size_t loads = itemRequests().size();
        StockSalePriceDialog* dialog = openSalePrice(screen, "si3");
        ASSERT_NE(dialog, nullptr);
        retype(dialog->priceField(), QString::fromUtf8(c.typed));
        ASSERT_TRUE(click(dialog, "Salvar"));
        ASSERT_TRUE(waitUntil([&] { return visibleDialog<StockSalePriceDialog>() == nullptr; }));
        // The whole body is compared, so a save that also sent other fields of the item would fail
        // here.
        EXPECT_EQ(puts("/v1/stock/items/si3").back().json().toObject(), (QJsonObject { { "sale_price", c.sent } }));
        EXPECT_TRUE(notices().contains(QString::fromUtf8(c.notice)));
        // The next pass clicks in the same table, so the reload has to finish first.
        ASSERT_TRUE(settled(screen, loads + 1)) << "the page reloads after a save";
    }
}

TEST_F(StockPriceEditsTest, ATextThatIsNoAmountOrAFailedSaveKeepsTheDialogOpen)
{
    StockScreen* screen = open();
    StockSalePriceDialog* dialog = openSalePrice(screen, "si1");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->priceField()->text(), QString::fromUtf8("R$\u00a059,22"));
    // The money field takes only an amount: dots and commas typed are no decimals of their own.
    retype(dialog->priceField(), QStringLiteral("1.2.3"));
    EXPECT_EQ(dialog->priceField()->text(), QString::fromUtf8("R$\u00a01,23"));
    // Typing alone sends nothing; a request leaves when the dialog is saved.
    EXPECT_TRUE(puts("/v1/stock/items/si1").empty());

    service().replace("PUT", "/v1/stock/items/{id}", FakeAnswer::json(QJsonObject { { "message", "Erro" } }, 500));
    retype(dialog->priceField(), QStringLiteral("6000"));
    // Return in the field saves just as the button does.
    QTest::keyClick(dialog->priceField(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return !puts("/v1/stock/items/si1").empty(); }));
    // The failure may be told on the dialog or on the page behind it, and the test accepts either
    // place.
    ASSERT_TRUE(waitUntil([&] { return !noticesOn(*dialog).isEmpty() || !notices().isEmpty(); }));
    const QStringList told = noticesOn(*dialog) + notices();
    EXPECT_TRUE(told.contains(u"Não foi possível salvar o valor de venda")) << told.join(u'|').toStdString();
    EXPECT_TRUE(dialog->isVisible());
    // 6000 typed is R$ 60,00, and it stays after the refusal, so the user can save again without
    // typing it anew.
    EXPECT_EQ(dialog->priceField()->text(), QString::fromUtf8("R$\u00a060,00"));
}

// A price whose answer was lost may be stored: told as unknown, sent again under its key, and the page reads
// the item again even when the dialog is then left.
TEST_F(StockPriceEditsTest, ASalePriceWhoseAnswerWasLostIsToldAsUnknownAndThePageReadsTheItemAgain)
{
    StockScreen* screen = open();
    // Counted before the dialog opens, so that the reload awaited at the end is one caused by this
    // edit.
    const size_t loads = itemRequests().size();
    StockSalePriceDialog* dialog = openSalePrice(screen, "si1");
    ASSERT_NE(dialog, nullptr);
    // A dropped answer differs from an error 500: the request is recorded as sent, but the dialog
    // learns nothing about its fate. It must therefore claim neither success nor refusal.
    service().replace("PUT", "/v1/stock/items/{id}", FakeAnswer::dropped());
    retype(dialog->priceField(), QStringLiteral("6000"));
    ASSERT_TRUE(click(dialog, "Salvar"));
    ASSERT_TRUE(waitUntil([&] { return told(*dialog, ErrorTexts::unconfirmedSave); }));
    EXPECT_FALSE(told(*dialog, QStringLiteral("Não foi possível salvar o valor de venda"))) << "no refusal was heard";
    ASSERT_TRUE(pressable(dialog, "Salvar"));
    EXPECT_EQ(dialog->priceField()->text(), QString::fromUtf8("R$\u00a060,00")) << "what was typed stays";
    ASSERT_TRUE(click(dialog, "Salvar"));
    // The dropped answer is still in place, so the second attempt ends without a result too. This
    // wait proves that it left, and its headers can then be compared.
    ASSERT_TRUE(waitUntil([&] { return puts("/v1/stock/items/si1").size() == 2u; }));
    const auto sent = puts("/v1/stock/items/si1");
    // An equal key lets the service recognise the second request as a repeat of the first instead
    // of a new edit.
    EXPECT_EQ(sent.at(0).header("Idempotency-Key"), sent.at(1).header("Idempotency-Key"));
    // The second save has to end before the dialog can be left, so the button is checked before it
    // is clicked.
    ASSERT_TRUE(pressable(dialog, "Cancelar"));
    ASSERT_TRUE(click(dialog, "Cancelar"));
    ASSERT_TRUE(waitUntil([] { return visibleDialog<StockSalePriceDialog>() == nullptr; }));
    // Neither save was confirmed, yet leaving the dialog still brings a reload, because the stored
    // price may have changed.
    ASSERT_TRUE(settled(screen, loads + 1)) << "the page reads what the service holds";
}

TEST_F(StockPriceEditsTest, TheCostDialogSendsOnlyTheLotsThatChanged)
{
    StockScreen* screen = open();
    const size_t loads = itemRequests().size();
    // Waiting for lt2 also gives the loaded state that the checks on both lots need.
    StockCostDialog* dialog = openLoadedCost(screen, "si1", "lt2");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->costField("lt1")->text(), QString::fromUtf8("R$\u00a032,90"));
    // A field that counts in cents cannot hold 33,125 without losing a digit, so this cost appears
    // as a plain number without the currency mark.
    EXPECT_EQ(dialog->costField("lt2")->text(), u"33,125") << "a cost of three decimals shows whole";
    settleLayouts();
    grabToPng(dialog, QStringLiteral("stock_cost_dialog"));
    // Retyping the same amount counts as no change: the comparison is on the value, not on whether
    // the field was touched. 3290 reads as R$ 32,90 again, so lt1 is left out of the save.
    retype(dialog->costField("lt1"), QStringLiteral("3290"));
    retype(dialog->costField("lt2"), QString());
    ASSERT_TRUE(click(dialog, "Salvar"));
    ASSERT_TRUE(waitUntil([&] { return visibleDialog<StockCostDialog>() == nullptr; }));
    EXPECT_TRUE(puts("/v1/stock/items/si1/lots/lt1").empty()) << "R$ 32,90 is the cost it had";
    // Fatal, because calling back() on an empty list in the next check would be undefined
    // behaviour.
    ASSERT_EQ(puts("/v1/stock/items/si1/lots/lt2").size(), 1u);
    EXPECT_EQ(puts("/v1/stock/items/si1/lots/lt2").back().json().toObject(),
        (QJsonObject { { "unit_cost", QJsonValue::Null } }));
    EXPECT_TRUE(notices().contains("Custo atualizado"));
    ASSERT_TRUE(settled(screen, loads + 1));

    // Opened again and saved untouched: the dialog closes as after a normal save, but with nothing
    // sent there is nothing for the page to read again.
    dialog = openCost(screen, "si1");
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(waitUntil([&] { return dialog->costField("lt1") != nullptr; }));
    ASSERT_TRUE(click(dialog, "Salvar"));
    ASSERT_TRUE(waitUntil([&] { return visibleDialog<StockCostDialog>() == nullptr; }));
    EXPECT_EQ(service().requestsTo("PUT", "/v1/stock/items/si1/lots/lt1").size(), 0u) << "no change, nothing sent";
    // A reload would leave as the dialog closes; nothing shows that none left.
    QTest::qWait(50);
    EXPECT_EQ(itemRequests().size(), loads + 1) << "and no reload";

    // A cost that reads as no amount is refused under its field.
    dialog = openCost(screen, "si1");
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(waitUntil([&] { return dialog->costField("lt2") != nullptr; }));
    // setText puts the text in whole, so the field holds both commas when Salvar checks it.
    dialog->costField("lt2")->setText(QStringLiteral("1,2,3"));
    ASSERT_TRUE(click(dialog, "Salvar"));
    // The error is read right after the click without a wait, since the amount is checked before a
    // request is made.
    EXPECT_EQ(stockFieldFrameOf(dialog->costField("lt2"))->errorText(), u"Informe um custo válido.");
    EXPECT_TRUE(dialog->isVisible());
    // The single request is the one from the first dialog of this test.
    EXPECT_TRUE(puts("/v1/stock/items/si1/lots/lt2").size() == 1u) << "nothing more sent";
    dialog->reject();
}

TEST_F(StockPriceEditsTest, AFailedLotLeavesTheOthersSavedAndTheNextSaveSendsOnlyWhatIsLeft)
{
    StockScreen* screen = open();
    StockCostDialog* dialog = openCost(screen, "si1");
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(waitUntil([&] { return dialog->costField("lt2") != nullptr; }));
    // lt1 keeps its usual answer and lt2 fails, so one save ends half done. The two lots travel as
    // separate requests, and the first stays stored when the second is refused.
    service().replace("PUT", "/v1/stock/items/si1/lots/lt2", FakeAnswer::json(QJsonObject {}, 500));
    retype(dialog->costField("lt1"), QStringLiteral("30"));
    retype(dialog->costField("lt2"), QStringLiteral("31"));
    ASSERT_TRUE(click(dialog, "Salvar"));
    ASSERT_TRUE(waitUntil([&] {
        return noticesOn(*dialog).contains("Alguns custos foram salvos. Tente salvar novamente os demais.")
            || notices().contains("Alguns custos foram salvos. Tente salvar novamente os demais.");
    }));
    EXPECT_TRUE(dialog->isVisible());
    // Both pointers are checked before use, and fatally, since the next step goes through them.
    ASSERT_TRUE(dialog->dialogTitle() && dialog->dialogTitle()->closeButton());
    EXPECT_TRUE(waitUntil([&] { return dialog->dialogTitle()->closeButton()->isVisible(); }))
        << "the close comes back once the save ended";
    service().replace(
        "PUT", "/v1/stock/items/si1/lots/lt2", FakeAnswer::json(QJsonObject { { "lot", QJsonObject() } }));
    // Saved again in the same dialog, which has to remember that lt1 is already stored: lt1 stays
    // at one request while lt2 reaches two.
    ASSERT_TRUE(click(dialog, "Salvar"));
    ASSERT_TRUE(waitUntil([&] { return visibleDialog<StockCostDialog>() == nullptr; }));
    EXPECT_EQ(puts("/v1/stock/items/si1/lots/lt1").size(), 1u) << "the saved lot is not sent again";
    EXPECT_EQ(puts("/v1/stock/items/si1/lots/lt2").size(), 2u);

    // While a cost is on its way the button says so and nothing else can be pressed.
    dialog = openCost(screen, "si1");
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(waitUntil([&] { return dialog->costField("lt1") != nullptr; }));
    // An answer that does not come holds the dialog in its saving state, so the label and the
    // disabled buttons can be checked without a race.
    service().replace("PUT", "/v1/stock/items/si1/lots/lt1", FakeAnswer::hanging());
    // The new cost has to differ from the loaded one; an unchanged cost would send nothing and the
    // dialog would just close.
    retype(dialog->costField("lt1"), QStringLiteral("2900"));
    ASSERT_TRUE(click(dialog, "Salvar"));
    ASSERT_TRUE(waitUntil([&] { return button(dialog, "Salvando...") != nullptr; }));
    EXPECT_FALSE(button(dialog, "Cancelar")->isEnabled());
    ASSERT_TRUE(dialog->dialogTitle() && dialog->dialogTitle()->closeButton());
    EXPECT_FALSE(dialog->dialogTitle()->closeButton()->isVisible()) << "no close offered while the costs travel";
}

// A cost whose answer was lost may be stored: it is told as unknown, and the page reads the item again.
TEST_F(StockPriceEditsTest, ACostWhoseAnswerWasLostIsToldAsUnconfirmed)
{
    StockScreen* screen = open();
    const size_t loads = itemRequests().size();
    StockCostDialog* dialog = openLoadedCost(screen, "si1", "lt1");
    ASSERT_NE(dialog, nullptr);
    service().replace("PUT", "/v1/stock/items/si1/lots/lt1", FakeAnswer::dropped());
    retype(dialog->costField("lt1"), QStringLiteral("3000"));
    ASSERT_TRUE(click(dialog, "Salvar"));
    // This local told hides the fixture helper of the same name. It takes just the text and looks
    // on the dialog and on the page.
    const auto told
        = [&](const QString& text) { return noticesOn(*dialog).contains(text) || notices().contains(text); };
    ASSERT_TRUE(waitUntil([&] { return told(ErrorTexts::unconfirmedSave); }));
    EXPECT_FALSE(told(QStringLiteral("Não foi possível salvar o custo. Tente novamente."))) << "no refusal was heard";
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->costField("lt1")->text(), QString::fromUtf8("R$\u00a030,00")) << "what was typed stays";
    ASSERT_TRUE(click(dialog, "Cancelar"));
    ASSERT_TRUE(waitUntil([] { return visibleDialog<StockCostDialog>() == nullptr; }));
    // The dialog was cancelled, but a cost had been sent, so the page loads its items once more.
    ASSERT_TRUE(settled(screen, loads + 1)) << "the page reads what the service holds";

    // Sent again, the cost goes under the key it had: the service cannot apply it twice.
    dialog = openLoadedCost(screen, "si1", "lt1");
    ASSERT_NE(dialog, nullptr);
    // The dropped answer for lt1 is still set, so this send is lost like the first and becomes the
    // second request on record.
    retype(dialog->costField("lt1"), QStringLiteral("3000"));
    ASSERT_TRUE(click(dialog, "Salvar"));
    // Two conditions are needed: the request has left, and the button reads Salvar again. While it
    // still says Salvando... the next click would find no Salvar button.
    ASSERT_TRUE(
        waitUntil([&] { return puts("/v1/stock/items/si1/lots/lt1").size() == 2u && button(dialog, "Salvar"); }));
    service().replace(
        "PUT", "/v1/stock/items/si1/lots/lt1", FakeAnswer::json(QJsonObject { { "lot", QJsonObject() } }));
    ASSERT_TRUE(click(dialog, "Salvar"));
    ASSERT_TRUE(waitUntil([] { return visibleDialog<StockCostDialog>() == nullptr; }));
    const auto sent = puts("/v1/stock/items/si1/lots/lt1");
    // Guards the at() calls below: one send from the cancelled dialog and two from the reopened
    // one.
    ASSERT_EQ(sent.size(), 3u);
    // Compares the two sends of the reopened dialog, the one whose answer was lost and the one
    // that was confirmed.
    EXPECT_EQ(sent.at(1).header("Idempotency-Key"), sent.at(2).header("Idempotency-Key"));
}

TEST_F(StockPriceEditsTest, AReusableItemEditsItsOwnCostAndAFailedLotsLoadOffersARetry)
{
    StockScreen* screen = open();
    StockCostDialog* dialog = openCost(screen, "si14");
    ASSERT_NE(dialog, nullptr);
    // The field is keyed by the item's own id and is there without a wait, because a reusable item
    // has no lots to load; the check on GET requests below confirms that none were asked for.
    ASSERT_NE(dialog->costField("si14"), nullptr);
    EXPECT_TRUE(waitUntil([&] { return shows(dialog, "Cadastro"); }));
    EXPECT_TRUE(service().requestsTo("GET", "/v1/stock/items/si14/lots").empty());
    retype(dialog->costField("si14"), QStringLiteral("300"));
    ASSERT_TRUE(click(dialog, "Salvar"));
    ASSERT_TRUE(waitUntil([&] { return !puts("/v1/stock/items/si14").empty(); }));
    EXPECT_EQ(puts("/v1/stock/items/si14").back().json().toObject(), (QJsonObject { { "unit_cost", 3 } }));
    ASSERT_TRUE(waitUntil([&] { return visibleDialog<StockCostDialog>() == nullptr; }));
    // Two loads in total: the one from opening the screen and the reload after the save.
    ASSERT_TRUE(settled(screen, 2));

    service().replace("GET", "/v1/stock/items/si2/lots", FakeAnswer::json(QJsonObject {}, 500));
    dialog = openCost(screen, "si2");
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(waitUntil([&] { return shows(dialog, "Não foi possível carregar os custos."); }));
    // Without loaded costs there is nothing to compare or send, so saving stays blocked until the
    // retry succeeds.
    EXPECT_FALSE(button(dialog, "Salvar")->isEnabled());
    // The retry succeeds with an empty list of lots. The dialog then falls back to the cost on the
    // item itself, which is why the field is looked up under si2.
    service().replace("GET", "/v1/stock/items/si2/lots", FakeAnswer::json(QJsonObject { { "lots", QJsonArray() } }));
    ASSERT_TRUE(click(dialog, "Tentar novamente"));
    ASSERT_TRUE(waitUntil([&] { return dialog->costField("si2") != nullptr; }));
    EXPECT_TRUE(waitUntil([&] { return shows(dialog, "Custo do cadastro, por cx."); }));
}

// 1.005 has no exact binary form and is stored slightly below the half cent, so rounding the
// double directly would give 1,00. Taken as 1005000 micros it is 100.5 cents and rounds to 1,01.
// For y, 2,5 units at 0.1 make 0,25.
TEST_F(StockPriceEditsTest, TotalsAreExactToTheCent)
{
    const QJsonArray items { QJsonObject { { "id", "x" }, { "name", "Gaze" }, { "current_quantity", 1 },
                                 { "unit_cost", "1,005" }, { "sale_price", 1.005 }, { "total_value", 1.005 } },
        QJsonObject { { "id", "y" }, { "name", "Fio" }, { "current_quantity", "2,5" }, { "sale_price", 0.1 } } };
    // The answer is set before the screen opens, because opening it is what loads the items.
    service().replace("GET", "/v1/stock/items",
        FakeAnswer::json(QJsonObject { { "items", items }, { "total", 2 }, { "last_page", 1 } }));
    StockScreen* screen = open();
    EXPECT_EQ(shownRow(screen, "x").value("_sale_tip").toString(), u"Total à venda: R$ 1,01");
    EXPECT_EQ(shownRow(screen, "x").value("_cost_tip").toString(), u"Total em estoque: R$ 1,01");
    EXPECT_EQ(shownRow(screen, "y").value("_sale_tip").toString(), u"Total à venda: R$ 0,25");
    EXPECT_EQ(shownRow(screen, "y").value("_quantity").toString(), u"2,5 un");
}

// The cost and price cells say a click edits them only where a click does.
TEST_F(StockPriceEditsTest, TheCostAndPriceTooltipsTellWhenAClickEditsThem)
{
    // The four items cover the cases: x has a cost and a price, y has neither, z has both but a
    // pending deletion, and h has them hidden.
    const QJsonArray items { QJsonObject { { "id", "x" }, { "name", "Gaze" }, { "current_quantity", 1 },
                                 { "unit_cost", 2 }, { "sale_price", 3 } },
        QJsonObject { { "id", "y" }, { "name", "Fio" }, { "current_quantity", 1 } },
        QJsonObject { { "id", "z" }, { "name", "Luva" }, { "current_quantity", 1 }, { "unit_cost", 2 },
            { "sale_price", 3 }, { "pending_deletion", QJsonObject { { "id", "r" }, { "scope", "item" } } } },
        QJsonObject { { "id", "h" }, { "name", "Seringa" }, { "current_quantity", 1 }, { "unit_cost", 2 },
            { "costs_hidden", true }, { "prices_hidden", true } } };
    service().replace("GET", "/v1/stock/items",
        FakeAnswer::json(QJsonObject { { "items", items }, { "total", 4 }, { "last_page", 1 } }));
    StockScreen* screen = open();
    // Finds the cell by item id and column key, so the order of rows and columns does not matter.
    // An unknown id skips the loop and, like an unknown key, ends in ADD_FAILURE, which can be
    // used in a lambda that returns a value.
    const auto tip = [screen](const QString& id, const QString& key) {
        const JsonRecordModel* model = screen->table()->model();
        const std::optional<int> row = model->rowOfId(id);
        for (int column = 0; row && column < model->columnCount(); ++column) {
            if (model->column(column).key == key)
                return model->index(*row, column).data(Qt::ToolTipRole).toString();
        }
        ADD_FAILURE() << "no cell " << key.toStdString() << " for " << id.toStdString();
        return QString();
    };
    // The stock total is R$ 0,00 although one unit costs 2: it follows total_value, which this
    // item lacks, and is not worked out from the unit cost. The sale total below is worked out, as
    // 1 times 3.
    EXPECT_EQ(tip("x", "unit_cost"), u"Total em estoque: R$ 0,00\nClique para editar o custo");
    EXPECT_EQ(tip("x", "sale_price"), u"Total à venda: R$ 3,00\nClique para alterar o valor de venda");
    EXPECT_EQ(tip("y", "unit_cost"), u"Clique para editar o custo");
    // Without a price the wording changes from altering to defining one, and the line with the
    // total is left out.
    EXPECT_EQ(tip("y", "sale_price"), u"Clique para definir o valor de venda");
    // A pending deletion blocks the edit, so the hint to click must go; the rest of the tooltip is
    // left open here.
    EXPECT_FALSE(tip("z", "unit_cost").contains(u"Clique"));
    EXPECT_FALSE(tip("z", "sale_price").contains(u"Clique"));
    // Hidden amounts leave the tooltip empty, since a total would reveal them.
    EXPECT_TRUE(tip("h", "unit_cost").isEmpty());
    EXPECT_TRUE(tip("h", "sale_price").isEmpty());
}
