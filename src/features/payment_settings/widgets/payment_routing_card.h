#pragma once

class QWidget;

namespace oravela {

class PatientPaymentsSettingsTab;

// "Regras de cobrança": the rules that send one patient's or one procedure's charges to a chosen account,
// added through "Nova regra de cobrança" and removed at once.
QWidget* buildPaymentRoutingCard(PatientPaymentsSettingsTab& tab, QWidget* parent);

} // namespace oravela
