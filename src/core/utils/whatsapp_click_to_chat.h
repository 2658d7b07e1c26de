#pragma once

#include <QString>

namespace oravela {

// WhatsApp's click-to-chat address that opens with `message` typed: "https://wa.me/<digits>?text=…" for a
// number (only its digits count), "https://wa.me/?text=…" without one, where the user picks the chat. The
// message is encoded as a URI component (letters, digits and - _ . ! ~ * ' ( ) stay, the rest as UTF-8).
QString whatsappClickToChatAddress(const QString& number, const QString& message);

} // namespace oravela
