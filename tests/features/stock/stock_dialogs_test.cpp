// The stock picker, the barcode prompt and the item suppliers dialog as a user meets them.

#include "core/api/stock/stock_api.h"
#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/theme/state/theme_mode_notifier.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/elided_label.h"
#include "features/stock/models/stock_picker_row_model.h"
#include "features/stock/stock_barcode_prompt.h"
#include "features/stock/stock_item_suppliers_dialog.h"
#include "features/stock/stock_pending_deletion_banner.h"
#include "features/stock/stock_picker.h"
#include "features/stock/stock_status_badge.h"
#include "features/stock/widgets/stock_barcode_dialog.h"
#include "features/stock/widgets/stock_item_suppliers_dialog.h"
#include "features/stock/widgets/stock_picker_dialog.h"

#include "lost_answers.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "stock_picker_driver.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QAbstractButton>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <chrono>

using namespace oravela;
using namespace oravela::tests;

// Drives the stock dialogs over a shown window and checks both what they display and what they
// answer. Each dialog is started as a task, and whileAlive hands its answer to a callback that
// sets local or fixture variables; the tests then poll those variables while they press buttons
// and type. Queued answers stand in for nested dialogs, and the fake service supplies refusals,
// delays and lost answers. The last test shows the pending deletion banner directly, with
// callbacks in place of a service.
class StockDialogsTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        session();
        show(new QWidget);
        // A wide window is the starting point; the compact test shrinks it before it opens the
        // picker, so that the dialog is laid out for the small size.
        resizeWindow(1366, 768);
    }

    void TearDown() override
    {
        // Dialogs a test left open are closed while the main window still exists, so this comes
        // before the base class tears down.
        closeTopLevelsBut(&window());
        ScreenTest::TearDown();
    }

    StockPickerDialog* openPicker(JsonList items, StockPickerOptions options = {})
    {
        // Both are reset on each call, so a test can open a second picker without its wait being
        // met by the first one's answer.
        picked.reset();
        closed = false;
        whileAlive(&window(), showStockPickerDialog(&window(), std::move(items), QStringLiteral("Insumos"), options),
            [this](std::optional<StockPickList> answer) {
                picked = answer;
                closed = true;
            });
        return waitForStockPicker();
    }

    std::optional<StockPickList> picked;
    // Tells a cancelled picker from one still open, since picked is empty in both cases. It is set
    // after picked, so a wait on it finds the answer in place.
    bool closed = false;
};

TEST_F(StockDialogsTest, LockedItemsStayAndANewItemJoinsTheListUnticked)
{
    const JsonList items { QJsonObject { { "id", "a" }, { "name", "Algodão" }, { "category", "Descartáveis" } },
        QJsonObject { { "id", "b" }, { "name", "Broca" }, { "category", "Instrumentos" } },
        QJsonObject { { "id", "k" }, { "name", "Kit" }, { "is_kit", true } } };
    int asked = 0;
    StockPickerOptions options;
    options.lockedIds = { "a" };
    // A coroutine lambda keeps its captures in the closure object, not in the coroutine's frame,
    // so the stored function must outlive the task it starts. The items are captured by value;
    // asked is a reference to the test's local.
    options.onCreateItem = [&asked, items]() -> QCoro::Task<std::optional<JsonList>> {
        ++asked;
        JsonList more = items;
        more.append(QJsonObject { { "id", "c" }, { "name", "Cureta" } });
        // The answer is the full list with the new item at its end, not the new item alone.
        co_return more;
    };
    StockPickerDialog* picker = openPicker(items, options);
    ASSERT_NE(picker, nullptr);
    // The helper reports that the click landed, which it does on a locked row too; the empty cart
    // is what shows that the lock held.
    ASSERT_TRUE(clickStockPickerRow(picker, "a"));
    EXPECT_TRUE(picker->state().cart().isEmpty()) << "a locked row ignores taps";
    ASSERT_TRUE(click(picker, QStringLiteral("Cadastrar novo item no estoque")));
    // rowOfItem is negative for an id that is not in the list, so this waits for the new item to
    // be taken in.
    ASSERT_TRUE(waitUntil([&] { return picker->rows()->rowOfItem("c") >= 0; }));
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(picker->state().cart().isEmpty());
    ASSERT_TRUE(clickStockPickerRow(picker, "c"));
    ASSERT_TRUE(click(picker, QStringLiteral("Kits")));
    // Of the four items, one has is_kit set.
    EXPECT_EQ(picker->rows()->rowCount(), 1);
    settleLayouts();
    grabToPng(picker, QStringLiteral("stock_picker_kits"));
    // The count covers the whole cart: "c" is ticked but has no row on this tab.
    ASSERT_TRUE(click(picker, QStringLiteral("Concluir (1)")));
    ASSERT_TRUE(waitUntil([&] { return closed; }));
    // Quantities are in thousandths, so 1000 is one unit. The locked "a" is not part of the
    // answer.
    EXPECT_EQ(picked, (StockPickList { { "c", 1000 } })) << "ticks on the other tab stay in the answer";
}

