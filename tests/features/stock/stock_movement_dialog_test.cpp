// The movement dialog as the stock page opens it: entries, exits, corrections, sales, transfers and
// sendings to another clinic, a scanned lot and a kit assembly, checked against what the service stored.

#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/dialogs/app_dialog.h"
#include "core/widgets/fields/app_date_picker.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/navigation/app_segmented_bar.h"
#include "core/widgets/navigation/app_tab_bar.h"
#include "core/widgets/select/app_manage_entry.h"
#include "core/widgets/select/app_select_field.h"
#include "core/widgets/select/app_select_search_menu.h"
#include "features/patients/patient_picker_field.h"
#include "features/stock/stock_barcode_prompt.h"
#include "features/stock/supplier_autocomplete_field.h"
#include "features/stock/widgets/stock_item_form_parts.h"
#include "features/stock/widgets/stock_item_view_dialog.h"
#include "features/stock/widgets/stock_movement_dialog.h"
#include "features/stock/widgets/stock_settings_dialog.h"

#include "patient_picker_driver.h"
#include "screenshot.h"
#include "stock_screen_fixture.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QCompleter>
#include <QJsonArray>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Drives the movement dialog through its named widgets and compares the outcome with the notices
// shown, the requests the service received and the rows left in its store. The helpers follow the
// order a test needs: open the dialog, choose a type before the fields that depend on it, type the
// amounts, then submit. Saving is asynchronous, so a test waits for a request, a notice or a
// stored value before it checks what follows. A dialog pointer is good until that dialog closes,
// and tests that go on afterwards look the next one up afresh.
class StockMovementDialogTest : public StockScreenTest
{
protected:
    // The result of the wait is dropped on purpose: when the dialog does not show in time, the
    // lookup that follows returns null, just as a row action that could not be clicked does.
    // Callers therefore check for null before they touch the dialog.
    StockMovementDialog* openMove(StockScreen* screen, const QString& id)
    {
        if (!clickRowAction(screen, id, QStringLiteral("move")))
            return nullptr;
        waitUntil([] { return visibleDialog<StockMovementDialog>() != nullptr; });
        return visibleDialog<StockMovementDialog>();
    }

    // The page's dialog for `id` with "Entrada" chosen; none when either did not show.
    StockMovementDialog* openEntry(const QString& id)
    {
        StockMovementDialog* dialog = openMove(open(), id);
        return dialog && choose(dialog, "stockMovementType", "Entrada") ? dialog : nullptr;
    }

    // Fields are found by object name and options by the label the user reads, so renaming either
    // in the dialog breaks the tests here. The result has to be asserted by the caller, since a
    // later step would otherwise run with the wrong type or lot.
    static bool choose(StockMovementDialog* dialog, const char* field, const QString& label)
    {
        return chooseOption(findNamed<AppSelectField>(dialog, QString::fromLatin1(field)), label);
    }

    // The segments read first / second as the two-way choices offer them.
    static bool tapSegment(StockMovementDialog* dialog, const char* bar, int index)
    {
        // The segment is picked by position, counted from 0, so the order of the segments in the
        // dialog is part of what the tests rely on. An index past the last one gives false instead
        // of reading outside the list.
        const QList<QWidget*> segments = findNamed<AppSegmentedBar>(dialog, QString::fromLatin1(bar))->segments();
        if (index >= segments.size())
            return false;
        clickWidget(segments.at(index));
        return true;
    }

    // Built on retype because tests set the same field more than once. The exit test writes 10 and
    // then 9 into the quantity: added to the old text, the second value would read 109 and stay
    // above the lot's limit.
    static void typeInto(StockMovementDialog* dialog, const char* name, const QString& text)
    {
        retype(findNamed<QLineEdit>(dialog, QString::fromLatin1(name)), text);
    }

    // Reads the row from the service's own store, so it shows what was recorded and not what the
    // dialog projects. The result of find is dereferenced at once, so the id has to exist in that
    // collection.
    double storedQuantity(const char* collection, const char* id)
    {
        return devService().store().find(collection, id)->value(u"current_quantity").toDouble();
    }

    double lotQuantity(const char* id)
    {
        return devService().store().find(QStringLiteral("stock_lots"), id)->value(u"quantity").toDouble();
    }

    // The page on its "Kits" tab.
    StockScreen* openOnKits()
    {
        // The count given to settled covers the page's loads so far: the first for opening it, the
        // second for the change of tab. The check uses EXPECT because ASSERT returns without a
        // value and cannot stand in a function that returns a pointer.
        StockScreen* screen = open();
        QTabBar* tabs = screen->findChild<AppTabBar*>("stockTabs")->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
        EXPECT_TRUE(settled(screen, 2));
        return screen;
    }

    // Takes the last request to the movements address, so at least one must have been sent: back()
    // on an empty list is undefined. A sending to another clinic uses a different address and does
    // not appear here.
    QJsonObject lastMovement() { return service().requestsTo("POST", "/v1/stock/movements").back().json().toObject(); }

    // `count` is the total of movements sent since the test began, not those of this click, so a
    // second save passes 2 even when the first was refused. True means the request arrived, not
    // that its answer was handled; tests wait separately for the dialog to close, a notice or a
    // stored amount.
    bool submitted(StockMovementDialog* dialog, size_t count)
    {
        dialog->submitButton()->click();
        return waitUntil([&] { return service().requestsTo("POST", "/v1/stock/movements").size() >= count; });
    }
};

} // namespace

TEST_F(StockMovementDialogTest, AnEntryWithANewLotCreatesItWithItsDetails)
{
    StockScreen* screen = open();
    StockMovementDialog* dialog = openMove(screen, "si2");
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->submitButton()->isEnabled()) << "nothing chosen yet";
    ASSERT_TRUE(choose(dialog, "stockMovementType", "Entrada"));
    ASSERT_TRUE(choose(dialog, "stockMovementLocation", "Almoxarifado"));
    ASSERT_TRUE(choose(dialog, "stockMovementPlace", "Prateleira A"));
    // The lot box is editable, and the words "Novo lote" belong to the label. The request must
    // carry the bare number, so "Novo lote L77" has to arrive as "L77" in batch_number.
    type(findNamed<QComboBox>(dialog, "stockMovementEntryLot")->lineEdit(), "Novo lote L77");
    typeInto(dialog, "stockMovementQuantity", "4");
    // Digits alone are enough for the date: 28022027 is read as day, month and year and goes out
    // as 2027-02-28. The cost below works alike, its last two digits being cents, so 1250 is sent
    // as 12.5.
    type(findNamed<QLineEdit>(dialog, "stockMovementExpiry"), "28022027");
    typeInto(dialog, "stockMovementCost", "1250");
    typeInto(dialog, "stockMovementReason", "Compra do mês");
    // The projection adds the typed amount to the current balance: 6 in stock plus 4 gives 10. The
    // stored quantity is compared with the same 10 after the save, which ties the preview to what
    // is recorded.
    EXPECT_EQ(findNamed<QLabel>(dialog, "stockMovementProjected")->text(), u"10");
    settleLayouts();
    grabToPng(dialog, QStringLiteral("stock_movement_entry"));
    // Clicked directly, not through submitted(), because no request may come of this press. The
    // notice is awaited first: an empty request list read right after the click would not show
    // that the save had been stopped.
    dialog->submitButton()->click();
    ASSERT_TRUE(waitUntil([&] { return notices().contains(u"Informe o fornecedor da entrada."); }));
    EXPECT_TRUE(service().requestsTo("POST", "/v1/stock/movements").empty());
    type(findNamed<SupplierAutocompleteField>(dialog, "stockMovementSupplier")->edit(), "Dental Sul");
    ASSERT_TRUE(submitted(dialog, 1));
    // The closed dialog is gone from here on, so the remaining checks use the request, the store
    // and the page, not `dialog`.
    ASSERT_TRUE(waitUntil([&] { return visibleDialog<StockMovementDialog>() == nullptr; }));
    const QJsonObject sent = lastMovement();
    EXPECT_EQ(sent.value(u"batch_number").toString(), u"L77");
    EXPECT_EQ(sent.value(u"expiry_date").toString(), u"2027-02-28");
    EXPECT_EQ(sent.value(u"unit_cost").toDouble(), 12.5);
    EXPECT_EQ(storedQuantity("stock_items", "si2"), 10);
    bool found = false;
    // The service gives the new lot its id, which the test cannot know, so the lot is searched for
    // by its number. The amount has to match in the same row, or a lot made with the right name
    // but no stock would pass.
    for (const QJsonValue& lot : devService().store().all(QStringLiteral("stock_lots")))
        found = found
            || (lot.toObject().value(u"batch_number").toString() == u"L77"
                && lot.toObject().value(u"quantity").toDouble() == 4);
    EXPECT_TRUE(found) << "the new lot holds what entered";
    ASSERT_TRUE(waitUntil([&] { return notices().contains(u"Movimentação registrada."); }));
    EXPECT_TRUE(settled(screen, 2)) << "the page reloads";
}

