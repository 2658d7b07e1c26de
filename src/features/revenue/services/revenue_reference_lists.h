#pragma once

#include "core/json/json_read.h"

#include <QObject>
#include <QPointer>
#include <qcoro/qcorotask.h>

namespace oravela {

// The choice lists a revenue wizard offers. A list that failed to load stays empty and `failed` is set, so
// that a wizard can tell a failure from a clinic without services, members or accounts.
struct RevenueReferenceLists
{
    JsonList procedures;
    JsonList categories;
    JsonList members;
    JsonList bankAccounts;
    JsonList templates;
    QJsonObject pricing;
    bool failed = false;
};

enum class RevenueReferenceSet { standalone, plan };

// Asks for the lists one after the other (the plan wizard also for the categories, the templates and the
// pricing settings), each failure ignored; stops asking once `owner` is gone.
QCoro::Task<RevenueReferenceLists> loadRevenueReferences(QPointer<QObject> owner, RevenueReferenceSet set);

} // namespace oravela
