#pragma once

#include "core/api/write_action.h"

#include <QWidget>

class QLabel;

namespace oravela {

class AuthErrorBanner;
class AuthNotifier;
class AuthTextField;
class AuthTextLink;
class GoldGradientButton;

// The page "/onboarding": a user whose clinic has not finished its initial setup confirms the clinic's
// name before using the system, or logs out.
class OnboardingScreen : public QWidget
{
    Q_OBJECT

public:
    explicit OnboardingScreen(QWidget* parent = nullptr);
    ~OnboardingScreen() override;
    Q_DISABLE_COPY_MOVE(OnboardingScreen)

Q_SIGNALS:
    void navigationRequested(const QString& location);

private:
    QWidget* buildForm();
    void render();
    void submit();
    void logout();

    AuthNotifier& m_auth;
    QLabel* m_title = nullptr;
    AuthErrorBanner* m_banner = nullptr;
    AuthTextField* m_clinicName = nullptr;
    GoldGradientButton* m_submit = nullptr;
    AuthTextLink* m_logout = nullptr;
    bool m_busy = false;
    bool m_loggingOut = false;
    QString m_error;
    // Pressed again after a lost answer, the page sends under the first key; a new name is a new action.
    WriteAction m_writes;
};

} // namespace oravela
