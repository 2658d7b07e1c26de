// How new team-chat messages reach the user: which lists announce what, the stored choice of how, the tone
// with players that work, fail or hang, the settings tab and the announcement on screen (flash, window,
// pop-up, desktop notification); then the group dialogs as a user runs them.

#include "core/api/request_failure.h"
#include "core/audio/notification_tone.h"
#include "core/desktop/desktop_service.h"
#include "core/diagnostics/error_message.h"
#include "core/state/app_lifecycle.h"
#include "core/state/provider_scope.h"
#include "core/storage/preferences.h"
#include "core/time/app_clock.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/navigation/app_tab_bar.h"
#include "features/team_chat/models/team_chat_incoming_tracker.h"
#include "features/team_chat/team_chat_conversations_controller.h"
#include "features/team_chat/team_chat_dock.h"
#include "features/team_chat/team_chat_dock_controller.h"
#include "features/team_chat/team_chat_notification_choice.h"
#include "features/team_chat/team_chat_notification_sound.h"
#include "features/team_chat/widgets/chat_window.h"
#include "features/team_chat/widgets/team_chat_create_group_dialog.h"
#include "features/team_chat/widgets/team_chat_group_dialogs.h"
#include "features/team_chat/widgets/team_chat_manage_group_dialog.h"
#include "features/team_chat/widgets/team_chat_member_select.h"
#include "features/team_chat/widgets/team_chat_notification_settings_tab.h"
#include "features/team_chat/widgets/team_chat_panel.h"

#include "manual_clock.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <qcoro/qcorosignal.h>

#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;
using namespace std::chrono_literals;

namespace {

// Only these four fields are set; the rest keep their defaults. An empty author stands for a last
// message whose writer is not known.
TeamChatConversation chatWith(QString id, std::optional<QString> lastId, qint64 unread, std::optional<QString> author)
{
    TeamChatConversation conversation;
    conversation.id = std::move(id);
    conversation.lastMessageId = std::move(lastId);
    conversation.unreadCount = unread;
    conversation.lastMessageUserId = std::move(author);
    return conversation;
}

// A player whose start works, fails or waits until released.
class StandInTonePlayer final : public TonePlayer
{
public:
    // A start that works ends without suspending, one that fails throws, and one that hangs stays
    // suspended until the gate tells of a change.
    enum class Start { works, fails, hangs };

    // The gate and the counter are kept as references, so both must outlive the player.
    StandInTonePlayer(Start start, Notifier& gate, int& plays)
        : m_start(start)
        , m_gate(gate)
        , m_plays(plays)
    {
    }
    QCoro::Task<void> play() override
    {
        // Counted before the outcome is decided, so starts that fail or hang count as plays too.
        ++m_plays;
        // Thrown inside a coroutine, the failure is kept in the task and reaches the caller where
        // the task is awaited, not where play() is called.
        if (m_start == Start::fails)
            throw PlainFailure(QStringLiteral("sem som"));
        if (m_start == Start::hangs)
            co_await qCoro(&m_gate, &Notifier::changed);
    }

private:
    Start m_start;
    Notifier& m_gate;
    int& m_plays;
};

// Releases a hung start by telling of a change. No open state is remembered: a start that begins
// to wait after open() waits for the next call.
class Gate : public Notifier
{
public:
    void open() { notifyChanged(); }
};

// A tone together with all it depends on. The factory captures this, so a bench must not be copied
// or moved, and the tone stands last because its initialiser uses the clock and its factory uses
// the other fields.
struct ToneBench
{
    ManualClock clock;
    Gate gate;
    // Read when the factory runs. Changing it does not touch a player that already exists; that
    // one keeps the start it was made with.
    StandInTonePlayer::Start next = StandInTonePlayer::Start::works;
    // Counts factory runs, while plays counts starts over all players. Two plays with one made
    // therefore mean that the player was reused.
    int made = 0;
    int plays = 0;
    NotificationTone tone { clock, [this] {
                               ++made;
                               return std::make_unique<StandInTonePlayer>(next, gate, plays);
                           } };
};

// A sound effect that, like the platform's, tells of nothing when played again while it still plays.
class StandInToneEffect final : public ToneEffect
{
public:
    bool isPlaying() const override { return m_playing; }
    bool hasFailed() const override { return false; }
    void play() override { setPlaying(true); }
    void stop() override { setPlaying(false); }
    // Counts changes from silent to playing. A play() on an effect that already sounds adds
    // nothing, so a second start needs a stop() in between.
    int starts = 0;

private:
    void setPlaying(bool playing)
    {
        // An unchanged state tells of nothing. Code that calls play() on a sounding effect and
        // then waits for the change would wait in vain.
        if (playing == m_playing)
            return;
        m_playing = playing;
        starts += playing ? 1 : 0;
        // Told after the state and the count are updated, so a listener that asks isPlaying()
        // already gets the new answer.
        notifyChanged();
    }
    bool m_playing = false;
};

// Plays once and returns whether it succeeded. It runs no event loop, so it suits only plays that
// end before the call returns; a hanging start needs a coroutine and a result of its own.
bool played(NotificationTone& tone)
{
    bool done = false;
    bool ok = false;
    // The tone and the flags are passed as parameters, not captured: parameters live in the
    // coroutine's frame, while captures would belong to a temporary lambda that is gone after this
    // statement.
    [](NotificationTone& tone, bool& done, bool& ok) -> QCoro::Task<void> {
        try {
            QCoro::Task<void> playing = tone.play();
            co_await std::move(playing);
            // Reached only when the awaited play did not throw; on a failure ok stays false while
            // done is still set below.
            ok = true;
        } catch (...) {
        }
        done = true;
    }(tone, done, ok);
    // QCoro tasks start at once, so a play that never suspends has finished by now. A play still
    // waiting fails here instead of passing for a failed tone.
    EXPECT_TRUE(done);
    return ok;
}

} // namespace

