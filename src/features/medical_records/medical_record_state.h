#pragma once

#include "core/conversation/unanswered_sends.h"
#include "core/json/json_read.h"
#include "core/state/load_state.h"
#include "core/state/notifier.h"
#include "features/medical_records/medical_record_route.h"

#include <QJsonObject>
#include <QSet>
#include <QString>

#include <optional>

namespace oravela {

// The patient and what the record shows of them, as the service answered it.
struct MedicalRecordSources
{
    QJsonObject patient;
    JsonList records;
    JsonList documents;
    JsonList prescriptions;
    JsonList formularios;
};

// What the record page of one patient holds, without widgets: the patient and the record's sources, today's
// appointment in progress and the alert count. Every panel of the page reads it and asks it to reload
// after a change; only the newest load is kept, and a failed reload keeps what was shown.
class MedicalRecordState : public Notifier
{
    Q_OBJECT

public:
    explicit MedicalRecordState(MedicalRecordRoute route, QObject* parent = nullptr);

    const MedicalRecordRoute& route() const { return m_route; }
    const QString& patientId() const { return m_route.patientId; }
    const LoadState<MedicalRecordSources>& sources() const { return m_sources; }
    bool hasLoaded() const { return m_sources.hasValue(); }
    // Empty maps and lists until the first load succeeded.
    QJsonObject patient() const;
    JsonList records() const;
    JsonList documents() const;
    JsonList prescriptions() const;
    JsonList formularios() const;
    const std::optional<QJsonObject>& openAppointment() const { return m_openAppointment; }
    int alertCount() const { return m_alertCount; }

    // Loads the patient and the sources again, then the alert count and today's open appointment.
    void reload();
    // The patient as a save answered it.
    void replacePatient(const QJsonObject& patient);
    // Today's appointment was finished.
    void clearOpenAppointment();
    // A change of a record is being stored (its files going up): the page's refresh waits for it.
    void setSaving(bool saving);
    bool isSaving() const { return m_saving; }
    // Asks the history to open one of the loaded records (a citation of the record assistant led there).
    void focusRecord(const QJsonObject& record);
    // Asks the history to "open", "edit" or "delete" a record (the evolution sheet's row actions); the record
    // may be one the history does not list (an archived evolution).
    void requestRecordAction(const QString& action, const QJsonObject& record);
    // An execution guide went out for signature from outside the procedures list, whose badges then ask again.
    void noteExecutionSignatureSent() { Q_EMIT executionSignatureSent(); }
    // A prescription left the record from outside the prescriptions list (the history's menu), whose copy kept
    // on the documents tab then reads them again.
    void notePrescriptionRemoved() { Q_EMIT prescriptionRemoved(); }
    // The page's sends to the patient whose answer was lost: sent again, each goes under its first keys.
    const UnansweredSends& unansweredSends() const { return m_unansweredSends; }
    // A record's deletion, from its question to the service's answer: a second one of the same record started
    // meanwhile (another "Excluir") is refused, so it neither asks again nor sends twice.
    bool startDeleting(const QString& recordId);
    void endDeleting(const QString& recordId) { m_deleting.remove(recordId); }

Q_SIGNALS:
    // A load failed; `nothingShown` when no earlier load had succeeded (the page cannot show anything).
    void loadFailed(const QString& notice, bool nothingShown);
    // The first load that succeeded for this page.
    void firstLoaded();
    void recordFocusRequested(const QJsonObject& record);
    void recordActionRequested(const QString& action, const QJsonObject& record);
    void executionSignatureSent();
    void prescriptionRemoved();

private:
    void loadFollowUps();

    MedicalRecordRoute m_route;
    LoadState<MedicalRecordSources> m_sources;
    LoadState<std::optional<QJsonObject>> m_openLoad;
    LoadState<int> m_alertLoad;
    std::optional<QJsonObject> m_openAppointment;
    int m_alertCount = 0;
    bool m_loadedOnce = false;
    bool m_saving = false;
    UnansweredSends m_unansweredSends;
    QSet<QString> m_deleting;
};

} // namespace oravela
