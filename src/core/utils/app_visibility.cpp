/*
 * Judges from the application state first, then from the top-level windows.
 */
#include "core/utils/app_visibility.h"

#include <QGuiApplication>
#include <QWindow>

#include <algorithm>

namespace oravela {

bool appIsHidden()
{
    const Qt::ApplicationState state = QGuiApplication::applicationState();
    if (state == Qt::ApplicationHidden || state == Qt::ApplicationSuspended)
        return true;
    const QWindowList windows = QGuiApplication::topLevelWindows();
    // With no windows at all none_of is true, so the application counts as hidden.
    return std::none_of(windows.begin(), windows.end(), [](const QWindow* window) { return window->isVisible(); });
}

} // namespace oravela
