#pragma once

#include "core/state/provider.h"

#include <functional>

class QWidget;

namespace oravela {

// What the shell's top bar opens from features that themselves reach the shell (so cannot be included here);
// given by the application. A button whose hook is missing is not shown.
struct ShellHooks
{
    // "Nova tarefa": the quick task with a capture of the screen, opened from `context`.
    std::function<void(QWidget* context)> newTask {};
    // "Aniversariantes do mês": this month's birthdays, opened from `context`.
    std::function<void(QWidget* context)> birthdays {};
};

extern const Provider<ShellHooks> shellHooksProvider;

} // namespace oravela
