// Where each address ends for each kind of session: the session rules, the routes' own redirects, path
// parameters, page keys and the redirect limit.

#include "core/routing/route_location.h"
#include "core/routing/route_resolver.h"
#include "core/routing/route_table.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace oravela;

namespace {

QJsonObject owner()
{
    return QJsonObject { { "id", 1 }, { "name", "Ana" }, { "role", "owner" }, { "current_tenant_id", 1 },
        { "unit", QJsonObject { { "id", 10 }, { "name", "Centro" } } },
        { "tenant", QJsonObject { { "id", 1 }, { "onboarding_completed_at", "2026-01-05T12:00:00Z" } } },
        { "legal", QJsonObject { { "pending_mandatory_count", 0 } } },
        { "impersonation", QJsonObject { { "active", false } } } };
}

QJsonObject with(QJsonObject user, const QString& key, const QJsonValue& value)
{
    user.insert(key, value);
    return user;
}

QJsonObject legalPending() { return with(owner(), "legal", QJsonObject { { "pending_mandatory_count", 2 } }); }

QJsonObject onboardingPending()
{
    return with(owner(), "tenant", QJsonObject { { "id", 1 }, { "onboarding_completed_at", QJsonValue::Null } });
}

QJsonObject supportSession()
{
    QJsonObject user = with(legalPending(), "impersonation", QJsonObject { { "active", true } });
    return with(user, "tenant", QJsonObject { { "id", 1 }, { "onboarding_completed_at", QJsonValue::Null } });
}

QJsonObject withoutUnit()
{
    QJsonObject user = owner();
    user.remove("unit");
    return user;
}

const RouterSession signedOut {};
const RouterSession restoring { .restoring = true, .user = std::nullopt };

RouterSession as(const QJsonObject& user) { return RouterSession { .restoring = false, .user = user }; }

struct Case
{
    const char* name;
    RouterSession session;
    const char* requested;
    const char* expected; // nullptr: the error page
};

} // namespace

