// A lot edited from the item view: what the save sends, the checks that keep the editor open, and the
// quantity correction that goes through a movement instead.

#include "core/theme/app_colors.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/navigation/app_segmented_bar.h"
#include "features/stock/supplier_autocomplete_field.h"
#include "features/stock/widgets/stock_item_view_dialog.h"
#include "features/stock/widgets/stock_lot_edit_dialog.h"
#include "features/stock/widgets/stock_movement_dialog.h"

#include "lost_save_retry.h"
#include "screenshot.h"
#include "stock_screen_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Adds to the stock screen fixture the one step these tests share: going from an item's view to
// the editor of one of its lots.
class StockLotEditTest : public StockScreenTest
{
protected:
    // Returns null when the row's action cannot be clicked or when no editor shows up in time, so
    // callers assert on the result before using it.
    StockLotEditDialog* openLotEditor(StockItemViewDialog* view, const QString& lotId)
    {
        if (!clickTableAction(*view->lotsTable(), lotId, QStringLiteral("edit_lot")))
            return nullptr;
        // The outcome of the wait is not checked here because the lookup after it gives null in
        // the same case.
        waitUntil([] { return visibleDialog<StockLotEditDialog>() != nullptr; });
        return visibleDialog<StockLotEditDialog>();
    }
};

} // namespace

TEST_F(StockLotEditTest, WhatTheEditorSendsForEachField)
{
    struct Case
    {
        const char* name;
        QString cost;
        QString expiry;
        // Held as JSON values, not as a number and a text, so that a case can expect an explicit
        // null.
        QJsonValue sentCost;
        QJsonValue sentExpiry;
    };
    // The last two digits of a cost are the cents: "123450" gives 1234.5 and "1250" gives 12.5. A
    // two-digit year is accepted, "12/03/27" becoming 2027-03-12. The cases with an empty expiry
    // expect 2026-02-10, the date the lot is built with below.
    const Case cases[] {
        // Typed as cents, as every money field.
        { "thousands with cents", "123450", "12/03/27", 1234.5, "2027-03-12" },
        { "whole reais", "123400", "31/12/2027", 1234.0, "2027-12-31" },
        { "cents only", "1250", "", 12.5, "2026-02-10" },
        { "an emptied cost", "", "", QJsonValue(QJsonValue::Null), "2026-02-10" },
    };
    for (const Case& c : cases) {
        // The dialog is built directly on a lot object, so the payload can be read without a save.
        // The brand is only spaces and the supplier key is missing, and both are expected as null.
        StockLotEditDialog dialog(&window(), QStringLiteral("si1"),
            QJsonObject { { "id", "lt1" }, { "batch_number", "L1" }, { "unit_cost", 3 }, { "brand", "  " },
                { "expiry_date", "2026-02-10" } },
            false, false);
        retype(findNamed<QLineEdit>(&dialog, "stockLotCost"), c.cost);
        retype(findNamed<QLineEdit>(&dialog, "stockLotExpiry"), c.expiry);
        // This holds the fields even when they match the lot. What a save puts on the wire is
        // narrower: TheSaveSendsOnlyWhatChanged sees an empty object for an untouched lot.
        const QJsonObject sent = dialog.payload();
        EXPECT_EQ(sent.value(u"unit_cost"), c.sentCost) << c.name;
        EXPECT_EQ(sent.value(u"expiry_date"), c.sentExpiry) << c.name << ": an emptied expiry keeps the one in force";
        EXPECT_EQ(sent.value(u"brand"), QJsonValue(QJsonValue::Null)) << "a blank text is sent as null";
        EXPECT_TRUE(sent.contains(u"supplier") && sent.value(u"supplier").isNull());
    }
    // The first flag, false in the cases above, switches the wording from a lot to a set of kits,
    // as the title and labels below show. With no expiry in the lot there is none to keep, so the
    // key is left out altogether.
    StockLotEditDialog undated(&window(), QStringLiteral("si1"), QJsonObject { { "id", "lt9" } }, true, false);
    EXPECT_FALSE(undated.payload().contains(u"expiry_date")) << "a lot that never had an expiry";
    EXPECT_EQ(undated.dialogTitle()->text(), u"Editar conjunto");
    QStringList texts;
    for (const QLabel* label : undated.findChildren<QLabel*>())
        texts.append(label->text());
    EXPECT_TRUE(texts.contains(u"É este valor que a lista mostra na coluna Custo"));
    EXPECT_TRUE(texts.contains(u"Número do conjunto"));
}

