#pragma once

#include <QColor>

namespace oravela {

// The program's WhatsApp mark on CRM actions: the chat glyph in the messenger's green.
inline QColor crmWhatsAppMarkColor() { return QColor(0x25, 0xD3, 0x66); }

} // namespace oravela
