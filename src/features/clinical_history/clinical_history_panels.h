#pragma once

#include "features/medical_records/medical_record_slots.h"

class QWidget;

namespace oravela {

// The record page's "Histórico" tab.
QWidget* createClinicalHistoryPanel(const MedicalRecordPanelContext& record, QWidget* parent);
// The record page's "Procedimentos" tab.
QWidget* createProceduresPanel(const MedicalRecordPanelContext& record, QWidget* parent);

} // namespace oravela