TEST_F(StockLotEditTest, AnEditedLotIsSavedAndTheViewShowsIt)
{
    StockScreen* screen = open();
    StockItemViewDialog* view = openItemView(screen, "si1");
    ASSERT_NE(view, nullptr);
    StockLotEditDialog* editor = openLotEditor(view, "lt1");
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->dialogTitle()->text(), u"Editar lote L2026001");
    // The layouts have to settle before the picture is taken, or it could catch widgets that are
    // not yet in place.
    settleLayouts();
    grabDialogToPng(editor, QStringLiteral("stock_lot_edit"));
    // A well-formed date that the calendar lacks: the message appears in the editor and no PUT
    // leaves. The same editor is then corrected and saved, which also proves that it stayed open.
    retype(findNamed<QLineEdit>(editor, "stockLotExpiry"), QStringLiteral("31/02/2026"));
    ASSERT_TRUE(click(editor, "Salvar"));
    EXPECT_TRUE(shows(editor, "Essa data não existe: confira o dia e o mês."));
    EXPECT_TRUE(service().requestsTo("PUT", "/v1/stock/items/si1/lots/lt1").empty());
    retype(findNamed<QLineEdit>(editor, "stockLotExpiry"), QStringLiteral("28/02/2027"));
    // Cents again: 3590 is stored as 35.9.
    retype(findNamed<QLineEdit>(editor, "stockLotCost"), QStringLiteral("3590"));
    retype(findNamed<QLineEdit>(editor, "stockLotBrand"), QStringLiteral("Nova marca"));
    ASSERT_TRUE(click(editor, "Salvar"));
    ASSERT_TRUE(waitUntil([&] { return notices().contains(u"Lote atualizado."); }));
    // Read only after the success notice, since before it the store might not hold the change yet.
    // The record is copied, so the checks below look at one moment.
    const QJsonObject stored = *devService().store().find(QStringLiteral("stock_lots"), QStringLiteral("lt1"));
    EXPECT_EQ(stored.value(u"brand").toString(), u"Nova marca");
    EXPECT_EQ(stored.value(u"unit_cost").toDouble(), 35.9);
    EXPECT_EQ(stored.value(u"expiry_date").toString(), u"2027-02-28");
    // The first read came with opening the view; a second one shows that the save made it load the
    // lots again.
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("GET", "/v1/stock/items/si1/lots").size() >= 2; }))
        << "the view reloads its lots";
}

// A lot whose answer was lost may be changed: saved again it goes under its first key, and left with "Cancelar"
// the view reads its lots again.
TEST_F(StockLotEditTest, ALotLeftAfterALostAnswerIsReadAgain)
{
    StockScreen* screen = open();
    StockItemViewDialog* view = openItemView(screen, "si1");
    ASSERT_NE(view, nullptr);
    const QString route = QStringLiteral("/v1/stock/items/si1/lots/lt1");
    // The fault is set before the editor saves, and it drops the answer after the service has done
    // its work. The lot may therefore be changed although the editor never hears so.
    service().injectFault("PUT", route, { FakeFault::Kind::dropAfterWork }, 2);
    StockLotEditDialog* editor = openLotEditor(view, "lt1");
    ASSERT_NE(editor, nullptr);
    retype(findNamed<QLineEdit>(editor, "stockLotBrand"), QStringLiteral("Nova marca"));
    ASSERT_TRUE(savedTwiceUnderOneKey(service(), editor, QStringLiteral("Salvar"), "PUT", route));
    // Counted after both saves and before leaving, so that any further read can be put down to
    // "Cancelar".
    const auto reads = service().requestsTo("GET", "/v1/stock/items/si1/lots").size();
    ASSERT_TRUE(clickOnceEnabled(editor, "Cancelar"));
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("GET", "/v1/stock/items/si1/lots").size() > reads; }))
        << "the view reads its lots again";
    // Neither save was confirmed, so success must not be announced even though the lots are read
    // again.
    EXPECT_FALSE(notices().contains(u"Lote atualizado."));
}

