#pragma once

#include "features/stock/stock_item_form.h"

#include <QDate>
#include <QStringList>

#include <exception>
#include <optional>

namespace oravela {

enum class StockItemFormMode { create, duplicate, prefilled, edit };

// What the form's fields hold, as typed.
struct StockItemFormValues
{
    QString name;
    QString technicalName;
    QStringList alternateNames;
    QString sku;
    QString category;
    QString unit;
    QString minQuantity;
    QString maxQuantity;
    QString cost;
    QString salePrice;
    QString supplier;
    QString brand;
    QString notes;
    QString barcode;
    QString initialQuantity;
    QString lotNumber;
    QString expiry;
    std::optional<QString> locationId;
    std::optional<QString> physicalLocationId;
    QString usageType = QStringLiteral("consumable");
    QString kitSource = QStringLiteral("assemble");

    bool operator==(const StockItemFormValues&) const = default;
};

// The first missing required text, as a message; none when the name, the category (items only) and the
// unit are there.
std::optional<QString> stockItemRequiredFieldError(
    const QString& category, bool isKit, const QString& name, const QString& unit);

// The stock item form's rules without widgets: which mode it is in, what it starts with, what it shows,
// what a save checks and what it sends.
class StockItemFormModel
{
public:
    explicit StockItemFormModel(const StockItemFormInputs& inputs);

    StockItemFormMode mode() const { return m_mode; }
    bool isKit() const { return m_isKit; }
    bool creating() const { return m_mode != StockItemFormMode::edit; }
    // After a creation whose later step failed, the form goes on with the created item.
    void becomeEdit(const QString& createdId);
    const QString& itemId() const { return m_itemId; }
    const QJsonObject& item() const { return m_item; }
    // The kit whose composition the form starts from (the edited or the duplicated one).
    std::optional<QString> sourceKitId() const;
    bool costsHidden() const;
    bool pricesHidden() const;
    bool showAlternateNames() const;
    bool reusable(const StockItemFormValues& values) const;

    QString title() const;
    QString mainButtonLabel() const;
    StockItemFormValues startingValues() const;
    // "caixa" for "cx" when the units name it; "unidade" for a blank unit.
    QString unitWord(const QString& unit, const JsonList& units) const;
    // The lot cost notice of an edited item whose lots carry a cost; none otherwise.
    std::optional<QString> lotCostNotice() const;

    // The checks a save makes after the field validators, in order; the message of the first that fails.
    // `components` is how many components the kit has, `maxKits` how many the stock allows (none: no limit).
    std::optional<QString> saveCheck(const StockItemFormValues& values, qsizetype components,
        std::optional<qint64> maxKits, std::optional<QDate> expiry) const;
    // The item as sent. `costMicros` is the cost in micro-reais (none: no cost).
    QJsonObject payload(
        const StockItemFormValues& values, std::optional<qint64> costMicros, std::optional<QDate> expiry) const;
    // The movement that enters a new kit's initial quantity; none when there is none to enter.
    std::optional<QJsonObject> kitMovement(const StockItemFormValues& values, const QString& kitId) const;
    // The notice of a successful save; `movementFailure`: what came of a new kit's initial quantity, null once it
    // entered.
    QString savedNotice(const std::exception_ptr& movementFailure) const;

private:
    QJsonObject source() const;

    StockItemFormInputs m_inputs;
    StockItemFormMode m_mode;
    bool m_isKit;
    QJsonObject m_item;
    QString m_itemId;
    bool m_created = false;
};

} // namespace oravela
