#pragma once

#include "core/api/retried_write.h"

#include <QDate>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace oravela {

// One invoice line under review in the AI invoice import. The quantity is in invoice units (a box), the
// cost per invoice unit, and the factor says how many stock units one invoice unit holds. The texts are
// what the line's fields hold; the derived values below read them.
struct StockAiImportLine
{
    int key = 0; // identity of the line while the list changes (answers of a wait find their line by it)
    QString readName;
    QString readBarcode;
    QString itemId;
    QString itemName;
    QString itemUnit;
    QString locationId;
    QString matchConfidence = QStringLiteral("none");
    QString quantityText = QStringLiteral("1");
    QString unitCostText;
    QString unitsPerPurchaseText = QStringLiteral("1");
    QString batchText;
    QString itemSearchText;
    std::optional<QDate> expiry;
    bool recognized = false;
    bool similarMatch = false;
    bool confirmed = true;
    bool costReconciled = false;
    std::optional<qint64> printedUnitCostMicros;
    std::optional<qint64> grossUnitCostMicros;
    qint64 readTotalMicros = 0;
    bool learnName = false;
    std::optional<QJsonObject> existingLot;
    QString scannedItemId;
    QString scannedBatch;
    std::optional<bool> updateCostOnly;
    // Sent to the stock: the line is locked and a later approval leaves it out.
    bool posted = false;
    // The keys of the line's write: an approval again after a lost answer sends the line under the same key.
    RetriedWrite<QJsonObject> writes;

    // The quantity in thousandths of an invoice unit; 0 when the text is no quantity.
    qint64 quantityThousandths() const;
    // Stock units per invoice unit, in thousandths; 0 when unreadable.
    qint64 factorThousandths() const;
    // The quantity in thousandths of a stock unit, rounded half away from zero.
    qint64 stockQuantityThousandths() const;
    // The typed cost per invoice unit in micro-reais; none when empty or no amount.
    std::optional<qint64> unitCostMicros() const;
    // The cost per stock unit in micro-reais; none without a cost or a factor above zero.
    std::optional<qint64> stockUnitCostMicros() const;
    // Typed cost times quantity, in micro-reais (0 without a cost).
    qint64 lineTotalMicros() const;
    bool factorIsOne() const;
    // The stock quantity with the item's unit ("24 un").
    QString stockQuantityLabel() const;
    // How invoice units become stock units; none when the factor is one.
    std::optional<QString> conversionNote() const;
    // The cost per stock unit with 2 to 6 decimals ("2,50", "3,333333"); "0,00" without one.
    QString stockUnitCostLabel() const;
    // The item's unit, "un" when blank.
    QString unitOrDefault() const;

    bool hitsExistingLot() const;
    bool lotDecided() const;
    bool toValidate() const { return similarMatch && !confirmed; }
    bool ready() const;
    // The name a failure or a table row shows.
    QString shownName() const;
};

// `numerator / denominator` rounded half away from zero (denominator above zero).
qint64 stockDivideRounded(qint64 numerator, qint64 denominator);

// The factor a line starts with for an item: its `last_units_per_purchase` when above zero, else "1".
QString savedPurchaseFactor(const QJsonObject& item);

// Whether an item already answers to `name` (its name, technical name or an alternate name, ignoring case
// and blanks around); an empty name is always known.
bool stockItemKnowsName(const QJsonObject& item, const QString& name);

} // namespace oravela
