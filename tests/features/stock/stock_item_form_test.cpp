// The stock item form as a user meets it, against the development service: a new item with exact
// quantities and costs, typed numbers that are refused, a kit built through the stock picker, a save whose
// photo fails and is saved again without a second item, editing a kit's composition, and the quick
// actions that ask before dropping what was typed.

#include "core/api/stock/stock_api.h"
#include "core/api/stock_register/stock_register_api.h"
#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/theme/accent_palette.h"
#include "core/theme/state/theme_mode_notifier.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/fields/app_field_box.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/files/app_image_upload_picker.h"
#include "core/widgets/files/image_upload_actions_panel.h"
#include "core/widgets/files/safe_file_picker.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/navigation/app_segmented_bar.h"
#include "core/widgets/navigation/segment_button.h"
#include "core/widgets/select/app_manage_entry.h"
#include "core/widgets/select/app_select_field.h"
#include "core/widgets/select/app_select_search_menu.h"
#include "features/stock/models/stock_picker_row_model.h"
#include "features/stock/stock_item_form.h"
#include "features/stock/widgets/stock_item_form_dialog.h"
#include "features/stock/widgets/stock_item_form_parts.h"
#include "features/stock/widgets/stock_kit_component_row.h"
#include "features/stock/widgets/stock_kit_composition_section.h"
#include "features/stock/widgets/stock_picker_dialog.h"

#include "chosen_file_picker.h"
#include "fake_cameras.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "stock_picker_driver.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSet>
#include <QTemporaryDir>

using namespace oravela;
using namespace oravela::tests;

// Shared ground for the form tests: open() shows a dialog over an empty window, the dialog's
// answer lands in `saved`, items it creates land in `created`, and the requests it sent are read
// back from the service. A test types and clicks, waits for `saved` or a notice, then inspects the
// requests.
class StockItemFormTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // The lambda reads m_photoPath when it runs. The path is still empty during SetUp, and
        // pickPhoto() sets it before the form asks for a file.
        scope().overrideWith(filePickerProvider, [this](ProviderScope&) {
            return std::make_unique<SafeFilePicker>(std::make_unique<ChosenFilePicker>(m_photoPath));
        });
        session();
        show(new QWidget);
        resizeWindow(1366, 768);
    }

    void TearDown() override
    {
        // A test that stops at a failed ASSERT leaves its dialogs open. They are closed before the
        // base class tears down, as their callbacks write into this fixture.
        closeTopLevelsBut(&window());
        ScreenTest::TearDown();
    }

    // Loads the reference lists from the service, one after the other, so the selects offer real
    // options. onCreated captures the fixture, so the form must not outlive it.
    StockItemFormInputs demoInputs()
    {
        StockItemFormInputs inputs;
        inputs.categories = waitForTask(api().stockRegisters().getStockCategories());
        inputs.units = waitForTask(api().stockRegisters().getStockUnits());
        inputs.locations = waitForTask(api().stockRegisters().getStockLocations());
        inputs.physicalLocations = waitForTask(api().stockRegisters().getStockPhysicalLocations());
        inputs.onCreated = [this](const QJsonObject& item) { created.append(item); };
        return inputs;
    }

    StockItemFormDialog* open(StockItemFormInputs inputs)
    {
        // Clearing the last answer matters in tests that open more than one form: a wait on
        // saved.has_value() would otherwise end at once with the answer of the earlier dialog.
        saved.reset();
        // The task completes when the dialog closes, so waiting for it here would block before the
        // test could type anything. Its answer is collected in the callback instead.
        whileAlive(
            &window(), showStockItemFormDialog(&window(), std::move(inputs)), [this](bool answer) { saved = answer; });
        StockItemFormDialog* dialog = nullptr;
        // EXPECT is used because ASSERT can't return from a function with a result. If no dialog
        // appears, the caller gets null.
        EXPECT_TRUE(waitUntil([&] { return (dialog = visibleDialog<StockItemFormDialog>()) != nullptr; }));
        return dialog;
    }

    // Gives null when there is no child with both this type and this name, so a renamed field
    // shows up as a null pointer in the test that looks for it.
    template <typename T> static T* part(QWidget* root, const QString& name) { return root->findChild<T*>(name); }
    static QLineEdit* edit(QWidget* root, const char* name) { return part<QLineEdit>(root, QLatin1String(name)); }

    // Goes through the form's own photo picker with a real PNG on disk. The ASSERT here ends this
    // helper, not the test that called it.
    void pickPhoto(StockItemFormDialog* dialog)
    {
        QImage image(QSize(40, 40), QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        m_photoPath = m_folder.filePath(QStringLiteral("kit.png"));
        ASSERT_TRUE(image.save(m_photoPath, "PNG"));
        // The answer has to be queued before openActions() runs, because the actions panel takes
        // it instead of waiting for a click.
        answers().answerNext(ImageUploadActionsPanel::dialogKey, QStringLiteral("gallery"));
        waitForTask(part<AppImageUploadPicker>(dialog, QStringLiteral("stockItemPhoto"))->openActions());
    }

    // Bodies come in the order the requests were sent. One that isn't a JSON object turns into an
    // empty object and still counts, so the size of the list is the number of requests.
    QList<QJsonObject> bodiesOf(const char* verb, const QString& path)
    {
        QList<QJsonObject> bodies;
        for (const RecordedRequest& request : service().requestsTo(verb, path))
            bodies.append(request.json().toObject());
        return bodies;
    }

    // Empty while the form is open. True tells the opener to read the list again, which can also
    // follow "Cancelar"; false means that there is nothing new to read.
    std::optional<bool> saved;
    QList<QJsonObject> created;
    QTemporaryDir m_folder;
    QString m_photoPath;
};

