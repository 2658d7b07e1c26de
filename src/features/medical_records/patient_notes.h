#pragma once

#include "features/medical_records/medical_record_slots.h"

class QWidget;

namespace oravela {

// The record's "Anotações" tab and its side panel "Notas": the staff's notes on the patient.
QWidget* createPatientNotesTab(const MedicalRecordPanelContext& record, QWidget* parent);
QWidget* createPatientNotesSidePanel(const MedicalRecordPanelContext& record, QWidget* parent);

} // namespace oravela
