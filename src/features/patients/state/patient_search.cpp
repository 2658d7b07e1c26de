#include "features/patients/state/patient_search.h"

#include "core/api/patient/patient_api.h"
#include "core/async/while_alive.h"
#include "core/state/provider_scope.h"
#include "features/patients/recent_patients_notifier.h"
#include "features/patients/state/latest_patients.h"

namespace oravela {

PatientSearch::PatientSearch(QObject* parent)
    : QObject(parent)
{
    m_pause.setSingleShot(true);
    m_pause.setInterval(pauseMs);
    connect(&m_pause, &QTimer::timeout, this, &PatientSearch::run);
}

void PatientSearch::setText(const QString& text)
{
    const QString query = text.trimmed();
    if (query == m_query)
        return;
    m_query = query;
    m_error = false;
    if (isSearching()) {
        m_loading = true;
        m_pause.start();
    } else {
        m_pause.stop();
        m_loading = false;
        m_results.clear();
        m_total = 0;
    }
    Q_EMIT changed();
}

void PatientSearch::run()
{
    const int sequence = ++m_sent;
    const QString query = m_query;
    PatientListOptions options;
    options.isActive = true;
    whileAlive(
        this, readProvider(patientApiProvider).getPatients(query, options),
        [this, sequence, query](JsonList patients) { take(sequence, query, std::move(patients)); },
        [this, sequence, query](std::exception_ptr) { fail(sequence, query); });
}

void PatientSearch::take(int sequence, const QString& query, JsonList patients)
{
    if (query != m_query || sequence < m_taken)
        return;
    m_taken = sequence;
    m_loading = false;
    m_total = patients.size();
    if (patients.size() > resultCap)
        patients.resize(resultCap);
    m_results = std::move(patients);
    Q_EMIT changed();
}

void PatientSearch::fail(int sequence, const QString& query)
{
    if (query != m_query || sequence < m_taken)
        return;
    m_taken = sequence;
    m_loading = false;
    m_error = true;
    m_results.clear();
    m_total = 0;
    Q_EMIT changed();
}

JsonList PatientSearch::suggestions()
{
    const JsonList& recent = readProvider(recentPatientsProvider).patients();
    if (!recent.isEmpty())
        return recent;
    const LatestPatients& latest = readProvider(latestPatientsProvider);
    return latest.isLoading() ? JsonList() : latest.patients();
}

QString PatientSearch::suggestionsCaption()
{
    return readProvider(recentPatientsProvider).patients().isEmpty() ? QStringLiteral("Cadastrados recentemente")
                                                                     : QStringLiteral("Usados recentemente");
}

} // namespace oravela

#include "moc_patient_search.cpp"