TEST(TeamChatIncomingTrackerTest, AnnouncesOnlyNewMessagesOfOthersAfterTheFirstList)
{
    struct Case
    {
        const char* name;
        TeamChatConversation next;
        std::optional<QString> userId;
        bool announced;
    };
    // Every case follows a first list in which "a" ends with "m1" by user 7. In the first row "m1"
    // becomes "m2", 2 are unread and author 7 is not user 1, so "a" is announced; most other rows
    // spoil one of these conditions.
    const QList<Case> cases {
        { "another member's new message", chatWith("a", "m2", 2, "7"), "1", true },
        { "own message", chatWith("a", "m2", 2, "1"), "1", false },
        { "nothing unread", chatWith("a", "m2", 0, "7"), "1", false },
        { "no author", chatWith("a", "m2", 2, std::nullopt), "1", false },
        { "same last message", chatWith("a", "m1", 2, "7"), "1", false },
        { "nobody signed in", chatWith("a", "m2", 2, "7"), std::nullopt, false },
        { "a conversation first seen now", chatWith("b", "m9", 1, "7"), "1", true },
    };
    for (const Case& item : cases) {
        // A new tracker per case, since update() remembers the list it was given and would carry
        // one case into the next.
        TeamChatIncomingTracker tracker;
        // Five unread messages by another user still give nothing: the first list only sets what
        // later lists are compared with.
        EXPECT_TRUE(tracker.update({ chatWith("a", "m1", 5, "7") }, QStringLiteral("1")).isEmpty()) << item.name;
        EXPECT_TRUE(tracker.isPrimed());
        const QStringList found = tracker.update({ item.next }, item.userId);
        EXPECT_EQ(found, item.announced ? QStringList { item.next.id } : QStringList()) << item.name;
    }
    TeamChatIncomingTracker reset;
    reset.update({ chatWith("a", "m1", 1, "7") }, QStringLiteral("1"));
    // After the reset the next list counts as a first one again. Without it "m1" turning into "m2"
    // by user 7 would be announced, as in the first case above.
    reset.reset();
    EXPECT_TRUE(reset.update({ chatWith("a", "m2", 1, "7") }, QStringLiteral("1")).isEmpty());
}

TEST(TeamChatNotificationPreferencesTest, ReadsWhatIsStoredAndLocksAfterAFailedRead)
{
    struct Case
    {
        const char* name;
        // Without a value the key is never written, which differs from a key holding something
        // unreadable.
        std::optional<QJsonValue> stored;
        TeamChatNotificationSettings expected;
        bool failed;
    };
    // The line between tolerated and failed: a JSON object is readable even when a field is odd,
    // and that field falls back to its default. So "true" as text leaves the sound off but keeps
    // the mode "expanded". A list, plain text or a number is no object at all and counts as a
    // failed read.
    const QList<Case> cases {
        { "nothing stored", std::nullopt, {}, false },
        { "popup with sound", QJsonValue(R"({"mode":"popup","sound_enabled":true})"),
            { TeamChatNotificationMode::popup, true }, false },
        { "sound as text", QJsonValue(R"({"mode":"expanded","sound_enabled":"true"})"),
            { TeamChatNotificationMode::expanded, false }, false },
        { "unknown mode", QJsonValue(R"({"mode":"loud"})"), {}, false },
        { "a list", QJsonValue("[1,2]"), {}, true },
        { "not JSON", QJsonValue("popup"), {}, true },
        { "not a text", QJsonValue(5), {}, true },
    };
    for (const Case& item : cases) {
        // Each case gets its own folder and file, so no stored value leaks into the next one.
        QTemporaryDir folder;
        Preferences preferences(folder.filePath(QStringLiteral("prefs.json")));
        if (item.stored) {
            ASSERT_TRUE(preferences.setValue(QStringLiteral("k"), *item.stored));
        }
        // The constructor already reads the store: the settings are checked without a load(), so
        // the value has to be written before this line.
        TeamChatNotificationPreferences choice(preferences, QStringLiteral("k"));
        EXPECT_EQ(choice.settings(), item.expected) << item.name;
        EXPECT_EQ(choice.loadFailed(), item.failed) << item.name;
        EXPECT_EQ(choice.error().has_value(), item.failed) << item.name;
        // After a failed read nothing overwrites what is stored.
        EXPECT_EQ(choice.save(TeamChatNotificationMode::popup, std::nullopt), !item.failed) << item.name;
        if (item.failed) {
            // Each failing case stores a value, so the optional can be dereferenced here.
            EXPECT_EQ(preferences.value(QStringLiteral("k")), *item.stored) << item.name;
        }
    }
}