TEST_F(StockItemFormTest, ANewItemKeepsExactQuantitiesAndCostsAndRefusesAmbiguousNumbers)
{
    StockItemFormDialog* dialog = open(demoInputs());
    EXPECT_EQ(dialog->windowTitle(), u"Novo item");
    // The usage choice: a drop for what is used up, infinity for what is used again.
    QList<std::optional<AppIconKind>> usageIcons;
    for (QWidget* segment : part<AppSegmentedBar>(dialog, "estoque-tipo-de-uso")->segments())
        usageIcons.append(qobject_cast<SegmentButton*>(segment)->icon());
    EXPECT_EQ(usageIcons, (QList<std::optional<AppIconKind>> { AppIconKind::waterDrop, AppIconKind::allInclusive }));
    type(edit(dialog, "stockItemName"), QStringLiteral("Gaze estéril"));
    ASSERT_TRUE(chooseOption(part<AppSelectField>(dialog, "stockItemCategory"), QStringLiteral("Descartáveis")));
    ASSERT_TRUE(chooseOption(part<AppSelectField>(dialog, "estoque-3"), QStringLiteral("Almoxarifado")));
    // "1.500" could mean one and a half or fifteen hundred. The form has to refuse it instead of
    // choosing a reading.
    retype(edit(dialog, "stockItemInitialQuantity"), QStringLiteral("1.500"));
    // The money field keeps just the digits and takes them as cents, so "1.2.3" becomes 123 cents.
    // Unlike the quantity, it can't hold ambiguous text, so no error is expected for it.
    type(edit(dialog, "stockItemCost"), QStringLiteral("1.2.3"));
    EXPECT_EQ(edit(dialog, "stockItemCost")->text(), QString::fromUtf8("R$\u00a01,23")) << "money typed as cents";
    for (const QSize size : { QSize(1366, 768), QSize(1024, 700) }) {
        resizeWindow(size.width(), size.height());
        settleLayouts();
        dialog->scrollArea()->ensureWidgetVisible(edit(dialog, "stockItemCost"));
        grabToPng(dialog, QStringLiteral("stock_item_form_money_%1").arg(size.width()));
    }
    // The loop leaves the window at its smaller size, so the size from SetUp is restored before
    // the full screenshot.
    resizeWindow(1366, 768);
    settleLayouts();
    grabToPng(dialog, QStringLiteral("stock_item_form_new"));
    ASSERT_TRUE(click(dialog, QStringLiteral("Cadastrar")));
    EXPECT_EQ(stockFieldFrameOf(edit(dialog, "stockItemInitialQuantity"))->errorText(),
        u"Use vírgula para os decimais (1,5) e não use ponto de milhar (1500).");
    EXPECT_TRUE(service().requestsTo("POST", "/v1/stock/items").empty()) << "nothing is saved as 0 or null";

    retype(edit(dialog, "stockItemInitialQuantity"), QStringLiteral("2,5"));
    // Digits are cents here as well: 21900 is R$ 219,00, sent as 219.0.
    retype(edit(dialog, "stockItemCost"), QStringLiteral("21900"));
    // 0,0625 has more decimals than the thousandths that are stored: 62,5 thousandths become 63,
    // sent as 0.063.
    retype(edit(dialog, "stockItemMinQuantity"), QStringLiteral("0,0625"));
    type(edit(dialog, "stockItemLotNumber"), QStringLiteral("L1"));
    // The eight digits are typed without separators. The field reads them as day, month and year,
    // and the body carries the date as 2027-03-05.
    type(edit(dialog, "stockItemExpiry"), QStringLiteral("05032027"));
    ASSERT_TRUE(click(dialog, QStringLiteral("Cadastrar")));
    ASSERT_TRUE(waitUntil([&] { return saved.has_value(); }));
    EXPECT_EQ(saved, true);
    EXPECT_EQ(notices().last(), u"Item cadastrado.");

    const QList<QJsonObject> bodies = bodiesOf("POST", "/v1/stock/items");
    ASSERT_EQ(bodies.size(), 1);
    EXPECT_EQ(bodies[0].value("current_quantity"), 2.5);
    EXPECT_EQ(bodies[0].value("unit_cost"), 219.0) << "R$ 219,00";
    EXPECT_EQ(bodies[0].value("min_quantity"), 0.063) << "rounded half away from zero";
    EXPECT_EQ(bodies[0].value("batch_number"), "L1");
    EXPECT_EQ(bodies[0].value("expiry_date"), "2027-03-05");
    EXPECT_EQ(bodies[0].value("unit"), "un");
    EXPECT_EQ(bodies[0].value("location_id"), "sl1");
    EXPECT_EQ(bodies[0].value("sku"), QJsonValue()) << "a blank code is numbered by the service";
    ASSERT_EQ(created.size(), 1);
    // The body sent a null sku, so this number can only come from the service's answer. It shows
    // that onCreated receives the stored item, not the values that were typed.
    EXPECT_EQ(created[0].value("sku"), "15");
}

