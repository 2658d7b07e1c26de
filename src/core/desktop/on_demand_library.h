#pragma once

#include <QtGlobal>

class QString;

namespace oravela {

// The exported function `entryName` of the library `fileName` in app.so's own folder (data/media.so,
// data/charts.so), loading the library the first time it is asked for. Such libraries hold what is built on
// Qt modules the first frame does not need, so those modules load only when first used. Null when the
// library or its entry cannot be loaded (reported once per library as a warning). A loaded library stays
// loaded: objects it made may live until the program ends.
QFunctionPointer onDemandEntry(const QString& fileName, const char* entryName);

} // namespace oravela
