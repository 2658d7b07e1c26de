// A kit's own window: its sets with the lot of each component, the registered composition and the used-up
// sets, the component lines and their totals, and what is changed from it (composition, a component, a set,
// a pending deletion).

#include "core/auth/auth_notifier.h"
#include "core/diagnostics/error_message.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/navigation/app_segmented_bar.h"
#include "core/widgets/navigation/app_tab_bar.h"
#include "features/stock/models/stock_kit_view.h"
#include "features/stock/widgets/stock_item_form_dialog.h"
#include "features/stock/widgets/stock_kit_component_tile.h"
#include "features/stock/widgets/stock_kit_composition_dialog.h"
#include "features/stock/widgets/stock_kit_composition_section.h"
#include "features/stock/widgets/stock_kit_dialog.h"
#include "features/stock/widgets/stock_lot_edit_dialog.h"
#include "features/stock/widgets/stock_movement_dialog.h"

#include "screenshot.h"
#include "stock_screen_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>

#include <chrono>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Turns a JSON literal into the list of objects the view functions take. A literal that does not
// parse gives an empty list, and an element that is not an object becomes an empty object, so a
// typo in a table shows up as a wrong result and not as a parse error.
JsonList kitJsonList(const char* json)
{
    JsonList list;
    for (const QJsonValue& value : QJsonDocument::fromJson(json).array())
        list.append(value.toObject());
    return list;
}

// Flattens the blocks to one string apiece, so a whole view compares in one assertion and a
// failure prints readable text. The separator is left out when the subtitle is empty: "Conjunto 2:
// 1,5 unidades" has no bar.
QStringList kitBlockTitles(const QList<StockKitBlock>& blocks)
{
    QStringList titles;
    for (const StockKitBlock& block : blocks)
        titles.append(block.title + (block.subtitle.isEmpty() ? QString() : u" | " + block.subtitle));
    return titles;
}

// The two entries differ on purpose: the first has a numeric quantity, a unit and a plain cost,
// the second a comma decimal as text, no unit and both kinds of cost. Tests below rely on these
// differences, so edit the values together with the expected lines.
const char* const kitComponents = R"([
    {"id": "kc1", "quantity": 1, "component": {"id": "a", "name": "Resina", "unit": "un", "unit_cost": 10}},
    {"id": "kc2", "quantity": "0,5", "component": {"id": "b", "name": "Ácido", "effective_unit_cost": 2, "unit_cost": 9}}
])";

// Adds to the screen fixture the steps that reach a kit's window. The helpers return pointers and
// therefore check with EXPECT, since ASSERT needs a function returning void; the tests assert the
// pointer themselves before using it.
class StockKitDialogTest : public StockScreenTest
{
protected:
    // Index 1 is the kits tab. The 2 passed to settled counts item requests, the first from
    // opening the screen and the second from changing tab, so no row is clicked while the list is
    // still being replaced.
    StockScreen* openKits()
    {
        StockScreen* screen = open();
        QTabBar* tabs = screen->findChild<AppTabBar*>("stockTabs")->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
        EXPECT_TRUE(settled(screen, 2));
        return screen;
    }

    // Opens the kit's window from its row's "view" action and waits for its first load.
    StockKitDialog* openKit(StockScreen* screen, const QString& id, const QString& shown = QStringLiteral("Conjunto"))
    {
        // The text waited for is what tells a finished load from an empty window. Tests that break
        // the first load must pass the error text, because the default word comes with the set
        // titles and would not appear.
        EXPECT_TRUE(clickRowAction(screen, id, "view"));
        StockKitDialog* dialog = nullptr;
        EXPECT_TRUE(waitUntil([&] {
            dialog = visibleDialog<StockKitDialog>();
            return dialog && shows(dialog, shown);
        }));
        return dialog;
    }

    // Titles of the blocks on screen, in the order findChildren meets them. Hidden labels are
    // skipped so that a folded section does not count as shown.
    static QStringList shownTitles(StockKitDialog* dialog)
    {
        QStringList titles;
        for (QLabel* label : dialog->findChildren<QLabel*>("stockKitBlockTitle")) {
            if (label->isVisible())
                titles.append(label->text());
        }
        return titles;
    }
};

} // namespace

