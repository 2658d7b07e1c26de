/*
 * Separates failures that carry a fallback, where the chat is opened before one warning joins both
 * texts, from the others, where nothing is shown and the error stays the caller's.
 */
#include "features/whatsapp/whatsapp_fallback_offer.h"

#include "core/api/whatsapp/whatsapp_fallback.h"
#include "core/widgets/notices/app_notice.h"

namespace oravela {

bool offerWhatsappFallback(QWidget* context, std::exception_ptr error, const QString& whatWasDone)
{
    const std::optional<WhatsappFallback> fallback = whatsappFallback(error);
    if (!fallback)
        return false;
    openOsWhatsapp(fallback->number);
    QString message = fallback->message;
    if (!whatWasDone.isEmpty())
        message += u' ' + whatWasDone;
    AppNotice::warning(context, message);
    return true;
}

} // namespace oravela
