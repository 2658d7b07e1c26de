/*
 * Shows one of three faces: a spinner until the clinic data has loaded, a notice when the user may
 * see no settings, or the page with its chips and tab content. State flows one way: setInputs() or
 * a chip sets m_tab, and render() derives the face, the chips and the content from it and the
 * signed-in user. A chip does not render by itself; it emits an address, and the page changes when
 * that comes back through setInputs(). render() may run at any time, since showContent() leaves
 * content alone that is still right.
 */
#include "features/settings/screens/settings_screen.h"

#include "core/auth/auth_notifier.h"
#include "core/navigation/settings_tab_catalogue.h"
#include "core/state/provider_scope.h"
#include "core/widgets/navigation/app_tab_chip_bar.h"
#include "core/widgets/page/loading_state.h"
#include "core/widgets/page/page_gutter_scope.h"
#include "core/widgets/page/page_header.h"
#include "core/widgets/page/page_scaffold.h"
#include "core/widgets/page/scroll_away_header.h"
#include "features/home/nav_icon_painter.h"
#include "features/settings/models/settings_tab_routing.h"
#include "features/settings/widgets/clinic_data_tab.h"
#include "features/settings/widgets/settings_placeholder_tab.h"

#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace oravela {

namespace {

// The one tab not built through the registry; showContent() and tabContent() map this slug to
// m_clinicData.
const QString clinicDataSlug = QStringLiteral("geral");

} // namespace