// Each reference list is managed from its own select, under its own name.
TEST_F(StockItemFormTest, ABarcodeFromAnInvoiceShowsAsAddedInTheHighlightUntilRemoved)
{
    StockItemFormInputs inputs = demoInputs();
    // The spaces around the code are part of the case. The field shows that a code was added, not
    // the code itself.
    inputs.initialValues = QJsonObject { { "name", "Luva nitrílica" }, { "barcode", " 7890000000001 " } };
    StockItemFormDialog* dialog = open(std::move(inputs));
    settleLayouts();
    auto* box = part<AppFieldBox>(dialog, "stockItemBarcode");
    ASSERT_TRUE(box);
    EXPECT_EQ(box->shownText(), u"Adicionado");
    EXPECT_TRUE(box->isHighlighted());
    const QColor highlight = currentAccent().primary;
    const auto* text = box->findChild<QLabel*>();
    ASSERT_TRUE(text);
    EXPECT_EQ(text->palette().color(QPalette::WindowText), highlight);
    EXPECT_GE(text->font().weight(), QFont::Bold);
    const auto* label = box->parentWidget()->findChild<QLabel*>(QStringLiteral("appFieldLabel"));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), u"Código de Barras");
    EXPECT_EQ(label->palette().color(QPalette::WindowText), highlight);
    // The border: the pixels nearest the highlight on the box's left edge, half-way down.
    const QImage drawn = box->grab().toImage();
    // The distance adds up the differences of the three colour channels, so it is at most 765, and
    // starting at 1000 means that no pixel has been measured yet. Four columns are scanned because
    // the border need not lie on the very first one.
    int nearest = 1'000;
    for (int x = 0; x < 4; ++x) {
        const QColor edge = drawn.pixelColor(x, drawn.height() / 2);
        nearest = std::min(nearest,
            std::abs(edge.red() - highlight.red()) + std::abs(edge.green() - highlight.green())
                + std::abs(edge.blue() - highlight.blue()));
    }
    EXPECT_LT(nearest, 60) << "the border in the highlight colour";
    auto* remove = qobject_cast<AppIconButton*>(box->trailing());
    ASSERT_TRUE(remove);
    EXPECT_EQ(remove->toolTip(), u"Remover código");
    EXPECT_EQ(remove->iconKind(), AppIconKind::trash);
    grabToPng(box->parentWidget(), "stock_item_barcode_added");

    // The pointer clears itself if the old box is deleted while the test waits, so comparing with
    // it stays valid either way.
    const QPointer<AppFieldBox> added = box;
    remove->click();
    // The redrawn display: the box that replaced the one with the code (that one goes later).
    const auto shownBox = [dialog, &added]() -> AppFieldBox* {
        for (AppFieldBox* candidate : dialog->findChildren<AppFieldBox*>(QStringLiteral("stockItemBarcode"))) {
            if (candidate != added.data())
                return candidate;
        }
        return nullptr;
    };
    ASSERT_TRUE(waitUntil([&] { return shownBox() != nullptr; }));
    settleLayouts();
    // Looked up again because `box` still points to the replaced field, which may be gone by now.
    box = shownBox();
    EXPECT_EQ(box->shownText(), u"Escaneie o item");
    EXPECT_FALSE(box->isHighlighted());
    const auto* plainLabel = box->parentWidget()->findChild<QLabel*>(QStringLiteral("appFieldLabel"));
    ASSERT_TRUE(plainLabel);
    EXPECT_NE(plainLabel->palette().color(QPalette::WindowText), highlight);
}

TEST_F(StockItemFormTest, EachListIsManagedFromItsSelect)
{
    StockItemFormDialog* dialog = open(demoInputs());
    // The two location selects have a suffix in their names, such as "estoque-3", so they are
    // found by prefix. The usage bar also starts with "estoque-", but it is not a select and is
    // never considered.
    const auto selectNamed = [dialog](const QString& prefix) -> AppSelectField* {
        for (AppSelectField* select : dialog->findChildren<AppSelectField*>())
            if (select->objectName().startsWith(prefix))
                return select;
        return nullptr;
    };
    const QList<std::pair<QString, QString>> cases { { "stockItemCategory", "Gerenciar categorias" },
        { "stockItemUnit", "Gerenciar unidades de medida" }, { "estoque-", "Gerenciar estoques" },
        { "fisica-", "Gerenciar localizações" } };
    for (const auto& [name, label] : cases) {
        SCOPED_TRACE(name.toStdString());
        AppSelectField* select = selectNamed(name);
        ASSERT_NE(select, nullptr);
        select->open();
        AppSelectSearchMenu* menu = nullptr;
        ASSERT_TRUE(waitUntil([&menu] { return (menu = visibleDialog<AppSelectSearchMenu>()) != nullptr; }));
        auto* entry = menu->findChild<AppManageEntry*>();
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->text(), label);
        menu->reject();
        // The menu must be gone before the next case, or visibleDialog() could return this one and
        // its label would be compared with the wrong entry.
        ASSERT_TRUE(waitUntil([] { return visibleDialog<AppSelectSearchMenu>() == nullptr; }));
    }
}

