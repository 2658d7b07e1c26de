#pragma once

#include "core/json/json_read.h"
#include "core/state/load_state.h"

#include <QHash>
#include <QSet>
#include <QString>

namespace oravela {

// What a marketing list page holds without widgets: the records of its newest load, the ids whose status
// change is in flight (one at a time per id), and the statuses the service confirmed while a load was
// still under way, so that load's older answer does not put a switch back.
class MarketingRecordListState
{
public:
    using Ticket = LoadState<JsonList>::Ticket;

    const LoadState<JsonList>& load() const { return m_load; }
    const JsonList& records() const;
    bool hasRecords() const { return !records().isEmpty(); }

    Ticket beginLoad();
    // Both answer whether the answer counted (false: a newer load started since).
    bool takeLoad(Ticket ticket, JsonList records);
    bool failLoad(Ticket ticket, const QString& error);

    // False when the id's change is already in flight.
    bool beginToggle(const QString& id);
    bool isToggling(const QString& id) const { return m_toggling.contains(id); }
    bool isTogglingAny() const { return !m_toggling.isEmpty(); }
    // The service took `status`: the record shows it now and loads begun before keep it.
    void confirmStatus(const QString& id, const QString& status);
    void endToggle(const QString& id) { m_toggling.remove(id); }

private:
    struct ConfirmedStatus
    {
        QString status;
        // The newest load begun when the service answered; a load begun after it knows the new status.
        Ticket lastLoad = 0;
    };

    void applyStatus(JsonList& records, const QString& id, const QString& status) const;

    LoadState<JsonList> m_load;
    Ticket m_lastTicket = 0;
    QSet<QString> m_toggling;
    QHash<QString, ConfirmedStatus> m_confirmed;
};

} // namespace oravela