// Runs the view function on plain JSON, without a window or a service. The table fixes which
// blocks appear and in what order; the assertions after it look inside the blocks of the first
// case.
TEST(StockKitView, BlocksFollowTheSetsTheUnregisteredKitsAndTheComposition)
{
    const JsonList components = kitJsonList(kitComponents);
    // These lines name the same components and per-kit amounts as the registered composition, with
    // 0.5 as a number where the composition has "0,5" as text. The two forms have to count as
    // equal, or the second case would gain a block for the composition.
    const char* const lines
        = R"([{"item_id": "a", "name": "Resina", "quantity": 1}, {"item_id": "b", "quantity": 0.5}])";
    // Both %1 markers are filled by the single arg call, so the two sets share the same lines. The
    // sets hold 2 + 1,5 = 3,5 kits, and the third has quantity 0 and lands among the used-up ones.
    const QString twoSets = QStringLiteral(R"([
        {"id": "s1", "quantity": 2, "batch_number": " K1 ", "expiry_date": "2027-03-01", "location": {"name": "Almox"},
         "kit_components": %1},
        {"id": "s2", "quantity": "1,5", "kit_components": %1},
        {"id": "z1", "quantity": 0, "total_in": 1, "kit_components": []}
    ])")
                                .arg(QString::fromUtf8(lines));
    // A row gives the kit, its composition and its lots, then the expected result. The one-kit set
    // that lacks component b gets an extra block for the composition, while the sets that list
    // both components do not.
    const struct
    {
        const char* what;
        QJsonObject kit;
        JsonList components;
        QByteArray lots;
        QStringList blocks;
        // Number of used-up sets the view reports. In the last row it is 0 although a lot with
        // quantity 0 is given: without a composition or a set holding kits, the view is simply
        // empty.
        qsizetype zeroed;
    } cases[] = {
        { "two sets and kits from before the sets", { { "current_quantity", 5 } }, components, twoSets.toUtf8(),
            { "Conjunto 1: 2 unidades | lote K1  ·  vence 01/03/2027  ·  Almox", "Conjunto 2: 1,5 unidades",
                "Sem conjunto registrado: 1,5 unidades | montado antes do controle por conjunto" },
            1 },
        { "the sets hold every kit", { { "current_quantity", "3,5" } }, components, twoSets.toUtf8(),
            { "Conjunto 1: 2 unidades | lote K1  ·  vence 01/03/2027  ·  Almox", "Conjunto 2: 1,5 unidades" }, 1 },
        { "registered but never assembled", { { "current_quantity", 0 } }, components, "[]",
            { "Composição cadastrada: nenhum kit montado" }, 0 },
        { "a set of exactly one kit, assembled before a component was added", { { "current_quantity", 1 } }, components,
            R"([{"quantity": 1, "kit_components": [{"item_id": "a", "quantity": 1}]}])",
            { "Conjunto 1: 1 unidade", "Composição cadastrada | vale para as próximas montagens" }, 0 },
        { "a set without lines of its own", { { "current_quantity", "0,5" } }, components,
            R"([{"quantity": 0.5, "batch_number": "K9"}])",
            { "Conjunto 1: 0,5 unidades | lote K9  ·  lote e validade valem para o kit inteiro" }, 0 },
        { "no composition, a set without lines", { { "current_quantity", 1 } }, {}, R"([{"quantity": 1}])",
            { "Conjunto 1: 1 unidade" }, 0 },
        { "no composition, no set with kits, used-up sets", { { "current_quantity", 0 } }, {},
            R"([{"quantity": 0, "total_in": 2}])", {}, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const StockKitView view = stockKitView(c.kit, c.components, kitJsonList(c.lots.constData()));
        // The empty flag must agree with the block list, so a caller can rely on either one.
        EXPECT_EQ(view.empty, c.blocks.isEmpty());
        EXPECT_EQ(kitBlockTitles(view.blocks), c.blocks);
        EXPECT_EQ(view.zeroed.size(), c.zeroed);
    }

    EXPECT_TRUE(stockKitView({}, {}, kitJsonList(R"([{"quantity": 1}])")).blocks[0].lines.isEmpty())
        << "nothing to show: the note on content not registered";
    // Same input as the first row of the table, taken again to check the fields that the titles do
    // not show.
    const StockKitView view = stockKitView({ { "current_quantity", 5 } }, components, kitJsonList(twoSets.toUtf8()));
    // Has to stop the test on failure, as the lines below index the blocks up to 2.
    ASSERT_EQ(view.blocks.size(), 3);
    // Kit amounts are integers in thousandths, which keeps halves exact: the text "1,5" becomes
    // 1500.
    EXPECT_EQ(view.blocks[1].kitThousandths, 1500);
    EXPECT_TRUE(view.blocks[1].lot.has_value());
    // The lines of an assembled set cannot be removed from the kit; those of the registered
    // composition, in the last block, can.
    EXPECT_FALSE(view.blocks[1].removable);
    // 5000 in stock less 2000 and 1500 in the sets leaves 1500.
    EXPECT_EQ(view.blocks[2].kitThousandths, 1500) << "the kits no set accounts for";
    EXPECT_TRUE(view.blocks[2].removable);
    EXPECT_FALSE(view.blocks[2].lot.has_value());
    const JsonList registered = view.blocks[2].lines;
    ASSERT_EQ(registered.size(), 2);
    // Compares the whole object, so an extra key fails too. The entry's own id moves to
    // kit_component_id, the nested component's id to item_id, the quantity stays the text it was,
    // and the cost is 2 and not 9.
    EXPECT_EQ(registered[1],
        (QJsonObject { { "kit_component_id", "kc2" }, { "item_id", "b" }, { "name", "Ácido" }, { "quantity", "0,5" },
            { "unit_cost", 2 } }))
        << "the effective cost first, no unit when the item has none";
    EXPECT_EQ(view.zeroed[0].title, u"Conjunto zerado");
    // The set has no batch, date or place, so the subtitle starts with the note on the whole kit.
    // The "teve 1 unidade" part comes from total_in, as the current quantity is 0.
    EXPECT_EQ(view.zeroed[0].subtitle, u"lote e validade valem para o kit inteiro  ·  teve 1 unidade");
    EXPECT_EQ(view.zeroed[0].lines, registered) << "an empty list of its own: the registered composition";
    // Also from total_in: 1 becomes 1000. With the current quantity the totals of a used-up set
    // would all read zero.
    EXPECT_EQ(view.zeroed[0].kitThousandths, 1000);
}

