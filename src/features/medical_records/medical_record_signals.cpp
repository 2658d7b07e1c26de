/*
 * Defines two separate change counters, so raising one does not wake the listeners of the other.
 */
#include "features/medical_records/medical_record_signals.h"

#include <memory>

namespace oravela {

const Provider<ChangeCounter> medicalRecordSavedProvider { "medicalRecordSavedProvider",
    [](ProviderScope&) { return std::make_unique<ChangeCounter>(); } };
const Provider<ChangeCounter> treatmentPlansChangedProvider { "treatmentPlansChangedProvider",
    [](ProviderScope&) { return std::make_unique<ChangeCounter>(); } };

void ChangeCounter::increment()
{
    // Raised before the notice goes out, so a listener that reads value() sees the new number.
    ++m_value;
    notifyChanged();
}

} // namespace oravela

#include "moc_medical_record_signals.cpp"
