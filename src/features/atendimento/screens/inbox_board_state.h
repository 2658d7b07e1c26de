#pragma once

#include "core/json/json_read.h"
#include "core/widgets/notices/app_notice.h"

#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <qcoro/qcorotask.h>

#include <optional>

namespace oravela {

class InboxConversationList;

// The inbox's board: its stages, and the cards of the list moved and edited on it. A move is shown at once
// and written card by card; a refused write reloads the list from the service rather than restoring a copy
// a later move may have overtaken.
class InboxBoardState : public QObject
{
    Q_OBJECT

public:
    explicit InboxBoardState(InboxConversationList& list, QObject* parent = nullptr);

    bool isBoardView() const { return m_boardView; }
    // Card writes in flight: polls wait for every one.
    bool isBusy() const { return m_writes > 0; }
    const JsonList& stages() const { return m_stages; }
    bool isLoadingStages() const { return m_loadingStages; }
    const std::optional<QString>& stagesError() const { return m_stagesError; }

    // The board instead of the list; the first switch loads the stages.
    void setBoardView(bool board);
    QCoro::Task<> loadStages();
    // A card dropped at `index` of stage `stageId`'s column: shown at once, written card by card.
    QCoro::Task<> moveCard(QString conversationId, QString stageId, int index);
    // One card's priority or notes; `successMessage` is told once the service took it.
    QCoro::Task<> patchCard(QString conversationId, QJsonObject patch, QString successMessage = {});
    // One card write that takes the service's answer into the list; a refusal reaches the caller.
    QCoro::Task<> writeCard(QString conversationId, QJsonObject patch);

Q_SIGNALS:
    void changed();
    // The stages came: the cards are grouped again.
    void stagesLoaded();
    void noticeRequested(const QString& text, AppNoticeType type);

private:
    void showCardChanges(const QList<std::pair<QString, QJsonObject>>& writes);

    InboxConversationList& m_list;
    bool m_boardView = false;
    int m_writes = 0;
    // The newest write started for each card: an older one's answer is not laid over it.
    QHash<QString, quint64> m_cardWrites;
    quint64 m_lastCardWrite = 0;
    JsonList m_stages;
    bool m_loadingStages = false;
    std::optional<QString> m_stagesError;
};

} // namespace oravela
