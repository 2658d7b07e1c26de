// Usage templates as a manager keeps them: the card texts and save body, then creating, duplicating and
// deleting through the dialog the stock page opens.

#include "app/manual_notice_clock.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/navigation/app_tab_chip.h"
#include "core/widgets/notices/app_notice_clock.h"
#include "core/widgets/notices/app_snack_bar.h"
#include "features/stock/models/stock_template_rules.h"
#include "features/stock/stock_picker.h"
#include "features/stock/widgets/stock_template_editor_dialog.h"
#include "features/stock/widgets/stock_templates_dialog.h"

#include "screenshot.h"
#include "stock_screen_fixture.h"

#include <QApplication>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace oravela;
using namespace oravela::tests;

// These checks call the template rules directly, with no screen, service or wait, so a failure
// here points at the rules and not at the dialogs that use them.
TEST(StockTemplateRules, TextsBodyAndChips)
{
    // One whole and one fractional quantity, with the item names that a loaded template carries.
    // The names matter twice: the subtitle is built from them, and the save body must leave them
    // out.
    const QJsonObject venoso { { "id", "t1" }, { "name", "Venoso" },
        { "items",
            QJsonArray { QJsonObject { { "stock_item_id", "si1" }, { "quantity", 2 }, { "name", "Soro" } },
                QJsonObject { { "stock_item_id", "si2" }, { "quantity", 0.5 }, { "name", "Equipo" } } } },
        { "category_ids", QJsonArray { 4 } }, { "category_names", QJsonArray { "Injetáveis" } } };
    // The item names are joined with commas on the first line and the category names follow on the
    // second. With no items, the next check expects no leading line break.
    EXPECT_EQ(stockTemplateSubtitle(venoso), u"Soro, Equipo\nUsado em: Injetáveis");
    EXPECT_EQ(stockTemplateSubtitle(QJsonObject { { "category_names", QJsonArray { "A" } } }), u"Usado em: A")
        << "an empty line is left out";
    // Without an id the copy is saved as a new template. The categories are dropped while the
    // items stay equal to the source's, names included.
    const QJsonObject copy = duplicatedStockTemplate(venoso);
    EXPECT_FALSE(copy.contains(u"id"));
    EXPECT_EQ(copy.value(u"name").toString(), u"Venoso (cópia)");
    EXPECT_TRUE(copy.value(u"category_ids").toArray().isEmpty());
    EXPECT_EQ(copy.value(u"items"), venoso.value(u"items"));

    // Quantities are written with a decimal comma and without padding zeros, so 2 stays "2" and
    // 1.25 becomes "1,25". A null quantity reads "0" instead of an empty text.
    const std::pair<QJsonValue, QString> quantities[]
        = { { 2, "2" }, { 0.5, "0,5" }, { 1.25, "1,25" }, { QJsonValue(), "0" } };
    for (const auto& [quantity, text] : quantities)
        EXPECT_EQ(stockTemplateQuantityText(quantity), text);

    // The outer spaces of the name are there to be trimmed. The categories are passed as "6502"
    // before "4" so that any sorting, by number or by text, would show up in the check below.
    const QJsonObject body = stockTemplateBody(" Venoso ", readList(venoso, u"items"), { "6502", "4" });
    EXPECT_EQ(body.value(u"name").toString(), u"Venoso");
    EXPECT_EQ(body.value(u"items").toArray().first().toObject(),
        (QJsonObject { { "stock_item_id", "si1" }, { "quantity", 2 } }))
        << "only the id and the quantity";
    EXPECT_EQ(body.value(u"category_ids").toArray(), (QJsonArray { "6502", "4" }));

    // Zero updated activities leaves the second sentence out, one takes the singular "atividade"
    // and three takes the plural.
    EXPECT_EQ(stockTemplateSavedText(0), u"Modelo salvo.");
    EXPECT_EQ(stockTemplateSavedText(1), u"Modelo salvo. Composição atualizada em 1 atividade.");
    EXPECT_EQ(stockTemplateSavedText(3), u"Modelo salvo. Composição atualizada em 3 atividades.");

    // A tree three levels deep, 4 over 7 over 8, gives two chips: 4 and its child 7. The numeric
    // id 7 comes out as the text "7", and the child's label carries its parent's name before the
    // "›".
    const QList<StockTemplateCategoryChip> chips
        = stockTemplateCategoryChips({ QJsonObject { { "id", 4 }, { "name", "Injetáveis" },
            { "children",
                QJsonArray { QJsonObject { { "id", 7 }, { "name", "Intramuscular" },
                    { "children", QJsonArray { QJsonObject { { "id", 8 }, { "name", "Fundo" } } } } } } } } });
    ASSERT_EQ(chips.size(), 2) << "deeper levels get no chip";
    EXPECT_EQ(chips[1].id, u"7");
    EXPECT_EQ(chips[1].label, u"Injetáveis › Intramuscular");

    const JsonList items = stockTemplateItemsOf(
        { { "si1", 1.5 }, { "gone", 1 } }, { QJsonObject { { "id", "si1" }, { "name", "Luva" }, { "unit", "cx" } } });
    EXPECT_EQ(items[0].value(u"name").toString(), u"Luva");
    EXPECT_EQ(items[0].value(u"unit").toString(), u"cx");
    EXPECT_EQ(items[1].value(u"name").toString(), u"Item");
    EXPECT_FALSE(items[1].contains(u"unit"));
}

