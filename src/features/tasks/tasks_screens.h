#pragma once

namespace oravela {

class ScreenRegistry;

// "TasksScreen" ("/tarefas", with "task": a task to open).
void registerTasksScreens(ScreenRegistry& registry);

} // namespace oravela