TEST_F(StockItemFormTest, AKitIsComposedThroughThePickerAndAFailedPhotoNeverDuplicatesIt)
{
    StockItemFormInputs inputs = demoInputs();
    inputs.isKit = true;
    StockItemFormDialog* dialog = open(inputs);
    StockKitCompositionSection* section = dialog->compositionSection();
    // The section loads on its own after the dialog appears. Until it is ready, the empty text and
    // the button that opens the picker can't be relied on.
    ASSERT_TRUE(waitUntil([&] { return section->status() == StockKitCompositionSection::Status::ready; }));
    EXPECT_TRUE(shows(section, "Nenhum componente adicionado."));
    type(edit(dialog, "stockItemName"), QStringLiteral("Kit sutura"));

    ASSERT_TRUE(click(section, QStringLiteral("Selecionar componentes")));
    StockPickerDialog* picker = waitForStockPicker();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->rows()->rowOfItem("si12"), -1) << "a kit is no component";
    ASSERT_TRUE(clickStockPickerRow(picker, "si1"));
    ASSERT_TRUE(clickStockPickerRow(picker, "si5"));
    // A tick adds one unit, so one step more makes si1 two per kit while si5 stays at one. The 2
    // in "Concluir (2)" counts the lines, not the units.
    ASSERT_TRUE(stepStockPickerLine(picker, "si1", 1));
    ASSERT_TRUE(click(picker, QStringLiteral("Concluir (2)")));
    ASSERT_TRUE(waitUntil([&] { return section->quantityField("si5") != nullptr; }));
    EXPECT_EQ(section->quantityField("si1")->text(), u"2");
    retype(section->quantityField("si5"), QStringLiteral("0,3"));

    // 2 × 32,90 + 0,3 × 145,00; 18 boxes of gloves at 2 per kit allow 9 kits.
    ASSERT_TRUE(click(dialog, QStringLiteral("Calcular pela soma dos insumos")));
    EXPECT_EQ(dialog->costMode(), u"per_insumo");
    EXPECT_EQ(edit(dialog, "stockKitCost")->text(), QString::fromUtf8("R$\u00a0109,30"));
    // Ten kits would need 20 boxes of si1 and there are 18. The error appears as soon as the
    // number is typed, before any attempt to save.
    retype(edit(dialog, "stockItemInitialQuantity"), QStringLiteral("10"));
    EXPECT_EQ(
        stockFieldFrameOf(edit(dialog, "stockItemInitialQuantity"))->errorText(), u"Passa do máximo montável (9 kits)");
    retype(edit(dialog, "stockItemInitialQuantity"), QStringLiteral("2"));
    pickPhoto(dialog);
    settleLayouts();
    grabToPng(dialog, QStringLiteral("stock_item_form_kit"));

    // Making the photo fail stops the save between its steps: the item has been created by then,
    // but the components and the initial quantity have not been sent.
    service().replace("POST", "/v1/stock/items/{id}/photo",
        FakeAnswer::json(QJsonObject { { "message", "Arquivo grande demais." } }, 422));
    ASSERT_TRUE(click(dialog, QStringLiteral("Cadastrar")));
    ASSERT_TRUE(waitUntil([&] { return !notices().isEmpty(); }));
    EXPECT_EQ(notices().last(), u"Erro ao salvar item: Arquivo grande demais.");
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->dialogTitle()->text(), u"Editar kit") << "the form goes on with the kit it created";
    ASSERT_EQ(created.size(), 1) << "the caller learns of the kit at once";
    // Going through QVariant gives text whether the service sent the id as a string or as a
    // number; toString() on a JSON number would give an empty string.
    const QString kitId = created[0].value("id").toVariant().toString();
    const QString components = "/v1/stock/items/" + kitId + "/kit-components";
    EXPECT_TRUE(service().requestsTo("POST", components).empty());

    service().replace(
        "POST", "/v1/stock/items/{id}/photo", FakeAnswer::json(QJsonObject { { "item", QJsonObject() } }));
    ASSERT_TRUE(waitUntil([&] { return button(dialog, QStringLiteral("Atualizar")) != nullptr; }));
    ASSERT_TRUE(click(dialog, QStringLiteral("Atualizar")));
    ASSERT_TRUE(waitUntil([&] { return saved.has_value(); }));
    // Although the button now says "Atualizar", the notice is still that of a new kit, because
    // this save completes the creation that the first one began.
    EXPECT_EQ(notices().last(), u"Kit cadastrado.");
    EXPECT_EQ(service().requestsTo("POST", "/v1/stock/items").size(), 1u) << "saved again, never created again";
    // The second save turns to a PUT on the id that the first one received. A second POST to the
    // items would have created another kit.
    const auto updates = service().requestsTo("PUT", "/v1/stock/items/" + kitId);
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(updates.front().json().toObject().value("unit_cost"), 109.3);
    EXPECT_EQ(service().requestsTo("POST", "/v1/stock/items/" + kitId + "/photo").size(), 2u)
        << "only the failed photo is sent again";
    EXPECT_EQ(bodiesOf("POST", components),
        (QList<QJsonObject> { QJsonObject { { "component_item_id", "si1" }, { "quantity", 2 } },
            QJsonObject { { "component_item_id", "si5" }, { "quantity", 0.3 } } }));
    // The initial quantity of a kit goes in as a movement, not in the item's body. Its source is
    // "assemble" because the test left the default, and that is what takes the components out of
    // stock: 18 less 2 × 2 is 14.
    const QList<QJsonObject> movements = bodiesOf("POST", "/v1/stock/movements");
    ASSERT_EQ(movements.size(), 1);
    EXPECT_EQ(movements[0].value("source"), "assemble");
    EXPECT_EQ(movements[0].value("quantity"), 2);
    EXPECT_EQ(waitForTask(api().stock().getStockItem("si1")).value("current_quantity"), 14)
        << "assembling two kits took four boxes of gloves";
}

