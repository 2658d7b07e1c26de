// The stock settings dialog against the development service: a stock created with Enter (once, however
// often Enter is pressed), the default moved, a responsible set, a category hidden, a unit added, an edit
// refused for a blank name, a failed load that offers a retry and lets nothing be written, and the quick adds
// of a stock, a category, a unit and a place whose answer was lost, removals and a default pressed twice or
// left unanswered.

#include "core/api/error_texts.h"
#include "core/api/stock/stock_api.h"
#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/widgets/data/data_card_list.h"
#include "core/widgets/data/json_record_model.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/fields/field_affix.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/error_state.h"
#include "core/widgets/select/app_select_field.h"
#include "features/stock/models/stock_alert_rules.h"
#include "features/stock/models/stock_colors.h"
#include "features/stock/widgets/stock_alerts_tab.h"
#include "features/stock/widgets/stock_place_choice_dialog.h"
#include "features/stock/widgets/stock_place_items_dialog.h"
#include "features/stock/widgets/stock_places_dialog.h"
#include "features/stock/widgets/stock_quick_add_form.h"
#include "features/stock/widgets/stock_record_edit_dialog.h"
#include "features/stock/widgets/stock_settings_dialog.h"
#include "features/stock/widgets/stock_settings_list_tab.h"

#include "card_list_driver.h"
#include "lost_answers.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QApplication>
#include <QCheckBox>
#include <QJsonArray>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Drives the stock settings dialog and the dialogs it opens through simulated clicks and keys,
// then checks both what the widgets show and which requests the service recorded. Most tests
// follow one path: open() shows the dialog and waits for its load, a test notes loads() before a
// write, acts on a card or a quick-add form, and lets reloaded() wait for the read that follows.
// That note has to be taken before the write, or the wait could miss a fast reload. Service
// answers are replaced, delayed or dropped before the action that needs them, so that double
// presses, lost answers and late reads come in a fixed order. Parameterized fixtures further down
// run the lost-answer scenarios over several tabs with the same helpers.
class StockSettingsTest : public ScreenTest
{
protected:
    // The base fixture has to be set up first, since the window and the session used here belong
    // to it. The height of 768 is also the bound that the first dialog test holds the dialog to.
    void SetUp() override
    {
        ScreenTest::SetUp();
        resizeWindow(1366, 768);
        session();
    }

    // Dialogs are closed and waited for while window() can still be used, and the base fixture is
    // torn down after that. A test that stops at a failed ASSERT with a dialog open therefore
    // still ends clean for the next one.
    void TearDown() override
    {
        closeDialogsAndWait(&window());
        ScreenTest::TearDown();
    }

    // Starts the dialog on a new host without waiting for the dialog's own result, then polls
    // until it is visible and no longer loading. Both ready and failed end the wait, so the
    // failed-load test can use it too. A timeout marks the test failed but still returns, possibly
    // with null, which is why callers follow with ASSERT_TRUE(dialog).
    StockSettingsDialog* open(StockSettingsTab tab = StockSettingsTab::locations)
    {
        host = show(new QWidget);
        whileAlive(host, showStockSettingsDialog(host, tab), [] {});
        StockSettingsDialog* dialog = nullptr;
        EXPECT_TRUE(waitUntil([&dialog] {
            dialog = visibleDialog<StockSettingsDialog>();
            return dialog && dialog->state().status() != LoadStatus::loading;
        }));
        return dialog;
    }

    // The number of stock list reads recorded so far serves as a generation counter for the whole
    // dialog: a write on the categories or units tab is also followed by a read of this route. It
    // counts requests, not answers.
    int loads() { return int(service().requestsTo("GET", "/v1/stock/locations").size()); }

    // Waits for the reload a write starts, then for its answer.
    bool reloaded(StockSettingsDialog* dialog, int loadsBefore)
    {
        // Both conditions are needed. Just after a write the status is still ready from the
        // earlier load, so status alone would pass at once; the count alone would pass while the
        // new read is still unanswered. With loadsBefore at 1, the wait ends when a second read
        // was asked for and the dialog is ready again.
        return waitUntil([this, dialog, loadsBefore] {
            return loads() > loadsBefore && dialog->state().status() == LoadStatus::ready;
        });
    }

    // Returns the first record with that name, or an empty object when there is none. An empty
    // object gives false for a flag and an empty text for a string, so an EXPECT_FALSE on a flag
    // also passes for a missing record; check isEmpty() where presence matters.
    static QJsonObject record(StockSettingsListTab* tab, const QString& name)
    {
        const JsonRecordModel* model = tab->list()->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            if (model->record(row).value(u"name").toString() == name)
                return model->record(row);
        }
        return {};
    }

    // Gives the row in the model's present order, or -1 when the name is absent. Rows can shift on
    // a reload, so ask again after one instead of keeping the number.
    static int rowOf(StockSettingsListTab* tab, const QString& name)
    {
        const JsonRecordModel* model = tab->list()->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            if (model->record(row).value(u"name").toString() == name)
                return row;
        }
        return -1;
    }

    // The edit dialog opens some event turns after the click, so it is polled for. On a timeout
    // the failure is recorded and null comes back; callers assert on the pointer before they use
    // it.
    StockRecordEditDialog* waitForEdit()
    {
        StockRecordEditDialog* edit = nullptr;
        EXPECT_TRUE(waitUntil([&edit] { return (edit = visibleDialog<StockRecordEditDialog>()) != nullptr; }));
        return edit;
    }

    // The places manager of Almoxarifado, opened from its card.
    StockPlacesDialog* openAlmoxarifadoPlaces(StockSettingsDialog* dialog)
    {
        StockSettingsListTab* stocks = dialog->tab(StockSettingsTab::locations);
        // Card buttons are counted from the right, starting at 0. On a stock's card 0 is the bin,
        // 1 the pencil, 2 the places and 3 the star, so adding a button at the right end would
        // shift the numbers used throughout these tests.
        EXPECT_TRUE(clickCardPart(*stocks->list(), rowOf(stocks, "Almoxarifado"), RecordCardDelegate::Part::button, 2));
        StockPlacesDialog* places = nullptr;
        EXPECT_TRUE(waitUntil([&places] { return (places = visibleDialog<StockPlacesDialog>()) != nullptr; }));
        settleLayouts();
        return places;
    }

    // The questions ("Excluir …?") on screen now.
    static QList<QWidget*> visibleQuestions()
    {
        QList<QWidget*> questions;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            // The visibility check matters because Qt also lists hidden top-level widgets, so a
            // question already answered but not yet deleted would otherwise be counted as open.
            if (widget->objectName() == u"confirmDialog" && widget->isVisible())
                questions.append(widget);
        }
        return questions;
    }

    // The dialog opened on `which`, once that tab lists a record; none when it stayed empty.
    StockSettingsListTab* openWithRecords(StockSettingsTab which, StockSettingsDialog*& dialog)
    {
        // The dialog goes out through the reference even when the tab turns out empty and null is
        // returned, so a caller needs to assert on the returned tab before using either.
        dialog = open(which);
        if (!dialog)
            return nullptr;
        dialog->showTab(which);
        settleLayouts();
        StockSettingsListTab* tab = dialog->tab(which);
        // Waits for a first record, because the callers go straight on to record(0) for an id and
        // click on row 0.
        return waitUntil([tab] { return tab->list()->model()->rowCount() > 0; }) ? tab : nullptr;
    }

    // The widget the dialog was last opened on. It is null until open() runs and is replaced by
    // each call of it.
    QWidget* host = nullptr;
};

} // namespace

// A stored colour may be a known name or a hex text, and both resolve to an uppercase hex. The
// table shows that spaces and letter case are ignored (" Onyx " gives #111111, "#10b981" gives
// #10B981), and that an empty text, a hex with five digits and an unknown word all fall back to
// #6366F1.
TEST(StockColors, NamesAndHexTextsDrawTheirColour)
{
    const struct
    {
        const char* stored;
        const char* hex;
    } cases[] = { { "ruby", "#F43F5E" }, { " Onyx ", "#111111" }, { "#10b981", "#10B981" }, { "", "#6366F1" },
        { "#12345", "#6366F1" }, { "vermelho", "#6366F1" } };
    for (const auto& c : cases)
        EXPECT_EQ(stockColorHex(c.stored), QString::fromUtf8(c.hex)) << c.stored;
    // The edit colour differs from the drawn one: a blank becomes the fallback hex, but a known
    // name stays a name. Saving an untouched record thus sends back "ruby" and not its hex.
    EXPECT_EQ(stockEditColor(" "), u"#6366F1");
    EXPECT_EQ(stockEditColor("ruby"), u"ruby");
}