// Checks the texts of one component line, including what is shown for absent values. The amount
// per kit is cut to four decimals, and the total agrees with that cut value: 0,3333 × 3 gives
// 0,9999, not 1.
TEST(StockKitView, LineTextsCountThePerKitAmountToTheTenThousandth)
{
    const struct
    {
        const char* what;
        QJsonObject line;
        // In thousandths, like the blocks: 1500 is one and a half kits, so 2 un per kit gives a
        // total of 3 un.
        qint64 kits;
        bool hidden;
        // A missing unit falls back to "un", but an empty one is kept as it is, which leaves the
        // trailing space in "0,5 ".
        QString perKit;
        QString total;
        QString cost;
        // Set when the cost text had to be cut, and then holds the full figure. It stays unset for
        // hidden costs, where it would give away the value behind the asterisks.
        std::optional<QString> tip;
    } cases[] = {
        { "0,3333333 for 3 kits", { { "quantity", 0.3333333 }, { "unit", "ml" }, { "unit_cost", 1.5 } }, 3000, false,
            "0,3333 ml", "0,9999 ml", QStringLiteral("R$\u00a01,50"), std::nullopt },
        { "no unit", { { "quantity", "2" } }, 1500, false, "2 un", "3 un", "—", std::nullopt },
        { "an empty unit", { { "quantity", 0.5 }, { "unit", "" } }, 0, false, "0,5 ", "0 ", "—", std::nullopt },
        { "a cost cut after three decimals", { { "quantity", 1 }, { "unit_cost", 0.123456 } }, 1000, false, "1 un",
            "1 un", QStringLiteral("R$\u00a00,123…"), QStringLiteral("R$\u00a00,123456") },
        { "hidden costs", { { "quantity", 1 }, { "unit_cost", 0.123456 } }, 1000, true, "1 un", "1 un", "****",
            std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const StockKitLineTexts texts = stockKitLineTexts(c.line, c.kits, c.hidden);
        EXPECT_EQ(texts.perKit, c.perKit);
        EXPECT_EQ(texts.total, c.total);
        EXPECT_EQ(texts.cost, c.cost);
        EXPECT_EQ(texts.costTip, c.tip);
        // No row of the table has a name, batch or expiry, so the dash is expected throughout. A
        // row that gains one of these needs its own expectation.
        EXPECT_EQ(texts.name, u"—");
        EXPECT_EQ(texts.batch, u"—");
        EXPECT_EQ(texts.expiry, u"—");
    }
    // The values that are present: the name is trimmed, the ISO date turns day first, and an empty
    // brand counts as absent.
    const StockKitLineTexts dated
        = stockKitLineTexts({ { "name", " Luva " }, { "expiry_date", "2027-02-28" }, { "brand", "" } }, 0, false);
    EXPECT_EQ(dated.name, u"Luva");
    EXPECT_EQ(dated.expiry, u"28/02/2027");
    EXPECT_EQ(dated.brand, u"—");
}

TEST_F(StockKitDialogTest, TheKitRowOpensItsWindowWithItsSetsAndTheirComponents)
{
    StockScreen* screen = openKits();
    StockKitDialog* dialog = openKit(screen, "si13");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->dialogTitle()->text(), u"Kit avaliação");
    EXPECT_EQ(shownTitles(dialog), (QStringList { "Conjunto 1: 1 unidade", "Sem conjunto registrado: 1 unidade" }));
    EXPECT_TRUE(shows(dialog, "lote KA-01"));
    EXPECT_TRUE(shows(dialog, "Quantidade mínima / máxima"));
    EXPECT_TRUE(shows(dialog, "L2026001")) << "the lot the set took the gloves from";
    // Collects the visible totals in display order. Both blocks stand for one kit, so the totals
    // equal the amounts per kit.
    QStringList totals;
    for (QLabel* total : dialog->findChildren<QLabel*>("stockKitComponentTotal")) {
        if (total->isVisible())
            totals.append(total->text());
    }
    EXPECT_EQ(totals, (QStringList { "2 cx", "1 cx", "2 cx", "1 cx", "0,5 un" }))
        << "the set's two lines for one kit, then the three registered ones for the kit without a set";
    // Lets pending events and layout work finish before the picture is taken; the same is done
    // again after the resize, so the second picture has the new geometry.
    QTest::qWait(20);
    settleLayouts();
    grabToPng(dialog, QStringLiteral("stock_kit_dialog"));
    resizeWindow(1024, 700);
    QTest::qWait(20);
    settleLayouts();
    grabToPng(dialog, QStringLiteral("stock_kit_dialog_1024"));

    AppSegmentedBar* tabs = dialog->tabs();
    ASSERT_EQ(tabs->segments().size(), 2);
    clickWidget(tabs->segments().at(1));
    // Checks that there is a request before reading the last one, since back() on an empty list is
    // undefined.
    ASSERT_TRUE(waitUntil([&] {
        return !service().requestsTo("GET", "/v1/stock/movements").empty()
            && service().requestsTo("GET", "/v1/stock/movements").back().queryValue("item_id") == u"si13";
    })) << "the kit's own movements";

    // Counted before the window closes, so that the reload it causes is the one waited for.
    const size_t loads = itemRequests().size();
    ASSERT_TRUE(click(dialog, "Fechar"));
    ASSERT_TRUE(settled(screen, loads + 1)) << "the page reloads when the window closes";
}

