// One service area replaced alone: its provider answers an area on another client, and the code that reads
// that provider follows it while every other area keeps the scope's client.

#include "core/api/http_client.h"
#include "core/api/patient/patient_api.h"
#include "core/api/room/room_api.h"
#include "features/patients/state/latest_patients.h"

#include "fake_service.h"
#include "service_fixture.h"
#include "wait_for.h"

#include <QJsonArray>

#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Puts the patient area on a client of a second fake service, then loads the latest patients and
// the rooms and compares the request logs of both services. The override is registered before
// latestPatientsProvider is read, so the list's first load already goes to the other service.
class AreaOverrideTest : public ServiceTest
{
};

QStringList pathsOf(const FakeService& service)
{
    QStringList paths;
    for (const RecordedRequest& request : service.requests())
        paths.append(request.path);
    return paths;
}

} // namespace

TEST_F(AreaOverrideTest, OneAreaOverriddenAloneTakesItsCallsToAnotherService)
{
    FakeService other;
    ASSERT_TRUE(other.start());
    const QJsonArray latest { QJsonObject { { "id", 1 }, { "name", "Ana" } } };
    other.on("GET", "/v1/patients", FakeAnswer::json(QJsonObject { { "patients", latest } }));
    service().on("GET", "/v1/settings/rooms", FakeAnswer::json(QJsonObject { { "rooms", QJsonArray() } }));
    HttpClient otherClient(other.origin());
    scope().overrideWith(
        patientApiProvider, [&otherClient](ProviderScope&) { return std::make_unique<PatientApi>(otherClient); });

    // Reading the provider is enough to start the load, hence the wait before its result is
    // compared.
    const LatestPatients& patients = scope().read(latestPatientsProvider);
    ASSERT_TRUE(waitUntil([&] { return !patients.isLoading(); }));
    waitForTask(scope().read(roomApiProvider).getRooms());

    EXPECT_EQ(patients.patients(), toJsonList(latest));
    // Whole logs are compared, so a repeated or stray request fails the test just as one sent to
    // the wrong service does.
    EXPECT_EQ(pathsOf(other), QStringList { "/v1/patients" });
    EXPECT_EQ(pathsOf(service()), QStringList { "/v1/settings/rooms" });
}