// A lot chosen in the entry's list is let go with another type: the field empties, and the number typed
// then names the new lot, never the label of the lot let go.
TEST_F(StockMovementDialogTest, AnEntryLotChosenBeforeAnotherTypeIsNotSentAsANewLotsNumber)
{
    StockMovementDialog* dialog = openEntry("si1");
    ASSERT_NE(dialog, nullptr);
    auto* lots = findNamed<QComboBox>(dialog, "stockMovementEntryLot");
    // The lot is chosen from the list with the keyboard, since text typed into the box would name
    // a new lot instead. The box needs the focus for the keys, and the assertion after them
    // confirms that the selection reached a lot with an id.
    lots->setFocus();
    QTest::keyClick(lots, Qt::Key_Down);
    QTest::keyClick(lots, Qt::Key_Down);
    ASSERT_TRUE(dialog->state().fields().lotId.has_value()) << "a lot with stock chosen from the list";
    ASSERT_TRUE(choose(dialog, "stockMovementType", "Devolução"));
    // A return has two directions, and with the first segment the box for the entry's lot is in
    // use again. That makes it the case where a label left over from the earlier choice could be
    // taken for a new lot's number.
    ASSERT_TRUE(tapSegment(dialog, "stockMovementReturn", 0));
    ASSERT_TRUE(lots->isVisible());
    EXPECT_EQ(lots->currentText(), u"") << "the field no longer names the lot the type let go";
    type(lots->lineEdit(), "L9");
    ASSERT_TRUE(choose(dialog, "stockMovementLocation", "Almoxarifado"));
    typeInto(dialog, "stockMovementQuantity", "2");
    typeInto(dialog, "stockMovementReason", "Voltou da sala");
    ASSERT_TRUE(submitted(dialog, 1));
    const QJsonObject sent = lastMovement();
    EXPECT_EQ(sent.value(u"type").toString(), u"return");
    // The two checks belong together: a lot_id would put the stock back into the lot let go, while
    // batch_number names the lot to use. The request must carry the second without the first.
    EXPECT_FALSE(sent.contains(u"lot_id"));
    EXPECT_EQ(sent.value(u"batch_number").toString(), u"L9") << "the number typed, not the label of the lot let go";
}

// An expiry is picked, not only typed: the calendar starts a year past the clinic's day, reaches back to the
// start of last year and two decades ahead, and sends the day clicked.
TEST_F(StockMovementDialogTest, TheEntrysExpiryCalendarOpensAYearAheadAndSendsThePickedDay)
{
    StockMovementDialog* dialog = openEntry("si2");
    ASSERT_NE(dialog, nullptr);
    auto* pick = findNamed<AppIconButton>(dialog, "stockMovementExpiryPick");
    ASSERT_TRUE(pick && pick->isVisible());
    EXPECT_EQ(pick->toolTip(), u"Escolher data");
    pick->click();
    QCalendarWidget* calendar = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        // The movement dialog is passed as the one to leave out, so the search finds the picker
        // opened above it. The calendar is assigned inside the condition, and the wait ends once
        // both the window and its calendar exist.
        AppDialog* picker = visibleDialog<AppDialog>({ dialog });
        return picker && (calendar = picker->findChild<QCalendarWidget*>()) != nullptr;
    }));
    // The day comes from the clinic's clock, the one the range is measured by, not from the
    // machine's date. With 10 March 2026 as today, the range runs from 1 January 2025 to 1 January
    // 2046 and the selected day is 10 March 2027. The step is 365 days, not a calendar year, so
    // across a 29 February it lands a day earlier: 10 March 2027 leads to 9 March 2028.
    const QDate today = readProvider(clinicClockProvider).today();
    EXPECT_EQ(calendar->minimumDate(), QDate(today.year() - 1, 1, 1));
    EXPECT_EQ(calendar->maximumDate(), QDate(today.year() + 20, 1, 1));
    EXPECT_EQ(calendar->selectedDate(), today.addDays(365));
    qobject_cast<AppDialog*>(calendar->window())->reject();
    ASSERT_TRUE(waitUntil([&] { return visibleDialog<AppDialog>({ dialog }) == nullptr; }));
    EXPECT_EQ(findNamed<QLineEdit>(dialog, "stockMovementExpiry")->text(), u"")
        << "closing the calendar changes nothing";

    // The answer is queued before the press that asks for it, so the second round needs no clicks
    // in a calendar. The picked day shows in the field as 07/07/2031 and leaves as 2031-07-07; the
    // quantity stays as the dialog set it.
    answers().answerNext(datePickerKey, QVariant(QDate(2031, 7, 7)));
    pick->click();
    ASSERT_TRUE(
        waitUntil([&] { return findNamed<QLineEdit>(dialog, "stockMovementExpiry")->text() == u"07/07/2031"; }));
    ASSERT_TRUE(choose(dialog, "stockMovementLocation", "Almoxarifado"));
    typeInto(dialog, "stockMovementCost", "1250");
    typeInto(dialog, "stockMovementReason", "Compra do mês");
    type(findNamed<SupplierAutocompleteField>(dialog, "stockMovementSupplier")->edit(), "Dental Sul");
    ASSERT_TRUE(submitted(dialog, 1));
    EXPECT_EQ(lastMovement().value(u"expiry_date").toString(), u"2031-07-07");
}

