#pragma once

#include <QString>

namespace oravela {

// The sign-up address that carries the clinic's referral code (encoded as a query value).
QString referralSignupLink(const QString& webOrigin, const QString& code);
// WhatsApp's address with the invitation typed in, the whole message one encoded component.
QString referralWhatsAppLink(const QString& signupLink);

} // namespace oravela