TEST_F(StockKitDialogTest, SetsThatCannotBeReadAreNeverShownAsNone)
{
    StockScreen* screen = openKits();
    // Injected after the list has loaded and before the window opens, so it meets the window's own
    // read of the lots. It spoils one answer, which is why the retry below succeeds.
    service().injectFault("GET", "/v1/stock/items/si13/lots", FakeFault { FakeFault::Kind::truncatedJson });
    StockKitDialog* dialog = openKit(screen, "si13", QStringLiteral("Não foi possível carregar a composição do kit."));
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(shownTitles(dialog).isEmpty()) << "no block that would tell of sets that are not there";
    ASSERT_TRUE(click(dialog, "Tentar novamente"));
    ASSERT_TRUE(waitUntil([&] { return shows(dialog, QStringLiteral("Conjunto")); }));
}

TEST_F(StockKitDialogTest, UsedUpSetsShowWhenUnfoldedAndAFailedFirstLoadOffersARetry)
{
    StockScreen* screen = openKits();
    service().injectFault("GET", "/v1/stock/items/si12/kit-components", FakeFault { FakeFault::Kind::truncatedJson });
    StockKitDialog* dialog = openKit(screen, "si12", QStringLiteral("Não foi possível carregar a composição do kit."));
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(shows(dialog, "Nenhum componente cadastrado.")) << "no false empty composition";
    // The notices are joined because the wanted text is just the beginning of one; contains on the
    // list itself would ask for an entire notice.
    EXPECT_TRUE(waitUntil([&] { return noticesOn(*dialog).join('|').contains(u"Erro ao carregar composição: "); }));
    ASSERT_TRUE(click(dialog, "Tentar novamente"));
    // The count is already on the button while the section is folded, and the one visible title is
    // that of the kits without a set. Unfolding adds the two used-up sets, which makes three.
    ASSERT_TRUE(waitUntil([&] { return button(dialog, "▸ Conjuntos zerados (2)") != nullptr; }));
    EXPECT_EQ(shownTitles(dialog), (QStringList { "Sem conjunto registrado: 2 unidades" }));
    ASSERT_TRUE(click(dialog, "▸ Conjuntos zerados (2)"));
    ASSERT_TRUE(waitUntil([&] { return shownTitles(dialog).size() == 3; }));
    EXPECT_TRUE(shows(dialog, "teve 3 unidades"));
    EXPECT_TRUE(shows(dialog, "lote KR-01  ·  Almoxarifado  ·  lote e validade valem para o kit inteiro"))
        << "KR-01 kept no lines: the registered composition stands for it";
}

