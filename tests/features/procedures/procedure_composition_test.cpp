// The procedure form's composition as a user works it: usage templates pulled in and taken out, a typed
// quantity, a kit opened to see what it holds, a stock item registered from the picker; and the rules behind.

#include "core/api/procedure_catalog/procedure_catalog_api.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/app_surface_card.h"
#include "core/widgets/dialogs/app_dialog.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/navigation/app_tab_bar.h"
#include "features/procedures/models/composition_lines.h"
#include "features/procedures/widgets/procedure_composition_page.h"
#include "features/procedures/widgets/procedure_form_dialog.h"
#include "features/procedures/widgets/procedure_kit_card.h"
#include "features/stock/stock_item_form.h"

#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QApplication>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace oravela;
using namespace oravela::tests;

// These rules work on plain JSON and need no window. The template part is one sequence: each call
// starts from the lists the one before it left in inUse, so its steps cannot be reordered.
TEST(CompositionRules, TypedQuantitiesKitComponentsAndUsageTemplates)
{
    // Blank or malformed text counts as 0. "1," already counts as 1, so the cost stays sensible
    // while the user is still on the way to "1,5".
    const struct
    {
        const char* typed;
        double quantity;
    } typed[] = { { "1,5", 1.5 }, { "", 0 }, { "1,2,3", 0 }, { "2", 2 }, { "1,", 1 } };
    for (const auto& t : typed)
        EXPECT_DOUBLE_EQ(typedSupplyQuantity(QString::fromLatin1(t.typed)), t.quantity) << t.typed;

    const JsonList components {
        QJsonObject { { "component", QJsonObject { { "name", "Soro" }, { "unit", "ml" } } }, { "quantity", 0.5 } },
        QJsonObject { { "component", QJsonObject { { "name", "Gaze" }, { "unit", "un" } } }, { "quantity", "3" } },
        QJsonObject { { "component", QJsonObject { { "name", "Agulha" } } }, { "quantity", "0,5" } },
        QJsonObject { { "quantity", 1500 } },
    };
    // The second argument is the number of kits used in the activity: 0.5 ml per kit times 2 gives
    // 1 ml, and 3 un times 2 gives 6 un.
    const QList<KitComponentLine> lines = kitComponentLines(components, 2);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0].perKit, u"0,5 ml por kit");
    EXPECT_EQ(lines[0].thisActivity, u"1 ml nesta atividade");
    EXPECT_EQ(lines[1].thisActivity, u"6 un nesta atividade") << "a number written as text counts";
    EXPECT_TRUE(lines[2].perKit.isEmpty()) << "a decimal comma is no number here: the name alone";
    EXPECT_EQ(lines[3].name, u"Item indisponível");
    // The missing unit leaves its two surrounding spaces in the text, and 1500 is written without
    // a thousands separator.
    EXPECT_EQ(lines[3].perKit, u"1500  por kit");

    const JsonList items { QJsonObject { { "id", "si1" }, { "unit_cost", 2.5 } } };
    const JsonList held { QJsonObject { { "stock_item_id", "si2" }, { "quantity", 4 } } };
    // Three items for three rules: "si1" is new and has no quantity, "si2" is already held with 4
    // against the 9 offered here, and the last has no stock item behind it.
    const QJsonObject usage { { "id", "tp9" }, { "name", "Venoso" },
        { "items",
            QJsonArray { QJsonObject { { "stock_item_id", "si1" }, { "name", "Luva" }, { "unit", "par" } },
                QJsonObject { { "stock_item_id", "si2" }, { "quantity", 9 } },
                QJsonObject { { "stock_item_id", QJsonValue::Null }, { "name", "Fora" } } } } };
    // "si1" starts out as an item the user had taken out, so that pulling the template in again
    // has something to undo.
    UsageTemplatesInUse inUse { {}, {}, { "si1" } };
    // Held lines come first and keep their place; new ones follow. The cost is taken from the
    // stock item, 2.5 turned into 250 cents. The call also records the template in inUse, which
    // the checks below read.
    const JsonList pulled = applyUsageTemplate(held, usage, items, inUse);
    ASSERT_EQ(pulled.size(), 2) << "an item already held keeps its quantity; one without stock item stays out";
    EXPECT_EQ(pulled[0].value(u"quantity").toDouble(), 4);
    EXPECT_EQ(pulled[1].value(u"quantity").toDouble(), 1) << "no quantity comes as 1";
    EXPECT_EQ(pulled[1].value(u"cost_cents").toInteger(), 250);
    EXPECT_EQ(pulled[1].value(u"template_name").toString(), u"Venoso");
    EXPECT_EQ(inUse.templateIds, QStringList { "tp9" });
    EXPECT_TRUE(inUse.excludedItemIds.isEmpty()) << "pulled in again, the item is no longer taken out";
    QStringList excluded;
    // The first line handed over came with the template and is noted under its stock item id. The
    // second was there before and leaves no trace, since no template would bring it back.
    rememberTemplateRemoval(pulled[1], excluded);
    rememberTemplateRemoval(pulled[0], excluded);
    EXPECT_EQ(excluded, QStringList { "si1" }) << "only a line a template brought is remembered";
    // Taking the template out drops the "si1" line it brought and leaves "si2", which was held
    // before. One line remains.
    EXPECT_EQ(removeUsageTemplate(pulled, QStringLiteral("tp9"), inUse).size(), 1);
    EXPECT_TRUE(inUse.templates.isEmpty());
}

