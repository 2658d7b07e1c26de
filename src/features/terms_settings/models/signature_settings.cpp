/*
 * Reads the signing settings record into SignatureSettings and builds the body that saves it. Each
 * key has a default for when it is absent, but one value of the wrong type makes the whole reading
 * fail. The channel list is reduced to two flags on reading and rebuilt from them on writing.
 */
#include "features/terms_settings/models/signature_settings.h"

#include <QJsonArray>

namespace oravela {

namespace {

// A key missing from a QJsonObject reads as undefined, a stored null as null; both have to be
// tested to count as absent.
bool isAbsent(const QJsonValue& value) { return value.isUndefined() || value.isNull(); }

std::optional<bool> readFlag(const QJsonObject& settings, QStringView key, bool fallback)
{
    const QJsonValue value = settings.value(key);
    if (isAbsent(value))
        return fallback;
    if (!value.isBool())
        return std::nullopt;
    return value.toBool();
}

std::optional<QStringList> readChannels(const QJsonObject& settings)
{
    const QJsonValue value = settings.value(u"signature_channels");
    if (isAbsent(value))
        return QStringList { QStringLiteral("email"), QStringLiteral("whatsapp") };
    if (!value.isArray())
        return std::nullopt;
    QStringList channels;
    for (const QJsonValue& item : value.toArray()) {
        // One item that is not text rejects the whole list. An empty array is valid and leaves
        // both channels off, unlike a missing key, which turns both on.
        if (!item.isString())
            return std::nullopt;
        channels.append(item.toString());
    }
    return channels;
}

} // namespace

std::optional<SignatureSettings> SignatureSettings::fromApi(const QJsonObject& settings)
{
    const std::optional<QStringList> channels = readChannels(settings);
    const auto selfie = readFlag(settings, u"capture_selfie", true);
    const auto location = readFlag(settings, u"capture_location", false);
    const auto cpf = readFlag(settings, u"require_signer_cpf", false);
    const auto address = readFlag(settings, u"require_signer_address", false);
    const auto bundle = readFlag(settings, u"bundle_documents", false);
    if (!channels || !selfie || !location || !cpf || !address || !bundle)
        return std::nullopt;
    // The values are matched to the struct's fields by position, and all of them are bool, so a
    // changed field order would still compile and mix up the settings.
    return SignatureSettings { channels->contains(QStringLiteral("email")),
        channels->contains(QStringLiteral("whatsapp")), *selfie, *location, *cpf, *address, *bundle };
}

QStringList SignatureSettings::channels() const
{
    QStringList channels;
    // The fixed order gives equal flags equal JSON arrays, whatever order the stored list had.
    if (emailChannel)
        channels.append(QStringLiteral("email"));
    if (whatsAppChannel)
        channels.append(QStringLiteral("whatsapp"));
    return channels;
}

QJsonObject SignatureSettings::toBody() const
{
    return QJsonObject { { QStringLiteral("signature_channels"), QJsonArray::fromStringList(channels()) },
        { QStringLiteral("capture_selfie"), captureSelfie }, { QStringLiteral("capture_location"), captureLocation },
        { QStringLiteral("require_signer_cpf"), requireSignerCpf },
        { QStringLiteral("require_signer_address"), requireSignerAddress },
        { QStringLiteral("bundle_documents"), bundleDocuments } };
}

} // namespace oravela