TEST(TeamChatNotificationPreferencesTest, SavesOneSideKeepingTheOtherAndKeysByClinicAndUser)
{
    QTemporaryDir folder;
    Preferences preferences(folder.filePath(QStringLiteral("prefs.json")));
    // The two ids are joined in this order after the fixed prefix; swapping them would make
    // another key and lose sight of what is stored.
    const QString key = teamChatNotificationsKey({ QStringLiteral("3"), QStringLiteral("9") });
    EXPECT_EQ(key, "team_chat_notifications_v1:3:9");
    // A missing first id is written as "null", so the key keeps its shape and cannot coincide with
    // that of a clinic that has an id such as "3".
    EXPECT_EQ(teamChatNotificationsKey({ std::nullopt, QStringLiteral("9") }), "team_chat_notifications_v1:null:9");
    TeamChatNotificationPreferences choice(preferences, key);
    // An empty argument means "leave that side as it is". This save sets the sound alone, the next
    // one the mode alone, and both must be there at the end.
    ASSERT_TRUE(choice.save(std::nullopt, true));
    ASSERT_TRUE(choice.save(TeamChatNotificationMode::expanded, std::nullopt));
    EXPECT_EQ(choice.settings(), (TeamChatNotificationSettings { TeamChatNotificationMode::expanded, true }));
    // Read past the class to fix the stored form: the mode by name and the sound as a real
    // boolean, because a sound stored as text is read back as off.
    const QJsonObject stored = QJsonDocument::fromJson(preferences.text(key)->toUtf8()).object();
    EXPECT_EQ(stored.value(u"mode").toString(), "expanded");
    EXPECT_TRUE(stored.value(u"sound_enabled").toBool());
    // Same first id, other second id: user 8 must not see what user 9 chose.
    TeamChatNotificationPreferences other(
        preferences, teamChatNotificationsKey({ QStringLiteral("3"), QStringLiteral("8") }));
    EXPECT_EQ(other.settings(), TeamChatNotificationSettings {});
}

TEST(NotificationToneTest, ATonePlayedAgainWhileItStillSoundsStartsOver)
{
    ManualClock clock;
    // Filled by the factory, which runs at the first play. The player owns the effect, so this
    // pointer holds only as long as the tone keeps that player.
    StandInToneEffect* effect = nullptr;
    NotificationTone tone { clock, [&effect] {
                               auto made = std::make_unique<StandInToneEffect>();
                               effect = made.get();
                               return makeEffectTonePlayer(std::move(made));
                           } };
    EXPECT_TRUE(played(tone));
    ASSERT_NE(effect, nullptr);
    // The play has ended for its caller although the effect still sounds: play() waits for the
    // start of the tone, not for its end.
    ASSERT_TRUE(effect->isPlaying());
    // A second message while the first tone sounds: no wait for the time limit, the tone plays from the start.
    EXPECT_TRUE(played(tone));
    // Two starts prove that the effect was stopped first; a bare second play() would have left the
    // count at 1. The clock never moves here, so a wait for the time limit could not have ended
    // either.
    EXPECT_EQ(effect->starts, 2);

    NotificationTone silent { clock, [] { return makeEffectTonePlayer(nullptr); } };
    EXPECT_FALSE(played(silent)) << "without an effect the tone fails at once";
}

TEST(NotificationToneTest, ReusesAPlayerThatAnswersAndReplacesOneThatHangs)
{
    ToneBench bench;
    EXPECT_TRUE(played(bench.tone));
    EXPECT_TRUE(played(bench.tone));
    EXPECT_EQ(bench.made, 1);

    // A start that throws has still answered, so its player is kept: two failed plays, one player
    // made.
    ToneBench failing;
    failing.next = StandInTonePlayer::Start::fails;
    EXPECT_FALSE(played(failing.tone));
    EXPECT_FALSE(played(failing.tone));
    EXPECT_EQ(failing.made, 1);

    ToneBench hanging;
    hanging.next = StandInTonePlayer::Start::hangs;
    // Empty while the play is pending, then true or false, so "still waiting" can be told from
    // "failed".
    std::optional<bool> result;
    [](NotificationTone& tone, std::optional<bool>& result) -> QCoro::Task<void> {
        try {
            QCoro::Task<void> playing = tone.play();
            co_await std::move(playing);
            result = true;
        } catch (...) {
            result = false;
        }
    }(hanging.tone, result);
    // The limit lies at 5000 ms: after 4900 ms the play must still be pending, and the 100 ms
    // added below complete it.
    hanging.clock.advance(4900ms);
    QCoreApplication::processEvents();
    EXPECT_FALSE(result.has_value());
    hanging.clock.advance(100ms);
    ASSERT_TRUE(waitUntil([&result] { return result.has_value(); }));
    EXPECT_FALSE(*result);
    // Takes effect only because a new player is made. Had the hung one been reused, this play
    // would hang as well; made rising to 2 shows the replacement.
    hanging.next = StandInTonePlayer::Start::works;
    EXPECT_TRUE(played(hanging.tone));
    EXPECT_EQ(hanging.made, 2);
    // The given-up start ends too, so nothing of it is left behind.
    hanging.gate.open();
    QCoreApplication::processEvents();
    hanging.tone.dispose();

    ToneBench unused;
    unused.tone.dispose();
    EXPECT_EQ(unused.made, 0) << "disposing before any play makes nothing";
}

