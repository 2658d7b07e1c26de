#pragma once

#include "core/widgets/notices/app_notice.h"

#include <QPointer>
#include <QWidget>

#include <chrono>
#include <memory>
#include <vector>

namespace oravela {

class AppNoticeCard;
class AppNoticeClock;
class AppOverlay;

// The stack of visible notices, a floating layer of the root overlay: newest below, at most four, each
// dismissed after its time, removed 280 ms after its exit animation began.
class AppNoticeHost : public QWidget
{
    Q_OBJECT

public:
    static constexpr int maxNotices = 4;
    static constexpr std::chrono::milliseconds removalDelay { 280 };

    struct Notice
    {
        int id = 0;
        QString message;
        AppNoticeType type = AppNoticeType::info;
        std::chrono::milliseconds duration { 0 };
        QString actionLabel;
        std::function<void()> onAction;
        bool visible = true;
    };

    explicit AppNoticeHost(AppOverlay& overlay);
    ~AppNoticeHost() override;

    // The overlay's host, created on first use.
    static AppNoticeHost& of(AppOverlay& overlay);

    // Adds a notice (the message already cleaned) and answers its id.
    int add(const QString& message, AppNoticeType type, const AppNoticeOptions& options);
    // Starts the exit of a notice; nothing when it is gone or already leaving.
    void dismiss(int id);

    // Oldest first.
    std::vector<Notice> notices() const;
    AppNoticeCard* cardOf(int id) const;

    static std::chrono::milliseconds defaultDuration(AppNoticeType type);

private:
    struct Entry
    {
        Notice notice;
        QPointer<AppNoticeCard> card;
    };

    Entry* find(int id);
    void remove(int id);
    void runAction(int id);
    void place();

    AppOverlay& m_overlay;
    std::unique_ptr<AppNoticeClock> m_ownClock; // when no provider scope is installed
    AppNoticeClock& m_clock;
    std::vector<Entry> m_entries;
    int m_nextId = 0;
};

} // namespace oravela
