#pragma once

#include "core/json/json_read.h"
#include "core/state/load_state.h"
#include "features/revenue/models/treatment_plans_overview_rules.h"

#include <QHash>
#include <QSet>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <map>
#include <memory>

class QListView;
class QStackedWidget;

namespace oravela {

class EmptyState;
class FilterBar;
template <typename T> class LatestValueWriter;
class PageHeader;
class PlanOverviewListModel;

// The financial page's plans overview: the clinic's approved follow-up plans ("approved", with paid and
// overdue instalments and how much was done) or its plan budgets not yet approved ("budget", with their
// commercial stage changed in place), searched and filtered, each opening its activity summary and
// instalments, and the list on screen saved as a spreadsheet.
class TreatmentPlansOverviewSection : public QWidget
{
    Q_OBJECT

public:
    TreatmentPlansOverviewSection(QString mode, std::function<void()> onOpenSchedule, QWidget* parent = nullptr);
    ~TreatmentPlansOverviewSection() override;

    // The other mode empties the list, clears the filters but the search, and loads again.
    void setMode(const QString& mode);
    QString mode() const { return m_mode; }
    void load();
    const LoadState<JsonList>& state() const { return m_plans; }
    JsonList filtered() const;
    const PlanOverviewFilters& filters() const { return m_filters; }
    PageHeader* header() const { return m_header; }
    FilterBar* filterBar() const { return m_filterBar; }
    QListView* list() const { return m_list; }
    // Opens a plan's summary, as a click on its tile does.
    void openPlan(const QJsonObject& plan);
    void changeStage(const QJsonObject& plan, const QString& stage);
    void exportCsv();

Q_SIGNALS:
    // A plan's summary started or ended loading.
    void detailChanged(const QString& planId);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool budgets() const { return m_mode == u"budget"; }
    void buildFilters();
    void resetFilters();
    void redraw();
    void redrawHeader(const JsonList& shown);
    void showStageMenu(const QJsonObject& plan, const QPoint& at);
    QCoro::Task<JsonList> readPlans(QString mode);
    void keepNewerStages(JsonList& plans, const std::map<QString, quint64>& choicesAtStart);
    LatestValueWriter<QJsonValue>& stageWriter(const QString& planId, const QJsonValue& held);
    void showStage(const QString& planId, const QJsonValue& stage);
    QCoro::Task<> loadDetail(QString planId);
    QCoro::Task<> showInstallments(QJsonObject plan);

    QString m_mode;
    std::function<void()> m_onOpenSchedule;
    LoadState<JsonList> m_plans;
    PlanOverviewFilters m_filters;
    QHash<QString, QJsonObject> m_details;
    QSet<QString> m_detailsLoading;
    // One per plan, kept while the section lives: a write in flight holds on to its writer.
    std::map<QString, std::unique_ptr<LatestValueWriter<QJsonValue>>> m_stageWriters;
    PageHeader* m_header = nullptr;
    FilterBar* m_filterBar = nullptr;
    QWidget* m_filterHolder = nullptr;
    QStackedWidget* m_body = nullptr;
    EmptyState* m_error = nullptr;
    EmptyState* m_empty = nullptr;
    QListView* m_list = nullptr;
    PlanOverviewListModel* m_model = nullptr;
    // Back from the plan editor, the list is read again.
    bool m_reloadOnShow = false;
};

} // namespace oravela