namespace {

// Counts what the user sees: findChildren returns hidden lines too, and those must not be counted.
int shownCompositionLines(QWidget* page)
{
    int shown = 0;
    for (QWidget* line : page->findChildren<QWidget*>(QStringLiteral("compositionLine")))
        shown += line->isVisible() ? 1 : 0;
    return shown;
}

// Gives the first visible quantity field, or null. The result is good until the next redraw, which
// builds the rows again, so it has to be asked for anew afterwards.
QLineEdit* shownQuantity(QWidget* page)
{
    for (QLineEdit* field : page->findChildren<QLineEdit*>(QStringLiteral("compositionQuantity"))) {
        if (field->isVisible())
            return field;
    }
    return nullptr;
}

// The name is the chip's object name, which ends in the template's id, as in "modelo-tp3".
QWidget* shownTemplateChip(QWidget* page, const QString& name)
{
    for (QWidget* chip : page->findChildren<QWidget*>(name)) {
        if (chip->isVisible())
            return chip;
    }
    return nullptr;
}

// Opens the form of a stored procedure on its composition tab and saves it. m_dialog is set by
// openComposition(), so save() can be called only after it.
class ProcedureCompositionTest : public ScreenTest
{
protected:
    void TearDown() override
    {
        // Open dialogs are closed while the window and the rest of the fixture still exist; the
        // base class takes those down afterwards.
        closeDialogsAndWait(&window());
        ScreenTest::TearDown();
    }

    ProcedureCompositionPage* openComposition(const QString& id)
    {
        session();
        resizeWindow(1366, 768);
        auto* host = show(new QWidget);
        ProcedureFormInputs inputs;
        // The record comes from the same list the application reads, so the form starts from a
        // stored procedure as it does for a user. Ids are compared as text, whatever type they
        // have in the JSON.
        for (const QJsonObject& record : waitForTask(api().procedureCatalog().getProcedures())) {
            if (jsonIdAsString(record.value(u"id")) == id)
                inputs.existing = record;
        }
        showProcedureFormDialog(host, inputs);
        // The dialog appears before its data has arrived. The tab is switched once loading is
        // over, so the page handed back holds its lines.
        EXPECT_TRUE(
            waitUntil([this] { return (m_dialog = visibleDialog<ProcedureFormDialog>()) && !m_dialog->isLoading(); }));
        m_dialog->findChild<AppTabBar*>(QStringLiteral("procedureFormTabs"))->setCurrentIndex(1);
        settleLayouts();
        return m_dialog->findChild<ProcedureCompositionPage*>();
    }

    void save()
    {
        findNamed<QPushButton>(m_dialog, QStringLiteral("procedureSave"))->click();
        // Waits for the first PUT of procedure 103's supplies. The path is fixed, so the helper
        // fits that procedure alone, and a second save in the same test would find the first
        // request and not wait. On failure the dialog's own notices tell why.
        ASSERT_TRUE(waitUntil([this] {
            return !service().requestsTo("PUT", "/v1/settings/procedures/103/supplies").empty();
        })) << noticesOn(*m_dialog).join(u'|').toStdString();
    }

    ProcedureFormDialog* m_dialog = nullptr;
};

} // namespace

