#pragma once

#include "features/medical_records/medical_record_slots.h"

namespace oravela {

class ScreenRegistry;

// "MedicalRecordScreen", with the panels and actions other modules put into it.
void registerMedicalRecordScreens(ScreenRegistry& registry, MedicalRecordSlots recordSlots = {});

} // namespace oravela
