/*
 * Registers the builder that turns a route into a PatientDetailScreen, taking the patient, the
 * starting tab and the contract from the address.
 */
#include "features/patient_record/patient_record_screens.h"

#include "core/screens/screen_registry.h"
#include "features/patient_record/screens/patient_detail_screen.h"

namespace oravela {

void registerPatientRecordScreens(ScreenRegistry& registry, PatientRecordSlots recordSlots)
{
    // The slots are captured by value because the builder runs after this function has returned.
    registry.add(QStringLiteral("PatientDetailScreen"), [recordSlots](const ScreenRequest& r, QWidget* parent) {
        return navigating(
            new PatientDetailScreen(r.state.param(QStringLiteral("id")), r.state.query(QStringLiteral("tab")),
                r.state.query(QStringLiteral("contrato")), parent, recordSlots),
            r.go);
    });
}

} // namespace oravela