// Goes from creation to default in one dialog, so the colour menu can be checked before and after
// a creation. The stock made the default at the end comes from the service's own data, not from
// the creation, whose answer is replaced.
TEST_F(StockSettingsTest, AStockCreatedWithEnterIsSentOnceAndTheDefaultMoves)
{
    StockSettingsDialog* dialog = open();
    ASSERT_TRUE(dialog);
    StockSettingsListTab* stocks = dialog->tab(StockSettingsTab::locations);
    EXPECT_TRUE(record(stocks, "Almoxarifado").value(u"is_default").toBool());
    // The text is compared in full, so a change of wording in the tab has to be made here as well.
    EXPECT_TRUE(shows(stocks,
        "Transferência entre clínicas: o insumo transferido leva o custo junto. O lançamento espelhado no financeiro "
        "(saída de ajuste na clínica que enviou e entrada na que recebeu, pelo custo do lote) entra com a integração "
        "do estoque com o financeiro."));
    grabToPng(dialog, "stock_settings_locations");
    EXPECT_LE(dialog->height(), 768);

    StockQuickAddForm* form = stocks->quickAdd();
    // Sent before the POST handler is replaced and before anything is typed, so the recorded list
    // of creations is still empty here and any entry would come from this key press.
    QTest::keyClick(form->edit(0), Qt::Key_Return);
    EXPECT_TRUE(service().requestsTo("POST", "/v1/stock/locations").empty()) << "a blank name sends nothing";
    // Echoes the sent body back with an id and status 201, and stores nothing itself. The 50 ms
    // delay keeps the first creation under way while the second Enter and the click on the button
    // arrive; with an instant answer the double-creation check would prove less.
    service().replace("POST", "/v1/stock/locations", [](const RecordedRequest& r) {
        QJsonObject created = r.json().toObject();
        created.insert("id", "sl9");
        return FakeAnswer::json(QJsonObject { { "location", created } }, 201).after(std::chrono::milliseconds(50));
    });
    // The colour menu shows each colour; the one chosen goes with the new stock and stays for the next.
    const auto chooseColor = [stocks](const QString& hex) -> QAction* {
        auto* dot = stocks->findChild<QToolButton*>(QStringLiteral("newStockColor"));
        if (!dot)
            return nullptr;
        // Opens the menu and returns the action whose text is the wanted hex, or null when the
        // button, the popup or the colour is missing. The menu is left open, so the caller has to
        // close it.
        QTest::mouseClick(dot, Qt::LeftButton);
        QMenu* menu = nullptr;
        if (!waitUntil([&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr; }))
            return nullptr;
        QAction* chosen = nullptr;
        // The loop does not stop at the match, so that the icon check reaches the remaining
        // colours too.
        for (QAction* action : menu->actions()) {
            EXPECT_FALSE(action->icon().isNull()) << action->text().toStdString();
            if (action->text() == hex)
                chosen = action;
        }
        return chosen;
    };
    QAction* emerald = chooseColor(QStringLiteral("#10B981"));
    ASSERT_TRUE(emerald);
    grabToPng(QApplication::activePopupWidget(), "stock_settings_color_menu");
    // Triggering the action from code selects the colour but does not close the popup as a real
    // click would. It is closed by hand, since an open popup would take the key presses and clicks
    // meant for the form.
    emerald->trigger();
    QApplication::activePopupWidget()->close();
    int generation = loads();
    // The surrounding spaces are deliberate: the body is expected to carry "Sala 3", which shows
    // that the name is trimmed before it is sent.
    type(form->edit(0), QStringLiteral("  Sala 3  "));
    // Three attempts in a row, two by Enter and one by the button, with no wait between them. The
    // form has to hold the later ones back by itself while the first is being sent.
    QTest::keyClick(form->edit(0), Qt::Key_Return);
    QTest::keyClick(form->edit(0), Qt::Key_Return);
    QTest::mouseClick(form->addButton(), Qt::LeftButton);
    ASSERT_TRUE(reloaded(dialog, generation));
    ASSERT_EQ(service().requestsTo("POST", "/v1/stock/locations").size(), 1u) << "no double creation";
    const QJsonObject body = service().requestsTo("POST", "/v1/stock/locations").front().json().toObject();
    EXPECT_EQ(body.value(u"name").toString(), u"Sala 3");
    EXPECT_EQ(body.value(u"color").toString(), u"#10B981");
    EXPECT_FALSE(body.value(u"is_default").toBool()) << "the clinic has stocks already";
    EXPECT_TRUE(form->edit(0)->text().isEmpty());
    // The menu is opened a second time because the checked mark on its action is where the kept
    // colour can be seen.
    QAction* still = chooseColor(QStringLiteral("#10B981"));
    ASSERT_TRUE(still);
    EXPECT_TRUE(still->isChecked()) << "the colour chosen stays after the creation";
    QApplication::activePopupWidget()->close();

    // The counter is taken anew. The value from before the creation is already exceeded, so with
    // it reloaded() could return before the change of default had been read back.
    generation = loads();
    const int row = rowOf(stocks, "Consultório 1");
    ASSERT_GE(row, 0);
    ASSERT_TRUE(clickCardPart(*stocks->list(), row, RecordCardDelegate::Part::button, 3)) << "the star";
    ASSERT_TRUE(reloaded(dialog, generation));
    // The records are looked up by name again, because the reload may have replaced the model's
    // contents. Checking the old default as well shows that the flag moved and was not merely
    // added.
    EXPECT_TRUE(record(stocks, "Consultório 1").value(u"is_default").toBool());
    EXPECT_FALSE(record(stocks, "Almoxarifado").value(u"is_default").toBool()) << "one default only";
}

// The refused save and the accepted one happen in the same dialog, so the test also shows that a
// refusal leaves the dialog open and usable.
TEST_F(StockSettingsTest, AResponsibleIsSetAndABlankNameIsRefused)
{
    StockSettingsDialog* dialog = open();
    ASSERT_TRUE(dialog);
    StockSettingsListTab* stocks = dialog->tab(StockSettingsTab::locations);
    ASSERT_TRUE(clickCardPart(*stocks->list(), rowOf(stocks, "Consultório 1"), RecordCardDelegate::Part::button, 1));
    StockRecordEditDialog* edit = waitForEdit();
    ASSERT_TRUE(edit);
    auto* name = edit->findChild<QLineEdit*>(QStringLiteral("stockRecordName"));
    // Three spaces rather than an empty field: the check has to trim before it decides that the
    // name is blank.
    retype(name, QStringLiteral("   "));
    click(edit, QStringLiteral("Salvar"));
    EXPECT_TRUE(service().requestsTo("PUT", "/v1/stock/locations/sl2").empty()) << "an edit refuses a blank name";
    EXPECT_TRUE(edit->isVisible());
    retype(name, QStringLiteral("Consultório 1A"));
    ASSERT_TRUE(chooseOption(
        edit->findChild<AppSelectField*>(QStringLiteral("stockResponsible")), QStringLiteral("Dr. Bruno Lima")));
    const int generation = loads();
    click(edit, QStringLiteral("Salvar"));
    ASSERT_TRUE(reloaded(dialog, generation));
    // After a successful save the dialog closes by itself; nothing here dismisses it.
    EXPECT_FALSE(visibleDialog<StockRecordEditDialog>());
    const QJsonObject body = service().requestsTo("PUT", "/v1/stock/locations/sl2").back().json().toObject();
    // toString() gives an empty text for a JSON number, so this also checks that the user id is
    // sent as the string "2".
    EXPECT_EQ(body.value(u"responsible_user_id").toString(), u"2");
    EXPECT_EQ(body.value(u"color").toString(), u"ruby") << "the stored colour name stays";
    // The record is searched under its new name, which shows that the rename came back with the
    // reload together with the responsible's display name.
    EXPECT_EQ(record(stocks, "Consultório 1A").value(u"responsible_user_name").toString(), u"Dr. Bruno Lima");
}

// Covers two tabs in one dialog: a category edited through its card, then a unit added through a
// form with two fields, including how that form is laid out at two widths.
TEST_F(StockSettingsTest, ACategoryIsHiddenAndAUnitAdded)
{
    StockSettingsDialog* dialog = open(StockSettingsTab::categories);
    ASSERT_TRUE(dialog);
    StockSettingsListTab* categories = dialog->tab(StockSettingsTab::categories);
    ASSERT_TRUE(categories->isVisible());
    ASSERT_TRUE(
        clickCardPart(*categories->list(), rowOf(categories, "Anestésicos"), RecordCardDelegate::Part::button, 1));
    StockRecordEditDialog* edit = waitForEdit();
    ASSERT_TRUE(edit);
    QTest::mouseClick(edit->findChild<QCheckBox*>(QStringLiteral("stockRecordFlag")), Qt::LeftButton);
    int generation = loads();
    click(edit, QStringLiteral("Salvar"));
    ASSERT_TRUE(reloaded(dialog, generation));
    // The whole body is compared, so a key added to or missing from a category update fails the
    // test, not just a wrong flag.
    EXPECT_EQ(service().requestsTo("PUT", "/v1/stock/categories/sc3").back().json().toObject(),
        (QJsonObject { { "name", "Anestésicos" }, { "hidden_from_selector", true } }));
    EXPECT_TRUE(record(categories, "Anestésicos").value(u"hidden_from_selector").toBool());

    dialog->showTab(StockSettingsTab::units);
    StockQuickAddForm* units = dialog->tab(StockSettingsTab::units)->quickAdd();
    {
        // Name and abbreviation share the row 3 to 2; below 600 wide they stack, the button under them at the left.
        settleLayouts();
        ASSERT_GE(units->width(), 600);
        // A row split 3 to 2 makes the first field 1.5 times as wide as the second. The tolerance
        // of 0.1 leaves room for spacing and for rounding to whole pixels.
        EXPECT_NEAR(double(units->edit(0)->width()) / units->edit(1)->width(), 1.5, 0.1);
        units->setFixedWidth(480);
        settleLayouts();
        // The geometry is taken from each edit's parent, not from the edit, so that whatever
        // surrounds the text field counts when the rows are checked for overlap.
        const QRect name = units->edit(0)->parentWidget()->geometry();
        const QRect abbreviation = units->edit(1)->parentWidget()->geometry();
        EXPECT_LT(name.bottom(), abbreviation.top());
        EXPECT_LT(abbreviation.bottom(), units->addButton()->geometry().top());
        EXPECT_LE(units->addButton()->geometry().left(), name.left());
        // setFixedWidth() pinned both the minimum and the maximum width, so both have to be
        // released. Otherwise the form would stay 480 wide for the rest of the test.
        units->setMinimumWidth(0);
        units->setMaximumWidth(QWIDGETSIZE_MAX);
        settleLayouts();
    }
    // Three steps with a request expected after the last alone: Enter in the name, then the button
    // with the abbreviation still blank, then Enter in the abbreviation with both filled in.
    type(units->edit(0), QStringLiteral("Mililitro"));
    QTest::keyClick(units->edit(0), Qt::Key_Return);
    EXPECT_TRUE(service().requestsTo("POST", "/v1/stock/units").empty()) << "Enter in the name waits for the rest";
    click(units, QStringLiteral("Adicionar"));
    EXPECT_TRUE(service().requestsTo("POST", "/v1/stock/units").empty()) << "both texts are needed";
    generation = loads();
    type(units->edit(1), QStringLiteral("ml"));
    QTest::keyClick(units->edit(1), Qt::Key_Return);
    ASSERT_TRUE(reloaded(dialog, generation));
    EXPECT_EQ(service().requestsTo("POST", "/v1/stock/units").back().json().toObject(),
        (QJsonObject { { "name", "Mililitro" }, { "abbreviation", "ml" } }));
    EXPECT_FALSE(record(dialog->tab(StockSettingsTab::units), "Mililitro").isEmpty());
}

