/*
 * Numbers edits in rising order so that answers may arrive in any order. begin stores a pending
 * value and returns the number that finish needs to settle it. A field's entry is dropped once
 * nothing of it is pending.
 */
#include "features/patients/models/patient_field_edits.h"

namespace oravela {

PatientFieldEdits::Edit PatientFieldEdits::begin(
    const QString& patientId, const QString& field, const QJsonValue& current, const QJsonValue& value)
{
    FieldState& state = m_fields[slot(patientId, field)];
    // With nothing on its way, what the row shows is what the service holds (a reload may have changed it).
    if (state.pending.empty()) {
        state.confirmed = current;
        // The edit made below gets a higher number, so its acceptance can replace this value.
        state.confirmedEdit = m_lastEdit;
    }
    const Edit edit = ++m_lastEdit;
    state.pending.emplace(edit, value);
    return edit;
}

QJsonValue PatientFieldEdits::finish(const QString& patientId, const QString& field, Edit edit, bool accepted)
{
    const QString key = slot(patientId, field);
    FieldState& state = m_fields[key];
    const auto found = state.pending.find(edit);
    if (found != state.pending.end()) {
        // With edits 1 and 2 pending and 2 accepted first, a later acceptance of 1 fails this test
        // and value 2 stays.
        if (accepted && edit > state.confirmedEdit) {
            state.confirmed = found->second;
            state.confirmedEdit = edit;
        }
        state.pending.erase(found);
    }
    const bool newerPending = !state.pending.empty() && state.pending.rbegin()->first > state.confirmedEdit;
    const QJsonValue shown = newerPending ? state.pending.rbegin()->second : state.confirmed;
    // Removing the entry ends the life of `state`, so the value to show was copied before.
    if (state.pending.empty())
        m_fields.remove(key);
    return shown;
}

bool PatientFieldEdits::isPending(const QString& patientId, const QString& field) const
{
    const auto found = m_fields.constFind(slot(patientId, field));
    return found != m_fields.cend() && !found->pending.empty();
}

} // namespace oravela