TEST_F(ProcedureCompositionTest, AKitOpensToShowItsComponentsAndIsReadOnce)
{
    ProcedureCompositionPage* page = openComposition(QStringLiteral("103"));
    // Rows are built again at each redraw: the card shown is looked up each time.
    const auto shownKit = [page]() -> ProcedureKitCard* {
        for (ProcedureKitCard* card : page->findChildren<ProcedureKitCard*>()) {
            if (card->isVisible())
                return card;
        }
        return nullptr;
    };
    ASSERT_TRUE(waitUntil([&shownKit] { return shownKit() != nullptr; })) << "the kit line is a kit card";
    EXPECT_TRUE(service().requestsTo("GET", "/v1/stock/items/si12/kit-components").empty()) << "read only when opened";
    // Opening the card starts the read of its components. The redraw that follows replaces the
    // card while that read is under way, so the answer must reach the new card and not be lost
    // with the old one.
    shownKit()->toggle();
    // A redraw while the components are on their way: the card built again shows them when they come.
    page->redraw();
    ASSERT_TRUE(waitUntil([&shownKit] { return shownKit() != nullptr; }));
    EXPECT_FALSE(shows(shownKit(), QStringLiteral("Não foi possível carregar o conteúdo do kit.")));
    // Late answers (costs, stock) may redraw the page meanwhile, so the card is asked for again each time.
    EXPECT_TRUE(waitUntil([&shownKit] {
        // The four conditions are tested on one and the same card, fetched at the start of each
        // try. Fetching it separately for each could mix the state of two cards.
        ProcedureKitCard* kit = shownKit();
        return kit && !kit->isLoading() && kit->findChild<QWidget*>(QStringLiteral("procedureKitComponent"))
            && shows(kit, QStringLiteral("Composição cadastrada do kit"))
            && shows(kit, QStringLiteral("1 un nesta atividade"));
    }));
    settleLayouts();
    grabToPng(m_dialog, "procedure_composition_kit_1366");
    // Closed before the redraw, so the next check shows that the closed state survives too and the
    // new card does not simply start open.
    shownKit()->toggle();
    // A redraw builds the card again with its state; opening it again reads nothing more.
    page->redraw();
    ASSERT_TRUE(waitUntil([&shownKit] { return shownKit() != nullptr; }));
    EXPECT_FALSE(shownKit()->isExpanded());
    shownKit()->toggle();
    EXPECT_TRUE(shownKit()->isExpanded());
    EXPECT_TRUE(waitUntil([&shownKit] { return shows(shownKit(), QStringLiteral("1 un nesta atividade")); }));
    // One request for the opening, the redraws and the second opening together: the components are
    // kept outside the card, which does not live long enough to hold them.
    EXPECT_EQ(service().requestsTo("GET", "/v1/stock/items/si12/kit-components").size(), 1u);
}

TEST_F(ProcedureCompositionTest, ATypedQuantityChangesTheCostAsTypedAndTravelsWithTheSave)
{
    ProcedureCompositionPage* page = openComposition(QStringLiteral("103"));
    // Several lines use the same object names, so this takes the first visible match. Used for
    // both the field and the subtitle, it gives the pair of the first line shown.
    const auto shown = [page](const char* name) {
        for (QWidget* widget : page->findChildren<QWidget*>(QString::fromLatin1(name))) {
            if (widget->isVisible())
                return widget;
        }
        return static_cast<QWidget*>(nullptr);
    };
    auto* quantity = qobject_cast<QLineEdit*>(shown("compositionQuantity"));
    ASSERT_TRUE(quantity);
    EXPECT_EQ(quantity->text(), u"2,5");
    quantity->setFocus();
    // Everything is selected first, so the typed text replaces "2,5" instead of being added to it.
    QTest::keyClick(quantity, Qt::Key_A, Qt::ControlModifier);
    type(quantity, QStringLiteral("1,"));
    // "1," already has the value 1, but rewriting the field as "1" would take away the comma the
    // user needs for the next digit.
    EXPECT_EQ(quantity->text(), u"1,") << "left as typed";
    EXPECT_TRUE(quantity->hasFocus()) << "the row is not rebuilt under the typing";
    type(quantity, QStringLiteral("5"));
    const auto* subtitle = qobject_cast<QLabel*>(shown("compositionLineSubtitle"));
    ASSERT_TRUE(subtitle);
    EXPECT_TRUE(subtitle->text().startsWith(u"1,5 g · ")) << subtitle->text().toStdString();
    EXPECT_TRUE(subtitle->text().endsWith(u"133,50"))
        << "89,00 × 1,5, rounded once: " << subtitle->text().toStdString();
    save();
    const QJsonArray supplies = service()
                                    .requestsTo("PUT", "/v1/settings/procedures/103/supplies")
                                    .back()
                                    .json()
                                    .toObject()
                                    .value(u"supplies")
                                    .toArray();
    // The quantity travels as the number 1.5, not as the text "1,5" shown in the field.
    EXPECT_DOUBLE_EQ(supplies.first().toObject().value(u"quantity").toDouble(), 1.5);
}

