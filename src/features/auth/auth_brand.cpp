/*
 * Creates the sign-in pages' brand widgets behind plain Qt types, so callers need not include the
 * concrete classes.
 */
#include "features/auth/auth_brand.h"

#include "features/auth/widgets/brand_logo.h"
#include "features/auth/widgets/brand_logo_image.h"
#include "features/auth/widgets/google_sign_in_login_button.h"

namespace oravela {

QWidget* makeBrandLogo(int size, QWidget* parent) { return new BrandLogo(size, parent); }

QWidget* makeBrandMark(int size, QWidget* parent)
{
    return new BrandLogoImage(
        QStringLiteral("assets/brand/logo-circle.png"), QSize(size, size), QStringLiteral("Oravela"), parent);
}

QPushButton* makeGoogleSignInButton(QWidget* parent)
{
    auto* button = new GoogleSignInLoginButton(parent);
    return button;
}

// Acts only on a button of the type `makeGoogleSignInButton` creates; null or another kind of
// button is left as it is. Busy and available always change in opposite directions.
void setGoogleSignInBusy(QPushButton* button, bool busy)
{
    if (auto* google = qobject_cast<GoogleSignInLoginButton*>(button)) {
        google->setBusy(busy);
        google->setAvailable(!busy);
    }
}

} // namespace oravela
