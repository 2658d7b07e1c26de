#pragma once

#include "features/clinical_history/models/history_filter.h"
#include "features/clinical_history/models/procedure_catalog.h"
#include "features/clinical_history/widgets/record_entry_actions.h"
#include "features/clinical_history/widgets/record_tab_filters.h"
#include "features/clinical_history/widgets/record_view_dialog.h"
#include "features/medical_records/medical_record_slots.h"
#include "features/medical_records/medical_record_state.h"

#include <QPointer>
#include <QWidget>

#include <exception>
#include <functional>

class QLabel;
class QPushButton;
class QTimer;

namespace oravela {

class ProcedureCatalogSource;

class AppChipSelect;
class AppMultiChipSelect;
class ClinicClock;
class FilterBar;
class HistoryOriginChips;
class PageHeader;
class PeriodFilter;
class RecordViewDialog;
class HistoryTimelineList;

// The "Histórico" tab: every record, document, prescription and answered form of the patient in one
// timeline, split by origin, filtered and searched; an entry opens in the record viewer.
class ClinicalHistoryPanel : public QWidget
{
    Q_OBJECT

public:
    ClinicalHistoryPanel(MedicalRecordPanelContext record, QWidget* parent = nullptr);
    ~ClinicalHistoryPanel() override;

    const HistoryFilter& filter() const { return m_filter; }
    QList<HistoryEntry> allEntries() const;
    QList<HistoryEntry> visibleEntries() const { return m_visible; }
    // The entry of this key as last loaded, if it is still there.
    std::optional<HistoryEntry> entryOf(const QString& key) const;
    void openEntry(const QString& key);
    // Beside the composer, a writer reads what is opened large in its view card (`largeViewRequested`).
    void setOpensLarge(bool opensLarge) { m_opensLarge = opensLarge; }
    RecordViewDialog* openViewer() const { return m_viewer; }
    HistoryTimelineList* timeline() const { return m_timeline; }
    RecordEntryActions* entryActions() const { return m_entryActions; }
    // The user's saved defaults were asked for and have not answered yet.
    bool awaitsSavedDefaults() const { return m_savedDefaults.isPending(); }

Q_SIGNALS:
    void largeViewRequested(const HistoryEntry& entry);

private:
    void buildFilters();
    void refresh();
    bool sourcesChanged() const;
    void refreshHeader(bool subTabHasEntries);
    void refreshSubTabs(const QHash<QString, int>& counts);
    void refreshOptions(const QList<HistoryEntry>& subTabEntries);
    void fillPickerOptions();
    void refreshList(int subTabCount);
    QWidget* buildEmptyState();
    bool isMovable(const HistoryEntry& entry) const;
    void showOriginMenu(const QString& key, const QPoint& globalAnchor);
    QList<RecordEntryActions::PartLine> cardPartLines(const HistoryEntry& entry, const QPoint& globalAnchor);
    QString recordKeyOf(const QJsonObject& record) const;
    void focusEntry(const QString& key);
    void runRecordAction(const QString& action, const QJsonObject& record);
    void showViewer(const HistoryEntry& entry);
    void openLarge(const HistoryEntry& entry);
    void applySavedDefaults();
    void clearFilters();
    void downloadHistoryPdf();
    bool canMoveOrigin(const HistoryEntry& entry) const;
    void moveToOrigin(const QString& key, const QString& origin);
    void tellOriginFailure(const std::exception_ptr& error);
    void refreshProcedureCategories();
    void catalogChanged();
    const ProcedureCatalog& catalog() const;
    bool eventFilter(QObject* watched, QEvent* event) override;
    static QCoro::Task<> manageTags(QPointer<ClinicalHistoryPanel> self);
    static QCoro::Task<> moveDocumentToOrigin(
        QPointer<ClinicalHistoryPanel> self, QString documentId, QString title, QString origin);

    MedicalRecordPanelContext m_record;
    const ClinicClock& m_clock;
    HistoryFilter m_filter;
    QList<HistoryEntry> m_visible;
    // The entries the type, tag and author pickers are filled from once one of them shows or opens.
    std::optional<QList<HistoryEntry>> m_pickerEntries;
    // The sources as last drawn.
    MedicalRecordSources m_drawn;
    SavedRecordFilters m_savedDefaults { QStringLiteral("historico") };
    PageHeader* m_header;
    HistoryOriginChips* m_subTabs;
    FilterBar* m_filterBar;
    AppMultiChipSelect* m_types = nullptr;
    AppMultiChipSelect* m_tags = nullptr;
    AppMultiChipSelect* m_authors = nullptr;
    PeriodFilter* m_period = nullptr;
    HistoryTimelineList* m_timeline = nullptr;
    // To the page's forms tab; empty where the page shows none.
    std::function<void()> m_goToForms;
    QWidget* m_empty = nullptr;
    QLabel* m_emptyText = nullptr;
    QPushButton* m_emptyClear = nullptr;
    QTimer* m_focusEnd = nullptr;
    QPointer<RecordViewDialog> m_viewer;
    RecordEntryActions* m_entryActions = nullptr;
    ProcedureCatalogSource* m_catalogSource = nullptr;
    AppChipSelect* m_procedureCategory = nullptr;
    AppChipSelect* m_procedureSubcategory = nullptr;
    bool m_opensLarge = false;
};

} // namespace oravela
