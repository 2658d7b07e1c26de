#pragma once

#include "core/api/api_caller.h"
#include "core/json/json_read.h"
#include "core/state/load_state.h"
#include "core/utils/board_move_gate.h"

#include <QJsonObject>
#include <QSet>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <memory>

class QAbstractButton;

namespace oravela {

class BoardView;
class CountBadge;
class CrmFunnelCardPainter;
class PageHeader;
class PageScaffold;
struct BoardColumnData;

// One of the clinic's own funnels as a board: its stages as columns with their leads or patients as cards,
// dragged or advanced to the next column; columns added, renamed, moved and deleted; the funnel renamed or
// deleted; cards added, edited and taken out. Every change is sent and then the board reloads from the
// service; only a move shows before the answer.
class CrmCustomFunnelBoard : public QWidget
{
    Q_OBJECT

public:
    explicit CrmCustomFunnelBoard(const QJsonObject& funnel, QWidget* parent = nullptr);
    ~CrmCustomFunnelBoard() override;

    QString funnelId() const;
    bool isLeadFunnel() const;
    // The funnel's record again after the hub reloaded it (its name may have changed).
    void setFunnel(const QJsonObject& funnel);
    void load();

    const LoadState<JsonList>& stages() const { return m_stages; }
    BoardView* board() const { return m_board; }

Q_SIGNALS:
    // The funnel itself changed (renamed or deleted): the hub reads its funnels again.
    void funnelChanged();
    void navigationRequested(const QString& path);

private:
    using Change = std::function<QCoro::Task<ApiResponse>()>;

    void build();
    QWidget* buildHeader();
    void redraw();
    QWidget* columnHeader(const BoardColumnData& column, int index);
    void answered(LoadState<JsonList>::Ticket ticket, BoardMoveGate::Ticket gate, JsonList stages);
    void activate(const QJsonObject& card, const QString& columnId, const QString& part);
    void openCardMenu(const QJsonObject& card, const QString& columnId);
    void openColumnMenu(QWidget* anchor, const QJsonObject& stage, int index);
    void openFunnelMenu(QWidget* anchor);
    void run(QCoro::Task<> flow);
    QCoro::Task<> change(Change action, QString fallback);
    QCoro::Task<> moveCard(QJsonObject card, QString stageId);
    QCoro::Task<> renameStage(QJsonObject stage);
    QCoro::Task<> swapStage(int index, int neighbour);
    QCoro::Task<> deleteStage(QJsonObject stage);
    QCoro::Task<> newStage();
    QCoro::Task<> renameFunnel();
    QCoro::Task<> deleteFunnel();
    QCoro::Task<> editCard(QJsonObject card);
    QCoro::Task<> addCard();
    void tell(std::exception_ptr error, const QString& fallback);

    QJsonObject m_funnel;
    LoadState<JsonList> m_stages;
    BoardMoveGate m_gate;
    // The cards, columns and the funnel whose deletion is being asked or sent.
    QSet<QString> m_deleting;
    std::shared_ptr<CrmFunnelCardPainter> m_painter;
    PageScaffold* m_scaffold = nullptr;
    PageHeader* m_header = nullptr;
    CountBadge* m_count = nullptr;
    QList<QWidget*> m_loadingLocked;
    BoardView* m_board = nullptr;
};

} // namespace oravela