namespace {

class ChatTestLifecycle final : public AppLifecycle
{
public:
    bool inBackground() const override { return background; }
    // Two flags give three situations: in front with the focus, visible without it, and in the
    // background. In the second, both inBackground() and this return false, so code that asks only
    // about the background would miss it.
    bool inForeground() const override { return !background && focused; }
    bool background = false;
    bool focused = true;
};

// Records each notification instead of showing it, title first and body second, so that tests can
// count and compare them.
class NotifyingDesktop final : public DesktopService
{
public:
    void showNotification(const QString& title, const QString& body) override { shown.append({ title, body }); }
    QList<QPair<QString, QString>> shown;
};

class TeamChatAlertsTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        scope().overrideWithValue<AppClock>(appClockProvider, clock);
        scope().overrideWithValue<AppLifecycle>(appLifecycleProvider, lifecycle);
        scope().overrideWithValue<DesktopService>(desktopServiceProvider, desktop);
        scope().overrideWithValue<NotificationTone>(teamChatNotificationSoundProvider, tones.tone);
        session();
    }

    TeamChatConversationsController& conversations() { return scope().read(teamChatConversationsProvider); }
    TeamChatDockController& dock() { return scope().read(teamChatDockProvider); }
    // Asks the provider for the current choice at every call instead of keeping a reference that
    // could outlive a change.
    TeamChatNotificationPreferences& choice()
    {
        return scope().read(teamChatNotificationPreferencesProvider).current();
    }

    // Puts the dock on a page and returns once the first list is in. That list announces nothing,
    // so a message sent before it had landed would go unnoticed.
    TeamChatDock* showDock()
    {
        auto* page = show(new QWidget);
        // Resized before the dock takes over the page's rectangle; the geometry is copied once and
        // does not follow later by itself.
        resizeWindow(1366, 768);
        auto* shown = new TeamChatDock(page);
        shown->setGeometry(page->rect());
        shown->show();
        conversations().ensureStarted();
        EXPECT_TRUE(
            waitUntil([this] { return !conversations().conversations().isEmpty() && !conversations().loading(); }));
        return shown;
    }
    // A colleague writes in the general room; the next list brings it.
    void colleagueWrites(const QString& body)
    {
        // User 2 writes because a message by the signed-in user would not be announced.
        const QJsonObject post { { "conversation_id", "tcg" }, { "user_id", 2 }, { "body", body } };
        QNetworkAccessManager network;
        // Posted straight to the test service through a network manager of its own, so the app
        // learns of the message only from its next list.
        QNetworkRequest request(service().origin().resolved(QUrl("/dev/team-chat/messages")));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        QNetworkReply* reply = network.post(request, QJsonDocument(post).toJson());
        ASSERT_TRUE(waitUntil([reply] { return reply->isFinished(); }));
        reply->deleteLater();
        waitForTask(conversations().refresh());
        // The body is compared as well, so a list read before the post cannot end the wait. Each
        // call therefore needs a text of its own: a repeated one would match the previous message
        // at once.
        ASSERT_TRUE(waitUntil(
            [this, body] { return !conversations().loading() && conversations().general()->lastMessageBody == body; }));
    }
    TeamChatPanel* openSettings(TeamChatDock*)
    {
        conversations().open();
        TeamChatPanel* panel = nullptr;
        // The search runs again on every try, because the panel may appear only after open() has
        // returned. EXPECT is used since ASSERT cannot stand in a function that returns a value.
        EXPECT_TRUE(waitUntil([&] { return (panel = window().findChild<TeamChatPanel*>()) && panel->isVisible(); }));
        // The second tab holds the notification settings; a change in the order of the tabs has to
        // be followed here.
        panel->tabs()->tabBar()->setCurrentIndex(1);
        return panel;
    }

    Preferences& preferences() { return scope().read(preferencesProvider); }

    // These objects are the ones the app works with through the overrides, so a test steers it by
    // changing their fields, also while the dock is shown.
    ManualClock clock;
    ChatTestLifecycle lifecycle;
    NotifyingDesktop desktop;
    ToneBench tones;
};

} // namespace

TEST_F(TeamChatAlertsTest, EachChosenModeAnnouncesAColleaguesMessage)
{
    showDock();
    // The first list after signing in tells of nothing, though Bruno's conversation has unread messages.
    EXPECT_FALSE(dock().hasFlashing());
    EXPECT_TRUE(dock().openOrder().isEmpty());
    TeamChatPanel* panel = openSettings(nullptr);
    TeamChatNotificationSettingsTab* tab = panel->settings();
    ASSERT_TRUE(waitUntil([tab] { return tab->isVisible(); }));
    grabToPng(&window(), "team_chat_settings_tab");

    struct Case
    {
        // The position of the mode's button in the tab, as modeButton() takes it.
        int option;
        TeamChatNotificationMode mode;
        const char* stored;
    };
    const QList<Case> cases { { 0, TeamChatNotificationMode::icon, "icon" },
        { 1, TeamChatNotificationMode::expanded, "expanded" }, { 2, TeamChatNotificationMode::popup, "popup" } };
    for (const Case& item : cases) {
        // Clears the flash, window or pop-up of the previous mode, which could otherwise satisfy
        // the checks of this one.
        dock().reset();
        // A window left open would read the next message at once, and nothing would be new.
        ASSERT_TRUE(waitUntil([this] { return window().findChildren<ChatWindow*>().isEmpty(); }));
        QTest::mouseClick(tab->modeButton(item.option), Qt::LeftButton);
        EXPECT_EQ(choice().settings().mode, item.mode);
        const QString key = choice().key();
        EXPECT_TRUE(preferences().text(key)->contains(QLatin1String(item.stored))) << item.stored;
        // The mode's name at the end makes each body different, which the wait in
        // colleagueWrites() relies on.
        colleagueWrites(QStringLiteral("Oi, @[Ana Lima](1)! ") + QLatin1String(item.stored));
        // First, that the message was announced at all, in whatever form; the checks below then
        // ask for the form that belongs to the mode.
        EXPECT_TRUE(dock().isFlashing(QStringLiteral("tcg")) || dock().popupId() == QStringLiteral("tcg")
            || dock().openOrder().contains(QStringLiteral("tcg")))
            << item.stored;
        if (item.mode == TeamChatNotificationMode::popup) {
            EXPECT_EQ(dock().popupId(), QStringLiteral("tcg"));
        }
        if (item.mode == TeamChatNotificationMode::expanded) {
            EXPECT_TRUE(dock().windows().contains(QStringLiteral("tcg")));
        }
        // For the icon either sign is enough: a head in the dock or a flashing conversation.
        if (item.mode == TeamChatNotificationMode::icon) {
            EXPECT_TRUE(dock().heads().contains(QStringLiteral("tcg")) || dock().isFlashing(QStringLiteral("tcg")));
        }
    }
    // In the foreground: no desktop notification, and the tone is off.
    EXPECT_TRUE(desktop.shown.isEmpty());
    EXPECT_EQ(tones.made, 0);
}

