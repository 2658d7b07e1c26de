/*
 * Shows the stock movements of one item in a dialog, by one of two routes chosen from the window's
 * width when it opens. A compact window gets a history view filtered to the item's id, and nothing
 * is fetched here. Otherwise the movements are loaded first, and the dialog is built only once
 * they have arrived, as a table or as a line of text when there are none. Each table column pairs
 * a raw field, used for sorting, with an underscore field, used for display. Both routes run under
 * the same dialog key, and a failed load ends in a notice with no dialog.
 */
#include "features/stock/widgets/stock_movements_dialog.h"

#include "core/api/stock/stock_api.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_breakpoints.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/data/data_table.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/notices/app_notice.h"
#include "features/stock/models/stock_movement_rows.h"
#include "features/stock/stock_item_record.h"
#include "features/stock/stock_movements_history_view.h"
#include "features/stock/stock_numbers.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace oravela {

namespace {

// A person's picture only beside a name: "—" stands alone.
std::optional<QString> stockMovementPerson(const QJsonObject& row, QStringView shown, const QString& photo)
{
    const QString name = row.value(shown).toString();
    // An empty optional means no picture at all. A named person without a photo still returns an
    // optional holding an empty string, which is how the professional column, passing {} as photo,
    // differs from a row with no name.
    if (name.trimmed().isEmpty() || name == u"—")
        return std::nullopt;
    return photo;
}

// Builds a column that displays the field named by shown but sorts by the one named by key, so the
// order follows the underlying value and not its formatted text.
DataColumn stockMovementColumn(const QString& key, const QString& title, const QString& shown)
{
    return DataColumn::text(key, title)
        .readBy([shown](const QJsonObject& row) { return QVariant(row.value(shown).toString()); })
        .sortBy([key](const QJsonObject& row) {
            // The user field is a nested object, so its name is what gets compared. If it is
            // absent, toObject() gives an empty object and the lookup yields an undefined value
            // instead of failing.
            const QJsonValue value = key == u"user" ? row.value(u"user").toObject().value(u"name") : row.value(key);
            // Values that parse as amounts are compared as numbers: as text, "10" would come
            // before "9".
            if (const std::optional<double> number = parseStockAmount(value))
                return QVariant(*number);
            return value.toVariant();
        });
}

QList<DataColumn> stockMovementColumns()
{
    // The type column supplies its own sort reader after the helper's, so that it reads the label
    // on display instead of the raw type.
    return { stockMovementColumn(QStringLiteral("created_at"), QStringLiteral("Data/hora"), QStringLiteral("_at"))
                 .withWidth(140),
        stockMovementColumn(QStringLiteral("type"), QStringLiteral("Tipo"), QStringLiteral("_type"))
            .sortBy([](const QJsonObject& row) { return QVariant(row.value(u"_type").toString()); })
            .withWidth(150)
            .namingRows(),
        stockMovementColumn(QStringLiteral("quantity"), QStringLiteral("Qtd"), QStringLiteral("_quantity"))
            .withWidth(80),
        stockMovementColumn(QStringLiteral("batch_number"), QStringLiteral("Lote"), QStringLiteral("_batch_number")),
        stockMovementColumn(
            QStringLiteral("previous_quantity"), QStringLiteral("Saldo ant."), QStringLiteral("_previous"))
            .withWidth(90),
        stockMovementColumn(QStringLiteral("new_quantity"), QStringLiteral("Saldo atual"), QStringLiteral("_new"))
            .withWidth(90),
        // Free texts of any length: held to 180 px and cut with "…", so the other columns stay in sight.
        stockMovementColumn(QStringLiteral("reason"), QStringLiteral("Motivo"), QStringLiteral("_reason"))
            .withWidth(180),
        stockMovementColumn(QStringLiteral("notes"), QStringLiteral("Observação"), QStringLiteral("_notes"))
            .withWidth(180),
        stockMovementColumn(
            QStringLiteral("patient_name"), QStringLiteral("Paciente"), QStringLiteral("_patient_name")),
        stockMovementColumn(
            QStringLiteral("professional_name"), QStringLiteral("Profissional"), QStringLiteral("_professional_name"))
            .withAvatar([](const QJsonObject& row) { return stockMovementPerson(row, u"_professional_name", {}); }),
        stockMovementColumn(
            QStringLiteral("procedure_name"), QStringLiteral("Procedimento"), QStringLiteral("_procedure_name")),
        stockMovementColumn(QStringLiteral("user"), QStringLiteral("Quem fez"), QStringLiteral("_user"))
            .withAvatar([](const QJsonObject& row) {
                return stockMovementPerson(
                    row, u"_user", row.value(u"user").toObject().value(u"avatar_url").toString());
            }) };
}

} // namespace

