#pragma once

#include "core/json/json_read.h"

#include <QHash>
#include <QObject>
#include <qcoro/qcorotask.h>

#include <optional>

namespace oravela {

// The registered materials of each procedure a plan uses, fetched once per editor and kept for its life.
// A failed fetch is not kept, so the next look-up asks again.
class PlanProcedureCompositions : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // The rows (normalised), or none when they could not be loaded.
    QCoro::Task<std::optional<JsonList>> get(QString procedureId);

private:
    QHash<QString, JsonList> m_cache;
};

} // namespace oravela
