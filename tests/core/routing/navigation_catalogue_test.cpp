// The permission helpers, the navigation catalogue and the settings tabs, for the kinds of users a clinic has.

#include "core/navigation/module_sub_nav_rules.h"
#include "core/navigation/nav_catalogue.h"
#include "core/navigation/permissions.h"
#include "core/navigation/settings_tab_catalogue.h"
#include "core/routing/session_landing.h"

#include <QJsonArray>

#include <gtest/gtest.h>

using namespace oravela;

namespace {

// Builds a user from just the fields a test names. A field left out is really absent, which the
// rules treat differently from an empty one.
UserMap user(std::initializer_list<std::pair<QString, QJsonValue>> fields)
{
    QJsonObject map;
    for (const auto& [key, value] : fields)
        map.insert(key, value);
    return map;
}

QStringList labels(const QList<AppNavItem>& items)
{
    QStringList result;
    for (const AppNavItem& item : items)
        result.append(item.label);
    return result;
}

// A locked entry stays in the list with its icon replaced by the lock, so the icon is what tells
// it from an open one.
QStringList lockedLabels(const QList<AppNavItem>& items)
{
    QStringList result;
    for (const AppNavItem& item : items) {
        if (item.icon == NavIcon::lock)
            result.append(item.label);
    }
    return result;
}

QStringList slugs(const QList<SettingsTab>& tabs)
{
    QStringList result;
    for (const SettingsTab& tab : tabs)
        result.append(tab.slug);
    return result;
}

} // namespace

// Permissions and modules have opposite defaults. Without a permission list only the role can
// allow something, and an empty user is refused; without a module map, modules are visible. Flags
// follow the strict side.
TEST(Permissions, FailClosedAndLetOnlyAdministrativeRolesThroughWithoutAList)
{
    const UserMap none;
    const UserMap ownerNoList = user({ { "role", "owner" } });
    const UserMap adminNoList = user({ { "role", "admin" } });
    const UserMap staffNoList = user({ { "role", "staff" } });
    // An empty list is still a list: it is taken at its word and refuses even an owner, whereas a
    // missing list lets the role decide.
    const UserMap ownerEmptyList = user({ { "role", "owner" }, { "permissions", QJsonArray {} } });
    const UserMap ownerBadList = user({ { "role", "owner" }, { "permissions", "stock.write" } });
    const UserMap stockWriter = user({ { "role", "staff" }, { "permissions", QJsonArray { "stock.write" } } });

    EXPECT_FALSE(hasTenantPermission(none, "stock.read"));
    EXPECT_TRUE(hasTenantPermission(ownerNoList, "stock.read"));
    EXPECT_TRUE(hasTenantPermission(adminNoList, "stock.read"));
    EXPECT_FALSE(hasTenantPermission(staffNoList, "stock.read"));
    EXPECT_FALSE(hasTenantPermission(ownerEmptyList, "stock.read"));
    EXPECT_FALSE(canTenantAction(ownerEmptyList, "stock", "create"));
    EXPECT_TRUE(hasTenantPermission(ownerBadList, "stock.read")); // not a list: the role decides
    // One stock.write permission covers both update and create, but not delete, and the bare
    // module name "stock" is not a permission.
    EXPECT_TRUE(canTenantAction(stockWriter, "stock", "update"));
    EXPECT_TRUE(canTenantAction(stockWriter, "stock", "create"));
    EXPECT_FALSE(canTenantAction(stockWriter, "stock", "delete"));
    EXPECT_FALSE(hasTenantPermission(stockWriter, "stock"));

    // No module map at all means no restriction, for viewing and for opening.
    EXPECT_TRUE(canViewModule(none, "agenda"));
    EXPECT_TRUE(canOpenModule(none, "agenda"));
    EXPECT_FALSE(hasFlag(none, "x"));
    // The value has to be the boolean true; the text "true" does not switch a module on. The flag
    // check further down is equally strict.
    EXPECT_FALSE(canViewModule(user({ { "modules", QJsonObject { { "agenda", "true" } } } }), "agenda"));
    // A map that is present but empty switches everything off, the reverse of a missing map.
    EXPECT_FALSE(canViewModule(user({ { "modules", QJsonObject {} } }), "agenda"));
    EXPECT_FALSE(hasFlag(user({ { "feature_flags", QJsonObject { { "x", "true" } } } }), "x"));

    // The settings module is not in this map, yet it opens, because a permission for one part of
    // the settings is enough to enter. Financeiro has neither module nor permission and stays
    // closed.
    const UserMap procedures = user({ { "modules", QJsonObject { { "agenda", true } } },
        { "permissions", QJsonArray { "settings.procedures.read" } } });
    EXPECT_TRUE(canOpenModule(procedures, "configuracoes"));
    EXPECT_FALSE(canOpenModule(procedures, "financeiro"));

    // The general documents permission covers exams and a kind the rules do not know, but not
    // prescriptions. The last check shows the other way in: a permission for the specific record
    // kind is enough by itself.
    const UserMap documents = user({ { "permissions", QJsonArray { "documents.create" } } });
    EXPECT_FALSE(canCreateRecordKind(documents, "prescricao"));
    EXPECT_TRUE(canCreateRecordKind(documents, "exames"));
    EXPECT_TRUE(canCreateRecordKind(documents, "outro"));
    EXPECT_TRUE(
        canCreateRecordKind(user({ { "permissions", QJsonArray { "medical_records.exams.write" } } }), "exames"));
}

