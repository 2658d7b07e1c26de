#pragma once

#include "core/json/json_read.h"
#include "core/state/load_state.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>
#include <utility>

namespace oravela {

class AppBadge;
class AppChipSelect;
class AppCreateButton;
class AppIconButton;
class AppSegmentedBar;
class DataCardList;
class EmptyState;
class FilterBar;
class PageHeader;
class PageScaffold;
struct RecordCardContent;

// "Planos de Tratamento" ("/planos/lista"): every plan of the clinic, or its templates, searched here and
// narrowed by patient and status on the service's side; a row leads into its plan or template.
class TreatmentPlansScreen : public QWidget
{
    Q_OBJECT

public:
    explicit TreatmentPlansScreen(std::optional<QString> initialStatus, QWidget* parent = nullptr);

    const LoadState<JsonList>& state() const { return m_state; }
    bool templatesMode() const { return m_templates; }
    JsonList shownRows() const;
    // The patients the picker offers, gathered from the plans when first asked for.
    const JsonList& patients() const;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void switchMode(bool templates);
    void setPatientFilter(const std::optional<QString>& patientId);
    void setStatusFilter(const std::optional<QString>& status);
    void setSearch(const QString& text);
    void clearFilters();
    void load();
    void openPlan(const QJsonObject& plan);

private:
    QCoro::Task<JsonList> plansRequest();
    void showPlans(QCoro::Task<JsonList> plans);
    void buildHeader();
    QString createLocation() const;
    void rebuildFilters();
    JsonList matchingRows() const;
    void redraw();
    void refreshPatientChip();
    bool hasActiveFilters() const;
    void showEmptyState();
    EmptyState* buildEmptyState();
    DataCardList* addCardList(RecordCardContent content, const QString& name);
    DataCardList* planCards();
    DataCardList* templateCards();

    LoadState<JsonList> m_state;
    mutable JsonList m_patients;
    // The plans whose patients are still to be gathered: the picker sits in the filter card, which opens on
    // demand.
    mutable std::optional<JsonList> m_patientsFrom;
    bool m_templates = false;
    std::optional<QString> m_patientId;
    std::optional<QString> m_status;
    QString m_search;
    // What the empty state was made for: whether filters were on, and whether the templates were shown.
    std::optional<std::pair<bool, bool>> m_emptyFor;
    std::optional<bool> m_modeShown;
    PageScaffold* m_scaffold = nullptr;
    PageHeader* m_header = nullptr;
    AppBadge* m_count = nullptr;
    AppSegmentedBar* m_mode = nullptr;
    AppCreateButton* m_create = nullptr;
    AppIconButton* m_refresh = nullptr;
    FilterBar* m_filters = nullptr;
    AppChipSelect* m_patientChip = nullptr;
    AppChipSelect* m_statusChip = nullptr;
    QWidget* m_body = nullptr;
    DataCardList* m_plans = nullptr;
    DataCardList* m_templateCards = nullptr;
};

} // namespace oravela
