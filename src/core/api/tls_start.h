#pragma once

#include "core/state/provider.h"

#include <QObject>

#include <functional>
#include <memory>

namespace oravela {

class JoinedThread;

// Qt's TLS start (its TLS plugin, OpenSSL and OpenSSL's own start: some 29 M instructions and 4 MB), run once on a
// thread of its own. Whatever would ask Qt for its TLS configuration on the UI thread waits here instead of running
// that start there; a first ask on another thread waits for it behind Qt's own locks.
class TlsStart : public QObject
{
    Q_OBJECT

public:
    explicit TlsStart(QObject* parent = nullptr);
    // Waits for the start if it is under way.
    ~TlsStart() override;

    // Starts it unless it has been started.
    void begin();
    bool hasBegun() const { return m_thread != nullptr; }
    bool isReady() const { return m_ready; }
    // Runs `then` on `context`'s thread once the start has ended: at once when it has, never once `context` is
    // gone. Begins the start if it has not begun.
    void whenReady(QObject* context, std::function<void()> then);

Q_SIGNALS:
    void ready();

private:
    std::unique_ptr<JoinedThread> m_thread;
    bool m_ready = false;
};

extern const Provider<TlsStart> tlsStartProvider;

} // namespace oravela
