#pragma once

#include <QString>

class QWidget;

namespace oravela {

// The patient's forms tab (sending forms, deliveries, answers) as a panel other pages hold; it loads its
// own data.
QWidget* createPatientFormsPanel(const QString& patientId, QWidget* parent);

} // namespace oravela
