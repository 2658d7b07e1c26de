#pragma once

#include "core/json/json_read.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace oravela {

class ClinicClock;

struct ConciergeChoice
{
    QString key;
    QString label;
};

// What a flow does with what fell due while the WhatsApp was down, in menu order.
const QList<ConciergeChoice>& conciergeReconnectPolicies();
// The flows whose reconnect policy the settings offer, in display order.
const QList<ConciergeChoice>& conciergeReconnectFlows();
// A flow's name for messages: the offered label, else its "name", else its key.
QString conciergeFlowName(const QJsonObject& flow);

// The sending hours and weekdays shown for every flow: those of the first flow that has any.
struct ConciergeHours
{
    QString start;
    QString end;
    QSet<int> days;
};
ConciergeHours conciergeHoursOf(const JsonList& flows);

// The body written to every flow: the trimmed times and the ISO weekdays in ascending order.
QJsonObject conciergeHoursBody(const QString& start, const QString& end, const QSet<int>& days);
// The flows a save writes, in the loaded order: the AI secretary ("agent") only once it was ever saved.
JsonList conciergeFlowsToSave(const JsonList& flows);

// When the reconnection switched the flow off, on the clinic's clock; none while it is on or unreadable.
std::optional<QDateTime> conciergePausedAt(const QJsonObject& flow, const ClinicClock& clock);

} // namespace oravela
