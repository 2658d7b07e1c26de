#pragma once

#include "features/agenda/screens/agenda_page_context.h"

#include <QObject>

namespace oravela {

class AgendaAppointmentActions;
class AgendaBlockActions;
class AgendaCreationFlow;
class BatchRunner;
class WaitingListFlow;

// What the page runs besides the actions on one appointment: the batch execution and the waiting list,
// and the seams that let the actions and the batch reach them and the creation flow. Works on the page
// through its context only.
class AgendaPageFlows final : public QObject
{
    Q_OBJECT

public:
    AgendaPageFlows(AgendaPageContext page, AgendaCreationFlow* creation, QObject* parent);

    BatchRunner* batch() const { return m_batch; }
    WaitingListFlow* waitingList() const { return m_waitlist; }
    // Hands the actions the flows they offer: additional services, the TV panel, the waiting list, the
    // freed slot and the booking form; hands the batch the actions' activity question; and hands the creation
    // flow the block dialog and the confirmation message.
    void connectActions(AgendaAppointmentActions* actions, AgendaBlockActions* blocks);

private:
    AgendaPageContext m_page;
    QPointer<AgendaCreationFlow> m_creation;
    BatchRunner* m_batch = nullptr;
    WaitingListFlow* m_waitlist = nullptr;
};

} // namespace oravela
