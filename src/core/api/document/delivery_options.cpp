/*
 * Builds the JSON body of a send, leaving out optional fields that are unset.
 */
#include "core/api/document/delivery_options.h"

#include "core/api/api_request.h"

namespace oravela {

QJsonObject deliveryBody(const QString& channel, const std::optional<QString>& email, const DeliveryOptions& options)
{
    JsonBody body;
    body.put("channel", channel)
        .opt("print_template_id", options.printTemplateId)
        .opt("instance_id", options.whatsappInstanceId)
        .opt("email", email);
    // With email unset, saveEmail = true adds nothing, so save_email never travels alone.
    if (email && options.saveEmail)
        body.put("save_email", true);
    return body.opt("message", options.message);
}

} // namespace oravela
