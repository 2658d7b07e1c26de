// The host gives back the read-only pages of app.so once it is loaded: the library keeps working, its pages
// read back from the file when touched.

#include "read_only_pages.h"

#include <QLocale>
#include <QString>

#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace {

// The resident kilobytes of the read-only mappings of the library file whose name holds `name`, from the
// kernel's own account (read without Qt, which would touch the pages measured).
long residentReadOnlyKb(const std::string& name)
{
    std::ifstream maps("/proc/self/smaps");
    std::string line;
    bool counting = false;
    long total = 0;
    while (std::getline(maps, line)) {
        if (line.find(" r--p ") != std::string::npos || line.find(" r-xp ") != std::string::npos
            || line.find(" rw-p ") != std::string::npos || line.find(" ---p ") != std::string::npos) {
            counting = line.find(" r--p ") != std::string::npos && line.find(name) != std::string::npos;
        } else if (counting && line.rfind("Rss:", 0) == 0) {
            total += std::stol(line.substr(4));
        }
    }
    return total;
}

} // namespace

TEST(HostReadOnlyPages, LibraryGivesBackItsPagesAndKeepsWorking)
{
    const std::string library = "libQt6Core.so";
    const long before = residentReadOnlyKb(library);
    ASSERT_GT(before, 0);

    oravela::host::releaseReadOnlyPages(reinterpret_cast<const void*>(&qVersion));

    EXPECT_LT(residentReadOnlyKb(library), before);
    // Its constants and tables read back from the file.
    EXPECT_STREQ(qVersion(), QT_VERSION_STR);
    EXPECT_EQ(QLocale(QLocale::Portuguese, QLocale::Brazil).toString(1234.5, 'f', 2), QStringLiteral("1.234,50"));
}

TEST(HostReadOnlyPages, AddressOutsideEveryLibraryChangesNothing)
{
    const int onTheStack = 0;
    oravela::host::releaseReadOnlyPages(&onTheStack);
    EXPECT_STREQ(qVersion(), QT_VERSION_STR);
}
