#pragma once

#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace oravela {

// How the patient signs an execution guide: a link sent by WhatsApp, or on this computer now.
enum class ExecutionSignatureDelivery { whatsapp, inPerson };

// The signing address of the appointment's execution guide, generating the term when there is none yet;
// nothing while the service still prepares it. Request failures reach the caller.
QCoro::Task<std::optional<QString>> ensureExecutionSignUrl(QString appointmentId);
// One address for the appointment and the services added to its visit (the batch link) when there are
// extras; else the appointment's own.
QCoro::Task<std::optional<QString>> ensureExecutionSignUrlWithExtras(QString appointmentId, QStringList extraIds);

// Asks how the guide (or the `count` documents of a visit) is signed; nothing when dismissed.
QCoro::Task<std::optional<ExecutionSignatureDelivery>> askExecutionSignatureDelivery(QWidget* context, int count = 1);

// Puts the link before the patient. By WhatsApp the message is only typed into the chat for the user to
// send; without a patient that fails with a message to show. In person the link opens only when it is one
// of the service's own addresses.
QCoro::Task<> deliverExecutionSignature(QWidget* context, ExecutionSignatureDelivery delivery, QString patientId,
    QString patientName, QString service, QString signUrl);

} // namespace oravela
