#include "features/home/home_shell.h"

#include "core/api/access_restricted_notifier.h"
#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/json/json_read.h"
#include "core/navigation/nav_catalogue.h"
#include "core/navigation/sidebar_collapsed_notifier.h"
#include "core/navigation/sidebar_prefs_notifier.h"
#include "core/notifications/notifications_controller.h"
#include "core/routing/app_router.h"
#include "core/state/provider_scope.h"
#include "core/state/unsaved_work_registry.h"
#include "core/theme/app_breakpoints.h"
#include "core/theme/app_colors.h"
#include "core/utils/after_next_frame.h"
#include "core/widgets/floating_dock/floating_editor_dock.h"
#include "core/widgets/floating_dock/floating_editor_dock_controller.h"
#include "core/widgets/foundation/tab_chain.h"
#include "core/widgets/notices/app_notice.h"
#include "features/auth/clinic_choice_on_login.h"
#include "features/auth/impersonation_strip.h"
#include "features/home/access_restricted_cover.h"
#include "features/home/global_search_bar_button.h"
#include "features/home/mobile_bottom_nav.h"
#include "features/home/module_access_gate.h"
#include "features/home/navigation_panel.h"
#include "features/home/navigation_rail.h"
#include "features/home/notifications_panel.h"
#include "features/home/shell_drawer.h"
#include "features/home/shell_duties.h"
#include "features/home/shell_region.h"
#include "features/home/shell_start_hold.h"
#include "features/home/shell_support_chat.h"
#include "features/home/shell_team_chat.h"
#include "features/home/shell_top_bar.h"
#include "features/home/sidebar_ad_banner.h"
#include "features/recording/floating_recording_indicator.h"
#include "features/recording/recording_controller.h"
#include "features/surveys/in_app_survey_dialog.h"
#include "features/team_chat/support_chat_controller.h"
#include "features/team_chat/team_chat_dock.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace oravela {

namespace {

QString shellClinicId(const AuthNotifier& auth)
{
    const QJsonObject user = auth.user().value_or(QJsonObject());
    return jsonIdAsString(user.value(u"current_tenant_id")).value_or(QString());
}

SidebarFooterAction reduceAction(std::function<void()> run)
{
    return { NavIcon::collapse, QStringLiteral("Reduzir"), QStringLiteral("Reduzir menu (só ícones)"), std::move(run) };
}

SidebarFooterAction pinAction(std::function<void()> run)
{
    return { NavIcon::pin, QStringLiteral("Fixar"), QStringLiteral("Fixar menu expandido"), std::move(run) };
}

// The survey dialog's actions, coroutines of their own so that nothing they wait on lives in a lambda.
QCoro::Task<> sendShellSurveyAnswer(QPointer<ShellDuties> duties, QJsonObject survey, QJsonObject body)
{
    if (!duties)
        co_return;
    QCoro::Task<void> sending = duties->answerInAppSurvey(survey, body);
    co_await std::move(sending);
}

QCoro::Task<> snoozeShellSurvey(QPointer<ShellDuties> duties, QJsonObject survey)
{
    if (!duties)
        co_return;
    QCoro::Task<void> snoozing = duties->snoozeInAppSurvey(survey);
    co_await std::move(snoozing);
}

// Shows the navigation `made` (made by `make` the first time it shows) or hides it if it was made.
template <typename Navigation, typename Make> void showIfMade(bool shown, Navigation* made, const Make& make)
{
    if (shown)
        make()->show();
    else if (made)
        made->hide();
}

// An open side panel (notifications, support) stands beside the page on a wide window; on a narrow one it
// takes the whole body, rather than squeezing the page to a strip.
void fitShellSidePanels(QWidget& body, QWidget& pageColumn)
{
    const bool narrow = AppBreakpoints::screenWidth(&body) < AppBreakpoints::wideFrom;
    bool open = false;
    for (QWidget* panel : body.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!panel->property(shellSidePanelProperty).toBool())
            continue;
        open = open || !panel->isHidden();
        if (narrow) {
            panel->setMinimumWidth(0);
            panel->setMaximumWidth(QWIDGETSIZE_MAX);
        } else {
            panel->setFixedWidth(NotificationsPanel::panelWidth);
        }
    }
    pageColumn.setVisible(!(narrow && open));
}

} // namespace

