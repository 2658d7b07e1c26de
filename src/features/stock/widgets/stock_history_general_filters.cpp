/*
 * Builds the extra filters for the movement history of the whole stock and hands the choices to a
 * request. The chosen values live in members that the controls' handlers update, and the refill
 * methods write them back into the boxes when the option lists change. A handler stores its value
 * before it emits changed, so a listener that calls applyTo reads the new state. The place list
 * depends on the chosen stock, so a change of stock clears the place and refills that box.
 */
#include "features/stock/widgets/stock_history_general_filters.h"

#include "core/api/stock_register/stock_register_api.h"
#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/navigation/permissions.h"
#include "core/state/provider_scope.h"
#include "core/widgets/select/app_multi_chip_select.h"
#include "core/widgets/select/app_select_field.h"
#include "features/patients/patient_picker_field.h"
#include "features/stock/stock_item_record.h"

#include <QHBoxLayout>
#include <QJsonArray>

namespace oravela {

namespace {

struct StockHistoryLists
{
    JsonList categories;
    JsonList stocks;
    JsonList places;
};

// QCoro tasks start running when they are called, so the three requests are under way before the
// first co_await. A request that fails throws at its co_await, so the caller gets all three lists
// or an exception, not a partial set.
QCoro::Task<StockHistoryLists> fetchStockHistoryLists()
{
    const StockRegisterApi& api = readProvider(stockRegisterApiProvider);
    QCoro::Task<JsonList> categories = api.getStockCategories();
    QCoro::Task<JsonList> stocks = api.getStockLocations();
    QCoro::Task<JsonList> places = api.getStockPhysicalLocations();
    StockHistoryLists lists;
    auto awaitedCategories = co_await std::move(categories);
    lists.categories = std::move(awaitedCategories);
    auto awaitedStocks = co_await std::move(stocks);
    lists.stocks = std::move(awaitedStocks);
    auto awaitedPlaces = co_await std::move(places);
    lists.places = std::move(awaitedPlaces);
    co_return lists;
}

std::optional<QString> chosenText(const QVariant& value)
{
    return value.isNull() || value.toString().isEmpty() ? std::nullopt : std::optional(value.toString());
}

QVariant textValue(const std::optional<QString>& text) { return text ? QVariant(*text) : QVariant(); }

} // namespace

StockHistoryGeneralFilters::StockHistoryGeneralFilters(
    JsonList categories, JsonList stocks, JsonList places, QWidget* parent)
    : QWidget(parent)
    , m_categories(std::move(categories))
    , m_stocks(std::move(stocks))
    , m_places(std::move(places))
{
    setObjectName(QStringLiteral("stockHistoryGeneralFilters"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    m_items = new AppMultiChipSelect(QStringLiteral("Itens"), this);
    m_items->setObjectName(QStringLiteral("stockHistoryItems"));
    connect(m_items, &AppMultiChipSelect::selectionChanged, this, [this](const QVariantList& values) {
        m_itemIds.clear();
        for (const QVariant& value : values)
            m_itemIds.append(value.toString());
        Q_EMIT changed();
    });
    // Read once, at construction: the three manage entries share this answer.
    const bool manages = hasTenantPermission(readProvider(authProvider).user(), QStringLiteral("stock.write"));
    m_categoryBox = new AppSelectField(QStringLiteral("Categoria"), this);
    m_categoryBox->setObjectName(QStringLiteral("stockHistoryCategory"));
    m_categoryBox->setManage(AppSelectManage {
        [this] { manage(StockSettingsTab::categories); }, manages, QStringLiteral("Gerenciar categorias") });
    connect(m_categoryBox, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        // A value equal to the kept one ends here, so putting the same value back into the box
        // cannot cause another changed.
        if (chosenText(value) == m_category)
            return;
        m_category = chosenText(value);
        Q_EMIT changed();
    });
    m_stockBox = new AppSelectField(QStringLiteral("Estoque"), this);
    m_stockBox->setObjectName(QStringLiteral("stockHistoryStock"));
    m_stockBox->setManage(AppSelectManage {
        [this] { manage(StockSettingsTab::locations); }, manages, QStringLiteral("Gerenciar estoques") });
    connect(m_stockBox, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        if (chosenText(value) == m_stockId)
            return;
        // Another stock offers other places.
        m_stockId = chosenText(value);
        // Cleared before refillPlaces, which writes m_placeId into the place box: a report from
        // that box then matches the kept value and stops. So changed goes out once, with stock and
        // place already in agreement.
        m_placeId.reset();
        refillPlaces();
        Q_EMIT changed();
    });
    m_placeBox = new AppSelectField(QStringLiteral("Lugar"), this);
    m_placeBox->setObjectName(QStringLiteral("stockHistoryPlace"));
    m_placeBox->setManage(AppSelectManage {
        [this] { manage(StockSettingsTab::locations); }, manages, QStringLiteral("Gerenciar lugares") });
    connect(m_placeBox, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        if (chosenText(value) == m_placeId)
            return;
        m_placeId = chosenText(value);
        Q_EMIT changed();
    });
    m_patient = new PatientPickerField(QStringLiteral("Paciente"), false, this);
    m_patient->setObjectName(QStringLiteral("stockHistoryPatient"));
    connect(m_patient, &PatientPickerField::patientChanged, this, [this](const std::optional<QJsonObject>& patient) {
        m_patientId = patient ? jsonIdAsString(patient->value(u"id")) : std::nullopt;
        Q_EMIT changed();
    });
    // A braced list in a range-for needs one element type, hence the casts to QWidget*.
    for (QWidget* field : { static_cast<QWidget*>(m_items), static_cast<QWidget*>(m_categoryBox),
             static_cast<QWidget*>(m_stockBox), static_cast<QWidget*>(m_placeBox), static_cast<QWidget*>(m_patient) }) {
        field->setFixedWidth(field == m_items ? 150 : 180);
        row->addWidget(field, 0, Qt::AlignBottom);
    }
    refillOptions();
}

