// The team and access page with 5,000 members in one answer, from building the page to the first painted frame
// of its members list holding every row (its loads answered by a loopback service), against opening the
// patients page in the same run.

#include "features/access/screens/access_management_screen.h"
#include "features/access/widgets/members_tab.h"

#include "bench_page_setup.h"

#include <QJsonArray>
#include <QListView>

#include <benchmark/benchmark.h>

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

void accessBenchRoutes(tests::FakeService& service)
{
    using tests::FakeAnswer;
    service.on(
        "GET", "/v1/access/members", FakeAnswer::json(QJsonObject { { "members", accessBenchMemberRecords() } }));
    service.on("GET", "/v1/access/profiles", FakeAnswer::json(QJsonObject { { "profiles", QJsonArray() } }));
    service.on("GET", "/v1/access/collaborator-dashboard",
        FakeAnswer::json(QJsonObject { { "collaborators", QJsonArray() } }));
    service.on("GET", "/v1/access/permissions-catalog", FakeAnswer::json(QJsonObject {}));
}

// Nanoseconds from building the page to the first frame its members list paints with every row.
qint64 accessBenchFirstFullFrame()
{
    return benchPageFirstFullFrame(
        QSize(1366, 768),
        [](QWidget* window) { return new AccessManagementScreen(std::nullopt, std::nullopt, window); },
        [](QWidget* page) -> QWidget* {
            QListView* list = static_cast<AccessManagementScreen*>(page)->membersView()->list();
            return list->model()->rowCount() < accessBenchMembers || !list->isVisible() ? nullptr : list->viewport();
        });
}

void BM_AccessMembersFiveThousandRowsFirstFrameVersusPatientsPage(benchmark::State& state)
{
    BenchPageSetup setup;
    accessBenchRoutes(setup.service());
    setup.compareWithPatientsPage(state, "access_members", accessBenchFirstFullFrame);
}

} // namespace

BENCHMARK(BM_AccessMembersFiveThousandRowsFirstFrameVersusPatientsPage)->Iterations(5)->Unit(benchmark::kMillisecond);