// A second click while the templates are on their way opens no second chooser (which would offer again the
// template the first one pulls in); once the chooser is closed the button works again.
TEST_F(ProcedureCompositionTest, ADoubleClickOnTheTemplateButtonOpensOneChooser)
{
    ProcedureCompositionPage* page = openComposition(QStringLiteral("103"));
    // The chooser is a window of its own and not a child of the page, so it is searched for among
    // the application's top-level widgets.
    const auto choosers = [] {
        QList<AppDialog*> open;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->objectName() == u"usageTemplateDialog" && widget->isVisible())
                open.append(qobject_cast<AppDialog*>(widget));
        }
        return open;
    };
    // Both clicks come before the event loop runs again, so the templates cannot have arrived when
    // the second is made. A single GET below shows that the second click did not even ask.
    page->templateButton()->click();
    page->templateButton()->click();
    ASSERT_TRUE(waitUntil([&choosers] { return !choosers().isEmpty(); }));
    settleLayouts();
    EXPECT_EQ(choosers().size(), 1);
    EXPECT_EQ(service().requestsTo("GET", "/v1/stock/templates").size(), 1u);
    choosers().first()->reject();
    ASSERT_TRUE(waitUntil([&choosers] { return choosers().isEmpty(); }));
    // Clicked until the closed chooser's answer has come back to the page.
    EXPECT_TRUE(waitUntil([&choosers, page] {
        if (choosers().isEmpty())
            page->templateButton()->click();
        return !choosers().isEmpty();
    })) << "the button works again";
    settleLayouts();
    EXPECT_EQ(choosers().size(), 1);
    choosers().first()->reject();
}

TEST_F(ProcedureCompositionTest, AUsageTemplateBringsItsLinesAndTakingItOutTakesThemAway)
{
    ProcedureCompositionPage* page = openComposition(QStringLiteral("103"));
    // Kept for both halves of the test: pulling the template in must add two lines to this number,
    // and taking it out must lead back to it.
    const int before = shownCompositionLines(page);
    page->templateButton()->click();
    AppDialog* chooser = nullptr;
    ASSERT_TRUE(waitUntil([&chooser] {
        // Cleared on each try, so that the result comes from the current search alone.
        chooser = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->objectName() == u"usageTemplateDialog" && widget->isVisible())
                chooser = qobject_cast<AppDialog*>(widget);
        }
        return chooser != nullptr;
    }));
    settleLayouts();
    grabToPng(chooser, "usage_template_dialog");
    QList<AppSurfaceCard*> entries = chooser->findChildren<AppSurfaceCard*>(QStringLiteral("usageTemplateEntry"));
    ASSERT_EQ(entries.size(), 3);
    QTest::mouseClick(entries.last(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([page] { return shownTemplateChip(page, QStringLiteral("modelo-tp3")); }));
    settleLayouts();
    EXPECT_EQ(shownCompositionLines(page), before + 2)
        << "toxin and the suction tip; the item without a stock item stays out";
    EXPECT_TRUE(shows(page, QStringLiteral("Modelos:")));
    grabToPng(m_dialog, "procedure_composition_template_1366");
    save();
    const QJsonObject sent
        = service().requestsTo("PUT", "/v1/settings/procedures/103/supplies").back().json().toObject();
    // The template's id goes along with the supplies in the same request. That is what allows the
    // form opened next to show the template as in use.
    EXPECT_EQ(sent.value(u"stock_template_ids").toArray(), QJsonArray { "tp3" });
    closeDialogsAndWait(&window());

    // Read again, the template is in use; taking it out takes its lines away.
    page = openComposition(QStringLiteral("103"));
    QWidget* chip = shownTemplateChip(page, QStringLiteral("modelo-tp3"));
    ASSERT_TRUE(chip) << "the service names the templates in use";
    chip->findChild<AppIconButton*>(QStringLiteral("usageTemplateRemove"))->click();
    settleLayouts();
    EXPECT_FALSE(shownTemplateChip(page, QStringLiteral("modelo-tp3")));
    EXPECT_TRUE(waitUntil([page, before] { return shownCompositionLines(page) == before; }))
        << shownCompositionLines(page);
}

