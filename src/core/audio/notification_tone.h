#pragma once

#include "core/state/notifier.h"

#include <QObject>
#include <QUrl>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>

namespace oravela {

class AppClock;

// One platform player of a short sound. `play` completes once the sound has started (not when it ends)
// and fails when it cannot start; destroying the player releases it.
class TonePlayer
{
public:
    virtual ~TonePlayer() = default;
    virtual QCoro::Task<void> play() = 0;
};

// The sound effect a tone player drives; `changed` tells of every change of its playing or its status.
class ToneEffect : public Notifier
{
public:
    virtual bool isPlaying() const = 0;
    virtual bool hasFailed() const = 0;
    virtual void play() = 0;
    virtual void stop() = 0;
};

// A player over `effect`, done once the effect tells it plays; fails at once without an effect.
std::unique_ptr<TonePlayer> makeEffectTonePlayer(std::unique_ptr<ToneEffect> effect);

// The chat's short tone, also the recording's silence chime, at half the device volume for both.
QUrl messageToneAsset();
inline constexpr double messageToneVolume = 0.5;

// The sound effect of the media library on `asset`; fails at once without the library or a sound device.
std::unique_ptr<TonePlayer> makeMediaTonePlayer(QUrl asset, double volume);

// A short tone played on demand (a chat message, a silence warning). The player is made on the first play
// and reused; a player that never answers is given up after `startLimit` and the next play makes a new one,
// while one that fails at once is kept.
class NotificationTone : public QObject
{
    Q_OBJECT

public:
    using Factory = std::function<std::unique_ptr<TonePlayer>()>;

    NotificationTone(AppClock& clock, Factory factory, QObject* parent = nullptr);
    ~NotificationTone() override;

    // Fails with the player's reason, or a time-out.
    QCoro::Task<void> play();
    void dispose();

    static constexpr std::chrono::milliseconds startLimit { 5000 };

private:
    AppClock& m_clock;
    Factory m_factory;
    std::shared_ptr<TonePlayer> m_player;
};

} // namespace oravela
