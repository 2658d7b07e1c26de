#pragma once

class QWidget;

namespace oravela {

// The settings tab "pagamentos" (the clinic's patient-payment accounts and preferences), also what the charge
// dialog's "Gerenciar contas de pagamento" opens in a manage dialog.
QWidget* createPatientPaymentsSettingsTab(QWidget* parent = nullptr);

} // namespace oravela
