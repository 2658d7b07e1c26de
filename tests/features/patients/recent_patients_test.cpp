// Recent patients per user and clinic, and every clinic's list forgotten when the session ends.

#include "core/auth/auth_fixture.h"
#include "core/storage/preferences.h"
#include "features/patients/recent_patients_notifier.h"
#include "features/patients/state/latest_patients.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;

namespace {

// The id is a raw JSON value so that a test can pass a number, a text or null. The null photo and
// the e-mail are there to be dropped when the entry is recorded, the CPF to be kept.
QJsonObject recentPatient(const QJsonValue& id, const QString& name = QStringLiteral("Paciente"))
{
    return { { QStringLiteral("id"), id }, { QStringLiteral("full_name"), name },
        { QStringLiteral("photo_url"), QJsonValue::Null }, { QStringLiteral("cpf"), QStringLiteral("123.456.789-09") },
        { QStringLiteral("email"), QStringLiteral("a@b.c") } };
}

// The clinic is a raw JSON value too: the tests pass it as text, as a number and as null, the last
// meaning a user without a clinic.
QJsonObject recentUser(const QString& id, const QJsonValue& clinic)
{
    return { { QStringLiteral("id"), id }, { QStringLiteral("current_tenant_id"), clinic } };
}

// Ids go through QVariant, so the number 5 and the text "5" both read as "5" and the order can be
// compared whatever type was recorded.
QStringList recentIds(const JsonList& patients)
{
    QStringList all;
    for (const QJsonObject& entry : patients)
        all << entry.value(u"id").toVariant().toString();
    return all;
}

class RecentPatientsTest : public ::testing::Test
{
protected:
    // Declared before the preferences because members are built in this order and the file path
    // needs the folder to exist.
    QTemporaryDir m_folder;
    Preferences m_preferences { preferencesFilePath(m_folder.path()) };
};

// The program's list, following the real session.
class RecentPatientsSessionTest : public AuthTest
{
protected:
    // Matches any key holding this prefix, so lists of every user and clinic are counted, not just
    // those of the clinic now open.
    QStringList storedLists() { return scope().read(preferencesProvider).keys().filter(u"recent_patients_"); }
};

} // namespace

TEST_F(RecentPatientsTest, NewestFirstWithoutDuplicatesAndAtMostEight)
{
    RecentPatientsNotifier recent(m_preferences);
    recent.setUser(recentUser(QStringLiteral("7"), QStringLiteral("3")));
    // Nine records against a limit of eight: patient 1, the oldest, falls off and 9 stands first.
    for (int i = 1; i <= 9; ++i)
        recent.record(recentPatient(i));
    EXPECT_EQ(recentIds(recent.patients()), QString("9 8 7 6 5 4 3 2").split(u' '));

    recent.record(recentPatient(QStringLiteral("5"))); // the same id as text moves it to the front
    EXPECT_EQ(recentIds(recent.patients()), QString("5 9 8 7 6 4 3 2").split(u' '));

    // Patients without a usable id are ignored. A full list stays at eight either way, so the
    // proof is the order checked after 9 is removed: had they entered, 3 and 2 would have been
    // pushed out.
    recent.record(recentPatient(QJsonValue()));
    recent.record(recentPatient(QStringLiteral("")));
    EXPECT_EQ(recent.patients().size(), 8);

    recent.remove(QStringLiteral("9"));
    EXPECT_EQ(recentIds(recent.patients()), QString("5 8 7 6 4 3 2").split(u' '));

    const QJsonObject kept = recent.patients().front();
    EXPECT_FALSE(kept.contains(u"photo_url"));
    EXPECT_FALSE(kept.contains(u"email"));
    EXPECT_EQ(kept.value(u"cpf").toString(), u"123.456.789-09");
}

TEST_F(RecentPatientsTest, StoredPerUserAndClinicAndClearedOnLogout)
{
    RecentPatientsNotifier recent(m_preferences);
    // The clinic comes as a number here and as text in the test above; in the storage key it is
    // plain text either way, user first and then clinic.
    recent.setUser(recentUser(QStringLiteral("7"), 3));
    recent.record(recentPatient(1));
    recent.record(recentPatient(2));
    EXPECT_TRUE(m_preferences.contains(QStringLiteral("recent_patients_v2:7:3")));

    // Another clinic starts empty; coming back reads the stored list.
    recent.setUser(recentUser(QStringLiteral("7"), 4));
    EXPECT_TRUE(recent.patients().isEmpty());
    recent.setUser(recentUser(QStringLiteral("7"), 3));
    // Read back from storage in the order it was kept, newest first.
    EXPECT_EQ(recentIds(recent.patients()), (QStringList { QStringLiteral("2"), QStringLiteral("1") }));

    // Logout deletes every list; the same user in the same clinic then starts empty.
    clearRecentPatientsStorage(m_preferences);
    // The clearing is handed just the preferences, so the list in memory goes when the user
    // becomes empty. Setting the same user and clinic again then shows that the stored copy is
    // gone as well.
    recent.setUser({});
    EXPECT_TRUE(recent.patients().isEmpty());
    recent.setUser(recentUser(QStringLiteral("7"), 3));
    EXPECT_TRUE(recent.patients().isEmpty());
}

