#pragma once

#include "core/json/json_read.h"

#include <QList>
#include <QMetaType>
#include <QSet>
#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QWidget;

namespace oravela {

// One chosen stock item with its quantity in thousandths (stock_numbers.h).
struct StockPick
{
    QString itemId;
    qint64 thousandths = 0;

    bool operator==(const StockPick&) const = default;
};

// Chosen items in the order they were ticked.
using StockPickList = QList<StockPick>;

struct StockPickerOptions
{
    // Ticked at the start, with their quantities (a caller editing a whole selection passes it here and
    // replaces it with the answer).
    StockPickList initial {};
    // Items the caller's list already holds: shown ticked and not changeable (a caller adding to a list).
    QSet<QString> lockedIds {};
    // Registers a new stock item and answers the whole reloaded item list, or none when nothing was
    // created. Without it the picker offers no such button.
    std::function<QCoro::Task<std::optional<JsonList>>()> onCreateItem {};
};

// ModalAnswers key of the picker; the answer is QVariant::fromValue(StockPickList).
inline const QString stockPickerDialogKey = QStringLiteral("stock_picker");

// The one dialog through which screens choose stock items (supplies or kits) with quantities. It lists
// `items` as the caller loaded them (it sends no request of its own), sorted by name, with tabs for
// supplies and kits, a category bar, an accent-blind search and the panel of chosen items with one-unit
// steps. "Concluir" answers the chosen items (possibly none); cancelling answers nothing.
QCoro::Task<std::optional<StockPickList>> showStockPickerDialog(
    QWidget* context, JsonList items, QString title, StockPickerOptions options = {});

} // namespace oravela

Q_DECLARE_METATYPE(oravela::StockPick)
