#pragma once

#include "features/medical_records/medical_record_slots.h"

#include <qcoro/qcorotask.h>

class QWidget;

namespace oravela {

// "Assistente de Prontuário": free questions about the open patient's record, answered by the service's
// AI; a cited item becomes a chip that closes the sheet and opens it on the record. The conversation lives
// only while the sheet is open. Completes when it is closed.
QCoro::Task<> showConsultationAiChatSheet(QWidget* context, MedicalRecordPanelContext record);

} // namespace oravela