// Saved untouched, a lot keeps every key as it was, a brand it never had included; a changed field goes alone.
TEST_F(StockLotEditTest, TheSaveSendsOnlyWhatChanged)
{
    StockScreen* screen = open();
    StockItemViewDialog* view = openItemView(screen, "si1");
    ASSERT_NE(view, nullptr);
    // Done before the snapshot, so that it has no brand key. If the save wrote a null brand, the
    // comparison of the whole record below would fail.
    devService().store().removeKeys(QStringLiteral("stock_lots"), QStringLiteral("lt1"), { QStringLiteral("brand") });
    const QJsonObject before = *devService().store().find(QStringLiteral("stock_lots"), QStringLiteral("lt1"));
    StockLotEditDialog* editor = openLotEditor(view, "lt1");
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(click(editor, "Salvar"));
    ASSERT_TRUE(waitUntil([&] { return notices().contains(u"Lote atualizado."); }));
    // An untouched lot still causes a request, but its body is an empty object.
    EXPECT_EQ(service().requestsTo("PUT", "/v1/stock/items/si1/lots/lt1").back().json().toObject(), QJsonObject());
    QJsonObject after = *devService().store().find(QStringLiteral("stock_lots"), QStringLiteral("lt1"));
    // The save may renew this stamp, so the old value is put back; every other key then has to
    // match exactly.
    after.insert(QStringLiteral("updated_at"), before.value(u"updated_at"));
    EXPECT_EQ(after, before);

    editor = openLotEditor(view, "lt1");
    ASSERT_NE(editor, nullptr);
    retype(findNamed<QLineEdit>(editor, "stockLotBarcode"), QStringLiteral("7891234567895"));
    ASSERT_TRUE(click(editor, "Salvar"));
    // Waits for the second request instead of the notice, because the notice of the first save
    // could already satisfy that check.
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("PUT", "/v1/stock/items/si1/lots/lt1").size() == 2; }));
    EXPECT_EQ(service().requestsTo("PUT", "/v1/stock/items/si1/lots/lt1").back().json().toObject(),
        (QJsonObject { { "barcode", "7891234567895" } }));
}

// The editor itself never sends a quantity. Its correction button opens the movement dialog on the
// same lot, preset to an adjustment, and the change is then posted as a movement.
TEST_F(StockLotEditTest, CorrectingTheQuantityMovesTheLotInsteadOfEditingIt)
{
    StockScreen* screen = open();
    StockItemViewDialog* view = openItemView(screen, "si1");
    ASSERT_NE(view, nullptr);
    StockLotEditDialog* editor = openLotEditor(view, "lt1");
    ASSERT_NE(editor, nullptr);
    // Icons have no equality of their own, so both are drawn at the same size and compared as
    // images.
    EXPECT_EQ(findNamed<QPushButton>(editor, "stockLotCorrect")->icon().pixmap(18).toImage(),
        themedIcon(u"tune", appColors().sage700).pixmap(18).toImage())
        << "the correction carries the tune icon";
    ASSERT_TRUE(click(editor, "Corrigir quantidade"));
    ASSERT_TRUE(waitUntil([] { return visibleDialog<StockMovementDialog>() != nullptr; }));
    StockMovementDialog* move = visibleDialog<StockMovementDialog>();
    EXPECT_TRUE(service().requestsTo("PUT", "/v1/stock/items/si1/lots/lt1").empty());
    EXPECT_EQ(move->dialogTitle()->text(), u"Movimentar lote L2026001 — Luva nitrílica M");
    EXPECT_EQ(move->state().fields().type, u"adjustment");
    EXPECT_FALSE(findNamed<QWidget>(move, "stockMovementLocation")->isEnabled()) << "the lot's stock is fixed";
    EXPECT_FALSE(findNamed<QWidget>(move, "stockMovementProjected")->isVisible());
    EXPECT_TRUE(shows(move, "Saldo do lote"));
    // The first segment makes the quantity an increase: the 2 typed next is sent as a lot_delta of
    // +2.
    clickWidget(findNamed<AppSegmentedBar>(move, "stockMovementAdjust")->segments().at(0));
    retype(findNamed<QLineEdit>(move, "stockMovementQuantity"), QStringLiteral("2"));
    retype(findNamed<QLineEdit>(move, "stockMovementReason"), QStringLiteral("Contagem"));
    move->submitButton()->click();
    ASSERT_TRUE(waitUntil([&] { return notices().contains(u"Movimentação registrada."); }));
    const QJsonObject sent = service().requestsTo("POST", "/v1/stock/movements").back().json().toObject();
    EXPECT_EQ(sent.value(u"lot_id").toString(), u"lt1");
    // The correction travels as a difference for this lot and not as a final balance, hence no
    // target_quantity.
    EXPECT_EQ(sent.value(u"lot_delta").toDouble(), 2);
    EXPECT_FALSE(sent.contains(u"target_quantity"));
    // The delta has to reach both records, the lot ending at 11 and the item at 20. Checking only
    // one would miss a movement that left the item's total out of step with its lots.
    EXPECT_EQ(
        devService().store().find(QStringLiteral("stock_lots"), QStringLiteral("lt1"))->value(u"quantity").toDouble(),
        11);
    EXPECT_EQ(devService()
                  .store()
                  .find(QStringLiteral("stock_items"), QStringLiteral("si1"))
                  ->value(u"current_quantity")
                  .toDouble(),
        20);
}
