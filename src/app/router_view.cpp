#include "app/router_view.h"

#include "app/app_screens.h"
#include "app/route_screens.h"
#include "core/auth/auth_notifier.h"
#include "core/json/json_read.h"
#include "core/navigation/nav_catalogue.h"
#include "core/navigation/permissions.h"
#include "core/routing/app_router.h"
#include "core/screens/route_inputs_receiver.h"
#include "core/state/first_frame_hold.h"
#include "core/state/provider_scope.h"
#include "core/utils/after_next_frame.h"
#include "core/widgets/dialogs/open_dialogs_observer.h"
#include "core/widgets/page/fade_through_overlay.h"
#include "features/home/home_shell.h"

#include <QVBoxLayout>

namespace oravela {

namespace {

// Hidden at once and deleted once the current event (maybe a click inside it) has returned.
void retire(QWidget* widget)
{
    if (!widget)
        return;
    widget->hide();
    widget->deleteLater();
}

// The route and its page key: two routes may give their pages the same key.
QString shownKeyOf(const RouteResolution& resolution)
{
    return resolution.route ? resolution.route->pattern + u'|' + resolution.state.pageKey : QString();
}

} // namespace

RouterView::RouterView(QWidget* parent)
    : QWidget(parent)
    , m_router(readProvider(appRouterProvider))
    , m_auth(readProvider(authProvider))
{
    setObjectName(QStringLiteral("routerView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    readProvider(openDialogsObserverProvider).setNavigator(this, [this](const QString& location) {
        m_router.go(location);
    });
    m_unitKey = unitKey();
    connect(&m_router, &AppRouter::currentChanged, this, &RouterView::showCurrent);
    connect(&m_auth, &Notifier::changed, this, [this] {
        const QString key = unitKey();
        if (key == m_unitKey)
            return;
        m_unitKey = key;
        // Every page of the shell is built again for the new clinic unit.
        if (m_shell) {
            m_shownLocation.clear();
            m_shownPageKey.clear();
            showCurrent();
        }
    });
    showCurrent();
}

RouterView::~RouterView() = default;

HomeShell* RouterView::shell() const { return m_shell; }

QString RouterView::unitKey() const
{
    if (m_auth.isAllUnitsScope())
        return QStringLiteral("all");
    const std::optional<QJsonObject> unit = m_auth.currentUnit();
    const QString tenant
        = m_auth.user() ? jsonIdAsString(m_auth.user()->value(u"current_tenant_id")).value_or(QString()) : QString();
    const QString id = unit ? jsonIdAsString(unit->value(u"id")).value_or(QString()) : QString();
    return tenant + u':' + (id.isEmpty() ? QStringLiteral("no-unit") : id);
}

void RouterView::showCurrent()
{
    const RouteResolution& current = m_router.current();
    publishTitle();
    if (current.location() == m_shownLocation && m_page)
        return;
    m_shownLocation = current.location();
    if (takenInPlace(current))
        return;
    m_shownPageKey = shownKeyOf(current);
    if (current.route && current.route->shell != RouteShell::none)
        showInShell(current);
    else
        showOutsideShell(buildRoutePage(
            current, [this](const QString& location) { m_router.go(location); }, this));
}

// A page behind a module its user may not open is never built, so nothing of it is asked for ahead either.
bool RouterView::mayOpen(const RouteResolution& current) const
{
    const std::optional<ModuleGate> gate = moduleGateForLocation(current.state.path());
    return !gate || canOpenModule(m_auth.user(), gate->moduleKey);
}

// A page that follows its own new address keeps what it holds (a tab chosen in a query value).
bool RouterView::takenInPlace(const RouteResolution& current)
{
    auto* receiver = dynamic_cast<RouteInputsReceiver*>(m_page.data());
    if (!receiver || m_shownPageKey.isEmpty() || shownKeyOf(current) != m_shownPageKey)
        return false;
    receiver->takeRouteState(current.state);
    return true;
}

void RouterView::showOutsideShell(QWidget* page)
{
    const QPixmap leaving = pictureOf(m_page ? this : nullptr);
    retire(m_shell);
    retire(m_fullPage);
    m_fullPage = page;
    m_page = page;
    layout()->addWidget(page);
    page->QWidget::show();
    fadeThrough(leaving, page);
}

void RouterView::showInShell(const RouteResolution& current)
{
    // Inside the shell only the page area changes; coming from a full-window page, the whole view does.
    const bool enteringShell = !m_shell;
    const QPixmap leaving = pictureOf(enteringShell ? (m_page ? this : nullptr) : m_shell->page());
    retire(m_fullPage);
    if (enteringShell) {
        // The page's loads go out before the shell is built, so their answers can be in by its first frame; after
        // a login that asks for the clinic, the page waits for the clinic chosen instead.
        if (current.route && !m_auth.askClinicOnLogin() && mayOpen(current))
            prefetchScreenData(current.route->screen);
        // What the shell's first frame does not show waits for it (its page may hold it longer).
        readProvider(firstFrameHoldProvider).hold(this);
        afterNextFrame(this, [this] { readProvider(firstFrameHoldProvider).release(this); });
        m_shell = new HomeShell(this);
        connect(m_shell, &HomeShell::clinicChoiceSettled, this, &RouterView::showPageAfterClinicChoice);
        layout()->addWidget(m_shell);
        m_shell->QWidget::show();
    }
    if (m_shell->waitsForClinicChoice()) {
        m_page = nullptr;
        return;
    }
    // The shell is up before the page, which is then built inside it.
    // Copied: a guarded page may be built later, once its access is granted.
    QWidget* page = m_shell->showPage([this, current](QWidget* parent) {
        return buildRoutePage(
            current, [this](const QString& location) { m_router.go(location); }, parent);
    });
    if (!page)
        return;
    m_page = page;
    fadeThrough(leaving, enteringShell ? m_shell.data() : m_shell->page());
}

void RouterView::showPageAfterClinicChoice()
{
    m_shownLocation.clear();
    m_shownPageKey.clear();
    showCurrent();
}

// What the user sees of `shown` now; nothing for the first page, which appears at once.
QPixmap RouterView::pictureOf(QWidget* shown) const { return shown && shown->isVisible() ? shown->grab() : QPixmap(); }

void RouterView::fadeThrough(const QPixmap& leaving, QWidget* entering)
{
    if (!leaving.isNull() && entering)
        new FadeThroughOverlay(leaving, entering);
}

void RouterView::publishTitle() { window()->setWindowTitle(m_router.title()); }

} // namespace oravela

#include "moc_router_view.cpp"