TEST_F(StockKitDialogTest, TheCompositionIsChangedWithTheFormsWritesAndAComponentRemoved)
{
    StockScreen* screen = openKits();
    StockKitDialog* dialog = openKit(screen, "si13");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(findNamed<QPushButton>(dialog, "stockKitEditComposition")->property("variant").toString(), u"tonal");
    ASSERT_TRUE(click(dialog, "Alterar composição"));
    StockKitCompositionDialog* editor = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (editor = visibleDialog<StockKitCompositionDialog>()) != nullptr; }));
    QLineEdit* quantity = editor->section()->quantityField("si2");
    ASSERT_NE(quantity, nullptr);
    // A zero is turned down in the editor itself, so the notice is looked for there and no request
    // may go out.
    retype(quantity, "0");
    ASSERT_TRUE(click(editor, "Salvar composição"));
    ASSERT_TRUE(waitUntil(
        [&] { return noticesOn(*editor).contains(u"Informe uma quantidade válida para cada item selecionado."); }));
    EXPECT_TRUE(service().requestsTo("POST", "/v1/stock/items/si13/kit-components").empty()) << "nothing sent";

    retype(quantity, "3");
    ASSERT_TRUE(click(editor, "Salvar composição"));
    ASSERT_TRUE(waitUntil([&] { return visibleDialog<StockKitCompositionDialog>() == nullptr; }));
    ASSERT_TRUE(waitUntil([&] { return noticesOn(*dialog).contains(u"Composição atualizada."); }));
    // The field of item si2 belongs to the composition row kc5, and the stored value proves that
    // the write reached the service.
    EXPECT_EQ(devService().store().find("stock_kit_components", "kc5")->value("quantity").toDouble(), 3.0);
    EXPECT_EQ(service().requestsTo("POST", "/v1/stock/items/si13/kit-components").size(), 3u)
        << "every component is written again, the unchanged ones too";

    // A refused write names its component, keeps the editor open and the window shows what was stored.
    service().replace("POST", "/v1/stock/items/si13/kit-components",
        FakeAnswer::json(QJsonObject { { "message", "Componente recusado." } }, 422));
    // Saving without a change is enough here: the unchanged components are written as well, so the
    // refusal is met.
    ASSERT_TRUE(click(dialog, "Alterar composição"));
    ASSERT_TRUE(waitUntil([&] { return (editor = visibleDialog<StockKitCompositionDialog>()) != nullptr; }));
    ASSERT_TRUE(click(editor, "Salvar composição"));
    ASSERT_TRUE(waitUntil([&] {
        return noticesOn(*editor).join('|').contains(
            u"Erro ao atualizar composição: componente “Luva nitrílica M”: Componente recusado.");
    }));
    EXPECT_TRUE(editor->isVisible());
    // Counted after the refused write and before the editor closes, so the wait below can be met
    // just by a read that follows the closing.
    const size_t loads = service().requestsTo("GET", "/v1/stock/items/si13/kit-components").size();
    editor->reject();
    ASSERT_TRUE(
        waitUntil([&] { return service().requestsTo("GET", "/v1/stock/items/si13/kit-components").size() > loads; }));

    // The answer is queued before the click, because the confirmation is asked as a result of it.
    // The click is retried, as the reload just triggered may have the button missing for a moment.
    answers().answerNext(confirmDialogKey, QVariant(true));
    ASSERT_TRUE(waitUntil([&] { return clickTip(dialog, QStringLiteral("Remover do kit")); }));
    ASSERT_TRUE(waitUntil([&] { return noticesOn(*dialog).contains(u"Componente removido."); }));
    ASSERT_EQ(service().requestsTo("DELETE", "/v1/stock/items/si13/kit-components/kc4").size(), 1u)
        << "the first removable line";
    // Three components were registered, as the three writes above show, so two remain.
    ASSERT_TRUE(waitUntil([&] { return dialog->components().size() == 2; }));
}

