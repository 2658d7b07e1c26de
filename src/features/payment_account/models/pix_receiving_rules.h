#pragma once

#include "core/json/json_read.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace oravela {

// What the "Receber Pix" dialog reads of the account's Pix keys and static QR codes.

// The key's status as the service names it ("ERROR" when absent).
QString pixKeyStatus(const QJsonObject& key);
// "Chave ativa", "Ativando", "Excluindo", "Erro na chave", or the status itself.
QString pixKeyStatusLabel(const QString& status);
// The first key whose status is "ACTIVE", in the service's order.
std::optional<QJsonObject> activePixKey(const JsonList& keys);
// What a payer pastes to pay this key any amount; none when the service gave no such code.
std::optional<QString> pixKeyOpenPayload(const QJsonObject& key);

// The QR code's value line: its fixed value ("Valor fixo protegido" to a user who may not see amounts) or
// "Valor escolhido por quem paga".
QString pixQrValueLine(const QJsonObject& code, bool amountsHidden);
// The QR code's image file: the base64 after the last comma of `encoded_image` (a data address or bare
// base64), decoded strictly; none when it is missing, empty or not base64.
std::optional<QByteArray> pixQrImageBytes(const QJsonObject& code);

// The fixed value typed for a new QR code: none for an empty field, else its cents (0 when unreadable).
std::optional<qint64> pixQrFixedValueCents(const QString& typed);

} // namespace oravela
