#pragma once

#include "core/async/joined_thread.h"

namespace oravela {

// Reads the system's font configuration and opens the UI font's face on a thread of its own while the
// start-up goes on. Reading the configuration is the largest single cost before the first frame, and the
// first text measured on the UI thread would otherwise pay it there; the font database is safe to use from
// any thread. The destructor waits for the thread.
class FontDatabaseWarmUp
{
public:
    FontDatabaseWarmUp();
    Q_DISABLE_COPY_MOVE(FontDatabaseWarmUp)

    // Blocks until the warm-up has ended.
    void wait();

private:
    JoinedThread m_thread;
};

} // namespace oravela
