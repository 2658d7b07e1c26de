#pragma once

#include "core/api/api_request.h"

#include <QJsonObject>
#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace oravela {

// Sends a bill's photo or PDF to the service's reader while a progress dialog that cannot be dismissed
// covers the page; what it read, or none after a failure, which is told.
QCoro::Task<std::optional<QJsonObject>> readDocumentWithProgress(QWidget* context, PickedFile file);

} // namespace oravela
