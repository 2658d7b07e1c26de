/*
 * Runs the tabbed form that creates, edits or shows one procedure. The constructor builds the five
 * pages over a shared set of values and then loads the side data; the pages stay hidden and the
 * save button disabled until that load ends. Edits on the general page go into the values through
 * signals, except the name and the durations, which are read from their fields when needed. Saving
 * copies the values into a coroutine that creates or updates the record and then sends the
 * composition. The stored id and the "may be stored" flag are shared pointers, so a second try
 * after a half-finished save continues from what the first one achieved.
 */
#include "features/procedures/widgets/procedure_form_dialog.h"

#include "core/api/financial_register/financial_register_api.h"
#include "core/api/lost_answer_note.h"
#include "core/api/marketing/marketing_api.h"
#include "core/api/procedure_catalog/procedure_catalog_api.h"
#include "core/api/request_failure.h"
#include "core/api/request_owner.h"
#include "core/api/stock/stock_api.h"
#include "core/api/stock_register/stock_register_api.h"
#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/navigation/permissions.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/color/app_color_picker_field.h"
#include "core/widgets/color/color_swatch_button.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/dialogs/form_dialog_end.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/fields/app_switch_row.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/navigation/app_tab_bar.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/select/app_manage_dialog.h"
#include "core/widgets/select/app_select_field.h"
#include "features/procedures/models/procedure_catalogue_rules.h"
#include "features/procedures/widgets/procedure_categories_tab.h"
#include "features/procedures/widgets/procedure_composition_page.h"
#include "features/procedures/widgets/procedure_concierge_section.h"
#include "features/procedures/widgets/procedure_pricing_page.h"
#include "features/procedures/widgets/procedure_switch_row.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <memory>

