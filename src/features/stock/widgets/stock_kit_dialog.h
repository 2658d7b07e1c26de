#pragma once

#include "core/api/retried_write.h"
#include "core/json/json_read.h"
#include "core/state/load_state.h"
#include "core/widgets/dialogs/app_form_dialog.h"

#include <QJsonObject>
#include <QSet>
#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace oravela {

class AppSegmentedBar;

struct StockKitBlock;

// What the stock page hands a kit's window: the kit as listed, the page's items (candidates until the
// window's own list arrived) and what the page does for it; each action is awaited, then the window reloads.
struct StockKitDialogInputs
{
    QJsonObject item;
    JsonList items = {};
    // The item form on the kit as last loaded.
    std::function<QCoro::Task<>(QJsonObject)> onEdit = {};
    std::function<QCoro::Task<>(QJsonObject)> onDuplicate = {};
    // A component item's view and its movement dialog (from where the item is kept).
    std::function<QCoro::Task<>(QJsonObject)> onOpenItem = {};
    std::function<QCoro::Task<>(QJsonObject)> onMoveItem = {};
};

// One kit in detail: its facts, the pending deletion with the decision, its assembled sets with the lot and
// expiry of each component when recorded, the registered composition (changed and trimmed here), the used-up
// sets, and its movements.
class StockKitDialog : public AppFormDialog
{
    Q_OBJECT

public:
    struct Load
    {
        JsonList components;
        QJsonObject item;
        JsonList lots;
        std::optional<JsonList> allItems;
    };

    StockKitDialog(QWidget* context, StockKitDialogInputs inputs);

    const QJsonObject& item() const { return m_item; }
    const JsonList& components() const { return m_components; }
    AppSegmentedBar* tabs() const { return m_tabs; }
    void load();
    // The composition, or the movements (read the first time they are shown).
    void showTab(bool history);
    void editComposition();

private:
    void loaded(LoadState<Load>::Ticket ticket, Load answer);
    void redraw();
    void rightsChanged();
    QWidget* buildHeader();
    QWidget* buildComposition();
    QWidget* buildBlock(const StockKitBlock& block);
    QWidget* buildZeroed(const QList<StockKitBlock>& blocks);
    std::optional<QJsonObject> componentItem(const QString& itemId) const;
    // One of the opener's actions (edit, duplicate, open or adjust a component), then a reload; a press while
    // one runs (its lots still read before its window opens) is ignored.
    void runThenLoad(const std::function<QCoro::Task<>(QJsonObject)>& action, const QJsonObject& record);
    void removeComponent(const QJsonObject& record);
    void editSet(const QJsonObject& lot);
    void decide(bool approve, std::function<void()> failed);

    StockKitDialogInputs m_inputs;
    QJsonObject m_item;
    JsonList m_components;
    JsonList m_lots;
    std::optional<JsonList> m_allItems;
    // Whether the deletion banner was last drawn with its decision buttons.
    bool m_shownMayDecide = false;
    LoadState<Load> m_load;
    bool m_zeroedOpen = false;
    // Components whose removal is asked or on its way: another press waits for that answer.
    QSet<QString> m_removing;
    bool m_acting = false;
    // A decision sent again after its answer was lost keeps its key.
    RetriedWrite<QString> m_decisions;
    AppSegmentedBar* m_tabs = nullptr;
    QStackedWidget* m_pages = nullptr;
    QWidget* m_compositionTab = nullptr;
    QWidget* m_historyTab = nullptr;
    QVBoxLayout* m_header = nullptr;
    QVBoxLayout* m_body = nullptr;
};

// Opens the window; done once it closed.
QCoro::Task<> showStockKitDialog(QWidget* context, StockKitDialogInputs inputs);

} // namespace oravela