HomeShell::HomeShell(QWidget* parent)
    : QWidget(parent)
    , m_auth(readProvider(authProvider))
    , m_router(readProvider(appRouterProvider))
    , m_collapsed(readProvider(sidebarCollapsedProvider))
    , m_topBar(new ShellTopBar([this](const QString& path) { go(path); }, this))
    , m_body(new ShellRegion(this))
    , m_pageColumn(new ShellRegion(m_body))
    , m_duties(new ShellDuties(this))
{
    setObjectName(QStringLiteral("homeShell"));
    const auto goTo = [this](const QString& path) { go(path); };
    m_body->installEventFilter(this);

    m_pageColumn->setObjectName(QStringLiteral("shellPageColumn"));
    m_pageColumn->setAutoFillBackground(true);
    paintPageBackground();
    auto* pageLayout = new QVBoxLayout(m_pageColumn);
    pageLayout->setContentsMargins(0, 0, 0, 0);

    m_bodyRow = new QHBoxLayout(m_body);
    m_bodyRow->setContentsMargins(0, 0, 0, 0);
    m_bodyRow->setSpacing(0);
    m_bodyRow->addWidget(m_pageColumn, 1);
    new ShellSupportChat(*m_bodyRow, *m_body, this);
    connect(m_topBar->searchButton(), &QAbstractButton::clicked, m_duties, &ShellDuties::openGlobalSearch);
    connect(m_duties, &ShellDuties::inAppSurveyDue, this, [this](const QJsonObject& survey) {
        const QPointer<ShellDuties> duties(m_duties);
        const auto answer = [duties, survey](QJsonObject body) { return sendShellSurveyAnswer(duties, survey, body); };
        const auto later = [duties, survey] { return snoozeShellSurvey(duties, survey); };
        whileAlive(this, showInAppSurveyDialog(this, survey, answer, later), [] {});
    });
    m_topBar->setPunchReminderGate(
        [duties = QPointer<ShellDuties>(m_duties)] { return duties && duties->mayRemindToPunch(); });

    m_drawer = new ShellDrawer({ .go = goTo,
                                   .beforeNavigate = {},
                                   .logout = [this] { logout(); },
                                   .customize = [this] { m_duties->openMenuCustomizer(); },
                                   .toggle = std::nullopt },
        this);

    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    m_column->addWidget(m_topBar);
    m_column->addWidget(m_body, 1);

    connect(&m_auth, &Notifier::changed, this, [this] {
        renderNavigation();
        relayout();
    });
    connect(&m_collapsed, &Notifier::changed, this, &HomeShell::relayout);
    connect(&readProvider(sidebarPrefsProvider), &Notifier::changed, this, &HomeShell::renderNavigation);
    connect(&m_router, &AppRouter::currentChanged, this, &HomeShell::renderNavigation);
    // Every navigation starts unfilled: laying the shell out for its width fills the one it shows.
    relayout();
    hostFloatingEditors();
    m_clinicChoice = new ClinicChoiceOnLogin(this);
    connect(m_clinicChoice, &ClinicChoiceOnLogin::settled, this, &HomeShell::clinicChoiceSettled);
    connect(&readProvider(accessRestrictedProvider), &Notifier::changed, this, &HomeShell::coverIfRestricted);
    coverIfRestricted();
    connect(&readProvider(notificationsProvider), &Notifier::changed, this, &HomeShell::makeNotificationsPanelIfOpen);
    makeNotificationsPanelIfOpen();
    // Queued: each panel shows or hides itself on the same change first.
    for (Notifier* panels : { static_cast<Notifier*>(&readProvider(notificationsProvider)),
             static_cast<Notifier*>(&readProvider(supportChatProvider)) })
        connect(
            panels, &Notifier::changed, this, [this] { fitShellSidePanels(*m_body, *m_pageColumn); },
            Qt::QueuedConnection);
}

// The notifications panel beside the page is made the first time it opens (it shows and hides itself as the
// controller opens and closes it): most sessions never open it.
void HomeShell::makeNotificationsPanelIfOpen()
{
    if (m_notifications || !readProvider(notificationsProvider).isOpen())
        return;
    m_notifications = new NotificationsPanel(m_body);
    m_notifications->setProperty(shellSidePanelProperty, true);
    m_bodyRow->insertWidget(m_bodyRow->indexOf(m_pageColumn) + 1, m_notifications);
    // Made after the shell, its keys would come after everything else in the Tab order: they follow the top bar's,
    // whose bell opened it.
    keepTabStopsInPlace(m_body, m_notifications);
}