// A form left after the service took part of its save, or after a lost answer, still tells its opener to read
// the list again: the new item (or the edit that may have gone through) is shown at once.
TEST_F(StockItemFormTest, AFormLeftAfterAPartlyStoredOrUnconfirmedSaveTellsItsOpenerToReadAgain)
{
    StockItemFormDialog* dialog = open(demoInputs());
    type(edit(dialog, "stockItemName"), QStringLiteral("Gaze estéril"));
    ASSERT_TRUE(chooseOption(part<AppSelectField>(dialog, "stockItemCategory"), QStringLiteral("Descartáveis")));
    ASSERT_TRUE(chooseOption(part<AppSelectField>(dialog, "estoque-3"), QStringLiteral("Almoxarifado")));
    pickPhoto(dialog);
    service().replace("POST", "/v1/stock/items/{id}/photo",
        FakeAnswer::json(QJsonObject { { "message", "Arquivo grande demais." } }, 422));
    ASSERT_TRUE(click(dialog, QStringLiteral("Cadastrar")));
    ASSERT_TRUE(waitUntil([&] { return notices().contains(u"Erro ao salvar item: Arquivo grande demais."); }));
    ASSERT_EQ(created.size(), 1);
    // "Cancelar" is disabled while a save is running, and the notice can arrive before it is
    // enabled again. A click made too early would do nothing.
    ASSERT_TRUE(waitUntil([&] { return button(dialog, QStringLiteral("Cancelar"))->isEnabled(); }));
    ASSERT_TRUE(click(dialog, QStringLiteral("Cancelar")));
    ASSERT_TRUE(waitUntil([&] { return saved.has_value(); }));
    EXPECT_EQ(saved, true) << "the item exists at the service";

    StockItemFormInputs inputs = demoInputs();
    inputs.item = waitForTask(api().stock().getStockItem("si1"));
    dialog = open(inputs);
    // Here the answer is lost instead of refused, so the form can't know whether the edit was
    // stored.
    service().replace("PUT", "/v1/stock/items/{id}", FakeAnswer::dropped());
    retype(edit(dialog, "stockItemName"), QStringLiteral("Luva M"));
    ASSERT_TRUE(click(dialog, QStringLiteral("Atualizar")));
    // The notice may be shown on the dialog or in the window, and the test accepts either place.
    const auto told
        = [&](const QString& text) { return noticesOn(*dialog).contains(text) || notices().contains(text); };
    ASSERT_TRUE(waitUntil([&] { return told(ErrorTexts::unconfirmedSave); }));
    ASSERT_TRUE(waitUntil([&] { return button(dialog, QStringLiteral("Cancelar"))->isEnabled(); }));
    // The typed name must survive a lost answer, so that the user can send the same edit again.
    EXPECT_EQ(edit(dialog, "stockItemName")->text(), u"Luva M");
    ASSERT_TRUE(click(dialog, QStringLiteral("Cancelar")));
    ASSERT_TRUE(waitUntil([&] { return saved.has_value(); }));
    EXPECT_EQ(saved, true) << "the edit may have gone through";
}

