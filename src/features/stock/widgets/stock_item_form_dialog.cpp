/*
 * Shows the form that creates, copies or edits a stock item or a kit, and saves it. The
 * constructor builds every section once, whatever the mode, and refresh then decides what is
 * visible. Choices without a text field of their own, such as usage type or barcode, live in
 * members; values gathers these and the fields into one snapshot, which refresh, the change check
 * and save all work from. A kit also loads its components in the background, and saving waits
 * until they are ready. Saving runs through StockItemSaver under a SaveAction, and the show
 * functions at the end report the outcome to the caller.
 */
#include "features/stock/widgets/stock_item_form_dialog.h"

#include "core/api/lost_answer_note.h"
#include "core/api/stock/stock_api.h"
#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/json/json_changes.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/time/clinic_clock.h"
#include "core/utils/app_masks.h"
#include "core/utils/money_text.h"
#include "core/utils/plural_text.h"
#include "core/widgets/buttons/app_action_chip.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_date_picker.h"
#include "core/widgets/fields/app_field_box.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/fields/form_validation.h"
#include "core/widgets/fields/input_formatter_binding.h"
#include "core/widgets/files/app_image_upload_picker.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/foundation/responsive_row.h"
#include "core/widgets/navigation/app_segmented_bar.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/scope/unit_write_prompt.h"
#include "core/widgets/select/app_select_field.h"
#include "features/stock/models/stock_rights.h"
#include "features/stock/services/stock_item_saver.h"
#include "features/stock/services/stock_settings_fetch.h"
#include "features/stock/stock_barcode_prompt.h"
#include "features/stock/stock_input_formatters.h"
#include "features/stock/stock_item_record.h"
#include "features/stock/stock_item_suppliers_dialog.h"
#include "features/stock/stock_money.h"
#include "features/stock/stock_numbers.h"
#include "features/stock/stock_picker.h"
#include "features/stock/stock_settings.h"
#include "features/stock/supplier_autocomplete_field.h"
#include "features/stock/widgets/stock_alternate_names_section.h"
#include "features/stock/widgets/stock_item_form_parts.h"
#include "features/stock/widgets/stock_kit_composition_section.h"

#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>

#include <exception>