TEST_F(StockDialogsTest, ConcluirWithNothingAnswersAnEmptySelectionAndCancelNone)
{
    // The list is empty, yet the cart starts with 2000 of "x", shown as 2. An id without an item
    // still gets a line, under a general name, so the user can see and remove it.
    StockPickerDialog* picker = openPicker({}, { .initial = { { "x", 2000 } } });
    ASSERT_NE(picker, nullptr);
    EXPECT_TRUE(shows(picker, "Nenhum insumo nesta categoria."));
    ASSERT_TRUE(waitUntil([&] { return stockPickerLineQuantity(picker, "x") == u"2"; }));
    EXPECT_EQ(picker->findChild<ElidedLabel*>()->text(), u"Item") << "an id the list lacks";
    // The steps are the minus and plus in a circle.
    EXPECT_EQ(findNamed<AppIconButton>(picker, "stock-picker-menos-x")->iconName(), u"remove_circle_outline");
    EXPECT_EQ(findNamed<AppIconButton>(picker, "stock-picker-mais-x")->iconName(), u"add_circle_outline");
    // Two steps of one unit take the line from 2 to 0, and at zero it leaves the cart.
    ASSERT_TRUE(stepStockPickerLine(picker, "x", -2));
    ASSERT_TRUE(waitUntil([&] { return shows(picker, "Marque os itens ao lado."); }));
    ASSERT_TRUE(click(picker, QStringLiteral("Concluir")));
    ASSERT_TRUE(waitUntil([&] { return closed; }));
    // An empty list is still an answer: this comparison fails for nullopt, which is what
    // cancelling gives below.
    EXPECT_EQ(picked, StockPickList());

    picker = openPicker({});
    ASSERT_NE(picker, nullptr);
    ASSERT_TRUE(click(picker, QStringLiteral("Cancelar")));
    ASSERT_TRUE(waitUntil([&] { return closed; }));
    EXPECT_FALSE(picked.has_value());
}

TEST_F(StockDialogsTest, OnACompactWindowTheChosenItemsShowBelowTheListOnlyWhenThereAreSome)
{
    resizeWindow(520, 700);
    const JsonList items { QJsonObject { { "id", "a" }, { "name", "Algodão" } } };
    StockPickerDialog* picker = openPicker(items);
    ASSERT_NE(picker, nullptr);
    // The cart exists while hidden, so it can be found before anything is ticked and its
    // visibility watched from then on.
    QWidget* cart = picker->findChild<QWidget*>(QStringLiteral("stockPickerCart"));
    EXPECT_FALSE(cart->isVisible());
    EXPECT_LE(picker->width(), 520);
    ASSERT_TRUE(clickStockPickerRow(picker, "a"));
    ASSERT_TRUE(waitUntil([&] { return cart->isVisible(); }));
    EXPECT_GT(cart->y(), picker->list()->y());
    settleLayouts();
    grabToPng(picker, QStringLiteral("stock_picker_compact"));
    // The theme changes while the picker is open, so the second picture shows the same dialog
    // repainted, not a new one.
    readProvider(themeModeProvider).set(ThemeMode::dark);
    grabToPng(picker, QStringLiteral("stock_picker_compact_dark"));
}