// m_tab is initialised from m_inputs, as the parameter has been moved from by then. This needs
// m_inputs declared before m_tab, because members are initialised in declaration order.
SettingsScreen::SettingsScreen(
    SettingsRouteInputs inputs, std::shared_ptr<const SettingsTabRegistry> tabs, QWidget* parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs))
    , m_tabs(std::move(tabs))
    , m_tab(normalizeSettingsTab(m_inputs.tab))
{
    setObjectName(QStringLiteral("settingsScreen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_faces = new QStackedWidget(this);
    layout->addWidget(m_faces);
    m_loadingFace = LoadingState::spinner(m_faces);
    m_faces->addWidget(m_loadingFace);
    m_emptyFace = new SettingsPlaceholderTab(QStringLiteral("Sem configurações"),
        QStringLiteral("Nenhuma configuração está disponível para o seu acesso."), m_faces);
    m_faces->addWidget(m_emptyFace);

    // The frame first, so that the header and the body are made where they show.
    m_page = new ScrollAwayHeader(m_faces);
    m_body = new QStackedWidget(m_page);
    // The clinic data load starts with the page and the whole page waits for it.
    m_clinicData = new ClinicDataTab(m_body);
    m_body->addWidget(m_clinicData);
    m_page->setParts(buildHeader(m_page->headerParent()), m_body);
    m_faces->addWidget(m_page);
    connect(m_clinicData, &ClinicDataTab::firstLoadFinished, this, &SettingsScreen::render);
    // A change of the signed-in user can add or remove visible tabs, so chips and content are
    // worked out again.
    connect(&readProvider(authProvider), &AuthNotifier::changed, this, &SettingsScreen::render);
    // Needs the header and the page, so it comes after both are built. The render that follows
    // shows the spinner while the first load is running.
    applyPadding();
    render();
}

SettingsScreen::~SettingsScreen() = default;

// Both chip bars start empty; renderChips() fills them once the visible groups are known.
QWidget* SettingsScreen::buildHeader(QWidget* parent)
{
    m_header = new QWidget(parent);
    m_header->setObjectName(QStringLiteral("settingsHeader"));
    auto* column = new QVBoxLayout(m_header);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* title = new PageHeader(QStringLiteral("Configurações"), m_header);
    column->addWidget(title);
    column->addSpacing(12);
    m_groupChips = new AppTabChipBar({}, m_header);
    m_groupChips->setObjectName(QStringLiteral("settingsGroupChips"));
    column->addWidget(m_groupChips);
    m_tabChips = new AppTabChipBar({}, m_header);
    m_tabChips->setObjectName(QStringLiteral("settingsTabChips"));
    column->addWidget(m_tabChips);
    return m_header;
}

bool SettingsScreen::isLoading() const { return !m_clinicData->hasFinishedFirstLoad(); }

QWidget* SettingsScreen::tabContent() const
{
    if (m_faces->currentWidget() != m_page)
        return nullptr;
    // The slug decides, not m_content, because a tab that was left may still be waiting for
    // deletion while the clinic data form shows.
    return m_shownSlug == clinicDataSlug ? m_clinicData : m_content.data();
}

void SettingsScreen::takeRouteState(const RouteState& state) { setInputs(SettingsRouteInputs::fromRoute(state)); }

void SettingsScreen::setInputs(SettingsRouteInputs inputs)
{
    // Compares the raw names of the two addresses. When other inputs change but the tab does not,
    // m_tab keeps its value, including one a chip has just set.
    if (inputs.tab != m_inputs.tab)
        m_tab = normalizeSettingsTab(inputs.tab);
    m_inputs = std::move(inputs);
    render();
}

void SettingsScreen::render()
{
    if (isLoading()) {
        m_faces->setCurrentWidget(m_loadingFace);
        return;
    }
    const QList<VisibleSettingsGroup> groups = visibleSettingsGroups(readProvider(authProvider).user());
    // Must come before the chips are rendered, as they index into the groups and would have
    // nothing to index.
    if (groups.isEmpty()) {
        m_faces->setCurrentWidget(m_emptyFace);
        return;
    }
    // A slug the user may not see shows the first visible tab; the address keeps what it asked for.
    const QString active = activeSettingsSlug(groups, m_tab);
    renderChips(groups, active);
    showContent(active);
    m_faces->setCurrentWidget(m_page);
}

void SettingsScreen::renderChips(const QList<VisibleSettingsGroup>& groups, const QString& active)
{
    const qsizetype activeGroup = activeSettingsGroup(groups, active);
    QList<AppTabChipItem> groupItems;
    for (qsizetype i = 0; i < groups.size(); ++i) {
        const VisibleSettingsGroup& group = groups.at(i);
        const QString first = group.tabs.first().slug;
        const bool selected = i == activeGroup;
        groupItems.append(AppTabChipItem { .label = group.group.title,
            .selected = selected,
            .onTap =
                [this, selected, first] {
                    // Tapping the group already open does nothing; otherwise a user on its third
                    // tab would be thrown back to the first.
                    if (!selected)
                        selectTab(first);
                },
            .iconName = navIconName(group.group.icon) });
    }
    m_groupChips->setItems(groupItems);
    const QList<SettingsTab>& tabs = groups.at(activeGroup).tabs;
    QList<AppTabChipItem> tabItems;
    for (const SettingsTab& tab : tabs) {
        tabItems.append(AppTabChipItem { .label = tab.label,
            .selected = tab.slug == active,
            .onTap = [this, slug = tab.slug] { selectTab(slug); },
            .iconName = navIconName(tab.icon) });
    }
    m_tabChips->setItems(tabItems);
    m_tabChips->setVisible(tabs.size() > 1);
}

void SettingsScreen::showContent(const QString& slug)
{
    // Keeps the content when nothing relevant changed, so a repeated render does not discard what
    // a tab holds. The clinic data form takes no route inputs, so for it the slug alone decides.
    if (slug == m_shownSlug && (slug == clinicDataSlug || m_inputs == m_shownInputs))
        return;
    // Same tab, new inputs: the registry may update the live widget in place. If it cannot, the
    // code below rebuilds the tab under the same slug.
    if (slug == m_shownSlug && m_tabs && m_tabs->update(slug, m_content, m_inputs)) {
        m_shownInputs = m_inputs;
        return;
    }
    m_shownSlug = slug;
    m_shownInputs = m_inputs;
    // The tab left behind goes with what it held; the clinic data form stays.
    if (m_content) {
        // Deletion waits for the event loop, so the old tab is hidden at once. m_content is a
        // QPointer and becomes null by itself if no new tab takes its place first.
        m_content->hide();
        m_content->deleteLater();
    }
    if (slug == clinicDataSlug) {
        m_body->setCurrentWidget(m_clinicData);
    } else {
        // Without a registry, or when it builds nothing for this slug, a placeholder stands in, so
        // the body has a widget to show.
        QWidget* content = m_tabs ? m_tabs->build(slug, m_inputs, m_body) : nullptr;
        if (!content) {
            content = new SettingsPlaceholderTab(
                QStringLiteral("Em breve"), QStringLiteral("Conteúdo desta aba será migrado do legado."), m_body);
        }
        m_content = content;
        m_body->addWidget(content);
        m_body->setCurrentWidget(content);
    }
    // Reached only when the content was switched or rebuilt; an update in place leaves the
    // header's key untouched.
    m_page->setResetKey(slug);
}

void SettingsScreen::selectTab(const QString& slug)
{
    // Later: the chip that asked is replaced while the page follows the new address.
    QTimer::singleShot(0, this, [this, slug] {
        // Set before the signal, so a render that comes before the new address already aims at the
        // chosen tab. The timer is bound to this screen and does not fire once it is destroyed.
        m_tab = slug;
        Q_EMIT navigationRequested(settingsTabPath(slug));
    });
}

void SettingsScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    applyPadding();
}

// Runs on each resize as well as at construction. The left padding is also published for the page,
// so content below the header can line up with it.
void SettingsScreen::applyPadding()
{
    const QMargins padding = PageScaffold::paddingOf(this);
    m_header->setContentsMargins(padding.left(), padding.top(), padding.right(), 0);
    PageGutterScope::publish(m_page, padding.left());
}

} // namespace oravela

#include "moc_settings_screen.cpp"
