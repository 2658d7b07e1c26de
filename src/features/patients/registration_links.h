#pragma once

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace oravela {

// The clinic's WhatsApp message for registration links, or nothing (also when it cannot be read).
QCoro::Task<std::optional<QString>> configuredRegistrationTemplate();

// The name of the signed-in clinic, or nothing.
std::optional<QString> currentClinicName();

// Creates the patient's own registration link and shows it; a failure is told as a notice.
QCoro::Task<> sendPatientRegistrationLink(QWidget* context, QString patientId);

// Creates the patient's own registration link and copies its address; a failure is told as a notice.
QCoro::Task<> copyPatientRegistrationLink(QWidget* context, QString patientId);

} // namespace oravela
