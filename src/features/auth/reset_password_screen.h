#pragma once

#include "core/api/retried_write.h"

#include <QStringList>
#include <QWidget>

namespace oravela {

class AuthErrorBanner;
class AuthTextField;
class AuthTextLink;
class GoldGradientButton;

// The page "/redefinir-senha" opened from the reset e-mail: the new password, typed twice, replaces the
// old one. `token` and `email` come from the link (empty when missing; the service decides).
class ResetPasswordScreen : public QWidget
{
    Q_OBJECT

public:
    ResetPasswordScreen(QString token, QString email, QWidget* parent = nullptr);
    ~ResetPasswordScreen() override;
    Q_DISABLE_COPY_MOVE(ResetPasswordScreen)

Q_SIGNALS:
    void navigationRequested(const QString& location);

private:
    QWidget* buildForm();
    QWidget* buildDone();
    void render();
    void submit();
    void clearError();

    QString m_token;
    QString m_email;
    QWidget* m_formView = nullptr;
    QWidget* m_doneView = nullptr;
    AuthErrorBanner* m_banner = nullptr;
    AuthTextField* m_password = nullptr;
    AuthTextField* m_confirmation = nullptr;
    GoldGradientButton* m_submit = nullptr;
    AuthTextLink* m_login = nullptr;
    bool m_busy = false;
    bool m_done = false;
    QString m_error;
    // The passwords sent: pressed again unchanged after a lost answer, the reset goes under its first key.
    RetriedWrite<QStringList> m_reset;
};

} // namespace oravela
