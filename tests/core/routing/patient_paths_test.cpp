// The record address the kit asks routing for: the id stays one segment, and the route table takes the
// address back to the record page with the same id.

#include "core/routing/patient_paths.h"
#include "core/routing/route_table.h"

#include <gtest/gtest.h>

using namespace oravela;

TEST(PatientPathsTest, RecordPathKeepsTheIdInOneSegmentOfTheRecordRoute)
{
    struct Case
    {
        QString id;
        QString path; // empty: only the way back through the route table is checked
    };
    const Case cases[] = {
        { QStringLiteral("42"), QStringLiteral("/pacientes/42/prontuario") },
        { QStringLiteral("a/b"), QStringLiteral("/pacientes/a%2Fb/prontuario") },
        { QStringLiteral("7?tab=evolucao"), {} },
        { QStringLiteral("João Luís"), {} },
        { QStringLiteral("../configuracoes"), {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id.toStdString());
        const QString path = patientRecordPath(c.id);
        if (!c.path.isEmpty()) {
            EXPECT_EQ(path, c.path);
        }
        const std::optional<RouteMatch> match = matchRoute(appRouteTable(), path);
        ASSERT_TRUE(match.has_value());
        EXPECT_EQ(match->route->screen, u"MedicalRecordScreen");
        EXPECT_EQ(match->params.value(QStringLiteral("id")), c.id);
    }
}
