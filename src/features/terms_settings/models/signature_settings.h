#pragma once

#include <QJsonObject>
#include <QStringList>

#include <optional>

namespace oravela {

// The clinic-wide rules for signing a term or contract: how the link reaches the patient, what is captured
// from the signer and whether documents sent together share one link. They live in the contract-message
// settings record next to keys other screens own, so the body written holds only these.
struct SignatureSettings
{
    bool emailChannel = true;
    bool whatsAppChannel = true;
    bool captureSelfie = true;
    bool captureLocation = false;
    bool requireSignerCpf = false;
    bool requireSignerAddress = false;
    bool bundleDocuments = false;

    // Absent or null keys take their defaults; a value of another type answers nullopt, so the screen
    // refuses to show (and later save) guesses over what is stored.
    static std::optional<SignatureSettings> fromApi(const QJsonObject& settings);

    // "email" before "whatsapp"; empty when neither is on.
    QStringList channels() const;
    QJsonObject toBody() const;

    bool operator==(const SignatureSettings&) const = default;
};

} // namespace oravela
