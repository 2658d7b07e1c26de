// The team and access page with 5,000 members in one answer, from building the page to the first painted frame
// of its members list holding every row (its loads answered by a loopback service), against opening the
// patients page in the same run.

#include "features/access/screens/access_management_screen.h"
#include "features/access/widgets/members_tab.h"

#include "bench_page_setup.h"

#include <QDeadlineTimer>
#include <QJsonArray>
#include <QListView>

#include <atomic>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

using namespace oravela;

constexpr int accessBenchMembers = 5000;

QJsonArray accessBenchMemberRecords()
{
    static const QStringList statuses { "active", "ferias", "afastado", "inativo" };
    QJsonArray members;
    for (int i = 0; i < accessBenchMembers; ++i) {
        QJsonObject member { { "id", 100 + i }, { "name", QStringLiteral("Membro %1 da equipe").arg(i) },
            { "email", QStringLiteral("membro%1@clinica.dev").arg(i) }, { "role", i == 0 ? "owner" : "staff" },
            { "all_units", i % 3 == 0 }, { "member_status", statuses.at(i % 4) }, { "invite_pending", i % 11 == 0 },
            { "never_logged_in", i % 7 == 0 },
            { "units",
                QJsonArray { QJsonObject { { "id", 10 }, { "name", "Unidade Centro" } },
                    QJsonObject { { "id", 11 }, { "name", "Unidade Jardins" } } } } };
        if (i % 2 == 0)
            member.insert("access_profile", QJsonObject { { "id", "3" }, { "name", "Recepção" } });
        members.append(member);
    }
    return members;
}

// Each patients page of the comparison asks for the team after its first frame and is closed before the
// answer comes, so that read would land inside the next access page's time. The team is answered whole only
// while an access page is being opened; the reads left over from the patients pages are let in, and answered
// empty, before the clock starts.
struct AccessBenchTeam
{
    tests::FakeAnswer whole = tests::FakeAnswer::json(QJsonObject { { "members", accessBenchMemberRecords() } });
    tests::FakeAnswer empty = tests::FakeAnswer::json(QJsonObject { { "members", QJsonArray() } });
    // Read by the service's thread.
    std::atomic<bool> opening = false;
    std::atomic<int> asked = 0;
    int openings = 0;
};

void accessBenchRoutes(tests::FakeService& service, const std::shared_ptr<AccessBenchTeam>& team)
{
    using tests::FakeAnswer;
    service.on("GET", "/v1/access/members", [team](const tests::RecordedRequest&) {
        ++team->asked;
        return team->opening ? team->whole : team->empty;
    });
    service.on("GET", "/v1/access/profiles", FakeAnswer::json(QJsonObject { { "profiles", QJsonArray() } }));
    service.on("GET", "/v1/access/collaborator-dashboard",
        FakeAnswer::json(QJsonObject { { "collaborators", QJsonArray() } }));
    service.on("GET", "/v1/access/permissions-catalog", FakeAnswer::json(QJsonObject {}));
}

// Nanoseconds from building the page to the first frame its members list paints with every row.
qint64 accessBenchFirstFullFrame(AccessBenchTeam& team)
{
    // One read of the team by every access and every patients page opened before.
    const QDeadlineTimer guard(2000);
    while (team.asked < 2 * team.openings && !guard.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    QApplication::processEvents();
    ++team.openings;
    team.opening = true;
    const qint64 elapsed = benchPageFirstFullFrame(
        QSize(1366, 768),
        [](QWidget* window) { return new AccessManagementScreen(std::nullopt, std::nullopt, window); },
        [](QWidget* page) -> QWidget* {
            QListView* list = static_cast<AccessManagementScreen*>(page)->membersView()->list();
            return list->model()->rowCount() < accessBenchMembers || !list->isVisible() ? nullptr : list->viewport();
        });
    team.opening = false;
    return elapsed;
}

void BM_AccessMembersFiveThousandRowsFirstFrameVersusPatientsPage(benchmark::State& state)
{
    BenchPageSetup setup;
    const auto team = std::make_shared<AccessBenchTeam>();
    accessBenchRoutes(setup.service(), team);
    setup.compareWithPatientsPage(state, "access_members", [team] { return accessBenchFirstFullFrame(*team); });
}

} // namespace

BENCHMARK(BM_AccessMembersFiveThousandRowsFirstFrameVersusPatientsPage)->Iterations(5)->Unit(benchmark::kMillisecond);
