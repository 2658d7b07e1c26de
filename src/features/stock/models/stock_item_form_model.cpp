/*
 * Turns the form's inputs into starting field texts, checks those texts when saving and builds the
 * JSON bodies to send. The inputs settle the mode once, and the mode together with the kit flag
 * decides which fields are shown, required and sent. A save goes through saveCheck and then
 * payload; a new kit with a quantity also needs kitMovement, which takes the created kit's id, and
 * savedNotice words the outcome. becomeEdit changes the mode but leaves the inputs and the item
 * object as they were, so whatever depends on creating must be built before it.
 */
#include "features/stock/models/stock_item_form_model.h"

#include "core/diagnostics/error_message.h"
#include "core/time/service_instant.h"
#include "core/utils/app_masks.h"
#include "core/utils/money_text.h"
#include "features/stock/stock_item_record.h"
#include "features/stock/stock_money.h"
#include "features/stock/stock_numbers.h"

#include <QJsonArray>

namespace oravela {

namespace {

// Blank text goes out as an explicit null, so a cleared field is still present in the body instead
// of missing from it.
QJsonValue stockFormTextOrNull(const QString& text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(trimmed);
}

// A default QJsonValue is null. An id that is present goes out as it is, without the trimming that
// texts get.
QJsonValue stockFormIdOrNull(const std::optional<QString>& id) { return id ? QJsonValue(*id) : QJsonValue(); }

// The order is the precedence when several inputs are filled: an item to edit wins over a
// duplicate, and a duplicate over initial values. source() follows the same order and must keep
// doing so, or the mode and the starting values would disagree.
StockItemFormMode stockFormModeOf(const StockItemFormInputs& inputs)
{
    if (inputs.item)
        return StockItemFormMode::edit;
    if (inputs.duplicateOf)
        return StockItemFormMode::duplicate;
    if (inputs.initialValues)
        return StockItemFormMode::prefilled;
    return StockItemFormMode::create;
}

} // namespace

std::optional<QString> stockItemRequiredFieldError(
    const QString& category, bool isKit, const QString& name, const QString& unit)
{
    if (name.trimmed().isEmpty())
        return isKit ? QStringLiteral("O nome do kit é obrigatório.")
                     : QStringLiteral("O apelido do item é obrigatório.");
    // A kit may go without a category; payload then sends null for it.
    if (!isKit && category.trimmed().isEmpty())
        return QStringLiteral("A categoria é obrigatória.");
    if (unit.trimmed().isEmpty())
        return QStringLiteral("A unidade é obrigatória.");
    return std::nullopt;
}

// m_itemId is computed from m_item, so m_item must stay declared before it in the class. Only an
// edited item fills m_item: for a duplicate or a prefilled form it is an empty object, and the
// source data is reached through source().
StockItemFormModel::StockItemFormModel(const StockItemFormInputs& inputs)
    : m_inputs(inputs)
    , m_mode(stockFormModeOf(inputs))
    , m_isKit(inputs.isKit || (inputs.item && isStockKit(*inputs.item)))
    , m_item(inputs.item.value_or(QJsonObject()))
    , m_itemId(stockItemId(m_item))
{
    // An invoice product is always an ordinary item.
    if (m_mode == StockItemFormMode::prefilled)
        m_isKit = false;
}

// Once this has run, creating() is false, so payload builds an update body and kitMovement returns
// nothing. m_created remembers that the record is new, which keeps the creation wording in
// savedNotice and the alternate names hidden.
void StockItemFormModel::becomeEdit(const QString& createdId)
{
    m_mode = StockItemFormMode::edit;
    m_itemId = createdId;
    m_created = true;
}

// Reads the inputs, not the mode, so the answer is the same before and after becomeEdit.
QJsonObject StockItemFormModel::source() const
{
    if (m_inputs.item)
        return *m_inputs.item;
    if (m_inputs.duplicateOf)
        return *m_inputs.duplicateOf;
    return m_inputs.initialValues.value_or(QJsonObject());
}

// Initial values are left out on purpose of the lookup, since a prefilled form is never a kit.
std::optional<QString> StockItemFormModel::sourceKitId() const
{
    const QJsonObject kit = m_inputs.item ? *m_inputs.item : m_inputs.duplicateOf.value_or(QJsonObject());
    const QString id = stockItemId(kit);
    return id.isEmpty() ? std::nullopt : std::optional(id);
}

// Judged on the edited item alone; when duplicating, the copied item's own data is not consulted.
bool StockItemFormModel::costsHidden() const { return oravela::costsHidden(m_item); }

bool StockItemFormModel::pricesHidden() const { return oravela::pricesHidden(m_item); }

// payload asks this too, so alternate names are sent only when the form shows them.
bool StockItemFormModel::showAlternateNames() const
{
    return !m_isKit && !m_created && (m_mode == StockItemFormMode::edit || m_mode == StockItemFormMode::prefilled);
}

bool StockItemFormModel::reusable(const StockItemFormValues& values) const
{
    return !m_isKit && values.usageType == u"reusable";
}

QString StockItemFormModel::title() const
{
    switch (m_mode) {
    case StockItemFormMode::edit:
        return m_isKit ? QStringLiteral("Editar kit") : QStringLiteral("Editar item");
    case StockItemFormMode::duplicate:
        return m_isKit ? QStringLiteral("Duplicar kit") : QStringLiteral("Duplicar item");
    // Create and prefilled share the wording of a new record.
    default:
        return m_isKit ? QStringLiteral("Novo kit") : QStringLiteral("Novo item");
    }
}

QString StockItemFormModel::mainButtonLabel() const
{
    return creating() ? QStringLiteral("Cadastrar") : QStringLiteral("Atualizar");
}

StockItemFormValues StockItemFormModel::startingValues() const
{
    const QJsonObject from = source();
    const bool duplicate = m_mode == StockItemFormMode::duplicate;
    StockItemFormValues values;
    values.name = readText(from, u"name") + (duplicate ? QStringLiteral(" (cópia)") : QString());
    values.technicalName = readText(from, u"technical_name");
    for (const QJsonValue& name : from.value(u"alternate_names").toArray())
        values.alternateNames.append(name.toVariant().toString());
    // The SKU and the barcode are not carried over to a duplicate, which starts with both blank.
    values.sku = duplicate ? QString() : readText(from, u"sku");
    values.category = readText(from, u"category");
    values.unit = from.value(u"unit").isString() ? readText(from, u"unit")
                                                 : (m_isKit ? QStringLiteral("kit") : QStringLiteral("un"));
    values.minQuantity = formatStockQuantity(from.value(u"min_quantity"));
    const QJsonValue max = from.value(u"max_quantity");
    // A missing maximum stays blank, which payload sends back as null; a maximum of 0 is a real
    // value and is shown.
    values.maxQuantity = max.isUndefined() || max.isNull() ? QString() : formatStockQuantity(max);
    values.cost = formatStockUnitCostInput(from.value(u"unit_cost"));
    values.salePrice = formatStockUnitCostInput(from.value(u"sale_price"));
    values.supplier = readText(from, u"supplier");
    values.brand = readText(from, u"brand");
    values.notes = readText(from, u"notes");
    values.barcode = duplicate ? QString() : readText(from, u"barcode");
    // A duplicate copies the description of the item but not its stock, so it starts at 0 like a
    // new one.
    const bool freshQuantity = m_mode == StockItemFormMode::create || duplicate;
    values.initialQuantity = freshQuantity ? QStringLiteral("0") : formatStockQuantity(from.value(u"current_quantity"));
    // Lot number and expiry come only from initial values; an edited or duplicated item leaves
    // them blank.
    if (m_inputs.initialValues) {
        values.lotNumber = readText(*m_inputs.initialValues, u"batch_number");
        if (const std::optional<QDate> expiry = parseServiceDate(m_inputs.initialValues->value(u"expiry_date")))
            values.expiry = expiry->toString(QStringLiteral("dd/MM/yyyy"));
    }
    values.locationId = jsonIdAsString(from.value(u"location_id"));
    values.physicalLocationId = jsonIdAsString(from.value(u"physical_location_id"));
    // A duplicate starts as consumable even when the item it copies is reusable.
    values.usageType = m_inputs.item ? readText(*m_inputs.item, u"usage_type", QStringLiteral("consumable"))
                                     : QStringLiteral("consumable");
    // Any value other than the two known ones falls back to consumable, so the field never holds a
    // third.
    if (values.usageType != u"reusable")
        values.usageType = QStringLiteral("consumable");
    return values;
}

QString StockItemFormModel::unitWord(const QString& unit, const JsonList& units) const
{
    return unit.trimmed().isEmpty() ? QStringLiteral("unidade") : stockUnitFullName(units, unit).toLower();
}

std::optional<QString> StockItemFormModel::lotCostNotice() const
{
    // Edited items with at least one lot go on; a count that is missing or unreadable is taken as
    // 0.
    if (creating() || m_created || jsonWholePart(m_item.value(u"lots_count")).value_or(0) <= 0)
        return std::nullopt;
    const std::optional<qint64> effective = stockMicros(m_item.value(u"effective_unit_cost"));
    if (!effective)
        return std::nullopt;
    return QStringLiteral("A lista mostra ") + formatCents(stockMicrosToCents(*effective))
        + QStringLiteral(", que é o custo dos lotes com saldo. Para mudar o que aparece lá, edite o custo do lote em "
                         "Visualizar; este campo só vale quando não há lote com custo.");
}

std::optional<QString> StockItemFormModel::saveCheck(const StockItemFormValues& values, qsizetype components,
    std::optional<qint64> maxKits, std::optional<QDate> expiry) const
{
    if (const auto missing = stockItemRequiredFieldError(values.category, m_isKit, values.name, values.unit))
        return missing;
    if (m_isKit && creating()) {
        // Quantities are in thousandths, while maxKits counts whole kits, hence the factor below:
        // with a limit of 3, typing 3,5 gives 3500, which is above 3000 and is refused. Blank or
        // unreadable text counts as 0 and passes both checks.
        const qint64 initial = stockQuantityFromInput(values.initialQuantity).value_or(0);
        if (initial > 0 && components == 0)
            return QStringLiteral("Escolha os insumos da composição antes de informar a quantidade inicial do kit.");
        // The limit applies only when the kits are assembled from components; another source is
        // not held to it.
        if (values.kitSource == u"assemble" && maxKits && initial > *maxKits * 1000)
            return QStringLiteral("Quantidade inicial não pode passar do que os insumos permitem (máx: %1).")
                .arg(*maxKits);
    }
    // The caller passes the parsed date beside the text, so text without a date means it could not
    // be read. A blank expiry is accepted.
    if (!values.expiry.trimmed().isEmpty() && !expiry)
        return AppMasks::dateError(values.expiry.trimmed())
            .value_or(QStringLiteral("Essa data não existe: confira o dia e o mês."));
    return std::nullopt;
}

QJsonObject StockItemFormModel::payload(
    const StockItemFormValues& values, std::optional<qint64> costMicros, std::optional<QDate> expiry) const
{
    const bool isReusable = reusable(values);
    const bool prefilled = m_mode == StockItemFormMode::prefilled;
    QJsonObject body { { "name", values.name.trimmed() } };
    if (!m_isKit)
        body.insert("technical_name", stockFormTextOrNull(values.technicalName));
    if (showAlternateNames()) {
        QJsonArray names;
        for (const QString& name : values.alternateNames) {
            if (!name.trimmed().isEmpty())
                names.append(name.trimmed());
        }
        body.insert("alternate_names", names);
    }
    body.insert("sku", stockFormTextOrNull(values.sku));
    body.insert("category", stockFormTextOrNull(values.category));
    const QString unit = values.unit.trimmed();
    // Falls back to the same units startingValues uses, so the body never carries an empty unit.
    body.insert("unit", unit.isEmpty() ? (m_isKit ? QStringLiteral("kit") : QStringLiteral("un")) : unit);
    body.insert("min_quantity", stockQuantityValue(stockQuantityFromInput(values.minQuantity).value_or(0)));
    const std::optional<qint64> max = stockQuantityFromInput(values.maxQuantity);
    body.insert("max_quantity", max ? QJsonValue(stockQuantityValue(*max)) : QJsonValue());
    // When prices are hidden the key is left out altogether: a null here would say the item has no
    // price, though the user simply cannot see it.
    if (!pricesHidden()) {
        const std::optional<qint64> price = parseStockUnitCostInput(values.salePrice);
        body.insert("sale_price", price ? QJsonValue(stockMicrosValue(*price)) : QJsonValue());
    }
    if (!m_isKit)
        body.insert("usage_type", values.usageType);
    // For an existing consumable item the cost is not sent at all, whatever the field holds; a
    // hidden cost is left out for the same reason as a hidden price.
    const bool sendsCost = creating() || m_isKit || isReusable;
    if (sendsCost && !costsHidden())
        body.insert("unit_cost", costMicros ? QJsonValue(stockMicrosValue(*costMicros)) : QJsonValue());
    // An ordinary item sends these four only on creation, while a kit sends them on updates too.
    if (creating() || m_isKit) {
        body.insert("location_id", stockFormIdOrNull(values.locationId));
        body.insert("physical_location_id", stockFormIdOrNull(values.physicalLocationId));
        body.insert("barcode", stockFormTextOrNull(values.barcode));
        body.insert("supplier", stockFormTextOrNull(values.supplier));
    }
    if (creating() && !m_isKit)
        body.insert("brand", stockFormTextOrNull(values.brand));
    body.insert("notes", stockFormTextOrNull(values.notes));
    // Quantity and lot fields belong to a creation; an update must not carry them, or it would
    // restate the stock.
    if (!creating())
        return body;
    // These start at 0 whatever was typed. For a kit the typed quantity travels separately,
    // through kitMovement.
    const bool startsEmpty = prefilled || m_isKit || isReusable;
    body.insert("current_quantity",
        startsEmpty ? 0.0 : stockQuantityValue(stockQuantityFromInput(values.initialQuantity).value_or(0)));
    // Lot data accompanies only an ordinary consumable item typed in by hand or duplicated, the
    // same case that sends its initial quantity.
    if (!m_isKit && !isReusable && !prefilled) {
        if (!values.lotNumber.trimmed().isEmpty())
            body.insert("batch_number", values.lotNumber.trimmed());
        if (expiry)
            body.insert("expiry_date", expiry->toString(Qt::ISODate));
    }
    return body;
}

// Must be called while the form is still creating, after the kit has an id. A quantity of 0, blank
// or unreadable yields no movement.
std::optional<QJsonObject> StockItemFormModel::kitMovement(
    const StockItemFormValues& values, const QString& kitId) const
{
    const qint64 initial = stockQuantityFromInput(values.initialQuantity).value_or(0);
    if (!m_isKit || !creating() || initial <= 0)
        return std::nullopt;
    return QJsonObject { { "item_id", kitId }, { "type", "in" }, { "source", values.kitSource },
        { "quantity", stockQuantityValue(initial) }, { "reason", "Quantidade inicial do kit" } };
}

QString StockItemFormModel::savedNotice(const std::exception_ptr& movementFailure) const
{
    // A lost answer may hide a quantity that did enter: entering it again would count it twice.
    if (isOutcomeUnknown(movementFailure))
        return QStringLiteral("Kit cadastrado, mas não foi possível confirmar se a quantidade inicial entrou: a "
                              "resposta do servidor não chegou inteira. Confira o estoque do kit antes de lançá-la.");
    // Comes after the unknown outcome, which is also a non-null failure and would otherwise be
    // reported as a quantity that did not enter.
    if (movementFailure)
        return QStringLiteral("Kit cadastrado, mas a quantidade inicial não entrou: ")
            + messageFromError(movementFailure);
    // m_created keeps the creation wording for a record that was created in this form and then
    // completed as an edit.
    if (creating() || m_created)
        return m_isKit ? QStringLiteral("Kit cadastrado.") : QStringLiteral("Item cadastrado.");
    return m_isKit ? QStringLiteral("Kit atualizado.") : QStringLiteral("Item atualizado.");
}

} // namespace oravela
