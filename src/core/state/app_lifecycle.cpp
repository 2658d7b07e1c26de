/*
 * Watches window events through a filter on the application object and compares the background
 * state before and after each relevant one. Only the step from background to visible emits
 * shownAgain().
 */
#include "core/state/app_lifecycle.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWindow>

namespace oravela {

const Provider<AppLifecycle> appLifecycleProvider { "appLifecycleProvider",
    [](ProviderScope&) { return std::make_unique<AppLifecycle>(); } };

AppLifecycle::AppLifecycle(QObject* parent)
    : QObject(parent)
{
    m_wasBackground = inBackground();
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);
}

bool AppLifecycle::inBackground() const
{
    const QList<QWindow*> windows = QGuiApplication::topLevelWindows();
    // With no windows at all none_of() answers true, which counts as background.
    return std::none_of(windows.begin(), windows.end(),
        [](const QWindow* window) { return window->isVisible() && window->visibility() != QWindow::Minimized; });
}

bool AppLifecycle::inForeground() const
{
    return !inBackground() && QGuiApplication::applicationState() == Qt::ApplicationActive;
}

bool AppLifecycle::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // The filter sees the events of every object in the application's thread, so the window list
    // is walked only for these three types.
    if (watched->isWindowType()
        && (type == QEvent::Show || type == QEvent::Hide || type == QEvent::WindowStateChange)) {
        const bool background = inBackground();
        // Showing a second window while one is already visible announces nothing.
        if (m_wasBackground && !background)
            announceShownAgain();
        m_wasBackground = background;
    }
    return QObject::eventFilter(watched, event);
}

void AppLifecycle::announceShownAgain() { Q_EMIT shownAgain(); }

} // namespace oravela

#include "moc_app_lifecycle.cpp"