namespace oravela {

namespace {

// What a kit form needs before its composition can be edited: the items to pick from and the
// components already in the kit. The second list stays empty when there is no kit to read.
struct StockKitLoad
{
    JsonList items;
    JsonList components;
};

// The components are requested after the items have arrived, and just when there is a kit id. A
// failure in either read leaves through the exception, so the form does not get items without
// their components.
QCoro::Task<StockKitLoad> loadStockKitData(std::optional<QString> kitId)
{
    const StockApi& api = readProvider(stockApiProvider);
    StockKitLoad load;
    QCoro::Task<JsonList> items = api.getAllStockItems(false);
    auto awaitedItems = co_await std::move(items);
    load.items = std::move(awaitedItems);
    if (kitId) {
        QCoro::Task<JsonList> components = api.getStockKitComponents(*kitId);
        auto awaitedComponents = co_await std::move(components);
        load.components = std::move(awaitedComponents);
    }
    co_return load;
}

// The save goes on across suspensions, during which the form may be closed, so both objects are
// held by QPointer and the values and payload are copies owned by the coroutine. Without a saver
// nothing is sent. The notice is shown if the dialog is still there, and it takes the kit
// quantity's failure into account, since the item can be stored while that later step failed.
QCoro::Task<> runStockItemSave(QPointer<StockItemFormDialog> dialog, QPointer<StockItemSaver> saver,
    StockItemFormValues values, QJsonObject payload)
{
    if (!saver)
        co_return;
    QCoro::Task<StockKitQuantityResult> run = saver->save(values, payload);
    const StockKitQuantityResult kitQuantity = co_await std::move(run);
    if (dialog)
        AppNotice::info(dialog, dialog->model().savedNotice(kitQuantity.failure));
}

} // namespace

// The model reads m_inputs and the starting values come from the model, so the members must stay
// declared in the order inputs, model, start, then those copied from the start. C++ initialises
// them in declaration order, not in the order written here.
StockItemFormDialog::StockItemFormDialog(QWidget* context, StockItemFormInputs inputs)
    : AppFormDialog(context, QString())
    , m_inputs(std::move(inputs))
    , m_model(m_inputs)
    , m_start(m_model.startingValues())
    , m_costMode(QStringLiteral("per_kit"))
    , m_usageType(m_start.usageType)
    , m_kitSource(m_start.kitSource)
    , m_barcode(m_start.barcode)
    , m_locationId(m_start.locationId)
    , m_physicalLocationId(m_start.physicalLocationId)
    , m_expiryDate(AppMasks::parseDate(m_start.expiry))
{
    setObjectName(QStringLiteral("stockItemFormDialog"));
    dialogTitle()->setText(m_model.title());
    setWindowTitle(m_model.title());
    // Made before the sections: the photo handler passes its file to the saver and refresh asks it
    // whether something was created.
    m_saver = new StockItemSaver(m_model, m_composition, this);
    connect(m_saver, &StockItemSaver::created, this, &StockItemFormDialog::reportCreated);
    // The order of these calls is the order of the sections in the form, since each one adds its
    // field to the end of the grid.
    buildQuickActions();
    buildHeader();
    buildClassification();
    buildUsageType();
    buildQuantities();
    buildKitSource();
    buildLotRow();
    buildKitCost();
    buildMoney();
    buildPlaceRow();
    buildNotesAndNames();
    buildActions();
    // Must follow all the build calls, because it reads and shows or hides widgets from every
    // section.
    refresh();
    // The baseline for a partial update. It is taken from the widgets through the same path as the
    // payload at save time, so a field left alone gives the same entry both times and drops out of
    // the comparison.
    if (!m_model.creating())
        m_openedPayload = payloadOf(values());
    if (m_model.isKit())
        loadComposition();
    // The focus is set on the next turn of the event loop, after the constructor has returned.
    // With m_name as the timer's context, the call is dropped if the field is deleted first.
    QTimer::singleShot(0, m_name, [name = m_name] { name->setFocus(Qt::OtherFocusReason); });
}

StockItemFormDialog::~StockItemFormDialog() = default;

// A chip needs its key in the caller's list and must also make sense here: moving between stocks
// needs at least two of them, and lots are not offered for a kit. With one stock, “transfer” is
// skipped even when the caller asked for it.
void StockItemFormDialog::buildQuickActions()
{
    m_quickActions = new QWidget;
    auto* flow = new FlowLayout(m_quickActions, 8, 8);
    const QList<std::pair<QString, QString>> chips { { QStringLiteral("move"), QStringLiteral("Movimentar") },
        { QStringLiteral("transfer"), QStringLiteral("Mover entre estoques") },
        { QStringLiteral("history"), QStringLiteral("Histórico") },
        { QStringLiteral("lots"), QStringLiteral("Lotes") } };
    for (const auto& [key, label] : chips) {
        if (!m_inputs.quickActions.contains(key))
            continue;
        if (key == u"transfer" && m_inputs.locations.size() <= 1)
            continue;
        if (key == u"lots" && m_model.isKit())
            continue;
        auto* chip = new AppActionChip(label, AppIconKind::arrowForward, {}, m_quickActions);
        chip->setObjectName(QStringLiteral("stockQuickAction-") + key);
        connect(chip, &AppActionChip::clicked, this, [this, key] { runQuickAction(key); });
        flow->addWidget(chip);
    }
    fields()->addFullWidthField(m_quickActions);
}

void StockItemFormDialog::buildHeader()
{
    ImageUploadSettings photo;
    photo.storedUrl = m_model.creating() ? QString() : readText(m_model.item(), u"photo_url");
    photo.placeholder = QStringLiteral("Foto do item (opcional)");
    photo.accessibleLabel = QStringLiteral("Imagem. Toque para alterar.");
    // The form cannot delete a stored photo: "Remover imagem" only drops a picture picked here.
    photo.storedRemovable = false;
    photo.camera = true;
    m_photo = new AppImageUploadPicker(photo);
    m_photo->setObjectName(QStringLiteral("stockItemPhoto"));
    m_photo->setFixedHeight(120);
    // The picker reports an empty value when the picked file is removed. That clears the flag as
    // well as the saver's file, so a photo picked and dropped again does not count as a change.
    connect(m_photo, &AppImageUploadPicker::imageSelected, this, [this](const std::optional<PickedFile>& file) {
        m_photoPicked = file.has_value();
        m_saver->setPhoto(file);
    });

    auto* identity = new QWidget;
    auto* column = new QVBoxLayout(identity);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    const bool kit = m_model.isKit();
    m_name = stockFormEdit(QStringLiteral("stockItemName"), m_start.name,
        kit ? QStringLiteral("Ex.: Kit cirurgia, Kit avaliação") : QStringLiteral("Ex.: Agulha Cinza"));
    if (!kit)
        addStockFieldInfo(m_name,
            QStringLiteral("Como você chama esse item no dia a dia. É o nome que aparece nas telas, nos filtros e nos "
                           "relatórios."));
    m_nameFrame = new AppFieldFrame(kit ? QStringLiteral("Nome *") : QStringLiteral("Apelido *"), m_name);
    if (!kit)
        m_nameFrame->setHelperText(QStringLiteral("Apenas a clínica pode ver o apelido."));
    // The name is checked after trimming, so a name made of spaces is refused.
    m_nameFrame->setValidator([this]() -> std::optional<QString> {
        if (!m_name->text().trimmed().isEmpty())
            return std::nullopt;
        return m_model.isKit() ? QStringLiteral("O nome do kit é obrigatório.")
                               : QStringLiteral("O apelido do item é obrigatório.");
    });
    column->addWidget(m_nameFrame);
    m_technicalName = stockFormEdit(QStringLiteral("stockItemTechnicalName"), m_start.technicalName,
        QStringLiteral("Ex.: Agulha descartável 30x0,77mm (22g)"));
    column->addWidget(stockFormFrame(QStringLiteral("Nome técnico (opcional)"), m_technicalName,
        QStringLiteral("Seu paciente pode ver o nome técnico.")));
    m_sku = stockFormEdit(QStringLiteral("stock-item-sku"), m_start.sku, QStringLiteral("Ex.: 12"));
    addStockFieldInfo(m_sku,
        QStringLiteral("Serve para o produto que não tem código de barras (manipulado, fracionado) e para a "
                       "conferência do contador ou do auditor. Deixando em branco, o sistema põe o próximo número "
                       "livre da clínica; você pode trocar pelo código que já usa."));
    column->addWidget(stockFormFrame(QStringLiteral("Código interno (opcional)"), m_sku,
        QStringLiteral("Em branco, o sistema numera sozinho ao salvar. O código de barras da caixa fica no campo "
                       "próprio.")));
    m_brand = stockFormEdit(QStringLiteral("stockItemBrand"), m_start.brand, QStringLiteral("Ex.: BD, Descarpack"));
    column->addWidget(stockFormFrame(QStringLiteral("Marca (opcional)"), m_brand));
    m_supplier = new SupplierAutocompleteField(m_start.supplier, {}, QStringLiteral("Fornecedor (opcional)"));
    m_supplier->edit()->setObjectName(QStringLiteral("stockItemSupplier"));
    column->addWidget(m_supplier);
    // The item id and name are read from the model at the time of the click, not when the button
    // is made.
    m_suppliersButton = stockSuppliersButton(readText(m_model.item(), u"preferred_supplier"), [this] {
        whileAlive(
            this, showStockItemSuppliersDialog(this, m_model.itemId(), readText(m_model.item(), u"name")), [] {});
    });
    column->addWidget(m_suppliersButton);
    column->addStretch(1);
    fields()->addFullWidthField(new ResponsiveRow({ m_photo, identity }));
}

// Kits and items share the two selects but not their rules: both validators let a kit pass without
// a value. For a kit the method ends early, with the composition section in the place where an
// item has its unit.
void StockItemFormDialog::buildClassification()
{
    m_category = new AppSelectField(QStringLiteral("Categoria *"));
    m_category->setObjectName(QStringLiteral("stockItemCategory"));
    m_category->setOptions(stockStrictOptions(stockCategoryNames(m_inputs.categories), m_start.category));
    m_category->setValue(m_start.category.isEmpty() ? QVariant() : QVariant(m_start.category));
    m_category->setValidator([this](const QVariant& value) -> std::optional<QString> {
        if (m_model.isKit() || !value.toString().trimmed().isEmpty())
            return std::nullopt;
        return QStringLiteral("A categoria é obrigatória.");
    });
    m_unit = new AppSelectField(QStringLiteral("Unidade *"));
    m_unit->setObjectName(QStringLiteral("stockItemUnit"));
    m_unit->setOptions(stockUnitOptions(m_inputs.units, m_start.unit));
    m_unit->setValue(m_start.unit.isEmpty() ? QVariant() : QVariant(m_start.unit));
    m_unit->setValidator([this](const QVariant& value) -> std::optional<QString> {
        if (m_model.isKit() || !value.toString().trimmed().isEmpty())
            return std::nullopt;
        return QStringLiteral("A unidade é obrigatória.");
    });
    // The unit's word appears in the placeholders of the cost and sale price, so a new unit has to
    // go through refresh.
    connect(m_unit, &AppSelectField::valueChanged, this, &StockItemFormDialog::refresh);
    addManageEntry(m_category, StockSettingsTab::categories, QStringLiteral("Gerenciar categorias"));
    addManageEntry(m_unit, StockSettingsTab::units, QStringLiteral("Gerenciar unidades de medida"));
    if (m_model.isKit()) {
        fields()->addFullWidthField(m_category);
        // The unit field is made for a kit too, though hidden, because manageReferences reads and
        // refills it without asking for the mode. The kit's unit itself comes from m_start in
        // values.
        m_unit->hide();
        m_compositionSection = new StockKitCompositionSection(m_composition);
        // The composition is not part of values, so an edit is remembered in its own flag for
        // hasTypedInput. The cost sum and the number of kits that can be put together both depend
        // on the components, so both are worked out again.
        connect(m_compositionSection, &StockKitCompositionSection::edited, this, [this] {
            m_compositionEdited = true;
            refreshKitCost();
            refreshInitialQuantity();
        });
        connect(m_compositionSection, &StockKitCompositionSection::pickRequested, this,
            &StockItemFormDialog::pickComponents);
        connect(m_compositionSection, &StockKitCompositionSection::retryRequested, this,
            &StockItemFormDialog::loadComposition);
        fields()->addFullWidthField(m_compositionSection);
        return;
    }
    fields()->addFullWidthField(new ResponsiveRow({ m_category, m_unit }));
}

// The bar starts without items; refreshChoices fills it, and fills it again after each choice.
void StockItemFormDialog::buildUsageType()
{
    m_usageBlock = new QWidget;
    auto* column = new QVBoxLayout(m_usageBlock);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    m_usageBar = new AppSegmentedBar({}, AppSegmentedBar::Options { .bottomSpacing = 0 }, m_usageBlock);
    m_usageBar->setObjectName(QStringLiteral("estoque-tipo-de-uso"));
    column->addWidget(m_usageBar);
    m_usageCaption = new QLabel(m_usageBlock);
    m_usageCaption->setProperty("textRole", QStringLiteral("caption"));
    m_usageCaption->setWordWrap(true);
    column->addWidget(m_usageCaption);
    fields()->addFullWidthField(m_usageBlock);
}

void StockItemFormDialog::buildQuantities()
{
    const bool kit = m_model.isKit();
    const QString suffix = kit ? QStringLiteral("kits") : QString();
    m_minQuantity = stockFormEdit(QStringLiteral("stockItemMinQuantity"), m_start.minQuantity,
        kit ? QStringLiteral("Ex.: 5") : QStringLiteral("Ex.: 5 ou 2,5"));
    m_maxQuantity = stockFormEdit(QStringLiteral("stockItemMaxQuantity"), m_start.maxQuantity,
        kit ? QStringLiteral("Ex.: 50") : QStringLiteral("Ex.: 50 ou 12,5"));
    m_initialQuantity = stockFormEdit(QStringLiteral("stockItemInitialQuantity"), m_start.initialQuantity,
        kit ? QStringLiteral("Ex.: 10") : QStringLiteral("Ex.: 10 ou 0,125"));
    addStockFieldInfo(m_minQuantity, QStringLiteral("Alerta quando atingir este número"));
    addStockFieldInfo(m_maxQuantity, QStringLiteral("Aviso quando passar deste número"));
    addStockFieldInfo(m_initialQuantity, {});
    AppFieldFrame* minFrame = stockQuantityFrame(QStringLiteral("Quantidade mínima *"), m_minQuantity, suffix);
    AppFieldFrame* maxFrame = stockQuantityFrame(QStringLiteral("Quantidade máxima (opcional)"), m_maxQuantity, suffix);
    m_initialFrame = stockQuantityFrame(QStringLiteral("Quantidade inicial"), m_initialQuantity, suffix);
    // A reusable item has no stock quantities and its row is hidden. The three validators ask this
    // first, so that text left in a hidden field cannot block the save.
    const auto applies = [this] { return !m_model.reusable(values()); };
    minFrame->setValidator([this, applies]() -> std::optional<QString> {
        return applies() ? readStockQuantityInput(m_minQuantity->text()).error : std::nullopt;
    });
    maxFrame->setValidator([this, applies]() -> std::optional<QString> {
        return applies() ? readStockQuantityInput(m_maxQuantity->text()).error : std::nullopt;
    });
    // The initial quantity matters just while creating. Empty is refused but 0 is accepted, so the
    // user has to state that nothing is in stock yet.
    m_initialFrame->setValidator([this, applies]() -> std::optional<QString> {
        if (!applies() || !m_model.creating())
            return std::nullopt;
        const StockQuantityInput input = readStockQuantityInput(m_initialQuantity->text());
        if (input.isEmpty())
            return QStringLiteral("Informe a quantidade inicial (pode ser 0).");
        return input.error;
    });
    // textEdited fires on typing and not on setText, so the check against the maximum runs for
    // what the user enters.
    connect(m_initialQuantity, &QLineEdit::textEdited, this, &StockItemFormDialog::refreshInitialQuantity);
    m_quantityRow = new ResponsiveRow({ minFrame, maxFrame, m_initialFrame });
    fields()->addFullWidthField(m_quantityRow);
}

void StockItemFormDialog::buildKitSource()
{
    m_kitSourceBlock = new QWidget;
    auto* column = new QVBoxLayout(m_kitSourceBlock);
    column->setContentsMargins(0, 0, 0, 0);
    auto* heading = new QLabel(QStringLiteral("Como está montando os kits?"), m_kitSourceBlock);
    heading->setProperty("textRole", QStringLiteral("caption"));
    column->addWidget(heading);
    m_kitSourceBar = new AppSegmentedBar({}, AppSegmentedBar::Options { .bottomSpacing = 0 }, m_kitSourceBlock);
    m_kitSourceBar->setObjectName(QStringLiteral("stockKitSource"));
    column->addWidget(m_kitSourceBar);
    fields()->addFullWidthField(m_kitSourceBlock);
}

// The field is made empty, then gets its date mask, and then receives the starting text, so that
// this text is set with the mask in place. The connection comes last; the starting date was
// already parsed in the constructor. From then on m_expiryDate follows the text, whether it is
// typed or written by the date picker.
void StockItemFormDialog::buildLotRow()
{
    m_expiry = stockFormEdit(QStringLiteral("stockItemExpiry"), {}, QStringLiteral("dd/mm/aaaa"));
    installInputFormatter(m_expiry, AppMasks::newDate());
    setMaskedText(m_expiry, m_start.expiry);
    m_expiry->setInputMethodHints(Qt::ImhDigitsOnly);
    QAction* calendar = m_expiry->addAction(themedStockIcon(u"calendar_month"), QLineEdit::TrailingPosition);
    calendar->setText(QStringLiteral("Escolher data"));
    calendar->setToolTip(QStringLiteral("Escolher data"));
    connect(calendar, &QAction::triggered, this, &StockItemFormDialog::chooseExpiry);
    connect(m_expiry, &QLineEdit::textChanged, this,
        [this](const QString& text) { m_expiryDate = AppMasks::parseDate(text); });
    m_lotNumber
        = stockFormEdit(QStringLiteral("stockItemLotNumber"), m_start.lotNumber, QStringLiteral("Ex.: L-2026-01"));
    m_lotRow = new ResponsiveRow({ stockFormFrame(QStringLiteral("Data de validade (opcional)"), m_expiry),
        stockFormFrame(QStringLiteral("Número do lote (opcional)"), m_lotNumber) });
    fields()->addFullWidthField(m_lotRow);
}

void StockItemFormDialog::buildMoney()
{
    m_cost = stockMoneyEdit(QStringLiteral("stockItemCost"), m_start.cost);
    m_costFrame = stockFormFrame(QStringLiteral("Valor de compra (opcional)"), m_cost);
    m_costFrame->setValidator([this]() -> std::optional<QString> { return unitCostInputError(m_cost->text()); });
    m_salePrice = stockMoneyEdit(QStringLiteral("stockItemSalePrice"), m_start.salePrice);
    addStockFieldInfo(m_salePrice, QStringLiteral("Preenche sozinho o preço deste item no plano de tratamento"));
    m_salePriceFrame = stockFormFrame(QStringLiteral("Valor de venda (opcional)"), m_salePrice);
    // A hidden sale price is not checked, since the user could not see or correct it.
    m_salePriceFrame->setValidator([this]() -> std::optional<QString> {
        return m_model.pricesHidden() ? std::nullopt : unitCostInputError(m_salePrice->text());
    });
    m_moneyRow = new ResponsiveRow({ m_costFrame, m_salePriceFrame });
    fields()->addFullWidthField(m_moneyRow);
}

void StockItemFormDialog::buildKitCost()
{
    m_kitCostBlock = new QWidget;
    auto* column = new QVBoxLayout(m_kitCostBlock);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* heading = new QLabel(QStringLiteral("Custo do kit (R$)"), m_kitCostBlock);
    heading->setProperty("textRole", QStringLiteral("subtitle"));
    column->addWidget(heading);
    m_perKit = new QRadioButton(QStringLiteral("Definir manualmente por kit"), m_kitCostBlock);
    m_perComponent = new QRadioButton(QStringLiteral("Calcular pela soma dos insumos"), m_kitCostBlock);
    auto* group = new QButtonGroup(m_kitCostBlock);
    group->addButton(m_perKit);
    group->addButton(m_perComponent);
    m_perKit->setChecked(true);
    // clicked reports the user's choice and is not sent by setChecked, so refreshKitCost can set
    // both buttons without coming back to setCostMode.
    connect(m_perKit, &QRadioButton::clicked, this, [this] { setCostMode(QStringLiteral("per_kit")); });
    connect(m_perComponent, &QRadioButton::clicked, this, [this] { setCostMode(QStringLiteral("per_insumo")); });
    column->addWidget(m_perKit);
    column->addWidget(m_perComponent);
    m_kitCost = stockMoneyEdit(QStringLiteral("stockKitCost"), m_start.cost);
    m_kitCost->setPlaceholderText(QStringLiteral("Ex.: 150,00"));
    AppFieldFrame* frame = stockFormFrame(QStringLiteral("Custo do kit"), m_kitCost);
    // In the computed mode the text is written by the form and the field is disabled, so there is
    // no input to check.
    frame->setValidator([this]() -> std::optional<QString> {
        return m_costMode == u"per_kit" ? unitCostInputError(m_kitCost->text()) : std::nullopt;
    });
    column->addWidget(frame);
    m_kitCostComputed = new QLabel(m_kitCostBlock);
    m_kitCostComputed->setProperty("textRole", QStringLiteral("caption"));
    column->addWidget(m_kitCostComputed);
    if (const std::optional<QString> notice = m_model.lotCostNotice()) {
        auto* lots = new QLabel(*notice, m_kitCostBlock);
        lots->setProperty("textRole", QStringLiteral("caption"));
        lots->setWordWrap(true);
        column->addWidget(lots);
    }
    fields()->addFullWidthField(m_kitCostBlock);
}

void StockItemFormDialog::addManageEntry(AppSelectField* select, StockSettingsTab tab, const QString& label)
{
    select->setManage(AppSelectManage { [this, tab] { manageReferences(tab); }, stockCanWrite(), label });
}

// The callback has no use for the dialog's answer: the lists are read again after it closes.
// m_inputs is updated as well as the boxes, because refresh looks up unit words there and the form
// for a new component gets its lists from there.
void StockItemFormDialog::manageReferences(StockSettingsTab tab)
{
    whileAlive(this, showStockSettingsDialog(this, tab), [this] {
        whileAlive(
            this, fetchStockSettings(),
            [this](StockSettingsData lists) {
                m_inputs.categories = lists.categories;
                m_inputs.units = lists.units;
                m_inputs.locations = lists.stocks;
                m_inputs.physicalLocations = lists.places;
                // What is chosen stays chosen, even when the list no longer has it.
                const QVariant category = m_category->value();
                // The value is read before the options are replaced and set again after them. It
                // is also passed to the option builder, as it may no longer be among the names
                // just read.
                m_category->setOptions(
                    stockStrictOptions(stockCategoryNames(m_inputs.categories), category.toString()));
                m_category->setValue(category);
                const QVariant unit = m_unit->value();
                m_unit->setOptions(stockUnitOptions(m_inputs.units, unit.toString()));
                m_unit->setValue(unit);
                // The two place boxes are made together in buildPlaceRow, so one check covers
                // both.
                if (m_location) {
                    m_location->setOptions(stockIdNameOptions(m_inputs.locations));
                    m_location->setValue(m_locationId ? QVariant(*m_locationId) : QVariant());
                    m_physicalLocation->setOptions(stockIdNameOptions(m_inputs.physicalLocations));
                    m_physicalLocation->setValue(m_physicalLocationId ? QVariant(*m_physicalLocationId) : QVariant());
                }
            },
            [](std::exception_ptr) {
                // The options stay as they were; the form goes on with them.
            });
    });
}

// The stock is required when creating an item; a kit may go without one, and an edit is not asked
// for it. The chosen ids are kept in members, with a null value stored as no choice.
void StockItemFormDialog::buildPlaceRow()
{
    m_location = new AppSelectField(m_model.isKit() ? QStringLiteral("Estoque") : QStringLiteral("Estoque *"));
    // The object name carries the number of stocks at build time: with three stocks it is
    // “estoque-3”. It is not renamed when the lists are read again.
    m_location->setObjectName(QStringLiteral("estoque-%1").arg(m_inputs.locations.size()));
    m_location->setOptions(stockIdNameOptions(m_inputs.locations));
    m_location->setValue(m_locationId ? QVariant(*m_locationId) : QVariant());
    m_location->setValidator([this](const QVariant& value) -> std::optional<QString> {
        if (m_model.isKit() || !m_model.creating() || !value.toString().isEmpty())
            return std::nullopt;
        return QStringLiteral("Informe em qual estoque o item entra.");
    });
    connect(m_location, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        m_locationId = value.isNull() ? std::nullopt : std::optional(value.toString());
    });
    m_physicalLocation = new AppSelectField(QStringLiteral("Localização física (opcional)"));
    m_physicalLocation->setObjectName(QStringLiteral("fisica-%1").arg(m_inputs.physicalLocations.size()));
    m_physicalLocation->setOptions(stockIdNameOptions(m_inputs.physicalLocations));
    m_physicalLocation->setValue(m_physicalLocationId ? QVariant(*m_physicalLocationId) : QVariant());
    connect(m_physicalLocation, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        m_physicalLocationId = value.isNull() ? std::nullopt : std::optional(value.toString());
    });
    addManageEntry(m_location, StockSettingsTab::locations, QStringLiteral("Gerenciar estoques"));
    addManageEntry(m_physicalLocation, StockSettingsTab::locations, QStringLiteral("Gerenciar localizações"));
    m_barcodeBox = new QWidget;
    m_placeRow = new ResponsiveRow({ m_location, m_physicalLocation, m_barcodeBox });
    // Fills m_barcodeBox, so it has to come after the box is made.
    refreshBarcode();
    fields()->addFullWidthField(m_placeRow);
}

