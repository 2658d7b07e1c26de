#pragma once

#include <QtGlobal>

#include <memory>

QT_BEGIN_NAMESPACE
class QThread;
QT_END_NAMESPACE

namespace oravela {

// Reads the system's font configuration and opens the UI font's face on a thread of its own while the
// start-up goes on. Reading the configuration is the largest single cost before the first frame, and the
// first text measured on the UI thread would otherwise pay it there; the font database is safe to use from
// any thread. The destructor waits for the thread.
class FontDatabaseWarmUp
{
public:
    FontDatabaseWarmUp();
    ~FontDatabaseWarmUp();
    Q_DISABLE_COPY_MOVE(FontDatabaseWarmUp)

    // Blocks until the warm-up has ended.
    void wait();

private:
    std::unique_ptr<QThread> m_thread;
};

} // namespace oravela
