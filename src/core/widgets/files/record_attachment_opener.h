#pragma once

#include <QJsonObject>
#include <qcoro/qcorotask.h>

class QWidget;

namespace oravela {

// Opens an attachment's file outside the program: its download address is asked of the service and handed
// to the browser only when it is the service's own (https or the service origin).
QCoro::Task<> openRecordAttachment(QWidget* context, QJsonObject attachment);

// Shows an image attachment in the image viewer and a PDF in a dialog of its own (both with "Abrir em nova
// aba" and, for a lightened copy, "Baixar original"); any other file is opened outside as above.
QCoro::Task<> previewRecordAttachment(QWidget* context, QJsonObject attachment);

} // namespace oravela
