/*
 * Shows the WhatsApp settings as a page with four sub-tabs over one WhatsAppConfigState. Loads go
 * through that state, whose changed signal leads to render, which updates the page status, the
 * chips and the section on show. m_subTab is the sub-tab wanted and m_shownSubTab the one built;
 * render brings the second in line with the first. A tapped chip enters through selectSubTab, and
 * a sub-tab chosen from outside through followSubTab.
 */
#include "features/whatsapp/whatsapp_config_screen.h"

#include "core/async/while_alive.h"
#include "core/auth/unit_scope_listener.h"
#include "core/routing/app_router.h"
#include "core/state/provider_scope.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/navigation/app_tab_chip_bar.h"
#include "core/widgets/page/page_header.h"
#include "core/widgets/page/page_scaffold.h"
#include "core/widgets/page/wide_content_cap.h"
#include "features/whatsapp/models/whatsapp_sub_tabs.h"
#include "features/whatsapp/screens/whatsapp_config_state.h"
#include "features/whatsapp/screens/whatsapp_instance_actions.h"
#include "features/whatsapp/screens/whatsapp_instances_tab.h"
#include "features/whatsapp/whatsapp_templates_section.h"
#include "features/whatsapp/widgets/whatsapp_dispatch_routes_section.h"
#include "features/whatsapp/widgets/whatsapp_teams_section.h"

#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace oravela {

WhatsAppConfigScreen::WhatsAppConfigScreen(
    std::optional<QString> initialSubTab, QWidget* parent, std::function<void(const QString&)> onSubTab)
    : QWidget(parent)
    , m_subTab(normalizeWhatsAppSubTab(initialSubTab))
    , m_onSubTab(std::move(onSubTab))
    , m_state(new WhatsAppConfigState(this))
{
    setObjectName(QStringLiteral("whatsAppConfigScreen"));
    // Must exist before the first render, which may hand it by reference to the connection
    // sub-tab.
    m_actions = new WhatsAppInstanceActions(*m_state, this);
    build();
    // Connected before the first load starts, so that none of its changes is missed.
    connect(m_state, &WhatsAppConfigState::changed, this, &WhatsAppConfigScreen::render);
    new UnitScopeListener(this, [this] { whileAlive(this, m_state->load(), [] {}); });
    // build leaves the stack empty; this call puts the first sub-tab in it without waiting for the
    // load.
    render();
    whileAlive(this, m_state->load(), [] {});
}

WhatsAppConfigScreen::~WhatsAppConfigScreen() = default;

void WhatsAppConfigScreen::build()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scaffold = new PageScaffold(this);
    m_scaffold->setObjectName(QStringLiteral("whatsAppConfigScaffold"));
    layout->addWidget(m_scaffold);
    auto* header = new PageHeader(QStringLiteral("Configuração do WhatsApp"));
    m_refresh = new AppIconButton(AppIconKind::refresh, QStringLiteral("Atualizar"));
    m_refresh->setObjectName(QStringLiteral("whatsAppConfigRefresh"));
    connect(m_refresh, &AppIconButton::clicked, this, [this] { whileAlive(this, m_state->load(), [] {}); });
    header->setActions({ m_refresh });
    m_scaffold->setHeader(header);
    m_chips = new AppTabChipBar({});
    m_chips->setObjectName(QStringLiteral("whatsAppSubTabs"));
    m_scaffold->setToolbar(m_chips);
    m_body = new QStackedWidget;
    m_scaffold->setScrollable(true);
    m_scaffold->setContent(new WideContentCap(m_body));
    // Hands the load's task back to the scaffold, which can wait for it to end; the buttons start
    // theirs without waiting.
    m_scaffold->setOnRefresh([this] { return m_state->load(); });
    connect(m_scaffold, &PageScaffold::retryRequested, this, [this] { whileAlive(this, m_state->load(), [] {}); });
    renderChips();
}

// Neither the callback nor the router is called from here, so following an address cannot set off
// another navigation.
void WhatsAppConfigScreen::followSubTab(const std::optional<QString>& subTab)
{
    const QString key = normalizeWhatsAppSubTab(subTab);
    if (key == m_subTab && key == m_shownSubTab)
        return;
    m_subTab = key;
    render();
}

