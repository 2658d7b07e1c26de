#include "core/desktop/on_demand_library.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLibrary>
#include <QPromise>
#include <QString>
#include <QThreadPool>
#include <qcoro/qcorofuture.h>

#include <dlfcn.h>
#include <memory>

namespace oravela {

namespace {

// The folder this code was loaded from (data/ beside the program, or a test build's data/). Found once: dladdr
// walks app.so's symbols (1.4 M instructions where app.so exports all of them).
QString onDemandLibraryFolder()
{
    static const QString folder = [] {
        Dl_info info {};
        if (dladdr(reinterpret_cast<const void*>(&onDemandEntry), &info) == 0 || !info.dli_fname)
            return QString();
        return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
    }();
    return folder;
}

QString onDemandLibraryPath(const QString& fileName) { return QDir(onDemandLibraryFolder()).filePath(fileName); }

// Null once a library failed to load, so the failure is reported once.
QLibrary* onDemandLibrary(const QString& fileName)
{
    // Never unloaded: a QLibrary leaves its library loaded when it goes.
    static QHash<QString, std::shared_ptr<QLibrary>> libraries;
    const auto known = libraries.constFind(fileName);
    if (known != libraries.constEnd())
        return known->get();
    auto library = std::make_shared<QLibrary>(onDemandLibraryPath(fileName));
    if (!library->load()) {
        qWarning("%s could not be loaded: %s", qPrintable(fileName), qPrintable(library->errorString()));
        library.reset();
    }
    libraries.insert(fileName, library);
    return library.get();
}

} // namespace

QCoro::Task<> loadOnDemandLibraryApart(QString fileName)
{
    // One load per library and run: a later call waits for the same load, or goes on at once when it is done.
    static QHash<QString, QFuture<void>> loads;
    QFuture<void> loaded = loads.value(fileName);
    if (!loads.contains(fileName)) {
        auto promise = std::make_shared<QPromise<void>>();
        loaded = promise->future();
        loads.insert(fileName, loaded);
        promise->start();
        // The load is kept when the QLibrary goes; the one onDemandEntry makes later shares it.
        QThreadPool::globalInstance()->start([promise, fileName] {
            QLibrary(onDemandLibraryPath(fileName)).load();
            promise->finish();
        });
    }
    co_await loaded;
}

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
