// Where a session belongs, with the primary navigation handed in rather than read from the catalogue.

#include "core/auth/auth_routing.h"

#include <QJsonObject>

#include <gtest/gtest.h>

using namespace oravela;

namespace {

// Checks two decisions made from a user's JSON and a navigation list: which page is home, and
// which page opens after login. The tests share one small list, so expected paths follow from its
// order and not from the program's real menu. authRoutingUser builds the user for each row, and
// the tables pair it with the path that must come back.
const QList<AuthRouting::NavEntry> authRoutingNav { { QStringLiteral("/meu-perfil"), QStringLiteral("meu_perfil") },
    { QStringLiteral("/inicio"), QString() }, { QStringLiteral("/agenda"), QStringLiteral("agenda") },
    { QStringLiteral("/pacientes"), QStringLiteral("pacientes") } };

// Leaves the "modules" key out when the map is empty, so the "no module map" row tests a missing
// key and not an empty object.
QJsonObject authRoutingUser(const QJsonObject& modules, int pendingLegal = 0)
{
    QJsonObject user { { "id", 7 }, { "legal", QJsonObject { { "pending_mandatory_count", pendingLegal } } } };
    if (!modules.isEmpty())
        user.insert("modules", modules);
    return user;
}

} // namespace

TEST(AuthRouting, TheHomeIsTheFirstModulePageOfTheNavigationHandedIn)
{
    struct Case
    {
        const char* name;
        QJsonObject modules;
        QString home;
    };
    // The list puts /agenda before /pacientes, so with both modules on /agenda wins. /inicio has
    // no module and is passed over, as is /meu-perfil even with its module on.
    const Case cases[] = {
        { "no module map", {}, QStringLiteral("/dashboard") },
        { "dashboard on", { { "dashboard", true }, { "pacientes", true } }, QStringLiteral("/dashboard") },
        { "profile and entries without a module skipped",
            { { "dashboard", false }, { "meu_perfil", true }, { "pacientes", true } }, QStringLiteral("/pacientes") },
        { "navigation order", { { "dashboard", false }, { "pacientes", true }, { "agenda", true } },
            QStringLiteral("/agenda") },
        { "nothing visible", { { "dashboard", false } }, QStringLiteral("/dashboard") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QJsonObject user = authRoutingUser(c.modules);
        EXPECT_EQ(AuthRouting::homeFor(user, authRoutingNav), c.home);
        EXPECT_EQ(AuthRouting::postAuthLocation(user, authRoutingNav), c.home);
    }
}

TEST(AuthRouting, AfterLoginTheAskedPageOnlyWhenTheSessionLandsAtHome)
{
    const QJsonObject agendaOnly { { "dashboard", false }, { "agenda", true } };
    struct Case
    {
        const char* name;
        QJsonObject user;
        std::optional<QString> from;
        QString target;
    };
    // /tarefas is not in the navigation list and is still honoured. "//outro.example/x" begins
    // with a slash but names a host, so it falls back to home. One pending legal document outranks
    // the asked page.
    const Case cases[] = {
        { "asked page", authRoutingUser(agendaOnly), QStringLiteral("/tarefas?task=7"),
            QStringLiteral("/tarefas?task=7") },
        { "nothing asked", authRoutingUser(agendaOnly), std::nullopt, QStringLiteral("/agenda") },
        { "another host", authRoutingUser(agendaOnly), QStringLiteral("//outro.example/x"), QStringLiteral("/agenda") },
        { "the login page", authRoutingUser(agendaOnly), QStringLiteral("/login?from=x"), QStringLiteral("/agenda") },
        { "legal acceptance first", authRoutingUser(agendaOnly, 1), QStringLiteral("/tarefas"),
            QStringLiteral("/aceitar-termos") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AuthRouting::afterLogin(c.user, c.from, authRoutingNav), c.target);
    }
}
