/*
 * Creates the payments tab behind a plain QWidget pointer, sparing callers its class header.
 */
#include "features/payment_settings/patient_payments_settings.h"

#include "features/payment_settings/widgets/patient_payments_settings_tab.h"

namespace oravela {

QWidget* createPatientPaymentsSettingsTab(QWidget* parent) { return new PatientPaymentsSettingsTab(parent); }

} // namespace oravela