TEST_F(TeamChatAlertsTest, InTheBackgroundOneDesktopNotificationShowsTheReadableBody)
{
    showDock();
    // Set after the dock has its first list, so the one notification counted below comes from the
    // new message.
    lifecycle.background = true;
    colleagueWrites(QStringLiteral("Oi, @[Ana Lima](1)!"));
    ASSERT_EQ(desktop.shown.size(), 1);
    EXPECT_EQ(desktop.shown.first().first, "Chat da equipe: Chat geral");
    // The mention arrives as "@[Ana Lima](1)" and is shown as "@Ana Lima": brackets and user id
    // are dropped, the rest of the text stays.
    EXPECT_EQ(desktop.shown.first().second, "Oi, @Ana Lima!");
    // A list with nothing new adds nothing.
    waitForTask(conversations().refresh());
    // The room's last message is the same as before, so the tracker reports nothing and the count
    // stays at 1.
    EXPECT_EQ(desktop.shown.size(), 1);
}

// On screen behind another program's window the user is away as well: the notification shows.
TEST_F(TeamChatAlertsTest, AWindowWithoutTheFocusGetsTheDesktopNotification)
{
    showDock();
    // The app is not in the background here, only without the focus, so inForeground() alone tells
    // that the user is away.
    lifecycle.focused = false;
    colleagueWrites(QStringLiteral("Pode atender a recepção?"));
    ASSERT_EQ(desktop.shown.size(), 1);
    EXPECT_EQ(desktop.shown.first().first, "Chat da equipe: Chat geral");
    EXPECT_EQ(desktop.shown.first().second, "Pode atender a recepção?");
}

TEST_F(TeamChatAlertsTest, AConversationOpenAsAWindowIsNotAnnounced)
{
    showDock();
    // Pop-up and sound are both on, so silence below is due to the open window and not to a
    // channel that was off.
    ASSERT_TRUE(choice().save(TeamChatNotificationMode::popup, true));
    dock().open(QStringLiteral("tcg"));
    // Even in the background an open window holds back the desktop notification.
    lifecycle.background = true;
    colleagueWrites(QStringLiteral("Estou vendo"));
    EXPECT_FALSE(dock().isFlashing(QStringLiteral("tcg")));
    EXPECT_FALSE(dock().popupId().has_value());
    EXPECT_TRUE(desktop.shown.isEmpty());
    EXPECT_EQ(tones.plays, 0);
    // Minimised to a head, it is announced again (with one notification and one tone).
    dock().toggleMinimize(QStringLiteral("tcg"));
    colleagueWrites(QStringLiteral("E agora?"));
    // The chosen mode is the pop-up, yet a conversation minimised to a head flashes there.
    EXPECT_TRUE(dock().isFlashing(QStringLiteral("tcg")));
    // One in total: the message that came while the window was open added none.
    EXPECT_EQ(desktop.shown.size(), 1);
    // Waited for, because the tone runs as a task of its own and may start after the list has been
    // read.
    EXPECT_TRUE(waitUntil([this] { return tones.plays == 1; }));
}

