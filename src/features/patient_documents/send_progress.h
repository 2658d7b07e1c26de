#pragma once

#include "core/api/document/delivery_options.h"
#include "core/api/retried_write.h"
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
    // The keys of each channel's send: the same send pressed again after a lost answer resends its key, while
    // another channel, address, message or number is another send. Both channels share one path, so keys drawn
    // from the form's one action would let the e-mail meet the WhatsApp message the service already took.
    RetriedWrite<QString> sendWrites;

    // What makes a channel's send this send.
    static QString attemptOf(
        const QString& channel, const std::optional<QString>& email, const DeliveryOptions& options)
    {
        return QStringList { channel, email.value_or(QString()), options.message.value_or(QString()),
            options.printTemplateId.value_or(QString()), options.whatsappInstanceId.value_or(QString()),
            options.saveEmail ? QStringLiteral("1") : QStringLiteral("0") }
            .join(QChar(0x1f));
    }
};

} // namespace oravela