namespace {

// Adds to the stock screen fixture the walk from the page to the templates dialog and on to its
// editor, plus a clock the tests move by hand.
class StockTemplatesTest : public StockScreenTest
{
protected:
    void SetUp() override
    {
        // The base set-up runs first, and the clock is put in the scope before any test calls
        // open(), so the screen is built with it already in place.
        StockScreenTest::SetUp();
        scope().overrideWithValue(appNoticeClockProvider, static_cast<AppNoticeClock&>(noticeClock));
    }

    // Returns null when the dialog never shows, so callers check the result before using it. The
    // checks inside are EXPECT because GoogleTest's ASSERT macros cannot be used in a function
    // that returns a value.
    StockTemplatesDialog* openTemplates()
    {
        StockScreen* screen = open();
        EXPECT_TRUE(click(screen, "Modelos de uso"));
        StockTemplatesDialog* dialog = nullptr;
        EXPECT_TRUE(waitUntil([&] { return (dialog = visibleDialog<StockTemplatesDialog>()) != nullptr; }));
        if (dialog) {
            // A visible dialog may still be loading. Waiting for a known template's name as well
            // means the cards can be pressed as soon as this returns.
            EXPECT_TRUE(waitUntil([&] { return !dialog->isLoading() && shows(dialog, "Restauração simples"); }));
        }
        return dialog;
    }

    // Waits for the editor to show and returns it, or null once the wait runs out. The predicate
    // assigns the pointer itself, so the dialog found is the one that ended the wait.
    StockTemplateEditorDialog* editor()
    {
        StockTemplateEditorDialog* found = nullptr;
        EXPECT_TRUE(waitUntil([&] { return (found = visibleDialog<StockTemplateEditorDialog>()) != nullptr; }));
        return found;
    }

    // When the button cannot be clicked this returns null at once, without waiting for an editor
    // that would not come.
    StockTemplateEditorDialog* newTemplate(StockTemplatesDialog* dialog)
    {
        return click(dialog, "Novo modelo") ? editor() : nullptr;
    }

    // The picker answers Luva nitrílica M (2) and a half unit of the other supply.
    bool pickTwoSupplies(StockTemplateEditorDialog* form)
    {
        // The button stays disabled until the stock list has arrived, so a click made earlier
        // would not reach the picker.
        if (!waitUntil([&] { return form->addItemsButton()->isEnabled(); }))
            return false;
        // The answer has to be queued before the click that asks for it. Amounts are in
        // thousandths here: 2000 stands for 2 and 500 for 0.5, which is what the save body later
        // carries for si7.
        answers().answerNext(
            stockPickerDialogKey, QVariant::fromValue(StockPickList { { "si1", 2000 }, { "si7", 500 } }));
        return click(form, "Adicionar insumos") && waitUntil([&] { return form->items().size() == 2; });
    }

    // Moves when a test calls advance(), so a snack bar cannot run out by itself while a slow test
    // is still looking at it.
    ManualNoticeClock noticeClock;
};

} // namespace

