#pragma once

#include <QLibrary>
#include <QStringList>

namespace oravela::host {

// app.so from the host's data folder and its one entry.
class AppLibrary
{
public:
    explicit AppLibrary(const QString& path);
    Q_DISABLE_COPY_MOVE(AppLibrary)

    // False when the library is missing or has no entry; errorString() tells why.
    bool load();
    // Gives back the loaded library's read-only pages (read_only_pages.h); safe while the entry runs.
    void releaseReadOnlyPages() const;
    QString errorString() const { return m_library.errorString(); }
    // Runs the entry with the arguments; answers its result.
    int start(const QStringList& arguments);

private:
    using Entry = int (*)(int, const char* const*);
    QLibrary m_library;
    Entry m_entry = nullptr;
};

} // namespace oravela::host