TEST(NavCatalogue, WhatEachKindOfUserSees)
{
    const QList<AppNavItem> catalogue = buildPrimaryNav();
    // Checked first, because the tests below address entries by position, such as 4, 6 and 19.
    ASSERT_EQ(catalogue.size(), 21);

    const UserMap owner = user({ { "role", "owner" } });
    // An owner without a module map or permission list sees 19 of the 21 entries; the other two,
    // checked next, depend on the platform role and a feature flag.
    EXPECT_EQ(labels(visibleNavItems(owner, catalogue)),
        QStringList({ "Dashboard", "Relatórios", "Copiloto", "Pacientes", "Agenda", "Tarefas", "CRM", "WhatsApp",
            "Automações", "Financeiro", "Recebimentos", "Contestações", "Fiscal", "Indicações", "Estoque", "Ponto",
            "Meu Perfil", "Roadmap", "Configurações" }));

    // The platform role and the flag are set together, which brings the list up to the full 21.
    const UserMap platformAdmin = user({ { "role", "admin" }, { "is_platform_admin", true },
        { "feature_flags", QJsonObject { { "sorvena.enabled", true } } } });
    const QStringList adminSees = labels(visibleNavItems(platformAdmin, catalogue));
    EXPECT_TRUE(adminSees.contains("Admin plataforma"));
    EXPECT_TRUE(adminSees.contains("Sorvena"));
    EXPECT_EQ(adminSees.size(), 21);

    // A narrow clinic: modules switched on one by one, a short permission list.
    const UserMap reception = user({ { "role", "staff" }, { "permissions", QJsonArray { "patients.view" } },
        { "modules", QJsonObject { { "pacientes", true }, { "agenda", true }, { "meu_perfil", true } } } });
    const QList<AppNavItem> receptionSees = visibleNavItems(reception, catalogue);
    // Some refused entries vanish and others stay with a lock. Compared with the owner,
    // Relatórios, Automações, Indicações and Roadmap are gone, which leaves 19 - 4 = 15.
    EXPECT_EQ(labels(receptionSees),
        QStringList({ "Dashboard", "Copiloto", "Pacientes", "Agenda", "Tarefas", "CRM", "WhatsApp", "Financeiro",
            "Recebimentos", "Contestações", "Fiscal", "Estoque", "Ponto", "Meu Perfil", "Configurações" }));
    // Of the 15 entries, 11 are locked. The open ones are Copiloto, Pacientes, Agenda and Meu
    // Perfil; Copiloto is open although the module map does not name it.
    EXPECT_EQ(lockedLabels(receptionSees),
        QStringList({ "Dashboard", "Tarefas", "CRM", "WhatsApp", "Financeiro", "Recebimentos", "Contestações", "Fiscal",
            "Estoque", "Ponto", "Configurações" }));

    // One module switched off for an owner: its entry stays, locked, at its place.
    QJsonObject modules;
    // Collects the module keys from the catalogue itself, so an entry added later is switched on
    // here without a change to the test. The comparison gives true for all keys but agenda.
    for (const AppNavItem& item : catalogue) {
        if (!item.moduleKey.isEmpty())
            modules.insert(item.moduleKey, item.moduleKey != u"agenda");
    }
    const QList<AppNavItem> agendaOff
        = visibleNavItems(user({ { "role", "owner" }, { "modules", modules } }), catalogue);
    EXPECT_EQ(lockedLabels(agendaOff), QStringList { "Agenda" });
    // Fifth place, the same as in the unrestricted list above: locking does not reorder the
    // navigation.
    EXPECT_EQ(agendaOff[4].label, u"Agenda");
}