// "Gerenciar estoques", under an exit's stock as under a transfer's destination, opens the stock settings;
// once they close, the dialog offers the stocks the service now lists.
TEST_F(StockMovementDialogTest, ManagingStocksRefreshesTheStocksOffered)
{
    StockScreen* screen = open();
    StockMovementDialog* dialog = openMove(screen, "si1");
    ASSERT_NE(dialog, nullptr);
    // Looks at the options the field holds, not at an open menu, so it can be asked at any time,
    // also for the select that was not used to open the settings.
    const auto offers = [](AppSelectField* field, const QString& name) {
        const QList<AppSelectOption>& options = field->options();
        return std::any_of(options.cbegin(), options.cend(), [&](const AppSelectOption& o) { return o.label == name; });
    };
    // Returns nothing because the ASSERT macros inside need a void function. `added` must be a
    // name that is not yet offered, or the last wait would succeed at once without a reload.
    const auto manage = [&](AppSelectField* field, const QString& added) {
        field->open();
        AppSelectSearchMenu* menu = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (menu = visibleDialog<AppSelectSearchMenu>()) != nullptr; }));
        auto* entry = menu->findChild<AppManageEntry*>();
        ASSERT_TRUE(entry && entry->isEnabled());
        EXPECT_EQ(entry->text(), u"Gerenciar estoques");
        entry->click();
        StockSettingsDialog* settings = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (settings = visibleDialog<StockSettingsDialog>()) != nullptr; }));
        // The stock is written straight to the store while the settings are open, so the movement
        // dialog has no way to know of it but to read the list again. It has to be there before
        // the settings close, because closing them is what starts that reading.
        devService().store().create(QStringLiteral("stock_locations"), QJsonObject { { "name", added } });
        settings->reject();
        ASSERT_TRUE(waitUntil([&] { return offers(field, added); }));
    };
    ASSERT_TRUE(choose(dialog, "stockMovementType", "Saída"));
    auto* location = findNamed<AppSelectField>(dialog, "stockMovementLocation");
    EXPECT_FALSE(offers(location, QStringLiteral("Depósito do anexo")));
    manage(location, QStringLiteral("Depósito do anexo"));
    ASSERT_TRUE(choose(dialog, "stockMovementType", "Transferência"));
    manage(findNamed<AppSelectField>(dialog, "stockMovementDestination"), QStringLiteral("Depósito do subsolo"));
    EXPECT_TRUE(offers(location, QStringLiteral("Depósito do subsolo"))) << "both selects read the one list";
    EXPECT_TRUE(notices().isEmpty());
}

// Without its lots the dialog would offer an exit or a correction of an item that seems to have none.
TEST_F(StockMovementDialogTest, LotsThatCannotBeReadOpenNoMovementAndTheNoticeOffersARetry)
{
    StockScreen* screen = open();
    // The answer is cut short, so the request succeeds but its body cannot be parsed. The fault is
    // spent on this first read, and the retry gets a whole answer; the last check wants lots in
    // the dialog, not just an open window.
    service().injectFault("GET", "/v1/stock/items/si1/lots", FakeFault { FakeFault::Kind::truncatedJson });
    ASSERT_TRUE(clickRowAction(screen, "si1", QStringLiteral("move")));
    ASSERT_TRUE(waitUntil([&] { return notices().contains(u"Não foi possível carregar os lotes do item."); }));
    EXPECT_EQ(visibleDialog<StockMovementDialog>(), nullptr);
    ASSERT_TRUE(click(&window(), QStringLiteral("Tentar novamente")));
    ASSERT_TRUE(waitUntil([] { return visibleDialog<StockMovementDialog>() != nullptr; }));
    EXPECT_FALSE(visibleDialog<StockMovementDialog>()->state().lotsWithStock().isEmpty());
}

// "Movimentar" pressed again while the first press still fetches the lots opens one dialog, not two stacked;
// once it is left the next press opens it again.
TEST_F(StockMovementDialogTest, ASecondPressWhileTheLotsAreFetchedOpensOneDialog)
{
    using namespace std::chrono_literals;
    StockScreen* screen = open();
    const auto lotReads = [this] { return service().requestsTo("GET", "/v1/stock/items/si1/lots").size(); };
    // The delay keeps the first fetch pending while the second press lands. Without it the first
    // dialog could already be open by then, and the case of two presses during one fetch would not
    // be met.
    service().injectFault("GET", "/v1/stock/items/si1/lots", { FakeFault::Kind::late, 200ms });
    ASSERT_TRUE(clickRowAction(screen, "si1", QStringLiteral("move")));
    ASSERT_TRUE(clickRowAction(screen, "si1", QStringLiteral("move")));
    ASSERT_TRUE(waitUntil([] { return visibleDialog<StockMovementDialog>() != nullptr; }));
    StockMovementDialog* first = visibleDialog<StockMovementDialog>();
    // One read means the second press was dropped before it fetched anything. The next check
    // leaves out the dialog already found, so any other one stacked with it would be reported.
    EXPECT_EQ(lotReads(), 1u);
    EXPECT_EQ(visibleDialog<StockMovementDialog>({ first }), nullptr);
    first->reject();
    ASSERT_TRUE(waitUntil([] { return visibleDialog<StockMovementDialog>() == nullptr; }));
    // The page takes presses again once the closed dialog's end has reached it, on a later turn.
    EXPECT_TRUE(waitUntil([&] { return clickRowAction(screen, "si1", QStringLiteral("move")) && lotReads() == 2; }));
    EXPECT_TRUE(waitUntil([] { return visibleDialog<StockMovementDialog>() != nullptr; }));
    // The condition above presses again on every poll until the second read is seen, so more than
    // one press may have been made. A count still at 2 shows that the extra presses started no
    // further fetch.
    EXPECT_EQ(lotReads(), 2u);
}

// The limit of an exit is what the chosen lot holds, not the item's total. The item has 18, of
// which this lot has 9, so 10 is refused although the item could cover it, and taking 9 empties
// the lot and leaves 9 in the item.
TEST_F(StockMovementDialogTest, AnExitAboveTheChosenLotIsNotOffered)
{
    StockScreen* screen = open();
    StockMovementDialog* dialog = openMove(screen, "si1");
    ASSERT_NE(dialog, nullptr);
    resizeWindow(1024, 700);
    ASSERT_TRUE(choose(dialog, "stockMovementType", "Saída"));
    ASSERT_TRUE(choose(dialog, "stockMovementLocation", "Consultório 1"));
    // The lots on offer depend on the stock chosen just before, so the test waits for them. The
    // second option is the lot lt1, as the maximum of 9 and the lot emptied at the end confirm.
    ASSERT_TRUE(waitUntil([&] { return !dialog->state().selectableLots().isEmpty(); }));
    ASSERT_TRUE(choose(dialog, "stockMovementLot",
        dialog->state().selectableLots().isEmpty()
            ? QString()
            : findNamed<AppSelectField>(dialog, "stockMovementLot")->options().at(1).label));
    EXPECT_EQ(findNamed<QLineEdit>(dialog, "stockMovementQuantity")->placeholderText(), u"Máx 9");
    grabDialogToPng(dialog, QStringLiteral("stock_movement_exit_1024"));
    typeInto(dialog, "stockMovementQuantity", "10");
    EXPECT_FALSE(dialog->submitButton()->isEnabled());
    // Exactly the maximum is allowed: 9 out of 9 passes where 10 did not. The reason is filled in
    // as well before the button is expected to be enabled.
    typeInto(dialog, "stockMovementQuantity", "9");
    typeInto(dialog, "stockMovementReason", "Uso");
    ASSERT_TRUE(dialog->submitButton()->isEnabled());
    ASSERT_TRUE(submitted(dialog, 1));
    ASSERT_TRUE(waitUntil([&] { return lotQuantity("lt1") == 0; }));
    EXPECT_EQ(storedQuantity("stock_items", "si1"), 9);
}

