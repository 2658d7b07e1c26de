#pragma once

#include <QPointer>
#include <QString>
#include <qcoro/qcorotask.h>

class QWidget;

namespace oravela {

class MedicalRecordState;

// Asks first, then deletes the record and reloads the page; true once it is gone. A refusal is told over
// `view`; nothing is sent when the user says no.
QCoro::Task<bool> deleteRecordAfterAsking(QPointer<QWidget> view, MedicalRecordState* state, QString recordId);

} // namespace oravela
