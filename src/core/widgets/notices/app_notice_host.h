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
class FloatingSurfaceWatch;

// The stack of visible notices, a floating layer of the root overlay: newest below, at most four, each
// dismissed after its time, removed 280 ms after its exit animation began. While a notice raised from a
// dialog shows, the cards sit in a layer at the top of that dialog (a window of its own, which would
// otherwise cover them) and come back to the overlay when it closes.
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
        QString topic;
    };

    explicit AppNoticeHost(AppOverlay& overlay);
    ~AppNoticeHost() override;

    // The overlay's host, created on first use.
    static AppNoticeHost& of(AppOverlay& overlay);

    // Adds a notice (the message already cleaned) and answers its id; `over`: the dialog it was raised
    // from, at whose top the stack then shows.
    int add(const QString& message, AppNoticeType type, const AppNoticeOptions& options, QWidget* over = nullptr);
    // Starts the exit of the notices of `topic`.
    void withdraw(const QString& topic);
    // The window the cards show in now: the overlay's, or the dialog's they were raised from.
    QWidget* shownIn() const;
    // Starts the exit of a notice; nothing when it is gone or already leaving.
    void dismiss(int id);

    // Oldest first.
    std::vector<Notice> notices() const;
    AppNoticeCard* cardOf(int id) const;

    static std::chrono::milliseconds defaultDuration(AppNoticeType type);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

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
    void watchSurface(QWidget* area, bool any);
    void showOver(QWidget* window);
    void bringCardsBack();
    void replaceTopic(const QString& topic);
    QWidget* cardParent();

    AppOverlay& m_overlay;
    std::unique_ptr<AppNoticeClock> m_ownClock; // when no provider scope is installed
    AppNoticeClock& m_clock;
    std::vector<Entry> m_entries;
    // The layer inside a dialog holding the cards, and that dialog; none while they sit in the overlay.
    QPointer<QWidget> m_stage;
    QPointer<QWidget> m_stageWindow;
    // While cards show: the window or dialog under them, whose controls may move under a card after it is
    // placed (a page that loads once the notice is up).
    std::unique_ptr<FloatingSurfaceWatch> m_watch;
    int m_nextId = 0;
};

} // namespace oravela
