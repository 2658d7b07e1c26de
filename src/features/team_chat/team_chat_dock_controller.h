#pragma once

#include "core/state/notifier.h"
#include "core/state/provider.h"
#include "features/team_chat/models/team_chat_notification_settings.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>
#include <optional>

namespace oravela {

class AppClock;
class ClockTimer;

// Which team-chat conversations the dock shows, and how: windows (at most three expanded), chat heads
// (minimised), one conversation in the centre pop-up, and those flashing for attention. It draws nothing.
class TeamChatDockController : public Notifier
{
    Q_OBJECT

public:
    explicit TeamChatDockController(AppClock& clock, QObject* parent = nullptr);
    ~TeamChatDockController() override;

    // Open conversations, oldest first; the last is the one brought forward most recently.
    QStringList openOrder() const { return m_order; }
    bool isMinimized(const QString& id) const { return m_minimized.contains(id); }
    bool isFlashing(const QString& id) const { return m_flashing.contains(id); }
    bool hasFlashing() const { return !m_flashing.isEmpty(); }
    const std::optional<QString>& popupId() const { return m_popupId; }
    // Expanded windows (neither minimised nor in the pop-up) and heads, in open order.
    QStringList windows() const;
    QStringList heads() const;

    void open(const QString& id);
    void close(const QString& id);
    // A window becomes a head, a head a window at the front; a conversation not open stays as it is.
    void toggleMinimize(const QString& id);
    void receiveMessage(const QString& id, TeamChatNotificationMode mode);
    void receiveNudge(const QString& id);
    void reset();

    static constexpr int maxExpanded = 3;
    static constexpr std::chrono::milliseconds flashLength { 2000 };

private:
    void bringToFront(const QString& id);
    void enforceCap();
    void addAsHead(const QString& id);
    void flash(const QString& id);
    void clearFlash(const QString& id);
    void openQuietly(const QString& id);

    AppClock& m_clock;
    QStringList m_order;
    QSet<QString> m_minimized;
    QSet<QString> m_flashing;
    QHash<QString, std::shared_ptr<ClockTimer>> m_flashTimers;
    std::optional<QString> m_popupId;
};

extern const Provider<TeamChatDockController> teamChatDockProvider;

} // namespace oravela
