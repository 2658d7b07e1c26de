/*
 * Builds the settings tab and the patient's card section behind plain QWidget pointers, so callers
 * need neither class; the parent is handed to each constructor, and the id and callback are moved
 * on.
 */
#include "features/convenios/health_insurers_settings.h"

#include "features/convenios/widgets/health_insurer_prices_view.h"
#include "features/convenios/widgets/health_insurers_settings_tab.h"
#include "features/convenios/widgets/patient_insurance_cards_section.h"
#include "features/convenios/widgets/tiss_search_field.h"

namespace oravela {

QWidget* createHealthInsurersSettingsTab(QWidget* parent) { return new HealthInsurersSettingsTab(parent); }

QWidget* createPatientInsuranceCardsSection(QString patientId, std::function<void()> onChanged, QWidget* parent)
{
    return new PatientInsuranceCardsSection(std::move(patientId), std::move(onChanged), parent);
}

} // namespace oravela
