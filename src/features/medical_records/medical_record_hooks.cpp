/*
 * Builds the hooks object with its function still empty, for the program to fill.
 */
#include "features/medical_records/medical_record_hooks.h"

#include "core/state/provider_scope.h"

namespace oravela {

const Provider<MedicalRecordHooks> medicalRecordHooksProvider { "medicalRecordHooksProvider",
    [](ProviderScope&) { return std::make_unique<MedicalRecordHooks>(); } };

} // namespace oravela