// A component item made from a kit's picker whose answer was lost may be stored: left with "Cancelar", the
// picker lists the items read again, the new one among them, instead of leaving it to be made twice.
TEST_F(StockItemFormTest, AComponentItemLeftAfterALostAnswerIsListedFromTheItemsReadAgain)
{
    StockItemFormInputs inputs = demoInputs();
    inputs.isKit = true;
    StockItemFormDialog* kit = open(inputs);
    StockKitCompositionSection* section = kit->compositionSection();
    ASSERT_TRUE(waitUntil([&] { return section->status() == StockKitCompositionSection::Status::ready; }));
    ASSERT_TRUE(click(section, QStringLiteral("Selecionar componentes")));
    StockPickerDialog* picker = waitForStockPicker();
    ASSERT_NE(picker, nullptr);
    // This fault lets the service store the item and then loses the answer. The check further
    // down, that the item can be found at the service, depends on that work having been done.
    service().injectFault("POST", "/v1/stock/items", { FakeFault::Kind::dropAfterWork });
    ASSERT_TRUE(click(picker, QStringLiteral("Cadastrar novo item no estoque")));
    StockItemFormDialog* form = nullptr;
    // Two forms of the same type are open now, the kit's and the new item's. The search goes
    // through the top-level windows and skips the kit's, which a lookup by type alone could
    // return.
    ASSERT_TRUE(waitUntil([&] {
        for (QWidget* shown : QApplication::topLevelWidgets()) {
            auto* candidate = qobject_cast<StockItemFormDialog*>(shown);
            if (candidate && candidate != kit && candidate->isVisible())
                form = candidate;
        }
        return form != nullptr;
    }));
    type(edit(form, "stockItemName"), QStringLiteral("Fio de sutura"));
    ASSERT_TRUE(chooseOption(part<AppSelectField>(form, "stockItemCategory"), QStringLiteral("Descartáveis")));
    ASSERT_TRUE(chooseOption(part<AppSelectField>(form, "estoque-3"), QStringLiteral("Almoxarifado")));
    ASSERT_TRUE(click(form, QStringLiteral("Cadastrar")));
    ASSERT_TRUE(waitUntil([&] {
        return noticesOn(*form).contains(ErrorTexts::unconfirmedSave)
            || notices().contains(ErrorTexts::unconfirmedSave);
    }));
    ASSERT_TRUE(clickOnceEnabled(form, QStringLiteral("Cancelar")));
    QString storedId;
    for (const QJsonObject& item : waitForTask(api().stock().getAllStockItems(false)))
        storedId
            = item.value("name").toString() == u"Fio de sutura" ? item.value("id").toVariant().toString() : storedId;
    ASSERT_FALSE(storedId.isEmpty()) << "the service stored the item";
    // The picker reads the items again after the form closes, so the row appears some time later
    // and has to be waited for.
    EXPECT_TRUE(waitUntil([&] { return picker->rows()->rowOfItem(storedId) >= 0; }))
        << "the picker lists the items read again";
}

TEST_F(StockItemFormTest, TheItemsPhotoCanBeTakenWithTheCamera)
{
    // The fake cameras are installed before the form opens and live until the test ends, so they
    // cover the whole time the camera dialog is in use.
    FakeCameraDevices cameras(scope());
    StockItemFormDialog* dialog = open(demoInputs());
    auto* photo = part<AppImageUploadPicker>(dialog, QStringLiteral("stockItemPhoto"));
    // openActions() finishes after a photo has been chosen, so waiting for it here would keep the
    // test from clicking "Tirar foto".
    whileAlive(photo, photo->openActions(), [] {});
    ImageUploadActionsPanel* actions = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (actions = visibleDialog<ImageUploadActionsPanel>()) != nullptr; }));
    ASSERT_TRUE(click(actions, QStringLiteral("Tirar foto")));
    ASSERT_TRUE(takePictureInCameraDialog());
    ASSERT_TRUE(waitUntil([&] { return photo->selectedFile().has_value(); }));
    EXPECT_EQ(photo->selectedFile()->fileName, QStringLiteral("foto.jpg"));
    EXPECT_EQ(QImage::fromData(photo->selectedFile()->bytes, "JPEG").size(), QSize(1600, 1200));
}

