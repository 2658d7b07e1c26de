#pragma once

#include "core/json/json_read.h"

#include <QHash>
#include <QObject>
#include <qcoro/qcorotask.h>

#include <memory>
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
    // One composition editor at a time: a second press while the first one's rows are read would open a
    // second editor. Null while one is opening or open; the editor may open while the result is held.
    std::shared_ptr<bool> beginEditing();

private:
    QHash<QString, JsonList> m_cache;
    bool m_editing = false;
};

} // namespace oravela
