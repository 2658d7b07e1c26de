#pragma once

#include "core/api/whatsapp/whatsapp_fallback.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace oravela {

// What the sends of one send form did across its presses: the channels the service took (a retry does not
// send them again), the notices the page shows once the form closed, and a WhatsApp message the clinic could
// not send, completed from the computer after the close.
struct SendProgress
{
    QStringList sentChannels;
    QStringList notices;
    std::optional<WhatsappFallback> fallback;
};

} // namespace oravela
