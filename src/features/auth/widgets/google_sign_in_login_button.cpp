/*
 * Passes the label, a 26 px Google mark and an 18 px spinner size to the busy button base, then
 * sets icon and minimum height.
 */
#include "features/auth/widgets/google_sign_in_login_button.h"

#include "features/auth/widgets/auth_icons.h"

namespace oravela {

GoogleSignInLoginButton::GoogleSignInLoginButton(QWidget* parent)
    : BusyPushButton(
        QStringLiteral("Continuar com Google"), AuthIcons::icon(AuthIconKind::google, QColor(), 26), 18, parent)
{
    setIconSize(QSize(26, 26));
    setMinimumHeight(48);
}

} // namespace oravela

#include "moc_google_sign_in_login_button.cpp"