TEST(RouteResolver, SessionRulesAndRouteRedirects)
{
    const QJsonObject onlyPatients
        = with(owner(), "modules", QJsonObject { { "pacientes", true }, { "agenda", false } });
    const Case cases[] = {
        { "signed out, root", signedOut, "/", "/login" },
        { "signed out, dashboard", signedOut, "/dashboard", "/login" },
        { "signed out, dashboard with query", signedOut, "/dashboard?x=1", "/login?from=%2Fdashboard%3Fx%3D1" },
        { "signed out, task", signedOut, "/tarefas?task=7", "/login?from=%2Ftarefas%3Ftask%3D7" },
        { "signed out, blank in from", signedOut, "/pacientes?q=ana maria",
            "/login?from=%2Fpacientes%3Fq%3Dana+maria" },
        { "signed out, onboarding", signedOut, "/onboarding", "/onboarding" },
        { "signed out, legal", signedOut, "/aceitar-termos", "/aceitar-termos" },
        { "signed out, call panel", signedOut, "/painel-chamada", "/login?from=%2Fpainel-chamada" },
        { "signed out, payment", signedOut, "/pagar/9", "/pagar/9" },
        { "signed out, reset", signedOut, "/redefinir-senha", "/redefinir-senha" },
        { "signed out, alias (session rules run first)", signedOut, "/auth", "/login?from=%2Fauth" },
        { "owner, alias", as(owner()), "/auth", "/dashboard" },
        { "signed out, unknown", signedOut, "/naoexiste", "/login?from=%2Fnaoexiste" },
        { "signed out, public but unmatched", signedOut, "/f/a/b", nullptr },
        { "restoring, root", restoring, "/", "/dashboard" },
        { "restoring, session page", restoring, "/tarefas", "/tarefas" },
        { "owner, login", as(owner()), "/login", "/dashboard" },
        { "owner, login from", as(owner()), "/login?from=%2Ftarefas%3Ftask%3D7", "/tarefas?task=7" },
        { "owner, login from //", as(owner()), "/login?from=%2F%2Foutro.site", "/dashboard" },
        { "owner, login from login", as(owner()), "/login?from=%2Flogin%3Fx%3D1", "/dashboard" },
        { "owner, login from not local", as(owner()), "/login?from=https%3A%2F%2Foutro.site", "/dashboard" },
        { "owner, signup", as(owner()), "/cadastro", "/dashboard" },
        { "owner, invitation", as(owner()), "/convite/abc", "/dashboard" },
        { "owner, payment", as(owner()), "/pagar/9", "/pagar/9" },
        { "owner, oauth", as(owner()), "/oauth/vidaas/callback?code=1", "/oauth/vidaas/callback?code=1" },
        { "owner, root", as(owner()), "/", "/dashboard" },
        { "owner, onboarding done", as(owner()), "/onboarding", "/dashboard" },
        { "owner, legal done", as(owner()), "/aceitar-termos", "/dashboard" },
        { "owner, old record", as(owner()), "/prontuario/123", "/pacientes" },
        { "owner, super admin", as(owner()), "/super-admin", "/platform-admin" },
        { "owner, team", as(owner()), "/equipe", "/configuracoes?tab=profissionais" },
        { "owner, team tab", as(owner()), "/gestao-acesso?tab=perfis e papéis",
            "/configuracoes?tab=profissionais&access_tab=perfis+e+pap%C3%A9is" },
        { "owner, documents", as(owner()), "/documentos/", "/configuracoes?tab=documentos" },
        { "owner, new document", as(owner()), "/documentos/novo?pasta=7", "/documentos/novo?pasta=7" },
        { "owner, plans", as(owner()), "/planos", "/configuracoes?tab=planos-modelos" },
        { "owner, plan id", as(owner()), "/planos/15", "/planos/lista" },
        { "owner, plan edit", as(owner()), "/planos/15/editar", "/planos/15/editar" },
        { "owner, marketing", as(owner()), "/marketing", "/marketing/landing-pages" },
        { "owner, marketing forms", as(owner()), "/marketing/formularios", "/configuracoes?tab=formularios" },
        { "owner, builder wins", as(owner()), "/marketing/landing-pages/4/builder",
            "/marketing/landing-pages/4/builder" },
        { "owner, inbox", as(owner()), "/atendimento", "/atendimento/conversas" },
        { "owner, quick replies", as(owner()), "/atendimento/respostas-rapidas", "/crm/mensagens" },
        { "owner, concierge", as(owner()), "/ia-concierge", "/configuracoes?tab=ia-concierge" },
        { "owner, unknown", as(owner()), "/naoexiste", nullptr },
        { "owner, case-sensitive", as(owner()), "/Agenda", nullptr },
        { "home is first module", as(onlyPatients), "/login", "/pacientes" },
        { "legal, dashboard", as(legalPending()), "/dashboard", "/aceitar-termos" },
        { "legal, public agnostic", as(legalPending()), "/pagar/9", "/aceitar-termos" },
        { "legal, onboarding", as(legalPending()), "/onboarding", "/aceitar-termos" },
        { "legal, login from", as(legalPending()), "/login?from=%2Ftarefas", "/aceitar-termos" },
        { "onboarding, agenda", as(onboardingPending()), "/agenda", "/onboarding" },
        { "onboarding, login", as(onboardingPending()), "/login", "/onboarding" },
        { "onboarding, signup", as(onboardingPending()), "/cadastro", "/onboarding" },
        { "onboarding, legal page", as(onboardingPending()), "/aceitar-termos", "/onboarding" },
        { "onboarding, payment", as(onboardingPending()), "/pagar/9", "/onboarding" },
        { "onboarding, oauth", as(onboardingPending()), "/oauth/birdid/callback", "/onboarding" },
        { "support session, no holds", as(supportSession()), "/agenda", "/agenda" },
        { "support session, legal page", as(supportSession()), "/aceitar-termos", "/dashboard" },
        { "no unit", as(withoutUnit()), "/agenda", "/agenda" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RouteResolution result = resolveLocation(appRouteTable(), c.session, QString::fromUtf8(c.requested));
        if (!c.expected) {
            EXPECT_TRUE(result.isError());
            continue;
        }
        EXPECT_FALSE(result.isError());
        EXPECT_EQ(result.location().toStdString(), std::string(c.expected));
    }
}

TEST(RouteResolver, ParametersQueryAndPageKeys)
{
    const RouterSession session = as(owner());
    const auto resolve
        = [&](const char* uri) { return resolveLocation(appRouteTable(), session, QString::fromUtf8(uri)); };

    const RouteResolution patient = resolve("/pacientes/8?tab=agenda");
    ASSERT_FALSE(patient.isError());
    EXPECT_EQ(patient.route->screen, u"PatientDetailScreen");
    EXPECT_EQ(patient.state.pageKey, u"patient-8");
    EXPECT_EQ(patient.state.query("tab"), u"agenda");

    const RouteResolution record = resolve("/pacientes/8/prontuario");
    EXPECT_EQ(record.route->screen, u"MedicalRecordScreen");
    EXPECT_EQ(record.state.pageKey, u"medical-record-8");

    const RouteResolution budget = resolve("/pacientes/8/orcamentos/3/editar?step=pagamento");
    EXPECT_EQ(budget.state.param("id"), u"8");
    EXPECT_EQ(budget.state.param("budgetId"), u"3");

    const RouteResolution plan = resolve("/planos/novo?patient_id=3");
    EXPECT_EQ(plan.state.pageKey, u"/planos/novo|/planos/novo?patient_id=3");

    const RouteResolution reset = resolve("/redefinir-senha?token=a+b&email=ana%40clinica.dev");
    EXPECT_EQ(reset.state.queryOr("token", {}), u"a b");
    EXPECT_EQ(reset.state.queryOr("email", {}), u"ana@clinica.dev");
    EXPECT_FALSE(resolve("/redefinir-senha").state.query("token"));

    // A parameter is one decoded segment; it never spills into the path or the query.
    const RouteResolution invite = resolveLocation(appRouteTable(), signedOut, QStringLiteral("/convite/a%2Fb%3Fc"));
    EXPECT_EQ(invite.route->screen, u"InviteAcceptScreen");
    EXPECT_EQ(invite.state.param("token"), u"a/b?c");
    EXPECT_EQ(encodePathSegment(QStringLiteral("a/b?c#d")), u"a%2Fb%3Fc%23d");

    EXPECT_EQ(resolve("/autocadastro/tok9").state.pageKey, u"tok9");
    EXPECT_EQ(resolve("/verificar/h1").route->libraryKey, resolve("/v/h1").route->libraryKey);
    EXPECT_EQ(resolve("/estoque").route->libraryKey, u"stock_lib");
    EXPECT_EQ(resolve("/crm/funil").route->shell, RouteShell::crm);
    EXPECT_EQ(resolve("/ponto/relatorio").route->shell, RouteShell::timeClock);
    EXPECT_EQ(resolve("/academia/5").route->shell, RouteShell::platformAdmin);
    EXPECT_EQ(resolve("/painel-chamada").route->shell, RouteShell::none);
    EXPECT_EQ(resolve("/estoque/fornecedores").route->screen, u"SuppliersScreen");
}

TEST(RouteResolver, StopsAfterTheRedirectLimitAndOnLoops)
{
    QList<RouteDefinition> table;
    for (int i = 1; i <= 5; ++i) {
        const QString next = QStringLiteral("/r%1").arg(i + 1);
        table.append({ .pattern = QStringLiteral("/r%1").arg(i),
            .redirects = { [next](const RouteState&) -> std::optional<QString> { return next; } } });
    }
    table.append({ .pattern = QStringLiteral("/r6"), .screen = QStringLiteral("Page") });
    table.append({ .pattern = QStringLiteral("/x"),
        .redirects = { [](const RouteState&) -> std::optional<QString> { return QStringLiteral("/y"); } } });
    table.append({ .pattern = QStringLiteral("/y"),
        .redirects = { [](const RouteState&) -> std::optional<QString> { return QStringLiteral("/x"); } } });
    const RouterSession session = as(owner());

    const RouteResolution four = resolveLocation(table, session, QStringLiteral("/r2"));
    EXPECT_FALSE(four.isError());
    EXPECT_EQ(four.location(), u"/r6");

    const RouteResolution five = resolveLocation(table, session, QStringLiteral("/r1"));
    EXPECT_TRUE(five.isError());
    EXPECT_TRUE(five.redirectLimitReached);

    const RouteResolution loop = resolveLocation(table, session, QStringLiteral("/x"));
    EXPECT_TRUE(loop.isError());
    EXPECT_TRUE(loop.redirectLimitReached);
}