TEST_F(TeamChatAlertsTest, TurningTheSoundOnPlaysATestFirstAndKeepsItOffWhenItFails)
{
    showDock();
    TeamChatPanel* panel = openSettings(nullptr);
    TeamChatNotificationSettingsTab* tab = panel->settings();
    ASSERT_TRUE(waitUntil([tab] { return tab->isVisible(); }));
    // Set before the first play, so the player made by the click below is one that fails.
    tones.next = StandInTonePlayer::Start::fails;
    QTest::mouseClick(tab->soundSwitch(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([tab] { return tab->status()->text().startsWith(u"O som não pôde tocar."); }));
    EXPECT_EQ(tab->status()->text(), "O som não pôde tocar. Confira o volume e a permissão de som e tente novamente.");
    EXPECT_FALSE(tab->soundSwitch()->isChecked());
    EXPECT_FALSE(choice().settings().soundEnabled);
    // The key must be absent, not stored as "off": a failed test leaves the stored choice
    // untouched.
    EXPECT_FALSE(preferences().contains(choice().key()));

    // A device that works: the test plays and the choice is stored.
    tones.tone.dispose();
    // The tone keeps a player that failed and would play it again, and that one fails for good.
    // Only after the dispose() above is a new player made, and it takes this start.
    tones.next = StandInTonePlayer::Start::works;
    QTest::mouseClick(tab->soundSwitch(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([tab] { return tab->status()->text() == u"Toque de teste reproduzido."; }));
    EXPECT_TRUE(tab->soundSwitch()->isChecked());
    EXPECT_TRUE(choice().settings().soundEnabled);
    // The next colleague's message plays the tone once, on the same player.
    const int playsBefore = tones.plays;
    // The failed and the successful test have counted already, so the checks below compare with
    // these numbers and not with 0 and 1.
    const int madeBefore = tones.made;
    colleagueWrites(QStringLiteral("Chegou o paciente"));
    EXPECT_TRUE(waitUntil([&] { return tones.plays == playsBefore + 1; }));
    EXPECT_EQ(tones.made, madeBefore);
    EXPECT_TRUE(conversations().soundError() == std::nullopt);

    // An automatic tone that fails is told once by the dock.
    tones.tone.dispose();
    // Once more a new player is needed before this start can apply.
    tones.next = StandInTonePlayer::Start::fails;
    colleagueWrites(QStringLiteral("Mais um paciente"));
    const QString failed = QStringLiteral("O som não pôde tocar. Abra Configurações do chat e use Testar som.");
    ASSERT_TRUE(waitUntil([&] { return notices().contains(failed); }));
    // Exactly one notice with this text, which sends the user to the settings; the tab's own
    // message after a failed test is worded differently.
    EXPECT_EQ(notices().count(failed), 1);
}

TEST_F(TeamChatAlertsTest, AFailedReadLocksTheChoicesUntilTryingAgainWorks)
{
    // A list is valid JSON but no settings object, so reading it fails. The choice itself would
    // refuse to write here after such a read, so the test goes through the store.
    ASSERT_TRUE(preferences().setValue(choice().key(), QStringLiteral("[1]")));
    // Asking for the key has already built the choice from the empty store; it must read again to
    // meet the bad value.
    choice().load();
    showDock();
    TeamChatPanel* panel = openSettings(nullptr);
    TeamChatNotificationSettingsTab* tab = panel->settings();
    ASSERT_TRUE(waitUntil([tab] { return tab->isVisible(); }));
    EXPECT_FALSE(tab->modeButton(2)->isEnabled());
    EXPECT_FALSE(tab->soundSwitch()->isEnabled());
    QPushButton* retry = nullptr;
    // The tab may hold this button while it is hidden, so only a visible one counts.
    for (QPushButton* button : tab->findChildren<QPushButton*>())
        if (button->text() == u"Tentar novamente" && button->isVisible())
            retry = button;
    ASSERT_NE(retry, nullptr);
    // With the bad value gone, the retry finds nothing stored, which reads as the defaults and not
    // as a failure.
    ASSERT_TRUE(preferences().remove(choice().key()));
    QTest::mouseClick(retry, Qt::LeftButton);
    // Checked without a wait: the retry reads and unlocks within the click itself.
    EXPECT_TRUE(tab->modeButton(2)->isEnabled());
    EXPECT_TRUE(tab->soundSwitch()->isEnabled());
}

TEST_F(TeamChatAlertsTest, CreatesAGroupWithTheStartingAvatarAndManagesIt)
{
    showDock();
    // Loaded first, so the dialogs have members to choose from as soon as they are built.
    waitForTask(conversations().loadMembers());
    auto* dialog = new TeamChatCreateGroupDialog(&window());
    dialog->show();
    grabDialogToPng(dialog, "team_chat_create_group");
    resizeWindow(1024, 700);
    dialog->updateSizing();
    grabDialogToPng(dialog, "team_chat_create_group_1024");
    resizeWindow(1366, 768);
    EXPECT_FALSE(dialog->createButton()->isEnabled());
    // Spaces alone are no name, so the button must stay off although the field is not empty.
    QTest::keyClicks(dialog->nameField(), QStringLiteral("   "));
    EXPECT_FALSE(dialog->createButton()->isEnabled());
    dialog->nameField()->clear();
    // The spaces around the name are there on purpose: the request below must carry "Plantão"
    // without them.
    dialog->nameField()->insert(QStringLiteral("  Plantão  "));
    EXPECT_TRUE(dialog->createButton()->isEnabled());
    dialog->memberSelect()->setChosen(3, true);
    QTest::mouseClick(dialog->createButton(), Qt::LeftButton);
    ASSERT_TRUE(
        waitUntil([this] { return service().requestsTo("POST", "/v1/team-chat/conversations/groups").size() == 1; }));
    const QJsonObject sent
        = service().requestsTo("POST", "/v1/team-chat/conversations/groups").front().json().toObject();
    EXPECT_EQ(sent.value(u"name").toString(), "Plantão");
    // Only the chosen member is sent. The creator is not in the list, yet counts as a participant
    // later on.
    EXPECT_EQ(sent.value(u"member_ids").toArray(), QJsonArray { 3 });
    EXPECT_EQ(sent.value(u"avatar_icon").toString(), "group");
    EXPECT_EQ(sent.value(u"avatar_color").toString(), "#6366F1");
    std::optional<TeamChatConversation> created;
    // The group's id comes from the service, so the group is looked up by name once the list shows
    // it.
    ASSERT_TRUE(waitUntil([&] {
        for (const TeamChatConversation& group : conversations().groups())
            if (group.name == u"Plantão")
                created = group;
        return created.has_value();
    }));
    // A new group is also opened in the dock, not just listed.
    EXPECT_TRUE(dock().openOrder().contains(created->id));

    auto* manage = new TeamChatManageGroupDialog(&window(), created->id);
    manage->show();
    grabDialogToPng(manage, "team_chat_manage_group");
    EXPECT_EQ(manage->nameField()->text(), "Plantão");
    // Asked relative to the dialog, so the answer is about the section itself and does not depend
    // on the dialog being on screen.
    ASSERT_TRUE(manage->addSection()->isVisibleTo(manage));
    manage->candidates()->setChosen(2, true);
    QTest::mouseClick(manage->addButton(), Qt::LeftButton);
    // Three participants: the creator, member 3 from the creation and member 2 added now.
    ASSERT_TRUE(
        waitUntil([&] { return !manage->isBusy() && conversations().byId(created->id)->participants.size() == 3; }));
    EXPECT_TRUE(manage->candidates()->selected().isEmpty());
    EXPECT_FALSE(manage->addButton()->isEnabled()) << "nothing is left to add";
    EXPECT_FALSE(manage->addSection()->isVisibleTo(manage));
    // Gathers the icon of every button with the tooltip "Remover"; the count below equals the
    // list's size only if all of them carry the same mark.
    QStringList removeMarks;
    for (const AppIconButton* remove : manage->findChildren<AppIconButton*>()) {
        if (remove->toolTip() == u"Remover")
            removeMarks.append(remove->iconName());
    }
    ASSERT_FALSE(removeMarks.isEmpty());
    EXPECT_EQ(removeMarks.count(QStringLiteral("person_remove")), removeMarks.size())
        << "each participant's remove mark";
    grabDialogToPng(manage, "team_chat_manage_group_members");
    manage->nameField()->setText(QStringLiteral("Plantão noturno"));
    QPushButton* save = nullptr;
    QPushButton* leave = nullptr;
    for (QPushButton* button : manage->findChildren<QPushButton*>()) {
        if (button->text() == u"Salvar")
            save = button;
        if (button->text() == u"Sair do grupo")
            leave = button;
    }
    QTest::mouseClick(save, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return conversations().byId(created->id)->name == u"Plantão noturno"; }));
    // Leaving closes the dialog and may delete it too. The guarded pointer then turns null, where
    // a plain one would dangle.
    QPointer<TeamChatManageGroupDialog> watched(manage);
    QTest::mouseClick(leave, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !conversations().byId(created->id) && (!watched || !watched->isVisible()); }));
    EXPECT_FALSE(dock().openOrder().contains(created->id));
    // Does nothing if the dialog is already gone, since deleting a null pointer has no effect.
    delete watched.data();
    delete dialog;
}

