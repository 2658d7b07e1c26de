/*
 * Presets the shared text link with a fixed label, muted tone and small size.
 */
#include "features/auth/widgets/auth_forgot_password_link.h"

namespace oravela {

AuthForgotPasswordLink::AuthForgotPasswordLink(QWidget* parent)
    : AuthTextLink(QStringLiteral("Esqueci minha senha"), Tone::muted, parent)
{
    setSmall(true);
}

} // namespace oravela

#include "moc_auth_forgot_password_link.cpp"