TEST_F(StockTemplatesTest, CreatingSendsTheTrimmedNameTheSuppliesAndTheCategoriesInTheirOrder)
{
    StockTemplatesDialog* dialog = openTemplates();
    ASSERT_NE(dialog, nullptr);
    StockTemplateEditorDialog* form = newTemplate(dialog);
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(shows(form, "Novo modelo de uso"));
    EXPECT_TRUE(shows(form, "Nenhum insumo ainda."));

    // Three spaces count as no name: the check is made on the trimmed text, in the editor, before
    // any request goes out.
    type(form->nameField(), "   ");
    ASSERT_TRUE(click(form, "Salvar modelo"));
    EXPECT_TRUE(shows(form, "Dê um nome ao modelo (ex.: Venoso)."));
    EXPECT_TRUE(service().requestsTo("POST", "/v1/stock/templates").empty()) << "an empty name is never sent";

    retype(form->nameField(), " Venoso ");
    ASSERT_TRUE(pickTwoSupplies(form)) << "once the stock list arrived";
    EXPECT_TRUE(waitUntil([&] { return shows(form, "Luva nitrílica M"); }));
    // The 500 thousandths from the picker show as "0,5" with the supply's unit behind it.
    EXPECT_TRUE(waitUntil([&] { return shows(form, "0,5 un"); }));

    // The choice goes [6502], then [6502, 1], then [1] as the third click takes 6502 off, then [1,
    // 6502] as the fourth puts it back at the end. The order matters because it is sent as it
    // stands.
    clickWidget(form->findChild<AppTabChip*>("stockTemplateCategory-6502"));
    clickWidget(form->findChild<AppTabChip*>("stockTemplateCategory-1"));
    clickWidget(form->findChild<AppTabChip*>("stockTemplateCategory-6502"));
    clickWidget(form->findChild<AppTabChip*>("stockTemplateCategory-6502"));
    EXPECT_EQ(form->chosenCategories(), QStringList({ "1", "6502" })) << "chosen again goes last";

    ASSERT_TRUE(click(form, "Salvar modelo"));
    // The editor closing is the sign that the save was accepted, so the request is read after it.
    // From here on the test uses the list dialog and no longer touches the form.
    ASSERT_TRUE(waitUntil([&] { return visibleDialog<StockTemplateEditorDialog>() == nullptr; }));
    const QJsonObject sent = service().requestsTo("POST", "/v1/stock/templates").back().json().toObject();
    EXPECT_EQ(sent.value("name").toString(), u"Venoso");
    EXPECT_EQ(sent.value("items").toArray().at(1).toObject(),
        (QJsonObject { { "stock_item_id", "si7" }, { "quantity", 0.5 } }));
    EXPECT_EQ(sent.value("category_ids").toArray(), (QJsonArray { "1", "6502" }));
    ASSERT_TRUE(waitUntil([&] { return shows(dialog, "Venoso"); })) << "the list is loaded again";
    // The card names the categories in the order they were chosen, and the subcategory 6502
    // appears with its parent's name before it.
    EXPECT_TRUE(waitUntil(
        [&] { return shows(dialog, "Usado em: Odontologia geral, Harmonização orofacial › Preenchedores"); }));
    // Said in a snack bar at the foot of the templates dialog, not in a notice; gone after its time.
    const AppSnackBar* told = AppSnackBar::shownOn(dialog);
    ASSERT_NE(told, nullptr);
    // The number of activities depends on the stored data, so the text is checked up to the number
    // and no further.
    EXPECT_TRUE(told->message().startsWith("Modelo salvo. Composição atualizada em ")) << told->message().toStdString();
    grabToPng(dialog, "stock_templates_saved");
    EXPECT_GT(told->geometry().top(), dialog->height() / 2);
    const QWidget* create = dialog->findChild<QPushButton*>("modelo-novo");
    ASSERT_NE(create, nullptr);
    // The button is nested deeper than the snack bar, so its corner is first mapped to the
    // dialog's coordinates. Without that the two rectangles could not be compared.
    EXPECT_FALSE(told->geometry().intersects(QRect(create->mapTo(dialog, QPoint(0, 0)), create->size())))
        << "above the dialog's buttons";
    EXPECT_TRUE(noticesOn(*dialog).isEmpty());
    // Moving the clock by the whole duration removes the snack bar at once, so no wait is needed
    // before the next check.
    noticeClock.advance(AppSnackBar::defaultDuration);
    EXPECT_EQ(AppSnackBar::shownOn(dialog), nullptr);
}