TEST_F(StockKitDialogTest, AComponentOpensItsViewAndItsMovementAndASetItsEditor)
{
    StockScreen* screen = openKits();
    StockKitDialog* dialog = openKit(screen, "si13");
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(clickTip(dialog, QStringLiteral("Ajustar este insumo (entrada, saída ou correção)")));
    StockMovementDialog* move = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (move = visibleDialog<StockMovementDialog>()) != nullptr; }));
    // The first adjust button belongs to the gloves, item si1, and the movement must be for that
    // component and not for the kit.
    EXPECT_EQ(move->state().inputs().item.value(u"id").toString(), u"si1");
    EXPECT_EQ(move->state().fields().locationId, u"sl2") << "where the component is kept";
    const size_t loads = service().requestsTo("GET", "/v1/stock/items/si13").size();
    move->reject();
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("GET", "/v1/stock/items/si13").size() > loads; }))
        << "the window reloads after the movement dialog";

    // Waits for the button because the reload after the movement may still be rebuilding the
    // lines.
    ASSERT_TRUE(waitUntil([&] { return button(dialog, "Editar conjunto") != nullptr; }));
    ASSERT_TRUE(click(dialog, "Editar conjunto"));
    StockLotEditDialog* editor = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (editor = visibleDialog<StockLotEditDialog>()) != nullptr; }));
    EXPECT_TRUE(shows(editor, "conjunto")) << "a kit's set is worded as such";
    editor->reject();
    ASSERT_TRUE(waitUntil([&] { return visibleDialog<StockLotEditDialog>() == nullptr; }));

    ASSERT_TRUE(click(dialog, "Editar"));
    StockItemFormDialog* form = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (form = visibleDialog<StockItemFormDialog>()) != nullptr; }));
    EXPECT_EQ(form->findChild<QLineEdit*>("stockItemName")->text(), u"Kit avaliação");
    // The kit's form offers the page's quick actions, a kit's without "Lotes".
    EXPECT_NE(button(form, "Histórico"), nullptr);
    EXPECT_EQ(button(form, "Lotes"), nullptr);
    // From the kit's form the movement is for the kit itself, si13, unlike the component's adjust
    // button above.
    ASSERT_TRUE(click(form, "Movimentar"));
    ASSERT_TRUE(waitUntil([&] { return (move = visibleDialog<StockMovementDialog>()) != nullptr; }));
    EXPECT_EQ(move->state().inputs().item.value(u"id").toString(), u"si13");
    move->reject();
}

