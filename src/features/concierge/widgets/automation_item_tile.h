#pragma once

#include "core/widgets/data/record_card_content.h"

#include <functional>

namespace oravela {

// How one automation item is painted as a card of the automations list (model/view, no widget per row):
// the flow's icon, the contact, the status and repeat badges, when it goes or went out, the flow and
// subject with the detail, and the item's allowed actions ("pause", "resume", "stop") as buttons.
// The buttons show only while `canAct()` holds, and fade for an id `busy(id)` says is being changed.
struct AutomationItemTile
{
    std::function<bool()> canAct;
    std::function<bool(const QString& id)> busy;

    RecordCardContent content() const;
};

// The item's time as "dd/MM HH:mm" on the clinic's clock; empty when absent or not a date-time.
QString automationItemTime(const QJsonObject& item);

} // namespace oravela