TEST_F(StockItemFormTest, EditingAKitRemovesDroppedAndZeroedComponentsAndNamesTheOneThatFails)
{
    StockItemFormInputs inputs = demoInputs();
    inputs.item = waitForTask(api().stock().getStockItem("si13"));
    StockItemFormDialog* dialog = open(inputs);
    EXPECT_EQ(dialog->windowTitle(), u"Editar kit");
    StockKitCompositionSection* section = dialog->compositionSection();
    ASSERT_TRUE(waitUntil([&] { return section->quantityField("si7") != nullptr; }));
    EXPECT_EQ(section->quantityField("si7")->text(), u"0,5");
    // No mode was chosen in this form: it is worked out from the stored cost matching the
    // components' sum. That is also why the cost sent at the end follows the changed quantity.
    EXPECT_EQ(dialog->costMode(), u"per_insumo") << "its stored cost is its components' total";
    EXPECT_FALSE(shows(dialog, "Quantidade inicial"));
    // A narrow row puts the name on a line of its own, the quantity and the remove button under it.
    auto* row = qobject_cast<StockKitComponentRow*>(section->quantityField("si7")->parentWidget());
    ASSERT_NE(row, nullptr);
    auto* remove = section->findChild<QWidget*>(QStringLiteral("stockKitRemove-si7"));
    QLabel* name = nullptr;
    for (QLabel* label : row->findChildren<QLabel*>())
        if (label->text() == u"Sugador descartável")
            name = label;
    ASSERT_NE(name, nullptr);
    // The row changes its arrangement somewhere between these widths. Activating the layout by
    // hand applies the new size at once, so the positions read next belong to it.
    for (const auto& [width, stacked] : { std::pair { 560, true }, std::pair { 640, false } }) {
        row->resize(width, 120);
        row->layout()->activate();
        EXPECT_EQ(row->isStacked(), stacked) << width;
        // The bottom of the name is mapped into the row's coordinates, which are also those of the
        // quantity field, as the row is its parent. A field at or below that point is on the
        // second line.
        const int nameBottom = name->mapTo(row, QPoint(0, name->height())).y();
        EXPECT_EQ(section->quantityField("si7")->y() >= nameBottom, stacked) << width;
        EXPECT_GT(remove->x() + remove->width(), width - 8) << "at the right end, " << width;
    }

    // One component is set to zero and another removed with its button. Both must end in a DELETE
    // of their record, while si7 is left as a write.
    retype(section->quantityField("si2"), QStringLiteral("0"));
    retype(section->quantityField("si7"), QStringLiteral("1,5"));
    section->findChild<QAbstractButton*>(QStringLiteral("stockKitRemove-si1"))->click();
    ASSERT_TRUE(waitUntil([&] { return section->quantityField("si1") == nullptr; }));
    service().replace("POST", "/v1/stock/items/{id}/kit-components",
        FakeAnswer::json(QJsonObject { { "message", "Item inativo." } }, 422));
    ASSERT_TRUE(click(dialog, QStringLiteral("Atualizar")));
    ASSERT_TRUE(waitUntil([&] { return !notices().isEmpty(); }));
    EXPECT_EQ(notices().last(), u"Erro ao salvar item: componente “Sugador descartável”: Item inativo.");
    // The deletions went out before the write that failed, so they are done although the save as a
    // whole did not succeed. The form has to remember that for the next attempt.
    EXPECT_EQ(service().requestsTo("DELETE", "/v1/stock/items/si13/kit-components/kc4").size(), 1u);
    EXPECT_EQ(service().requestsTo("DELETE", "/v1/stock/items/si13/kit-components/kc5").size(), 1u)
        << "a component set to 0 leaves the kit";

    service().replace("POST", "/v1/stock/items/{id}/kit-components",
        FakeAnswer::json(QJsonObject { { "component", QJsonObject { { "id", "kc6" } } } }));
    ASSERT_TRUE(click(dialog, QStringLiteral("Atualizar")));
    ASSERT_TRUE(waitUntil([&] { return saved.has_value(); }));
    EXPECT_EQ(notices().last(), u"Kit atualizado.");
    EXPECT_EQ(service().requestsTo("DELETE", "/v1/stock/items/si13/kit-components/kc4").size()
            + service().requestsTo("DELETE", "/v1/stock/items/si13/kit-components/kc5").size(),
        2u)
        << "nothing deleted twice";
    // Takes the last PUT. The exact product is 0,2840625, which has seven decimals, and is rounded
    // up to 0.284063.
    EXPECT_EQ(service().requestsTo("PUT", "/v1/stock/items/si13").back().json().toObject().value("unit_cost"), 0.284063)
        << "1,5 × 0,189375, to the micro-real";
}

// A component whose answer was lost is told as unknown, not as refused, and the next save sends it under the
// same key, so the service cannot store it twice.
TEST_F(StockItemFormTest, AComponentWhoseAnswerWasLostIsToldAsUnknownAndSentAgainUnderItsKey)
{
    StockItemFormInputs inputs = demoInputs();
    inputs.item = waitForTask(api().stock().getStockItem("si13"));
    StockItemFormDialog* dialog = open(inputs);
    StockKitCompositionSection* section = dialog->compositionSection();
    ASSERT_TRUE(waitUntil([&] { return section->quantityField("si7") != nullptr; }));
    retype(section->quantityField("si7"), QStringLiteral("1,5"));
    const QString components = QStringLiteral("/v1/stock/items/si13/kit-components");
    service().replace("POST", "/v1/stock/items/{id}/kit-components", FakeAnswer::dropped());
    ASSERT_TRUE(click(dialog, QStringLiteral("Atualizar")));
    const auto told
        = [&](const QString& text) { return noticesOn(*dialog).contains(text) || notices().contains(text); };
    ASSERT_TRUE(waitUntil([&] { return told(ErrorTexts::unconfirmedSave); }));
    // The wording for a refusal must not appear in either place, as it would claim that the
    // component was not stored.
    for (const QString& notice : notices() + noticesOn(*dialog))
        EXPECT_FALSE(notice.startsWith(u"Erro ao salvar item")) << notice.toStdString();
    const size_t first = service().requestsTo("POST", components).size();
    ASSERT_EQ(first, 1u) << "the first component's answer was lost: nothing more is sent";

    // An enabled "Cancelar" shows that the previous save has ended. The wait accepts more requests
    // than asked for, because a save that gets past the first component goes on to send the
    // others.
    const auto sendAgain = [&](size_t sends) {
        ASSERT_TRUE(waitUntil([&] { return button(dialog, QStringLiteral("Cancelar"))->isEnabled(); }));
        ASSERT_TRUE(click(dialog, QStringLiteral("Atualizar")));
        ASSERT_TRUE(waitUntil([&] { return service().requestsTo("POST", components).size() >= sends; }));
    };
    sendAgain(2);
    auto sent = service().requestsTo("POST", components);
    EXPECT_EQ(sent.at(0).header("Idempotency-Key"), sent.at(1).header("Idempotency-Key"))
        << "the lost component goes again under its key";

    // Its quantity changed since: another write, which the answer of the lost one must not stand for.
    const QString lostItem = sent.at(0).json().toObject().value(u"component_item_id").toString();
    ASSERT_TRUE(waitUntil([&] { return button(dialog, QStringLiteral("Cancelar"))->isEnabled(); }));
    retype(section->quantityField(lostItem), QStringLiteral("7"));
    service().replace("POST", "/v1/stock/items/{id}/kit-components",
        FakeAnswer::json(QJsonObject { { "component", QJsonObject { { "id", "kc6" } } } }));
    sendAgain(3);
    // Waiting for the form to close ensures that the last save has sent its remaining components
    // before the requests are read again.
    ASSERT_TRUE(waitUntil([&] { return saved.has_value(); }));
    sent = service().requestsTo("POST", components);
    EXPECT_EQ(sent.at(2).json().toObject().value(u"quantity"), 7.0);
    EXPECT_NE(sent.at(2).header("Idempotency-Key"), sent.at(0).header("Idempotency-Key"))
        << "a changed quantity went under the lost write's key";
    // The first two requests are the lost write and its repeat, which share a key on purpose. From
    // index 2 on come the sends of the last save, and a set as large as their number means that no
    // key was used twice.
    QSet<QByteArray> keys;
    for (size_t i = 2; i < sent.size(); ++i)
        keys.insert(sent.at(i).header("Idempotency-Key"));
    EXPECT_EQ(size_t(keys.size()), sent.size() - 2) << "each component under a key of its own";
}