// The sidebar, the rail and the bottom bar are each made the first time the window's width shows one, like the
// floating panel: a window shows one of them, and most runs never show the others. The sidebar's banner asks for
// its advertisement then.
NavigationPanel& HomeShell::panel()
{
    if (m_panel)
        return *m_panel;
    m_panel = new NavigationPanel({ .go = [this](const QString& path) { go(path); },
                                      .beforeNavigate = {},
                                      .logout = [this] { logout(); },
                                      .customize = [this] { m_duties->openMenuCustomizer(); },
                                      .toggle = reduceAction([this] { m_collapsed.setCollapsed(true); }) },
        m_body);
    m_panel->setObjectName(QStringLiteral("shellNavigationPanel"));
    // One banner per shell, in the expanded sidebar: the rail and the floating copy carry none.
    m_panel->setBottom(new SidebarAdBanner);
    m_bodyRow->insertWidget(0, m_panel);
    return *m_panel;
}

// The support session's strip under a narrow top bar, made the first time one shows: most sessions are no support
// session.
ImpersonationStrip& HomeShell::impersonationStrip()
{
    if (m_strip)
        return *m_strip;
    m_strip = new ImpersonationStrip(this);
    m_column->insertWidget(m_column->indexOf(m_body), m_strip);
    keepTabStopsInPlace(m_body, m_strip);
    // The strip shows itself whenever a support session is open: the shell's width decides after it.
    connect(&m_auth, &Notifier::changed, m_strip, [this] { showImpersonationStrip(); });
    return *m_strip;
}

void HomeShell::showImpersonationStrip()
{
    const int width = AppBreakpoints::screenWidth(this);
    const bool shown
        = width < AppBreakpoints::wideFrom && m_auth.isImpersonated() && width < AppBreakpoints::compactBelow;
    showIfMade(shown, m_strip.data(), [this] { return &impersonationStrip(); });
}

NavigationRail& HomeShell::rail()
{
    if (m_rail)
        return *m_rail;
    m_rail = new NavigationRail([this](const QString& path) { go(path); }, [this] { unpin(); }, m_body);
    connect(m_rail, &NavigationRail::hovered, this, [this] { setHoverExpanded(true); });
    m_bodyRow->insertWidget(m_bodyRow->indexOf(m_pageColumn), m_rail);
    return *m_rail;
}

MobileBottomNav& HomeShell::bottomNav()
{
    if (m_bottomNav)
        return *m_bottomNav;
    m_bottomNav = new MobileBottomNav([this](const QString& path) { go(path); },
        [this] {
            m_drawer->open();
            fillShownNavigation();
        },
        this);
    m_column->insertWidget(m_column->indexOf(m_body) + 1, m_bottomNav);
    return *m_bottomNav;
}

void HomeShell::unpin()
{
    m_collapsed.setCollapsed(false);
    setHoverExpanded(false);
}

// The panel that floats over the page from the rail, made the first time it floats: most runs never collapse the
// sidebar. Like every navigation, it takes its place in the Tab order when it is filled.
NavigationPanel* HomeShell::floatingPanel()
{
    if (m_floating)
        return m_floating;
    m_floating = new NavigationPanel({ .go = [this](const QString& path) { go(path); },
                                         .beforeNavigate = [this] { setHoverExpanded(false); },
                                         .logout = [this] { logout(); },
                                         .customize = [this] { m_duties->openMenuCustomizer(); },
                                         .toggle = pinAction([this] { unpin(); }) },
        m_body);
    m_floating->setObjectName(QStringLiteral("floatingNavigationPanel"));
    auto* shadow = new QGraphicsDropShadowEffect(m_floating);
    shadow->setBlurRadius(24);
    shadow->setOffset(4, 0);
    shadow->setColor(QColor(0, 0, 0, 70));
    m_floating->setGraphicsEffect(shadow);
    m_floating->installEventFilter(this);
    m_floating->hide();
    return m_floating;
}

void HomeShell::coverIfRestricted()
{
    const bool restricted = readProvider(accessRestrictedProvider).value().has_value();
    if (!restricted) {
        delete m_restrictedCover;
        return;
    }
    if (!m_restrictedCover)
        m_restrictedCover = readProvider(accessRestrictedCoverProvider).build(m_body, [this] { logout(); });
    if (!m_restrictedCover)
        return;
    m_restrictedCover->setGeometry(m_body->rect());
    m_restrictedCover->show();
    m_restrictedCover->raise();
}

