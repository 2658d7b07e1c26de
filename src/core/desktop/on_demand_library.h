#pragma once

#include <QString>
#include <QtGlobal>
#include <qcoro/qcorotask.h>

namespace oravela {

// The exported function `entryName` of the library `fileName` in app.so's own folder (data/media.so,
// data/charts.so), loading the library the first time it is asked for. Such libraries hold what is built on
// Qt modules the first frame does not need, so those modules load only when first used. Null when the
// library or its entry cannot be loaded (reported once per library as a warning). A loaded library stays
// loaded: objects it made may live until the program ends.
QFunctionPointer onDemandEntry(const QString& fileName, const char* entryName);

// Loads the library `fileName` (as onDemandEntry finds it) on a pool thread, once per run, so that a later
// onDemandEntry on the UI thread finds it loaded and only resolves. A call during the load waits for it, one
// after it ends at once. A library that cannot be loaded is reported by that later onDemandEntry.
QCoro::Task<> loadOnDemandLibraryApart(QString fileName);

// The table of functions a library's entry `const Table* entry()` answers, asked for once per table type.
template <typename Table> const Table* onDemandTable(const QString& fileName, const char* entryName)
{
    static const Table* const table = [&] {
        using Entry = const Table* (*)();
        const auto entry = reinterpret_cast<Entry>(onDemandEntry(fileName, entryName));
        return entry ? entry() : nullptr;
    }();
    return table;
}

} // namespace oravela
