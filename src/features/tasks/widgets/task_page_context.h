#pragma once

#include "core/screens/screen_registry.h"
#include "features/tasks/models/task_board_state.h"

#include <QPointer>
#include <QWidget>

#include <functional>

namespace oravela {

// What the task page's flows (dialogs and their requests) need of the page: where to open dialogs and
// notices, its state (to read the board and reload it) and how to go to another address. Every flow
// checks `alive()` after each wait.
struct TaskPageContext
{
    QPointer<QWidget> page;
    QPointer<TaskBoardState> state;
    NavigateTo go;
    // Told once what a dialog needs has been read, before the dialog shows (the page lets the same action
    // start again from then on).
    std::function<void()> ready;

    bool alive() const { return page && state; }
    void reload() const
    {
        if (state)
            state->load();
    }
    void markReady() const
    {
        if (ready)
            ready();
    }
};

} // namespace oravela
