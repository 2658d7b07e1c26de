#pragma once

#include "core/api/retried_write.h"

#include <QWidget>

#include <optional>

class QLabel;

namespace oravela {

class AuthErrorBanner;
class AuthTextField;
class AuthTextLink;
class GoldGradientButton;

// The page "/recuperar-senha": the user gives the account's e-mail and the service sends a reset link.
class ForgotPasswordScreen : public QWidget
{
    Q_OBJECT

public:
    explicit ForgotPasswordScreen(QWidget* parent = nullptr);
    ~ForgotPasswordScreen() override;
    Q_DISABLE_COPY_MOVE(ForgotPasswordScreen)

Q_SIGNALS:
    void navigationRequested(const QString& location);

private:
    QWidget* buildForm();
    QWidget* buildSent();
    void render();
    void submit();
    void setError(const QString& text);

    QWidget* m_formView = nullptr;
    QWidget* m_sentView = nullptr;
    AuthErrorBanner* m_banner = nullptr;
    AuthTextField* m_email = nullptr;
    GoldGradientButton* m_submit = nullptr;
    AuthTextLink* m_login = nullptr;
    QLabel* m_sentText = nullptr;
    bool m_busy = false;
    std::optional<QString> m_sentAddress;
    QString m_error;
    // The address asked for: asked again after a lost answer, the request goes under its first key, so the
    // service does not send a second link.
    RetriedWrite<QString> m_request;
};

} // namespace oravela