void StockItemFormDialog::buildNotesAndNames()
{
    m_notes = new QPlainTextEdit(m_start.notes);
    m_notes->setObjectName(QStringLiteral("stockItemNotes"));
    m_notes->setPlaceholderText(QStringLiteral("Observações adicionais"));
    // The height grows from two to four text lines plus a margin of 16: with a line spacing of 18
    // that is 52 to 88 pixels.
    const int line = m_notes->fontMetrics().lineSpacing();
    m_notes->setMinimumHeight(2 * line + 16);
    m_notes->setMaximumHeight(4 * line + 16);
    connect(m_notes, &QPlainTextEdit::textChanged, this, [notes = m_notes] {
        // The text is cut to 5000 characters: pasting 5200 drops the last 200. setPlainText sends
        // textChanged again from inside this handler, but the text is then exactly 5000 long, the
        // test fails and the nesting ends there. The cursor goes to the end, because replacing the
        // text resets it.
        if (notes->toPlainText().size() > 5000) {
            QTextCursor cursor = notes->textCursor();
            notes->setPlainText(notes->toPlainText().left(5000));
            cursor.movePosition(QTextCursor::End);
            notes->setTextCursor(cursor);
        }
    });
    fields()->addFullWidthField(stockFormFrame(QStringLiteral("Observações (opcional)"), m_notes));
    m_alternateNames = new StockAlternateNamesSection(m_start.alternateNames);
    fields()->addFullWidthField(m_alternateNames);
}

