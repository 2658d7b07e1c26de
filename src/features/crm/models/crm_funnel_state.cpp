/*
 * Keeps the lead funnel's stages and carries out moves of leads between them. load() fetches the
 * stages under two tickets, one from m_stages and one from the move gate, and answered() stores a
 * result only when both accept it. moveLead() changes the held stages first and then sends the
 * request; its answer, good or bad, closes the move at the gate and starts a new load. Listeners
 * are notified after each change of what is held.
 */
#include "features/crm/models/crm_funnel_state.h"

#include "core/api/crm/crm_api.h"
#include "core/api/crm_funnel/crm_funnel_api.h"
#include "core/api/request_owner.h"
#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "features/crm/crm_format.h"

#include <QJsonArray>

namespace oravela {

BoardKeys crmFunnelBoardKeys()
{
    return { QStringLiteral("leads"), QStringLiteral("stage_id"), QStringLiteral("position") };
}

CrmFunnelState::CrmFunnelState(QObject* parent)
    : Notifier(parent)
{
}

const JsonList& CrmFunnelState::stages() const
{
    static const JsonList none;
    return m_stages.hasValue() ? *m_stages.value() : none;
}

CrmFunnelState::View CrmFunnelState::view() const
{
    // Failure is tested before the held value, so stages still held do not hide a failed load.
    if (m_stages.status() == LoadStatus::failed)
        return View::error;
    if (!m_stages.hasValue())
        return View::loading;
    return stages().isEmpty() ? View::empty : View::board;
}

int CrmFunnelState::totalLeadCount() const
{
    int count = 0;
    // Counts the leads embedded in the held stages, so the total follows what is on screen; a
    // stage without the array adds nothing.
    for (const QJsonObject& stage : stages())
        count += int(stage.value(u"leads").toArray().size());
    return count;
}

QList<BoardColumnData> CrmFunnelState::columns() const
{
    QList<BoardColumnData> columns;
    const BoardKeys keys = crmFunnelBoardKeys();
    for (const QJsonObject& stage : stages())
        columns.append(boardStoredColumn(stage, keys));
    return columns;
}

void CrmFunnelState::load()
{
    // This ticket ranks loads among themselves; the gate's ticket relates the load to moves. Both
    // are taken before the request starts.
    const LoadState<JsonList>::Ticket ticket = m_stages.begin();
    const BoardMoveGate::Ticket gate = m_gate.loadStarted();
    const RequestOwnerGuard owner(this);
    whileAlive(
        this, readProvider(crmFunnelApiProvider).getCrmStages(),
        [this, ticket, gate](JsonList stages) { answered(ticket, gate, std::move(stages)); },
        [this, ticket](std::exception_ptr) {
            // Listeners hear of a failure only when fail() accepts the ticket.
            if (m_stages.fail(ticket, QStringLiteral("Não foi possível carregar o funil.")))
                notifyChanged();
        });
    notifyChanged();
}

void CrmFunnelState::answered(LoadState<JsonList>::Ticket ticket, BoardMoveGate::Ticket gate, JsonList stages)
{
    // An outdated answer leaves before the gate is asked, so it cannot cause another load through
    // the callback given there.
    if (!m_stages.isCurrent(ticket))
        return;
    // An answer the gate does not admit is not stored; the gate receives load() as the way to ask
    // again.
    if (!m_gate.admits(gate, [this] { load(); }))
        return;
    m_stages.succeed(ticket, std::move(stages));
    notifyChanged();
}

bool CrmFunnelState::moveLead(const QJsonObject& lead, const QString& stageId, int position)
{
    JsonList* stages = m_stages.edit();
    const QString id = crmLeadId(lead);
    // The embedded stage speaks for the lead where it has one; a stale "stage_id" must not send a move.
    const QJsonValue embedded = lead.value(u"stage");
    // With an embedded stage "a" and a "stage_id" of "b", a move to "a" returns false and a move
    // to "b" goes ahead.
    const std::optional<QString> current = embedded.isObject() ? jsonIdAsString(embedded.toObject().value(u"id"))
                                                               : jsonIdAsString(lead.value(u"stage_id"));
    // The held list is tested here before it is changed below. A lead with no readable stage
    // equals no target, so it can still be moved.
    if (!stages || id.isEmpty() || current == stageId)
        return false;
    *stages = moveItemToStage(*stages, id, QStringLiteral("leads"), stageId);
    // Each start is paired with the moveFinished() in moveAnswered(), which both outcomes of the
    // request reach.
    m_gate.moveStarted();
    notifyChanged();
    const RequestOwnerGuard owner(this);
    whileAlive(
        this, readProvider(crmApiProvider).moveCrmLead(id, position, stageId),
        [this](QJsonObject) { moveAnswered({}); }, [this](std::exception_ptr error) { moveAnswered(error); });
    return true;
}

void CrmFunnelState::moveAnswered(std::exception_ptr error)
{
    // The move is closed before load() below takes its gate ticket, so that the reload does not
    // start while this move still counts as running.
    m_gate.moveFinished();
    // A null pointer means success: the success callback passes an empty one.
    if (error)
        emit moveFailed(errorNotice(QStringLiteral("Erro ao mover lead"), error));
    // The service holds the final order, counts and sums; a refusal puts the lead back where it is kept.
    load();
}

} // namespace oravela

#include "moc_crm_funnel_state.cpp"
