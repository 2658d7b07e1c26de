/*
 * Frames the visual landing page builder with a title bar and a stack that shows a spinner, an
 * error text or the builder. The constructor builds the widgets and then starts load, which reads
 * the stored login asynchronously. Its handlers set either m_view or m_error, and showState turns
 * that into the visible page of the stack.
 */
#include "features/marketing/screens/landing_page_builder_screen.h"

#include "core/api/cached_secure_storage.h"
#include "core/async/while_alive.h"
#include "core/routing/app_router.h"
#include "core/state/provider_scope.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/page/loading_state.h"
#include "features/marketing/widgets/lp_builder_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace oravela {

namespace {

// Whether there is a session at all, and its clinic: the token itself stays with the API client.
struct LandingBuilderLogin
{
    bool signedIn = false;
    std::optional<QString> tenant;
};

// A throw from either read leaves through the returned task and arrives at load's second handler,
// which shows the general opening error rather than the expired session text.
QCoro::Task<LandingBuilderLogin> readLandingBuilderLogin()
{
    CachedSecureStorage& storage = readProvider(secureStorageProvider);
    auto tokenRead = storage.readOrThrow(SecureKeys::authToken);
    LandingBuilderLogin login;
    const std::optional<QString> token = co_await std::move(tokenRead);
    // Only the presence of a token is kept; a stored but empty one counts as signed out.
    login.signedIn = token && !token->isEmpty();
    auto tenantRead = storage.readOrThrow(SecureKeys::tenantId);
    auto awaitedTenant = co_await std::move(tenantRead);
    login.tenant = std::move(awaitedTenant);
    co_return login;
}

} // namespace

LandingPageBuilderScreen::LandingPageBuilderScreen(QString pageId, QWidget* parent)
    : QWidget(parent)
    , m_pageId(std::move(pageId))
{
    setObjectName(QStringLiteral("landingPageBuilderScreen"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 8, 16, 8);
    auto* close = new AppIconButton(AppIconKind::close, QStringLiteral("Fechar"), bar);
    close->setObjectName(QStringLiteral("landingBuilderClose"));
    connect(close, &AppIconButton::clicked, this, &LandingPageBuilderScreen::close);
    row->addWidget(close);
    auto* title = new QLabel(QStringLiteral("Construtor visual"), bar);
    title->setProperty("textRole", QStringLiteral("titleLarge"));
    row->addWidget(title, 1);
    column->addWidget(bar);
    m_body = new QStackedWidget(this);
    // The first widget added to a QStackedWidget becomes the current one, so the spinner shows
    // until showState picks another.
    m_body->addWidget(LoadingState::spinner());
    m_errorLabel = new QLabel;
    // Plain text keeps QLabel from guessing the format and rendering a message as markup.
    m_errorLabel->setTextFormat(Qt::PlainText);
    m_errorLabel->setObjectName(QStringLiteral("landingBuilderError"));
    m_errorLabel->setAlignment(Qt::AlignCenter);
    m_errorLabel->setWordWrap(true);
    m_errorLabel->setContentsMargins(24, 24, 24, 24);
    m_body->addWidget(m_errorLabel);
    column->addWidget(m_body, 1);
    // Loading starts last because its handlers end in showState, which uses both m_body and
    // m_errorLabel.
    load();
}

LandingPageBuilderScreen::~LandingPageBuilderScreen() = default;

void LandingPageBuilderScreen::load()
{
    whileAlive(
        this, readLandingBuilderLogin(),
        [this](const LandingBuilderLogin& login) {
            m_loading = false;
            // A missing tenant and an empty one are treated like no session. This test also
            // guarantees that the optional holds a value where the else branch dereferences it.
            if (!login.signedIn || login.tenant.value_or(QString()).isEmpty())
                m_error = QStringLiteral("Sessão expirada. Entre novamente para usar o construtor.");
            else
                m_view = new LpBuilderView(m_pageId, *login.tenant);
            showState();
        },
        [this](std::exception_ptr) {
            m_loading = false;
            m_error = QStringLiteral("Não foi possível abrir o construtor.");
            showState();
        });
}

void LandingPageBuilderScreen::showState()
{
    // The view was created without a parent; addWidget hands it to the stack, which then owns it.
    // It must be in the stack before setCurrentWidget can select it.
    if (m_view) {
        m_body->addWidget(m_view);
        m_body->setCurrentWidget(m_view);
        return;
    }
    m_errorLabel->setText(m_error);
    m_body->setCurrentWidget(m_errorLabel);
}

void LandingPageBuilderScreen::close()
{
    AppRouter& router = readProvider(appRouterProvider);
    // With nothing to go back to, as when the builder is the first route, closing goes to the
    // landing page list instead.
    if (router.canPop())
        router.pop();
    else
        router.go(QStringLiteral("/marketing/landing-pages"));
}

} // namespace oravela

#include "moc_landing_page_builder_screen.cpp"
