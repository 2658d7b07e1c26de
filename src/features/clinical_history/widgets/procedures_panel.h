#pragma once

#include "core/widgets/data/record_action.h"
#include "features/clinical_history/models/procedure_catalog.h"
#include "features/clinical_history/models/procedure_rows.h"
#include "features/clinical_history/widgets/lazy_record_model.h"
#include "features/clinical_history/widgets/record_tab_filters.h"
#include "features/medical_records/medical_record_slots.h"

#include <QHash>
#include <QSet>
#include <QWidget>

#include <optional>

class QLabel;
class QKeyEvent;
class QListView;

namespace oravela {

class EmptyState;

class ProcedureCatalogSource;
class ProcedureRowDelegate;

class AppChipSelect;
class ClinicClock;
class FilterBar;
class PageHeader;
class PeriodFilter;

// The "Procedimentos" tab: the patient's executed procedures, one row per appointment, with the state of
// the execution guide's signature, filters, and the correction of a record's dose and supplies.
class ProceduresPanel : public QWidget
{
    Q_OBJECT

public:
    ProceduresPanel(MedicalRecordPanelContext record, QWidget* parent = nullptr);
    ~ProceduresPanel() override;

    const JsonList& shownRows() const { return m_shown; }
    const ProcedureFilter& filter() const { return m_filter; }
    // The user's saved defaults were asked for and have not answered yet.
    bool awaitsSavedDefaults() const { return m_savedDefaults.isPending(); }
    PageHeader* header() const { return m_header; }
    QListView* list() const { return m_list; }
    ProcedureRowDelegate* rowDelegate() const { return m_rows; }
    LazyRecordModel* rowModel() const { return m_model; }
    // The row whose title starts so, as drawn.
    std::optional<int> rowOfTitle(const QString& titleStart) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildFilters();
    void refresh();
    void refreshList();
    void refreshCategories();
    void refreshPerformers(bool now);
    void catalogChanged();
    const ProcedureCatalog& catalog() const;
    QJsonObject rowOf(const QJsonObject& entry, const std::optional<QDateTime>& at) const;
    static QList<RecordAction> rowActions();
    void runRowAction(const QJsonObject& row, const QString& key);
    void scrollToOpenedAppointment();
    bool placeOpenedRow();
    bool keyOnCurrentRow(const QKeyEvent& press);
    void resendGuide(const QString& appointment);
    void loadSignatures();
    void openViewer(const QJsonObject& entry);
    void correct(const QJsonObject& entry);
    void deleteRecord(const QJsonObject& entry);
    void clearFilters();
    void applySavedDefaults();

    MedicalRecordPanelContext m_record;
    const ClinicClock& m_clock;
    ProcedureFilter m_filter;
    ProcedureCatalogSource* m_catalogSource = nullptr;
    JsonList m_shown;
    JsonList m_drawnRecords;
    // The drawn records ranked (one row per appointment, newest first), before the filters.
    ProcedureRanking m_ranking;
    QHash<QString, QJsonObject> m_signatures;
    PageHeader* m_header;
    FilterBar* m_filterBar;
    AppChipSelect* m_categories = nullptr;
    AppChipSelect* m_subcategories = nullptr;
    AppChipSelect* m_procedures = nullptr;
    AppChipSelect* m_performers = nullptr;
    PeriodFilter* m_period = nullptr;
    LazyRecordModel* m_model = nullptr;
    QListView* m_list = nullptr;
    ProcedureRowDelegate* m_rows = nullptr;
    EmptyState* m_empty = nullptr;
    EmptyState* m_noMatch = nullptr;
    QSet<QString> m_resending;
    bool m_scrolledToOpened = false;
    // The performer picker's options are still to be read from the ranking.
    bool m_performersPending = false;
    // Where the opened row was scrolled to, while the user has not scrolled since: a later layout at another
    // width moves the row, so it is placed again.
    std::optional<int> m_openedScroll;
    SavedRecordFilters m_savedDefaults { QStringLiteral("procedimentos") };
};

} // namespace oravela
