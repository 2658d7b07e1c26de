#include "core/desktop/on_demand_library.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLibrary>
#include <QString>

#include <dlfcn.h>
#include <memory>

namespace oravela {

namespace {

// The folder this code was loaded from (data/ beside the program, or a test build's data/).
QString onDemandLibraryFolder()
{
    Dl_info info {};
    if (dladdr(reinterpret_cast<const void*>(&onDemandEntry), &info) == 0 || !info.dli_fname)
        return QString();
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
}

// Null once a library failed to load, so the failure is reported once.
QLibrary* onDemandLibrary(const QString& fileName)
{
    // Never unloaded: a QLibrary leaves its library loaded when it goes.
    static QHash<QString, std::shared_ptr<QLibrary>> libraries;
    const auto known = libraries.constFind(fileName);
    if (known != libraries.constEnd())
        return known->get();
    auto library = std::make_shared<QLibrary>(QDir(onDemandLibraryFolder()).filePath(fileName));
    if (!library->load()) {
        qWarning("%s could not be loaded: %s", qPrintable(fileName), qPrintable(library->errorString()));
        library.reset();
    }
    libraries.insert(fileName, library);
    return library.get();
}

} // namespace

QFunctionPointer onDemandEntry(const QString& fileName, const char* entryName)
{
    QLibrary* library = onDemandLibrary(fileName);
    if (!library)
        return nullptr;
    const QFunctionPointer entry = library->resolve(entryName);
    if (!entry)
        qWarning("%s has no %s", qPrintable(fileName), entryName);
    return entry;
}

} // namespace oravela
