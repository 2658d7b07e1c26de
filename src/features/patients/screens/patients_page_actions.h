#pragma once

#include "core/api/retried_write.h"
#include "features/patients/models/patient_bulk_outcome.h"
#include "features/patients/models/patient_field_edits.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QWidget;

namespace oravela {

class PatientsPageState;

struct PatientRowMenuEntry
{
    QString text;
    std::function<void()> run;
};

// What the patients page does with one patient or with the whole register: each action asks what it
// needs, sends it, reports on the page and leaves the outcome in the page state.
class PatientsPageActions : public QObject
{
    Q_OBJECT

public:
    // `page` hosts the questions and notices; it outlives these actions.
    PatientsPageActions(QWidget* page, PatientsPageState& state);

    // The patient's record page.
    void openPatient(const QJsonObject& patient);
    void openPatientForm(const std::optional<QString>& patientId = std::nullopt);
    // Changes one field of a row on screen at once and sends it; a refusal puts back what the service
    // holds and says why.
    void patchPatient(const QJsonObject& patient, const QString& field, const QJsonValue& value);
    // Offers the tags to choose from and saves the chosen ones.
    void editTags(const QJsonObject& patient);
    // Asks for the reason and sends the deletion (or the deletion request, for non-administrators); the
    // dialog stays open until the service took it.
    void confirmDeletePatient(const QJsonObject& patient);
    // Asks which status the picked rows take and sends it row by row; rows the service refused stay
    // picked and are named in the notice.
    void changeSelectedStatus();
    // Changes the status of every patient the filters match, in one request to the service.
    void changeFilteredStatus();
    // Saves the service's CSV of the patients as listed into the Downloads folder.
    void exportCsv();
    // Lets the user pick a sheet, sends it and shows what the service made of it.
    void importCsv();
    // The clinic-wide self-registration link with its QR code.
    void showGeneralQr();
    void openQuickChat(const QJsonObject& patient);
    // The patient's wristband or label in the print preview.
    void printWristband(const QJsonObject& patient);
    // The entries of the row menu in the layout shown, in order.
    QList<PatientRowMenuEntry> rowMenu(const QJsonObject& patient, bool compact);
    // The settings hub over this page: its list actions, and a reload after a merge or a restore.
    void openSettings();
    // The hub on its lists; the filters' options and the list reload once it closes.
    void manageTags();
    // Picks the patient to merge into this one and merges them after showing what moves.
    void mergePatient(const QJsonObject& patient);
    QCoro::Task<> runImport();
    void reloadPage();

Q_SIGNALS:
    void navigationRequested(const QString& path);

private:
    void sendPatch(const QString& id, const QString& field, const QJsonValue& value);
    void sendBulkStatus(const QList<QJsonObject>& rows, const QString& status);
    void finishBulkStatus(const QString& status, const PatientBulkOutcome& outcome);
    void sendFilteredStatus(const QString& status);
    void deletionSent(const QJsonObject& answer);
    void exportFailed();

    struct SheetImport
    {
        QByteArray bytes;
        QString name;
        bool operator==(const SheetImport&) const = default;
    };

    QWidget* m_page;
    PatientsPageState& m_state;
    RetriedWrite<SheetImport> m_imports;
    // A second press while the clinic's link is being fetched opens no second dialog.
    bool m_fetchingGeneralLink = false;
};

} // namespace oravela
