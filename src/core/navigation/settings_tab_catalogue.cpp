/*
 * Keeps the settings tabs and their groups as two fixed lists and filters them for one user.
 * visibleSettingsTabs() drops what the user's grants, role, modules or flags do not allow, and
 * visibleSettingsGroups() spreads the rest over the groups. The slug is the only link between the
 * two lists, so renaming one means changing both. The lists are built once, on first use; the
 * filtered results are worked out anew on each call.
 */
#include "core/navigation/settings_tab_catalogue.h"

#include <QHash>

namespace oravela {

namespace {

// The slug is read as Latin-1, one character per byte, so it has to stay plain ASCII; labels,
// which carry accents, arrive as ready strings.
SettingsTab tab(const char* slug, const QString& label, NavIcon icon)
{
    return SettingsTab { .slug = QString::fromLatin1(slug), .label = label, .icon = icon };
}

// Takes the tab by value and returns the changed copy, so that conditions can be wrapped around
// tab() inside the list. A tab wrapped in several has to meet them all, except that a module set
// here is not consulted once withAnyModule() gave a non-empty list.
SettingsTab withModule(SettingsTab t, const char* moduleKey)
{
    t.moduleKey = QString::fromLatin1(moduleKey);
    return t;
}

SettingsTab withAnyModule(SettingsTab t, QStringList modules)
{
    t.anyModuleKeys = std::move(modules);
    return t;
}

SettingsTab withFlag(SettingsTab t, const char* flag)
{
    t.featureFlag = QString::fromLatin1(flag);
    return t;
}

SettingsTab adminOnly(SettingsTab t)
{
    t.adminOnly = true;
    return t;
}

// The any-of list decides alone when it is filled: for agenda and planos, a user who can view just
// planos passes, and one who can view neither fails whatever `moduleKey` holds. With both left
// empty the tab asks for no module.
bool passesModules(const UserMap& user, const SettingsTab& t)
{
    if (!t.anyModuleKeys.isEmpty()) {
        for (const QString& key : t.anyModuleKeys) {
            if (canViewModule(user, key))
                return true;
        }
        return false;
    }
    return t.moduleKey.isEmpty() || canViewModule(user, t.moduleKey);
}

} // namespace

const QList<SettingsTab>& settingsTabCatalogue()
{
    const QStringList agendaOrPlans { QStringLiteral("agenda"), QStringLiteral("planos") };
    // This order is the one visibleSettingsTabs() answers in; inside a group the order of its
    // slugs counts instead.
    static const QList<SettingsTab> tabs {
        adminOnly(tab("assinatura-vinculos", QStringLiteral("Vínculos"), NavIcon::signature)),
        tab("geral", QStringLiteral("Dados da clínica"), NavIcon::clinic),
        tab("personalizacao", QStringLiteral("Personalização"), NavIcon::tune),
        tab("unidades", QStringLiteral("Unidades"), NavIcon::clinic),
        withAnyModule(tab("profissionais", QStringLiteral("Profissionais"), NavIcon::team),
            { QStringLiteral("agenda"), QStringLiteral("planos"), QStringLiteral("gestao_acesso") }),
        withAnyModule(tab("salas", QStringLiteral("Salas"), NavIcon::clinic), agendaOrPlans),
        withAnyModule(tab("prof-sem-acesso", QStringLiteral("Profissionais na agenda"), NavIcon::team), agendaOrPlans),
        withAnyModule(tab("procedimentos", QStringLiteral("Atividades"), NavIcon::services), agendaOrPlans),
        withModule(tab("planos-modelos", QStringLiteral("Planos de Acompanhamento"), NavIcon::services), "planos"),
        withAnyModule(tab("categorias-procedimento", QStringLiteral("Categorias"), NavIcon::services), agendaOrPlans),
        withFlag(tab("teleconsulta", QStringLiteral("Teleconsulta"), NavIcon::services), "telemedicina.enabled"),
        withFlag(tab("convenios", QStringLiteral("Convênios"), NavIcon::services), "convenios.enabled"),
        withModule(tab("whatsapp", QStringLiteral("WhatsApp"), NavIcon::whatsapp), "whatsapp"),
        withModule(tab("ia-concierge", QStringLiteral("IA Zurodivir"), NavIcon::copilot), "concierge"),
        withModule(tab("termos", QStringLiteral("Jurídico"), NavIcon::legal), "juridico"),
        tab("formularios", QStringLiteral("Formulários"), NavIcon::forms),
        tab("uso-de-ia", QStringLiteral("Uso de IA"), NavIcon::copilot),
        withModule(tab("documentos", QStringLiteral("Modelos"), NavIcon::documents), "documentos"),
        withModule(tab("tags-evolucao", QStringLiteral("Tags de Evolução"), NavIcon::documents), "documentos"),
        withModule(tab("medicamentos", QStringLiteral("Assistente de receitas"), NavIcon::documents), "documentos"),
        withModule(tab("impressoes", QStringLiteral("Impressão"), NavIcon::documents), "impressao"),
        tab("precificacao", QStringLiteral("Precificação"), NavIcon::financial),
        withModule(tab("pagamentos", QStringLiteral("Pagamentos"), NavIcon::payments), "financeiro"),
        tab("equipamentos", QStringLiteral("Equipamentos e exames"), NavIcon::integrations),
        adminOnly(tab("api-externa", QStringLiteral("API"), NavIcon::integrations)),
        tab("assistentes-ia", QStringLiteral("Claude e ChatGPT"), NavIcon::copilot),
    };
    return tabs;
}

const QList<SettingsGroup>& settingsGroupCatalogue()
{
    // Groups, and the tabs inside them, are shown in the order written here: in conta, impressoes
    // comes before personalizacao although the tab list has them the other way round. A slug that
    // matches no tab is passed over silently.
    static const QList<SettingsGroup> groups {
        { QStringLiteral("conta"), QStringLiteral("Instituição"), NavIcon::clinic,
            { QStringLiteral("geral"), QStringLiteral("impressoes"), QStringLiteral("precificacao"),
                QStringLiteral("personalizacao"), QStringLiteral("ia-concierge") } },
        { QStringLiteral("equipe"), QStringLiteral("Equipe"), NavIcon::team,
            { QStringLiteral("profissionais"), QStringLiteral("prof-sem-acesso"), QStringLiteral("salas"),
                QStringLiteral("unidades") } },
        { QStringLiteral("servicos"), QStringLiteral("Serviços"), NavIcon::services,
            { QStringLiteral("procedimentos"), QStringLiteral("planos-modelos"),
                QStringLiteral("categorias-procedimento"), QStringLiteral("teleconsulta"),
                QStringLiteral("convenios") } },
        { QStringLiteral("whatsapp"), QStringLiteral("WhatsApp"), NavIcon::whatsapp, { QStringLiteral("whatsapp") } },
        { QStringLiteral("documentos"), QStringLiteral("Modelos"), NavIcon::documents,
            { QStringLiteral("documentos"), QStringLiteral("tags-evolucao"), QStringLiteral("medicamentos") } },
        { QStringLiteral("termos"), QStringLiteral("Jurídico"), NavIcon::legal,
            { QStringLiteral("termos"), QStringLiteral("uso-de-ia") } },
        { QStringLiteral("formularios"), QStringLiteral("Formulários"), NavIcon::forms,
            { QStringLiteral("formularios") } },
        { QStringLiteral("pagamentos"), QStringLiteral("Pagamentos"), NavIcon::payments,
            { QStringLiteral("pagamentos") } },
        { QStringLiteral("assinatura"), QStringLiteral("Assinatura"), NavIcon::signature,
            { QStringLiteral("assinatura-vinculos") } },
        { QStringLiteral("integracoes"), QStringLiteral("Integrações"), NavIcon::integrations,
            { QStringLiteral("equipamentos"), QStringLiteral("api-externa"), QStringLiteral("assistentes-ia") } },
    };
    return groups;
}

QList<SettingsTab> visibleSettingsTabs(const UserMap& user)
{
    // Viewing configuracoes opens the way to the whole catalogue; anyone else starts from the
    // slugs granted one by one. The checks in the loop apply to both, so a granted api-externa
    // still stays hidden from a user without an admin role.
    const bool wholeSettings = canViewModule(user, QStringLiteral("configuracoes"));
    const QStringList granted = wholeSettings ? QStringList() : grantedSettingsTabs(user);
    QList<SettingsTab> visible;
    for (const SettingsTab& t : settingsTabCatalogue()) {
        if (!wholeSettings && !granted.contains(t.slug))
            continue;
        if (t.adminOnly && !isAdminRole(user))
            continue;
        if (!passesModules(user, t))
            continue;
        if (!t.featureFlag.isEmpty() && !hasFlag(user, t.featureFlag))
            continue;
        visible.append(t);
    }
    return visible;
}

QList<VisibleSettingsGroup> visibleSettingsGroups(const UserMap& user)
{
    const QList<SettingsTab> visible = visibleSettingsTabs(user);
    // Slugs have to be unique: a second tab with the same slug would replace the first one here.
    QHash<QString, SettingsTab> bySlug;
    for (const SettingsTab& t : visible)
        bySlug.insert(t.slug, t);

    QList<VisibleSettingsGroup> groups;
    QSet<QString> grouped;
    for (const SettingsGroup& group : settingsGroupCatalogue()) {
        VisibleSettingsGroup shown { group, {} };
        for (const QString& slug : group.tabSlugs) {
            // Noted even when this user cannot see the tab. That does no harm, since the last loop
            // goes over visible tabs only.
            grouped.insert(slug);
            if (bySlug.contains(slug))
                shown.tabs.append(bySlug.value(slug));
        }
        // A group whose tabs are all hidden is left out, so no empty heading appears.
        if (!shown.tabs.isEmpty())
            groups.append(shown);
    }
    // A visible tab that no group lists gets a group of its own after the others, made from its
    // slug, label and icon, so a slug left out of the groups does not hide its tab. As the two
    // lists stand, each tab has a group and nothing is added here.
    for (const SettingsTab& t : visible) {
        if (!grouped.contains(t.slug))
            groups.append({ SettingsGroup { t.slug, t.label, t.icon, { t.slug } }, { t } });
    }
    return groups;
}

} // namespace oravela
