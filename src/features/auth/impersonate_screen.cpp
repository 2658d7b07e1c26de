/*
 * Redeems the link's token once the page has had a frame to appear, showing a spinner meanwhile
 * and a reason with a retry if it fails. redeem() sends the token, lets the notifier start the
 * session from the reply, and on success emits the landing path of the session's user. The first
 * try and the retry button both go through redeem(), and render() picks the view from m_loading.
 * The key in m_writes outlives a try only when its outcome stayed unknown.
 */
#include "features/auth/impersonate_screen.h"

#include "core/api/auth/auth_api.h"
#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/diagnostics/error_message.h"
#include "core/routing/session_landing.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/utils/after_next_frame.h"
#include "core/widgets/foundation/icon_registry.h"
#include "features/auth/auth_form_parts.h"
#include "features/auth/widgets/auth_text_link.h"
#include "features/auth/widgets/spinner_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace oravela {

namespace {

// Redeeming answers a support session, which the notifier starts; true once it runs.
QCoro::Task<bool> redeemLink(const AuthApi* api, AuthNotifier* auth, QString token)
{
    // A failure of either wait leaves as an exception and reaches redeem()'s error handler; false
    // comes only from the notifier declining the reply.
    const QJsonObject reply = co_await api->impersonate(token);
    co_return co_await auth->completeSessionFromAuthResponse(reply);
}

} // namespace

ImpersonateScreen::ImpersonateScreen(QString token, QWidget* parent)
    : QWidget(parent)
    , m_token(std::move(token))
{
    m_loadingView = new QWidget;
    auto* loading = authColumn(m_loadingView);
    loading->addWidget(new SpinnerView(40), 0, Qt::AlignHCenter);
    loading->addSpacing(16);
    loading->addWidget(authLine(QStringLiteral("Abrindo sessão de suporte…")));

    m_errorView = new QWidget;
    auto* failed = authColumn(m_errorView);
    auto* icon = new QLabel;
    icon->setObjectName(QStringLiteral("impersonationErrorMark"));
    icon->setPixmap(iconPixmap(u"error", appColors().danger, 48));
    failed->addWidget(icon, 0, Qt::AlignHCenter);
    failed->addSpacing(12);
    m_errorText = authLine(QString());
    failed->addWidget(m_errorText);
    failed->addSpacing(20);
    auto* retry = new QPushButton(QStringLiteral("Tentar novamente"));
    retry->setProperty("variant", QStringLiteral("primary"));
    connect(retry, &QPushButton::clicked, this, &ImpersonateScreen::redeem);
    failed->addWidget(retry, 0, Qt::AlignHCenter);
    auto* toLogin = new AuthTextLink(QStringLiteral("Ir para login"), AuthTextLink::Tone::primary);
    connect(toLogin, &QAbstractButton::clicked, this, [this] { Q_EMIT navigationRequested(QStringLiteral("/login")); });
    failed->addSpacing(8);
    failed->addWidget(toLogin, 0, Qt::AlignHCenter);

    auto* body = new QWidget;
    body->setMaximumWidth(420);
    auto* column = authColumn(body);
    column->addWidget(m_loadingView);
    column->addWidget(m_errorView);
    // Centred and as wide as allowed, so that a long reason wraps within it rather than being cut.
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    // The 1:100:1 stretches give the body nearly the whole width until it reaches its maximum of
    // 420; after that the sides share the rest, so 952 available pixels leave about 266 on each
    // side.
    row->addWidget(body, 100);
    row->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->addStretch(1);
    layout->addLayout(row);
    layout->addStretch(1);
    // m_loading starts as true, so the first view is the spinner.
    render();
    // Waiting a frame also gives the page's creator time to connect navigationRequested; a signal
    // emitted inside the constructor would reach nobody.
    afterNextFrame(this, [this] { redeem(); });
}

ImpersonateScreen::~ImpersonateScreen() = default;

void ImpersonateScreen::render()
{
    m_loadingView->setVisible(m_loading);
    m_errorView->setVisible(!m_loading);
    // The general sentence fills in whenever there is no reason, including during loading, when
    // its view is hidden.
    m_errorText->setText(m_error.isEmpty() ? QStringLiteral("Não foi possível abrir a sessão.") : m_error);
}

// Needs no busy test: the retry button is in the error view, which is hidden for as long as
// m_loading is true.
void ImpersonateScreen::redeem()
{
    m_loading = true;
    m_error.clear();
    render();
    AuthNotifier* auth = &readProvider(authProvider);
    // QCoro tasks start running when created, so impersonate() is called while the guard stands.
    // The guard ends with the lambda, before the reply is awaited here.
    QCoro::Task<bool> redeeming = [&] {
        const WriteActionGuard keys(m_writes);
        return redeemLink(&readProvider(authApiProvider), auth, m_token);
    }();
    whileAlive(
        this, std::move(redeeming),
        [this, auth](bool started) {
            // An answer arrived, even if no session came of it, so this write is over and a retry
            // is a new one with its own key.
            m_writes.renew();
            // Returns with m_loading still true, so the spinner stays until the navigation
            // replaces the page instead of the error view flashing up.
            if (started) {
                Q_EMIT navigationRequested(sessionLandingPath(auth->user()));
                return;
            }
            m_loading = false;
            m_error = auth->error().isEmpty() ? QStringLiteral("Não foi possível iniciar a sessão.") : auth->error();
            render();
        },
        [this](std::exception_ptr error) {
            m_loading = false;
            // The one outcome that skips renew(): the next try must repeat this write, not start
            // another.
            if (isOutcomeUnknown(error)) {
                m_error = unconfirmedSaveText(error);
            } else {
                m_writes.renew();
                m_error = authFailureText(error, QStringLiteral("Link de impersonação inválido ou expirado."),
                    QStringLiteral("Não foi possível abrir a sessão de suporte."));
            }
            render();
        });
}

} // namespace oravela

#include "moc_impersonate_screen.cpp"