TEST_F(StockItemFormTest, QuickActionsAskBeforeDroppingTypedInput)
{
    QStringList actions;
    StockItemFormInputs inputs = demoInputs();
    inputs.item = waitForTask(api().stock().getStockItem("si1"));
    // The callback writes into a local list of this test, so the list is declared before the form
    // that uses it.
    inputs.onQuickAction = [&actions](const QString& key) { actions.append(key); };
    // Only the chips the host leads somewhere are shown.
    inputs.quickActions = { QStringLiteral("transfer"), QStringLiteral("history"), QStringLiteral("lots") };
    StockItemFormDialog* dialog = open(inputs);
    EXPECT_NE(button(dialog, QStringLiteral("Mover entre estoques")), nullptr);
    EXPECT_EQ(button(dialog, QStringLiteral("Lotes")) != nullptr, true);
    EXPECT_EQ(button(dialog, QStringLiteral("Movimentar")), nullptr);
    // The field exists but is hidden. isVisibleTo() tells whether it would show along with the
    // dialog, so the result doesn't depend on the dialog's own visibility.
    EXPECT_FALSE(edit(dialog, "stockItemInitialQuantity")->isVisibleTo(dialog));
    EXPECT_FALSE(edit(dialog, "stockItemCost")->isVisibleTo(dialog)) << "a consumable's cost is edited elsewhere";
    settleLayouts();
    grabToPng(dialog, QStringLiteral("stock_item_form_edit"));
    readProvider(themeModeProvider).set(ThemeMode::dark);
    grabToPng(dialog, QStringLiteral("stock_item_form_edit_dark"));
    readProvider(themeModeProvider).set(ThemeMode::light);

    retype(edit(dialog, "stockItemName"), QStringLiteral("Luva M"));
    // The first answer declines: the form stays open and the action does not run. The second
    // accepts, and then the action runs exactly once, the form answers false and nothing is sent
    // to the service.
    answers().answerNext(confirmDialogKey, false);
    ASSERT_TRUE(click(dialog, QStringLiteral("Histórico")));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(actions.isEmpty());
    answers().answerNext(confirmDialogKey, true);
    ASSERT_TRUE(click(dialog, QStringLiteral("Histórico")));
    ASSERT_TRUE(waitUntil([&] { return saved.has_value(); }));
    EXPECT_EQ(saved, false);
    EXPECT_EQ(actions, QStringList { "history" });
    EXPECT_TRUE(service().requestsTo("PUT", "/v1/stock/items/si1").empty());
}

TEST_F(StockItemFormTest, FitsSmallWindows)
{
    for (const QSize size : { QSize(1024, 700), QSize(1366, 768) }) {
        resizeWindow(size.width(), size.height());
        StockItemFormInputs inputs = demoInputs();
        inputs.isKit = true;
        StockItemFormDialog* dialog = open(inputs);
        ASSERT_TRUE(waitUntil(
            [&] { return dialog->compositionSection()->status() == StockKitCompositionSection::Status::ready; }));
        settleLayouts();
        EXPECT_LE(dialog->height(), size.height());
        EXPECT_LE(dialog->width(), size.width());
        grabToPng(dialog, QStringLiteral("stock_item_form_kit_%1").arg(size.width()));
        // Nothing was typed, so no confirmation answer is queued. Waiting for the close keeps
        // open() in the next round from finding this dialog instead of the new one.
        click(dialog, QStringLiteral("Cancelar"));
        ASSERT_TRUE(waitUntil([&] { return saved.has_value(); }));
    }
}
