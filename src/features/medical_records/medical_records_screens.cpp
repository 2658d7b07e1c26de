/*
 * Registers the builder that turns a screen request into the record page, with its address read
 * from the route state.
 */
#include "features/medical_records/medical_records_screens.h"

#include "core/screens/screen_registry.h"
#include "features/medical_records/screens/medical_record_screen.h"

namespace oravela {

void registerMedicalRecordScreens(ScreenRegistry& registry, MedicalRecordSlots recordSlots)
{
    // The builder owns the slots, so they outlive this call and serve each screen it opens.
    registry.add(QStringLiteral("MedicalRecordScreen"),
        [recordSlots = std::move(recordSlots)](const ScreenRequest& r, QWidget* parent) {
            return navigating(
                new MedicalRecordScreen(MedicalRecordRoute::fromRouteState(r.state), recordSlots, parent), r.go);
        });
}

} // namespace oravela