// Shows a failed load and a recovery within one dialog: the error takes the place of the tab, and
// a retry brings the tab back.
TEST_F(StockSettingsTest, AFailedLoadOffersARetryAndLetsNothingBeWritten)
{
    // The failure has to be in place before open(), because the dialog reads the stocks as it
    // opens.
    service().replace("GET", "/v1/stock/locations", FakeAnswer::json(QJsonObject { { "message", "Falhou" } }, 500));
    StockSettingsDialog* dialog = open();
    ASSERT_TRUE(dialog);
    ASSERT_EQ(dialog->state().status(), LoadStatus::failed);
    // The notice is waited for separately, as the failed status may be seen before the notice is
    // on screen.
    ASSERT_TRUE(waitUntil([dialog] { return !noticesOn(*dialog).isEmpty(); }));
    const QString notice = noticesOn(*dialog).constLast();
    // Checks the fixed beginning only; what follows the colon depends on the error.
    EXPECT_TRUE(notice.startsWith(u"Erro ao carregar configurações: ")) << notice.toStdString();
    EXPECT_EQ(noticeTypeOf(*dialog, notice), AppNoticeType::info);
    auto* error = dialog->findChild<ErrorState*>();
    ASSERT_TRUE(error && error->isVisible());
    EXPECT_FALSE(dialog->tab(StockSettingsTab::locations)->isVisible()) << "no quick-add before a load";
    grabToPng(dialog, "stock_settings_failed");

    // The second answer succeeds with no stocks at all. An empty list is a completed load, so the
    // dialog becomes ready and the quick-add is offered.
    service().replace("GET", "/v1/stock/locations", [this](const RecordedRequest&) {
        return FakeAnswer::json(QJsonObject { { "locations", QJsonArray {} } });
    });
    QTest::mouseClick(error->retryButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([dialog] { return dialog->state().status() == LoadStatus::ready; }));
    EXPECT_TRUE(dialog->tab(StockSettingsTab::locations)->isVisible());
}

// Tests the rules without a dialog. A message is rewritten on a change of mode only when it is
// blank or has exactly the generated form, and the new text is built from the stored value:
// "Faltam 5 para o mínimo" with value 8 becomes "8% acima do mínimo". "Faltam 10 unidades para o
// mínimo" is close but not generated, so it stays. Disabled uses the same wording as absolute.
TEST(StockAlertRules, GeneratedMessagesFollowTheModeAndTheUsersStay)
{
    const struct
    {
        const char* label;
        qint64 value;
        const char* mode;
        const char* after;
    } cases[] = {
        { "Faltam 10 para o mínimo", 10, "percentage", "10% acima do mínimo" },
        { "  20% acima do mínimo ", 20, "absolute", "Faltam 20 para o mínimo" },
        { "", 7, "disabled", "Faltam 7 para o mínimo" },
        { "Faltam 10 unidades para o mínimo", 10, "percentage", "Faltam 10 unidades para o mínimo" },
        { "Repor já", 3, "percentage", "Repor já" },
        { "Faltam 5 para o mínimo", 8, "percentage", "8% acima do mínimo" },
    };
    for (const auto& c : cases) {
        StockAlertRules rules;
        // The extra key stands for data this client does not know. It has to survive the change of
        // mode, because the thresholds are sent back to the service as a whole.
        rules.quantity
            = { QJsonObject { { "value", c.value }, { "label", QString::fromUtf8(c.label) }, { "extra", 1 } } };
        rules.setMode(c.mode);
        EXPECT_EQ(rules.quantity.first().value(u"label").toString(), QString::fromUtf8(c.after)) << c.label;
        EXPECT_EQ(rules.quantity.first().value(u"value").toInteger(), c.value) << "values are never converted";
        EXPECT_EQ(rules.quantity.first().value(u"extra").toInt(), 1) << "other keys go back as they came";
    }
    // A missing record gives usable rules in absolute mode, not an error.
    StockAlertRules rules = StockAlertRules::fromRecord(QJsonValue());
    EXPECT_EQ(rules.mode, u"absolute");
    rules.setMode("percentage");
    rules.addQuantity();
    rules.addExpiry();
    // The starting value depends on the mode: a new quantity warning begins at 20 in percentage
    // mode, while the dialog test below sees 10 in absolute mode. The label is generated from that
    // value.
    EXPECT_EQ(rules.quantity.first(),
        (QJsonObject { { "value", 20 }, { "label", "20% acima do mínimo" }, { "color", "orange" } }));
    EXPECT_EQ(
        rules.expiry.first(), (QJsonObject { { "days", 30 }, { "label", "Vence em 30 dias" }, { "color", "yellow" } }));
    // Mixed input: of the two quantity entries the number 3 is dropped and the object kept, giving
    // a size of 1. A text where a list belongs reads as an empty list.
    const StockAlertRules read = StockAlertRules::fromRecord(QJsonObject {
        { "quantity_thresholds", QJsonArray { 3, QJsonObject { { "value", 1 } } } }, { "expiry_thresholds", "x" } });
    EXPECT_EQ(read.quantity.size(), 1) << "entries that are no maps are dropped";
    EXPECT_TRUE(read.expiry.isEmpty());
}

// The alert rules live in the same dialog as the lists but are loaded on their own. Unsaved edits
// made here must outlast the reload that a unit added on another tab causes.
TEST_F(StockSettingsTest, AlertEditsSurviveReloadsOfOtherTabsAndAreSavedAsShown)
{
    StockSettingsDialog* dialog = open(StockSettingsTab::alerts);
    ASSERT_TRUE(dialog);
    StockAlertsTab* alerts = dialog->alertsTab();
    // open() waits for the dialog's own load; the rules have a separate state, so they need a
    // second wait before they are edited.
    ASSERT_TRUE(waitUntil([alerts] { return alerts->state().status() == LoadStatus::ready; }));
    ASSERT_EQ(alerts->rules().quantity.size(), 1);
    const QList<QLineEdit*> messages = alerts->findChildren<QLineEdit*>(QStringLiteral("stockWarningMessage"));
    ASSERT_FALSE(messages.isEmpty());
    retype(messages.first(), QStringLiteral("Quase no fim"));
    alerts->addExpiry();
    grabToPng(dialog, "stock_settings_alerts");

    dialog->showTab(StockSettingsTab::units);
    StockQuickAddForm* units = dialog->tab(StockSettingsTab::units)->quickAdd();
    type(units->edit(0), QStringLiteral("Grama"));
    type(units->edit(1), QStringLiteral("g"));
    // The new unit is just a means of causing a reload while the alert edits are still unsaved.
    const int before = loads();
    QTest::keyClick(units->edit(1), Qt::Key_Return);
    ASSERT_TRUE(reloaded(dialog, before));
    // The single read is the one from opening. A second would have put the stored rules over the
    // edited message and the added expiry warning that the next checks look for.
    EXPECT_EQ(service().requestsTo("GET", "/v1/stock/alert-rules").size(), 1u) << "the rules are not read again";
    EXPECT_EQ(alerts->rules().quantity.first().value(u"label").toString(), u"Quase no fim");
    EXPECT_EQ(alerts->rules().expiry.size(), 2);

    dialog->showTab(StockSettingsTab::alerts);
    // The icon is captured before the click as the reference for two comparisons: different while
    // the save is under way, and equal again once it is done.
    const QImage restingIcon = alerts->saveButton()->icon().pixmap(18).toImage();
    EXPECT_FALSE(restingIcon.isNull()) << "the save button carries its icon";
    QTest::mouseClick(alerts->saveButton(), Qt::LeftButton);
    // Until the service answers, the button is held and turns in place of its icon.
    EXPECT_FALSE(alerts->saveButton()->isEnabled());
    EXPECT_NE(alerts->saveButton()->icon().pixmap(18).toImage(), restingIcon);
    // A recorded request says only that the service was asked, so the notice is waited for as well
    // before the button is expected to be enabled and to have its icon back.
    ASSERT_TRUE(waitUntil([this] { return !service().requestsTo("PUT", "/v1/stock/alert-rules").empty(); }));
    ASSERT_TRUE(waitUntil([this] { return notices().contains(QStringLiteral("Avisos salvos")); }));
    EXPECT_TRUE(alerts->saveButton()->isEnabled());
    EXPECT_EQ(alerts->saveButton()->icon().pixmap(18).toImage(), restingIcon);
    // The body has to hold what the tab showed: the edited message, and two expiry warnings, one
    // of them added without being saved before.
    const QJsonObject body = service().requestsTo("PUT", "/v1/stock/alert-rules").back().json().toObject();
    EXPECT_EQ(body.value(u"quantity_mode").toString(), u"absolute");
    EXPECT_EQ(
        body.value(u"quantity_thresholds").toArray().first().toObject().value(u"label").toString(), u"Quase no fim");
    EXPECT_EQ(body.value(u"expiry_thresholds").toArray().size(), 2);
}