namespace oravela {

namespace {

// The order is a contract: the general page makes its swatches in this order, and showColor()
// pairs swatch and colour by index. The hex digits stay in capitals, because showColor() compares
// them with an upper-cased value.
const std::pair<const char*, const char*> agendaPalette[]
    = { { "#3B82F6", "Azul" }, { "#10B981", "Verde" }, { "#F59E0B", "Amarelo" }, { "#EF4444", "Vermelho" },
          { "#8B5CF6", "Roxo" }, { "#EC4899", "Rosa" }, { "#6B7280", "Cinza" }, { "#14B8A6", "Turquesa" } };

QString formTitle(const ProcedureFormInputs& inputs)
{
    // Tested first, since a stored record opened for looking also has `existing` set and would
    // otherwise get the editing title.
    if (inputs.viewOnly)
        return QStringLiteral("Visualizar atividade");
    return inputs.existing ? QStringLiteral("Editar atividade") : QStringLiteral("Nova atividade");
}

// What the form needs besides the record. Each step stands alone: a failed one leaves its part empty.
struct ProcedureFormData
{
    JsonList stockItems;
    QJsonObject pricing;
    JsonList expenseCategories;
    // None for a new procedure and after a failed request, which is different from an empty
    // object: without it the supplies of a stored procedure stay unknown and saving leaves them
    // alone.
    std::optional<QJsonObject> composition;
    // What a new stock item is registered with from the composition's picker.
    StockItemChoices stockChoices;
    JsonList marketingForms;
};

// Keeps the categories whose "type" is exactly "expense", in their given order; one with a missing
// or other type is dropped. Empty input gives an empty list.
JsonList expensesOf(const JsonList& categories)
{
    JsonList expenses;
    for (const QJsonObject& category : categories) {
        if (category.value(u"type").toString() == u"expense")
            expenses.append(category);
    }
    return expenses;
}

// Starts a request that belongs to `owner`: it is aborted when the owner goes.
template <typename Start> auto startOwned(QObject* owner, Start start)
{
    // The guard has to be alive while start() makes the request, so it is a named local that goes
    // out of scope after the call has returned.
    const RequestOwnerGuard guard(owner);
    return start();
}

// The value of a step that may fail; its failure is dropped.
template <typename T> QCoro::Task<std::optional<T>> settled(QCoro::Task<T> task)
{
    // Awaiting inside the try is what turns a thrown failure into an empty result, so callers can
    // put their own default in place with value_or() and go on to the next step.
    try {
        co_return co_await std::move(task);
    } catch (...) {
        co_return std::nullopt;
    }
}

// Runs the requests one after another, each awaited before the next begins. The owner is a
// QPointer because the form may be closed during any wait; it is tested again before moving on to
// another service, and what was read so far is returned.
QCoro::Task<ProcedureFormData> fetchFormData(QPointer<QObject> owner, const ProcedureCatalogApi* procedures,
    const StockApi* stock, std::optional<QString> procedureId)
{
    ProcedureFormData data;
    QCoro::Task<std::optional<JsonList>> items
        = settled(startOwned(owner, [stock] { return stock->getAllStockItems(); }));
    data.stockItems = (co_await std::move(items)).value_or(JsonList());
    // Nothing more starts once the form is gone.
    if (!owner)
        co_return data;
    QCoro::Task<std::optional<QJsonObject>> pricing
        = settled(startOwned(owner, [procedures] { return procedures->getPricingConfig(); }));
    data.pricing = (co_await std::move(pricing)).value_or(QJsonObject());
    if (!owner)
        co_return data;
    const FinancialRegisterApi* financial = &readProvider(financialRegisterApiProvider);
    QCoro::Task<std::optional<JsonList>> categories
        = settled(startOwned(owner, [financial] { return financial->getFinancialCategories(); }));
    data.expenseCategories = expensesOf((co_await std::move(categories)).value_or(JsonList()));
    if (!owner)
        co_return data;
    const StockRegisterApi* registers = &readProvider(stockRegisterApiProvider);
    QCoro::Task<std::optional<JsonList>> stockCategories
        = settled(startOwned(owner, [registers] { return registers->getStockCategories(); }));
    data.stockChoices.categories = (co_await std::move(stockCategories)).value_or(JsonList());
    QCoro::Task<std::optional<JsonList>> units
        = settled(startOwned(owner, [registers] { return registers->getStockUnits(); }));
    data.stockChoices.units = (co_await std::move(units)).value_or(JsonList());
    QCoro::Task<std::optional<JsonList>> locations
        = settled(startOwned(owner, [registers] { return registers->getStockLocations(); }));
    data.stockChoices.locations = (co_await std::move(locations)).value_or(JsonList());
    if (!owner)
        co_return data;
    const MarketingApi* marketing = &readProvider(marketingApiProvider);
    QCoro::Task<std::optional<JsonList>> forms
        = settled(startOwned(owner, [marketing] { return marketing->getMarketingForms(); }));
    data.marketingForms = (co_await std::move(forms)).value_or(JsonList());
    // A new procedure has no id and so no composition to ask for; the field then stays empty.
    if (!owner || !procedureId)
        co_return data;
    const QString id = *procedureId;
    QCoro::Task<std::optional<QJsonObject>> composition
        = settled(startOwned(owner, [procedures, id] { return procedures->getProcedureComposition(id); }));
    auto awaitedComposition = co_await std::move(composition);
    data.composition = std::move(awaitedComposition);
    co_return data;
}

// Turns a JSON array of ids into texts, keeping order and duplicates. Entries that give no id text
// are skipped, and a value that is not an array gives an empty list.
QStringList idTexts(const QJsonValue& list)
{
    QStringList ids;
    for (const QJsonValue& id : list.toArray()) {
        if (const std::optional<QString> text = jsonIdAsString(id))
            ids.append(*text);
    }
    return ids;
}

// Creates once, then updates the procedure the first answer named; the composition follows when loaded.
// `stored` is set once the procedure may be at the service (made, or its answer lost), even if a later step fails.
QCoro::Task<> saveProcedure(QPointer<QWidget> notices, ProcedureFormValues values,
    std::shared_ptr<std::optional<QString>> savedId, std::shared_ptr<bool> stored)
{
    const ProcedureCatalogApi& api = readProvider(procedureCatalogApiProvider);
    // Built before the first wait, from the coroutine's own copy of the values, so later edits in
    // the form cannot change what is sent.
    const QJsonObject body = procedurePayload(values);
    // Each request in its own statement: GCC 12 mishandles an awaited ?: (a freed frame resumed).
    QCoro::Task<QJsonObject> request = *savedId ? api.updateProcedure(**savedId, body) : api.createProcedure(body);
    // Takes `stored` along because an answer that gets lost leaves it open whether the procedure
    // was made; the line after the wait covers the plain success.
    auto noting = notingLostAnswer(std::move(request), stored);
    const QJsonObject answer = co_await std::move(noting);
    *stored = true;
    const std::optional<QString> id = jsonIdAsString(answer.value(u"procedure").toObject().value(u"id"));
    // Remembered before the composition is sent. Say the first save creates id "42" and the
    // supplies request then fails: the next press finds "42" here and updates it instead of
    // creating a second procedure. An update whose answer names no id keeps the known one.
    if (id)
        *savedId = id;
    // Unset supplies mean the stored composition was not read, and sending would replace it with
    // something the user did not see. A set but empty list is still sent.
    if (values.supplies && *savedId) {
        QCoro::Task<JsonList> sync = api.syncProcedureSupplies(
            **savedId, suppliesToSync(*values.supplies), values.templateIds, values.excludedItemIds);
        co_await std::move(sync);
    }
    // The notice goes to a widget other than the form, held weakly because it may be gone by the
    // time the answers are in.
    if (const std::optional<QString> repriced = repricedPendingNotice(answer.value(u"repriced_pending"));
        repriced && notices)
        AppNotice::show(notices, *repriced);
}

} // namespace

// The base class reads the title from `inputs` before they are moved into m_inputs. m_values is
// then filled from m_inputs, so m_inputs must stay declared before it in the class.
ProcedureFormDialog::ProcedureFormDialog(QWidget* context, ProcedureFormInputs inputs)
    : AppFormDialog(context, formTitle(inputs), Sizing { .requestedWidth = 600, .heightFraction = 0.82 })
    , m_inputs(std::move(inputs))
    , m_values(ProcedureFormValues::fromRecord(m_inputs.existing, m_inputs.initialLabel))
{
    setObjectName(QStringLiteral("procedureFormDialog"));
    // An existing record starts with its id as the saved id, which makes the first save an update;
    // a new one starts without and is created.
    if (m_inputs.existing) {
        *m_savedId = procedureId(*m_inputs.existing);
        // Unknown until the composition step has answered.
        m_values.supplies.reset();
    }
    // Must come before load(), whose callback writes into the pages and hides the loading mark
    // made here.
    build();
    load();
}

ProcedureFormDialog::~ProcedureFormDialog() = default;

void ProcedureFormDialog::build()
{
    // The tab index is used directly as the page index, so the pages below must be added in this
    // same order: 0 general, 1 composition, 2 pricing, 3 the concierge's moments, 4 forms.
    m_tabs = new AppTabBar({ { QStringLiteral("Geral") }, { QStringLiteral("Composição") },
        { QStringLiteral("Precificação") }, { QStringLiteral("Zurodivir") }, { QStringLiteral("Formulários") } });
    m_tabs->setObjectName(QStringLiteral("procedureFormTabs"));
    fields()->addFullWidthField(m_tabs);
    m_loadingMark = new QWidget;
    m_loadingMark->setObjectName(QStringLiteral("procedureFormLoading"));
    (new QVBoxLayout(m_loadingMark))
        ->addWidget(new BusySpinner(28, appColors().sage600, m_loadingMark), 0, Qt::AlignCenter);
    fields()->addFullWidthField(m_loadingMark);
    m_pages = new QStackedWidget;
    // Built while the other page pointers are still null. That is why code reachable from it tests
    // m_composition and m_concierge before using them.
    m_pages->addWidget(buildGeneral());
    m_composition = new ProcedureCompositionPage(m_values, m_inputs.viewOnly);
    m_composition->setCategories(m_inputs.categories);
    m_pages->addWidget(m_composition);
    m_pricing = new ProcedurePricingPage(m_values, m_inputs.viewOnly);
    // The name field reports later edits; the starting name has to be handed over here.
    m_pricing->setProcedureName(m_values.label);
    m_pages->addWidget(m_pricing);
    // The concierge sections take the id at construction and have no setter for it, so it must be
    // known before they are made.
    const std::optional<QString> storedId
        = m_inputs.existing ? std::optional(procedureId(*m_inputs.existing)) : std::nullopt;
    m_concierge
        = new ProcedureConciergeSection({ storedId, m_inputs.viewOnly, procedureConciergeMoments(), m_values.online });
    m_concierge->setObjectName(QStringLiteral("procedureConcierge"));
    m_pages->addWidget(m_concierge);
    // This section has a single moment and `online` fixed at false, as the general page's video
    // switch reports to m_concierge alone. It takes ownership of the block passed as its footer.
    m_formsConcierge = new ProcedureConciergeSection(
        { storedId, m_inputs.viewOnly, { formConciergeMoment() }, false }, preConsultationBlock());
    m_formsConcierge->setObjectName(QStringLiteral("procedureFormsConcierge"));
    m_pages->addWidget(m_formsConcierge);
    // Hidden until loaded() swaps the loading mark for the pages, so nothing can be edited that
    // the arriving data would then overwrite.
    m_pages->hide();
    fields()->addFullWidthField(m_pages);
    connect(m_tabs, &AppTabBar::currentChanged, m_pages, &QStackedWidget::setCurrentIndex);
    // A change in the composition redraws the pricing page, which keeps both in step without the
    // composition page knowing about pricing.
    connect(m_composition, &ProcedureCompositionPage::changed, m_pricing, &ProcedurePricingPage::redraw);
    // Comes last because the footer locks m_pages during a save and needs it to exist.
    buildFooter();
}

// `toggle` is a reference to the member pointer: procedureSwitchRow() fills it, so the caller can
// name and set the switch right after this returns.
void ProcedureFormDialog::addSwitch(
    QVBoxLayout* column, AppSwitch*& toggle, const QString& title, const QString& subtitle, const QString& iconName)
{
    column->addWidget(procedureSwitchRow(toggle, title, subtitle, !m_inputs.viewOnly, iconName));
}

QWidget* ProcedureFormDialog::buildGeneral()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("procedureGeneralPage"));
    auto* column = new QVBoxLayout(page);
    column->setSpacing(12);
    const bool editable = !m_inputs.viewOnly;
    addSwitch(column, m_active, QStringLiteral("Ativo"), {});
    m_active->setObjectName(QStringLiteral("procedureActive"));
    m_active->setChecked(m_values.active);
    connect(m_active, &AppSwitch::clicked, this, [this](bool on) { m_values.active = on; });
    addSwitch(column, m_online, QStringLiteral("Atendimento online (teleconsulta por vídeo)"),
        QStringLiteral("O agendamento desta atividade já nasce por vídeo, com o link da reunião. Nas mensagens da "
                       "Zurodivir dela aparece a variável \"Link da reunião\"."),
        QStringLiteral("videocam"));
    m_online->setObjectName(QStringLiteral("procedureOnline"));
    m_online->setChecked(m_values.online);
    connect(m_online, &AppSwitch::clicked, this, [this](bool on) {
        m_values.online = on;
        // The concierge's editor offers the meeting link as the switch stands now, saved or not.
        if (m_concierge)
            m_concierge->setOnline(on);
    });

    m_name = new QLineEdit(m_values.label);
    m_name->setObjectName(QStringLiteral("procedureName"));
    m_name->setReadOnly(!editable);
    column->addWidget(new AppFieldFrame(QStringLiteral("Nome *"), m_name));
    auto* durations = new QHBoxLayout;
    const auto minutesField = [editable](const QString& text, const char* name) {
        auto* edit = new QLineEdit(text);
        edit->setObjectName(QLatin1String(name));
        edit->setPlaceholderText(QStringLiteral("em minutos"));
        // Keeps letters and signs out while typing. An empty field is still possible, since the
        // validator treats it as unfinished and not as invalid, so the duration texts can be
        // empty.
        edit->setValidator(new QIntValidator(0, 100000, edit));
        edit->setReadOnly(!editable);
        return edit;
    };
    m_duration = minutesField(m_values.durationText, "procedureDuration");
    m_companionDuration = minutesField(m_values.companionDurationText, "procedureCompanionDuration");
    durations->addWidget(new AppFieldFrame(QStringLiteral("Duração em Sala"), m_duration));
    durations->addWidget(new AppFieldFrame(QStringLiteral("Duração com profissional"), m_companionDuration));
    column->addLayout(durations);
    connect(m_name, &QLineEdit::textChanged, this, [this](const QString& name) { m_pricing->setProcedureName(name); });
    // The fields are read into m_values first, because the pricing page is redrawn right after and
    // has to see the new duration. The companion duration has no such link and is picked up at the
    // next readGeneral().
    connect(m_duration, &QLineEdit::textChanged, this, [this] {
        readGeneral();
        m_pricing->redraw();
    });

    m_category = new AppSelectField;
    m_category->setObjectName(QStringLiteral("procedureCategory"));
    m_category->setReadOnly(!editable);
    const UserMap user = readProvider(authProvider).user();
    // Either permission is enough to offer category management: the update action on procedures or
    // the general settings write permission.
    const bool manage = canTenantAction(user, QStringLiteral("settings.procedures"), QStringLiteral("update"))
        || hasTenantPermission(user, QStringLiteral("settings.write"));
    m_category->setManage(
        AppSelectManage { [this] {
                             // Once the manager closes, the categories are fetched again whatever
                             // was done in it. Both steps are tied to the form's life, and a
                             // failed fetch is ignored, which leaves the former list in place.
                             whileAlive(this, showAppManageDialog(this, new ProcedureCategoriesTab, 960, 680), [this] {
                                 whileAlive(
                                     this, readProvider(procedureCatalogApiProvider).getProcedureCategories(),
                                     [this](JsonList categories) {
                                         m_inputs.categories = std::move(categories);
                                         showSubcategories();
                                     },
                                     [](std::exception_ptr) {});
                             });
                         },
            manage, QStringLiteral("Gerenciar categorias") });
    column->addWidget(new AppFieldFrame(QStringLiteral("Categoria"), m_category));
    connect(m_category, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        // The "Sem categoria" option carries a null value, which is stored as no category and not
        // as an empty id.
        m_values.categoryId = value.isNull() ? std::nullopt : std::optional(value.toString());
        // The chosen subcategories belong to the former category. They are cleared before the
        // chips are rebuilt, because the chips take their ticks from this list.
        m_values.subcategoryIds.clear();
        showSubcategories();
    });
    m_subcategories = new QWidget;
    m_subcategories->setObjectName(QStringLiteral("procedureSubcategories"));
    // showSubcategories() empties and refills this layout without testing it, so it must exist
    // before the first call below.
    new QVBoxLayout(m_subcategories);
    column->addWidget(m_subcategories);
    showSubcategories();

    column->addWidget(new QLabel(QStringLiteral("Cor na agenda")));
    auto* swatches = new QHBoxLayout;
    for (const auto& [hex, name] : agendaPalette) {
        auto* swatch = new ColorSwatchButton(QColor(QLatin1String(hex)), ColorSwatchButton::Shape::circle, 32);
        swatch->setToolTip(QString::fromUtf8(name));
        swatch->setEnabled(editable);
        // `hex` is captured as a plain pointer; it points at a string literal of the palette,
        // which outlives the button.
        connect(swatch, &QAbstractButton::clicked, this, [this, hex] {
            m_values.color = QLatin1String(hex);
            showColor();
        });
        m_swatches.append(swatch);
        swatches->addWidget(swatch);
    }
    swatches->addStretch(1);
    column->addLayout(swatches);
    m_colorField = new AppColorPickerField(QStringLiteral("Outra cor"), m_values.color);
    m_colorField->setEnabled(editable);
    connect(m_colorField, &AppColorPickerField::colorChanged, this, [this](const QString& color) {
        m_values.color = color;
        showColor();
    });
    column->addWidget(m_colorField);
    // Needs both the swatches and the colour field, so it follows their creation.
    showColor();
    column->addStretch(1);
    return page;
}