void StockItemFormDialog::buildActions()
{
    m_cancelButton = makeTextButton(QStringLiteral("Cancelar"));
    m_saveButton = makeFilledButton(m_model.mainButtonLabel());
    m_saveButton->setObjectName(QStringLiteral("stockItemSave"));
    // In a dialog, an auto-default button can be pressed by Enter from a text field; without this,
    // Enter could save or close the form while the user is still filling it in.
    m_cancelButton->setAutoDefault(false);
    m_saveButton->setAutoDefault(false);
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { closeWith(false); });
    connect(m_saveButton, &QPushButton::clicked, this, &StockItemFormDialog::save);
    setActions({ m_cancelButton, m_saveButton });
    m_saveAction = new SaveAction(this, m_saveButton, QStringLiteral("Erro ao salvar item"));
    m_saveAction->setFailureNoticeType(AppNoticeType::info);
    // Cancel is locked during the save so the form is not closed from there while the request is
    // under way.
    m_saveAction->lockWhileSaving({ m_cancelButton });
    // A creation that went through stays: the form now works on that item.
    connect(m_saveAction, &SaveAction::failed, this, [this] {
        dialogTitle()->setText(m_model.title());
        m_saveButton->setText(m_model.mainButtonLabel());
        refresh();
    });
}

