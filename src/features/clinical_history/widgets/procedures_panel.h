#pragma once

#include "features/clinical_history/models/procedure_catalog.h"
#include "features/clinical_history/models/procedure_rows.h"
#include "features/medical_records/medical_record_slots.h"

#include <QHash>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace oravela {

class ProcedureCatalogSource;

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

    const JsonList& shownRows() const { return m_shown; }
    const ProcedureFilter& filter() const { return m_filter; }
    // The user's saved defaults were asked for and have not answered yet.
    bool awaitsSavedDefaults() const { return m_savedDefaultsPending; }
    PageHeader* header() const { return m_header; }

private:
    void buildFilters();
    void refresh();
    void refreshList();
    void refreshCategories();
    void catalogChanged();
    const ProcedureCatalog& catalog() const;
    QWidget* buildRow(const QJsonObject& entry);
    void addSignatureLinkButton(QWidget* row, QHBoxLayout* line, const QJsonObject& signature);
    void scrollToOpenedAppointment();
    void addResendButton(QWidget* row, QHBoxLayout* line, const QString& appointment);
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
    QHash<QString, QJsonObject> m_signatures;
    PageHeader* m_header;
    FilterBar* m_filterBar;
    AppChipSelect* m_categories = nullptr;
    AppChipSelect* m_subcategories = nullptr;
    AppChipSelect* m_procedures = nullptr;
    AppChipSelect* m_performers = nullptr;
    PeriodFilter* m_period = nullptr;
    QWidget* m_listPage;
    QScrollArea* m_scroll = nullptr;
    bool m_scrolledToOpened = false;
    bool m_savedDefaultsAsked = false;
    bool m_savedDefaultsPending = false;
    QVBoxLayout* m_list;
};

} // namespace oravela
