#pragma once

#include "core/api/retried_write.h"
#include "core/json/json_read.h"
#include "core/state/load_state.h"

#include <QFrame>
#include <QJsonObject>
#include <QSet>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QGridLayout;
class QLabel;
class QProgressBar;

namespace oravela {

class AppBadge;
class ClockTimer;

// "Equipe" at the top of "Sessões ativas": who is online now, when each member last came in and left,
// and ending an online member's sessions. It reads the presence again every 30 s while its window is
// shown; a failed read hides the card until a later one succeeds.
class TeamPresenceCard : public QFrame
{
    Q_OBJECT

public:
    explicit TeamPresenceCard(QWidget* parent = nullptr);
    ~TeamPresenceCard() override;

    void load();
    const LoadState<QJsonObject>& state() const { return m_state; }
    QString onlineText() const;
    int columns() const { return m_columns; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    struct BoxesShown
    {
        JsonList members;
        std::optional<int> clinicOffset;
        bool operator==(const BoxesShown&) const = default;
    };

    void tick();
    void showState();
    void rebuildBoxes(const JsonList& members);
    void arrangeBoxes();
    QWidget* buildBox(const QJsonObject& member);
    QCoro::Task<> disconnectMember(QJsonObject member);

    LoadState<QJsonObject> m_state;
    std::unique_ptr<ClockTimer> m_timer;
    AppBadge* m_online;
    QProgressBar* m_progress;
    QWidget* m_grid;
    QGridLayout* m_gridLayout;
    QList<QWidget*> m_boxes;
    std::optional<BoxesShown> m_shown;
    int m_columns = 1;
    // The members whose disconnection is on its way: a second press asks and sends nothing.
    QSet<qint64> m_disconnecting;
    RetriedWrite<qint64> m_disconnectWrites;
};

} // namespace oravela