// A component's adjust pressed again while its lots are read opens one movement dialog, not two stacked.
TEST_F(StockKitDialogTest, ASecondAdjustWhileTheLotsAreReadOpensOneMovement)
{
    using namespace std::chrono_literals;
    StockScreen* screen = openKits();
    StockKitDialog* dialog = openKit(screen, "si13");
    ASSERT_NE(dialog, nullptr);
    // Opening the window may already have read these lots, so the check below compares with this
    // count and not with zero.
    const size_t reads = service().requestsTo("GET", "/v1/stock/items/si1/lots").size();
    // Holding the answer for 200 ms keeps the read pending while both clicks land. With a quick
    // answer the second click could meet a dialog that is already open, and the case would not be
    // tested.
    service().injectFault("GET", "/v1/stock/items/si1/lots", { FakeFault::Kind::late, 200ms });
    ASSERT_TRUE(clickTip(dialog, QStringLiteral("Ajustar este insumo (entrada, saída ou correção)")));
    ASSERT_TRUE(clickTip(dialog, QStringLiteral("Ajustar este insumo (entrada, saída ou correção)")));
    StockMovementDialog* move = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (move = visibleDialog<StockMovementDialog>()) != nullptr; }));
    EXPECT_EQ(service().requestsTo("GET", "/v1/stock/items/si1/lots").size(), reads + 1);
    // Looks for a visible movement dialog other than the one found; a stacked second one would
    // turn up here.
    EXPECT_EQ(visibleDialog<StockMovementDialog>({ move }), nullptr);
    move->reject();
}

// The session tells of every re-read and operation: the window is built again only when the right to decide
// a deletion changes.
TEST_F(StockKitDialogTest, TheWindowKeepsItsFocusThroughSessionNoticesAndFollowsTheDeleteRight)
{
    // The pending deletion is stored before the screen opens, so the kit's row is loaded with it
    // and offers the "decide" action.
    devService().store().update("stock_items", "si13",
        { { "pending_deletion",
            QJsonObject { { "id", "dr9" }, { "scope", "item" }, { "requested_by_name", "Bruno Lima" },
                { "reason", "sem uso" } } } });
    changeUser({ { "role", "staff" }, { "permissions", QJsonArray { "stock.read", "stock.write" } } });
    StockScreen* screen = openKits();
    ASSERT_TRUE(clickRowAction(screen, "si13", "decide"));
    StockKitDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        dialog = visibleDialog<StockKitDialog>();
        return dialog && shows(dialog, QStringLiteral("Conjunto"));
    }));
    // A QPointer turns null when the button is destroyed, so a rebuilt window shows as a failed
    // check and not as a dangling pointer.
    const QPointer<QAbstractButton> change = button(dialog, QStringLiteral("Alterar composição"));
    ASSERT_TRUE(change);
    EXPECT_TRUE(keepsTheKeyboardThroughTheSameSession(change)) << "the window was built again";
    EXPECT_EQ(button(dialog, QStringLiteral("Aprovar exclusão")), nullptr);

    // Adding the delete right while the window is open must bring the approve button, without
    // closing and opening it again.
    changeUser({ { "permissions", QJsonArray { "stock.read", "stock.write", "stock.delete" } } });
    EXPECT_TRUE(waitUntil([&] { return button(dialog, QStringLiteral("Aprovar exclusão")) != nullptr; }));
}