TEST_F(StockMovementDialogTest, ACorrectionOutOfLotSetsTheTotalTheLotsAccountFor)
{
    StockScreen* screen = open();
    StockMovementDialog* dialog = openMove(screen, "si7");
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(choose(dialog, "stockMovementType", "Correção"));
    // The second segment takes stock away. The item has 250, of which 225 belong to no lot, so
    // removing 225 projects 25, the amount its lots hold.
    ASSERT_TRUE(tapSegment(dialog, "stockMovementAdjust", 1));
    EXPECT_EQ(findNamed<QLabel>(dialog, "stockMovementUntracked")->text(), u"225");
    ASSERT_TRUE(choose(dialog, "stockMovementLot", "Fora de lote — 225"));
    typeInto(dialog, "stockMovementQuantity", "225");
    typeInto(dialog, "stockMovementReason", "Inventário");
    EXPECT_EQ(findNamed<QLabel>(dialog, "stockMovementProjected")->text(), u"25");
    ASSERT_TRUE(submitted(dialog, 1));
    // A correction sends the total to end with, not the difference: 25, although 225 was typed.
    // With stock outside the lots there is no lot to name, so lot_id has to be absent altogether.
    EXPECT_EQ(lastMovement().value(u"target_quantity").toDouble(), 25);
    EXPECT_FALSE(lastMovement().contains(u"lot_id"));
    ASSERT_TRUE(waitUntil([&] { return storedQuantity("stock_items", "si7") == 25; }));
}

TEST_F(StockMovementDialogTest, ASaleToAPatientSaysWhatWasCharged)
{
    StockScreen* screen = open();
    StockMovementDialog* dialog = openMove(screen, "si2");
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(choose(dialog, "stockMovementType", "Venda"));
    ASSERT_TRUE(shows(dialog,
        "Venda ao paciente: se ele tem plano com este item, a entrega desconta do plano; se não, "
        "vira pendência no financeiro dele pelo valor de venda."));
    ASSERT_TRUE(choose(
        dialog, "stockMovementLot", findNamed<AppSelectField>(dialog, "stockMovementLot")->options().at(1).label));
    typeInto(dialog, "stockMovementReason", "Levou para casa");
    settleLayouts();
    auto* notes = findNamed<QPlainTextEdit>(dialog, "stockMovementNotes");
    // The height is read after the layouts settle and before any text goes in, as the base for the
    // comparison. The notes are cleared afterwards so that the five lines neither go out with the
    // sale nor shift the positions measured next.
    const int twoLines = notes->height();
    notes->setPlainText(QStringLiteral("um\ndois\ntrês\nquatro\ncinco"));
    settleLayouts();
    EXPECT_GT(notes->height(), twoLines) << "the notes grow from two lines to four";
    notes->clear();
    settleLayouts();
    auto* salePatient = findNamed<PatientPickerField>(dialog, "stockMovementSalePatient");
    {
        // The note stands under the quantity and over the patient it explains.
        QLabel* note = nullptr;
        for (QLabel* label : dialog->findChildren<QLabel*>())
            if (label->isVisible() && label->text().startsWith(u"Venda ao paciente"))
                note = label;
        ASSERT_NE(note, nullptr);
        // The three widgets may sit in different containers, where their own y values cannot be
        // compared. Mapping each top edge to the dialog puts them on one scale, on which a smaller
        // y stands higher.
        const auto top = [dialog](const QWidget* widget) { return widget->mapTo(dialog, QPoint(0, 0)).y(); };
        EXPECT_LT(top(findNamed<QLineEdit>(dialog, "stockMovementQuantity")), top(note));
        EXPECT_LT(top(note), top(salePatient));
    }
    // Qt gives keyboard focus to widgets of the active window, so the dialog is activated before
    // the search box asks for it. The step handed to the picker's driver moves the test's clock on
    // by a second, which spares a wait in the test itself.
    dialog->activateWindow();
    pickerPart<QLineEdit>(salePatient, "patientInlineSearchBox")->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(choosePatientInPicker(findNamed<PatientPickerField>(dialog, "stockMovementSalePatient"), "Maria",
        [this] { clock.advance(std::chrono::seconds(1)); }));
    ASSERT_TRUE(waitUntil([&] { return dialog->state().fields().patientId.has_value(); }));
    // Read before the save: the dialog deletes itself once it closes.
    const QString patientId = *dialog->state().fields().patientId;
    ASSERT_TRUE(submitted(dialog, 1));
    EXPECT_EQ(lastMovement().value(u"type").toString(), u"sale");
    EXPECT_EQ(lastMovement().value(u"patient_id").toString(), patientId);
    // The notice is matched by its start and its end, so the character that stands between "R$"
    // and "38,70" does not matter. The emptiness check comes first because back() needs at least
    // one notice.
    ASSERT_TRUE(waitUntil([&] {
        return !notices().isEmpty() && notices().back().startsWith(u"Venda registrada: pendência de R$")
            && notices().back().endsWith(u"38,70 no financeiro do paciente.");
    })) << notices().join(u'|').toStdString();
}

