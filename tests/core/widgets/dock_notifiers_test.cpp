// The remembered place and size of a floating dock: read back clamped, stored as the user left them.

#include "core/storage/preferences.h"
#include "core/widgets/floating_dock/dock_offset_notifier.h"
#include "core/widgets/floating_dock/dock_size_notifier.h"

#include <QJsonArray>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace oravela;

namespace {

class DockNotifiersTest : public ::testing::Test
{
protected:
    QTemporaryDir m_folder;
    Preferences m_preferences { preferencesFilePath(m_folder.path()) };
};

} // namespace

TEST_F(DockNotifiersTest, DockOffsetAndSizeLoadClampAndStore)
{
    ASSERT_TRUE(m_preferences.setValue(
        QStringLiteral("dock_offset_v1:team_chat"), QJsonArray { QStringLiteral("-12"), QStringLiteral("30.5") }));
    ASSERT_TRUE(m_preferences.setValue(
        QStringLiteral("dock_size_v1:team_chat"), QJsonArray { QStringLiteral("0"), QStringLiteral("400") }));
    DockOffsetNotifier offset(m_preferences, QStringLiteral("team_chat"));
    EXPECT_EQ(offset.offset(), QPointF(0, 30.5));
    DockSizeNotifier size(m_preferences, QStringLiteral("team_chat"));
    EXPECT_FALSE(size.size());

    offset.dragBy(QPointF(-100, 50), QPointF(60, 200)); // left and down
    EXPECT_EQ(offset.offset(), QPointF(60, 0));
    offset.save();
    EXPECT_EQ(m_preferences.value(QStringLiteral("dock_offset_v1:team_chat")).toArray(),
        (QJsonArray { QStringLiteral("60.0"), QStringLiteral("0.0") }));

    size.resizeBy(QPointF(200, -30.25), QSizeF(500, 400), QSizeF(900, 700));
    EXPECT_EQ(size.size(), QSizeF(420, 430.25));
    size.save();
    EXPECT_EQ(DockSizeNotifier(m_preferences, QStringLiteral("team_chat")).size(), QSizeF(420, 430.25));

    ASSERT_TRUE(m_preferences.setValue(QStringLiteral("dock_offset_v1:x"), QJsonArray { QStringLiteral("1") }));
    EXPECT_EQ(DockOffsetNotifier(m_preferences, QStringLiteral("x")).offset(), QPointF(0, 0));
}