// The mode select turns generated messages, units and hints as the user switches it; a message the user
// wrote stays; "Desativado" hides the quantity rows but saves them.
TEST_F(StockSettingsTest, TheModeTurnsGeneratedMessagesAndUnitsAndDesativadoStillSavesTheWarnings)
{
    StockSettingsDialog* dialog = open(StockSettingsTab::alerts);
    ASSERT_TRUE(dialog);
    StockAlertsTab* alerts = dialog->alertsTab();
    ASSERT_TRUE(waitUntil([alerts] { return alerts->state().status() == LoadStatus::ready; }));
    const auto shownRows = [alerts](const char* name) {
        // Rows replaced with deleteLater() would still be found as children, because
        // processEvents() alone does not carry out deferred deletions. They are flushed explicitly
        // before the rows are collected, or old and new rows would be counted together.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        settleLayouts();
        QList<QWidget*> rows;
        for (QWidget* row : alerts->findChildren<QWidget*>(QString::fromLatin1(name)))
            if (row->isVisibleTo(alerts))
                rows.append(row);
        return rows;
    };
    const auto unitOf = [](QWidget* row) {
        // The unit is looked for inside the number's line edit, which is how the test tells an
        // affix in the field from a label beside it. A field without one gives an empty text.
        FieldAffix* affix = row->findChild<QLineEdit*>(QStringLiteral("stockWarningNumber"))->findChild<FieldAffix*>();
        return affix ? affix->text() : QString();
    };
    const auto messageOf
        = [](QWidget* row) { return row->findChild<QLineEdit*>(QStringLiteral("stockWarningMessage")); };
    QTest::mouseClick(alerts->findChild<QPushButton*>(QStringLiteral("stockAlertsAddQuantity")), Qt::LeftButton);
    QList<QWidget*> rows = shownRows("stockQuantityWarning");
    // One warning comes from the stored rules and one from the click. The added row is the second,
    // and its generated message is the one followed through the changes of mode.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(messageOf(rows[1])->text(), u"Faltam 10 para o mínimo");
    EXPECT_EQ(unitOf(rows[1]), u"un") << "the unit sits inside the number's field";
    EXPECT_EQ(unitOf(shownRows("stockExpiryWarning").first()), u"dias");

    auto* mode = alerts->findChild<AppSelectField*>(QStringLiteral("stockAlertsMode"));
    ASSERT_TRUE(chooseOption(mode, QStringLiteral("X% acima do mínimo")));
    rows = shownRows("stockQuantityWarning");
    ASSERT_EQ(rows.size(), 2);
    // The stored row's message does not have the generated form, so it stays while the added row
    // goes from "Faltam 10 para o mínimo" to "10% acima do mínimo". The number 10 is kept; only
    // its unit and meaning change.
    EXPECT_EQ(messageOf(rows[0])->text(), u"Baixo") << "the user's own message stays";
    EXPECT_EQ(messageOf(rows[1])->text(), u"10% acima do mínimo");
    EXPECT_EQ(messageOf(rows[1])->placeholderText(), u"Ex.: 20% acima do mínimo");
    EXPECT_EQ(unitOf(rows[1]), u"%");
    grabToPng(dialog, "stock_settings_alerts_percentage");
    // The narrower window is for the second screenshot only; the size is put back before the test
    // goes on.
    resizeWindow(1024, 700);
    grabToPng(dialog, "stock_settings_alerts_percentage_1024");
    resizeWindow(1366, 768);

    mode = alerts->findChild<AppSelectField*>(QStringLiteral("stockAlertsMode"));
    ASSERT_TRUE(chooseOption(mode, QStringLiteral("Desativado")));
    EXPECT_TRUE(shownRows("stockQuantityWarning").isEmpty());
    EXPECT_TRUE(shows(
        alerts, QStringLiteral("Os avisos de quantidade estão desligados. Só o \"Crítico\" continua aparecendo.")));
    QTest::mouseClick(alerts->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([this] { return notices().contains(QStringLiteral("Avisos salvos")); }));
    const QJsonObject body = service().requestsTo("PUT", "/v1/stock/alert-rules").back().json().toObject();
    EXPECT_EQ(body.value(u"quantity_mode").toString(), u"disabled");
    // The rows are gone from the screen but still in the rules. The second one has changed wording
    // twice by now: to the percentage form, then back to "Faltam 10 para o mínimo" when the mode
    // became disabled.
    const QJsonArray quantity = body.value(u"quantity_thresholds").toArray();
    ASSERT_EQ(quantity.size(), 2) << "hidden warnings are saved too";
    EXPECT_EQ(quantity[1].toObject(),
        (QJsonObject { { "value", 10 }, { "label", "Faltam 10 para o mínimo" }, { "color", "orange" } }));
}

// If the rules could not be read, the tab holds none, and saving that state would replace the
// stored rules with nothing. Both the button and save() itself have to refuse.
TEST_F(StockSettingsTest, AFailedRulesReadBlocksSalvarAvisos)
{
    // The switch in the development service's store makes the read of the rules fail. It has to be
    // set before the dialog opens and reads them.
    devService().store().update(
        QStringLiteral("stock_demo_switches"), QStringLiteral("alert_rules"), QJsonObject { { "fail_reads", true } });
    StockSettingsDialog* dialog = open(StockSettingsTab::alerts);
    ASSERT_TRUE(dialog);
    StockAlertsTab* alerts = dialog->alertsTab();
    ASSERT_TRUE(waitUntil([alerts] { return alerts->state().status() == LoadStatus::failed; }));
    EXPECT_FALSE(alerts->saveButton()->isEnabled());
    // Calls the method directly, going round the disabled button, so that the guard inside save()
    // is tested as well.
    alerts->save();
    EXPECT_TRUE(service().requestsTo("PUT", "/v1/stock/alert-rules").empty()) << "no empty rules over the stored ones";
    EXPECT_EQ(dialog->state().status(), LoadStatus::ready) << "the other tabs still work";
    auto* retry = alerts->findChild<ErrorState*>();
    ASSERT_TRUE(retry && retry->isVisible());
}

// "Ver insumos deste local" lists the supplies kept at the place, or says there are none; a stock without
// places says so too.
TEST_F(StockSettingsTest, APlacesSuppliesAreListedFromItsCard)
{
    StockSettingsDialog* dialog = open();
    ASSERT_TRUE(dialog);
    StockPlacesDialog* places = openAlmoxarifadoPlaces(dialog);
    ASSERT_TRUE(places);
    // The eye is the third button from the right: items, rename, delete.
    ASSERT_TRUE(clickCardPart(*places->list(), 0, RecordCardDelegate::Part::button, 2));
    StockPlaceItemsDialog* items = nullptr;
    ASSERT_TRUE(waitUntil([&items] { return (items = visibleDialog<StockPlaceItemsDialog>()) != nullptr; }));
    EXPECT_TRUE(shows(items, QStringLiteral("Insumos em Prateleira A")));
    ASSERT_TRUE(items->list());
    // The names shown are collected first and then compared in both directions with the full list
    // of supplies: one kept at sp1 must appear, and one kept elsewhere must not. The comparison is
    // by name, so it relies on supplies in different places not sharing one.
    QStringList kept;
    for (int row = 0; row < items->list()->model()->rowCount(); ++row)
        kept.append(items->list()->model()->record(row).value(u"name").toString());
    // Without this, an empty dialog would pass the loop below if no supply were kept at the place.
    EXPECT_FALSE(kept.isEmpty());
    for (const QJsonObject& item : waitForTask(api().stock().getAllStockItems(false))) {
        const bool here = item.value(u"physical_location_id") == QJsonValue("sp1");
        EXPECT_EQ(kept.contains(item.value(u"name").toString()), here) << item.value(u"name").toString().toStdString();
    }
    grabDialogToPng(items, QStringLiteral("stock_place_items"));
    items->reject();

    // The place is handed over directly with an id no supply refers to, so the empty text can be
    // tested without creating a place first.
    places->showItems(QJsonObject { { "id", "sp-vazio" }, { "name", "Gaveta nova" } });
    ASSERT_TRUE(waitUntil([&items] {
        return (items = visibleDialog<StockPlaceItemsDialog>()) != nullptr
            && shows(items, QStringLiteral("Nenhum insumo neste local ainda."));
    }));
    items->reject();

    // From here the read of the supplies fails. The notice is expected on the places dialog, since
    // that is the one the supplies were asked from.
    service().replace("GET", "/v1/stock/items", FakeAnswer::json(QJsonObject { { "message", "Falhou" } }, 500));
    places->showItems(places->list()->model()->record(0));
    ASSERT_TRUE(waitUntil([places] {
        const QStringList shown = noticesOn(*places);
        return std::any_of(shown.begin(), shown.end(),
            [](const QString& notice) { return notice.startsWith(QStringLiteral("Erro ao carregar insumos")); });
    }));
    places->reject();

    // Built by hand with an empty list of places, as no card leads to such a stock here. The test
    // deletes it itself instead of leaving it to the window it is a child of.
    auto* empty = new StockPlacesDialog(&window(), QJsonObject { { "id", "sl9" }, { "name", "Sala nova" } }, {});
    empty->show();
    EXPECT_TRUE(shows(empty, QStringLiteral("Nenhuma localização neste estoque ainda.")));
    EXPECT_FALSE(shows(empty, QStringLiteral("Sem estoque definido (antigas):")));
    delete empty;
}

