#pragma once

#include <QImage>
#include <QString>

namespace oravela {

// The QR code of `text` (medium error correction) in black on white with a four-module quiet zone, each
// module `moduleSize` pixels; a null image when the text cannot be encoded.
QImage qrCodeImage(const QString& text, int moduleSize);

} // namespace oravela