TEST_F(RecentPatientsTest, WithoutClinicIdOnlyInMemoryAndJunkLoadsEmpty)
{
    RecentPatientsNotifier recent(m_preferences);
    // Without a clinic there is no key to store under: the patient is listed for now, and the
    // preferences stay without a single key.
    recent.setUser(recentUser(QStringLiteral("7"), QJsonValue()));
    recent.record(recentPatient(1));
    EXPECT_EQ(recent.patients().size(), 1);
    EXPECT_TRUE(m_preferences.keys().isEmpty());

    // Covers text that is not JSON and JSON that is an object where a list is expected. Each must
    // load as an empty list.
    for (const char* junk : { "not json", "{\"id\": 1}", "" }) {
        SCOPED_TRACE(junk);
        // Stored before the user is set, since setting the user is what reads the stored list.
        ASSERT_TRUE(m_preferences.setValue(QStringLiteral("recent_patients_v2:1:1"), QString::fromLatin1(junk)));
        recent.setUser(recentUser(QStringLiteral("1"), QStringLiteral("1")));
        EXPECT_TRUE(recent.patients().isEmpty());
    }
}

TEST_F(RecentPatientsSessionTest, EveryEndOfTheSessionForgetsTheListsOfEveryClinic)
{
    seedSession("T1", "1", QStringLiteral("10"));
    answerMe(sampleUser(1, 10));
    answerTenants(2);
    RecentPatientsNotifier& recent = scope().read(recentPatientsProvider);
    AuthNotifier& auth = scope().read(authProvider);
    ASSERT_TRUE(waitUntil([&] { return !auth.isRestoring(); }));
    // A list another clinic left on this computer in an earlier run.
    ASSERT_TRUE(scope().read(preferencesProvider).setValue(QStringLiteral("recent_patients_v2:7:9"), "[]"));
    recent.record(recentPatient(1));
    // One list is the clinic 1 list just recorded, the other the one planted for clinic 9.
    ASSERT_EQ(storedLists().size(), 2);

    service().replace("POST", "/v1/auth/tenants/{id}/switch", FakeAnswer::empty(204));
    // Prepared before the switch, so that the user read afterwards is already in clinic 2.
    answerMe(sampleUser(2, 20));
    ASSERT_TRUE(waitForTask(auth.switchTenant("2")));
    EXPECT_TRUE(recent.patients().isEmpty());
    // Both stored lists are gone, including the one of clinic 9, which was not open in this
    // session.
    EXPECT_TRUE(storedLists().isEmpty());

    recent.record(recentPatient(2));
    // Recording goes on after the switch, now under the new clinic: same user 7, clinic 2.
    EXPECT_EQ(storedLists(), QStringList { QStringLiteral("recent_patients_v2:7:2") });
    service().on("POST", "/v1/auth/logout", FakeAnswer::empty(204));
    waitForTask(auth.logout());
    EXPECT_TRUE(recent.patients().isEmpty());
    EXPECT_TRUE(storedLists().isEmpty());
}

// The latest registered patients belong to the clinic they were loaded for: a clinic switch or a logout drops
// them, and the next user map loads the new clinic's.
TEST_F(RecentPatientsSessionTest, TheLatestPatientsOfOneClinicAreNeverOfferedInAnother)
{
    // Both clinics answer with the same patient id, 1, so the name alone tells whose list is
    // shown.
    const auto latestAnswer = [](const QString& name) {
        return FakeAnswer::json(QJsonObject { { "patients", QJsonArray { recentPatient(1, name) } } });
    };
    const auto shownNames = [this] {
        QStringList names;
        for (const QJsonObject& patient : scope().read(latestPatientsProvider).patients())
            names << patient.value(u"full_name").toString();
        return names;
    };
    seedSession("T1", "1", QStringLiteral("10"));
    answerMe(sampleUser(1, 10));
    answerTenants(2);
    service().on("GET", "/v1/patients", latestAnswer(QStringLiteral("Ana da clínica 1")));
    AuthNotifier& auth = scope().read(authProvider);
    ASSERT_TRUE(waitUntil([&] { return !auth.isRestoring(); }));
    LatestPatients& latest = scope().read(latestPatientsProvider);
    ASSERT_TRUE(waitUntil([&] { return shownNames() == QStringList { "Ana da clínica 1" }; }));

    service().replace("GET", "/v1/patients", latestAnswer(QStringLiteral("Bia da clínica 2")));
    service().replace("POST", "/v1/auth/tenants/{id}/switch", FakeAnswer::empty(204));
    answerMe(sampleUser(2, 20));
    // Gathers the names at every change during the switch, so the old clinic's patient is noticed
    // even if shown for a moment before the right list arrives.
    QStringList seenDuringSwitch;
    QObject::connect(&latest, &Notifier::changed, &latest, [&] { seenDuringSwitch << shownNames(); });
    ASSERT_TRUE(waitForTask(auth.switchTenant("2")));
    EXPECT_TRUE(waitUntil([&] { return shownNames() == QStringList { "Bia da clínica 2" }; }));
    EXPECT_FALSE(seenDuringSwitch.contains(QStringLiteral("Ana da clínica 1")));

    // Counted before the logout, so an equal count afterwards means that signing out asked for no
    // patients.
    const std::size_t loads = service().requestsTo("GET", "/v1/patients").size();
    service().on("POST", "/v1/auth/logout", FakeAnswer::empty(204));
    waitForTask(auth.logout());
    EXPECT_TRUE(shownNames().isEmpty());
    EXPECT_EQ(service().requestsTo("GET", "/v1/patients").size(), loads) << "nobody signed in, nothing asked";
}