TEST_F(StockTemplatesTest, ARefusedSaveSaysWhyInTheEditorAndKeepsItOpen)
{
    StockTemplatesDialog* dialog = openTemplates();
    ASSERT_NE(dialog, nullptr);
    StockTemplateEditorDialog* form = newTemplate(dialog);
    ASSERT_NE(form, nullptr);
    type(form->nameField(), "Venoso");
    // A message in the service's answer is shown word for word. An answer without one falls back
    // to the editor's own general text.
    const struct
    {
        QJsonObject answer;
        QString told;
    } cases[] = {
        { QJsonObject { { "message", "Já existe um modelo com esse nome." } },
            QStringLiteral("Já existe um modelo com esse nome.") },
        { QJsonObject {}, QStringLiteral("Não foi possível salvar o modelo.") },
    };
    // Both cases run in the same editor, so the second click also shows that saving is possible
    // again after a refusal.
    for (const auto& c : cases) {
        service().replace("POST", "/v1/stock/templates", FakeAnswer::json(c.answer, 422));
        ASSERT_TRUE(click(form, "Salvar modelo"));
        EXPECT_TRUE(waitUntil([&] { return shows(form, c.told); })) << c.told.toStdString();
        // The pointer is compared, not just the type: the editor must be the same one, not a new
        // one opened in its place.
        EXPECT_EQ(visibleDialog<StockTemplateEditorDialog>(), form);
        EXPECT_EQ(form->nameField()->text(), u"Venoso");
    }
}

// A template whose answer was lost may be stored: leaving the editor then reads the list again.
TEST_F(StockTemplatesTest, LeavingTheEditorAfterALostAnswerReadsTheListAgain)
{
    StockTemplatesDialog* dialog = openTemplates();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(click(dialog, "Novo modelo"));
    // The editor may be destroyed once it is left. A QPointer turns null then, so the wait after
    // the click on "Voltar" can test it without touching a deleted dialog.
    QPointer<StockTemplateEditorDialog> form = editor();
    ASSERT_TRUE(form);
    type(form->nameField(), "Intramuscular base");
    // The service does the work and then drops the answer, so the template is stored while the
    // editor sees a failed save.
    service().injectFault("POST", "/v1/stock/templates", { FakeFault::Kind::dropAfterWork });
    ASSERT_TRUE(click(form, "Salvar modelo"));
    QAbstractButton* back = button(form, QStringLiteral("Voltar"));
    ASSERT_TRUE(back);
    ASSERT_TRUE(waitUntil([&] { return back->isEnabled(); })) << "the save ended";
    // Counted after the save has ended and just before leaving, so the load made when the dialog
    // opened cannot pass for the new read.
    const size_t reads = service().requestsTo("GET", "/v1/stock/templates").size();
    back->click();
    ASSERT_TRUE(waitUntil([&] { return !form || !form->isVisible(); }));
    // A higher count proves only that the request went out. The other two conditions make sure its
    // answer has been drawn.
    EXPECT_TRUE(waitUntil([&] {
        return service().requestsTo("GET", "/v1/stock/templates").size() > reads && !dialog->isLoading()
            && shows(dialog, "Intramuscular base");
    })) << "the stored template is listed";
}

TEST_F(StockTemplatesTest, DuplicatingOpensANewTemplateWithTheSuppliesAndNoCategory)
{
    StockTemplatesDialog* dialog = openTemplates();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(click(dialog, "Duplicar"));
    StockTemplateEditorDialog* form = editor();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(shows(form, "Novo modelo de uso"));
    EXPECT_EQ(form->nameField()->text(), u"Restauração simples (cópia)");
    EXPECT_EQ(form->items().size(), 2);
    EXPECT_TRUE(form->chosenCategories().isEmpty());
    ASSERT_TRUE(click(form, "Salvar modelo"));
    ASSERT_TRUE(waitUntil([&] { return visibleDialog<StockTemplateEditorDialog>() == nullptr; }));
    // The editor was filled from tp1, so a copy that kept its id would show up here as a PUT to
    // that template.
    EXPECT_EQ(service().requestsTo("POST", "/v1/stock/templates").size(), 1u) << "a new template, not an update";
    EXPECT_TRUE(service().requestsTo("PUT", "/v1/stock/templates/tp1").empty());
    ASSERT_TRUE(waitUntil([&] { return shows(dialog, "Restauração simples (cópia)"); }));
    ASSERT_NE(AppSnackBar::shownOn(dialog), nullptr);
    // The copy has no category and no activity took it up, so the short form without a count is
    // expected in full.
    EXPECT_EQ(AppSnackBar::shownOn(dialog)->message(), u"Modelo salvo.");
}