// Gives the form's state as raw text, without parsing or checks. hasTypedInput compares it with
// m_start, so an untouched field must read back exactly as it was filled. Kit and item differ in
// two places: a kit keeps the unit it started with, as it has no visible unit field, and its cost
// comes from the kit cost block.
StockItemFormValues StockItemFormDialog::values() const
{
    StockItemFormValues values;
    values.name = m_name->text();
    values.technicalName = m_technicalName->text();
    values.alternateNames = m_alternateNames->names();
    values.sku = m_sku->text();
    values.category = m_category->value().toString();
    values.unit = m_model.isKit() ? m_start.unit : m_unit->value().toString();
    values.minQuantity = m_minQuantity->text();
    values.maxQuantity = m_maxQuantity->text();
    values.cost = m_model.isKit() ? m_kitCost->text() : m_cost->text();
    values.salePrice = m_salePrice->text();
    values.supplier = m_supplier->text();
    values.brand = m_brand->text();
    values.notes = m_notes->toPlainText();
    values.barcode = m_barcode;
    values.initialQuantity = m_initialQuantity->text();
    values.lotNumber = m_lotNumber->text();
    values.expiry = m_expiry->text();
    values.locationId = m_locationId;
    values.physicalLocationId = m_physicalLocationId;
    values.usageType = m_usageType;
    values.kitSource = m_kitSource;
    return values;
}

// Recomputes what is visible, and the texts that depend on it, from the current state, so it can
// be called at any time after the build and as often as needed. It runs when the usage type, kit
// source or unit changes and after a failed save, since a creation that went through before the
// failure changes what the model answers.
void StockItemFormDialog::refresh()
{
    const StockItemFormValues now = values();
    const bool kit = m_model.isKit();
    const bool creating = m_model.creating();
    const bool reusable = m_model.reusable(now);
    const auto frameOf = [](QWidget* input) { return stockFieldFrameOf(input); };
    // The chips need a stored item and a callback to run. Once this form has created an item they
    // stay hidden, even though the model no longer counts as creating.
    m_quickActions->setVisible(!creating && m_inputs.onQuickAction && !m_saver->hasCreated());
    frameOf(m_technicalName)->setVisible(!kit);
    frameOf(m_sku)->setVisible(!kit);
    frameOf(m_brand)->setVisible(!kit && creating);
    m_supplier->setVisible(kit || creating);
    m_suppliersButton->setVisible(!kit && !creating);
    m_usageBlock->setVisible(!kit);
    m_quantityRow->setVisible(!reusable);
    m_initialFrame->setVisible(creating);
    m_kitSourceBlock->setVisible(kit && creating);
    m_lotRow->setVisible(!kit && creating && !reusable);
    m_kitCostBlock->setVisible(kit && !m_model.costsHidden());
    // The row is shown when at least one of its prices is. Editing a consumable with prices hidden
    // leaves nothing in it, so it goes; creating the same item keeps it for the purchase cost, and
    // the sale price is hidden on its own.
    m_moneyRow->setVisible(kit ? !m_model.pricesHidden() : creating || reusable || !m_model.pricesHidden());
    m_costFrame->setVisible(!kit && (creating || (reusable && !m_model.costsHidden())));
    m_salePriceFrame->setVisible(!m_model.pricesHidden());
    m_placeRow->setVisible(creating || kit);
    m_alternateNames->setVisible(m_model.showAlternateNames());
    const QString word = m_model.unitWord(now.unit, m_inputs.units);
    // For a reusable item the same cost field means the cost of one use, so label and placeholder
    // change while the typed text stays.
    m_costFrame->setLabel(
        reusable ? QStringLiteral("Custo por uso (opcional)") : QStringLiteral("Valor de compra (opcional)"));
    m_cost->setPlaceholderText(reusable ? QString(QStringLiteral("Custo por ") + word + QStringLiteral(" de uso"))
                                        : QString(QStringLiteral("Valor por ") + word));
    m_salePrice->setPlaceholderText(QStringLiteral("Valor por ") + word);
    refreshChoices();
    refreshInitialQuantity();
    refreshKitCost();
}

