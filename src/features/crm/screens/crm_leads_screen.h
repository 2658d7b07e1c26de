#pragma once

#include "core/screens/route_inputs_receiver.h"

#include <QHash>
#include <QJsonObject>
#include <QPointer>
#include <QWidget>

#include <optional>

class QLabel;
class QListView;
class QPushButton;

namespace oravela {

class AppChipSelect;
class AppIconButton;
class BusySpinner;
class CountBadge;
class CrmLeadListModel;
class CrmLeadRowDelegate;
class CrmLeadsActions;
class CrmLeadsPageState;
class CrmValueRangeFilter;
class FilterBar;
class PageScaffold;
enum class CrmRowPart;

// The CRM's leads ("/crm"): every lead of the clinic as the service filters and sorts them, searched and
// filtered from the filter bar, ticked for bulk actions, each opened in its editor or acted on from its row.
// The lead named by the address opens in the editor once the first list has loaded.
class CrmLeadsScreen : public QWidget, public RouteInputsReceiver
{
    Q_OBJECT

public:
    explicit CrmLeadsScreen(std::optional<QString> leadId, QWidget* parent = nullptr);
    ~CrmLeadsScreen() override;

    CrmLeadsPageState& pageState() const { return *m_state; }
    CrmLeadsActions& actions() const { return *m_actions; }
    QListView* list() const { return m_list; }
    CrmLeadRowDelegate* rowDelegate() const { return m_delegate; }
    void takeRouteState(const RouteState& state) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void build();
    QWidget* buildToolbar();
    AppChipSelect* addChip(const QString& name, const QString& label);
    QWidget* buildBody();
    void buildBulkBar();
    void redraw();
    void refreshBulkBar();
    void rebuildHeader();
    void rebuildEmptyState();
    void refreshFilters();
    void refreshRows();
    void openCrmMenu(AppIconButton* opener);
    void openBulkMenu();
    // Opened `fromKeyboard`, it also holds what the row's painted buttons give (the history, the conversation).
    void openRowMenu(const QJsonObject& lead, const QRect& at, bool fromKeyboard);
    void onRowPart(const QJsonObject& lead, CrmRowPart part, const QRect& rect);
    void openInitialLead();
    bool isNarrow() const;
    bool hasCompactRows() const;

    CrmLeadsPageState* m_state;
    CrmLeadsActions* m_actions;
    std::optional<QString> m_initialLead;
    bool m_firstLoadDone = false;
    PageScaffold* m_scaffold = nullptr;
    FilterBar* m_filterBar = nullptr;
    QHash<QString, AppChipSelect*> m_chips;
    CrmValueRangeFilter* m_range = nullptr;
    QWidget* m_bulkBar = nullptr;
    BusySpinner* m_bulkSpinner = nullptr;
    QLabel* m_bulkCount = nullptr;
    AppIconButton* m_bulkMenu = nullptr;
    QPushButton* m_bulkClear = nullptr;
    QListView* m_list = nullptr;
    CrmLeadListModel* m_model = nullptr;
    CrmLeadRowDelegate* m_delegate = nullptr;
    QString m_shownHeaderKey;
    QPointer<AppIconButton> m_headerRefresh;
    QPointer<CountBadge> m_headerCount;
    QString m_shownEmptyKey;
};

} // namespace oravela
