/*
 * Fills the screen registry with a factory for each auth screen, under the name it is asked for
 * by. Nothing is built at registration: a factory runs later with a request and a parent, takes
 * the values its screen needs from the request's route state and creates a new screen. Nearly all
 * pass the screen and the request's `go` through `navigating`.
 */
#include "features/auth/auth_screens.h"

#include "core/screens/screen_registry.h"
#include "features/auth/forgot_password_screen.h"
#include "features/auth/impersonate_screen.h"
#include "features/auth/invite_accept_screen.h"
#include "features/auth/legal_acceptance_screen.h"
#include "features/auth/login_screen.h"
#include "features/auth/oauth_callback_screen.h"
#include "features/auth/onboarding_screen.h"
#include "features/auth/public_survey_screen.h"
#include "features/auth/reset_password_screen.h"
#include "features/auth/signup_screen.h"
#include "features/auth/verify_email_screen.h"

namespace oravela {

namespace {

// The provider is captured by value because the factory outlives this call. The screen gets the
// whole address of the request, not single query values.
void registerOAuthCallback(ScreenRegistry& registry, const QString& screen, OAuthProvider provider)
{
    registry.add(screen, [provider](const ScreenRequest& r, QWidget* parent) {
        return navigating(new OAuthCallbackScreen(provider, QUrl(r.state.uri()), parent), r.go);
    });
}

} // namespace

// The names are plain strings that the compiler cannot check, so renaming one here breaks whoever
// asks for the old name.
void registerAuthScreens(ScreenRegistry& registry)
{
    registry.add(QStringLiteral("LoginScreen"),
        [](const ScreenRequest& r, QWidget* parent) { return navigating(new LoginScreen(parent), r.go); });
    registry.add(QStringLiteral("OnboardingScreen"),
        [](const ScreenRequest& r, QWidget* parent) { return navigating(new OnboardingScreen(parent), r.go); });
    registry.add(QStringLiteral("ForgotPasswordScreen"),
        [](const ScreenRequest& r, QWidget* parent) { return navigating(new ForgotPasswordScreen(parent), r.go); });
    // Token and email come from the query and fall back to empty strings, so the screen is created
    // even when the address lacks them.
    registry.add(QStringLiteral("ResetPasswordScreen"), [](const ScreenRequest& r, QWidget* parent) {
        return navigating(new ResetPasswordScreen(r.state.queryOr(QStringLiteral("token"), {}),
                              r.state.queryOr(QStringLiteral("email"), {}), parent),
            r.go);
    });
    registry.add(QStringLiteral("VerifyEmailScreen"), [](const ScreenRequest& r, QWidget* parent) {
        return navigating(new VerifyEmailScreen(r.state.queryOr(QStringLiteral("token"), {}),
                              r.state.queryOr(QStringLiteral("email"), {}), parent),
            r.go);
    });
    // The token is read as a route parameter here, not from the query as in the two screens above,
    // and no fallback is given.
    registry.add(QStringLiteral("InviteAcceptScreen"), [](const ScreenRequest& r, QWidget* parent) {
        return navigating(new InviteAcceptScreen(r.state.param(QStringLiteral("token")), parent), r.go);
    });
    // Returned without `navigating`, so this screen is not given the request's `go`.
    registry.add(QStringLiteral("PublicSurveyScreen"), [](const ScreenRequest& r, QWidget* parent) {
        return new PublicSurveyScreen(r.state.param(QStringLiteral("token")), parent);
    });
    registry.add(QStringLiteral("ImpersonateScreen"), [](const ScreenRequest& r, QWidget* parent) {
        return navigating(new ImpersonateScreen(r.state.param(QStringLiteral("token")), parent), r.go);
    });
    registry.add(QStringLiteral("LegalAcceptanceScreen"), [](const ScreenRequest& r, QWidget* parent) {
        return navigating(new LegalAcceptanceScreen({}, parent), r.go);
    });
    // The referral value is read with `query`, which takes no fallback, unlike the `queryOr` calls
    // above.
    registry.add(QStringLiteral("SignupScreen"), [](const ScreenRequest& r, QWidget* parent) {
        return navigating(new SignupScreen(r.state.query(QStringLiteral("ref")), parent), r.go);
    });
    // Three names share one screen class and differ only in the provider handed to it.
    registerOAuthCallback(registry, QStringLiteral("BirdIdCallbackScreen"), OAuthProvider::birdId);
    registerOAuthCallback(registry, QStringLiteral("VidaasCallbackScreen"), OAuthProvider::vidaas);
    registerOAuthCallback(registry, QStringLiteral("PostizCallbackScreen"), OAuthProvider::postiz);
}

} // namespace oravela