// Each choice stores the new value and calls refresh, which comes back here and builds the items
// again with the new selection. The tap handlers outlive this call, so they hold copies of the
// helper functions and not references to them.
void StockItemFormDialog::refreshChoices()
{
    const bool reusable = m_usageType == u"reusable";
    const auto chooseUsage = [this](const QString& type) {
        m_usageType = type;
        refresh();
    };
    m_usageBar->setItems({ { .label = QStringLiteral("Consumível"),
                               .selected = !reusable,
                               .onTap = [chooseUsage] { chooseUsage(QStringLiteral("consumable")); },
                               .icon = AppIconKind::waterDrop },
        { .label = QStringLiteral("Reutilizável"),
            .selected = reusable,
            .onTap = [chooseUsage] { chooseUsage(QStringLiteral("reusable")); },
            .icon = AppIconKind::allInclusive } });
    m_usageCaption->setText(reusable
            ? QStringLiteral("Não baixa do estoque. Cada uso soma o custo por uso ao custo da "
                             "atividade (ex.: cadeira de massagem por minuto, garrote por uso).")
            : QStringLiteral("Diminui do estoque a cada uso."));
    // “assemble” takes the components out of stock, while “purchase” brings the kit in ready-made
    // and leaves them alone. refreshInitialQuantity applies the assembling limit for the first
    // one.
    const bool assemble = m_kitSource == u"assemble";
    const auto chooseSource = [this](const QString& source) {
        m_kitSource = source;
        refresh();
    };
    m_kitSourceBar->setItems({ { .label = QStringLiteral("Com insumos cadastrados no estoque"),
                                   .selected = assemble,
                                   .onTap = [chooseSource] { chooseSource(QStringLiteral("assemble")); } },
        { .label = QStringLiteral("Adicionar agora os insumos"), .selected = !assemble, .onTap = [chooseSource] {
             chooseSource(QStringLiteral("purchase"));
         } } });
}

void StockItemFormDialog::refreshInitialQuantity()
{
    const bool kit = m_model.isKit();
    const bool assemble = m_kitSource == u"assemble";
    // No value means there is no known ceiling. The limit applies just when a kit is assembled
    // from stock and the composition gives a number.
    const std::optional<qint64> most = kit ? m_composition.maxAssemblableKits() : std::nullopt;
    const bool capped = kit && assemble && most.has_value();
    QString help;
    if (capped)
        help = QStringLiteral("Máximo possível com o estoque atual: %1. Os insumos saem do lote padrão "
                              "(estrela); para escolher o lote, cadastre com 0 e monte pelo Movimentar do kit.")
                   .arg(countedText(*most, QStringLiteral("kit"), QStringLiteral("kits")));
    else if (kit && !assemble)
        help = QStringLiteral("Por aqui a validade não entra. Para o aviso de vencimento, cadastre com 0 e dê Entrada "
                              "pelo Movimentar do kit, com lote e validade de cada insumo.");
    // The help and info texts follow mode and source and are set on each call, an empty help
    // included, so that a text from an earlier choice does not stay behind.
    m_initialFrame->setHelperText(help, 4);
    QString info = QStringLiteral("Quantidade inicial — depois use Entrada de Estoque");
    if (m_model.mode() == StockItemFormMode::prefilled)
        info = QStringLiteral(
            "Veio da nota. Quem lança essa quantidade é a aprovação da nota, junto com lote e validade.");
    else if (kit && assemble)
        info
            = QStringLiteral("Monta o kit consumindo os insumos da composição — não pode passar do que o estoque atual "
                             "permite.");
    else if (kit)
        info = QStringLiteral("O kit chegou pronto: entra com essa quantidade e o estoque dos insumos não muda.");
    setStockFieldInfo(m_initialQuantity, info);
    // Quantities are compared in thousandths, so the whole number of kits is multiplied by 1000.
    // With a maximum of 4 the limit is 4000: 4 kits pass and 5, read as 5000, show the error.
    // Empty or unreadable text counts as 0 and shows no error here.
    const qint64 typed = stockQuantityFromInput(m_initialQuantity->text()).value_or(0);
    if (capped && typed > *most * 1000)
        m_initialFrame->setErrorText(QStringLiteral("Passa do máximo montável (%1)")
                                         .arg(countedText(*most, QStringLiteral("kit"), QStringLiteral("kits"))));
    else if (m_initialFrame->errorText().startsWith(QStringLiteral("Passa do máximo")))
        m_initialFrame->setErrorText({});
}