StockMovementsDialog::StockMovementsDialog(QWidget* context, const QString& itemName, const JsonList& movements)
    : AppFormDialog(context, QStringLiteral("Histórico — ") + itemName, FormDialogSizing { .requestedWidth = 900 })
{
    setObjectName(QStringLiteral("stockMovementsDialog"));
    // m_table is assigned only in the other branch, when there are movements to list.
    if (movements.isEmpty()) {
        // Centred in the height the table would take, so the dialog keeps its size either way.
        auto* none = new QLabel(QStringLiteral("Nenhuma movimentação registrada"));
        none->setObjectName(QStringLiteral("stockMovementsNone"));
        none->setProperty("textRole", QStringLiteral("muted"));
        none->setAlignment(Qt::AlignCenter);
        none->setFixedHeight(460);
        fields()->addFullWidthField(none);
    } else {
        m_table = new DataTable;
        m_table->setObjectName(QStringLiteral("stockMovementsTable"));
        m_table->setColumns(stockMovementColumns());
        // The columns display underscore keys such as _at and _quantity, so the movements go
        // through stockMovementRows first.
        m_table->setRecords(stockMovementRows(movements));
        m_table->setFixedHeight(460);
        fields()->addFullWidthField(m_table);
    }
    QPushButton* close = makeTextButton(QStringLiteral("Fechar"));
    // Qt makes push buttons in a dialog auto-default, which would let Enter press this one and
    // close the history.
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    setActions({ close });
}

namespace {

// On a narrow window the history view itself (its compact list and filters), for this item only.
AppFormDialog* compactStockHistory(QWidget* context, const QJsonObject& item)
{
    auto* dialog = new AppFormDialog(context, QStringLiteral("Histórico — ") + item.value(u"name").toString(),
        FormDialogSizing { .requestedWidth = 900, .heightFraction = 0.7 });
    dialog->setObjectName(QStringLiteral("stockCompactHistory"));
    // The view receives only the item's id, so the movements loaded for the table are not needed
    // on this route.
    auto* view = new StockMovementsHistoryView({ .itemId = stockItemId(item) });
    view->setMinimumHeight(360);
    dialog->fields()->addFullWidthField(view);
    QPushButton* close = makeTextButton(QStringLiteral("Fechar"));
    QObject::connect(close, &QPushButton::clicked, dialog, &QDialog::reject);
    dialog->setActions({ close });
    return dialog;
}

} // namespace

QCoro::Task<> showStockMovementsHistory(QWidget* context, QJsonObject item)
{
    // The load below suspends this coroutine, and the page may be destroyed meanwhile. QPointer
    // then becomes null, so after the load the code uses page and not context. The item is taken
    // by value, so it stays valid across the suspension.
    QPointer<QWidget> page(context);
    if (AppBreakpoints::isCompact(context)) {
        QCoro::Task<std::optional<QVariant>> shown
            = runAppDialog(compactStockHistory(context, item), QStringLiteral("stock_movements_history"));
        co_await std::move(shown);
        co_return;
    }
    JsonList movements;
    try {
        const auto itemId = stockItemId(item);
        auto awaitedMovements = co_await readProvider(stockApiProvider).getStockMovements(itemId);
        movements = std::move(awaitedMovements);
    } catch (...) {
        // The exception is read inside the handler, where current_exception() still refers to it.
        // If the page is gone, the failure ends quietly, with nowhere to show it.
        if (page)
            AppNotice::show(page, errorNotice(QStringLiteral("Erro ao carregar histórico"), std::current_exception()));
        co_return;
    }
    // A successful load can also outlive the page, and the dialog needs it as its context.
    if (!page)
        co_return;
    const QString name = item.value(u"name").toString();
    const QString dialogKey = QStringLiteral("stock_movements_history");
    co_await runAppDialog(new StockMovementsDialog(page, name, movements), dialogKey);
}

} // namespace oravela

#include "moc_stock_movements_dialog.cpp"
