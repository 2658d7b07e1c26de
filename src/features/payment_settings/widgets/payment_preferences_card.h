#pragma once

class QWidget;

namespace oravela {

class PatientPaymentsSettingsTab;

// "Preferências": how plan sales are charged, the platform fee, the methods of the payment page and the
// automatic collection. Each control sends its one change at once; it shows the new value only once the
// tab's reload brings it back, and a refused change puts it back.
QWidget* buildPaymentPreferencesCard(PatientPaymentsSettingsTab& tab, QWidget* parent);

} // namespace oravela
