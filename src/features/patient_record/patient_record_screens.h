/*
 * Declares the patient page's registration; with default slots no outside panel is supplied.
 */
#pragma once

#include "features/patient_record/patient_record_slots.h"

namespace oravela {

class ScreenRegistry;

void registerPatientRecordScreens(ScreenRegistry& registry, PatientRecordSlots recordSlots = {});

} // namespace oravela
