#include "core/desktop/media_library.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QString>

#include <dlfcn.h>

namespace oravela {

namespace {

// The folder this code was loaded from (data/ beside the program, or a test build's data/).
QString mediaLibraryFolder()
{
    Dl_info info {};
    if (dladdr(reinterpret_cast<const void*>(&mediaFunctions), &info) == 0 || !info.dli_fname)
        return QString();
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
}

const MediaFunctions* loadMediaFunctions()
{
    // Never unloaded (a QLibrary leaves its library loaded when it goes): objects it made may live until the
    // program ends.
    static QLibrary library(QDir(mediaLibraryFolder()).filePath(QStringLiteral("media.so")));
    using Entry = const MediaFunctions* (*)();
    const auto entry = library.load() ? reinterpret_cast<Entry>(library.resolve(mediaFunctionsEntryName)) : nullptr;
    if (!entry) {
        qWarning("media.so could not be loaded: %s", qPrintable(library.errorString()));
        return nullptr;
    }
    return entry();
}

} // namespace

const MediaFunctions* mediaFunctions()
{
    static const MediaFunctions* const functions = loadMediaFunctions();
    return functions;
}

} // namespace oravela
