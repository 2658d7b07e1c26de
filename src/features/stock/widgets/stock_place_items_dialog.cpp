/*
 * Lists the names of the supplies at one place, or a short sentence when there are none, with
 * nothing to choose or edit. The caller passes the items already filtered; showStockPlaceItems
 * opens the dialog and returns without waiting.
 */
#include "features/stock/widgets/stock_place_items_dialog.h"

#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/data/data_card_list.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/dialog_actions.h"
#include "core/widgets/dialogs/dialog_metrics.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

StockPlaceItemsDialog::StockPlaceItemsDialog(QWidget* context, const QString& placeName, JsonList items)
    : AppDialog(dialogParentFor(context))
{
    setObjectName(QStringLiteral("stockPlaceItemsDialog"));
    resize(int(DialogMetrics::dialogWidth(context, 420)), 420);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 16, 24, 16);
    auto* title = new AppDialogTitle(QStringLiteral("Insumos em ") + placeName, this);
    title->setCloseAction([this] { reject(); });
    column->addWidget(title);
    // Decides which widget exists at all: with no items m_list is never created and list() returns
    // null. Either widget is added with stretch 1, which keeps the button row at the bottom.
    if (items.isEmpty()) {
        auto* none = new QLabel(QStringLiteral("Nenhum insumo neste local ainda."), this);
        none->setObjectName(QStringLiteral("stockPlaceItemsNone"));
        none->setProperty("textRole", QStringLiteral("muted"));
        none->setAlignment(Qt::AlignCenter);
        column->addWidget(none, 1);
    } else {
        RecordCardContent content;
        content.icon = [](const QJsonObject&) { return QStringLiteral("inventory_2"); };
        content.title = [](const QJsonObject& item) { return readText(item, u"name"); };
        m_list = new DataCardList(content, this);
        m_list->setObjectName(QStringLiteral("stockPlaceItems"));
        // The cards are for reading only, and no handler is connected to them.
        m_list->setActivatable(false);
        m_list->setRecords(std::move(items));
        column->addWidget(m_list, 1);
    }
    auto* close = makeTextButton(QStringLiteral("Fechar"));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    column->addWidget(new DialogActions({ close }, this));
}

// The items are moved into the dialog, so it does not depend on the caller's list after this
// returns. The task from runAppDialog is not awaited, because the dialog gives no answer.
void showStockPlaceItems(QWidget* context, const QString& placeName, JsonList items)
{
    // Nothing follows its closing.
    runAppDialog(new StockPlaceItemsDialog(context, placeName, std::move(items)), StockPlaceItemsDialog::dialogKey);
}

} // namespace oravela

#include "moc_stock_place_items_dialog.cpp"
