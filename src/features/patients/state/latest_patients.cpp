#include "features/patients/state/latest_patients.h"

#include "core/api/patient/patient_api.h"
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
    m_loading = true;
    // Only the newest load may set the list.
    const int generation = ++m_generation;
    whileAlive(
        this, m_loader(),
        [this, generation](JsonList patients) {
            if (generation == m_generation)
                finish(std::move(patients));
        },
        [this, generation](std::exception_ptr) {
            if (generation == m_generation)
                finish({});
        });
}

void LatestPatients::finish(JsonList patients)
{
    m_loading = false;
    m_patients = std::move(patients);
    notifyChanged();
}

} // namespace oravela

#include "moc_latest_patients.cpp"