// Builds a fixed announcement: it reads no values and sends nothing. The block is returned without
// a parent, and the section that receives it as footer becomes its owner.
QWidget* ProcedureFormDialog::preConsultationBlock()
{
    auto* block = new QWidget;
    block->setObjectName(QStringLiteral("preConsultationBlock"));
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    auto* title = new QHBoxLayout;
    title->addWidget(makeWrappedLabel(QStringLiteral("Formulário em bate-papo"), block, "subtitle"));
    title->addWidget(new AppBadge(QStringLiteral("Em breve"), BadgeTone::gold, {}, block));
    title->addStretch(1);
    column->addLayout(title);
    column->addWidget(makeWrappedLabel(
        QStringLiteral("A Zurodivir fará as perguntas do formulário em conversa, em vez de mandar o link."), block,
        "muted"));
    return block;
}

// Rebuilds the category options and the subcategory chips from m_inputs.categories and m_values.
// It runs when the page is built, after a category is chosen and after the categories are fetched
// again. Example: with category 3 (children 7 and 8) and category 4, and "3" chosen, the select
// offers no category, 3 and 4, and two chips appear, for 7 and 8.
void ProcedureFormDialog::showSubcategories()
{
    QList<AppSelectOption> options { { QVariant(), QStringLiteral("Sem categoria") } };
    JsonList children;
    for (const QJsonObject& category : m_inputs.categories) {
        options.append({ procedureId(category), category.value(u"name").toString() });
        // With no category chosen, or an id that is not in the list, `children` stays empty and
        // the whole block is hidden below.
        if (m_values.categoryId && procedureId(category) == *m_values.categoryId) {
            for (const QJsonValue& child : category.value(u"children").toArray())
                children.append(child.toObject());
        }
    }
    // The options are replaced before the value is set, so that the value refers to an entry of
    // the new list.
    m_category->setOptions(options);
    m_category->setValue(m_values.categoryId ? QVariant(*m_values.categoryId) : QVariant());
    QLayout* layout = m_subcategories->layout();
    // takeAt() hands over the layout item but does not delete its widget, so both are deleted
    // here, the widget first because it is reached through the item.
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // Null during the first call, while the general page is being built; build() gives the
    // composition page its categories itself.
    if (m_composition)
        m_composition->setCategories(m_inputs.categories);
    m_subcategories->setVisible(!children.isEmpty());
    if (children.isEmpty())
        return;
    layout->addWidget(new QLabel(QStringLiteral("Subcategoria")));
    for (const QJsonObject& child : children) {
        const QString id = procedureId(child);
        auto* chip = new QCheckBox(child.value(u"name").toString());
        chip->setChecked(m_values.subcategoryIds.contains(id));
        chip->setEnabled(!m_inputs.viewOnly);
        // Connected after setChecked(), so restoring a tick is not taken for a change by the user.
        connect(chip, &QCheckBox::toggled, this, [this, id](bool on) {
            // Removing before adding keeps an id in the list at most once.
            m_values.subcategoryIds.removeAll(id);
            if (on)
                m_values.subcategoryIds.append(id);
        });
        layout->addWidget(chip);
    }
}

