#pragma once

#include "fake_service.h"

#include <QObject>
#include <QSemaphore>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <memory>
#include <optional>

namespace oravela {

// A loopback service that does not record, answering on a thread of its own: a remote service costs the page's
// thread nothing, so neither may this one.
class BenchServiceThread
{
public:
    BenchServiceThread()
    {
        m_thread.setObjectName(QStringLiteral("benchService"));
        m_onThread.moveToThread(&m_thread);
        m_thread.start();
        // Made on its thread rather than moved there: Qt's HTTP server keeps its web socket server as a member,
        // not a child, which a move leaves on the page's thread with the sockets it takes.
        QMetaObject::invokeMethod(
            &m_onThread,
            [this] {
                m_service = std::make_unique<tests::FakeService>();
                m_service->setRecording(false);
                m_service->start();
            },
            Qt::BlockingQueuedConnection);
    }
    ~BenchServiceThread() { stop(); }
    Q_DISABLE_COPY_MOVE(BenchServiceThread)

    // Routes are declared while the service's thread waits, from here until the page's thread next turns its
    // loop or opens a page: its thread reads them, and a bench declares them in one go.
    tests::FakeService& routes()
    {
        if (!m_declaring) {
            m_declaring.emplace(*this);
            QTimer::singleShot(0, &m_declaringEnd, [this] { m_declaring.reset(); });
        }
        return *m_service;
    }
    void routesDeclared() { m_declaring.reset(); }
    QUrl origin() const { return m_service->origin(); }
    // Ends the service on its thread and the thread: before what its routes read goes.
    void stop()
    {
        m_declaring.reset();
        if (!m_thread.isRunning())
            return;
        QMetaObject::invokeMethod(
            m_service.get(), [this] { m_service.reset(); }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }
    // The running service, for its signals (connecting is safe from any thread); routes go through routes().
    const tests::FakeService& running() const { return *m_service; }

    // While a hold lives the service answers nothing: requests wait in its sockets.
    class Hold
    {
    public:
        explicit Hold(BenchServiceThread& service)
        {
            QMetaObject::invokeMethod(service.m_service.get(), [gate = m_gate] {
                gate->held.release();
                gate->released.acquire();
            });
            m_gate->held.acquire();
        }
        ~Hold() { m_gate->released.release(); }
        Q_DISABLE_COPY_MOVE(Hold)

    private:
        struct Gate
        {
            QSemaphore held;
            QSemaphore released;
        };
        std::shared_ptr<Gate> m_gate = std::make_shared<Gate>();
    };

private:
    QThread m_thread;
    // Lives on the service's thread, to run things there.
    QObject m_onThread;
    std::unique_ptr<tests::FakeService> m_service;
    std::optional<Hold> m_declaring;
    QObject m_declaringEnd;
};

} // namespace oravela