QList<QWidget*> StockHistoryGeneralFilters::controls() const
{
    return { m_items, m_categoryBox, m_stockBox, m_placeBox, m_patient };
}

// New options replace the old ones, then the selection is written back from m_itemIds, so the ids
// chosen before are asked for again under the new list.
void StockHistoryGeneralFilters::setItemOptions(const JsonList& options)
{
    QList<AppSelectOption> items;
    for (const QJsonObject& option : options)
        items.append(labeledValueOption(option.value(u"name").toString(), stockItemId(option)));
    m_items->setOptions(items);
    QVariantList chosen;
    for (const QString& id : m_itemIds)
        chosen.append(id);
    m_items->setSelectedValues(chosen);
}

void StockHistoryGeneralFilters::refillOptions()
{
    // The category is filtered by name, so its label and value are the same text; stocks and
    // places carry their id as the value.
    QList<AppSelectOption> categories { labeledValueOption(QStringLiteral("Todas"), QVariant()) };
    for (const QJsonObject& category : m_categories)
        categories.append(labeledValueOption(category.value(u"name").toString(), category.value(u"name").toString()));
    m_categoryBox->setOptions(categories);
    m_categoryBox->setValue(textValue(m_category));
    QList<AppSelectOption> stocks { labeledValueOption(QStringLiteral("Todos"), QVariant()) };
    for (const QJsonObject& stock : m_stocks)
        stocks.append(labeledValueOption(stock.value(u"name").toString(), stockItemId(stock)));
    m_stockBox->setOptions(stocks);
    m_stockBox->setValue(textValue(m_stockId));
    refillPlaces();
}

void StockHistoryGeneralFilters::refillPlaces()
{
    // Places of no stock go with every stock.
    QList<AppSelectOption> places { labeledValueOption(QStringLiteral("Todos"), QVariant()) };
    // With stock 3 chosen, a place whose location_id is 3 or missing is listed and one with
    // location_id 5 is left out. With no stock chosen every place is listed.
    for (const QJsonObject& place : m_places) {
        const std::optional<QString> owner = jsonIdAsString(place.value(u"location_id"));
        if (!m_stockId || !owner || owner->isEmpty() || owner == m_stockId)
            places.append(labeledValueOption(place.value(u"name").toString(), stockItemId(place)));
    }
    m_placeBox->setOptions(places);
    m_placeBox->setValue(textValue(m_placeId));
}

// Overwrites all five fields, so a filter that is off also clears what the caller had there.
void StockHistoryGeneralFilters::applyTo(StockMovementFilter& filter) const
{
    filter.itemIds = m_itemIds;
    filter.category = m_category;
    filter.locationId = m_stockId;
    filter.physicalLocationId = m_placeId;
    filter.patientId = m_patientId;
}

// Adds just the filters that are set and leaves other keys alone. Items 4 and 9 with stock 2 give
// item_ids [“4”, “9”] and location_id “2”, with no key for category, place or patient.
void StockHistoryGeneralFilters::applyTo(QJsonObject& query) const
{
    if (!m_itemIds.isEmpty())
        query.insert("item_ids", QJsonArray::fromStringList(m_itemIds));
    const std::pair<const char*, std::optional<QString>> texts[] { { "category", m_category },
        { "location_id", m_stockId }, { "physical_location_id", m_placeId }, { "patient_id", m_patientId } };
    for (const auto& [key, value] : texts) {
        if (value)
            query.insert(QLatin1String(key), *value);
    }
}

void StockHistoryGeneralFilters::manage(StockSettingsTab tab)
{
    // The chosen filters stay and nothing reloads; a failed read keeps the lists shown.
    whileAlive(this, showStockSettingsDialog(this, tab), [this] {
        // The callback takes no answer from the dialog, so the lists are read again whether or not
        // anything was changed there.
        whileAlive(
            this, fetchStockHistoryLists(),
            [this](StockHistoryLists lists) {
                m_categories = std::move(lists.categories);
                m_stocks = std::move(lists.stocks);
                m_places = std::move(lists.places);
                refillOptions();
            },
            [](const std::exception_ptr&) {});
    });
}

} // namespace oravela

#include "moc_stock_history_general_filters.cpp"
