#pragma once

#include <QString>

#include <exception>
#include <optional>

namespace oravela {

// A failed WhatsApp send the clinic can still complete from the computer's own WhatsApp.
struct WhatsappFallback
{
    QString number;
    QString message;
};

// Reads the failure of a send through the service: "whatsapp_outside_window" with its message, or
// "whatsapp_not_configured"/"whatsapp_not_connected", each with a "fallback_number"; nullopt otherwise.
std::optional<WhatsappFallback> whatsappFallback(std::exception_ptr error);

// Opens the chat with `number` in the computer's WhatsApp (its click-to-chat address); answers whether
// the system could open it.
bool openOsWhatsapp(const QString& number);
// That address: the number's digits only, a message as its encoded `text`; empty without digits.
QString whatsappChatUrl(const QString& number, const QString& message = {});

} // namespace oravela
