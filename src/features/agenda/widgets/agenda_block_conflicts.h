#pragma once

#include <QJsonObject>
#include <QList>
#include <qcoro/qcorotask.h>

class QWidget;

namespace oravela {

// Dry-runs each block payload and, when appointments lie under one, asks whether to block anyway. A
// check that fails is asked about too rather than read as "nothing underneath". False once the context
// is gone.
QCoro::Task<bool> confirmAgendaBlockConflicts(QWidget* context, QList<QJsonObject> payloads);

} // namespace oravela
