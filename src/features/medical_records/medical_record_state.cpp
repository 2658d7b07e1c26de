/*
 * Loads the record of one patient and tells its panels about each change. reload() fetches the
 * sources first; only when they have arrived does loadFollowUps() ask for the alert count and the
 * open appointment, each stored on its own. The getters read the stored sources, and
 * notifyChanged() sends the panels back to them. The other methods adjust that state between loads
 * or pass a panel's request on as a signal.
 */
#include "features/medical_records/medical_record_state.h"

#include "core/api/request_owner.h"
#include "core/async/load_into.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/time/clinic_clock.h"
#include "features/medical_records/services/medical_record_loader.h"
#include "features/medical_records/services/patient_alerts_loader.h"

namespace oravela {

MedicalRecordState::MedicalRecordState(MedicalRecordRoute route, QObject* parent)
    : Notifier(parent)
    , m_route(std::move(route))
{
}

QJsonObject MedicalRecordState::patient() const { return hasLoaded() ? m_sources.value()->patient : QJsonObject {}; }
JsonList MedicalRecordState::records() const { return hasLoaded() ? m_sources.value()->records : JsonList {}; }
JsonList MedicalRecordState::documents() const { return hasLoaded() ? m_sources.value()->documents : JsonList {}; }

JsonList MedicalRecordState::prescriptions() const
{
    return hasLoaded() ? m_sources.value()->prescriptions : JsonList {};
}

JsonList MedicalRecordState::formularios() const { return hasLoaded() ? m_sources.value()->formularios : JsonList {}; }

void MedicalRecordState::reload()
{
    // A QCoro task starts running as soon as it is created, so the owner guard must already stand
    // at that point; the optional carries the task out of the guard's block.
    std::optional<QCoro::Task<MedicalRecordSources>> task;
    {
        const RequestOwnerGuard owner(this);
        task.emplace(loadMedicalRecordSources(m_route.patientId));
    }
    loadInto(this, m_sources, std::move(*task), [this](std::exception_ptr error) {
        if (error) {
            notifyChanged();
            Q_EMIT loadFailed(errorNotice(QStringLiteral("Erro ao carregar prontuário"), error), !hasLoaded());
            return;
        }
        notifyChanged();
        loadFollowUps();
        // Later reloads skip this, so firstLoaded() goes out once per state object.
        if (!m_loadedOnce) {
            m_loadedOnce = true;
            Q_EMIT firstLoaded();
        }
    });
    notifyChanged();
}

void MedicalRecordState::loadFollowUps()
{
    std::optional<QCoro::Task<int>> count;
    std::optional<QCoro::Task<std::optional<QJsonObject>>> open;
    {
        const RequestOwnerGuard owner(this);
        count.emplace(loadPatientAlertCount(m_route.patientId));
        open.emplace(loadOpenAppointment(m_route.patientId));
    }
    loadInto(this, m_alertLoad, std::move(*count), [this](std::exception_ptr error) {
        // Unlike the appointment below, a failed count falls back to 0 instead of keeping the old
        // number.
        m_alertCount = error ? 0 : m_alertLoad.value().value_or(0);
        notifyChanged();
    });
    // A failure keeps the appointment shown before.
    loadInto(this, m_openLoad, std::move(*open), [this](std::exception_ptr error) {
        if (error)
            return;
        // Two layers of optional: the outer says that a load gave a value, the inner that an
        // appointment exists. A successful answer of "none" therefore clears the one shown.
        m_openAppointment = m_openLoad.value().value_or(std::nullopt);
        notifyChanged();
    });
}

void MedicalRecordState::replacePatient(const QJsonObject& patient)
{
    // With no sources to edit, nothing is stored and nobody is notified.
    if (MedicalRecordSources* sources = m_sources.edit()) {
        sources->patient = patient;
        notifyChanged();
    }
}

void MedicalRecordState::clearOpenAppointment()
{
    m_openAppointment.reset();
    notifyChanged();
}

void MedicalRecordState::setSaving(bool saving)
{
    if (saving == m_saving)
        return;
    m_saving = saving;
    notifyChanged();
}

// Whoever gets true must call endDeleting(), after a failure too, or this record stays refused as
// long as the state lives.
bool MedicalRecordState::startDeleting(const QString& recordId)
{
    if (m_deleting.contains(recordId))
        return false;
    m_deleting.insert(recordId);
    return true;
}

void MedicalRecordState::focusRecord(const QJsonObject& record) { Q_EMIT recordFocusRequested(record); }

void MedicalRecordState::requestRecordAction(const QString& action, const QJsonObject& record)
{
    Q_EMIT recordActionRequested(action, record);
}

} // namespace oravela

#include "moc_medical_record_state.cpp"