TEST_F(StockDialogsTest, TheBarcodePromptTakesAScannedCodeWithoutItsBlanks)
{
    // The callback writes through references to code and done, so both must live until the prompt
    // has answered. The helper returns null if no dialog appears, hence the asserts after each
    // call.
    const auto prompt = [this](std::optional<QString>& code, bool& done) {
        whileAlive(&window(), promptStockBarcode(&window()), [&code, &done](std::optional<QString> answer) {
            code = answer;
            done = true;
        });
        StockBarcodeDialog* dialog = nullptr;
        EXPECT_TRUE(waitUntil([&] { return (dialog = visibleDialog<StockBarcodeDialog>()) != nullptr; }));
        return dialog;
    };
    std::optional<QString> code;
    bool done = false;
    StockBarcodeDialog* dialog = prompt(code, done);
    ASSERT_NE(dialog, nullptr);
    // A scanner sends its code as key presses, so the field must have the focus without a click.
    ASSERT_TRUE(waitUntil([&] { return dialog->codeField()->hasFocus(); }));
    const auto* hint = dialog->findChild<QLabel*>(QStringLiteral("stockBarcodeHint"));
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->text(), u"Aponte o leitor para o código do produto e bipe. Sem leitor, use a câmera.");
    // QFontInfo tells the size of the font really in use, which may differ from the one asked for.
    EXPECT_EQ(QFontInfo(hint->font()).pixelSize(), 12) << "the hint is small muted text";
    type(dialog->codeField(), QStringLiteral("789"));
    // The camera button must neither close the prompt nor touch what was typed.
    ASSERT_TRUE(click(dialog, QStringLiteral("Usar câmera")));
    settleLayouts();
    EXPECT_TRUE(dialog->isVisible()) << "the desktop's camera scans nothing";
    EXPECT_EQ(dialog->codeField()->text(), u"789");
    EXPECT_FALSE(done);
    dialog->codeField()->clear();
    // Return on an empty field is tried first, then Confirmar on three blanks; if either were
    // accepted, the prompt would be gone before the code is typed.
    QTest::keyClick(dialog->codeField(), Qt::Key_Return);
    type(dialog->codeField(), QStringLiteral("   "));
    ASSERT_TRUE(click(dialog, QStringLiteral("Confirmar")));
    EXPECT_TRUE(dialog->isVisible()) << "blanks are no code";
    settleLayouts();
    grabToPng(dialog, QStringLiteral("stock_barcode_prompt"));
    // The field is not cleared before this and a blank follows the code, yet the answer must be
    // the thirteen digits alone.
    type(dialog->codeField(), QStringLiteral("7891234500011 "));
    QTest::keyClick(dialog->codeField(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return done; }));
    EXPECT_EQ(code, u"7891234500011");

    // code still holds the first answer here, so finding it empty afterwards shows that Escape
    // delivered nullopt.
    done = false;
    dialog = prompt(code, done);
    ASSERT_NE(dialog, nullptr);
    QTest::keyClick(dialog, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return done; }));
    EXPECT_FALSE(code.has_value());
}