TEST_F(StockTemplatesTest, DeletingAsksOnTheCardAndAFailureKeepsTheConfirmation)
{
    StockTemplatesDialog* dialog = openTemplates();
    ASSERT_NE(dialog, nullptr);
    // The card's delete button is found by its tooltip. The later click on "Excluir" goes by text
    // and reaches the button of the confirmation.
    ASSERT_TRUE(StockScreenTest::clickTip(dialog, "Excluir"));
    ASSERT_TRUE(waitUntil([&] { return shows(dialog, "Excluir o modelo Restauração simples?"); }));

    service().replace(
        "DELETE", "/v1/stock/templates/{id}", FakeAnswer::json(QJsonObject { { "message", "Em uso agora" } }, 409));
    ASSERT_TRUE(click(dialog, "Excluir"));
    ASSERT_TRUE(waitUntil([&] { return shows(dialog, "Em uso agora"); }));
    EXPECT_TRUE(waitUntil([&] { return shows(dialog, "Excluir o modelo Restauração simples?"); }))
        << "the confirmation stays";

    // The second answer accepts the deletion and also removes the record from the store. Without
    // that the reload would list the template again and the wait below would never end.
    service().replace("DELETE", "/v1/stock/templates/{id}", [this](const RecordedRequest& r) {
        devService().store().remove(QStringLiteral("stock_templates"), r.params.value(QStringLiteral("id")));
        return FakeAnswer::json(QJsonObject {}, 204);
    });
    QPushButton* confirm = findNamed<QPushButton>(dialog, "stockTemplateConfirmDelete");
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->property("variant").toString(), u"danger") << "in the error colour";
    clickWidget(confirm);
    QPushButton* locked = nullptr;
    // Pressing the button can draw the card again and leave the old button hidden in the tree, so
    // the shown one is looked up afresh. This is done without a wait, while the deletion is still
    // running.
    for (QPushButton* shown : dialog->findChildren<QPushButton*>("stockTemplateConfirmDelete")) {
        if (!shown->isHidden())
            locked = shown;
    }
    ASSERT_NE(locked, nullptr);
    EXPECT_FALSE(locked->isEnabled()) << "no second deletion while the first runs";
    ASSERT_TRUE(waitUntil([&] { return !recordWithId(dialog->templates(), QStringLiteral("tp1")); }))
        << "deleted and loaded again";
    // One request was refused with 409 and one accepted. A third would mean the locked button had
    // let another through.
    EXPECT_EQ(service().requestsTo("DELETE", "/v1/stock/templates/tp1").size(), 2u);
}

TEST_F(StockTemplatesTest, TheListWaitsBehindASpinnerAlone)
{
    // Set before the dialog opens, so its first read never ends and the loading state holds still.
    // openTemplates() cannot be used here because it waits for a loaded list.
    service().replace("GET", "/v1/stock/templates", FakeAnswer::hanging());
    StockScreen* screen = open();
    ASSERT_TRUE(click(screen, "Modelos de uso"));
    StockTemplatesDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<StockTemplatesDialog>()) != nullptr; }));
    const auto* spinner = findNamed<QWidget>(dialog, "stockTemplatesSpinner");
    ASSERT_NE(spinner, nullptr);
    EXPECT_TRUE(spinner->isVisible());
    // Until the list has arrived nobody knows whether it is empty, so the empty text must not show
    // yet.
    EXPECT_FALSE(shows(dialog, "Nenhum modelo cadastrado ainda."));
    EXPECT_FALSE(shows(dialog,
        QStringLiteral("Monte uma vez os insumos de base (ex.: Venoso: soro, equipo, jelco, "
                       "garrote) e use na composição das atividades, direto ou pela "
                       "categoria. Corrigir o modelo vale para todas; o que você tirar ou "
                       "mudar numa atividade continua valendo só nela.")))
        << "the spinner stands alone";
    EXPECT_TRUE(button(dialog, "Novo modelo")->isEnabled()) << "creating needs no list";
}

