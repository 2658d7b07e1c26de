#pragma once

#include "core/api/write_action.h"

#include <QWidget>

class QLabel;

namespace oravela {

class AuthErrorBanner;
class GoldGradientButton;

// The page "/verificar-email" of the verification link: confirms the address as soon as it opens, and
// when that fails offers a new link once per visit.
class VerifyEmailScreen : public QWidget
{
    Q_OBJECT

public:
    VerifyEmailScreen(QString token, QString email, QWidget* parent = nullptr);
    ~VerifyEmailScreen() override;
    Q_DISABLE_COPY_MOVE(VerifyEmailScreen)

Q_SIGNALS:
    void navigationRequested(const QString& location);

private:
    QWidget* buildVerifying();
    QWidget* buildVerified();
    QWidget* buildFailed();
    void render();
    void verify();
    void resend();

    QString m_token;
    QString m_email;
    QWidget* m_verifyingView = nullptr;
    QWidget* m_verifiedView = nullptr;
    QWidget* m_failedView = nullptr;
    AuthErrorBanner* m_banner = nullptr;
    GoldGradientButton* m_resend = nullptr;
    QLabel* m_resentText = nullptr;
    bool m_verifying = true;
    bool m_verified = false;
    bool m_resending = false;
    bool m_resent = false;
    // A resend tried again after a lost answer goes under the first key: the service sends one e-mail.
    WriteAction m_resendWrites;
    QString m_error;
};

} // namespace oravela
