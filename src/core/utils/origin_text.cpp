/*
 * Maps the stored id of a contact's origin to its display name through a fixed table. A text the
 * table does not hold is returned trimmed, so free text still shows.
 */
#include "core/utils/origin_text.h"

#include <utility>

namespace oravela {

QString originText(const QString& stored)
{
    // Two ids may share one name, as "site" and "website" do, so a name does not lead back to a
    // single id.
    static const std::pair<const char*, const char*> names[] = {
        { "indicacao", "Indicação" },
        { "instagram", "Instagram" },
        { "facebook", "Facebook" },
        { "google", "Google" },
        { "google_ads", "Google Ads" },
        { "meta_ads", "Meta Ads" },
        { "site", "Site" },
        { "website", "Site" },
        { "landing_page", "Página de captura" },
        { "whatsapp", "WhatsApp" },
        { "tiktok", "TikTok" },
        { "youtube", "YouTube" },
        { "telefone", "Telefone" },
        { "email", "E-mail" },
        { "formulario", "Formulário" },
        { "outro", "Outro" },
        { "outros", "Outros" },
    };
    const QString key = stored.trimmed();
    for (const auto& [id, name] : names) {
        // The comparison is exact, case included: "Google_Ads" matches no id and is shown as it
        // is.
        if (key == QLatin1String(id))
            return QString::fromUtf8(name);
    }
    return key;
}

} // namespace oravela
