#pragma once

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
QCoro::Task<> showExecutionGuide(QWidget* context, QString appointmentId, std::function<void()> sent = {});

} // namespace oravela