// The eye pressed again while the place's supplies are read shows them once, in one dialog.
TEST_F(StockSettingsTest, APlacesEyePressedTwiceWhileItsSuppliesAreReadShowsThemOnce)
{
    StockSettingsDialog* dialog = open();
    ASSERT_TRUE(dialog);
    StockPlacesDialog* places = openAlmoxarifadoPlaces(dialog);
    ASSERT_TRUE(places);
    // A last_page of 1 means the reading ends after one request, so the request count below equals
    // the number of times the supplies were read.
    const QJsonObject page {
        { "items",
            QJsonArray { QJsonObject { { "id", "si1" }, { "name", "Luva" }, { "physical_location_id", "sp1" } } } },
        { "last_page", 1 }
    };
    // Holding the answer for 3.5 seconds leaves time for the second press to arrive while the
    // first reading is still open.
    service().replace("GET", "/v1/stock/items", FakeAnswer::json(page).after(std::chrono::milliseconds(3500)));
    ASSERT_TRUE(clickCardPart(*places->list(), 0, RecordCardDelegate::Part::button, 2));
    // The second press waits until the first request has been recorded; pressed earlier, it might
    // come before the reading had begun.
    ASSERT_TRUE(waitUntil([this] { return service().requestsTo("GET", "/v1/stock/items").size() == 1; }));
    ASSERT_TRUE(clickCardPart(*places->list(), 0, RecordCardDelegate::Part::button, 2));
    StockPlaceItemsDialog* items = nullptr;
    ASSERT_TRUE(waitUntil([&items] { return (items = visibleDialog<StockPlaceItemsDialog>()) != nullptr; }));
    EXPECT_EQ(service().requestsTo("GET", "/v1/stock/items").size(), 1u) << "one reading of the supplies";
    items->reject();
    // Expected to run out its second: a further dialog could open only after the first was closed,
    // so its absence has to be watched for a while and not checked once.
    EXPECT_FALSE(waitUntil([] { return visibleDialog<StockPlaceItemsDialog>() != nullptr; }, std::chrono::seconds(1)))
        << "no second dialog";
    places->reject();
}

// Follows the places of one stock through removal with supplies, removal when empty, and the
// linking of an old place. Each step works on the list left by the step before, so their order
// cannot be changed freely.
TEST_F(StockSettingsTest, APlaceWithItemsHandsThemToTheChosenPlaceBeforeItGoes)
{
    StockSettingsDialog* dialog = open();
    ASSERT_TRUE(dialog);
    StockSettingsListTab* stocks = dialog->tab(StockSettingsTab::locations);
    ASSERT_TRUE(clickCardPart(*stocks->list(), rowOf(stocks, "Almoxarifado"), RecordCardDelegate::Part::button, 2));
    StockPlacesDialog* places = nullptr;
    ASSERT_TRUE(waitUntil([&places] { return (places = visibleDialog<StockPlacesDialog>()) != nullptr; }));
    const auto namesIn = [](DataCardList* list) {
        QStringList names;
        for (int row = 0; row < list->model()->rowCount(); ++row)
            names.append(list->model()->record(row).value(u"name").toString());
        return names;
    };
    EXPECT_EQ(namesIn(places->list()), (QStringList { "Prateleira A", "Prateleira B" }))
        << "the stock's places; another stock's never";
    // A place that belongs to no stock is kept in a list of its own, under the heading checked
    // next.
    EXPECT_EQ(namesIn(places->oldList()), QStringList { "Armário antigo" });
    EXPECT_TRUE(shows(places, QStringLiteral("Sem estoque definido (antigas):")));
    EXPECT_FALSE(shows(places, QStringLiteral("Nenhuma localização neste estoque ainda.")));
    grabToPng(places, "stock_places");

    // The first place holds supplies, so removing it has to ask where they should go before
    // anything is deleted.
    places->remove(places->list()->model()->record(0));
    StockPlaceChoiceDialog* choice = nullptr;
    ASSERT_TRUE(waitUntil([&choice] { return (choice = visibleDialog<StockPlaceChoiceDialog>()) != nullptr; }));
    QStringList candidates;
    for (int row = 0; row < choice->list()->model()->rowCount(); ++row)
        candidates.append(choice->list()->model()->record(row).value(u"name").toString());
    // The place being removed is not offered, while places of other stocks and old ones without a
    // stock are. Their order matters, because the next click picks by row.
    EXPECT_EQ(candidates, (QStringList { "Prateleira B", "Gaveta 1", "Armário antigo" }));
    // Row 1 is "Gaveta 1", whose id is sp3, and that id is expected as merge_into in the body of
    // the deletion.
    ASSERT_TRUE(clickCardPart(*choice->list(), 1, RecordCardDelegate::Part::card));
    ASSERT_TRUE(
        waitUntil([this] { return !service().requestsTo("DELETE", "/v1/stock/physical-locations/sp1").empty(); }));
    EXPECT_EQ(service().requestsTo("DELETE", "/v1/stock/physical-locations/sp1").front().json().toObject(),
        (QJsonObject { { "merge_into", "sp3" } }));

    // Waits for the removed place to leave the list. Without that, record(0) would still be the
    // one just deleted and not "Prateleira B".
    ASSERT_TRUE(waitUntil([places] { return places->list()->model()->rowCount() == 1; }));
    const QJsonObject empty = places->list()->model()->record(0);
    places->remove(empty);
    // The second call comes before the first has been answered. It must send nothing, which the
    // request count near the end of the test checks.
    places->remove(empty);
    ASSERT_TRUE(
        waitUntil([this] { return !service().requestsTo("DELETE", "/v1/stock/physical-locations/sp2").empty(); }));
    EXPECT_TRUE(service().requestsTo("DELETE", "/v1/stock/physical-locations/sp2").front().body.isEmpty())
        << "an empty place goes without a question";

    // Two quick clicks link the old place once, and it moves under the stock.
    const QJsonObject old = places->oldList()->model()->record(0);
    // Called twice in a row with the same record, without returning to the event loop, so the
    // first link cannot have been answered when the second comes.
    places->link(old);
    places->link(old);
    ASSERT_TRUE(
        waitUntil([places, &namesIn] { return namesIn(places->list()).contains(QStringLiteral("Armário antigo")); }));
    EXPECT_EQ(service().requestsTo("PUT", "/v1/stock/physical-locations/sp4").size(), 1u);
    // The old place was the last of its kind, so the list may be either hidden or empty; both
    // count as gone.
    EXPECT_FALSE(places->oldList()->isVisible() && places->oldList()->model()->rowCount() > 0);
    settleLayouts();
    EXPECT_EQ(service().requestsTo("DELETE", "/v1/stock/physical-locations/sp2").size(), 1u)
        << "the place went once, and is not offered again";
    // The manager changed places the settings dialog knows about, and its closing is what triggers
    // the reload, so the count is taken just before it.
    const int before = loads();
    places->reject();
    EXPECT_TRUE(reloaded(dialog, before)) << "closing the manager reloads the settings";
}

