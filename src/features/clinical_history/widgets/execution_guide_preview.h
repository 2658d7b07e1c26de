#pragma once

#include "core/conversation/unanswered_sends.h"

#include <QJsonObject>
#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>

class QWidget;

namespace oravela {

// The appointment a procedure entry was executed in, for its guide: empty for other entries and for
// entries carried over from an older record.
QString executionGuideAppointmentId(const QJsonObject& record);

// The execution guide of an appointment in the print preview; unless the guide is signed, the preview
// offers to send it for signature ("Reenviar" when it already went out) and stays open meanwhile;
// `sent` runs after each sending the service accepted.
QCoro::Task<> showExecutionGuide(
    QWidget* context, QString appointmentId, UnansweredSends sends, std::function<void()> sent = {});

// Sends the guide of an appointment for signature. After a lost answer the next sending of the same guide
// goes under the first one's keys (the patient gets it once); after an answer it is a new sending.
QCoro::Task<QJsonObject> sendGuideForSignature(const UnansweredSends& sends, const QString& appointmentId);

} // namespace oravela
