/*
 * Swaps a guarded page and a refusal page inside one layout, driven by the signed-in user's
 * permissions. The constructor and each change of the auth state run the same render step, which
 * builds either page only when it is first needed. The guarded page is kept and hidden when access
 * goes away, while the refusal page is deleted once access is there.
 */
#include "features/home/module_access_gate.h"

#include "core/auth/auth_notifier.h"
#include "core/navigation/permissions.h"
#include "core/routing/app_router.h"
#include "core/state/provider_scope.h"
#include "features/home/access_denied_view.h"
#include "features/home/access_request_launcher.h"

#include <QVBoxLayout>

namespace oravela {

ModuleAccessGate::ModuleAccessGate(
    const QString& moduleKey, const QString& label, const ChildBuilder& buildChild, QWidget* parent)
    : QWidget(parent)
    , m_auth(readProvider(authProvider))
    , m_moduleKey(moduleKey)
    , m_label(label)
    , m_buildChild(buildChild)
{
    setObjectName(QStringLiteral("moduleAccessGate"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    connect(&m_auth, &Notifier::changed, this, &ModuleAccessGate::render);
    render();
}

ModuleAccessGate::~ModuleAccessGate() = default;

// isHidden tells the page's own state, so the answer holds even while the gate itself is not on
// screen.
bool ModuleAccessGate::isShowingChild() const { return m_child && !m_child->isHidden(); }

void ModuleAccessGate::render()
{
    const bool allowed = canOpenModule(m_auth.user(), m_moduleKey);
    if (allowed && !m_child) {
        // Built in its place: a whole page moved in from elsewhere is styled all over again.
        m_child = m_buildChild(this);
        // A builder may ignore the parent it was given; the gate takes the page over in that case.
        if (m_child->parentWidget() != this)
            m_child->setParent(this);
        layout()->addWidget(m_child);
    }
    if (m_child)
        m_child->setVisible(allowed);
    if (allowed) {
        delete m_denied;
        return;
    }
    // The refusal page stays as it is when another change still leaves the user refused.
    if (m_denied)
        return;
    // Left empty unless the module can be requested and the launcher is available; the refusal
    // page receives it either way.
    std::function<QCoro::Task<>()> request;
    const AccessRequestLauncher& launcher = readProvider(accessRequestLauncherProvider);
    if (requestableModuleKeys().contains(m_moduleKey) && launcher.isAvailable())
        request = [this, &launcher] { return launcher.open(this, m_moduleKey, m_label); };
    m_denied = new AccessDeniedView(
        m_label, [this] { goBack(); }, request, this);
    layout()->addWidget(m_denied);
}

void ModuleAccessGate::goBack()
{
    AppRouter& router = readProvider(appRouterProvider);
    // With no earlier page to return to, the dashboard is the way out.
    if (router.canPop())
        router.pop();
    else
        router.go(QStringLiteral("/dashboard"));
}

} // namespace oravela

#include "moc_module_access_gate.cpp"
