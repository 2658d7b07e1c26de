#pragma once

#include <QPointer>
#include <QWidget>

#include <exception>
#include <memory>

class QLabel;
class QSpacerItem;
class QVBoxLayout;

namespace oravela {

class AuthErrorBanner;
class AuthForgotPasswordLink;
class AuthNotifier;
class AuthSignupCta;
class AuthTextField;
class AuthTextLink;
class DesktopBrowserLogin;
class GoldGradientButton;
class GoogleAuthBridge;
class GoogleSignInLoginButton;

// The page "/login": e-mail and password, or the system browser when the service has Google login
// enabled. It only starts the session; the router leaves the page when the session changes.
class LoginScreen : public QWidget
{
    Q_OBJECT

public:
    explicit LoginScreen(QWidget* parent = nullptr);
    ~LoginScreen() override;
    Q_DISABLE_COPY_MOVE(LoginScreen)

Q_SIGNALS:
    // The user asked for another page ("/recuperar-senha", "/cadastro").
    void navigationRequested(const QString& location);

private:
    QWidget* buildForm();
    QWidget* buildGoogleSection();
    void render();
    bool isBusy() const;
    void submit();
    void startBrowserLogin();
    void loadGoogleConfig();
    void retryRestore();
    void showFailure(std::exception_ptr error);
    void showSessionNotKept();

    AuthNotifier& m_auth;
    QPointer<AuthNotifier> m_session;
    std::unique_ptr<GoogleAuthBridge> m_googleBridge;
    // Taken when a browser login starts: the page may be destroyed after the scope is gone.
    QPointer<DesktopBrowserLogin> m_browserLogin;
    AuthErrorBanner* m_errorBanner = nullptr;
    QSpacerItem* m_errorGap = nullptr;
    AuthErrorBanner* m_restoreBanner = nullptr;
    AuthTextLink* m_retryRestore = nullptr;
    AuthTextField* m_email = nullptr;
    AuthTextField* m_password = nullptr;
    GoldGradientButton* m_submit = nullptr;
    AuthForgotPasswordLink* m_forgot = nullptr;
    QVBoxLayout* m_formColumn = nullptr;
    QWidget* m_googleSection = nullptr;
    GoogleSignInLoginButton* m_google = nullptr;
    AuthSignupCta* m_signup = nullptr;
    bool m_browserBusy = false;
    bool m_googleEnabled = false;
};

} // namespace oravela