TEST_F(StockDialogsTest, SuppliersShowTheirPurchasesAndTheChoicesGoToTheItem)
{
    // Without a purchase count the row says 0, and a cost without a purchase date is left out.
    EXPECT_EQ(StockItemSuppliersDialog::rowSubtitle(QJsonObject { { "last_unit_cost", 3 } }), u"0 compras");
    // The 7 among the brands is skipped because it is not text. With a date but no cost, the line
    // ends at the date.
    EXPECT_EQ(StockItemSuppliersDialog::rowSubtitle(QJsonObject { { "purchases", 2 },
                  { "brands", QJsonArray { "3M", 7, "FGM" } }, { "last_purchase_at", "2026-11-03" } }),
        u"2 compras · Marcas: 3M, FGM · Última: 03/11/2026");
    // The cost arrives as text with a decimal comma and is rounded to cents: 23,405 becomes 23,41.
    // The space after R$ is a no-break space, so a plain one would not match.
    EXPECT_EQ(StockItemSuppliersDialog::rowSubtitle(
                  QJsonObject { { "last_purchase_at", "2026-11-03" }, { "last_unit_cost", "23,405" } }),
        QStringLiteral("0 compras · Última: 03/11/2026 a R$\u00A023,41"));

    bool closedDialog = false;
    whileAlive(&window(), showStockItemSuppliersDialog(&window(), "si2", "Máscara tripla"),
        [&closedDialog] { closedDialog = true; });
    StockItemSuppliersDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<StockItemSuppliersDialog>()) != nullptr; }));
    ASSERT_TRUE(waitUntil([&] { return shows(dialog, "Odonto Distribuidora"); }));
    EXPECT_EQ(dialog->windowTitle(), u"Fornecedores — Máscara tripla");
    settleLayouts();
    grabToPng(dialog, QStringLiteral("stock_item_suppliers"));

    QToolButton* star = nullptr;
    for (QToolButton* candidate : dialog->findChildren<QToolButton*>(QStringLiteral("stockSupplierStar"))) {
        // Hidden stars are passed over, and the tooltip leaves out a supplier that is already the
        // favourite. The first match is kept.
        if (candidate->isVisible() && candidate->toolTip() == u"Tornar favorito" && !star)
            star = candidate;
    }
    ASSERT_NE(star, nullptr);
    star->click();
    // The wait goes on while the badge found is marked retired, so it does not end on one that is
    // no longer current.
    ASSERT_TRUE(waitUntil([&] {
        const auto* badge = dialog->findChild<StockStatusBadge*>();
        return badge && badge->label() == u"Favorito" && !badge->property("retired").toBool();
    }));
    const auto puts = service().requestsTo("PUT", "/v1/stock/items/si2");
    ASSERT_EQ(puts.size(), 1u);
    // Making a favourite sends preferred_supplier, while attaching a supplier further down sends
    // supplier to the same route.
    EXPECT_EQ(puts.front().json().toObject(), (QJsonObject { { "preferred_supplier", "Odonto Distribuidora" } }));

    // The answer for the choice dialog is queued before the button that opens it is pressed.
    answers().answerNext(StockSupplierChoiceDialog::dialogKey, QStringLiteral("Laboratório Prótese Sul"));
    ASSERT_TRUE(click(dialog, QStringLiteral("Adicionar da minha lista")));
    ASSERT_TRUE(waitUntil([&] { return shows(dialog, "Laboratório Prótese Sul"); }));
    EXPECT_EQ(service().requestsTo("PUT", "/v1/stock/items/si2").back().json().toObject(),
        (QJsonObject { { "supplier", "Laboratório Prótese Sul" } }));

    // From here the route refuses, which makes the next choice the third PUT of this test; the key
    // comparison at the end counts on that order.
    service().replace(
        "PUT", "/v1/stock/items/{id}", FakeAnswer::json(QJsonObject { { "message", "Sem permissão." } }, 403));
    for (QToolButton* candidate : dialog->findChildren<QToolButton*>(QStringLiteral("stockSupplierStar"))) {
        if (candidate->isVisible() && candidate->toolTip() == u"Tornar favorito") {
            candidate->click();
            break;
        }
    }
    ASSERT_TRUE(waitUntil([&] { return !notices().isEmpty(); }));
    EXPECT_EQ(notices().last(), u"Erro ao salvar fornecedor: Sem permissão.") << "a refused choice is told";

    // A choice whose answer was lost may be stored: told as unknown, and the list is read again.
    service().replace("PUT", "/v1/stock/items/{id}", FakeAnswer::dropped());
    // The reads are counted before the click, so that a later one can be put down to the lost
    // answer.
    const size_t reads = service().requestsTo("GET", "/v1/stock/items/si2/suppliers").size();
    for (QToolButton* candidate : dialog->findChildren<QToolButton*>(QStringLiteral("stockSupplierStar"))) {
        if (candidate->isVisible() && candidate->toolTip() == u"Tornar favorito") {
            candidate->click();
            break;
        }
    }
    ASSERT_TRUE(waitUntil([&] { return notices().contains(ErrorTexts::unconfirmedSave); }));
    EXPECT_TRUE(waitUntil([&] { return service().requestsTo("GET", "/v1/stock/items/si2/suppliers").size() > reads; }));

    // The same choice made again goes under the lost send's key; the refused one had its own.
    service().replace("PUT", "/v1/stock/items/{id}", FakeAnswer::json(QJsonObject {}));
    // The star is looked up again because the list was read anew. It must be enabled as well,
    // since a click on a disabled one would send nothing and the wait for the fifth PUT would
    // fail.
    QToolButton* again = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        for (QToolButton* candidate : dialog->findChildren<QToolButton*>(QStringLiteral("stockSupplierStar"))) {
            if (candidate->isVisible() && candidate->isEnabled() && candidate->toolTip() == u"Tornar favorito") {
                again = candidate;
                return true;
            }
        }
        return false;
    }));
    again->click();
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("PUT", "/v1/stock/items/si2").size() == 5; }));
    // The PUTs in order are favourite, attach, refused, lost and repeated. Index 2 is the refused
    // one, which the service did answer, so the next send has a new key; 3 and 4 are the lost send
    // and its repeat, which must share one.
    const QList<QByteArray> keys = idempotencyKeys(service().requestsTo("PUT", "/v1/stock/items/si2"));
    EXPECT_NE(keys[2], keys[3]);
    EXPECT_EQ(keys[3], keys[4]);
    ASSERT_TRUE(click(dialog, QStringLiteral("Fechar")));
    EXPECT_TRUE(waitUntil([&] { return closedDialog; }));
}