TEST_F(StockMovementDialogTest, ATransferTheServiceRefusesKeepsTheDialogAsTyped)
{
    // The switch is set before the dialog sends anything. The refusal comes from the service and
    // not from the form: every field is valid, so the request goes out and counts as the first of
    // the two expected below.
    devService().store().update(
        QStringLiteral("stock_demo_switches"), QStringLiteral("movements"), { { "refuse", true } });
    StockScreen* screen = open();
    StockMovementDialog* dialog = openMove(screen, "si1");
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(choose(dialog, "stockMovementType", "Transferência"));
    EXPECT_EQ(dialog->state().fields().locationId, u"sl2") << "the item's stock is the origin";
    ASSERT_TRUE(choose(
        dialog, "stockMovementLot", findNamed<AppSelectField>(dialog, "stockMovementLot")->options().at(1).label));
    ASSERT_TRUE(choose(dialog, "stockMovementDestination", "Almoxarifado"));
    typeInto(dialog, "stockMovementQuantity", "3");
    typeInto(dialog, "stockMovementReason", "Reposição");
    EXPECT_EQ(dialog->submitButton()->text(), u"Transferir");
    EXPECT_FALSE(findNamed<AppSegmentedBar>(dialog, "stockMovementDestinationKind")->isVisible())
        << "this clinic does not share its stock";
    // The origin and its amount stand in the "De:" card, the destination in the "Para:" one.
    const auto inCard = [dialog](const char* name, const char* card) {
        const QWidget* holder = findNamed<QWidget>(dialog, QString::fromLatin1(card));
        return holder && holder->isAncestorOf(findNamed<QWidget>(dialog, QString::fromLatin1(name)));
    };
    for (const char* name : { "stockMovementLocation", "stockMovementPlace", "stockMovementLot",
             "stockMovementQuantity", "stockMovementScan" })
        EXPECT_TRUE(inCard(name, "stockMovementOriginCard")) << name;
    EXPECT_TRUE(inCard("stockMovementDestination", "stockMovementDestinationCard"));
    settleLayouts();
    grabDialogToPng(dialog, QStringLiteral("stock_movement_transfer"));
    ASSERT_TRUE(submitted(dialog, 1));
    ASSERT_TRUE(waitUntil([&] { return !notices().isEmpty() && notices().back().contains(u"Movimentação recusada"); }));
    // Comparing the pointer shows that the same dialog stayed open, not that a new one was filled
    // in alike. The lot still at 9 shows that the refused transfer of 3 took nothing.
    EXPECT_EQ(visibleDialog<StockMovementDialog>(), dialog);
    EXPECT_EQ(findNamed<QLineEdit>(dialog, "stockMovementQuantity")->text(), u"3");
    EXPECT_EQ(findNamed<QLineEdit>(dialog, "stockMovementReason")->text(), u"Reposição");
    EXPECT_EQ(dialog->state().fields().destinationLocationId, u"sl1");
    EXPECT_EQ(lotQuantity("lt1"), 9);
    // Another type keeps the amount typed in the card, and back again.
    ASSERT_TRUE(choose(dialog, "stockMovementType", "Saída"));
    EXPECT_EQ(findNamed<QLineEdit>(dialog, "stockMovementQuantity")->text(), u"3");
    EXPECT_FALSE(inCard("stockMovementQuantity", "stockMovementOriginCard"));
    ASSERT_TRUE(choose(dialog, "stockMovementType", "Transferência"));
    // Changing the type lets the chosen lot go although the amount stays, so the lot has to be
    // chosen once more before the transfer can be sent. The amount is still the 3 typed at first.
    ASSERT_TRUE(choose(
        dialog, "stockMovementLot", findNamed<AppSelectField>(dialog, "stockMovementLot")->options().at(1).label));

    devService().store().update(
        QStringLiteral("stock_demo_switches"), QStringLiteral("movements"), { { "refuse", false } });
    // The total is 2 because the refused request counts too. This time the 3 leave the lot, 9
    // going down to 6, while the item stays at 18 because both stocks belong to it.
    ASSERT_TRUE(submitted(dialog, 2));
    ASSERT_TRUE(waitUntil([&] { return visibleDialog<StockMovementDialog>() == nullptr; }));
    EXPECT_EQ(lotQuantity("lt1"), 6) << "part of the lot stays";
    EXPECT_EQ(storedQuantity("stock_items", "si1"), 18) << "a transfer keeps the total";
}

// A movement whose answer was lost may be recorded: told as unknown, sent again under its key, and the page
// reads the stock again even when the dialog is then left.
TEST_F(StockMovementDialogTest, AMovementWhoseAnswerWasLostIsToldAsUnknownAndThePageReadsTheStockAgain)
{
    StockScreen* screen = open();
    StockMovementDialog* dialog = openMove(screen, "si1");
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(choose(dialog, "stockMovementType", "Transferência"));
    ASSERT_TRUE(choose(
        dialog, "stockMovementLot", findNamed<AppSelectField>(dialog, "stockMovementLot")->options().at(1).label));
    ASSERT_TRUE(choose(dialog, "stockMovementDestination", "Almoxarifado"));
    typeInto(dialog, "stockMovementQuantity", "1");
    typeInto(dialog, "stockMovementReason", "Reposição");
    // The connection is lost instead of an error being answered, so the dialog cannot tell whether
    // the movement was recorded. The page's loads are counted before the first send, which lets
    // the last check recognise a reading made after it.
    service().replace("POST", "/v1/stock/movements", FakeAnswer::dropped());
    const size_t loads = itemRequests().size();
    ASSERT_TRUE(submitted(dialog, 1));
    ASSERT_TRUE(waitUntil([&] { return told(*dialog, ErrorTexts::unconfirmedSave); }));
    EXPECT_EQ(findNamed<QLineEdit>(dialog, "stockMovementQuantity")->text(), u"1");
    // The button has to be enabled again before the second press, or the click would do nothing
    // and no second request would come.
    ASSERT_TRUE(waitUntil([&] { return dialog->submitButton()->isEnabled(); }));
    ASSERT_TRUE(submitted(dialog, 2));
    const auto sent = service().requestsTo("POST", "/v1/stock/movements");
    // The same key on both sends tells the service that the second is a repeat and not another
    // movement. With a new key for each press, a transfer that had been recorded after all could
    // be made twice.
    EXPECT_EQ(sent.at(0).header("Idempotency-Key"), sent.at(1).header("Idempotency-Key"));
    ASSERT_TRUE(pressable(dialog, "Cancelar"));
    ASSERT_TRUE(click(dialog, "Cancelar"));
    ASSERT_TRUE(waitUntil([] { return visibleDialog<StockMovementDialog>() == nullptr; }));
    ASSERT_TRUE(settled(screen, loads + 1)) << "the page reads what the service holds";
}

TEST_F(StockMovementDialogTest, SendingToTheOtherClinicGoesToItsOwnAddress)
{
    // This clinic turned stock sharing on; the demo's other unit shares already.
    devService().store().update(QStringLiteral("units"), QStringLiteral("10"), { { "shares_stock", true } });
    // Opened after the sharing is stored, so that the page and the dialog work with it. Without
    // sharing the choice between this clinic and another stays hidden, as the refused transfer's
    // test checks.
    StockScreen* screen = open();
    StockMovementDialog* dialog = openMove(screen, "si1");
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(choose(dialog, "stockMovementType", "Transferência"));
    ASSERT_TRUE(tapSegment(dialog, "stockMovementDestinationKind", 1));
    // Both cards name the clinic the user works in, also when the stock goes to another one.
    const QList<QLabel*> clinicNames = dialog->findChildren<QLabel*>("stockMovementTransferClinic");
    ASSERT_EQ(clinicNames.size(), 2);
    for (QLabel* name : clinicNames) {
        EXPECT_TRUE(name->isVisible());
        EXPECT_EQ(name->text(), u"Clínica: Unidade Centro");
    }
    settleLayouts();
    grabToPng(dialog, QStringLiteral("stock_movement_send"));
    ASSERT_TRUE(choose(dialog, "stockMovementClinic", "Unidade Jardins"));
    ASSERT_TRUE(choose(
        dialog, "stockMovementLot", findNamed<AppSelectField>(dialog, "stockMovementLot")->options().at(1).label));
    typeInto(dialog, "stockMovementQuantity", "2");
    typeInto(dialog, "stockMovementReason", "Empréstimo");
    EXPECT_EQ(dialog->submitButton()->text(), u"Enviar");
    // submitted() counts requests to the movements address and would wait in vain here, since a
    // sending goes to the item's own address. The notice with the clinic's name marks its end; by
    // then 2 of the 18 have left the item, so 16 remain.
    dialog->submitButton()->click();
    ASSERT_TRUE(waitUntil([&] { return notices().contains(u"Enviado para Unidade Jardins."); }));
    const QJsonObject body = service().requestsTo("POST", "/v1/stock/items/si1/send-to-unit").back().json().toObject();
    EXPECT_EQ(body.value(u"destination_unit_id").toString(), u"11");
    EXPECT_EQ(body.value(u"lot_id").toString(), u"lt1");
    EXPECT_EQ(storedQuantity("stock_items", "si1"), 16);
    EXPECT_TRUE(service().requestsTo("POST", "/v1/stock/movements").empty());
}

