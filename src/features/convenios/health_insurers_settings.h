#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace oravela {

// The settings tab "convenios": the clinic's insurers and their price tables.
QWidget* createHealthInsurersSettingsTab(QWidget* parent);
// The patient page's "Carteirinhas": the patient's insurance cards; `onChanged` runs after a card was saved
// or deleted.
QWidget* createPatientInsuranceCardsSection(QString patientId, std::function<void()> onChanged, QWidget* parent);

} // namespace oravela
