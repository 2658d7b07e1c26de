#pragma once

#include <QHash>
#include <QString>

#include <optional>

namespace oravela::dev {

// Pix copy-and-paste codes as the demo's payment provider writes and reads them: EMV fields ("IDLLvalue")
// ending in a CRC-16 over the rest.

// A static code of the demo clinic for `key`, with a fixed amount when given.
QString demoPixPayload(const QString& key, std::optional<qint64> valueCents, const QString& reference);
// The top-level fields by id; none when the text is not a well-formed code or its CRC does not match.
std::optional<QHash<QString, QString>> pixPayloadFields(const QString& payload);
// The amount field ("150.00") in cents; none when absent or unreadable.
std::optional<qint64> pixPayloadCents(const QHash<QString, QString>& fields);

// The QR image of `text` as a base64 PNG; empty when the service was built without libqrencode.
QString qrPngBase64(const QString& text);

} // namespace oravela::dev
