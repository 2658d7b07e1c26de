#pragma once

#include "core/api/patient/patient_api.h"
#include "core/state/load_state.h"
#include "features/patients/models/patient_bulk_outcome.h"
#include "features/patients/models/patient_field_edits.h"
#include "features/patients/models/patient_list_query.h"
#include "features/patients/screens/patients_route_values.h"

#include <QWidget>

class QLabel;
class QPushButton;

namespace oravela {

class AppChipSelect;
class AppIconButton;
class DataTable;
class FilterBar;
class PageScaffold;

// The clinic's patient register: one service page of 20 patients at a time, searched, filtered and
// sorted by the service, with the count of matches and a page footer.
class PatientsScreen : public QWidget
{
    Q_OBJECT

public:
    explicit PatientsScreen(const PatientsRouteValues& route, QWidget* parent = nullptr);
    ~PatientsScreen() override;

    void load();
    void goToPage(int page);
    void applySort(const QString& value);
    void clearFilters();
    // Saves the service's CSV of the patients as listed into the Downloads folder.
    void exportCsv();
    bool isExporting() const { return m_exporting; }
    // Lets the user pick a sheet, sends it and shows what the service made of it.
    void importCsv();
    // Changes one field of a row on screen at once and sends it; a refusal puts back what the service
    // holds and says why.
    void patchPatient(const QJsonObject& patient, const QString& field, const QJsonValue& value);
    // Asks which status the selected rows take and sends it row by row; rows the service refused stay
    // selected and are named in the notice.
    void changeSelectedStatus();
    bool isChangingStatus() const { return m_bulkRunning; }
    // Asks for the reason and sends the deletion (or the deletion request, for non-administrators).
    void confirmDeletePatient(const QJsonObject& patient);
    // Changes the status of every patient the filters match, in one request to the service.
    void showFilterBulkStatusDialog();
    // The clinic-wide self-registration link with its QR code.
    void showGeneralQr();
    // Saves the patient's wristband label (PDF from the service) into Downloads, to print from there.
    void openQuickChat(const QJsonObject& patient);
    void printWristband(const QJsonObject& patient);
    // Offers the tags to choose from and saves the chosen ones.
    void editTags(const QJsonObject& patient);
    // Merging has no screen of its own yet: the patient's page opens.
    void mergePatient(const QJsonObject& patient);
    // The entries of the row menu in the layout shown, in order.
    QStringList rowMenuEntries(const QJsonObject& patient) const;
    // The choices of the status and insurance editors, as (shown text, value) in menu order.
    QList<QPair<QString, QJsonValue>> editorChoices(const QJsonObject& patient, const QString& field) const;

    const PatientListQuery& query() const { return m_query; }
    const LoadState<PatientPage>& state() const { return m_state; }
    qint64 total() const { return m_total; }
    int pageCount() const { return patientPageCount(m_total); }
    // The tag options followed by the tags of the rows on screen, sorted, without repeats.
    QStringList availableTags() const;

    PageScaffold* scaffold() const { return m_scaffold; }
    FilterBar* filterBar() const { return m_filterBar; }
    DataTable* table() const { return m_table; }
    AppChipSelect* chip(const QString& name) const;
    QLabel* pageLabel() const { return m_pageLabel; }
    QWidget* selectionBar() const { return m_selectionBar; }
    AppIconButton* settingsButton() const { return m_settings; }

Q_SIGNALS:
    void navigationRequested(const QString& path);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void build();
    QWidget* buildToolbar();
    QWidget* buildBody();
    QWidget* buildFooter(QWidget* parent);
    QWidget* buildSelectionBar(QWidget* parent);
    void updateSelectionBar();
    void sendDeletion(const QString& id, const QString& reason);
    QCoro::Task<> runImport();
    void openRowMenu(const QJsonObject& patient);
    QList<QPair<QString, std::function<void()>>> rowMenuActions(const QJsonObject& patient);
    void openSettingsMenu();
    void sendFilterBulkStatus(const QString& status);
    bool isCompact() const;
    void openPatientForm(const std::optional<QString>& patientId = std::nullopt);
    void sendBulkStatus(const QList<QJsonObject>& rows, const QString& status);
    void finishBulkStatus(const QString& status, const PatientBulkOutcome& outcome);
    AppChipSelect* addChip(const QString& name, const QString& label, QList<AppSelectOption> options,
        std::optional<QString> PatientListQuery::*field);
    void pageLoaded(LoadState<PatientPage>::Ticket ticket, PatientPage page);
    void pageFailed(LoadState<PatientPage>::Ticket ticket);
    void loadMembers();
    void loadOptionLists();
    void redraw();
    void rebuildHeaderActions();
    void rebuildEmptyState();
    void refreshChips();
    void applyColumnsForWidth();
    void openCellEditor(const QJsonObject& patient, const QString& field, const QRect& cell);
    void sendPatch(const QString& id, const QString& field, const QJsonValue& value);
    void finishPatch(const QString& id, const QString& field, PatientFieldEdits::Edit edit, bool accepted);
    void showField(const QString& id, const QString& field, const QJsonValue& value);

    PatientListQuery m_query;
    PatientFieldEdits m_edits;
    LoadState<PatientPage> m_state;
    qint64 m_total = 0;
    // Answers stored, and the one whose rows the table holds.
    quint64 m_answers = 0;
    quint64 m_shownAnswer = 0;
    JsonList m_members;
    QStringList m_tagOptions;
    QStringList m_insuranceOptions;
    bool m_exporting = false;
    bool m_bulkRunning = false;
    QWidget* m_selectionBar = nullptr;
    QLabel* m_selectionLabel = nullptr;
    QPushButton* m_bulkStatusButton = nullptr;
    PageScaffold* m_scaffold = nullptr;
    FilterBar* m_filterBar = nullptr;
    DataTable* m_table = nullptr;
    QWidget* m_footer = nullptr;
    QLabel* m_pageLabel = nullptr;
    QPushButton* m_previous = nullptr;
    QPushButton* m_next = nullptr;
    AppIconButton* m_refresh = nullptr;
    AppIconButton* m_settings = nullptr;
    QHash<QString, AppChipSelect*> m_chips;
    std::optional<bool> m_shownCompact;
    // What the header and the empty state were last built for: rebuilt only when it changes.
    QString m_shownHeaderKey;
    QString m_shownEmptyKey;
};

} // namespace oravela
