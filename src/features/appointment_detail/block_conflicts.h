#pragma once

#include "core/json/json_read.h"

#include <QJsonObject>
#include <QList>
#include <qcoro/qcorotask.h>

class QWidget;

namespace oravela {

// Before new blocks are created: asks the service which appointments each would cover (a dry run, one
// block after the other) and, when some would, lists them once each and asks whether to block anyway.
// A check that fails is never taken for "nothing underneath": the user is told and asked. True to go on;
// false when declined, dismissed or the screen is gone. `members` name the professionals.
QCoro::Task<bool> confirmBlockConflicts(QWidget* context, QList<QJsonObject> payloads, JsonList members = {});

} // namespace oravela
