#pragma once

#include <QPointer>
#include <QString>
#include <qcoro/qcorotask.h>

#include <exception>

class QWidget;

namespace oravela {

class MedicalRecordState;

// Asks first, then deletes the record and reloads the page; true once it is gone. A refusal is told over
// `view`; nothing is sent when the user says no.
QCoro::Task<bool> deleteRecordAfterAsking(QPointer<QWidget> view, MedicalRecordState* state, QString recordId);

// A change of the record that failed, told over `view` as `context` and the reason; when its answer was lost
// (the service may have made it) the page reads the record again to show what it holds.
void tellRecordChangeFailure(
    QWidget* view, MedicalRecordState* state, const QString& context, std::exception_ptr error);

} // namespace oravela