TEST_F(StockTemplatesTest, AnEditorOpenedWhileLoadingGetsTheCategoriesOnceTheyArrive)
{
    using namespace std::chrono_literals;
    StockScreen* screen = open();
    // Put in place before the dialog opens, so its categories come three seconds late and leave
    // time to open the editor first.
    service().injectFault("GET", "/v1/settings/procedure-categories", { FakeFault::Kind::late, 3000ms });
    ASSERT_TRUE(click(screen, "Modelos de uso"));
    StockTemplatesDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<StockTemplatesDialog>()) != nullptr; }));
    // Guards the premise: if loading had already ended, the rest would pass without proving
    // anything about late categories.
    ASSERT_TRUE(dialog->isLoading());
    StockTemplateEditorDialog* form = newTemplate(dialog);
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(waitUntil([&] {
        const auto* chip = form->findChild<AppTabChip*>("stockTemplateCategory-6502");
        return chip && chip->isVisible();
    }));
    EXPECT_FALSE(shows(form, "Nenhuma categoria de serviço cadastrada."));
}

TEST_F(StockTemplatesTest, ACardTapOpensItsTemplateAndTheSaveSaysItIsSaving)
{
    StockTemplatesDialog* dialog = openTemplates();
    ASSERT_NE(dialog, nullptr);
    // Once the list is loaded the spinner is hidden but still in the dialog, so it can be looked
    // up and asked.
    EXPECT_FALSE(findNamed<QWidget>(dialog, "stockTemplatesSpinner")->isVisible());
    const QAbstractButton* duplicate = button(dialog, "Duplicar");
    ASSERT_NE(duplicate, nullptr);
    EXPECT_FALSE(duplicate->icon().isNull()) << "the copy mark beside its text";
    grabToPng(dialog, "stock_templates_list");
    // The click goes to the title label and not to "Editar", to show that the card itself opens
    // the template.
    QWidget* title = nullptr;
    for (QLabel* label : dialog->findChildren<QLabel*>()) {
        if (label->isVisible() && label->text() == u"Restauração simples")
            title = label;
    }
    ASSERT_NE(title, nullptr);
    clickWidget(title);
    StockTemplateEditorDialog* form = editor();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(shows(form, "Editar modelo de uso"));
    EXPECT_EQ(form->nameField()->text(), u"Restauração simples");

    // With no answer to the PUT the saving state lasts, so its label can be seen without racing
    // the service.
    service().replace("PUT", "/v1/stock/templates/{id}", FakeAnswer::hanging());
    ASSERT_TRUE(click(form, "Salvar modelo"));
    EXPECT_TRUE(waitUntil([&] { return button(form, "Salvando...") != nullptr; }));
    form->reject();
}

// The rows and chips drawn after the dialog's buttons still stand where they show in the Tab order, and a chip
// or a row's button pressed from the keyboard leaves the keyboard in its place.
TEST_F(StockTemplatesTest, TheKeyboardWalksTheEditorInItsOrderAndStaysWhereItActed)
{
    StockTemplatesDialog* dialog = openTemplates();
    ASSERT_NE(dialog, nullptr);
    StockTemplateEditorDialog* form = newTemplate(dialog);
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(pickTwoSupplies(form));
    settleLayouts();

    form->nameField()->setFocus();
    ASSERT_TRUE(waitUntil([&] { return form->nameField()->hasFocus(); }));
    QStringList walked;
    // The limit ends the walk if Tab never reaches the save button. The list then differs from the
    // expected one and the test fails instead of hanging.
    for (int step = 0; step < 30; ++step) {
        QWidget* current = QApplication::focusWidget();
        ASSERT_NE(current, nullptr);
        const auto* chip = qobject_cast<AppTabChip*>(current);
        const auto* pressable = qobject_cast<QAbstractButton*>(current);
        // Chips share one name whatever their label. Other buttons go by their text, or by their
        // tooltip when they show just an icon, and anything else, such as the name field, by its
        // object name.
        const QString stop = chip ? QStringLiteral("chip")
            : pressable           ? (pressable->text().isEmpty() ? pressable->toolTip() : pressable->text())
                                  : current->objectName();
        // Neighbours alike (the rows' buttons, the chips) stand for one entry.
        if (walked.isEmpty() || walked.constLast() != stop)
            walked.append(stop);
        if (walked.constLast() == u"Salvar modelo")
            break;
        QTest::keyClick(current, Qt::Key_Tab);
    }
    EXPECT_EQ(walked,
        QStringList({ "modelo-nome", "Adicionar insumos", "Tirar do modelo", "chip", "Voltar", "Salvar modelo" }));

    auto* chip = form->findChild<AppTabChip*>("stockTemplateCategory-6502");
    ASSERT_NE(chip, nullptr);
    chip->setFocus(Qt::TabFocusReason);
    QTest::keyClick(chip, Qt::Key_Space);
    EXPECT_EQ(form->chosenCategories(), QStringList({ "6502" }));
    // The chip is looked up again through the focus, by name, instead of through the old pointer,
    // so the check holds even if the chips were drawn again.
    ASSERT_TRUE(waitUntil([&] {
        const auto* focused = qobject_cast<AppTabChip*>(QApplication::focusWidget());
        return focused && focused->objectName() == u"stockTemplateCategory-6502" && focused->isSelected();
    })) << "the pressed chip keeps the keyboard";

    const QList<AppIconButton*> removes = form->findChildren<AppIconButton*>();
    QAbstractButton* first = nullptr;
    for (AppIconButton* remove : removes) {
        if (remove->toolTip() == u"Tirar do modelo" && !first)
            first = remove;
    }
    ASSERT_NE(first, nullptr);
    first->setFocus(Qt::TabFocusReason);
    QTest::keyClick(first, Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return form->items().size() == 1; }));
    // The pressed button went away with its row, so the focus is recognised by tooltip and
    // visibility: it must be on the remove button of the row that is left.
    ASSERT_TRUE(waitUntil([] {
        const auto* focused = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
        return focused && focused->isVisible() && focused->toolTip() == u"Tirar do modelo";
    })) << "the keyboard goes on from the row that took its place";
    form->reject();
}