// The tab reads its suppliers again after each change; an older read answered late never brings back a
// supplier deleted since.
TEST_F(StockSettingsTest, AnOlderReadOfTheSuppliersAnsweredLateDoesNotBringBackADeletedOne)
{
    using namespace std::chrono_literals;
    StockSettingsDialog* dialog = open(StockSettingsTab::suppliers);
    ASSERT_TRUE(dialog);
    StockSettingsListTab* suppliers = dialog->tab(StockSettingsTab::suppliers);
    ASSERT_TRUE(waitUntil([suppliers] { return suppliers->list()->model()->rowCount() > 1; }));
    settleLayouts();
    // The id of the row to be deleted is kept now, because after the deletion the row no longer
    // tells it.
    const QString gone = suppliers->list()->model()->record(0).value(u"id").toString();
    // The next read takes the list as it is now and answers it late.
    const JsonList before = suppliers->list()->model()->records();
    // Shared between the test and the handler held by the service, so that the test can see how
    // many reads have been asked for.
    auto reads = std::make_shared<int>(0);
    const int answered = service().answersTo("GET", "/v1/suppliers");
    service().replace("GET", "/v1/suppliers", [this, reads, before](const RecordedRequest&) {
        QJsonArray listed;
        // The first read after the replacement answers with the list from before the deletion, 3.5
        // seconds late. Later reads take what the store holds at that moment and answer at once,
        // so the stale answer arrives after a newer one.
        if ((*reads)++ == 0) {
            for (const QJsonObject& supplier : before)
                listed.append(supplier);
            return FakeAnswer::json(QJsonObject { { "suppliers", listed } }).after(3500ms);
        }
        for (const QJsonValue& supplier : devService().store().all(QStringLiteral("suppliers")))
            listed.append(supplier);
        return FakeAnswer::json(QJsonObject { { "suppliers", listed } });
    });
    // The answer for the details dialog is queued before the click that opens it, so the dialog is
    // closed without anyone pressing a button.
    answers().answerNext(QStringLiteral("supplier_details"), QVariant());
    // The eye (the third button from the right) opens the details; closing them reads the list.
    ASSERT_TRUE(clickCardPart(*suppliers->list(), 1, RecordCardDelegate::Part::button, 2));
    // The late read has to be on its way before the deletion starts; otherwise it would not be the
    // older of the two.
    ASSERT_TRUE(waitUntil([reads] { return *reads == 1; }));
    answers().answerNext(confirmDialogKey, true);
    ASSERT_TRUE(clickCardPart(*suppliers->list(), 0, RecordCardDelegate::Part::button, 0));
    ASSERT_TRUE(waitUntil([this] { return notices().contains(u"Fornecedor excluído."); }));
    EXPECT_FALSE(recordWithId(suppliers->list()->model()->records(), gone));
    // Every read asked for has answered, the late one too.
    ASSERT_TRUE(waitUntil(
        [this, answered, reads] { return service().answersTo("GET", "/v1/suppliers") >= answered + *reads; }, 6s));
    // The condition is meant not to come true. Answers counted by the service may reach the tab a
    // little later, so the list is watched for another 2.5 seconds.
    EXPECT_FALSE(waitUntil(
        [suppliers, gone] { return recordWithId(suppliers->list()->model()->records(), gone).has_value(); }, 2500ms))
        << "the older read came too late";
}

TEST_F(StockSettingsTest, ADeletedSupplierIsGoneFromTheListWhenItsDeletionIsTold)
{
    // By the time the notice says the supplier is gone, the row has to be gone too. Before that,
    // the test checks the layout of the add card and the wording and look of the question.
    StockSettingsDialog* dialog = open(StockSettingsTab::suppliers);
    ASSERT_TRUE(dialog);
    StockSettingsListTab* suppliers = dialog->tab(StockSettingsTab::suppliers);
    ASSERT_TRUE(waitUntil([suppliers] { return suppliers->list()->model()->rowCount() > 0; }));
    const QString name = suppliers->list()->model()->record(0).value(u"name").toString();
    const QString id = suppliers->list()->model()->record(0).value(u"id").toString();
    settleLayouts();
    {
        // The add card: text and button side by side from 600 wide, the button under the text below.
        auto* card = suppliers->findChild<QWidget*>(QStringLiteral("stockSuppliersAddCard"));
        ASSERT_TRUE(card);
        auto* add = button(card, QStringLiteral("Adicionar fornecedor"));
        auto* text = card->findChild<QLabel*>();
        ASSERT_TRUE(add && text);
        EXPECT_EQ(text->property("textRole").toString(), u"caption");
        // One width on either side of the 600 limit: at 720 the button has to stand beside the
        // text, at 480 below it.
        for (const int width : { 720, 480 }) {
            card->setFixedWidth(width);
            settleLayouts();
            const bool under = add->geometry().top() > text->geometry().bottom();
            EXPECT_EQ(under, width < 600) << width;
        }
        card->setMinimumWidth(0);
        card->setMaximumWidth(QWIDGETSIZE_MAX);
        settleLayouts();
    }
    // The bin is the first button from the right.
    ASSERT_TRUE(clickCardPart(*suppliers->list(), 0, RecordCardDelegate::Part::button, 0));
    QWidget* question = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->objectName() == u"confirmDialog" && widget->isVisible())
                question = widget;
        }
        return question != nullptr;
    }));
    EXPECT_TRUE(shows(question,
        QStringLiteral("Excluir \"%1\"? Ele sai da lista e não pode mais ser escolhido em "
                       "lançamentos novos. O que já entrou no estoque com ele continua no "
                       "histórico.")
            .arg(name)));
    QAbstractButton* confirm = button(question, QStringLiteral("Excluir"));
    ASSERT_TRUE(confirm);
    EXPECT_NE(confirm->property("variant").toString(), u"danger") << "an ordinary filled button";
    confirm->click();
    // Starts as true so that the check fails unless the list was really looked at. The value is
    // taken in the same poll that first sees the notice; looking later would miss a row that
    // lingers for a moment.
    bool listedWhenTold = true;
    ASSERT_TRUE(waitUntil([&] {
        if (!noticesOn(*dialog).contains(u"Fornecedor excluído."))
            return false;
        listedWhenTold = rowOf(suppliers, name) >= 0;
        return true;
    }));
    EXPECT_FALSE(listedWhenTold) << name.toStdString();
    EXPECT_EQ(service().requestsTo("DELETE", "/v1/suppliers/" + id).size(), 1u);
}

namespace {

// A quick add of the settings and what it sends.
struct LostAnswerCase
{
    // Becomes the last part of the test's name, so it has to be unique within the suite and made
    // of letters, digits or underscores.
    const char* name;
    StockSettingsTab tab;
    // Its form, on the dialog opened at `tab`.
    std::function<StockQuickAddForm*(StockSettingsDialog*)> form;
    // The route the form posts to, used both to lose the answer and to count the requests.
    QString route;
    // What is typed, one text per field in the form's order; a unit has two and the others one.
    QStringList texts;
};

// GoogleTest finds this by the type of its argument, so it has to stay in the same namespace as
// the struct. Failures then print the case's name instead of its raw bytes.
void PrintTo(const LostAnswerCase& c, std::ostream* out) { *out << c.name; }

// Adds the parameter to the ordinary fixture, so the helpers defined there can be used from TEST_P
// as well.
class StockQuickAddLostAnswerTest : public StockSettingsTest, public ::testing::WithParamInterface<LostAnswerCase>
{
};

// The tab has to be showing and laid out before the form is used, because the test types into it
// and clicks it as a user would.
StockQuickAddForm* tabForm(StockSettingsDialog* dialog, StockSettingsTab tab)
{
    dialog->showTab(tab);
    settleLayouts();
    return dialog->tab(tab)->quickAdd();
}

// The places of Almoxarifado, opened from its card.
StockQuickAddForm* placesForm(StockSettingsDialog* dialog)
{
    // A free function because a case is given only the dialog, not the fixture. It returns null
    // when the card cannot be clicked or the manager does not appear, and the test asserts on
    // that.
    StockSettingsListTab* stocks = dialog->tab(StockSettingsTab::locations);
    const JsonRecordModel* model = stocks->list()->model();
    int row = 0;
    while (row < model->rowCount() && model->record(row).value(u"name").toString() != u"Almoxarifado")
        ++row;
    if (!clickCardPart(*stocks->list(), row, RecordCardDelegate::Part::button, 2))
        return nullptr;
    StockPlacesDialog* places = nullptr;
    waitUntil([&places] { return (places = visibleDialog<StockPlacesDialog>()) != nullptr; });
    settleLayouts();
    return places ? places->quickAdd() : nullptr;
}

// Reads back the first count fields in order, so the result can be compared directly with the
// texts of the case.
QStringList typed(const StockQuickAddForm* form, qsizetype count)
{
    QStringList texts;
    for (qsizetype index = 0; index < count; ++index)
        texts.append(form->edit(int(index))->text());
    return texts;
}

} // namespace

// A double click sends one record; one whose answer was lost is told as unconfirmed with the texts kept and the
// lists read again (it may be stored), and "Adicionar" again sends it under its first key: the service stores one.
TEST_P(StockQuickAddLostAnswerTest, ARecordWhoseAnswerIsLostIsAddedAgainUnderItsKeyAndStoredOnce)
{
    const LostAnswerCase& c = GetParam();
    StockSettingsDialog* dialog = open(c.tab);
    ASSERT_TRUE(dialog);
    StockQuickAddForm* form = c.form(dialog);
    ASSERT_TRUE(form);
    // The form has to be opened first, but the answers must be set to be lost before the first
    // click. The returned counter tells how many records were stored, which differs from the
    // number of requests when a repeat is recognised by its key.
    const std::shared_ptr<int> stored
        = storeLosingAnswers(service(), "POST", c.route, [](const RecordedRequest& request, int count) {
              QJsonObject created = request.json().toObject();
              created.insert("id", QStringLiteral("new%1").arg(count));
              return created;
          });
    // Reads of the places stand for a refresh in all the cases, whether the form belongs to a tab
    // or to the places manager.
    const auto reads = [this] { return service().requestsTo("GET", "/v1/stock/physical-locations").size(); };
    const std::size_t before = reads();
    for (qsizetype index = 0; index < c.texts.size(); ++index)
        type(form->edit(int(index)), c.texts.at(index));
    QTest::mouseClick(form->addButton(), Qt::LeftButton);
    QTest::mouseClick(form->addButton(), Qt::LeftButton);
    // The notice alone is not enough: while the form still counts as sending, the next click would
    // be held back like the second half of a double click.
    ASSERT_TRUE(waitUntil([&] { return notices().contains(ErrorTexts::unconfirmedSave) && !form->isSending(); }))
        << notices().join(" | ").toStdString();
    EXPECT_EQ(service().requestsTo("POST", c.route).size(), 1u) << "the double click sent one";
    EXPECT_EQ(typed(form, c.texts.size()), c.texts) << "what was typed stays for the retry";
    EXPECT_TRUE(waitUntil([&] { return reads() > before; })) << "the lists show what the service stored";

    QTest::mouseClick(form->addButton(), Qt::LeftButton);
    // The form clears its fields only after a confirmed save, so an empty first field marks the
    // success of the retry.
    ASSERT_TRUE(waitUntil([&] { return form->edit(0)->text().isEmpty() && !form->isSending(); }));
    const std::vector<RecordedRequest> posts = service().requestsTo("POST", c.route);
    ASSERT_EQ(posts.size(), 2u);
    // Two requests with one key and one stored record: that is how the service knows the second as
    // a repeat. With a new key for the retry, the record could be stored twice.
    EXPECT_EQ(idempotencyKeys(posts).at(1), idempotencyKeys(posts).at(0));
    EXPECT_EQ(*stored, 1);
}

