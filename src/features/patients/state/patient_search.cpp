/*
 * Turns typing into patient requests and picks what to offer while the box is empty. setText
 * stores the trimmed text, marks the matches as loading and starts the pause; once it has passed,
 * run sends the stored text, and listeners are told again when the answer is in. A text under the
 * minimum length cancels the pause and clears the matches.
 */
#include "features/patients/state/patient_search.h"

#include "core/api/patient/patient_api.h"
#include "core/async/load_into.h"
#include "core/async/while_alive.h"
#include "core/state/provider_scope.h"
#include "features/patients/recent_patients_notifier.h"
#include "features/patients/state/latest_patients.h"

namespace oravela {

namespace {

QCoro::Task<PatientMatches> searchActivePatients(QString query)
{
    PatientListOptions options;
    options.isActive = true;
    auto task = readProvider(patientApiProvider).getPatients(query, options);
    JsonList patients = co_await std::move(task);
    PatientMatches matches;
    // Counted before the cut: 240 matches give a total of 240 with 100 patients kept, which shows
    // that the list is partial.
    matches.total = patients.size();
    if (patients.size() > PatientSearch::resultCap)
        patients.resize(PatientSearch::resultCap);
    matches.patients = std::move(patients);
    co_return matches;
}

} // namespace

PatientSearch::PatientSearch(QObject* parent)
    : QObject(parent)
{
}

void PatientSearch::setText(const QString& text)
{
    const QString query = text.trimmed();
    // After a failed search any keystroke asks again, one that only adds a space too.
    if (query == m_query && !(hasError() && isSearching()))
        return;
    m_query = query;
    if (isSearching()) {
        // An answer still on its way is for an older text: it is dropped, the matches shown stay meanwhile.
        m_matches.begin();
        m_pause.call([this] { run(); });
    } else {
        // Without this, a pause begun for "an" would still fire after the text shrank to "a".
        m_pause.cancel();
        m_matches.reset();
    }
    Q_EMIT changed();
}

void PatientSearch::run()
{
    loadInto(this, m_matches, searchActivePatients(m_query), [this](std::exception_ptr) { Q_EMIT changed(); });
}

const JsonList& PatientSearch::results() const
{
    static const JsonList none;
    // A failure hides whatever matches are still held; total applies the same test, so the two
    // agree.
    return m_matches.hasValue() && !hasError() ? m_matches.value()->patients : none;
}

qint64 PatientSearch::total() const { return m_matches.hasValue() && !hasError() ? m_matches.value()->total : 0; }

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
    // Tests the recent list just as suggestions does, so the caption names the source in use, even
    // while the latest list is still loading.
    return readProvider(recentPatientsProvider).patients().isEmpty() ? QStringLiteral("Cadastrados recentemente")
                                                                     : QStringLiteral("Usados recentemente");
}

} // namespace oravela

#include "moc_patient_search.cpp"
