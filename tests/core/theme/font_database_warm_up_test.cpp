#include "core/theme/app_theme.h"
#include "core/theme/font_database_warm_up.h"

#include <QFontDatabase>
#include <QFontMetrics>

#include <gtest/gtest.h>

using namespace oravela;

// The warm-up runs beside the UI thread, which goes on measuring text meanwhile; once it has ended the
// font list is there.
TEST(FontDatabaseWarmUp, RunsBesideTheUiThreadAndEnds)
{
    FontDatabaseWarmUp warmUp;
    EXPECT_GT(QFontMetrics(AppTheme::fontIn(std::nullopt)).horizontalAdvance(QStringLiteral("Oravela")), 0);
    warmUp.wait();
    EXPECT_FALSE(QFontDatabase::families().isEmpty());
}