TEST_F(StockKitDialogTest, ApprovingTheDeletionOfTheWholeKitClosesTheWindow)
{
    devService().store().update("stock_items", "si13",
        { { "pending_deletion",
            QJsonObject { { "id", "dr9" }, { "scope", "item" }, { "requested_by_name", "Bruno Lima" },
                { "reason", "sem uso" } } } });
    // The approval is answered with an empty object and the stored kit is not touched, so it is
    // the successful answer that closes the window. The user here may delete but not write.
    service().replace("POST", "/v1/stock/deletion-requests/dr9/approve", FakeAnswer::json(QJsonObject {}));
    changeUser({ { "role", "staff" }, { "permissions", QJsonArray { "stock.read", "stock.delete" } } });
    StockScreen* screen = openKits();
    ASSERT_TRUE(clickRowAction(screen, "si13", "decide"));
    StockKitDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        dialog = visibleDialog<StockKitDialog>();
        return dialog && button(dialog, QStringLiteral("Aprovar exclusão")) != nullptr;
    }));
    ASSERT_TRUE(click(dialog, QStringLiteral("Aprovar exclusão")));
    ASSERT_TRUE(waitUntil([&] { return visibleDialog<StockKitDialog>() == nullptr; }));
    EXPECT_EQ(service().requestsTo("POST", "/v1/stock/deletion-requests/dr9/approve").size(), 1u);
}

// A component removed twice in a row is asked and sent once; unanswered, it is told as unconfirmed and the
// window reads the composition again.
TEST_F(StockKitDialogTest, AComponentRemovalIsSentOnceAndALostAnswerReadsTheCompositionAgain)
{
    StockScreen* screen = openKits();
    StockKitDialog* dialog = openKit(screen, "si13");
    ASSERT_NE(dialog, nullptr);
    const QString route = QStringLiteral("/v1/stock/items/si13/kit-components/kc4");
    // The answer is dropped after 1.5 s, which leaves the removal pending long enough for the
    // second press and then ends it without a result.
    service().replace("DELETE", route,
        [](const RecordedRequest&) { return FakeAnswer::dropped().after(std::chrono::milliseconds(1500)); });
    const size_t loads = service().requestsTo("GET", "/v1/stock/items/si13/kit-components").size();
    // One answer is queued for one question. A second confirmation would find none and stay on
    // screen, where the loop over the top-level widgets looks for it.
    answers().answerNext(confirmDialogKey, QVariant(true));
    ASSERT_TRUE(waitUntil([&] { return clickTip(dialog, QStringLiteral("Remover do kit")); }));
    // Waits until the service has recorded the request, so the next press is sure to come while
    // the removal is under way.
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("DELETE", route).size() == 1u; }));
    ASSERT_TRUE(clickTip(dialog, QStringLiteral("Remover do kit")));
    ASSERT_TRUE(waitUntil([&] { return noticesOn(*dialog).contains(ErrorTexts::unconfirmedSave); }))
        << noticesOn(*dialog).join(" | ").toStdString();
    EXPECT_TRUE(
        waitUntil([&] { return service().requestsTo("GET", "/v1/stock/items/si13/kit-components").size() > loads; }));
    for (QWidget* widget : QApplication::topLevelWidgets())
        EXPECT_FALSE(widget->objectName() == u"confirmDialog" && widget->isVisible()) << "the second press asked";
    // Counted last, after the notice and the new read, so a late second request would be included.
    EXPECT_EQ(service().requestsTo("DELETE", route).size(), 1u);
}
