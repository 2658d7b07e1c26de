/*
 * Holds a list of patients and tells listeners when it changes. Creating the object starts the
 * first load; the end of a session drops the list, and the next change of the signed-in user loads
 * it again. Dropping resets the load state to idle, and that state is how the reload knows it has
 * work to do.
 */
#include "features/patients/state/latest_patients.h"

#include "core/api/patient/patient_api.h"
#include "core/async/load_into.h"
#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/state/provider_scope.h"
#include "core/state/session_end_notifier.h"

namespace oravela {

const Provider<LatestPatients> latestPatientsProvider { "latestPatientsProvider",
    [](ProviderScope& scope) {
        const PatientApi& patients = scope.read(patientApiProvider);
        auto latest = std::make_unique<LatestPatients>([&patients] { return patients.getLatestPatients(); });
        LatestPatients* held = latest.get();
        // With held as the context, the connection ends when the list is destroyed, so the raw
        // pointer is not used after that.
        QObject::connect(&scope.read(sessionEndProvider), &SessionEndNotifier::ended, held, [held] { held->forget(); });
        // The session ends before the next user map arrives; the list loads again for that map.
        AuthNotifier& auth = scope.read(authProvider);
        QObject::connect(&auth, &Notifier::changed, held, [held, &auth] {
            if (auth.user())
                held->reloadIfForgotten();
        });
        return latest;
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

void LatestPatients::forget()
{
    m_latest.reset();
    notifyChanged();
}

// A failed load is reset too, so the next user change tries it again; a load under way or a
// finished list is left alone.
void LatestPatients::reloadIfForgotten()
{
    if (m_latest.status() == LoadStatus::idle)
        invalidate();
}

const JsonList& LatestPatients::patients() const
{
    // The function returns a reference, so the empty case needs a list that outlives the call.
    static const JsonList none;
    return m_latest.hasValue() ? *m_latest.value() : none;
}

} // namespace oravela

#include "moc_latest_patients.cpp"
