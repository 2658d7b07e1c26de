#pragma once

// The structured medication lines of a prescription, for every composer that writes one: the controller
// (`PrescriptionMedicationsController`, `MedicationEntry`) and its editor (`PrescriptionMedicationsComposer`).
#include "features/documents/models/prescription_medications_controller.h"
#include "features/documents/widgets/prescription_medications_composer.h"
