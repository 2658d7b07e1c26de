/*
 * Drives the stock picker through its widgets: a row is found through the list's model, a chosen
 * line and its buttons by object names ending in the item's id. waitForStockPicker comes first,
 * because the other functions need a picker that is not null. Clicking a row and stepping a line
 * change the picker, and stockPickerLineQuantity reads what it shows afterwards.
 */
#include "stock_picker_driver.h"

#include "core/widgets/buttons/app_icon_button.h"
#include "features/stock/models/stock_picker_row_model.h"
#include "features/stock/widgets/stock_picker_dialog.h"

#include "wait_for.h"
#include "widget_driver.h"

#include <QLabel>
#include <QListView>
#include <QTest>

namespace oravela::tests {

namespace {

QWidget* stockPickerLine(StockPickerDialog* picker, const QString& itemId)
{
    for (QWidget* line : picker->findChildren<QWidget*>(QStringLiteral("stock-picker-carrinho-") + itemId)) {
        if (line->isVisible())
            return line;
    }
    return nullptr;
}

} // namespace

StockPickerDialog* waitForStockPicker()
{
    StockPickerDialog* picker = nullptr;
    waitUntil([&] { return (picker = visibleDialog<StockPickerDialog>()) != nullptr; });
    return picker;
}

bool clickStockPickerRow(StockPickerDialog* picker, const QString& itemId)
{
    const int row = picker->rows()->rowOfItem(itemId);
    if (row < 0)
        return false;
    const QModelIndex index = picker->rows()->index(row);
    // Scrolled first, because visualRect answers in viewport coordinates and a row out of view has
    // its centre outside the viewport.
    picker->list()->scrollTo(index);
    QTest::mouseClick(picker->list()->viewport(), Qt::LeftButton, {}, picker->list()->visualRect(index).center());
    return true;
}

bool stepStockPickerLine(StockPickerDialog* picker, const QString& itemId, int units)
{
    const QString name
        = (units > 0 ? QStringLiteral("stock-picker-mais-") : QStringLiteral("stock-picker-menos-")) + itemId;
    for (int step = 0; step < std::abs(units); ++step) {
        // Looked up anew for each unit, so a line rebuilt by the last click is still found: -2
        // clicks the `menos` button twice, 0 clicks nothing and answers true.
        AppIconButton* button = nullptr;
        waitUntil([&] {
            for (AppIconButton* candidate : picker->findChildren<AppIconButton*>(name)) {
                if (candidate->isVisible())
                    button = candidate;
            }
            return button != nullptr;
        });
        if (!button)
            return false;
        button->click();
    }
    return true;
}

QString stockPickerLineQuantity(StockPickerDialog* picker, const QString& itemId)
{
    QWidget* line = stockPickerLine(picker, itemId);
    if (!line)
        return {};
    const auto* quantity = line->findChild<QLabel*>(QStringLiteral("stockPickerQuantity"));
    return quantity ? quantity->text() : QString();
}

} // namespace oravela::tests
