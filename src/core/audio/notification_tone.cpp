/*
 * Plays a short tone and completes once it has been seen to start, or throws. NotificationTone
 * keeps one player and races its start against a time limit, while the player waits for its effect
 * to report playing or an error. Both waits sleep on a changed signal and then read flags, so a
 * flag must be set before its signal goes out.
 */
#include "core/audio/notification_tone.h"

#include "core/api/request_failure.h"
#include "core/desktop/media_library.h"
#include "core/state/notifier.h"
#include "core/state/signal_wait.h"
#include "core/time/app_clock.h"

#include <QMetaMethod>
#include <QPointer>

namespace oravela {

namespace {

const QString toneUnavailable = QStringLiteral("Nenhum dispositivo de som disponível.");

// What the player saw of the effect since its last start.
class EffectWatch : public Notifier
{
public:
    void tell() { notifyChanged(); }
    bool started = false;
    bool failed = false;
};

// The media library's sound effect, read through its properties and slots.
class MediaToneEffect final : public ToneEffect
{
public:
    MediaToneEffect(QObject* effect, double volume)
        : m_effect(effect)
    {
        m_effect->setProperty("volume", volume);
        const QMetaObject* meta = m_effect->metaObject();
        const QMetaMethod changed = metaObject()->method(metaObject()->indexOfSignal("changed()"));
        for (const char* signal : { "playingChanged()", "statusChanged()" })
            QObject::connect(m_effect.get(), meta->method(meta->indexOfSignal(signal)), this, changed);
    }

    bool isPlaying() const override { return m_effect->property("playing").toBool(); }
    bool hasFailed() const override { return m_effect->property("status").toInt() == errorStatus; }
    void play() override { QMetaObject::invokeMethod(m_effect.get(), "play"); }
    void stop() override { QMetaObject::invokeMethod(m_effect.get(), "stop"); }

private:
    // QSoundEffect::Error.
    static constexpr int errorStatus = 3;
    std::unique_ptr<QObject> m_effect;
};

class EffectTonePlayer final : public TonePlayer
{
public:
    explicit EffectTonePlayer(std::unique_ptr<ToneEffect> effect)
        : m_effect(std::move(effect))
    {
        if (!m_effect)
            return;
        QObject::connect(m_effect.get(), &Notifier::changed, &m_watch, [this] {
            // Once seen playing, started stays true, so a tone that ends before the waiting
            // coroutine looks still counts as started.
            m_watch.started = m_watch.started || m_effect->isPlaying();
            m_watch.failed = m_effect->hasFailed();
            m_watch.tell();
        });
    }

    QCoro::Task<void> play() override
    {
        if (!m_effect)
            throw PlainFailure(toneUnavailable);
        // Played again while it still sounds, the effect would start over without telling of it: stopped
        // first, its start is told like any other.
        if (m_effect->isPlaying())
            m_effect->stop();
        // Cleared after the stop, so that its reports do not count for the new start, and before
        // play(), so that a start reported during that call is not lost.
        m_watch.started = false;
        m_watch.failed = false;
        QPointer<EffectWatch> watch(&m_watch);
        m_effect->play();
        // The effect tells of its playing and its status one after the other: each wait takes one change.
        while (watch && !watch->started && !watch->failed) {
            // A change that sets neither flag, such as a status on the way to ready, leads back to
            // another wait.
            SignalWait change(watch.data(), &Notifier::changed);
            co_await change;
        }
        // The player may have been destroyed during the wait; the null watch is tested before any
        // flag is read.
        if (!watch || !watch->started)
            throw PlainFailure(toneUnavailable);
    }

private:
    EffectWatch m_watch;
    // Declared after m_watch and so destroyed before it: the watch outlives the effect that
    // reports to it.
    std::unique_ptr<ToneEffect> m_effect;
};

// Who came first: the player's start or the time limit.
class ToneStart : public Notifier
{
public:
    void settle()
    {
        // Set before the signal, so whoever it wakes already finds the race decided.
        settled = true;
        notifyChanged();
    }
    bool settled = false;
    bool started = false;
    std::exception_ptr failure;
};

// Holds the player until its play() ends, even if NotificationTone has dropped it meanwhile.
QCoro::Task<void> runStart(std::shared_ptr<TonePlayer> player, QPointer<ToneStart> race)
{
    std::exception_ptr failure;
    try {
        QCoro::Task<void> playing = player->play();
        co_await std::move(playing);
    } catch (...) {
        failure = std::current_exception();
    }
    // After the time limit has won, a late answer is ignored; the race itself may be gone by then.
    if (!race || race->settled)
        co_return;
    race->started = !failure;
    race->failure = failure;
    race->settle();
}

} // namespace

QUrl messageToneAsset() { return QUrl(QStringLiteral("qrc:/sounds/team-chat.wav")); }

std::unique_ptr<TonePlayer> makeEffectTonePlayer(std::unique_ptr<ToneEffect> effect)
{
    return std::make_unique<EffectTonePlayer>(std::move(effect));
}

std::unique_ptr<TonePlayer> makeMediaTonePlayer(QUrl asset, double volume)
{
    const MediaFunctions* media = mediaFunctions();
    QObject* effect = media ? media->soundEffect(asset, nullptr) : nullptr;
    // Without an effect there is still a player: its play() throws, so the lack of sound shows
    // when a tone is asked for.
    if (!effect)
        return makeEffectTonePlayer(nullptr);
    return makeEffectTonePlayer(std::make_unique<MediaToneEffect>(effect, volume));
}

NotificationTone::NotificationTone(AppClock& clock, Factory factory, QObject* parent)
    : QObject(parent)
    , m_clock(clock)
    , m_factory(std::move(factory))
{
}

NotificationTone::~NotificationTone() = default;

QCoro::Task<void> NotificationTone::play()
{
    if (!m_player)
        m_player = m_factory();
    // This copy survives a dispose() during the wait, and tells later whether m_player is still
    // the one that hung.
    std::shared_ptr<TonePlayer> player = m_player;
    QPointer<NotificationTone> self(this);
    auto race = std::make_unique<ToneStart>();
    QPointer<ToneStart> watched(race.get());
    runStart(player, watched);
    std::unique_ptr<ClockTimer> limit;
    // The start can settle within runStart, as when there is no effect. Its signal has then
    // already passed and the timer skips a settled race, so waiting here would never end.
    if (!race->settled) {
        limit = m_clock.start(startLimit, TimerRepeat::once, [watched] {
            if (watched && !watched->settled)
                watched->settle();
        });
        SignalWait settled(race.get(), &Notifier::changed);
        co_await settled;
    }
    // A failure the player reported leaves it in place for the next play; a timeout, with neither
    // failure nor start, replaces it.
    if (race->failure)
        std::rethrow_exception(race->failure);
    if (race->started)
        co_return;
    // The player hangs: the next play starts over with a new one.
    if (self && m_player == player)
        m_player.reset();
    throw PlainFailure(QStringLiteral("O som demorou demais para começar."));
}

// A play under way keeps its own hold on the player; the next one asks the factory for another.
void NotificationTone::dispose() { m_player.reset(); }

} // namespace oravela

#include "moc_notification_tone.cpp"
