#pragma once

#include "features/medical_records/medical_record_slots.h"

class QWidget;

namespace oravela {

// The record page's "Diário": the staff's short dated notes on the patient, searched, pinned and edited.
QWidget* createPatientDiaryPanel(const MedicalRecordPanelContext& record, QWidget* parent);

} // namespace oravela
