/*
 * Builds the referral sign-up address and the WhatsApp invitation that carries it, purely from the
 * strings passed in.
 */
#include "features/referral/models/referral_links.h"

#include "core/routing/route_location.h"
#include "core/utils/whatsapp_click_to_chat.h"

namespace oravela {

QString referralSignupLink(const QString& webOrigin, const QString& code)
{
    QString origin = webOrigin;
    // Drops every trailing slash, so the path below never starts with a double one; an empty
    // origin ends the loop.
    while (origin.endsWith(u'/'))
        origin.chop(1);
    return origin + QStringLiteral("/cadastro?ref=") + encodeQueryComponent(code);
}

QString referralWhatsAppLink(const QString& signupLink)
{
    return whatsappClickToChatAddress(QString(),
        QStringLiteral("Conheça o Oravela, o sistema que uso na minha clínica. Cadastre-se pelo meu link: ")
            + signupLink);
}

} // namespace oravela
