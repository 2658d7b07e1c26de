/*
 * Reads Pix keys and QR codes out of JSON and settles what is shown or returned when a field is
 * missing. The last function goes the other way, from the text a user typed to the cents of a new
 * code.
 */
#include "features/payment_account/models/pix_receiving_rules.h"

#include "core/utils/app_masks.h"
#include "core/utils/money_text.h"

namespace oravela {

QString pixKeyStatus(const QJsonObject& key)
{
    const QJsonValue status = key.value(u"status");
    return status.isString() ? status.toString() : QStringLiteral("ERROR");
}

QString pixKeyStatusLabel(const QString& status)
{
    if (status == u"ACTIVE")
        return QStringLiteral("Chave ativa");
    if (status == u"AWAITING_ACTIVATION")
        return QStringLiteral("Ativando");
    if (status == u"AWAITING_DELETION")
        return QStringLiteral("Excluindo");
    if (status == u"ERROR")
        return QStringLiteral("Erro na chave");
    return status;
}

std::optional<QJsonObject> activePixKey(const JsonList& keys)
{
    for (const QJsonObject& key : keys) {
        if (key.value(u"status") == QJsonValue(QStringLiteral("ACTIVE")))
            return key;
    }
    return std::nullopt;
}

std::optional<QString> pixKeyOpenPayload(const QJsonObject& key)
{
    const std::optional<QString> payload = readOptionalText(readMap(key, u"qr_code"), u"payload");
    // An empty payload is turned into none, so a caller holding a value knows there is something
    // to copy.
    return payload && !payload->isEmpty() ? payload : std::nullopt;
}

QString pixQrValueLine(const QJsonObject& code, bool amountsHidden)
{
    // A missing value stays none instead of becoming 0, which is what separates a code open to any
    // amount from a fixed one.
    const std::optional<qint64> cents = jsonWholePart(code.value(u"value_cents"));
    // A user who may not see amounts learns only that the value is fixed, even when the service sent it.
    if (amountsHidden && (cents || code.value(u"has_fixed_value") == QJsonValue(true)))
        return QStringLiteral("Valor fixo protegido");
    if (cents)
        return formatCents(*cents);
    return QStringLiteral("Valor escolhido por quem paga");
}

std::optional<QByteArray> pixQrImageBytes(const QJsonObject& code)
{
    const QString text = readText(code, u"encoded_image");
    if (text.isEmpty())
        return std::nullopt;
    // Without a comma lastIndexOf() gives -1, so the cut starts at 0 and bare base64 is kept
    // whole; with a data address it starts just after the prefix.
    const QString base64 = text.mid(text.lastIndexOf(u',') + 1);
    // Characters outside Latin-1 become "?", which is not base64, so the strict decoding rejects
    // them instead of skipping them.
    const auto decoded = QByteArray::fromBase64Encoding(base64.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.isEmpty())
        return std::nullopt;
    return decoded.decoded;
}

std::optional<qint64> pixQrFixedValueCents(const QString& typed)
{
    if (typed.trimmed().isEmpty())
        return std::nullopt;
    // Unreadable text gives 0 rather than none, because none already stands for an empty field.
    return AppMasks::parseCurrencyCents(typed).value_or(0);
}

} // namespace oravela
