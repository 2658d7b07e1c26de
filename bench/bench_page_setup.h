#pragma once

#include "core/state/provider_scope.h"

#include "bench_session_scope.h"
#include "fake_service.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QSize>
#include <QVBoxLayout>

#include <functional>
#include <memory>

namespace oravela {

// Notes the first paint of the page it watches.
class BenchPaintWatch final : public QObject
{
public:
    bool painted = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return QObject::eventFilter(watched, event);
    }
};

// A signed-in scope over a loopback service that does not record, for pages timed to their first frame.
class BenchPageSetup
{
public:
    explicit BenchPageSetup(QSize window = QSize(1366, 768))
        : m_window(window)
    {
        m_service.setRecording(false);
        m_service.start();
        pointBenchScopeAt(m_scope, m_service.origin());
    }

    tests::FakeService& service() { return m_service; }

    // Nanoseconds from building the page inside a shown window to its first painted frame.
    qint64 openToFirstFrame(const std::function<QWidget*(QWidget*)>& build)
    {
        QWidget window;
        window.resize(m_window);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        BenchPaintWatch watch;
        QElapsedTimer clock;
        clock.start();
        QWidget* page = build(&window);
        page->installEventFilter(&watch);
        layout->addWidget(page);
        window.show();
        while (!watch.painted)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        const qint64 elapsed = clock.nsecsElapsed();
        page->removeEventFilter(&watch);
        return elapsed;
    }

private:
    QSize m_window;
    tests::FakeService m_service;
    ProviderScope m_scope;
    std::unique_ptr<ProviderScope::Installed> m_installed = std::make_unique<ProviderScope::Installed>(m_scope);
};

} // namespace oravela
