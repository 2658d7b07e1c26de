/*
 * Registers a factory for the tasks screen, which builds a new screen from each request's "task"
 * query value and passes its navigation on to the request.
 */
#include "features/tasks/tasks_screens.h"

#include "core/screens/screen_registry.h"
#include "features/tasks/screens/tasks_screen.h"

namespace oravela {

void registerTasksScreens(ScreenRegistry& registry)
{
    registry.add(QStringLiteral("TasksScreen"), [](const ScreenRequest& r, QWidget* parent) {
        return navigating(new TasksScreen(r.state.query(QStringLiteral("task")), parent), r.go);
    });
}

} // namespace oravela
