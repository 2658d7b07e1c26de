#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace oravela {

// What the patient record page holds of other modules; the program fills it where it registers the
// screens. A tab whose panel nobody provides shows its module's page instead.
struct PatientRecordSlots
{
    // The "Planos" tab: the patient's treatment plans.
    std::function<QWidget*(const QString& patientId)> plansPanel;
    // The "Financeiro" tab: the patient's money.
    std::function<QWidget*(const QString& patientId)> financialPanel;
    // Under the "Dados" sheet: the patient's insurance cards; `onChanged` (the page's reload) runs after a
    // card was saved or deleted.
    std::function<QWidget*(const QString& patientId, std::function<void()> onChanged, QWidget* parent)> insuranceCards;
};

} // namespace oravela