// The stock and place cases both open the dialog on the stocks tab; the place case then goes on
// through a card to the manager. The last argument turns each case's name into the test's suffix.
INSTANTIATE_TEST_SUITE_P(StockSettings, StockQuickAddLostAnswerTest,
    ::testing::Values(LostAnswerCase { "stocks", StockSettingsTab::locations,
                          [](StockSettingsDialog* d) { return tabForm(d, StockSettingsTab::locations); },
                          "/v1/stock/locations", { QString::fromUtf8("Consultório 2") } },
        LostAnswerCase { "categories", StockSettingsTab::categories,
            [](StockSettingsDialog* d) { return tabForm(d, StockSettingsTab::categories); }, "/v1/stock/categories",
            { QStringLiteral("Injetáveis") } },
        LostAnswerCase { "units", StockSettingsTab::units,
            [](StockSettingsDialog* d) { return tabForm(d, StockSettingsTab::units); }, "/v1/stock/units",
            { QStringLiteral("Mililitro"), QStringLiteral("ml") } },
        LostAnswerCase { "places", StockSettingsTab::locations, placesForm, "/v1/stock/physical-locations",
            { QStringLiteral("Geladeira") } }),
    [](const ::testing::TestParamInfo<LostAnswerCase>& info) { return std::string(info.param.name); });

namespace {

// A removal of the settings: its tab and the route its records are deleted under.
struct LostRemovalCase
{
    // Unique within each suite that uses these cases, since it ends up in the test's name.
    const char* name;
    StockSettingsTab tab;
    // Given without the record's id, which the tests take from the first row and append.
    QString route;
};

void PrintTo(const LostRemovalCase& c, std::ostream* out) { *out << c.name; }

// The same pairing of fixture and parameter as for the quick adds, with the removal cases.
class StockRemovalLostAnswerTest : public StockSettingsTest, public ::testing::WithParamInterface<LostRemovalCase>
{
};

} // namespace

// A second press on the bin while the first removal is asked or sent sends nothing more; a removal whose
// answer was lost is told as unconfirmed, not as a failure, and the list is read again (it may be gone).
TEST_P(StockRemovalLostAnswerTest, ARemovalIsSentOnceAndALostAnswerReadsTheListAgain)
{
    const LostRemovalCase& c = GetParam();
    StockSettingsDialog* dialog = nullptr;
    StockSettingsListTab* tab = openWithRecords(c.tab, dialog);
    ASSERT_TRUE(tab);
    // The id is normalised to text because it becomes part of the route, whatever JSON type it was
    // stored as.
    const QString id = jsonIdAsString(tab->list()->model()->record(0).value(u"id")).value_or(QString());
    // The first answer is dropped before the service does the work, so the record still exists
    // afterwards. The counter is compared at the end to show that no second removal was sent.
    const std::shared_ptr<int> calls = loseFirstAnswerBeforeWork(service(), "DELETE", c.route + "/" + id);
    ASSERT_TRUE(clickCardPart(*tab->list(), 0, RecordCardDelegate::Part::button, 0)) << "the bin";
    QWidget* asked = nullptr;
    ASSERT_TRUE(waitUntil([&asked] { return (asked = visibleQuestions().value(0)) != nullptr; }));
    // Pressed while the question is open. It must not queue another one, which would show once the
    // first is answered.
    ASSERT_TRUE(clickCardPart(*tab->list(), 0, RecordCardDelegate::Part::button, 0));
    QAbstractButton* confirm = button(asked, QStringLiteral("Excluir"));
    ASSERT_TRUE(confirm);
    const int before = loads();
    confirm->click();
    ASSERT_TRUE(waitUntil([&] { return notices().contains(ErrorTexts::unconfirmedSave); }))
        << notices().join(" | ").toStdString();
    EXPECT_TRUE(reloaded(dialog, before)) << "the list shows what the service holds";
    settleLayouts();
    // Checked after the reload, when a question queued by the second press would have had time to
    // appear.
    EXPECT_TRUE(visibleQuestions().isEmpty()) << "the second press asked";
    EXPECT_EQ(*calls, 1);
}

INSTANTIATE_TEST_SUITE_P(StockSettings, StockRemovalLostAnswerTest,
    ::testing::Values(LostRemovalCase { "stocks", StockSettingsTab::locations, "/v1/stock/locations" },
        LostRemovalCase { "categories", StockSettingsTab::categories, "/v1/stock/categories" },
        LostRemovalCase { "units", StockSettingsTab::units, "/v1/stock/units" }),
    [](const ::testing::TestParamInfo<LostRemovalCase>& info) { return std::string(info.param.name); });

namespace {

// Takes the removal cases over unchanged, as an edit needs the same things: a tab and the route of
// its records.
class StockEditLostAnswerTest : public StockSettingsTest, public ::testing::WithParamInterface<LostRemovalCase>
{
};

} // namespace