// The page switches at once, before anyone is told. If the new address then comes back through
// followSubTab, wanted and shown already agree and it stops there.
void WhatsAppConfigScreen::selectSubTab(const QString& key)
{
    m_subTab = normalizeWhatsAppSubTab(key);
    render();
    // A callback given to the constructor takes over the navigation entirely; the router is used
    // only without one.
    if (m_onSubTab) {
        m_onSubTab(m_subTab);
        return;
    }
    // Later: the chip that asked is replaced while the page follows the new address.
    QTimer::singleShot(0, this, [path = whatsAppSubTabPath(m_subTab)] { readProvider(appRouterProvider).go(path); });
}

void WhatsAppConfigScreen::renderChips()
{
    struct SubTab
    {
        QString key;
        QString label;
        QString icon;
    };
    // The keys must be the ones normalizeWhatsAppSubTab returns, or no chip would be marked as
    // selected. The order follows the indexes in showSubTab, from 0 for the connection to 3 for
    // the teams.
    const SubTab tabs[] = { { QStringLiteral("instancias"), QStringLiteral("Conexão"), QStringLiteral("smartphone") },
        { QStringLiteral("templates"), QStringLiteral("Mensagens prontas"), QStringLiteral("chat") },
        { QStringLiteral("disparos"), QStringLiteral("Disparos automáticos"), QStringLiteral("send") },
        { QStringLiteral("equipes"), QStringLiteral("Equipes"), QStringLiteral("groups") } };
    QList<AppTabChipItem> items;
    // Each tap handler copies its key, since this array is gone by the time a chip is tapped.
    for (const SubTab& tab : tabs) {
        items.append(AppTabChipItem { .label = tab.label,
            .selected = tab.key == m_subTab,
            .onTap = [this, key = tab.key] { selectSubTab(key); },
            .iconName = tab.icon });
    }
    m_chips->setItems(items);
}

void WhatsAppConfigScreen::render()
{
    m_refresh->setEnabled(!m_state->isLoading());
    // Loading is tested before the error, so a retry shows progress even if the earlier error is
    // still set.
    if (m_state->isLoading()) {
        m_scaffold->setStatus(PageStatus::loading);
    } else if (m_state->error()) {
        m_scaffold->setErrorMessage(*m_state->error());
        m_scaffold->setStatus(PageStatus::error);
    } else {
        m_scaffold->setStatus(PageStatus::data);
    }
    // Must run before showSubTab, which makes the two equal; after it, the chips would never
    // follow a new selection.
    if (m_shownSubTab != m_subTab)
        renderChips();
    showSubTab();
    if (m_instancesTab)
        m_instancesTab->redraw();
    // The lists are passed on again at each change, since the sections got only what was loaded
    // when they were built. The teams section takes nothing from the state and so has no branch
    // here.
    if (m_templates)
        m_templates->setTemplates(m_state->templates());
    if (m_dispatch)
        m_dispatch->setInstances(m_state->instances());
}

void WhatsAppConfigScreen::showSubTab()
{
    // render runs at each state change; without this return it would rebuild the section every
    // time and lose what the user had open in it.
    if (m_shownSubTab == m_subTab)
        return;
    m_shownSubTab = m_subTab;
    // Only the sub-tab shown is built: the teams and the routes load again each time they are shown.
    if (m_page) {
        // Hidden at once because deleteLater waits for the event loop, which also lets a call that
        // began inside the old section finish before it is destroyed.
        m_page->hide();
        m_page->deleteLater();
    }
    QWidget* page = nullptr;
    // Index 0 and any index without a case of its own open the connection sub-tab.
    switch (whatsAppSubTabIndex(m_subTab)) {
    case 1:
        page = m_templates = new WhatsAppTemplatesSection(
            m_state->templates(), [this] { return m_state->load(); }, true, m_body);
        break;
    case 2:
        page = m_dispatch = new WhatsAppDispatchRoutesSection(m_state->instances(), m_body);
        break;
    case 3:
        page = new WhatsAppTeamsSection(m_body);
        break;
    default:
        page = m_instancesTab = new WhatsAppInstancesTab(*m_state, *m_actions, m_body);
        break;
    }
    m_page = page;
    m_body->addWidget(page);
    // Adding a page to a stack that already has one does not bring it forward, so it is made
    // current explicitly.
    m_body->setCurrentWidget(page);
}

} // namespace oravela

#include "moc_whatsapp_config_screen.cpp"