// "Adicionar da minha lista" pressed again while the clinic's list is read asks once and attaches once.
TEST_F(StockDialogsTest, ASecondPressOnAdicionarDaMinhaListaWhileTheListIsReadAsksOnce)
{
    using namespace std::chrono_literals;
    whileAlive(&window(), showStockItemSuppliersDialog(&window(), "si2", "Máscara tripla"), [] {});
    StockItemSuppliersDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<StockItemSuppliersDialog>()) != nullptr; }));
    ASSERT_TRUE(waitUntil([&] { return shows(dialog, "Odonto Distribuidora"); }));
    QAbstractButton* attach = button(dialog, QStringLiteral("Adicionar da minha lista"));
    ASSERT_NE(attach, nullptr);
    // Set once the dialog has loaded, so the delay falls on the list read by the button.
    service().injectFault("GET", "/v1/suppliers", { FakeFault::Kind::late, 200ms });
    answers().answerNext(StockSupplierChoiceDialog::dialogKey, QStringLiteral("Laboratório Prótese Sul"));
    QTest::mouseClick(attach, Qt::LeftButton);
    // Checked straight after the press with no wait between, so the button must be switched off
    // within the click itself, before the list is asked for.
    EXPECT_FALSE(attach->isEnabled()) << "off while the list is read";
    QTest::mouseClick(attach, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !service().requestsTo("PUT", "/v1/stock/items/si2").empty(); }));
    // The counts below are read after the button is back, when the first press has run its course.
    EXPECT_TRUE(waitUntil([&] { return attach->isEnabled(); }));
    EXPECT_EQ(service().requestsTo("GET", "/v1/suppliers").size(), 1u);
    EXPECT_EQ(service().requestsTo("PUT", "/v1/stock/items/si2").size(), 1u);
    // One answer was queued, so a second choice dialog would find none and stay open on the
    // screen.
    EXPECT_EQ(visibleDialog<StockSupplierChoiceDialog>(), nullptr);
    dialog->reject();
}

TEST_F(StockDialogsTest, AnItemNeverBoughtStillOffersTheClinicsSuppliers)
{
    // The clinic's own list is empty as well, so the choice dialog has to open and say so instead
    // of offering rows.
    service().replace("GET", "/v1/suppliers", FakeAnswer::json(QJsonObject { { "suppliers", QJsonArray() } }));
    bool closedDialog = false;
    whileAlive(&window(), showStockItemSuppliersDialog(&window(), "si11", "Fio dental (brinde)"),
        [&closedDialog] { closedDialog = true; });
    StockItemSuppliersDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<StockItemSuppliersDialog>()) != nullptr; }));
    ASSERT_TRUE(waitUntil([&] { return shows(dialog, "Nenhuma compra registrada para este item."); }));
    ASSERT_TRUE(click(dialog, QStringLiteral("Adicionar da minha lista")));
    StockSupplierChoiceDialog* choice = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (choice = visibleDialog<StockSupplierChoiceDialog>()) != nullptr; }));
    EXPECT_TRUE(shows(choice, "Nenhum fornecedor cadastrado em Configurações."));
    choice->reject();
    ASSERT_TRUE(waitUntil([&] { return visibleDialog<StockSupplierChoiceDialog>() == nullptr; }));
    // Leaving the choice without picking must not write to the item.
    EXPECT_TRUE(service().requestsTo("PUT", "/v1/stock/items/si11").empty());

    // Once a supplier is attached the empty list is read again behind the spinner.
    service().replace("GET", "/v1/suppliers",
        FakeAnswer::json(QJsonObject { { "suppliers", QJsonArray { QJsonObject { { "name", "Dental Sul" } } } } }));
    // An answer that never comes keeps the second read open, so the spinner can be seen without
    // racing it.
    service().replace("GET", "/v1/stock/items/si11/suppliers", FakeAnswer::hanging());
    answers().answerNext(StockSupplierChoiceDialog::dialogKey, QStringLiteral("Dental Sul"));
    // The button comes back once the closed choice has reached the dialog, on a later turn.
    ASSERT_TRUE(waitUntil([&] {
        const QAbstractButton* attach = button(dialog, QStringLiteral("Adicionar da minha lista"));
        return attach && attach->isEnabled();
    }));
    ASSERT_TRUE(click(dialog, QStringLiteral("Adicionar da minha lista")));
    ASSERT_TRUE(waitUntil([&] {
        const auto* spinner = dialog->findChild<BusySpinner*>(QStringLiteral("stockSuppliersLoading"));
        return spinner && spinner->isVisible();
    }));
    // While the list is read again, the old empty text would be a false statement about an item
    // that has just got a supplier.
    EXPECT_FALSE(shows(dialog, "Nenhuma compra registrada para este item."));
    EXPECT_EQ(service().requestsTo("PUT", "/v1/stock/items/si11").back().json().toObject(),
        (QJsonObject { { "supplier", "Dental Sul" } }));
    // The dialog must be able to close although its read is still waiting.
    ASSERT_TRUE(click(dialog, QStringLiteral("Fechar")));
    EXPECT_TRUE(waitUntil([&] { return closedDialog; }));
}

