/*
 * Cuts the encoded part out of the payload and decodes it strictly, answering nothing as soon as a
 * step leaves no text or no bytes.
 */
#include "features/whatsapp/models/whatsapp_qr_code.h"

namespace oravela {

std::optional<QByteArray> decodeWhatsAppQr(const std::optional<QString>& payload)
{
    if (!payload || payload->isEmpty())
        return std::nullopt;
    // Base64 has no comma, so the cut cannot fall inside the data: "x,AAAA" leaves "AAAA".
    const qsizetype comma = payload->lastIndexOf(u',');
    const QString encoded = comma < 0 ? *payload : payload->mid(comma + 1);
    if (encoded.isEmpty())
        return std::nullopt;
    const auto decoded = QByteArray::fromBase64Encoding(encoded.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (decoded.decodingStatus != QByteArray::Base64DecodingStatus::Ok || decoded.decoded.isEmpty())
        return std::nullopt;
    return decoded.decoded;
}

} // namespace oravela