// An edit whose answer was lost may be stored: leaving its dialog then reads the list again.
TEST_P(StockEditLostAnswerTest, LeavingAnEditAfterALostAnswerReadsTheListAgain)
{
    const LostRemovalCase& c = GetParam();
    StockSettingsDialog* dialog = nullptr;
    StockSettingsListTab* tab = openWithRecords(c.tab, dialog);
    ASSERT_TRUE(tab);
    const QString id = jsonIdAsString(tab->list()->model()->record(0).value(u"id")).value_or(QString());
    ASSERT_TRUE(clickCardPart(*tab->list(), 0, RecordCardDelegate::Part::button, 1)) << "the pencil";
    // A guarded pointer, because the dialog may be deleted once it is left; the wait further down
    // treats both a deleted and a hidden dialog as closed.
    QPointer<StockRecordEditDialog> edit = waitForEdit();
    ASSERT_TRUE(edit);
    retype(edit->findChild<QLineEdit*>(QStringLiteral("stockRecordName")), QStringLiteral("Renomeado"));
    // Here the answer is lost after the work, so the new name is stored though the user is told
    // that it is unconfirmed. That is why the final check finds "Renomeado" in the list.
    service().injectFault("PUT", c.route + "/" + id, { FakeFault::Kind::dropAfterWork });
    click(edit, QStringLiteral("Salvar"));
    ASSERT_TRUE(waitUntil([&] { return notices().contains(ErrorTexts::unconfirmedSave); }))
        << notices().join(" | ").toStdString();
    QAbstractButton* cancel = button(edit, QStringLiteral("Cancelar"));
    ASSERT_TRUE(cancel);
    // Cancelling is possible only once the save is no longer under way, so the button is waited
    // for.
    ASSERT_TRUE(waitUntil([cancel] { return cancel->isEnabled(); }));
    // Counted after the lost answer and just before leaving, so that the reload found below is the
    // one caused by closing the dialog.
    const int before = loads();
    cancel->click();
    ASSERT_TRUE(waitUntil([&] { return !edit || !edit->isVisible(); }));
    ASSERT_TRUE(reloaded(dialog, before)) << "the list shows what the service holds";
    EXPECT_FALSE(record(tab, QStringLiteral("Renomeado")).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(StockSettings, StockEditLostAnswerTest,
    ::testing::Values(LostRemovalCase { "stocks", StockSettingsTab::locations, "/v1/stock/locations" },
        LostRemovalCase { "categories", StockSettingsTab::categories, "/v1/stock/categories" },
        LostRemovalCase { "units", StockSettingsTab::units, "/v1/stock/units" }),
    [](const ::testing::TestParamInfo<LostRemovalCase>& info) { return std::string(info.param.name); });

// Making a stock the default sends once however often the star is pressed; unanswered, the cards are read
// again to show where the default is.
TEST_F(StockSettingsTest, TheDefaultIsSentOnceAndALostAnswerReadsTheStocksAgain)
{
    StockSettingsDialog* dialog = open();
    ASSERT_TRUE(dialog);
    StockSettingsListTab* stocks = dialog->tab(StockSettingsTab::locations);
    settleLayouts();
    const int row = rowOf(stocks, "Consultório 1");
    ASSERT_GE(row, 0);
    const QString id = jsonIdAsString(record(stocks, "Consultório 1").value(u"id")).value_or(QString());
    // This handler drops the connection and changes nothing, so the default stays where it was.
    // The test therefore looks at the reload and the number of requests, not at a moved star.
    service().replace("PUT", "/v1/stock/locations/" + id,
        // Held long enough that the second press surely comes while the first travels.
        [](const RecordedRequest&) { return FakeAnswer::dropped().after(std::chrono::seconds(6)); });
    const int before = loads();
    ASSERT_TRUE(clickCardPart(*stocks->list(), row, RecordCardDelegate::Part::button, 3)) << "the star";
    ASSERT_TRUE(clickCardPart(*stocks->list(), row, RecordCardDelegate::Part::button, 3));
    ASSERT_TRUE(waitUntil([&] { return notices().contains(ErrorTexts::unconfirmedSave); }))
        << notices().join(" | ").toStdString();
    EXPECT_TRUE(reloaded(dialog, before));
    EXPECT_EQ(service().requestsTo("PUT", "/v1/stock/locations/" + id).size(), 1u) << "the second press sent";
}

// A place removed without an answer is told as unconfirmed and the manager reads the places again.
TEST_F(StockSettingsTest, APlaceRemovedWithoutAnAnswerReadsThePlacesAgain)
{
    StockSettingsDialog* dialog = open();
    ASSERT_TRUE(dialog);
    StockPlacesDialog* places = openAlmoxarifadoPlaces(dialog);
    ASSERT_TRUE(places);
    // Looks for "Prateleira B" because it is empty: its removal is sent straight from the bin,
    // with neither a question nor a choice of another place in between.
    int row = 0;
    const JsonRecordModel* model = places->list()->model();
    while (row < model->rowCount() && model->record(row).value(u"name").toString() != u"Prateleira B")
        ++row;
    // When the name is missing the search ends at rowCount(), so this stops the test before it
    // clicks on a row that is not there.
    ASSERT_LT(row, model->rowCount());
    const std::shared_ptr<int> calls
        = loseFirstAnswerBeforeWork(service(), "DELETE", QStringLiteral("/v1/stock/physical-locations/sp2"));
    // The manager rereads the places and not the stocks, so this route is counted here instead of
    // using loads().
    const std::size_t before = service().requestsTo("GET", "/v1/stock/physical-locations").size();
    ASSERT_TRUE(clickCardPart(*places->list(), row, RecordCardDelegate::Part::button, 0)) << "the bin";
    ASSERT_TRUE(waitUntil([&] { return noticesOn(*places).contains(ErrorTexts::unconfirmedSave); }))
        << notices().join(" | ").toStdString();
    EXPECT_TRUE(waitUntil([&] { return service().requestsTo("GET", "/v1/stock/physical-locations").size() > before; }));
    EXPECT_EQ(*calls, 1);
}

// Two places added one after the other: the read of the places the first started, answered last, does not
// take away the second.
TEST_F(StockSettingsTest, AnEarlierReadOfThePlacesAnsweredLateDoesNotHideANewerPlace)
{
    StockSettingsDialog* dialog = open();
    ASSERT_TRUE(dialog);
    const QString stockId
        = jsonIdAsString(record(dialog->tab(StockSettingsTab::locations), "Almoxarifado").value(u"id"))
              .value_or(QString());
    StockPlacesDialog* places = openAlmoxarifadoPlaces(dialog);
    ASSERT_TRUE(places);
    // Two answers are prepared ahead: the stale one holds the present places plus "Geladeira", the
    // fresh one holds those plus "Armário 3". Both new places carry the stock's id, without which
    // they would not count as its own.
    QJsonArray stale;
    for (const QJsonObject& place : places->places())
        stale.append(place);
    stale.append(QJsonObject { { "id", "new1" }, { "name", "Geladeira" }, { "location_id", stockId } });
    QJsonArray fresh = stale;
    fresh.append(QJsonObject { { "id", "new2" }, { "name", "Armário 3" }, { "location_id", stockId } });
    auto reads = std::make_shared<int>(0);
    const int answered = service().answersTo("GET", "/v1/stock/physical-locations");
    // The first read is held for seconds, so the second surely answers before it.
    service().replace("GET", "/v1/stock/physical-locations", [reads, stale, fresh](const RecordedRequest&) {
        // The count is raised before the comparison, so 1 is the first read after the replacement.
        // It gets the stale list after 6 seconds, and later ones get the fresh list at once.
        return ++*reads == 1
            ? FakeAnswer::json(QJsonObject { { "physical_locations", stale } }).after(std::chrono::seconds(6))
            : FakeAnswer::json(QJsonObject { { "physical_locations", fresh } });
    });
    const auto listed = [places](const QString& name) {
        const JsonRecordModel* model = places->list()->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            if (model->record(row).value(u"name").toString() == name)
                return true;
        }
        return false;
    };
    StockQuickAddForm* add = places->quickAdd();
    for (const QString& name : { QStringLiteral("Geladeira"), QStringLiteral("Armário 3") }) {
        // The loop goes on as soon as a read has been asked for, not answered. Waiting for the
        // answer would let the held read finish first and undo the order under test.
        const int before = *reads;
        type(add->edit(0), name);
        add->addButton()->click();
        ASSERT_TRUE(waitUntil([&] { return *reads > before; })) << name.toStdString();
    }
    ASSERT_TRUE(waitUntil([&] { return listed(QStringLiteral("Armário 3")); }));
    // Two more answers than before the replacement mean that the held one has been written too.
    // Until then the list could look right simply because nothing late had arrived.
    ASSERT_TRUE(waitUntil([&] { return service().answersTo("GET", "/v1/stock/physical-locations") >= answered + 2; }));
    // The late answer reaches the manager a few turns after it was written.
    EXPECT_FALSE(waitUntil([&] { return !listed(QStringLiteral("Armário 3")); }, std::chrono::seconds(2)))
        << "the late answer took it away";
}

// A supplier's bin pressed again while its question is open asks nothing more, and one removal is sent.
TEST_F(StockSettingsTest, ASupplierIsAskedAndRemovedOnceHoweverOftenItsBinIsPressed)
{
    StockSettingsDialog* dialog = open(StockSettingsTab::suppliers);
    ASSERT_TRUE(dialog);
    StockSettingsListTab* suppliers = dialog->tab(StockSettingsTab::suppliers);
    ASSERT_TRUE(waitUntil([suppliers] { return suppliers->list()->model()->rowCount() > 0; }));
    settleLayouts();
    const QString id = jsonIdAsString(suppliers->list()->model()->record(0).value(u"id")).value_or(QString());
    ASSERT_TRUE(clickCardPart(*suppliers->list(), 0, RecordCardDelegate::Part::button, 0));
    // The second press comes directly after the first, with no wait for the question, so it may
    // even arrive before that is visible.
    ASSERT_TRUE(clickCardPart(*suppliers->list(), 0, RecordCardDelegate::Part::button, 0));
    QList<QWidget*> questions;
    ASSERT_TRUE(waitUntil([&questions] { return !(questions = visibleQuestions()).isEmpty(); }));
    settleLayouts();
    // The questions are collected again after the layouts have settled, since the wait above ends
    // at the first one and could miss another opening just behind it.
    questions = visibleQuestions();
    ASSERT_EQ(questions.size(), 1) << "the second press asked again";
    QAbstractButton* confirm = button(questions.front(), QStringLiteral("Excluir"));
    ASSERT_TRUE(confirm);
    confirm->click();
    ASSERT_TRUE(waitUntil([&] { return noticesOn(*dialog).contains(u"Fornecedor excluído."); }));
    EXPECT_EQ(service().requestsTo("DELETE", "/v1/suppliers/" + id).size(), 1u);
}

// The colour stands between the new stock's name and "Adicionar", also for the keyboard, and opens its menu.
TEST_F(StockSettingsTest, TabWalksTheNewStocksNameColourAndAdicionarInTheirOrder)
{
    // Walks forward and back through the form with real key presses, so the test follows the
    // actual focus chain and not the order in which the widgets were created.
    StockSettingsDialog* dialog = open();
    ASSERT_TRUE(dialog);
    StockQuickAddForm* form = dialog->tab(StockSettingsTab::locations)->quickAdd();
    auto* color = form->findChild<QToolButton*>(QStringLiteral("newStockColor"));
    ASSERT_TRUE(color);
    EXPECT_TRUE(shows(form, "Cor"));
    form->edit(0)->setFocus();
    // Focus may arrive some event turns later, and a Tab sent before that would not start from the
    // name.
    ASSERT_TRUE(waitUntil([form] { return form->edit(0)->hasFocus(); }));
    QTest::keyClick(form->edit(0), Qt::Key_Tab);
    ASSERT_TRUE(waitUntil([color] { return color->hasFocus(); })) << "the colour comes after the name";
    QTest::keyClick(color, Qt::Key_Tab);
    EXPECT_TRUE(waitUntil([form] { return form->addButton()->hasFocus(); })) << "then \"Adicionar\"";
    QTest::keyClick(form->addButton(), Qt::Key_Backtab);
    ASSERT_TRUE(waitUntil([color] { return color->hasFocus(); }));
    QTest::keyClick(color, Qt::Key_Space);
    EXPECT_TRUE(waitUntil([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; }))
        << "the keyboard opens the colour menu";
    // The popup is closed here if it opened, as it would otherwise hold the keyboard and mouse
    // while the fixture closes the dialogs.
    if (QWidget* menu = QApplication::activePopupWidget())
        menu->close();
}
