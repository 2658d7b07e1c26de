#include "core/widgets/foundation/refresh_when_shown.h"

#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace oravela;

// A page of tabs draws only the one in sight; a tab chosen later draws once, from the newest data held.
TEST(RefreshWhenShownTest, AHiddenTabDrawsOnceWhenChosenFromTheNewestWork)
{
    QStackedWidget tabs;
    auto* shown = new QWidget;
    auto* hidden = new QWidget;
    tabs.addWidget(shown);
    tabs.addWidget(hidden);
    QStringList drawn;
    // Before the window itself shows, the current tab already counts as in sight.
    refreshWhenShown(shown, [&] { drawn.append(QStringLiteral("shown 1")); });
    refreshWhenShown(hidden, [&] { drawn.append(QStringLiteral("hidden 1")); });
    tabs.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tabs));
    refreshWhenShown(hidden, [&] { drawn.append(QStringLiteral("hidden 2")); });
    EXPECT_EQ(drawn, QStringList { QStringLiteral("shown 1") });

    tabs.setCurrentWidget(hidden);
    EXPECT_EQ(drawn, (QStringList { QStringLiteral("shown 1"), QStringLiteral("hidden 2") }));
    // Shown again later with nothing held, nothing runs twice.
    tabs.setCurrentWidget(shown);
    tabs.setCurrentWidget(hidden);
    EXPECT_EQ(drawn.size(), 2);
    refreshWhenShown(hidden, [&] { drawn.append(QStringLiteral("hidden 3")); });
    EXPECT_EQ(drawn.last(), QStringLiteral("hidden 3"));
}
