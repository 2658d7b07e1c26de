#pragma once

#include "core/state/load_state.h"
#include "core/state/notifier.h"
#include "core/utils/board_move_gate.h"
#include "core/utils/board_order.h"

#include <exception>

namespace oravela {

// The stage records' keys of the lead funnel as the kit's board reads them.
BoardKeys crmFunnelBoardKeys();

// What the lead funnel knows, without widgets: the stages with their leads (one load; a later load's answer
// always wins over an older one), and the leads moved on screen while the service is told. A move puts the
// lead last in its new stage at once; the service's order comes with the reload that follows.
class CrmFunnelState : public Notifier
{
    Q_OBJECT

public:
    enum class View { loading, error, empty, board };

    explicit CrmFunnelState(QObject* parent = nullptr);

    void load();
    const LoadState<JsonList>& stagesState() const { return m_stages; }
    const JsonList& stages() const;
    View view() const;
    bool isLoading() const { return m_stages.isLoading(); }
    int totalLeadCount() const;
    // The columns for the board, each with its leads in the service's order.
    QList<BoardColumnData> columns() const;

    // Moves the lead to the end of the stage and tells the service at `position`; nothing when it is already
    // there. False when nothing moved.
    bool moveLead(const QJsonObject& lead, const QString& stageId, int position);

Q_SIGNALS:
    void moveFailed(const QString& notice);

private:
    void answered(LoadState<JsonList>::Ticket ticket, BoardMoveGate::Ticket gate, JsonList stages);
    void moveAnswered(std::exception_ptr error);

    LoadState<JsonList> m_stages;
    BoardMoveGate m_gate;
};

} // namespace oravela
