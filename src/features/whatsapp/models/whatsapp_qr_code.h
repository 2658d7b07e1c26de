#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace oravela {

// The image bytes of a QR payload: what follows its last comma (a data address keeps its prefix before it),
// decoded as standard base64. Nothing for no text, an empty one or one that is not strictly base64.
std::optional<QByteArray> decodeWhatsAppQr(const std::optional<QString>& payload);

} // namespace oravela
