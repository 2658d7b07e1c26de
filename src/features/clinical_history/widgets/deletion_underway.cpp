/*
 * Claims a key in the shared record state on construction and, only if that claim succeeded,
 * releases it on destruction while the state still exists.
 */
#include "features/clinical_history/widgets/deletion_underway.h"

#include "features/medical_records/medical_record_state.h"

#include <utility>

namespace oravela {

DeletionUnderway::DeletionUnderway(MedicalRecordState* state, QString key)
    : m_state(state)
    , m_key(std::move(key))
    , m_started(state && state->startDeleting(m_key))
{
}

DeletionUnderway::~DeletionUnderway()
{
    if (m_started && m_state)
        m_state->endDeleting(m_key);
}

} // namespace oravela
