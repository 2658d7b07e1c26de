#pragma once

#include <QJsonObject>
#include <qcoro/qcorotask.h>

class QWidget;

namespace oravela {

// Opens an attachment's file outside the program: its download address is asked of the service and handed
// to the browser only when it is the service's own (https or the service origin).
QCoro::Task<> openRecordAttachment(QWidget* context, QJsonObject attachment);

} // namespace oravela
