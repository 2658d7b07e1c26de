/*
 * Steps the gallery window through both themes and, within each, through its tabs, saving a
 * picture of the whole window every time.
 */
#include "agenda_screenshots.h"

#include "agenda_gallery_window.h"

#include <QCoreApplication>
#include <QCoro/QCoroTimer>
#include <QDir>
#include <QPointer>
#include <QTabWidget>

namespace oravela::gallery {

using namespace std::chrono_literals;

QCoro::Task<int> writeAgendaScreenshots(AgendaGalleryWindow* window, QString folder)
{
    QDir().mkpath(folder);
    // The window can be closed while the coroutine sleeps, so this pointer is checked after each
    // wait before the window is used again.
    const QPointer<AgendaGalleryWindow> alive(window);
    // One name per tab, in tab order; a tab beyond the fifth would read past the end.
    const char* const names[] = { "agenda-day", "agenda-week", "agenda-month", "agenda-twin-day", "agenda-day-narrow" };
    int failures = 0;
    for (const bool dark : { false, true }) {
        // A window that is gone counts as one failure, however many pictures were still to come.
        if (!alive)
            co_return failures + 1;
        window->setDark(dark);
        for (int tab = 0; tab < window->tabs()->count(); ++tab) {
            window->tabs()->setCurrentIndex(tab);
            // Returns to the event loop so the newly shown tab can lay itself out and paint before
            // the grab.
            co_await QCoro::sleepFor(250ms);
            if (!alive)
                co_return failures + 1;
            // Delivers events still queued, such as layout requests, so the picture shows the
            // settled state.
            QCoreApplication::sendPostedEvents();
            const QString path = QDir(folder).filePath(
                QString::fromLatin1(names[tab]) + (dark ? QStringLiteral("-dark.png") : QStringLiteral("-light.png")));
            if (!window->grab().save(path))
                ++failures;
        }
    }
    co_return failures;
}

} // namespace oravela::gallery