TEST_F(ProcedureCompositionTest, TheStockPickerRegistersANewItemAndOffersTheListReadAgain)
{
    ProcedureCompositionPage* page = openComposition(QStringLiteral("103"));
    const size_t reads = service().requestsTo("GET", "/v1/stock/items").size();
    page->addButton()->click();
    QPushButton* create = nullptr;
    ASSERT_TRUE(waitUntil([&create] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->isVisible()
                && (create = widget->findChild<QPushButton*>(QStringLiteral("stock-picker-cadastrar-item"))))
                return true;
        }
        return false;
    })) << "the demo has stock categories and units to register an item with";
    // The form for the new item is answered in advance, as if the user had registered it. This
    // must come before the click that opens the form.
    answers().answerNext(stockItemFormDialogKey, true);
    create->click();
    // A picker still offering its first list would lack the item just registered, so a further
    // read of the stock items is what the test waits for.
    ASSERT_TRUE(waitUntil([this, reads] { return service().requestsTo("GET", "/v1/stock/items").size() > reads; }))
        << "the items are read again for the picker";
}

TEST_F(ProcedureCompositionTest, ANarrowTabShortensTheButtonsAndAnEmptiedQuantityStaysEmpty)
{
    ProcedureCompositionPage* page = openComposition(QStringLiteral("103"));
    QPushButton* add = page->addButton();
    QPushButton* usage = page->templateButton();
    EXPECT_EQ(add->text(), u"Adicionar insumo ou kit");
    EXPECT_FALSE(add->icon().isNull());
    EXPECT_EQ(usage->text(), u"Usar modelo de uso");
    EXPECT_FALSE(isTextButton(usage));
    EXPECT_FALSE(usage->icon().isNull());
    const auto* total = findNamed<QLabel>(page, QStringLiteral("compositionTotal"));
    EXPECT_TRUE(shows(page, QStringLiteral("Custo de insumos")));
    EXPECT_TRUE(total->text().startsWith(u"R$")) << "the value alone beside its label: " << total->text().toStdString();
    grabToPng(m_dialog, "procedure_composition_wide");

    // The page itself is resized, not the window. The buttons follow the page's width: 400 is
    // narrow and 600 is wide again, so the switch lies somewhere between the two.
    page->resize(400, page->height());
    EXPECT_EQ(add->text(), u"Adicionar");
    EXPECT_FALSE(add->icon().isNull());
    EXPECT_EQ(usage->text(), u"Usar modelo");
    EXPECT_TRUE(isTextButton(usage));
    EXPECT_TRUE(usage->icon().isNull());
    page->resize(600, page->height());
    EXPECT_FALSE(isTextButton(usage)) << "wide again, outlined again";

    // Emptied, the field reads as 0 and stays empty when the tab is drawn again.
    auto* quantity = shownQuantity(page);
    ASSERT_TRUE(quantity);
    quantity->setFocus();
    QTest::keyClick(quantity, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(quantity, Qt::Key_Backspace);
    page->redraw();
    // The redraw built the rows again, so the field is looked up anew. It must come back empty: a
    // "0" put there would stand in the way of whoever is about to type a new quantity.
    quantity = shownQuantity(page);
    ASSERT_TRUE(quantity);
    EXPECT_EQ(quantity->text(), u"");
}

TEST_F(ProcedureCompositionTest, TheApplicationNotesTakeAtMostFiveThousandCharacters)
{
    ProcedureCompositionPage* page = openComposition(QStringLiteral("103"));
    auto* notes = findNamed<QPlainTextEdit>(page, QStringLiteral("composicao-forma-de-aplicacao"));
    notes->setFocus();
    // Selecting everything makes the insertion replace any notes the procedure already has, so the
    // length counted below comes from the inserted text alone.
    notes->selectAll();
    // One character over the limit, inserted in a single step as a paste would do. The text is cut
    // to 5000 characters and not refused as a whole.
    notes->insertPlainText(QString(5001, u'a'));
    EXPECT_EQ(notes->toPlainText().size(), 5000) << "what is shown is what is kept";
}
