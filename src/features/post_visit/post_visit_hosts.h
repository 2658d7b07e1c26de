#pragma once

#include "core/json/json_read.h"
#include "core/state/provider.h"

#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QWidget;

namespace oravela {

// What the post-visit panel takes from screens of other modules. The program fills it where it registers
// the screens; a step whose screen nobody provides is not offered.
struct PostVisitHosts
{
    // The patient's attendances the plan could absorb: the ids to link, none when the user gave up.
    std::function<QCoro::Task<std::optional<QStringList>>(QWidget* context, JsonList attendances)> linkAttendances;
    // Approves the plan, asking for its payments when the service needs them; false when the user gave up.
    std::function<QCoro::Task<bool>(QWidget* context, QString planId, QStringList appointmentIds)>
        approveFillingPayments;
    // The record page shows the plans ("tab=tratamento&plan="), the contracts ("tab=compliance") and the
    // prescription history ("tab=documentos&doc=prescricao").
    bool planTab = false;
    bool complianceTab = false;
    bool prescriptionHistory = false;

    bool canApprove() const { return linkAttendances && approveFillingPayments; }
};

extern const Provider<PostVisitHosts> postVisitHostsProvider;

} // namespace oravela
