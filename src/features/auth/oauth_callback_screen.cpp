/*
 * Hands the address an outside service returned to the OAuth callback receiver, then shows the
 * outcome with a button back to the start page. The answer is taken while the members are
 * initialised, so the constructor body builds from a result that no longer changes, and nothing is
 * redrawn later. Navigation is only signalled; whoever holds the screen has to act on it.
 */
#include "features/auth/oauth_callback_screen.h"

#include "core/auth/oauth_callbacks.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/widgets/foundation/icon_registry.h"
#include "features/auth/auth_form_parts.h"
#include "features/auth/widgets/auth_error_banner.h"
#include "features/auth/widgets/gold_gradient_button.h"

#include <QLabel>
#include <QVBoxLayout>

namespace oravela {

namespace {

// With no default label, a compiler can warn when a provider is added without its own title; the
// return after the switch covers values outside the listed ones.
QString failureTitle(OAuthProvider provider)
{
    switch (provider) {
    case OAuthProvider::birdId:
        return QStringLiteral("Erro na autorização BirdID");
    case OAuthProvider::vidaas:
        return QStringLiteral("Erro na autorização VIDaaS");
    case OAuthProvider::postiz:
        return QStringLiteral("Erro na conexão com o Postiz");
    }
    return QStringLiteral("Autorização não concluída");
}

QString successText(OAuthProvider provider)
{
    return provider == OAuthProvider::postiz ? QStringLiteral("Conexão autorizada. Você pode fechar esta janela.")
                                             : QStringLiteral("Autorização concluída. Você pode fechar esta janela.");
}

} // namespace

QPixmap OAuthCallbackScreen::outcomeMark(bool success)
{
    return success ? iconPixmap(u"check_circle", appColors().success, 56)
                   : iconPixmap(u"error", appColors().danger, 56);
}

// Constructing the screen is what calls receive for the address, so one screen stands for one
// answer; build a new one for another address.
OAuthCallbackScreen::OAuthCallbackScreen(OAuthProvider provider, const QUrl& address, QWidget* parent)
    : QWidget(parent)
    , m_result(readProvider(oauthCallbacksProvider).receive(provider, address))
{
    setObjectName(QStringLiteral("oauthCallbackScreen"));
    auto* content = new QWidget;
    QVBoxLayout* column = authColumn(content);
    auto* mark = new QLabel(content);
    mark->setObjectName(QStringLiteral("oauthOutcomeMark"));
    mark->setAlignment(Qt::AlignCenter);
    mark->setPixmap(outcomeMark(m_result.success));
    column->addWidget(mark);
    column->addSpacing(12);
    if (m_result.success) {
        column->addWidget(authTitle(successText(provider)));
    } else {
        column->addWidget(authTitle(failureTitle(provider)));
        column->addSpacing(12);
        auto* banner = new AuthErrorBanner;
        // The error is optional: a failure without one gives the banner an empty message, and the
        // title alone tells what failed.
        banner->setMessage(m_result.error.value_or(QString()));
        column->addWidget(banner);
    }
    column->addSpacing(20);
    auto* back = new GoldGradientButton(QStringLiteral("Voltar ao início"));
    connect(back, &QAbstractButton::clicked, this, [this] { Q_EMIT navigationRequested(QStringLiteral("/")); });
    column->addWidget(back);
    setAuthPage(this, content, 120, 420);
}

} // namespace oravela

#include "moc_oauth_callback_screen.cpp"
