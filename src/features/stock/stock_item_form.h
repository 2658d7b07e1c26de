#pragma once

#include "core/json/json_read.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QWidget;

namespace oravela {

// What the stock item form opens with. Without `item`, `duplicateOf` or `initialValues` it registers a new
// item (or kit, with `isKit`).
struct StockItemFormInputs
{
    // The item or kit to edit.
    std::optional<QJsonObject> item {};
    bool isKit = false;
    // The choices of the selects: stocks (`id`, `name`), places inside them, categories (`name`), units
    // (`abbreviation`, `name`).
    JsonList locations {};
    JsonList physicalLocations {};
    JsonList categories {};
    JsonList units {};
    // A product read from an invoice (technical name, alternate names, quantity, lot, expiry, cost,
    // barcode, stock, supplier): a new item starting from these values, never a kit.
    std::optional<QJsonObject> initialValues {};
    // The record a new item or kit copies (a kit is copied with `isKit` too).
    std::optional<QJsonObject> duplicateOf {};
    // Editing only: the chips "Movimentar" ("move"), "Mover entre estoques" ("transfer"), "Histórico"
    // ("history") and "Lotes" ("lots") close the form and hand their key here.
    std::function<void(const QString& key)> onQuickAction {};
    // The keys of those chips the host leads somewhere; the others are not shown.
    QStringList quickActions {};
    // Told once, as soon as the service created the item, with its record (also when a later step fails).
    std::function<void(const QJsonObject& created)> onCreated {};
};

// ModalAnswers key of the form; the answer is a bool (saved).
inline const QString stockItemFormDialogKey = QStringLiteral("stock_item_form");

// Creates, edits or duplicates a stock item or kit (with its composition). True once the service saved it, or
// holds part of it or may (an item created before a later step failed, a lost answer), so the caller reads again;
// false when the form was left without saving. A failed save keeps the form open with what was typed.
QCoro::Task<bool> showStockItemFormDialog(QWidget* context, StockItemFormInputs inputs);

// The form for a product read from an invoice: answers the created item's record, which also carries what
// the invoice import enters later ("_nf_quantity", "_nf_batch", "_nf_expiry" as yyyy-MM-dd or null), or
// none when nothing was created.
QCoro::Task<std::optional<QJsonObject>> showPrefilledStockItemForm(QWidget* context, JsonList categories,
    JsonList locations, JsonList physicalLocations, QJsonObject initialValues, JsonList units);

} // namespace oravela
