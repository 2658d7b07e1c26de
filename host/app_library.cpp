/*
 * Resolves one entry function from a shared library and calls it with UTF-8 arguments; start()
 * relies on load() having returned true, while releaseReadOnlyPages() does nothing until the entry
 * is found.
 */
#include "app_library.h"

#include "app/app_entry.h"

#include "read_only_pages.h"

#include <vector>

namespace oravela::host {

AppLibrary::AppLibrary(const QString& path)
    : m_library(path)
{
}

bool AppLibrary::load()
{
    if (!m_library.load())
        return false;
    m_entry = reinterpret_cast<Entry>(m_library.resolve(oravelaAppEntryName));
    return m_entry != nullptr;
}

void AppLibrary::releaseReadOnlyPages() const
{
    if (m_entry)
        host::releaseReadOnlyPages(reinterpret_cast<const void*>(m_entry));
}

int AppLibrary::start(const QStringList& arguments)
{
    // Owns the bytes that `pointers` refers to, so it is filled completely before an address is
    // taken.
    std::vector<QByteArray> utf8;
    utf8.reserve(arguments.size());
    for (const QString& argument : arguments)
        utf8.push_back(argument.toUtf8());
    std::vector<const char*> pointers;
    for (const QByteArray& argument : utf8)
        pointers.push_back(argument.constData());
    return m_entry(int(pointers.size()), pointers.data());
}

} // namespace oravela::host