TEST(NavCatalogue, LocationsLabelsGatesAndPreferences)
{
    const QList<AppNavItem> catalogue = buildPrimaryNav();
    // A path below an entry belongs to it, but the match has to end at a path segment, so
    // /pacientesx finds nothing.
    EXPECT_EQ(navItemForLocation("/pacientes/8/editar", catalogue)->label, u"Pacientes");
    EXPECT_FALSE(navItemForLocation("/pacientesx", catalogue));
    // When no entry matches, the label is made from the path: hyphens become blanks and the first
    // letter a capital. The bare "/" has nothing to make a label from and gets a fixed one.
    EXPECT_EQ(labelForLocation("/pacientesx", catalogue), u"Pacientesx");
    EXPECT_EQ(labelForLocation("/solicitacoes-acesso", catalogue), u"Solicitacoes acesso");
    EXPECT_EQ(labelForLocation("/", catalogue), u"Sistema");
    // Conversations live under another path but select CRM, at index 6. With that entry removed
    // the answer is empty, and no neighbour is selected instead.
    EXPECT_EQ(selectedNavIndex("/atendimento/conversas", catalogue), 6);
    QList<AppNavItem> withoutCrm = catalogue;
    withoutCrm.removeAt(6);
    EXPECT_FALSE(selectedNavIndex("/atendimento/conversas", withoutCrm));
    // Index 19 is the platform administration entry, as its sidebar key shows further down, so
    // landing pages are highlighted there.
    EXPECT_EQ(selectedNavIndex("/marketing/landing-pages", catalogue), 19);
    EXPECT_EQ(moduleGateForLocation("/agendax")->moduleKey, u"agenda");
    EXPECT_FALSE(moduleGateForLocation("/pontox"));
    EXPECT_FALSE(moduleGateForLocation("/dashboardx"));
    EXPECT_EQ(pageTitleForLocation("/agenda"), u"Agenda · Oravela");
    EXPECT_EQ(pageTitleForLocation("/copiloto"), u"Oravela");
    // The list page moves into a settings tab, and the trailing record number 3 is dropped.
    // Landing pages have no such tab and are not redirected.
    EXPECT_EQ(marketingRouteRedirect("/marketing/formularios/3"), u"/configuracoes?tab=formularios");
    EXPECT_FALSE(marketingRouteRedirect("/marketing/landing-pages"));

    // Keys in the order list come first, in that order, and the remaining entries follow in
    // catalogue order, which is why Dashboard is third.
    const QStringList ordered = labels(applySidebarPreferences(catalogue, { "estoque", "agenda" }, {}));
    EXPECT_EQ(ordered.mid(0, 3), QStringList({ "Estoque", "Agenda", "Dashboard" }));
    // The second list hides entries and wins over the first: agenda is named in both and does not
    // appear.
    EXPECT_FALSE(labels(applySidebarPreferences(catalogue, { "estoque", "agenda" }, { "agenda" })).contains("Agenda"));
    EXPECT_EQ(sidebarKeyOf(catalogue[19]), u"platform-admin");

    const AppNavItem funnel { .path = "/crm/funil", .label = "Funil" };
    const AppNavItem patientFunnel { .path = "/crm/funil-paciente", .label = "Funil Paciente" };
    const AppNavItem leads { .path = "/crm", .label = "Leads" };
    const AppNavItem punch { .path = "/ponto", .label = "Registrar" };
    const AppNavItem conversations { .path = "/atendimento/conversas", .label = "Conversas" };
    EXPECT_TRUE(isSubNavItemSelected(funnel, "/crm/funil-paciente"));
    EXPECT_TRUE(isSubNavItemSelected(patientFunnel, "/crm/funil-paciente"));
    // A section's root page is not selected for the pages below it, as otherwise Leads would light
    // up together with its siblings; the same goes for /ponto.
    EXPECT_FALSE(isSubNavItemSelected(leads, "/crm/funil"));
    EXPECT_FALSE(isSubNavItemSelected(punch, "/ponto/relatorio"));
    // Here the selection also works upwards: the parent path /atendimento selects its
    // conversations entry.
    EXPECT_TRUE(isSubNavItemSelected(conversations, "/atendimento"));
}