TEST_F(StockDialogsTest, TheDeletionBannerOffersTheDecisionOnlyToWhoMayDecide)
{
    const QJsonObject request { { "scope", "item" }, { "requested_by", "Bruno Lima" }, { "reason", "Vencido" } };
    QList<bool> decisions;
    // Keeps the function the banner hands over with a decision; calling it tells the banner that
    // the decision failed.
    std::function<void()> refused;
    auto* holder = new QWidget;
    auto* layout = new QVBoxLayout(holder);
    auto* waiting = new StockPendingDeletionBanner(
        request, false, [&decisions](bool, const std::function<void()>&) { decisions.append(false); }, holder);
    auto* deciding = new StockPendingDeletionBanner(
        request, true,
        [&decisions, &refused](bool approve, std::function<void()> failed) {
            decisions.append(approve);
            refused = std::move(failed);
        },
        holder);
    layout->addWidget(waiting);
    layout->addWidget(deciding);
    layout->addWidget(new StockStatusBadge(QStringLiteral("Exclusão pendente"), QStringLiteral("orange"), holder));
    layout->addWidget(new StockStatusBadge(QStringLiteral("Solicitado"), QStringLiteral("Yellow"), holder));
    show(holder);
    settleLayouts();
    EXPECT_TRUE(shows(waiting,
        "Bruno Lima solicitou excluir o item inteiro. Motivo: Vencido. Aguardando alguém com permissão de excluir "
        "decidir; o que está marcado fica congelado até lá."));
    EXPECT_EQ(button(waiting, QStringLiteral("Negar")), nullptr);
    ASSERT_TRUE(click(deciding, QStringLiteral("Negar")));
    // Both buttons go off after one press, so the opposite decision cannot be sent while the first
    // is under way.
    EXPECT_FALSE(button(deciding, QStringLiteral("Negar"))->isEnabled()) << "a decision runs once at a time";
    EXPECT_FALSE(button(deciding, QStringLiteral("Aprovar exclusão"))->isEnabled());
    // Calling an empty std::function throws, so the test first makes sure that one was received.
    ASSERT_TRUE(refused);
    // The reported failure turns the buttons on again, which the press on Aprovar exclusão depends
    // on.
    refused();
    ASSERT_TRUE(click(deciding, QStringLiteral("Aprovar exclusão")));
    // false is the denial and true the approval, one entry for each press.
    EXPECT_EQ(decisions, (QList<bool> { false, true }));
    const QList<StockStatusBadge*> badges = holder->findChildren<StockStatusBadge*>();
    // Two badges in the holder means that the banners add none, so the indexes below follow the
    // order in which the two were created.
    ASSERT_EQ(badges.size(), 2);
    EXPECT_EQ(badges[0]->tone(), BadgeTone::gold);
    // "Yellow" with a capital letter matches no known colour name and falls back to the neutral
    // tone.
    EXPECT_EQ(badges[1]->tone(), BadgeTone::neutral) << "colour names are compared exactly";
    grabToPng(holder, QStringLiteral("stock_pending_deletion_banner"));
}