// Brings the swatches and the free colour field in line with m_values.color, whichever of them was
// used.
void ProcedureFormDialog::showColor()
{
    // Stored colours may be in small letters: "#3b82f6" becomes "#3B82F6" and marks the first
    // swatch. A colour outside the palette, such as "#123456", marks none.
    const QString chosen = m_values.color.toUpper();
    for (int index = 0; index < m_swatches.size(); ++index)
        m_swatches.at(index)->setChosen(QLatin1String(agendaPalette[index].first) == chosen);
    m_colorField->setColor(m_values.color);
}

// In view-only mode this returns before making the save button and its action, so both stay unset
// and code outside the save path must test for that.
void ProcedureFormDialog::buildFooter()
{
    // Looking only: the title's close button is the way out.
    if (m_inputs.viewOnly)
        return;
    auto* cancel = makeTextButton(QStringLiteral("Cancelar"));
    cancel->setObjectName(QStringLiteral("procedureCancel"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    m_saveButton = makeFilledButton(QStringLiteral("Salvar"));
    m_saveButton->setObjectName(QStringLiteral("procedureSave"));
    // Enabled by loaded(); saving earlier could send a record whose composition has not been read
    // yet.
    m_saveButton->setEnabled(false);
    connect(m_saveButton, &QPushButton::clicked, this, &ProcedureFormDialog::save);
    setActions({ cancel, m_saveButton });
    m_saveAction = new SaveAction(this, m_saveButton, QStringLiteral("Erro ao salvar procedimento"));
    m_saveAction->setFailureNoticeType(AppNoticeType::info);
    m_saveAction->setFailureWording([](std::exception_ptr error) {
        return requestFailureNotice(QStringLiteral("Erro ao salvar procedimento"), error);
    });
    // The pages are locked with the cancel button, so what is on screen cannot drift from the copy
    // being sent.
    m_saveAction->lockWhileSaving({ cancel, m_pages });
}

void ProcedureFormDialog::load()
{
    const std::optional<QString> id = m_inputs.existing ? std::optional(procedureId(*m_inputs.existing)) : std::nullopt;
    // The callback is tied to the form: if the form goes first, the fetched data is dropped and no
    // page is touched.
    whileAlive(this,
        fetchFormData(
            QPointer<QObject>(this), &readProvider(procedureCatalogApiProvider), &readProvider(stockApiProvider), id),
        [this](ProcedureFormData data) {
            // Without a composition m_values.supplies keeps its state, which for an existing
            // procedure is unset, and saveProcedure() then skips the sync. An answer with an empty
            // supplies array does set it, and the empty list counts as known.
            if (data.composition) {
                m_values.supplies = toJsonList(data.composition->value(u"supplies").toArray());
                m_values.templateIds = idTexts(data.composition->value(u"stock_template_ids"));
                m_values.excludedItemIds = idTexts(data.composition->value(u"template_excluded_item_ids"));
            }
            if (data.composition)
                m_values.templatesInUse = toJsonList(data.composition->value(u"templates").toArray());
            m_composition->setStockChoices(std::move(data.stockChoices));
            m_composition->setStockItems(std::move(data.stockItems));
            m_concierge->setForms(data.marketingForms);
            // The first section gets a copy and this one takes the list itself, so the two calls
            // cannot change places.
            m_formsConcierge->setForms(std::move(data.marketingForms));
            m_pricing->setExpenseCategories(std::move(data.expenseCategories));
            m_pricing->setPricingConfig(std::move(data.pricing));
            // Comes after the setters, because it redraws the pages from the data they were just
            // given.
            loaded();
        });
}

void ProcedureFormDialog::loaded()
{
    m_loading = false;
    m_loadingMark->hide();
    m_pages->show();
    m_composition->redraw();
    m_pricing->redraw();
    // Null in view-only mode, where no footer is made.
    if (m_saveButton)
        m_saveButton->setEnabled(true);
}

// Pulls the three text fields into m_values. The switches, category, subcategories and colour
// write their own changes there and need no reading.
void ProcedureFormDialog::readGeneral()
{
    m_values.label = m_name->text();
    m_values.durationText = m_duration->text();
    m_values.companionDurationText = m_companionDuration->text();
}

void ProcedureFormDialog::save()
{
    // Runs before the name is tested below, since typing a name updates the pricing page but not
    // m_values.label.
    readGeneral();
    // Stops a save before the data is in, and a second one while the first is still running, which
    // could create the procedure twice.
    if (m_loading || m_saveAction->isSaving())
        return;
    // Trimming serves the test alone: a name of spaces is refused, while an accepted one is passed
    // on as typed.
    if (m_values.label.trimmed().isEmpty()) {
        AppNotice::show(this, QStringLiteral("Informe o nome do procedimento."));
        return;
    }
    // The coroutine gets its own copy of the values and weak or shared pointers instead of the
    // form itself, so it can finish after the form has gone. m_savedId and m_stored are shared on
    // purpose: what this run writes there is seen by the next one.
    m_saveAction->run([notices = QPointer<QWidget>(dialogParentFor(this)), values = m_values, savedId = m_savedId,
                          stored = m_stored] { return saveProcedure(notices, values, savedId, stored); });
}

// Gives true for any end other than `left`. The form is not touched after the wait, since it may
// be gone by then; the answer comes from the returned end alone.
QCoro::Task<bool> showProcedureFormDialog(QWidget* context, ProcedureFormInputs inputs)
{
    auto* dialog = new ProcedureFormDialog(context, std::move(inputs));
    auto running = runFormDialog(dialog, procedureFormDialogKey, dialog->mayBeStored());
    const FormDialogEnd end = co_await std::move(running);
    co_return end != FormDialogEnd::left;
}

} // namespace oravela

#include "moc_procedure_form_dialog.cpp"
