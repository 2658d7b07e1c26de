#include "features/patients/state/latest_patients.h"

#include "core/api/patient/patient_api.h"
#include "core/async/load_into.h"
#include "core/async/while_alive.h"
#include "core/state/provider_scope.h"

namespace oravela {

const Provider<LatestPatients> latestPatientsProvider { "latestPatientsProvider", [](ProviderScope& scope) {
                                                           const PatientApi& patients = scope.read(patientApiProvider);
                                                           return std::make_unique<LatestPatients>(
                                                               [&patients] { return patients.getLatestPatients(); });
                                                       } };

LatestPatients::LatestPatients(Loader loader, QObject* parent)
    : Notifier(parent)
    , m_loader(std::move(loader))
{
    invalidate();
}

void LatestPatients::invalidate()
{
    // Only the newest load may set the list; a failure empties it without a word.
    loadInto(this, m_latest, m_loader(), [this](std::exception_ptr error) {
        if (error)
            m_latest.reset();
        notifyChanged();
    });
}

const JsonList& LatestPatients::patients() const
{
    static const JsonList none;
    return m_latest.hasValue() ? *m_latest.value() : none;
}

} // namespace oravela

#include "moc_latest_patients.cpp"
