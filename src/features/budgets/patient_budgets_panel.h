#pragma once

#include "core/api/retried_write.h"
#include "core/async/held_keys.h"
#include "core/json/json_read.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <optional>

class QLabel;
class QScrollArea;

namespace oravela {

class AppBadge;
class AppChipSelect;
class AppCreateButton;
class AppIconButton;
class FilterBar;
class PageHeader;

struct PatientBudgetsPanelOptions
{
    // The header's "Novo orçamento" (the empty list offers its own create button either way).
    bool showCreateButton = true;
    // Told whenever the patient's budgets changed after the first load.
    std::function<void()> onChanged = {};
};

// The "Orçamentos" tab of a patient: cards newest first, narrowed by status and a search text. Each card
// offers only what its status permits, so a paid budget cannot be approved again nor a running one deleted.
class PatientBudgetsPanel : public QWidget
{
    Q_OBJECT

public:
    explicit PatientBudgetsPanel(QString patientId, PatientBudgetsPanelOptions options = {}, QWidget* parent = nullptr);

    const JsonList& budgets() const { return m_budgets; }
    bool isLoading() const { return m_loading; }
    bool isBusy() const { return m_busy; }

    // Reloads; budgets already listed stay on screen meanwhile.
    QCoro::Task<> load();
    // A host asks for a new budget; dropped while another action runs.
    void requestCreate();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildHeader();
    void buildFilters();
    void redraw();
    QWidget* buildList();
    QWidget* emptyState();
    bool userSeesMoney() const;
    void clearFilters();
    void setBusy(bool busy);
    // Marks the tab busy, sends the write and reloads; a failure is told under `failureContext`. `attempt`
    // names the press, so pressing it again after a lost answer resends the first key.
    QCoro::Task<> writeAndReload(QString attempt, QString failureContext, std::function<QCoro::Task<>()> write);
    // Tells a failed write; after a lost answer the cards are read again.
    QCoro::Task<> tellWriteFailed(QString attempt, QString failureContext, std::exception_ptr error);
    QCoro::Task<> create();
    QCoro::Task<> sendAcceptanceLink(QJsonObject budget);
    QCoro::Task<> updateStatus(QJsonObject budget, QString status);
    QCoro::Task<> remove(QJsonObject budget);
    QCoro::Task<> showHistory(QJsonObject budget);
    QCoro::Task<> generatePlan(QJsonObject budget);
    QCoro::Task<> receivePayment(QJsonObject budget);
    void view(const QJsonObject& budget);
    void edit(const QJsonObject& budget);
    void notifyChanged();

    QString m_patientId;
    PatientBudgetsPanelOptions m_options;
    JsonList m_budgets;
    bool m_loading = true;
    bool m_busy = false;
    bool m_loadedOnce = false;
    bool m_reloadWhenShown = false;
    // The create dialog is on its way or open.
    bool m_creating = false;
    int m_generation = 0;
    // The card actions' writes: one press again after a lost answer is its retry.
    RetriedWrite<QString> m_writes;
    // A budget's history on its way: a second press opens no second dialog.
    HeldKeys m_historyReads;
    QString m_search;
    std::optional<QString> m_statusFilter;
    PageHeader* m_header = nullptr;
    AppCreateButton* m_newBudget = nullptr;
    AppBadge* m_count = nullptr;
    AppIconButton* m_refresh = nullptr;
    FilterBar* m_filters = nullptr;
    AppChipSelect* m_status = nullptr;
    QScrollArea* m_scroll = nullptr;
};

} // namespace oravela