// The cards are drawn after the dialog's buttons; the keyboard still walks them first, and it stays on the card it
// acted on while that card turns to its confirmation and back.
TEST_F(StockTemplatesTest, TheKeyboardWalksTheCardsBeforeTheButtonsAndStaysOnTheCardItActedOn)
{
    StockTemplatesDialog* dialog = openTemplates();
    ASSERT_NE(dialog, nullptr);
    settleLayouts();
    // A card drawn again shows on a later turn: only a shown button counts as holding the keyboard.
    const auto focusedText = [] {
        const auto* focused = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
        if (!focused || !focused->isVisible())
            return QString();
        return focused->text().isEmpty() ? focused->toolTip() : focused->text();
    };
    QAbstractButton* edit = button(dialog, "Editar");
    ASSERT_NE(edit, nullptr);
    edit->setFocus(Qt::TabFocusReason);
    QStringList walked;
    // The limit of 40 stops covers three per card and the two dialog buttons, and it ends the walk
    // if "Novo modelo" is never reached.
    for (int step = 0; step < 40; ++step) {
        walked.append(focusedText());
        if (walked.constLast() == u"Novo modelo")
            break;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    const qsizetype cards = dialog->templates().size();
    // Three stops per card plus the two buttons at the foot: three cards, for example, give 11. A
    // control skipped or visited twice changes the total.
    ASSERT_EQ(walked.size(), cards * 3 + 2) << walked.join(u',').toStdString();
    EXPECT_EQ(walked.mid(0, 3), QStringList({ "Editar", "Duplicar", "Excluir" }));
    EXPECT_EQ(walked.mid(cards * 3), QStringList({ "Fechar", "Novo modelo" }));

    edit->setFocus(Qt::TabFocusReason);
    QTest::keyClick(edit, Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(focusedText(), u"Excluir");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return shows(dialog, "Excluir o modelo Restauração simples?"); }));
    // The keyboard lands on "Cancelar" and not on the deleting button, so a second press of Space
    // backs out instead of deleting.
    EXPECT_TRUE(waitUntil([&] { return focusedText() == u"Cancelar"; })) << "the confirmation takes the keyboard";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return !shows(dialog, "Excluir o modelo Restauração simples?"); }));
    EXPECT_TRUE(waitUntil([&] { return focusedText() == u"Editar"; })) << "back on its card";

    service().replace(
        "DELETE", "/v1/stock/templates/{id}", FakeAnswer::json(QJsonObject { { "message", "Em uso agora" } }, 409));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(focusedText(), u"Excluir");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return focusedText() == u"Cancelar"; }));
    // One Tab leads from "Cancelar" to the button that deletes. After the refusal the keyboard is
    // expected back on "Cancelar", not on the button that was pressed.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return shows(dialog, "Em uso agora"); }));
    EXPECT_TRUE(waitUntil([&] { return focusedText() == u"Cancelar"; }))
        << "a refused deletion leaves the keyboard on its confirmation";
}
