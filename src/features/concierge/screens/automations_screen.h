#pragma once

#include "core/api/retried_write.h"
#include "core/state/load_state.h"
#include "features/concierge/models/automation_page_rules.h"

#include <QJsonObject>
#include <QPointer>
#include <QSet>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

class QGridLayout;
class QLabel;
class QPushButton;

namespace oravela {

class AppChipSelect;
class BusySpinner;
class AppIconButton;
class AppSegmentedBar;
class DataCardList;
class EmptyState;
class ErrorState;
class FilterBar;
class PageScaffold;
class WhatsAppStatusBanner;
struct AutomationFilter;

// "/automacoes": the patient-message automations. The flow cards under the WhatsApp banner, then the
// running items or the history, filtered and paged. Flow, rule, link and item changes reload the page.
class AutomationsScreen : public QWidget
{
    Q_OBJECT

public:
    // `scope` "history" opens the history, anything else the running list; `patientId` filters the list.
    AutomationsScreen(const QString& patientId, const QString& scope, QWidget* parent = nullptr);
    ~AutomationsScreen() override;

    void load();
    void loadItems(bool append = false);
    void setScope(const QString& scope);
    void filterByFlow(const QString& flow);
    void clearFilters();
    bool hasActiveFilters() const;

    QString scope() const { return m_scope; }
    const AutomationRows& rows() const { return m_rows; }
    DataCardList* list() const { return m_list; }
    bool isBusy() const { return m_busy; }
    // Whether an item's actions wait for its action's answer or for the rows read after it.
    bool isItemBusy(const QString& id) const { return m_busyItems.contains(id); }

Q_SIGNALS:
    void navigationRequested(const QString& location);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildHeader();
    QWidget* buildBody();
    QWidget* buildListHeader();
    QWidget* buildFilters();
    QWidget* buildList();
    AppChipSelect* chip(const QString& label, const QString& key);
    AutomationFilter filter() const;
    // The overview and the first page of items shown as they come; a page of items asked for (the next one after
    // the rows held when appending) and shown as it comes.
    void showLoad(QCoro::Task<QJsonObject> overview, QCoro::Task<ObjectWithRecords> items);
    QCoro::Task<ObjectWithRecords> itemsRequest(bool append) const;
    void showItems(QCoro::Task<ObjectWithRecords> items, bool append);
    void overviewLoaded(std::exception_ptr error);
    void itemsLoaded(std::exception_ptr error, bool append);
    void redraw();
    void rebuildPanel();
    void placeCards();
    void showList();
    void showEmptyState(bool shown);
    void toggleFlow(const QString& flow, bool enabled);
    void toggleRule(const QString& ruleId, bool active);
    void editReviewLink(const QString& current);
    void showCoverage();
    void act(const QJsonObject& item, const QString& action);
    void runAction(const QString& id, const QString& action);
    void changed(QCoro::Task<> change, QString attempt, QString done, QString failed);
    bool may(const QString& permission) const;

    LoadState<QJsonObject> m_overview;
    LoadState<ObjectWithRecords> m_items;
    AutomationRows m_rows;
    QString m_scope;
    std::optional<QString> m_module;
    std::optional<QString> m_flow;
    std::optional<QString> m_status;
    std::optional<QString> m_patientId;
    QString m_search;
    bool m_loadingMore = false;
    bool m_rowsChanged = false;
    QString m_error;
    QSet<QString> m_busyItems;
    QSet<QString> m_busyUntilReload;
    bool m_busy = false;
    // A switch or an item's action sent again after a lost answer goes under its first key.
    RetriedWrite<QString> m_changeWrites;
    RetriedWrite<QString> m_actionWrites;
    // Whether the cards shown were built while a change ran.
    bool m_cardsLocked = false;
    // The card control the keyboard was on when a change rebuilt the cards: it gets the focus back once the
    // cards built again let it.
    QString m_focusedControl;

    PageScaffold* m_scaffold;
    AppIconButton* m_refresh = nullptr;
    QWidget* m_panel = nullptr;
    WhatsAppStatusBanner* m_banner = nullptr;
    QWidget* m_cards = nullptr;
    QGridLayout* m_grid = nullptr;
    int m_columns = 0;
    QLabel* m_listTitle = nullptr;
    AppSegmentedBar* m_segments = nullptr;
    FilterBar* m_filterBar = nullptr;
    AppChipSelect* m_moduleChip = nullptr;
    AppChipSelect* m_flowChip = nullptr;
    AppChipSelect* m_statusChip = nullptr;
    ErrorState* m_listError = nullptr;
    QLabel* m_counter = nullptr;
    DataCardList* m_list = nullptr;
    BusySpinner* m_moreSpinner = nullptr;
    QPushButton* m_more = nullptr;
    QWidget* m_emptySlot = nullptr;
    QPointer<EmptyState> m_empty;
};

} // namespace oravela
