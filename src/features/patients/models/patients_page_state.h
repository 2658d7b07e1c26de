#pragma once

#include "core/api/patient/patient_api.h"
#include "core/state/load_state.h"
#include "core/state/notifier.h"
#include "features/patients/models/patient_field_edits.h"
#include "features/patients/models/patient_list_query.h"
#include "features/patients/models/patients_route_values.h"

#include <QJsonObject>
#include <QPair>
#include <QStringList>

namespace oravela {

// What the patients page knows, without widgets: the query it asks the service for, the page of rows with
// its load, the lists the filters offer, the rows the user picked, the inline edits on their way and the
// register-wide work running. The page renders it; `changed` asks for a redraw.
class PatientsPageState : public Notifier
{
    Q_OBJECT

public:
    using FilterField = std::optional<QString> PatientListQuery::*;
    using EditorChoice = QPair<QString, QJsonValue>;

    explicit PatientsPageState(const PatientsRouteValues& route, QObject* parent = nullptr);

    const PatientListQuery& query() const { return m_query; }
    const LoadState<PatientPage>& page() const { return m_page; }
    qint64 total() const { return m_total; }
    int pageCount() const { return patientPageCount(m_total); }
    // The page number shown: the one asked for, within the pages of the last answer.
    int shownPage() const;
    // A load on its way with no rows on screen: the page shows its placeholder and its tools wait. A load
    // over rows keeps them.
    bool isLoadingWithoutRows() const
    {
        return m_page.isLoading() && (!m_page.hasValue() || m_page.value()->rows.isEmpty());
    }
    const JsonList& members() const { return m_members; }
    // The tag options followed by the tags of the rows held, sorted, without repeats.
    QStringList availableTags() const;
    // The choices of the status and insurance editors, as (shown text, value) in menu order.
    QList<EditorChoice> editorChoices(const QJsonObject& patient, const QString& field) const;

    void load();
    // The responsible and tag chips' lists; without them the chips offer less, nothing else changes.
    void loadMembers();
    void loadOptionLists();

    // Each of these changes the query and loads again.
    void search(const QString& text);
    void setFilter(FilterField field, std::optional<QString> value);
    void sortByColumn(const QString& key, bool ascending);
    void applySort(const QString& value);
    void clearFilters();
    void goToPage(int page);
    // Drops the rows held, as while the service changes every patient of the filters.
    void forgetPage();

    const QList<QJsonObject>& selection() const { return m_selection; }
    void setSelection(QList<QJsonObject> rows);
    void clearSelection();

    // An inline edit shows at once; its answer leaves the newest value still valid on the row. Nothing
    // starts for a patient whose row is not held.
    std::optional<PatientFieldEdits::Edit> beginFieldEdit(
        const QString& id, const QString& field, const QJsonValue& value);
    void finishFieldEdit(const QString& id, const QString& field, PatientFieldEdits::Edit edit, bool accepted);

    bool isExporting() const { return m_exporting; }
    void setExporting(bool exporting);
    bool isChangingStatus() const { return m_changingStatus; }
    void setChangingStatus(bool changing);

Q_SIGNALS:
    // The rows held were replaced: a new answer, or none while another page loads.
    void rowsReplaced();
    void rowChanged(const QJsonObject& patient);
    void selectionCleared();

private:
    void pageLoaded(LoadState<PatientPage>::Ticket ticket, PatientPage page);
    void showField(const QString& id, const QString& field, const QJsonValue& value);

    PatientListQuery m_query;
    LoadState<PatientPage> m_page;
    qint64 m_total = 0;
    PatientFieldEdits m_edits;
    JsonList m_members;
    QStringList m_tagOptions;
    QStringList m_insuranceOptions;
    QList<QJsonObject> m_selection;
    bool m_exporting = false;
    bool m_changingStatus = false;
};

} // namespace oravela
