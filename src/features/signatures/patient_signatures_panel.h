#pragma once

#include <QString>

class QWidget;

namespace oravela {

// A patient's signature requests, as the patient record page's "Assinaturas" tab shows them.
QWidget* createPatientDigitalSignaturesPanel(const QString& patientId, QWidget* parent = nullptr);

} // namespace oravela
