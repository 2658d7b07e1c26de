#pragma once

#include "core/utils/follow_up_timing.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace oravela {

// What the guide tab edits of the "termos" flow: sending the guide on execution and charging who has not
// signed it.
struct ProcedureGuideSettings
{
    bool sendOnExecution = false;
    QString message;
    std::optional<QString> instanceId;
    bool followUp = false;
    bool createTask = false;
    FollowUpAttemptsState attempts;
};

namespace procedure_guide {

// The flow's settings, with the older keys and the defaults where the guide's own are missing; nothing
// when a stored value has another type than expected.
std::optional<ProcedureGuideSettings> read(const QJsonObject& flow);
// `config` with the guide's keys replaced, every other key as it is.
QJsonObject config(QJsonObject config, const ProcedureGuideSettings& settings);
// The sentence under the attempt count.
QString planText(const FollowUpAttemptsState& attempts);

} // namespace procedure_guide

} // namespace oravela