TEST_F(TeamChatAlertsTest, FailedGroupRequestsKeepTheDialogsOpenWithWhatWasTyped)
{
    showDock();
    waitForTask(conversations().loadMembers());
    // From here on the create route answers with this refusal, so the dialog meets a definite
    // error and not a lost answer.
    service().replace("POST", "/v1/team-chat/conversations/groups",
        FakeAnswer::json(QJsonObject { { "error", "Nome já usado." } }, 422));
    auto* dialog = new TeamChatCreateGroupDialog(&window());
    dialog->show();
    dialog->nameField()->insert(QStringLiteral("Recepção"));
    dialog->memberSelect()->setChosen(2, true);
    QTest::mouseClick(dialog->createButton(), Qt::LeftButton);
    // Only the start of the notice is matched; the notices are joined so that its place among
    // others does not matter.
    ASSERT_TRUE(waitUntil([this] { return notices().join(u'|').contains(u"Erro ao criar grupo: "); }));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->nameField()->text(), "Recepção");
    EXPECT_EQ(dialog->memberSelect()->selected(), QList<qint64> { 2 });
    // Enabled again after the failure, so the user can change the name and send it once more.
    EXPECT_TRUE(dialog->createButton()->isEnabled());
    delete dialog;

    service().replace("POST", "/v1/team-chat/conversations/{id}/members",
        FakeAnswer::json(QJsonObject { { "error", "Sem permissão." } }, 403));
    // A group the service already has. User 2 is not in it yet and so stands among the candidates.
    auto* manage = new TeamChatManageGroupDialog(&window(), QStringLiteral("tc3"));
    manage->show();
    manage->candidates()->setChosen(2, true);
    QTest::mouseClick(manage->addButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([this] { return notices().join(u'|').contains(u"Erro: "); }));
    EXPECT_FALSE(manage->isBusy());
    EXPECT_TRUE(manage->isVisible());
    // The choice survives the refusal; it is cleared only when members were really added.
    EXPECT_EQ(manage->candidates()->selected(), QList<qint64> { 2 });
    delete manage;
}

// Members added whose answer was lost: said as unknown, and "Adicionar" pressed again is the same request
// under its first key, so the service adds them once.
TEST_F(TeamChatAlertsTest, MembersAddedAgainAfterALostAnswerKeepTheFirstKey)
{
    showDock();
    waitForTask(conversations().loadMembers());
    // The dock's first list read may still be on its way, and the service's change message after the add makes
    // the list read again: either, landing before the lost answer is told, shows the member in the group and
    // leaves nothing to press again.
    waitForTask(conversations().refresh());
    devService().store().setChangeListener([](const QString&) {});
    const QString path = QStringLiteral("/v1/team-chat/conversations/tc3/members");
    // The service adds the member but the answer never arrives, so the app cannot know whether the
    // request worked.
    service().injectFault("POST", "/v1/team-chat/conversations/{id}/members", { FakeFault::Kind::dropAfterWork });
    auto* manage = new TeamChatManageGroupDialog(&window(), QStringLiteral("tc3"));
    manage->show();
    const qsizetype before = conversations().byId(QStringLiteral("tc3"))->participants.size();
    manage->candidates()->setChosen(2, true);
    QTest::mouseClick(manage->addButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([this] { return notices().join(u'|').contains(ErrorTexts::unconfirmedSave); }));
    // The second press has to wait until the dialog has finished with the first request.
    ASSERT_FALSE(manage->isBusy());
    EXPECT_EQ(manage->candidates()->selected(), QList<qint64> { 2 });
    QTest::mouseClick(manage->addButton(), Qt::LeftButton);
    // The second request has to arrive as well: the dialog must send again and not treat the first
    // press as done.
    ASSERT_TRUE(waitUntil([&] { return !manage->isBusy() && service().requestsTo("POST", path).size() == 2; }));
    const auto posts = service().requestsTo("POST", path);
    // The same key on both requests lets the service recognise the repeat. A new key would make it
    // a second, separate add.
    EXPECT_EQ(posts.at(0).header("Idempotency-Key"), posts.at(1).header("Idempotency-Key"));
    ASSERT_TRUE(waitUntil([&] { return manage->candidates()->selected().isEmpty(); }));
    // One more than before, not two, although the request was sent twice.
    EXPECT_EQ(conversations().byId(QStringLiteral("tc3"))->participants.size(), before + 1);
    delete manage;
}