// Builds the barcode field anew for its two states. The old layout is deleted at once, because a
// widget can hold one layout and the new one could not be installed otherwise. The old children go
// through deleteLater, because this can run from the click of the remove button, which is among
// them and must outlive its own signal. They are collected before the new ones are added.
void StockItemFormDialog::refreshBarcode()
{
    delete m_barcodeBox->layout();
    for (QWidget* child : m_barcodeBox->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        child->deleteLater();
    auto* column = new QVBoxLayout(m_barcodeBox);
    column->setContentsMargins(0, 0, 0, 0);
    auto* box = new AppFieldBox;
    box->setObjectName(QStringLiteral("stockItemBarcode"));
    box->setPlaceholder(QStringLiteral("Escaneie o item"));
    // A code of blanks counts as none. The field does not show the code itself, just that there is
    // one.
    const bool has = !m_barcode.trimmed().isEmpty();
    box->setValueText(has ? QStringLiteral("Adicionado") : QString());
    if (has) {
        box->setHighlighted(true);
        auto* remove = new AppIconButton(AppIconKind::trash, QStringLiteral("Remover código"), box, 18, 28);
        connect(remove, &AppIconButton::clicked, this, [this] {
            m_barcode.clear();
            refreshBarcode();
        });
        box->setTrailing(remove);
    } else {
        auto* scan = new QToolButton(box);
        scan->setAutoRaise(true);
        scan->setIcon(themedStockIcon(u"barcode_scanner"));
        scan->setToolTip(QStringLiteral("Bipar ou escanear"));
        scan->setAccessibleName(QStringLiteral("Bipar ou escanear"));
        connect(scan, &QToolButton::clicked, this, &StockItemFormDialog::scanBarcode);
        box->setTrailing(scan);
        // The whole box starts a scan as well as its button, but just while there is no code; with
        // one present it has to be removed first.
        connect(box, &AppFieldBox::clicked, this, &StockItemFormDialog::scanBarcode);
    }
    auto* frame = new AppFieldFrame(QStringLiteral("Código de Barras"), box, m_barcodeBox);
    frame->setHighlighted(has);
    column->addWidget(frame);
}

// Leaves early for an item, which has no composition section to ask. For a kit it brings the two
// buttons, the field and the caption in line with m_costMode and the components, and must run
// again after a change in either.
void StockItemFormDialog::refreshKitCost()
{
    if (!m_model.isKit())
        return;
    const bool ready = m_compositionSection->status() == StockKitCompositionSection::Status::ready;
    const bool computed = m_costMode == u"per_insumo";
    // No switch before the components are known: the computed cost would be a sum of nothing.
    m_perKit->setEnabled(ready);
    m_perComponent->setEnabled(ready);
    m_perKit->setChecked(!computed);
    m_perComponent->setChecked(computed);
    m_kitCost->setEnabled(!computed);
    const qint64 total = m_composition.totalCostMicros();
    // The sum is written into the cost field itself, replacing what was typed. Going back to the
    // manual mode leaves it there as a starting value to edit.
    if (computed)
        setMaskedText(m_kitCost, formatStockMicrosInput(total));
    m_kitCostComputed->setVisible(computed);
    m_kitCostComputed->setText(QStringLiteral("Calculado automaticamente: ") + formatCents(stockMicrosToCents(total)));
}

void StockItemFormDialog::setCostMode(const QString& mode)
{
    // The buttons are disabled until the components are ready; this keeps the rule for the mode
    // itself too.
    if (m_compositionSection->status() != StockKitCompositionSection::Status::ready)
        return;
    m_costMode = mode;
    refreshKitCost();
}

// Runs when a kit form opens and again on retry, so it begins from an empty composition. Copies
// and edits both have a source kit whose components are read; an edit also passes on that their
// existing records are to be remembered. A new kit without a source gets just the candidates.
void StockItemFormDialog::loadComposition()
{
    m_composition = StockKitComposition();
    m_compositionSection->setStatus(StockKitCompositionSection::Status::loading);
    refreshKitCost();
    const std::optional<QString> kitId = m_model.sourceKitId();
    const bool remembersRecords = m_model.mode() == StockItemFormMode::edit;
    whileAlive(
        this, loadStockKitData(kitId),
        [this, kitId, remembersRecords](StockKitLoad load) {
            m_composition.load(load.items, kitId, load.components, remembersRecords);
            // The status is set before the refreshes, because refreshKitCost enables the cost
            // buttons by it.
            m_compositionSection->setStatus(StockKitCompositionSection::Status::ready);
            // The item being edited comes first, then the one being copied. If its stored cost
            // fits the sum of its components, the form opens in the computed mode; a kit without a
            // source keeps the manual one.
            const QJsonObject source = m_inputs.item ? *m_inputs.item : m_inputs.duplicateOf.value_or(QJsonObject());
            if (kitId && m_composition.costFollowsComponents(stockMicros(source.value(u"unit_cost"))))
                m_costMode = QStringLiteral("per_insumo");
            refreshKitCost();
            refreshInitialQuantity();
        },
        [this](std::exception_ptr error) {
            // The form stays open with the failure shown in the section, which can ask for another
            // try. Until one succeeds, save refuses to go on.
            const QString notice = errorNotice(QStringLiteral("Erro ao carregar composição do kit"), error);
            m_compositionSection->setStatus(StockKitCompositionSection::Status::failed, notice);
            AppNotice::info(this, notice);
            refreshKitCost();
        });
}

// The picker starts from the current components and hands back the whole new choice. Leaving it
// without an answer changes nothing and does not mark the composition as edited.
void StockItemFormDialog::pickComponents()
{
    StockPickerOptions options;
    options.initial = m_composition.asPicks();
    options.onCreateItem = [this] { return createComponentItem(); };
    whileAlive(this,
        showStockPickerDialog(this, m_composition.candidates(), QStringLiteral("Selecionar componentes"), options),
        [this](std::optional<StockPickList> picks) {
            if (!picks)
                return;
            m_composition.applyPicks(*picks);
            m_compositionEdited = true;
            m_compositionSection->render();
            refreshKitCost();
            refreshInitialQuantity();
        });
}

// Opens a second form for a new component and answers with the list of candidates the picker
// should now show, or nothing if no item came of it. This form may be closed during each wait, so
// self is checked after it and before any member is used.
QCoro::Task<std::optional<JsonList>> StockItemFormDialog::createComponentItem()
{
    QPointer<StockItemFormDialog> self(this);
    // Shared between this coroutine and the callback kept in the other form's inputs, so it stays
    // valid whichever of the two ends last.
    auto created = std::make_shared<std::optional<QJsonObject>>();
    StockItemFormInputs inputs;
    inputs.locations = m_inputs.locations;
    inputs.physicalLocations = m_inputs.physicalLocations;
    inputs.categories = m_inputs.categories;
    inputs.units = m_inputs.units;
    // The callback brings the stored item itself, while the form's answer is just a yes or no.
    // With both, the item joins the candidates without another read.
    inputs.onCreated = [created](const QJsonObject& item) { *created = item; };
    QCoro::Task<bool> form = showStockItemFormDialog(this, inputs);
    const bool saved = co_await std::move(form);
    if (!self || !saved)
        co_return std::nullopt;
    if (*created) {
        m_composition.addCandidate(**created);
        co_return m_composition.candidates();
    }
    // Left after a lost answer: the item may be stored, so the candidates are read again rather than guessed.
    std::exception_ptr failure;
    try {
        QCoro::Task<JsonList> reading = readProvider(stockApiProvider).getAllStockItems(false);
        JsonList items = co_await std::move(reading);
        if (!self)
            co_return std::nullopt;
        m_composition.replaceCandidates(items, m_model.sourceKitId());
        co_return m_composition.candidates();
    } catch (...) {
        failure = std::current_exception();
    }
    // Checked once more, because the read can also fail after this form was closed.
    if (self)
        AppNotice::info(this, errorNotice(QStringLiteral("Erro ao carregar itens"), failure));
    co_return std::nullopt;
}

// The range goes from 1 January of last year to 1 January twenty years ahead: in 2026, from 2025
// to 2046. The picker opens on the date already typed, or on today. The picked day is written as
// text, and the field's textChanged handler then updates m_expiryDate.
void StockItemFormDialog::chooseExpiry()
{
    const QDate today = readProvider(clinicClockProvider).today();
    const QDate first(today.year() - 1, 1, 1);
    const QDate last(today.year() + 20, 1, 1);
    whileAlive(
        this, showAppDatePicker(this, first, m_expiryDate.value_or(today), last), [this](std::optional<QDate> day) {
            if (day)
                setMaskedText(m_expiry, day->toString(QStringLiteral("dd/MM/yyyy")));
        });
}

void StockItemFormDialog::scanBarcode()
{
    whileAlive(this, promptStockBarcode(this), [this](std::optional<QString> code) {
        // A cancelled scan keeps the present code.
        if (!code)
            return;
        m_barcode = *code;
        refreshBarcode();
    });
}

// Photo and composition are not part of values, so their flags are asked as well. Text changed and
// then typed back to its first form does not count as a change.
bool StockItemFormDialog::hasTypedInput() const { return values() != m_start || m_photoPicked || m_compositionEdited; }

// The action belongs to the caller and runs after this form is closed. It is copied out of
// m_inputs first, because closing may end the life of the form and its members. With unsaved input
// the user is asked before; declining leaves the form as it was.
void StockItemFormDialog::runQuickAction(const QString& key)
{
    const auto leave = [this, key] {
        const std::function<void(const QString&)> action = m_inputs.onQuickAction;
        closeWith(false);
        if (action)
            action(key);
    };
    if (!hasTypedInput()) {
        leave();
        return;
    }
    ConfirmOptions question { .title = QStringLiteral("Descartar alterações?"),
        .message = QStringLiteral("O que você mudou neste item ainda não foi salvo e será perdido."),
        .confirmLabel = QStringLiteral("Descartar"),
        .cancelLabel = QStringLiteral("Continuar editando"),
        .destructive = true };
    whileAlive(this, confirmAction(this, question), [leave](bool discard) {
        if (discard)
            leave();
    });
}

// The checks run from cheap to specific, and the first problem stops the save: a save already
// running, the visible fields, the kit's components, then the model's rules across fields. Nothing
// is sent before all of them pass.
void StockItemFormDialog::save()
{
    if (m_saveAction->isSaving() || !validateAndScrollToFirstError(fields()))
        return;
    StockItemFormValues now = values();
    // isVisibleTo asks whether the row is shown within the form. A date typed before the item was
    // switched to reusable stays in the hidden field; clearing it in the snapshot keeps it out of
    // the check and the payload, while the field keeps its text in case the user switches back.
    if (!m_lotRow->isVisibleTo(this))
        now.expiry.clear();
    if (m_model.isKit()) {
        // Without the components, the payload and the computed cost would rest on an empty
        // composition.
        if (m_compositionSection->status() != StockKitCompositionSection::Status::ready) {
            AppNotice::info(
                this, QStringLiteral("A composição do kit não carregou: use “Tentar novamente” antes de salvar."));
            return;
        }
        // The component quantities belong to the composition and not to the form's fields, so the
        // field validation above does not reach them. The notice names the component, as there may
        // be many.
        for (const QString& id : m_composition.componentIds()) {
            if (const std::optional<QString> error = readStockQuantityInput(m_composition.quantityText(id)).error) {
                AppNotice::info(this, QStringLiteral("Quantidade de “%1”: %2").arg(m_composition.nameOf(id), *error));
                return;
            }
        }
    }
    // The empty text decides and not m_expiryDate, which still holds the date of a hidden lot row.
    const std::optional<QDate> expiry = now.expiry.isEmpty() ? std::nullopt : m_expiryDate;
    const std::optional<qint64> most = m_model.isKit() ? m_composition.maxAssemblableKits() : std::nullopt;
    if (const std::optional<QString> problem
        = m_model.saveCheck(now, m_composition.componentIds().size(), most, expiry)) {
        AppNotice::info(this, *problem);
        return;
    }
    // The service takes a partial update: an edit sends only what differs from the item as it opened.
    const QJsonObject payload = m_model.creating() ? payloadOf(now) : changedEntries(m_openedPayload, payloadOf(now));
    // The callback holds copies and QPointers instead of this, so the running save does not depend
    // on the form staying open. The stored flag is shared, so a creation reported during the save
    // is known when a lost answer is described.
    m_saveAction->run(
        [dialog = QPointer<StockItemFormDialog>(this), saver = QPointer<StockItemSaver>(m_saver), now, payload,
            stored = m_storedAny] { return notingLostAnswer(runStockItemSave(dialog, saver, now, payload), stored); });
}

// Used for the opening baseline and again at save time, so both sides of the comparison are made
// the same way. In the computed mode the cost is taken from the components directly, without going
// through the rounded or formatted text of the field; otherwise the typed cost is parsed.
QJsonObject StockItemFormDialog::payloadOf(const StockItemFormValues& now) const
{
    const std::optional<QDate> expiry = now.expiry.isEmpty() ? std::nullopt : m_expiryDate;
    const std::optional<qint64> cost = m_model.isKit() && m_costMode == u"per_insumo"
        ? std::optional(m_composition.totalCostMicros())
        : parseStockUnitCostInput(now.cost);
    return m_model.payload(now, cost, expiry);
}

// Runs as soon as the saver reports the item, before the later steps of the save are known to
// succeed. The flag is set first, so the caller learns of the stored item even if the user then
// cancels.
void StockItemFormDialog::reportCreated(const QJsonObject& item)
{
    *m_storedAny = true;
    QJsonObject created = item;
    // A form filled from outside hands back what the user left in quantity, lot and expiry beside
    // the created item. The date goes in ISO form: 05/03/2027 becomes “2027-03-05”, and no valid
    // date becomes null.
    if (m_inputs.initialValues) {
        created.insert("_nf_quantity", m_initialQuantity->text().trimmed());
        created.insert("_nf_batch", m_lotNumber->text().trimmed());
        created.insert("_nf_expiry", m_expiryDate ? QJsonValue(m_expiryDate->toString(Qt::ISODate)) : QJsonValue());
    }
    if (m_inputs.onCreated)
        m_inputs.onCreated(created);
}

// Answers true when the form was accepted or when something was stored along the way, so that a
// caller reloads its list in both cases. Editing skips the question about the unit, as the item
// already has one.
QCoro::Task<bool> showStockItemFormDialog(QWidget* context, StockItemFormInputs inputs)
{
    // A new item, kit or copy belongs to one clinic: across all units, the user says which first.
    if (!inputs.item) {
        // The context may be destroyed while the user chooses; without it there is no parent to
        // open the form on, and the answer is the same as for declining.
        const QPointer<QWidget> alive(context);
        const QString action
            = inputs.isKit ? QStringLiteral("criar um kit") : QStringLiteral("criar um item de estoque");
        QCoro::Task<bool> asking = promptUnitSelectionForWrite(context, action);
        const bool chosen = co_await std::move(asking);
        if (!chosen || !alive)
            co_return false;
    }
    auto* dialog = new StockItemFormDialog(context, std::move(inputs));
    // Taken before the wait, since the dialog may be gone once it ends; the shared pointer keeps
    // the flag readable.
    const std::shared_ptr<const bool> stored = dialog->storedAny();
    const std::optional<QVariant> answer = co_await runAppDialog(dialog, stockItemFormDialogKey);
    co_return (answer && answer->toBool()) || *stored;
}

// Opens the form with values from outside and gives back the created item, with the extra entries
// reportCreated adds, or nothing if none was created. The yes or no of the form is not used: an
// item stored before the user cancelled is still returned.
QCoro::Task<std::optional<QJsonObject>> showPrefilledStockItemForm(QWidget* context, JsonList categories,
    JsonList locations, JsonList physicalLocations, QJsonObject initialValues, JsonList units)
{
    // Shared with the callback, which writes the item while this coroutine is waiting for the form
    // to close.
    auto kept = std::make_shared<std::optional<QJsonObject>>();
    StockItemFormInputs inputs;
    inputs.categories = std::move(categories);
    inputs.locations = std::move(locations);
    inputs.physicalLocations = std::move(physicalLocations);
    inputs.units = std::move(units);
    inputs.initialValues = std::move(initialValues);
    inputs.onCreated = [kept](const QJsonObject& item) { *kept = item; };
    co_await showStockItemFormDialog(context, std::move(inputs));
    co_return *kept;
}

} // namespace oravela

#include "moc_stock_item_form_dialog.cpp"