// The item view's "Registrar entrada" is the page's movement: the other clinics offered, the page reloaded.
TEST_F(StockMovementDialogTest, TheItemViewsEntryIsThePagesMovementWithTheOtherClinicsOffered)
{
    devService().store().update(QStringLiteral("units"), QStringLiteral("10"), { { "shares_stock", true } });
    StockScreen* screen = open();
    StockItemViewDialog* view = openItemView(screen, "si1");
    ASSERT_NE(view, nullptr);
    // Both counts are taken before the dialog opens, so reads made while the page and the view
    // first loaded cannot pass for the reload expected after the sending.
    const size_t pageLoads = itemRequests().size();
    const size_t viewLoads = service().requestsTo("GET", "/v1/stock/items/si1").size();
    auto* entry = findNamed<QAbstractButton>(view, "stockViewEntry");
    ASSERT_NE(entry, nullptr);
    // Clicked once laid out, as a user sees it.
    ASSERT_TRUE(waitUntil([&] { return entry->height() > 0; }));
    clickWidget(entry);
    StockMovementDialog* dialog = nullptr;
    // The view stays open beneath the new dialog and is named as the window to leave out. The
    // dialog starts with the entry already chosen, unlike one opened from a row, and the test then
    // moves it to a transfer.
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<StockMovementDialog>({ view })) != nullptr; }));
    EXPECT_EQ(dialog->state().fields().type, u"in");
    ASSERT_TRUE(choose(dialog, "stockMovementType", "Transferência"));
    ASSERT_TRUE(tapSegment(dialog, "stockMovementDestinationKind", 1));
    ASSERT_TRUE(choose(dialog, "stockMovementClinic", "Unidade Jardins"));
    ASSERT_TRUE(choose(
        dialog, "stockMovementLot", findNamed<AppSelectField>(dialog, "stockMovementLot")->options().at(1).label));
    typeInto(dialog, "stockMovementQuantity", "2");
    typeInto(dialog, "stockMovementReason", "Empréstimo");
    dialog->submitButton()->click();
    ASSERT_TRUE(waitUntil([&] { return notices().contains(u"Enviado para Unidade Jardins."); }));
    EXPECT_EQ(service().requestsTo("POST", "/v1/stock/items/si1/send-to-unit").size(), 1U);
    EXPECT_TRUE(service().requestsTo("POST", "/v1/stock/movements").empty());
    // The page and the view read through different addresses and in no fixed order, so both
    // counters sit in one condition. Checking them one after the other without a wait could catch
    // the moment between the two reads.
    EXPECT_TRUE(waitUntil([&] {
        return itemRequests().size() > pageLoads
            && service().requestsTo("GET", "/v1/stock/items/si1").size() > viewLoads;
    })) << "the page and the view read the item again";
    EXPECT_EQ(visibleDialog<StockItemViewDialog>(), view);
}

TEST_F(StockMovementDialogTest, AScannedLotCodeChoosesItsStockPlaceAndLot)
{
    StockScreen* screen = open();
    StockMovementDialog* dialog = openMove(screen, "si1");
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(choose(dialog, "stockMovementType", "Saída"));
    // Each scan uses up one queued code, so the answer has to be there before the prompt opens.
    // This first code belongs to the item but to no lot, which earns a notice; the second one,
    // ending in 902, belongs to lt2 and fills in the stock along with it.
    answers().answerNext(stockBarcodePromptKey, QVariant(QStringLiteral("7891234500011")));
    dialog->scanLot();
    ASSERT_TRUE(
        waitUntil([&] { return notices().contains(u"Código do item reconhecido, mas nenhum lote tem esse código."); }));
    answers().answerNext(stockBarcodePromptKey, QVariant(QStringLiteral("7891234599902")));
    EXPECT_EQ(findNamed<QPushButton>(dialog, "stockMovementScan")->property("variant").toString(), u"tonal");
    clickWidget(findNamed<QPushButton>(dialog, "stockMovementScan"));
    ASSERT_TRUE(waitUntil([&] { return dialog->state().fields().lotId == u"lt2"; }));
    EXPECT_EQ(dialog->state().fields().locationId, u"sl2");
    EXPECT_EQ(findNamed<AppSelectField>(dialog, "stockMovementLot")->value().toString(), u"lt2");
    // The text is compared up to the expiry label and leaves the date itself out. The 9 is the
    // amount in the scanned lot, not the item's total.
    ASSERT_TRUE(
        waitUntil([&] { return !notices().isEmpty() && notices().back().startsWith(u"Lote L2026002 — 9 (Val: "); }));
}

TEST_F(StockMovementDialogTest, AKitEntryWaitsForItsCompositionAndAssemblesFromStock)
{
    StockScreen* screen = open();
    QTest::mouseClick(screen->findChild<AppTabBar*>("stockTabs")->tabBar(), Qt::LeftButton, {},
        screen->findChild<AppTabBar*>("stockTabs")->tabBar()->tabRect(1).center());
    ASSERT_TRUE(settled(screen, 2));
    // The fault has to be in place before the dialog opens, as the composition is read for it.
    // Without the composition the dialog cannot tell what an assembly would consume, so saving
    // stays blocked until the retry brings it.
    service().injectFault("GET", "/v1/stock/items/si12/kit-components", FakeFault { FakeFault::Kind::truncatedJson });
    StockMovementDialog* dialog = openMove(screen, "si12");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->state().fields().locationId, u"sl1") << "the kit's own stock";
    ASSERT_TRUE(choose(dialog, "stockMovementType", "Entrada"));
    typeInto(dialog, "stockMovementReason", "Montagem");
    ASSERT_TRUE(waitUntil([&] { return shows(dialog, "Não foi possível carregar a composição do kit."); }));
    EXPECT_FALSE(dialog->submitButton()->isEnabled());
    clickWidget(findNamed<QPushButton>(dialog, "stockMovementKitRetry"));
    ASSERT_TRUE(waitUntil([&] { return dialog->submitButton()->isEnabled(); }));
    auto* limit = findNamed<QLabel>(dialog, "stockMovementKitLimit");
    EXPECT_TRUE(limit->text().startsWith(u"Máximo de kits montáveis: 3"));
    EXPECT_FALSE(findNamed<QLabel>(dialog, "stockMovementKitNoteIcon")->isVisible()) << "a heading, not a notice";
    // The preview follows the source choice it belongs to.
    EXPECT_GT(limit->mapTo(dialog, QPoint()).y(),
        findNamed<AppSegmentedBar>(dialog, "stockMovementKitSource")->mapTo(dialog, QPoint()).y());
    for (const ElidedLabel* name : findNamed<QWidget>(dialog, "stockMovementKitPreview")
                                       ->findChildren<ElidedLabel*>("stockMovementKitPreviewName"))
        EXPECT_TRUE(name->text().contains(u"/kit)")) << "one line per component, cut with an ellipsis";
    // Two kits are within the maximum of 3 that the stock allows, so every change is drawn in the
    // success colour. Nine are beyond it, and it is enough that one component runs short for the
    // danger colour to appear.
    typeInto(dialog, "stockMovementQuantity", "2");
    // Each component's balance now and after, under their captions, red where the kits would take too much.
    auto* preview = findNamed<QWidget>(dialog, "stockMovementKitPreview");
    EXPECT_TRUE(shows(preview, "Insumo consumido na montagem"));
    EXPECT_TRUE(shows(preview, "tem hoje → vai ficar"));
    const QList<QLabel*> changes = preview->findChildren<QLabel*>("stockMovementKitPreviewChange");
    ASSERT_FALSE(changes.isEmpty());
    for (QLabel* change : changes)
        EXPECT_TRUE(change->styleSheet().contains(appColors().success.name())) << change->text().toStdString();
    typeInto(dialog, "stockMovementQuantity", "9");
    bool short_ = false;
    // The labels are looked up again after the amount changes instead of reusing the earlier list,
    // so the test does not depend on the preview keeping the same widgets.
    for (QLabel* change : preview->findChildren<QLabel*>("stockMovementKitPreviewChange"))
        short_ = short_ || change->styleSheet().contains(appColors().danger.name());
    EXPECT_TRUE(short_) << "nine kits take more than the stock holds";
    settleLayouts();
    dialog->scrollArea()->ensureWidgetVisible(preview);
    grabToPng(dialog, QStringLiteral("stock_movement_kit_assembly"));
    // The amount goes back to one the stock can cover before the save. The kit starts with 2, so
    // assembling 2 brings it to 4, and the components they are made of are taken from their own
    // balances.
    typeInto(dialog, "stockMovementQuantity", "2");
    ASSERT_TRUE(submitted(dialog, 1));
    EXPECT_EQ(lastMovement().value(u"source").toString(), u"assemble");
    ASSERT_TRUE(waitUntil([&] { return storedQuantity("stock_items", "si12") == 4; }));
    EXPECT_EQ(storedQuantity("stock_items", "si9"), 1) << "the components left the stock";
}

