#pragma once

#include <QString>

namespace oravela {

// The WhatsApp page opened on a draft: for the patient, or for a number when no patient is known.
QString whatsappDeepLink(const QString& message, const QString& patientId = {}, const QString& phone = {});

} // namespace oravela