void HomeShell::hostFloatingEditors()
{
    m_dock = new FloatingEditorDock(m_body);
    m_dock->setObjectName(QStringLiteral("shellFloatingDock"));
    // What floats over the pages keeps off their controls.
    m_dock->setSurface(m_pageColumn);
    m_pageColumn->installEventFilter(this);
    m_editorsClinic = shellClinicId(m_auth);
    FloatingEditorDockController& editors = readProvider(floatingEditorDockProvider);
    // Logout asks before unsaved floating text is dropped, and empties the dock.
    readProvider(unsavedWorkProvider)
        .add(
            m_dock, [&editors] { return editors.hasUnsavedText(); }, [&editors] { editors.clear(); });
    connect(&m_auth, &Notifier::changed, this, &HomeShell::closeEditorsOfOtherClinic);
    m_teamChat = new TeamChatDock(m_body);
    m_teamChat->setSurface(m_pageColumn);
    new ShellTeamChat(m_auth, *m_duties, this);
    new ShellStartHold(this);
    // The recording's panel stays hidden while no recording runs, as at nearly every start: it is made after the
    // first frame (showing one already running then), ahead of the pick-up of one interrupted while the program ran.
    afterNextFrame(this, [this] {
        m_recording = new FloatingRecordingIndicator(m_body);
        m_recording->setSurface(m_pageColumn);
        m_recording->placeIn(m_pageColumn->geometry());
    });
    afterNextFrame(this, [] { readProvider(recordingProvider).restoreAfterReload(); });
    placeDock();
}

void HomeShell::closeEditorsOfOtherClinic()
{
    const QString clinic = shellClinicId(m_auth);
    if (clinic == m_editorsClinic)
        return;
    m_editorsClinic = clinic;
    readProvider(floatingEditorDockProvider).clear();
}

void HomeShell::placeDock()
{
    if (!m_dock)
        return;
    m_dock->setGeometry(m_pageColumn->geometry());
    m_dock->raise();
    m_teamChat->setGeometry(m_pageColumn->geometry());
    m_teamChat->raise();
    if (m_recording)
        m_recording->placeIn(m_pageColumn->geometry());
    if (m_floating && m_floating->isVisible())
        m_floating->raise();
    if (m_restrictedCover)
        m_restrictedCover->raise();
}

HomeShell::~HomeShell() = default;

QList<AppNavItem> HomeShell::visibleItems() const { return visibleNavItems(m_auth.user(), buildPrimaryNav()); }

QList<AppNavItem> HomeShell::sidebarItems() const
{
    const SidebarPrefsState& prefs = readProvider(sidebarPrefsProvider).state();
    return applySidebarPreferences(
        visibleItems(), prefs.items, QSet<QString>(prefs.hidden.cbegin(), prefs.hidden.cend()));
}

QString HomeShell::currentPath() const { return m_router.current().state.path(); }

void HomeShell::paintPageBackground()
{
    QPalette pagePalette = m_pageColumn->palette();
    pagePalette.setColor(QPalette::Window, appColors().background);
    m_pageColumn->setPalette(pagePalette);
}

// A theme switched while the shell is open (from the personalisation settings) repaints the page's ground.
void HomeShell::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange)
        paintPageBackground();
}

bool HomeShell::waitsForClinicChoice() const { return m_clinicChoice->isDue(); }

QWidget* HomeShell::showPage(const PageBuilder& build)
{
    if (m_page) {
        // The old page may be the one whose click led here.
        m_page->hide();
        m_page->deleteLater();
    }
    const quint64 ticket = ++m_pageTicket;
    const std::optional<ModuleGate> gate = moduleGateForLocation(currentPath());
    // The page is built where it stays: a whole page moved to another parent is styled all over again.
    QWidget* page = nullptr;
    QWidget* shown = nullptr;
    if (gate) {
        auto* guard = new ModuleAccessGate(gate->moduleKey, gate->label, build, m_pageColumn);
        // A refused page is not built: the gate stands for it until access is granted.
        shown = guard;
        page = guard->child() ? guard->child() : guard;
    } else {
        shown = page = build(m_pageColumn);
    }
    if (ticket != m_pageTicket) {
        // Building it led to another address, whose page is on screen now.
        shown->hide();
        shown->deleteLater();
        return nullptr;
    }
    m_page = shown;
    if (shown->parentWidget() != m_pageColumn)
        shown->setParent(m_pageColumn);
    m_pageColumn->layout()->addWidget(shown);
    shown->show();
    placeDock();
    return page;
}