TEST_F(StockMovementDialogTest, AKitHandsTheMovementOverToOneOfItsItems)
{
    StockScreen* screen = open();
    QTest::mouseClick(screen->findChild<AppTabBar*>("stockTabs")->tabBar(), Qt::LeftButton, {},
        screen->findChild<AppTabBar*>("stockTabs")->tabBar()->tabRect(1).center());
    ASSERT_TRUE(settled(screen, 2));
    StockMovementDialog* dialog = openMove(screen, "si12");
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->state().availableTypes().contains(u"transfer")) << "no set of this kit has stock";
    ASSERT_TRUE(choose(dialog, "stockMovementType", "Entrada"));
    ASSERT_TRUE(tapSegment(dialog, "stockMovementKitScope", 1));
    EXPECT_FALSE(dialog->state().fields().type.has_value()) << "another scope asks for the type again";
    EXPECT_FALSE(findNamed<QWidget>(dialog, "stockMovementType")->isVisible());
    EXPECT_FALSE(dialog->submitButton()->isVisible());
    auto* handOver = findNamed<QPushButton>(dialog, "stockMovementHandOver");
    EXPECT_FALSE(handOver->isEnabled());
    // The components on offer come from the kit's composition, so it has to be loaded before one
    // can be chosen. Until then the hand-over has no item to go to and its button stays disabled.
    ASSERT_TRUE(waitUntil([&] { return !dialog->state().kitComposition().isEmpty(); }));
    ASSERT_TRUE(choose(dialog, "stockMovementKitComponent", "Resina composta A2"));
    ASSERT_TRUE(handOver->isEnabled());
    // The kit's dialog closes first; the item's may take its address, so it is known by its item.
    handOver->click();
    ASSERT_TRUE(waitUntil([&] {
        StockMovementDialog* next = visibleDialog<StockMovementDialog>();
        return next && next->state().inputs().item.value(u"id").toString() == u"si3";
    }));
    // Looked up again because the dialog now open is another object, made for the component. The
    // earlier `dialog` pointer belongs to the closed kit dialog and must not be used any more.
    StockMovementDialog* next = visibleDialog<StockMovementDialog>();
    EXPECT_EQ(next->state().fields().locationId, u"sl1") << "where the component is kept";
    EXPECT_TRUE(service().requestsTo("POST", "/v1/stock/movements").empty()) << "nothing recorded for the kit";
}

TEST_F(StockMovementDialogTest, AKitEntryAssemblesFromTheChosenLotsOrDeclaresWhatCameInsideBoughtKits)
{
    StockScreen* screen = openOnKits();
    StockMovementDialog* dialog = openMove(screen, "si12");
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(choose(dialog, "stockMovementType", "Entrada"));
    typeInto(dialog, "stockMovementReason", "Montagem");
    typeInto(dialog, "stockMovementQuantity", "1");
    AppSelectField* resina = nullptr;
    // The lot selects appear with the composition, so the lookup returns null until it has
    // arrived. The object name ends in the component's id, which is how a component's own select
    // is told from the others.
    ASSERT_TRUE(waitUntil([&] { return (resina = findNamed<AppSelectField>(dialog, "kit-lote-si3")) != nullptr; }));
    EXPECT_EQ(resina->value().toString(), u"lt5") << "the first lot the service lists";
    ASSERT_EQ(resina->options().size(), 2);
    ASSERT_TRUE(chooseOption(resina, resina->options().at(1).label));
    ASSERT_TRUE(submitted(dialog, 1));
    const QJsonArray components = lastMovement().value(u"components").toArray();
    // contains compares whole objects, so the entry must hold these two keys and no others. No
    // amount is sent for an assembly: the kit needs 1 resin, so one kit takes lt6 from 6 to 5.
    EXPECT_TRUE(components.contains(QJsonObject { { "component_item_id", "si3" }, { "lot_id", "lt6" } }));
    EXPECT_EQ(components.size(), 3);
    ASSERT_TRUE(waitUntil([&] { return visibleDialog<StockMovementDialog>() == nullptr; }));
    EXPECT_EQ(lotQuantity("lt6"), 5) << "the resin left the chosen lot";

    dialog = openMove(screen, "si12");
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(choose(dialog, "stockMovementType", "Entrada"));
    typeInto(dialog, "stockMovementReason", "Compra");
    typeInto(dialog, "stockMovementQuantity", "2");
    ASSERT_TRUE(waitUntil([&] { return findNamed<AppSegmentedBar>(dialog, "stockMovementKitSource")->isVisible(); }));
    ASSERT_TRUE(tapSegment(dialog, "stockMovementKitSource", 1));
    ASSERT_TRUE(waitUntil([&] { return findNamed<QWidget>(dialog, "stockMovementKitPurchase")->isVisible(); }));
    EXPECT_FALSE(findNamed<QPushButton>(dialog, "stockMovementKitAddComponent")->icon().isNull()) << "the add icon";
    EXPECT_TRUE(shows(dialog, "Resina composta A2 (x1/kit → entram 2)"));
    settleLayouts();
    grabDialogToPng(dialog, QStringLiteral("stock_movement_kit_purchase"));
    // Taking one component out leaves two of the kit's three, which is why the request has to
    // declare custom contents. The tooltip names the component, so the right row's button is
    // pressed.
    ASSERT_TRUE(clickTip(dialog, "Remover Adesivo universal desta entrada"));
    retype(findNamed<QWidget>(dialog, "purchase-component-si3")->findChild<QLineEdit*>("stockMovementPurchaseBatch"),
        "R-77");
    // The date has the right form but no such day exists, so a check of its shape alone would let
    // it through. The notice must name the component as well, since each one has an expiry field
    // of its own.
    retype(findNamed<QWidget>(dialog, "purchase-component-si8")->findChild<QLineEdit*>("stockMovementPurchaseExpiry"),
        "31/02/2027");
    auto* kitLot = findNamed<QComboBox>(dialog, "stockMovementEntryLot");
    ASSERT_TRUE(kitLot->isVisible()) << "a purchase names the set it makes";
    EXPECT_EQ(stockFieldFrameOf(kitLot)->label(), u"Lote do kit");
    retype(kitLot->lineEdit(), "KIT-9");
    dialog->submitButton()->click();
    ASSERT_TRUE(waitUntil(
        [&] { return notices().contains(u"Ácido fosfórico 37%: Essa data não existe: confira o dia e o mês."); }));
    // The one request counted is the assembly from the first half of the test, so the purchase
    // with the bad date sent none. The corrected purchase is then awaited as the second.
    EXPECT_EQ(service().requestsTo("POST", "/v1/stock/movements").size(), 1u) << "nothing sent";
    retype(findNamed<QWidget>(dialog, "purchase-component-si8")->findChild<QLineEdit*>("stockMovementPurchaseExpiry"),
        "28/02/2027");
    ASSERT_TRUE(submitted(dialog, 2));
    const QJsonObject purchase = lastMovement();
    EXPECT_EQ(purchase.value(u"source").toString(), u"purchase");
    EXPECT_EQ(purchase.value(u"custom_kit_contents"), QJsonValue(true));
    EXPECT_EQ(purchase.value(u"batch_number").toString(), u"KIT-9");
    // The arrays are compared whole, so the order counts and a field left blank must be missing,
    // not sent empty: si3 has no expiry_date and si8 no batch_number. The quantity is per kit: 2
    // kits bring in 2 of each, yet 1 is sent.
    EXPECT_EQ(purchase.value(u"components").toArray(),
        (QJsonArray { QJsonObject { { "component_item_id", "si3" }, { "quantity", 1 }, { "batch_number", "R-77" } },
            QJsonObject { { "component_item_id", "si8" }, { "quantity", 1 }, { "expiry_date", "2027-02-28" } } }));
    ASSERT_TRUE(waitUntil([&] { return visibleDialog<StockMovementDialog>() == nullptr; }));
    EXPECT_EQ(storedQuantity("stock_items", "si3"), 11) << "a purchase leaves the components' balances alone";
    // The kit's balance adds up over both halves: 2 at the start, 1 assembled and 2 bought make 5.
    // The resin stays at the 11 the assembly left, because what came inside the bought kits is not
    // added to the loose stock.
    EXPECT_EQ(storedQuantity("stock_items", "si12"), 5);
}