// A group whose create answer was lost may exist: leaving the dialog then reads the list again, so the
// group shows without waiting for the next poll.
TEST_F(TeamChatAlertsTest, LeavingTheNewGroupDialogAfterALostAnswerReadsTheListAgain)
{
    showDock();
    waitForTask(conversations().loadMembers());
    waitForTask(conversations().refresh());
    devService().store().setChangeListener([](const QString&) {});
    service().injectFault("POST", "/v1/team-chat/conversations/groups", { FakeFault::Kind::dropAfterWork });
    // The call runs until the dialog waits for the user and then returns. The task is kept, not
    // awaited, so that the test can work the dialog, and it ends when the dialog closes.
    QCoro::Task<std::optional<QString>> opening = showCreateGroupDialog(&window());
    TeamChatCreateGroupDialog* dialog = nullptr;
    // The function makes the dialog itself and hands out no pointer, so it is looked for by type.
    ASSERT_TRUE(waitUntil([&] {
        dialog = window().findChild<TeamChatCreateGroupDialog*>();
        return dialog && dialog->isVisible();
    }));
    dialog->nameField()->insert(QStringLiteral("Escala"));
    QTest::mouseClick(dialog->createButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([this] { return notices().join(u'|').contains(ErrorTexts::unconfirmedSave); }));
    const auto listed = [this] {
        for (const TeamChatConversation& group : conversations().groups())
            if (group.name == u"Escala")
                return true;
        return false;
    };
    // Still absent while the dialog is open, so its appearance below can only come from a read
    // made after leaving.
    ASSERT_FALSE(listed());
    dialog->reject();
    const std::optional<QString> answer = waitForTask(std::move(opening));
    EXPECT_FALSE(answer.has_value()) << "left without a confirmed group";
    // Waited for, as the new read may still be running when the dialog's task has ended.
    EXPECT_TRUE(waitUntil(listed));
}

// Left with its answer lost, the group may be gone: "Concluído" then reads the list again, which drops it.
TEST_F(TeamChatAlertsTest, AGroupLeftWithALostAnswerIsReadAgainOnceTheDialogCloses)
{
    showDock();
    waitForTask(conversations().refresh());
    devService().store().setChangeListener([](const QString&) {});
    ASSERT_TRUE(conversations().byId(QStringLiteral("tc3")));
    service().injectFault("POST", "/v1/team-chat/conversations/{id}/leave", { FakeFault::Kind::dropAfterWork });
    // Kept and awaited only after "Concluído", since waiting here would leave nobody to press the
    // buttons.
    QCoro::Task<void> managing = showManageGroupDialog(&window(), QStringLiteral("tc3"));
    TeamChatManageGroupDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        dialog = window().findChild<TeamChatManageGroupDialog*>();
        return dialog && dialog->isVisible();
    }));
    ASSERT_TRUE(click(dialog, "Sair do grupo"));
    ASSERT_TRUE(waitUntil([this] { return notices().join(u'|').contains(ErrorTexts::unconfirmedSave); }));
    ASSERT_TRUE(waitUntil([&] { return !dialog->isBusy(); }));
    ASSERT_TRUE(conversations().byId(QStringLiteral("tc3"))) << "not read again before the dialog closes";
    ASSERT_TRUE(click(dialog, "Concluído"));
    waitForTask(std::move(managing));
    // Checked at once, without a wait: the task must not end before the list has been read again.
    EXPECT_FALSE(conversations().byId(QStringLiteral("tc3")));
}

TEST_F(TeamChatAlertsTest, AListPollLeavesTheGroupDialogsRowsAsTheUserHasThem)
{
    showDock();
    waitForTask(conversations().loadMembers());
    auto* create = new TeamChatCreateGroupDialog(&window());
    create->show();
    QListWidget* members = create->memberSelect()->list();
    // At least two rows are needed because the second one is selected below.
    ASSERT_GE(members->count(), 2);
    QStringList shownMembers;
    for (int i = 0; i < members->count(); ++i)
        shownMembers.append(members->item(i)->text());
    EXPECT_TRUE(shownMembers.contains(u"Bruno Costa\nbruno@oravela.dev")) << "a member's e-mail stands under the name";
    EXPECT_TRUE(shows(create->memberSelect(), QStringLiteral("Buscar membro"))) << "the search field is labelled";
    for (int i = 0; i < members->count(); ++i)
        EXPECT_FALSE(members->item(i)->icon().isNull()) << "each member's avatar stands beside the name";
    grabToPng(create, "team_chat_create_group");
    // The second row and not the first: a list that was rebuilt and fell back to its first row
    // would otherwise look unchanged.
    members->setCurrentRow(1);
    // Kept to compare addresses after the poll. A rebuilt list would hold new items, even with the
    // same texts in the same order.
    QListWidgetItem* current = members->currentItem();

    auto* manage = new TeamChatManageGroupDialog(&window(), QStringLiteral("tc3"));
    manage->show();
    const QList<QWidget*> rows = manage->membersList()->findChildren<QWidget*>(QStringLiteral("teamChatGroupMember"));
    ASSERT_FALSE(rows.isEmpty());
    // Turns null as soon as the row's widget is deleted, which reveals a rebuild even if an equal
    // row has taken its place.
    QPointer<QWidget> row(rows.first());
    QListWidget* candidates = manage->candidates()->list();
    ASSERT_GE(candidates->count(), 1);
    // The last row, again so that a fall back to the start would show when there is more than one
    // candidate.
    candidates->setCurrentRow(candidates->count() - 1);
    const int candidateRow = candidates->currentRow();

    // The poll comes while both dialogs are open with a row selected in each, which is the moment
    // a careless rebuild would disturb the user.
    waitForTask(conversations().refresh());
    ASSERT_FALSE(conversations().loading());
    EXPECT_EQ(members->currentItem(), current);
    EXPECT_EQ(members->currentRow(), 1);
    EXPECT_FALSE(row.isNull());
    EXPECT_EQ(candidates->currentRow(), candidateRow);
    delete manage;
    delete create;
}