// Each navigation is filled when it shows: a window shows one of them, and most runs never open the others.
void HomeShell::renderNavigation()
{
    m_staleNavigation = allNavigations;
    fillShownNavigation();
}

bool HomeShell::showsStale(Navigation navigation, const QWidget* widget) const
{
    return (m_staleNavigation & navigation) != 0 && widget && !widget->isHidden();
}

void HomeShell::fillShownNavigation()
{
    const bool panel = showsStale(panelNavigation, m_panel);
    const bool rail = showsStale(railNavigation, m_rail);
    const bool bottom = showsStale(bottomNavigation, m_bottomNav);
    const bool floating = showsStale(floatingNavigation, m_floating);
    const bool drawer = showsStale(drawerNavigation, m_drawer);
    if (!panel && !rail && !bottom && !floating && !drawer)
        return;
    // Cleared first: filling lays the shell out again, which may ask once more.
    const unsigned filled = (panel ? panelNavigation : 0U) | (rail ? railNavigation : 0U)
        | (bottom ? bottomNavigation : 0U) | (floating ? floatingNavigation : 0U) | (drawer ? drawerNavigation : 0U);
    m_staleNavigation &= ~filled;
    const QList<AppNavItem> items = sidebarItems();
    const QString path = currentPath();
    // Entries made again would come after the page in the Tab order: they go back before it, the panel floating
    // from the rail right after the rail.
    if (panel && m_panel->setItems(items, path))
        keepTabStopsInPlace(m_pageColumn, m_panel);
    const bool railMade = rail && m_rail->setItems(items, path);
    if (railMade)
        keepTabStopsInPlace(m_pageColumn, m_rail);
    if (bottom)
        m_bottomNav->setItems(items, path);
    if ((floating && m_floating->setItems(items, path)) || (railMade && m_floating))
        keepTabStopsInPlace(m_pageColumn, m_floating);
    if (drawer)
        m_drawer->setItems(items, path);
}

void HomeShell::relayout()
{
    const int width = AppBreakpoints::screenWidth(this);
    const bool wide = width >= AppBreakpoints::wideFrom;
    const bool collapsed = wide && m_collapsed.isCollapsed();
    m_topBar->setWindowWidth(width);
    showImpersonationStrip();
    showIfMade(wide && !collapsed, m_panel, [this] { return &panel(); });
    showIfMade(collapsed, m_rail, [this] { return &rail(); });
    showIfMade(!wide, m_bottomNav, [this] { return &bottomNav(); });
    if (wide)
        m_drawer->close();
    if (!collapsed)
        m_hoverExpanded = false;
    if (collapsed && m_hoverExpanded)
        floatingPanel()->show();
    else if (m_floating)
        m_floating->hide();
    fillShownNavigation();
    placeFloatingPanel();
    fitShellSidePanels(*m_body, *m_pageColumn);
}

void HomeShell::setHoverExpanded(bool expanded)
{
    if (m_hoverExpanded == expanded)
        return;
    m_hoverExpanded = expanded;
    relayout();
}

void HomeShell::placeFloatingPanel()
{
    if (!m_floating || !m_floating->isVisible())
        return;
    m_floating->setGeometry(0, 0, NavigationPanel::panelWidth, m_body->height());
    m_floating->raise();
}

void HomeShell::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    relayout();
    if (m_drawer->isVisible())
        m_drawer->setGeometry(rect());
}

bool HomeShell::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_floating && event->type() == QEvent::Leave)
        setHoverExpanded(false);
    if (watched == m_body && event->type() == QEvent::Resize) {
        placeFloatingPanel();
        if (m_restrictedCover)
            m_restrictedCover->setGeometry(m_body->rect());
    }
    if (watched == m_pageColumn && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        placeDock();
    return QWidget::eventFilter(watched, event);
}

void HomeShell::go(const QString& path) { m_router.go(path); }

void HomeShell::logout() { m_duties->logout(); }

} // namespace oravela

#include "moc_home_shell.cpp"
