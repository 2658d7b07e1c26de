#pragma once

#include "core/json/json_read.h"
#include "core/state/provider.h"
#include "domain/concierge/concierge_automation.h"

#include <QList>
#include <QPair>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QWidget;

namespace oravela {

// What the automation editor opens with.
struct ConciergeEditorRequest
{
    ConciergeAutomation automation;
    ConciergeMomentDef moment;
    // Variables offered besides the concierge's own, label and token ("Link da reunião", "{link_reuniao}").
    QList<QPair<QString, QString>> extraVariables;
    JsonList forms;
    JsonList members;
    bool viewOnly = false;
};

// The editor of one concierge automation, which the module that owns the concierge's automations fills at
// start-up: the edited automation, or none when it was cancelled. While it is empty the procedure's
// concierge section lists, switches and deletes automations but offers no way to add or open one.
struct ProcedureConciergeHooks
{
    std::function<QCoro::Task<std::optional<ConciergeAutomation>>(QWidget* context, ConciergeEditorRequest request)>
        editAutomation {};
};

extern const Provider<ProcedureConciergeHooks> procedureConciergeHooksProvider;

} // namespace oravela