// The supplier suggestions of an entry open under the field and stay clear of "Registrar" at 1366×768 and
// 1024×700, typed or listed whole through "Ver fornecedores".
TEST_F(StockMovementDialogTest, TheSupplierListLeavesRegistrarFree)
{
    for (const QSize size : { QSize(1366, 768), QSize(1024, 700) }) {
        SCOPED_TRACE(size.width());
        resizeWindow(size.width(), size.height());
        StockScreen* screen = open();
        // A narrow table holds its buttons in a pinned column: the row's action is asked for as its button would.
        for (const QJsonObject& item : screen->table()->model()->records()) {
            if (item.value(u"id").toString() == u"si2")
                Q_EMIT screen->table()->actionTriggered(item, QStringLiteral("move"));
        }
        StockMovementDialog* dialog = nullptr;
        ASSERT_TRUE(waitUntil([&dialog] { return (dialog = visibleDialog<StockMovementDialog>()) != nullptr; }));
        ASSERT_TRUE(choose(dialog, "stockMovementType", "Entrada"));
        auto* supplier = findNamed<SupplierAutocompleteField>(dialog, "stockMovementSupplier");
        // The suggestions come from the service, so the field must have loaded them first;
        // otherwise there might be no list to measure.
        ASSERT_TRUE(supplier && waitUntil([supplier] { return supplier->hasLoaded(); }));
        // The field closes the form's body, which scrolls: the user brings it into view to use it.
        QScrollArea* body = nullptr;
        // Climbs from the field through its parents and stops at the nearest scroll area, the one
        // that can bring the field into view. It ends with null if there is none, which the
        // assertion below catches.
        for (QWidget* widget = supplier; widget && !body; widget = widget->parentWidget())
            body = qobject_cast<QScrollArea*>(widget);
        ASSERT_TRUE(body);
        body->ensureWidgetVisible(supplier, 0, 0);
        settleLayouts();
        for (const bool listed : { false, true }) {
            SCOPED_TRACE(listed ? "Ver fornecedores" : "typed");
            if (listed)
                supplier->showAll();
            else
                type(supplier->edit(), "d");
            // The completer's list is a window of its own and its geometry is in screen
            // coordinates. The button and the field are therefore mapped to global positions
            // before the rectangles are compared; their local ones would not share an origin.
            QWidget* popup = supplier->edit()->completer()->popup();
            ASSERT_TRUE(waitUntil([popup] { return popup->isVisible(); }));
            settleLayouts();
            const QRect list = popup->frameGeometry();
            QPushButton* submit = dialog->submitButton();
            const QRect registrar(submit->mapToGlobal(QPoint(0, 0)), submit->size());
            EXPECT_FALSE(list.intersects(registrar)) << "the list covers Registrar";
            const QRect field(supplier->edit()->mapToGlobal(QPoint(0, 0)), supplier->edit()->size());
            EXPECT_FALSE(list.intersects(field)) << "the list covers its own field";
            grabToPng(dialog,
                QStringLiteral("stock_movement_supplier_list_%1_%2")
                    .arg(size.width())
                    .arg(listed ? QStringLiteral("all") : QStringLiteral("typed")));
            // Hiding the list and clearing the field lets the next round start afresh. Otherwise
            // the wait for a visible list could be met by the one just measured, and the full
            // listing would begin with a letter still typed.
            popup->hide();
            supplier->edit()->clear();
        }
        // The letters typed into the supplier count as a change: leaving asks first, and is told to drop them.
        dialog->reject();
        QWidget* question = nullptr;
        ASSERT_TRUE(waitUntil([&question] {
            // Reset on every poll so that a window seen earlier and closed since is not kept as a
            // stale pointer. The wait ends either way: with the question on screen, or with the
            // dialog already gone because nothing was asked.
            question = nullptr;
            for (QWidget* window : QApplication::topLevelWidgets()) {
                if (window->isVisible() && window->objectName() == u"discardChangesDialog")
                    question = window;
            }
            return question || visibleDialog<StockMovementDialog>() == nullptr;
        }));
        if (question)
            ASSERT_TRUE(click(question, QStringLiteral("Descartar")));
        // The dialog must be gone before the next size starts, since the search there takes any
        // visible movement dialog and could pick up this one.
        ASSERT_TRUE(waitUntil([] { return visibleDialog<StockMovementDialog>() == nullptr; }));
    }
}
