// Recent patients per user and clinic, and the remembered dock geometry.

#include "core/state/dock_offset_notifier.h"
#include "core/state/dock_size_notifier.h"
#include "core/state/recent_patients_notifier.h"
#include "core/storage/preferences.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace oravela;

namespace {

// Runs the recent patients list and the two dock notifiers against a preferences file in a
// temporary folder that every test gets anew. The tests also write and read raw values under the
// storage keys, so key formats such as "recent_patients_v2:7:3" are pinned here too. setUser comes
// before record, because user and clinic together choose the list that is filled.
QJsonObject patient(const QJsonValue& id, const QString& name = QStringLiteral("Paciente"))
{
    return { { QStringLiteral("id"), id }, { QStringLiteral("full_name"), name },
        { QStringLiteral("photo_url"), QJsonValue::Null }, { QStringLiteral("cpf"), QStringLiteral("123.456.789-09") },
        { QStringLiteral("email"), QStringLiteral("a@b.c") } };
}

QJsonObject user(const QString& id, const QJsonValue& clinic)
{
    return { { QStringLiteral("id"), id }, { QStringLiteral("current_tenant_id"), clinic } };
}

// Going through QVariant gives "5" for the number 5 and for the text "5"; QJsonValue::toString
// alone would answer an empty string for a number.
QStringList ids(const JsonList& patients)
{
    QStringList all;
    for (const QJsonObject& entry : patients)
        all << entry.value(u"id").toVariant().toString();
    return all;
}

class RecentPatientsTest : public ::testing::Test
{
protected:
    QTemporaryDir m_folder;
    // Declared after m_folder because its path comes from there; being destroyed first, it also
    // never outlives the folder.
    Preferences m_preferences { preferencesFilePath(m_folder.path()) };
};

} // namespace

TEST_F(RecentPatientsTest, NewestFirstWithoutDuplicatesAndAtMostEight)
{
    RecentPatientsNotifier recent(m_preferences);
    recent.setUser(user(QStringLiteral("7"), QStringLiteral("3")));
    // Nine ids are one more than the list holds: 1, the oldest, drops out and 9 to 2 remain.
    for (int i = 1; i <= 9; ++i)
        recent.record(patient(i));
    EXPECT_EQ(ids(recent.patients()), QString("9 8 7 6 5 4 3 2").split(u' '));

    recent.record(patient(QStringLiteral("5"))); // the same id as text moves it to the front
    EXPECT_EQ(ids(recent.patients()), QString("5 9 8 7 6 4 3 2").split(u' '));

    // A patient without a usable id is not recorded. At the limit the size would be 8 either way;
    // it is the exact list after the removal below that shows neither got in.
    recent.record(patient(QJsonValue()));
    recent.record(patient(QStringLiteral("")));
    EXPECT_EQ(recent.patients().size(), 8);

    recent.remove(QStringLiteral("9"));
    EXPECT_EQ(ids(recent.patients()), QString("5 8 7 6 4 3 2").split(u' '));

    const QJsonObject kept = recent.patients().front();
    EXPECT_FALSE(kept.contains(u"photo_url"));
    EXPECT_FALSE(kept.contains(u"email"));
    EXPECT_EQ(kept.value(u"cpf").toString(), u"123.456.789-09");
}

TEST_F(RecentPatientsTest, StoredPerUserAndClinicAndClearedOnLogout)
{
    RecentPatientsNotifier recent(m_preferences);
    recent.setUser(user(QStringLiteral("7"), 3));
    recent.record(patient(1));
    recent.record(patient(2));
    EXPECT_TRUE(m_preferences.contains(QStringLiteral("recent_patients_v2:7:3")));

    // Another clinic starts empty; coming back reads the stored list.
    recent.setUser(user(QStringLiteral("7"), 4));
    EXPECT_TRUE(recent.patients().isEmpty());
    recent.setUser(user(QStringLiteral("7"), 3));
    EXPECT_EQ(ids(recent.patients()), (QStringList { QStringLiteral("2"), QStringLiteral("1") }));

    // Logout deletes every list; the same user in the same clinic then starts empty.
    clearRecentPatientsStorage(m_preferences);
    recent.setUser({});
    EXPECT_TRUE(recent.patients().isEmpty());
    recent.setUser(user(QStringLiteral("7"), 3));
    EXPECT_TRUE(recent.patients().isEmpty());
}

TEST_F(RecentPatientsTest, WithoutClinicIdOnlyInMemoryAndJunkLoadsEmpty)
{
    RecentPatientsNotifier recent(m_preferences);
    // With a null clinic the list still works, but no key may be written for it.
    recent.setUser(user(QStringLiteral("7"), QJsonValue()));
    recent.record(patient(1));
    EXPECT_EQ(recent.patients().size(), 1);
    EXPECT_TRUE(m_preferences.keys().isEmpty());

    for (const char* junk : { "not json", "{\"id\": 1}", "" }) {
        SCOPED_TRACE(junk);
        ASSERT_TRUE(m_preferences.setValue(QStringLiteral("recent_patients_v2:1:1"), QString::fromLatin1(junk)));
        recent.setUser(user(QStringLiteral("1"), QStringLiteral("1")));
        EXPECT_TRUE(recent.patients().isEmpty());
    }
}

TEST_F(RecentPatientsTest, DockOffsetAndSizeLoadClampAndStore)
{
    // Both pairs are stored as text. The offset's -12 is raised to 0 while its 30.5 stays; a width
    // of 0 makes the whole size count as absent, although 400 alone would do.
    ASSERT_TRUE(m_preferences.setValue(
        QStringLiteral("dock_offset_v1:team_chat"), QJsonArray { QStringLiteral("-12"), QStringLiteral("30.5") }));
    ASSERT_TRUE(m_preferences.setValue(
        QStringLiteral("dock_size_v1:team_chat"), QJsonArray { QStringLiteral("0"), QStringLiteral("400") }));
    DockOffsetNotifier offset(m_preferences, QStringLiteral("team_chat"));
    EXPECT_EQ(offset.offset(), QPointF(0, 30.5));
    DockSizeNotifier size(m_preferences, QStringLiteral("team_chat"));
    EXPECT_FALSE(size.size());

    // The offset grows to the left and upwards, and the second argument is its upper limit: x is 0
    // + 100, cut to 60, and y is 30.5 - 50 = -19.5, raised to 0.
    offset.dragBy(QPointF(-100, 50), QPointF(60, 200)); // left and down
    EXPECT_EQ(offset.offset(), QPointF(60, 0));
    offset.save();
    EXPECT_EQ(m_preferences.value(QStringLiteral("dock_offset_v1:team_chat")).toArray(),
        (QJsonArray { QStringLiteral("60.0"), QStringLiteral("0.0") }));

    // With no size stored, the drag starts from the 500 × 400 passed in, and moving right or down
    // shrinks it: the width would be 300 but stops at 420, the height becomes 400 + 30.25.
    size.resizeBy(QPointF(200, -30.25), QSizeF(500, 400), QSizeF(900, 700));
    EXPECT_EQ(size.size(), QSizeF(420, 430.25));
    size.save();
    EXPECT_EQ(DockSizeNotifier(m_preferences, QStringLiteral("team_chat")).size(), QSizeF(420, 430.25));

    // One number is no pair, so the offset falls back to zero instead of taking the 1 as x.
    ASSERT_TRUE(m_preferences.setValue(QStringLiteral("dock_offset_v1:x"), QJsonArray { QStringLiteral("1") }));
    EXPECT_EQ(DockOffsetNotifier(m_preferences, QStringLiteral("x")).offset(), QPointF(0, 0));
}
