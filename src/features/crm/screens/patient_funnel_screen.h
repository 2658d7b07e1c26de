#pragma once

#include "core/api/retried_write.h"
#include "core/json/json_read.h"
#include "core/state/load_state.h"

#include <QSet>
#include <QStringList>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <memory>

class QAbstractButton;

namespace oravela {

class BoardView;
class CountBadge;
class PageScaffold;
class PatientFunnelCardPainter;

// The patients being looked after, one column per stage of the patient funnel: a patient is added by hand
// into a column, moved from column to column through its card's menu and leaves the board once resolved.
// Every change waits for the service and then reloads the board.
class PatientFunnelScreen : public QWidget
{
    Q_OBJECT

public:
    explicit PatientFunnelScreen(QWidget* parent = nullptr);
    ~PatientFunnelScreen() override;

    BoardView* board() const { return m_board; }
    const LoadState<JsonList>& stages() const { return m_stages; }
    void load();

private:
    void build();
    void redraw();
    int totalCards() const;
    void activate(const QJsonObject& card, const QString& columnId, const QString& part);
    void openMenu(const QJsonObject& card, const QString& columnId);
    void choose(const QJsonObject& card, const QString& part);
    QCoro::Task<> change(QString cardId, QString stageId);
    QCoro::Task<> manageColumns();
    QCoro::Task<> addPatient();

    LoadState<JsonList> m_stages;
    std::shared_ptr<PatientFunnelCardPainter> m_painter;
    PageScaffold* m_scaffold = nullptr;
    CountBadge* m_count = nullptr;
    QList<QAbstractButton*> m_headerActions;
    BoardView* m_board = nullptr;
    // Cards whose move or resolve is on its way: a second choice for them waits for the answer.
    QSet<QString> m_changing;
    // A card's move or resolve chosen again after a lost answer goes under its first key.
    RetriedWrite<QStringList> m_cardChanges;
};

} // namespace oravela
