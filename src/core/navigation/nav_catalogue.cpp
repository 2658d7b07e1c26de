/*
 * Builds the main navigation, narrows and orders it for a user, and maps a location to an entry, a
 * label, a module gate or a redirect. The functions that filter, sort or apply preferences return
 * new lists and leave their input alone, so they can be chained. Lookups that take entries search
 * just the list they are given, so an index from selectedNavIndex belongs to that list. Gates and
 * page titles come from a separate table and do not depend on which entries the user sees.
 */
#include "core/navigation/nav_catalogue.h"

#include <algorithm>

namespace oravela {

namespace {

// An empty matchPrefix makes base() fall back to the path. The const char* arguments are read as
// Latin-1, while labels arrive as QString because some carry accents.
AppNavItem entry(const char* path, NavIcon icon, const QString& label, const char* section, const char* moduleKey,
    const char* matchPrefix = "")
{
    return AppNavItem { .path = QString::fromLatin1(path),
        .icon = icon,
        .label = label,
        .section = QString::fromLatin1(section),
        .matchPrefix = QString::fromLatin1(matchPrefix),
        .moduleKey = QString::fromLatin1(moduleKey) };
}

// The added slash keeps whole segments apart: "/crm" covers "/crm/funil" but not "/crmx".
bool isUnder(const QString& location, const QString& base)
{
    return location == base || location.startsWith(base + u'/');
}

struct GateRow
{
    const char* prefix;
    bool exactOrChild; // equals the prefix or continues it with "/"; otherwise a plain text prefix
    const char* moduleKey;
    QString label;
};

// moduleGateForLocation takes the first row that holds. No prefix here begins another, so the
// order makes no difference now; a longer route added below one of these would have to stand
// before it.
const QList<GateRow>& gateRows()
{
    static const QList<GateRow> rows {
        { "/meu-perfil", false, "meu_perfil", QStringLiteral("Meu Perfil") },
        { "/academia", false, "academia", QStringLiteral("Academia") },
        { "/roadmap", false, "roadmap", QStringLiteral("Roadmap") },
        { "/dashboard", true, "dashboard", QStringLiteral("Dashboard") },
        { "/relatorios", false, "relatorios", QStringLiteral("Relatórios") },
        { "/atendimento", false, "atendimento", QStringLiteral("Atendimento") },
        { "/crm", false, "crm", QStringLiteral("CRM") },
        { "/pacientes", false, "pacientes", QStringLiteral("Pacientes") },
        { "/agenda", false, "agenda", QStringLiteral("Agenda") },
        { "/tarefas", false, "tarefas", QStringLiteral("Tarefas") },
        { "/financeiro", false, "financeiro", QStringLiteral("Financeiro") },
        { "/whatsapp", false, "whatsapp", QStringLiteral("WhatsApp") },
        { "/automacoes", false, "automacoes", QStringLiteral("Automações") },
        { "/indicacoes", false, "indicacoes", QStringLiteral("Indicações") },
        { "/estoque", false, "estoque", QStringLiteral("Estoque") },
        { "/fiscal", false, "fiscal", QStringLiteral("Fiscal") },
        { "/marketing", false, "marketing", QStringLiteral("Marketing") },
        { "/configuracoes", false, "configuracoes", QStringLiteral("Configurações") },
        { "/documentos", false, "documentos", QStringLiteral("Documentos") },
        { "/planos", false, "planos", QStringLiteral("Planos de tratamento") },
        { "/assinaturas", false, "assinaturas", QStringLiteral("Assinaturas digitais") },
        { "/ponto", true, "ponto", QStringLiteral("Ponto") },
    };
    return rows;
}

// Gives nullopt when the path is not in the list, as happens when visibleNavItems has left the
// entry out.
std::optional<int> indexOfPath(const QList<AppNavItem>& entries, QStringView path)
{
    for (int i = 0; i < entries.size(); ++i) {
        if (entries[i].path == path)
            return i;
    }
    return std::nullopt;
}

} // namespace

const QList<SidebarSection>& sidebarSections()
{
    // The position of a section is its rank in sortSidebarItemsByGroup, and its key must equal the
    // section text given to entry(), or those entries sort to the end.
    static const QList<SidebarSection> sections {
        { QStringLiteral("principal"), QStringLiteral("Principal") },
        { QStringLiteral("operacional"), QStringLiteral("Operacional") },
        { QStringLiteral("comunicacao"), QStringLiteral("Comunicação") },
        { QStringLiteral("financeiro"), QStringLiteral("Financeiro") },
        { QStringLiteral("gestao"), QStringLiteral("Gestão") },
        { QStringLiteral("sistema"), QStringLiteral("Sistema") },
    };
    return sections;
}

QList<AppNavItem> buildPrimaryNav()
{
    // An empty module key skips the module check in visibleNavItems, so the feature flag alone
    // decides whether this entry shows.
    AppNavItem sorvena = entry("/sorvena", NavIcon::network, QStringLiteral("Sorvena"), "comunicacao", "");
    sorvena.featureFlag = QStringLiteral("sorvena.enabled");
    AppNavItem admin
        = entry("/platform-admin", NavIcon::platformAdmin, QStringLiteral("Admin plataforma"), "sistema", "");
    admin.platformAdminOnly = true;
    return {
        entry("/dashboard", NavIcon::dashboard, QStringLiteral("Dashboard"), "principal", "dashboard"),
        entry("/relatorios", NavIcon::reports, QStringLiteral("Relatórios"), "principal", "relatorios"),
        entry("/copiloto", NavIcon::copilot, QStringLiteral("Copiloto"), "principal", ""),
        entry("/pacientes", NavIcon::patients, QStringLiteral("Pacientes"), "operacional", "pacientes", "/pacientes"),
        entry("/agenda", NavIcon::agenda, QStringLiteral("Agenda"), "operacional", "agenda"),
        entry("/tarefas", NavIcon::tasks, QStringLiteral("Tarefas"), "operacional", "tarefas"),
        entry("/crm", NavIcon::crm, QStringLiteral("CRM"), "comunicacao", "crm", "/crm"),
        sorvena,
        entry("/whatsapp", NavIcon::whatsapp, QStringLiteral("WhatsApp"), "comunicacao", "whatsapp"),
        entry("/automacoes", NavIcon::automations, QStringLiteral("Automações"), "comunicacao", "automacoes"),
        entry("/financeiro", NavIcon::financial, QStringLiteral("Financeiro"), "financeiro", "financeiro"),
        entry("/recebimentos", NavIcon::receipts, QStringLiteral("Recebimentos"), "financeiro", "financeiro"),
        entry("/contestacoes", NavIcon::chargebacks, QStringLiteral("Contestações"), "financeiro", "financeiro"),
        entry("/fiscal", NavIcon::fiscal, QStringLiteral("Fiscal"), "financeiro", "fiscal"),
        entry("/indicacoes", NavIcon::referral, QStringLiteral("Indicações"), "gestao", "indicacoes"),
        entry("/estoque", NavIcon::stock, QStringLiteral("Estoque"), "gestao", "estoque"),
        entry("/ponto", NavIcon::timeClock, QStringLiteral("Ponto"), "gestao", "ponto"),
        entry("/meu-perfil", NavIcon::profile, QStringLiteral("Meu Perfil"), "sistema", "meu_perfil", "/meu-perfil"),
        entry("/roadmap", NavIcon::roadmap, QStringLiteral("Roadmap"), "sistema", "roadmap"),
        admin,
        entry("/configuracoes", NavIcon::settings, QStringLiteral("Configurações"), "sistema", "configuracoes",
            "/configuracoes"),
    };
}

// Each entry ends in one of three ways: left out, shown as it is, or shown with a lock in place of
// its icon. The input order is kept.
QList<AppNavItem> visibleNavItems(const UserMap& user, const QList<AppNavItem>& entries)
{
    // Only a JSON true counts; without a user, or with a value of another type such as the text
    // "true", this is false.
    const bool platformAdmin
        = user && user->value(u"is_platform_admin").isBool() && user->value(u"is_platform_admin").toBool();
    QList<AppNavItem> visible;
    for (const AppNavItem& item : entries) {
        // For these entries the platform flag is the whole decision: module key and feature flag
        // are not looked at.
        if (item.platformAdminOnly) {
            if (platformAdmin)
                visible.append(item);
            continue;
        }
        const bool locked = !item.moduleKey.isEmpty() && !canOpenModule(user, item.moduleKey);
        // A module the user cannot open stays visible only if access to it can be requested.
        // Without access, "agenda" is kept and locked, while "relatorios" is not among the
        // requestable keys and disappears.
        if (locked && !requestableModuleKeys().contains(item.moduleKey))
            continue;
        // Applies to locked entries too: one whose flag is off is hidden rather than shown with a
        // lock.
        if (!item.featureFlag.isEmpty() && !hasFlag(user, item.featureFlag))
            continue;
        // The lock goes on a copy, since the caller's list is const and must keep its own icons.
        AppNavItem shown = item;
        if (locked)
            shown.icon = NavIcon::lock;
        visible.append(shown);
    }
    return visible;
}

// The entry with the longest base wins, so with both "/crm" and "/crm/funil" in the list,
// "/crm/funil/3" finds the second.
std::optional<AppNavItem> navItemForLocation(const QString& location, const QList<AppNavItem>& entries)
{
    const AppNavItem* best = nullptr;
    for (const AppNavItem& item : entries) {
        const bool matches = location == item.path || location.startsWith(item.base() + u'/');
        // Strictly greater, so of two entries with bases of equal length the earlier one stays.
        if (matches && (!best || item.base().size() > best->base().size()))
            best = &item;
    }
    // best points into the caller's list; the entry is copied out so that the result can outlive
    // it.
    return best ? std::optional<AppNavItem>(*best) : std::nullopt;
}

// Falls back to the first path segment when no entry matches: "/minha-conta/dados" gives "Minha
// conta".
QString labelForLocation(const QString& location, const QList<AppNavItem>& entries)
{
    if (const auto item = navItemForLocation(location, entries))
        return item->label;
    const QStringList segments = location.split(u'/', Qt::SkipEmptyParts);
    // Covers an empty location and "/" alone; past this point the first segment has at least one
    // character, which label[0] relies on.
    if (segments.isEmpty())
        return QStringLiteral("Sistema");
    QString label = segments.first();
    label[0] = label[0].toUpper();
    return label.replace(u'-', u' ');
}

// Takes the first entry that matches in list order, unlike navItemForLocation, which looks for the
// longest base.
std::optional<int> selectedNavIndex(const QString& location, const QList<AppNavItem>& entries)
{
    for (int i = 0; i < entries.size(); ++i) {
        if (isUnder(location, entries[i].base()))
            return i;
    }
    // These areas have no entry in buildPrimaryNav, so another entry is marked for them. The
    // result is still nullopt when that entry is not in the list.
    if (location.startsWith(u"/atendimento"))
        return indexOfPath(entries, u"/crm");
    if (location.startsWith(u"/marketing") || location.startsWith(u"/academia"))
        return indexOfPath(entries, u"/platform-admin");
    return std::nullopt;
}

std::optional<ModuleGate> moduleGateForLocation(const QString& location)
{
    for (const GateRow& row : gateRows()) {
        const QString prefix = QString::fromLatin1(row.prefix);
        // With a plain text prefix "/agenda-x" falls under "/agenda"; with exactOrChild "/pontos"
        // does not fall under "/ponto", but "/ponto/hoje" does.
        const bool holds = row.exactOrChild ? isUnder(location, prefix) : location.startsWith(prefix);
        if (holds)
            return ModuleGate { QString::fromLatin1(row.moduleKey), row.label };
    }
    return std::nullopt;
}

// The gate's label comes first, then a middle dot and the product name; a location without a gate
// shows the product name alone.
QString pageTitleForLocation(const QString& location)
{
    const QString product = QStringLiteral("Oravela");
    if (const auto gate = moduleGateForLocation(location))
        return gate->label + QStringLiteral(" · ") + product;
    return product;
}

// Groups entries by section; a stable sort keeps the incoming order inside each section, which a
// plain sort would not promise.
QList<AppNavItem> sortSidebarItemsByGroup(const QList<AppNavItem>& entries)
{
    const auto rank = [](const AppNavItem& item) {
        const QList<SidebarSection>& sections = sidebarSections();
        for (int i = 0; i < sections.size(); ++i) {
            if (sections[i].key == item.section)
                return i;
        }
        // A section missing from the table ranks after the last one: with six sections, 6.
        return int(sections.size());
    };
    QList<AppNavItem> sorted = entries;
    std::stable_sort(
        sorted.begin(), sorted.end(), [&rank](const AppNavItem& a, const AppNavItem& b) { return rank(a) < rank(b); });
    return sorted;
}

// Drops the hidden entries first, then orders the rest: listed keys by their place in order, the
// others after them. With order "crm", "agenda" and entries dashboard, agenda, crm the ranks are
// 2, 1 and 0, which gives crm, agenda, dashboard.
QList<AppNavItem> applySidebarPreferences(
    const QList<AppNavItem>& entries, const QStringList& order, const QSet<QString>& hidden)
{
    QList<AppNavItem> kept;
    for (const AppNavItem& item : entries) {
        if (!hidden.contains(sidebarKeyOf(item)))
            kept.append(item);
    }
    if (order.isEmpty())
        return kept;
    QList<std::pair<qsizetype, AppNavItem>> ranked;
    for (qsizetype i = 0; i < kept.size(); ++i) {
        // A key listed twice takes its last position; a listed key without an entry has no effect.
        const qsizetype listed = order.lastIndexOf(sidebarKeyOf(kept[i]));
        // Adding order.size() puts unlisted entries behind every listed one, and adding i keeps
        // them in their incoming order.
        ranked.append({ listed >= 0 ? listed : order.size() + i, kept[i] });
    }
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<AppNavItem> result;
    for (const auto& [rank, item] : ranked)
        result.append(item);
    return result;
}

// Drops the leading slash. Saved orders and hidden sets are compared with this key, so changing an
// entry's path also changes how its preferences are found.
QString sidebarKeyOf(const AppNavItem& entry) { return entry.path.mid(1); }

// Moved marketing pages go to their settings tab, child routes included, and what follows in the
// path is dropped. Other locations are left to the root rule.
std::optional<QString> marketingRouteRedirect(const QString& location)
{
    if (isUnder(location, QStringLiteral("/marketing/personalizacao")))
        return QStringLiteral("/configuracoes?tab=personalizacao");
    if (isUnder(location, QStringLiteral("/marketing/formularios")))
        return QStringLiteral("/configuracoes?tab=formularios");
    return marketingRootRedirect(location);
}

// Only the bare root matches. The target itself does not, so following the redirect and asking
// again gives nullopt.
std::optional<QString> marketingRootRedirect(const QString& location)
{
    if (location == u"/marketing" || location == u"/marketing/")
        return QStringLiteral("/marketing/landing-pages");
    return std::nullopt;
}

} // namespace oravela