TEST(SettingsTabs, VisibleTabsAndGroups)
{
    // Switches on the modules behind the settings tabs, so that differences between the users
    // below come from role and permissions alone.
    QJsonObject allOn;
    for (const char* key : { "configuracoes", "agenda", "planos", "gestao_acesso", "whatsapp", "concierge", "juridico",
             "documentos", "impressao", "financeiro" })
        allOn.insert(key, true);
    const UserMap owner = user({ { "role", "owner" }, { "modules", allOn } });
    const QStringList ownerTabs = slugs(visibleSettingsTabs(owner));
    EXPECT_EQ(ownerTabs.size(), 24);
    // These two are missing even for an owner with all the modules above switched on.
    EXPECT_FALSE(ownerTabs.contains("teleconsulta"));
    EXPECT_FALSE(ownerTabs.contains("convenios"));

    // Same modules as the owner, no permission list: the two tabs checked here are withheld
    // because of the role.
    const UserMap member = user({ { "role", "staff" }, { "modules", allOn } });
    EXPECT_FALSE(slugs(visibleSettingsTabs(member)).contains("api-externa"));
    EXPECT_FALSE(slugs(visibleSettingsTabs(member)).contains("assinatura-vinculos"));

    // One module and one permission open exactly two tabs. Both belong to one group, and groups
    // left without tabs are not returned, so a single group remains.
    const UserMap procedures = user({ { "role", "staff" }, { "modules", QJsonObject { { "planos", true } } },
        { "permissions", QJsonArray { "settings.procedures.read" } } });
    EXPECT_EQ(slugs(visibleSettingsTabs(procedures)), QStringList({ "procedimentos", "categorias-procedimento" }));
    const QList<VisibleSettingsGroup> groups = visibleSettingsGroups(procedures);
    ASSERT_EQ(groups.size(), 1);
    EXPECT_EQ(groups[0].group.key, u"servicos");

    // The module is on as before and only the permission is gone, which shows that the module by
    // itself is not enough.
    const UserMap neither = user({ { "role", "staff" }, { "modules", QJsonObject { { "planos", true } } } });
    EXPECT_TRUE(visibleSettingsGroups(neither).isEmpty());

    QList<VisibleSettingsGroup> ownerGroups = visibleSettingsGroups(owner);
    // Guards the index 1 used below; the order of the groups is part of what is checked.
    ASSERT_GE(ownerGroups.size(), 2);
    QStringList team;
    for (const SettingsTab& tab : ownerGroups[1].tabs)
        team.append(tab.label);
    EXPECT_EQ(team, QStringList({ "Profissionais", "Profissionais na agenda", "Salas", "Unidades" }));
}

// The auth screens and the router send a session to the same home: the dashboard when the user may see it,
// else the first module page of the main navigation the user may open.
TEST(SessionHome, FollowsTheModulesOfTheUser)
{
    // An empty modules value stands for a user without a module map, not for one with an empty
    // map, and the loop keeps the two apart.
    const struct
    {
        const char* name;
        QJsonObject modules;
        QString home;
    } cases[] = {
        { "no module map", {}, QStringLiteral("/dashboard") },
        { "dashboard on", { { "dashboard", true }, { "agenda", true } }, QStringLiteral("/dashboard") },
        { "reception", { { "dashboard", false }, { "agenda", true }, { "pacientes", true } },
            QStringLiteral("/pacientes") },
        { "agenda only", { { "dashboard", false }, { "agenda", true } }, QStringLiteral("/agenda") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QJsonObject map { { "id", 1 }, { "name", "Ana" } };
        // The key is added just when there is something in it: an empty map would hide the
        // modules, while a missing one leaves the dashboard open.
        if (!c.modules.isEmpty())
            map.insert("modules", c.modules);
        // For the reception row both agenda and pacientes are on, and the home is /pacientes
        // because it comes earlier in the main navigation. The order in the map has no say:
        // QJsonObject sorts its keys, so agenda stands first there.
        EXPECT_EQ(sessionHomePath(map), c.home);
        // Both functions are held to the same answer, since a difference would send a user to one
        // page after login and to another on a redirect.
        EXPECT_EQ(sessionLandingPath(map), c.home);
    }
}
