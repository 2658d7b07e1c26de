#include "features/clinical_history/clinical_history_panels.h"

#include "features/clinical_history/widgets/clinical_history_panel.h"

namespace oravela {

QWidget* createClinicalHistoryPanel(const MedicalRecordPanelContext& record, QWidget* parent)
{
    return new ClinicalHistoryPanel(record, parent);
}

} // namespace oravela
