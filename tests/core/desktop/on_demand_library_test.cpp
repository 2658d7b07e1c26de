// A library loaded apart is in memory once the wait ends, and its entries then resolve on the UI thread
// without loading it there; once it is in, a load waits for nothing.

#include "core/desktop/on_demand_library.h"

#include "wait_for.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>
#include <gtest/gtest.h>

using namespace oravela;
using oravela::tests::waitForTask;

namespace {

// Whether the library beside app.so is loaded already; loads nothing.
bool isLoaded(const QString& fileName)
{
    Dl_info info {};
    if (dladdr(reinterpret_cast<const void*>(&onDemandEntry), &info) == 0 || !info.dli_fname)
        return false;
    const QString path = QFileInfo(QString::fromLocal8Bit(info.dli_fname)).dir().filePath(fileName);
    void* handle = dlopen(QFile::encodeName(path).constData(), RTLD_LAZY | RTLD_NOLOAD);
    if (handle)
        dlclose(handle);
    return handle != nullptr;
}

} // namespace

// charts.so: no test of this program draws a chart, so nothing loaded it before.
TEST(OnDemandLibrary, ALibraryLoadedApartIsInBeforeItsFirstEntry)
{
    const QString charts = QStringLiteral("charts.so");
    ASSERT_FALSE(isLoaded(charts));
    QCoro::Task<> first = loadOnDemandLibraryApart(charts);
    QCoro::Task<> second = loadOnDemandLibraryApart(charts);
    waitForTask(std::move(second));
    EXPECT_TRUE(isLoaded(charts));
    waitForTask(std::move(first));
    // The presence beat asks at every read: once the library is in, it goes on in the same turn.
    EXPECT_TRUE(loadOnDemandLibraryApart(charts).isReady());
    EXPECT_TRUE(onDemandEntry(charts, "oravelaAgendaChartViews"));
}
