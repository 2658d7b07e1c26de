/*
 * Reads the A1 certificate out of the signed-in user's map and decides whether it may sign.
 * fromUser fills the fields and leaves the dates to readA1Validity; blockedReason then judges the
 * finished value, and canSign follows from it. Missing or unexpected data falls back to a default
 * or to a blocking state, without an exception.
 */
#include "features/documents/models/local_a1_certificate.h"

#include "core/json/json_read.h"
#include "core/time/clinic_clock.h"
#include "core/time/service_instant.h"

namespace oravela {

namespace {

// A date alone ends as that day begins on the clinic's calendar: on the day itself the certificate no longer
// signs. An instant ends at that instant. Anything else cannot be trusted to be in force.
void readA1Validity(LocalA1Certificate& certificate, const QJsonValue& validUntil, const ClinicClock& clock)
{
    // An absent, null or blank end date means no end, which does not block. It is kept apart from
    // a text that fails to parse, which does.
    if (validUntil.isUndefined() || validUntil.isNull()
        || (validUntil.isString() && validUntil.toString().trimmed().isEmpty())) {
        certificate.validity = LocalA1Certificate::Validity::noEnd;
        return;
    }
    // A value that is not a string gives an empty text here and so goes to the instant branch.
    const QString text = validUntil.toString().trimmed();
    // Ten characters is the length of a date such as "2025-03-10". A text of that length that
    // fails to parse is not tried as an instant; it ends as unreadable.
    const bool dateOnly = text.size() == 10;
    if (dateOnly) {
        const std::optional<QDate> day = parseServiceDate(QJsonValue(text));
        if (day) {
            certificate.lastDay = day;
            // With an end of 2025-03-10, the certificate is valid on the 9th and expired from the
            // 10th on.
            certificate.validity = *day <= clock.today() ? LocalA1Certificate::Validity::expired
                                                         : LocalA1Certificate::Validity::validUntil;
            return;
        }
    } else if (const std::optional<QDateTime> end = parseServiceInstant(QJsonValue(text))) {
        // The day shown is the clinic's, so an instant just after midnight UTC can fall on the
        // previous day for a clinic west of it. The comparison below uses the instant itself, not
        // this day.
        certificate.lastDay = clock.at(*end).date();
        certificate.validity = *end <= clock.currentInstant() ? LocalA1Certificate::Validity::expired
                                                              : LocalA1Certificate::Validity::validUntil;
        return;
    }
    certificate.validity = LocalA1Certificate::Validity::unreadable;
}

} // namespace

LocalA1Certificate LocalA1Certificate::fromUser(const std::optional<QJsonObject>& user, const ClinicClock& clock)
{
    LocalA1Certificate result;
    const QJsonObject map = user.value_or(QJsonObject());
    const QString signer = readText(map, u"name").trimmed();
    result.signer = signer.isEmpty() ? QStringLiteral("profissional") : signer;
    const QJsonValue certificate = map.value(u"certificate");
    // The result still carries the signer for the dialog, and `present` stays false, which is
    // enough to block the signature.
    if (!certificate.isObject())
        return result;
    const QJsonObject record = certificate.toObject();
    result.present = true;
    // toBool() gives false for anything but a JSON true, so an absent or odd value counts as no
    // password.
    result.hasPassword = record.value(u"has_password").toBool();
    result.name = readText(record, u"certificate_cn").trimmed();
    if (result.name.isEmpty())
        result.name = readText(record, u"certificate_name").trimmed();
    if (result.name.isEmpty())
        result.name = QStringLiteral("A1 cadastrado");
    readA1Validity(result, record.value(u"valid_until"), clock);
    return result;
}

// The order matters: without a certificate, hasPassword is false and validity is noEnd, so a later
// test placed first would complain about the password of a certificate that does not exist. An
// expired one is reported before its missing password.
std::optional<QString> LocalA1Certificate::blockedReason() const
{
    if (!present)
        return QStringLiteral(
            "Você ainda não cadastrou um certificado A1 (arquivo). Se o seu certificado é em nuvem, no celular, feche "
            "aqui e use a opção Assinar com VIDaaS ou BirdID do mesmo menu. Para usar um A1, cadastre em Meu perfil, "
            "no "
            "bloco Assinatura digital.");
    if (validity == Validity::expired)
        return QStringLiteral(
            "O certificado cadastrado está expirado. Atualize em Meu perfil, no bloco Assinatura digital.");
    if (validity == Validity::unreadable)
        return QStringLiteral("Não consegui ler a validade do certificado cadastrado. Confira em Meu perfil, no bloco "
                              "Assinatura digital.");
    if (!hasPassword)
        return QStringLiteral(
            "O certificado cadastrado está sem a senha guardada, então ele não assina sozinho. Informe a senha em Meu "
            "perfil, no bloco Assinatura digital — o arquivo já está aqui.");
    return std::nullopt;
}

} // namespace oravela
