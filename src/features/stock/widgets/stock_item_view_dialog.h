#pragma once

#include "core/api/retried_write.h"
#include "core/json/json_read.h"
#include "core/state/load_state.h"
#include "core/widgets/dialogs/app_form_dialog.h"

#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QStackedWidget;
class QVBoxLayout;

namespace oravela {

class AppSegmentedBar;
class DataTable;
class DividerLine;
class StockLotsSection;

// The item and its lots as the last load brought them.
struct StockItemWithLots
{
    QJsonObject item;
    JsonList lots;
};

// One stock item in detail: its facts, the pending deletion with the decision, the quantity and cost
// figures, and its lots with stock (the default lot marked and changeable, frozen lots said).
class StockItemViewDialog : public AppFormDialog
{
    Q_OBJECT

public:
    // `onEdit` opens the item form with the record given (the newest one the view holds) and answers
    // whether it was saved.
    // The stocks and places are those the movement dialog offers ("Registrar entrada", a lot's movement).
    StockItemViewDialog(QWidget* context, QJsonObject item, JsonList units,
        std::function<QCoro::Task<bool>(QJsonObject)> onEdit, JsonList locations = {}, JsonList physicalLocations = {});

    const QJsonObject& item() const { return m_item; }
    // "Registrar entrada" through the opener (its movement with the opener's notices), given the newest record
    // the view holds; without one the view records the entry itself.
    void setOnNewEntry(std::function<QCoro::Task<>(QJsonObject)> onNewEntry) { m_onNewEntry = std::move(onNewEntry); }
    // The wide table of the lots with stock; none without such lots.
    DataTable* lotsTable() const;
    StockLotsSection* lotsSection() const { return m_lots; }
    void load();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void loaded(LoadState<StockItemWithLots>::Ticket ticket, StockItemWithLots answer);
    void redraw();
    // While a load runs on a view without lots: only the spinner is shown.
    bool showsSpinner() const;
    // The "Informações" tab, or "Histórico" (its movements fetched when first shown).
    void showTab(bool history);
    void rightsChanged();
    QWidget* buildHeader();
    QWidget* buildNoLots();
    QWidget* buildMetrics();
    void edit();
    // The opener's entry, then a reload; a press while one runs (its lots still read) is ignored.
    void newEntry();
    void makeDefault(const QJsonObject& lot);
    void decide(bool approve, std::function<void()> failed);
    void showOldLots();
    // The movement dialog on `lot` (none: the item), answered by a movement of the service.
    void moveLot(std::optional<QJsonObject> lot, std::optional<QString> type);
    void editLot(const QJsonObject& lot);

    QJsonObject m_item;
    JsonList m_units;
    std::function<QCoro::Task<bool>(QJsonObject)> m_onEdit;
    std::function<QCoro::Task<>(QJsonObject)> m_onNewEntry;
    bool m_entering = false;
    // A default lot being set: a second press meanwhile sends nothing.
    bool m_settingDefault = false;
    JsonList m_locations;
    JsonList m_physicalLocations;
    // Whether the deletion banner was last drawn with its decision buttons.
    bool m_shownMayDecide = false;
    // A decision sent again after its answer was lost keeps its key.
    RetriedWrite<QString> m_decisions;
    LoadState<StockItemWithLots> m_load;
    // The header and the banner, above the tabs.
    QVBoxLayout* m_top = nullptr;
    DividerLine* m_divider = nullptr;
    AppSegmentedBar* m_tabs = nullptr;
    QStackedWidget* m_pages = nullptr;
    QWidget* m_content = nullptr;
    QVBoxLayout* m_column = nullptr;
    QWidget* m_history = nullptr;
    // The suppliers fact: its label opens the suppliers as its link does.
    QPointer<QLabel> m_suppliersLabel;
    QPointer<QPushButton> m_suppliersLink;
    StockLotsSection* m_lots = nullptr;
};

// Opens the view; done once it closed.
QCoro::Task<> showStockItemView(QWidget* context, QJsonObject item, JsonList units,
    std::function<QCoro::Task<bool>(QJsonObject)> onEdit, JsonList locations = {}, JsonList physicalLocations = {},
    std::function<QCoro::Task<>(QJsonObject)> onNewEntry = {});

} // namespace oravela
