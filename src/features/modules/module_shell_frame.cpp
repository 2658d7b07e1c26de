/*
 * Builds the page frame shared by a family of modules: a bar of navigation chips on top and one
 * page below it. Three factories put together a chip list and a title and hand them, with the
 * current location, to the frame, which leaves the bar out when the list is empty. Two of them
 * read the signed-in user first, so their chips reflect the user at the moment the frame is made.
 * The page comes later, through setPage.
 */
#include "features/modules/module_shell_frame.h"

#include "core/auth/auth_notifier.h"
#include "core/navigation/permissions.h"
#include "core/routing/app_router.h"
#include "core/state/provider_scope.h"
#include "features/home/module_sub_nav.h"

#include <QVBoxLayout>

namespace oravela {

namespace {

// With `base`, the chip opens one path and carries a wider prefix: "/atendimento/conversas" opens
// while matchPrefix is "/atendimento". Without it matchPrefix stays empty. Paths go through
// fromLatin1, so they must be plain Latin-1 text.
AppNavItem chip(const char* path, const QString& label, NavIcon icon = NavIcon::none, const char* base = nullptr)
{
    return AppNavItem { .path = QString::fromLatin1(path),
        .icon = icon,
        .label = label,
        .matchPrefix = base ? QString::fromLatin1(base) : QString() };
}

} // namespace

ModuleShellFrame::ModuleShellFrame(const QString& title, const QString& location, const QList<AppNavItem>& items,
    bool hideTitleWhenCompact, QWidget* parent)
    : QWidget(parent)
    , m_column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("moduleShellFrame"));
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    if (!items.isEmpty()) {
        // A chip replaces the page rather than stacking a new one.
        const auto go = [](const QString& path) { readProvider(appRouterProvider).go(path); };
        m_column->addWidget(new ModuleSubNav(title, location, items, hideTitleWhenCompact, go, this));
    }
}

void ModuleShellFrame::setPage(QWidget* page)
{
    if (page->parentWidget() != this)
        page->setParent(this);
    // The bar was added with stretch 0, so the page with stretch 1 takes the height that is left.
    // A second call adds another page below the first instead of replacing it.
    m_column->addWidget(page, 1);
}

ModuleShellFrame* crmModuleShell(const QString& location, QWidget* parent)
{
    const QList<AppNavItem> items {
        chip("/crm", QStringLiteral("Leads"), NavIcon::leadList),
        chip("/crm/cadastros", QStringLiteral("Cadastros em aberto"), NavIcon::openRegistrations),
        chip("/crm/funil", QStringLiteral("Funil"), NavIcon::leadFunnel),
        chip("/crm/funil-paciente", QStringLiteral("Funil Paciente"), NavIcon::patientFunnel),
        chip("/crm/dashboard", QStringLiteral("Indicadores"), NavIcon::insights),
        chip("/crm/meta-leads", QStringLiteral("Meta e Google Ads"), NavIcon::adCampaigns),
        chip("/crm/mensagens", QStringLiteral("Mensagens prontas"), NavIcon::quickReplies),
        chip("/atendimento/conversas", QStringLiteral("Conversas"), NavIcon::conversations, "/atendimento"),
        chip("/atendimento/metricas", QStringLiteral("Métricas"), NavIcon::analytics),
    };
    return new ModuleShellFrame(QStringLiteral("CRM & Atendimento"), location, items, true, parent);
}

ModuleShellFrame* timeClockModuleShell(const QString& location, QWidget* parent)
{
    QList<AppNavItem> items { chip("/ponto", QStringLiteral("Registrar"), NavIcon::timeClock) };
    // Without ponto.manage the list keeps its one chip, so the bar still shows; with it there are
    // three.
    if (hasTenantPermission(readProvider(authProvider).user(), QStringLiteral("ponto.manage"))) {
        items.append(chip("/ponto/relatorio", QStringLiteral("Relatório"), NavIcon::table));
        items.append(chip("/ponto/configuracoes", QStringLiteral("Configurações"), NavIcon::tune));
    }
    return new ModuleShellFrame(QStringLiteral("Ponto"), location, items, false, parent);
}

ModuleShellFrame* platformAdminModuleShell(const QString& location, QWidget* parent)
{
    const std::optional<QJsonObject>& user = readProvider(authProvider).user();
    // No user, a missing key or a number such as 1 in place of true all count as not admin. The
    // list then stays empty and the frame is returned without a bar.
    const bool admin = user && user->value(u"is_platform_admin").isBool() && user->value(u"is_platform_admin").toBool();
    QList<AppNavItem> items;
    if (admin) {
        items = {
            chip("/platform-admin", QStringLiteral("Clínicas"), NavIcon::building),
            chip("/marketing/landing-pages", QStringLiteral("Marketing"), NavIcon::adCampaigns, "/marketing"),
            chip("/academia", QStringLiteral("Academia"), NavIcon::school),
        };
    }
    return new ModuleShellFrame(QStringLiteral("Admin da plataforma"), location, items, false, parent);
}

} // namespace oravela

#include "moc_module_shell_frame.cpp"
