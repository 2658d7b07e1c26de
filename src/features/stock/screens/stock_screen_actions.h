#pragma once

#include "core/api/retried_write.h"
#include "features/stock/models/stock_report_csv.h"
#include "features/stock/stock_settings.h"

#include <QJsonObject>
#include <QObject>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <optional>
#include <set>

class QWidget;

namespace oravela {

class StockScreenState;
struct StockMovementInputs;

// What the stock page does with its rows and header: the item form, the item view, the cost and sale
// price dialogs and the deletion dialog. Each reloads the page once something changed.
class StockScreenActions : public QObject
{
    Q_OBJECT

public:
    StockScreenActions(QWidget* page, StockScreenState& state);

    bool canCreate() const;
    void openItemForm(bool isKit);
    // A supply opens in the item view, a kit in its own window.
    void openItem(const QJsonObject& item);
    void openKit(const QJsonObject& kit);
    void editCost(const QJsonObject& item);
    void editSalePrice(const QJsonObject& item);
    // The deletion dialog of one item, with its lots; a press while a row's dialog is being opened is ignored.
    void confirmDelete(const QJsonObject& item);
    void showMovementsHistory(const QJsonObject& item);
    // The movement dialog of one item or kit, with its lots; the page reloads once the service took it. A press
    // while one is being opened is ignored.
    void moveItem(const QJsonObject& item, const std::optional<QString>& initialType = std::nullopt,
        const std::optional<QString>& initialLocationId = std::nullopt,
        const std::optional<QString>& initialPhysicalLocationId = std::nullopt);
    // Marks the ticked items as ordered; the mode ends only when the service took it.
    void submitRequested();
    // Asks before taking the "Solicitado" mark off one item; a press while that item's un-marking travels
    // is ignored.
    void unmarkRequested(const QJsonObject& item);
    // The stock settings on `tab`; once closed the reference lists are fetched again with the page.
    void showSettings(StockSettingsTab tab);
    // The stock report's spreadsheet, saved in Downloads; said done only once the file was written.
    void exportCsv(const StockReportExportSelection& selection);
    // The stock report over the page's tab, with the page's reference lists and its three exports.
    void openReport();
    // The report's PDF in the print preview.
    void printReport(const StockReportExportSelection& selection);
    // The report as a JSON document in Downloads.
    void exportJson(const StockReportExportSelection& selection);

private:
    QCoro::Task<> viewItem(QJsonObject item);
    // The page's entry of one item, done once its movement dialog closed (and the page reload began).
    QCoro::Task<> enterStock(QJsonObject item);
    StockMovementInputs movementInputs(const QJsonObject& item, const std::optional<QString>& initialType,
        const std::optional<QString>& initialLocationId, const std::optional<QString>& initialPhysicalLocationId) const;

    QWidget* m_page;
    StockScreenState& m_state;
    // Items whose un-marking is asked or on its way.
    std::set<QString> m_unmarking;
    // The keys of a marking or un-marking whose answer was lost, kept for its retry.
    RetriedWrite<QStringList> m_requestWrites;
    RetriedWrite<QString> m_unmarkWrites;
    // A row's movement or deletion dialog is being opened (its lots fetched) or is open: a press meanwhile
    // would stack a second one.
    bool m_rowDialog = false;
};

} // namespace oravela
