/*
 * Defines the standard fields of the public self-registration form and turns what was entered into
 * the JSON to send. readPublicRegistrationAsked() picks the keys and required flags out of the
 * service's reply, publicRegistrationFieldError() judges one text at a time, and
 * publicRegistrationPayload() gathers the entries, with the clinic's own questions prepared by
 * publicRegistrationCustomValues(). The functions keep no state between calls apart from two
 * constant tables built on first use. Building the payload checks nothing, so the field errors
 * have to be consulted before it.
 */
#include "features/patients/models/public_registration_rules.h"

#include "core/utils/app_masks.h"
#include "features/patients/models/patient_form_payload.h"

#include <QDate>
#include <QJsonArray>

namespace oravela {

const QList<PublicRegistrationField>& publicRegistrationFields()
{
    // Row numbers start again at 1 in each section, and fields with the same section and row
    // belong side by side: "cep" opens row 1 of section 1 and "street" follows it. A new field
    // must keep exactly one `first` per row.
    static const QList<PublicRegistrationField> fields {
        { "first_name", "Primeiro nome", 0, 1, true },
        { "last_name", "Sobrenome", 0, 1, false },
        { "document", "CPF", 0, 2, true },
        { "rg", "RG", 0, 2, false },
        { "birth_date", "Data de nascimento", 0, 3, true },
        { "gender", "Sexo", 0, 3, false },
        { "mother_name", "Nome da mãe", 0, 4, true },
        { "phone", "Telefone", 0, 5, true },
        { "whatsapp", "WhatsApp", 0, 5, false },
        { "email", "E-mail", 0, 6, true },
        { "cep", "CEP", 1, 1, true },
        { "street", "Rua", 1, 1, false },
        { "number", "Número", 1, 2, true },
        { "complement", "Complemento", 1, 2, false },
        { "neighborhood", "Bairro", 1, 3, true },
        { "city", "Cidade", 1, 3, false },
        { "state", "Estado", 1, 4, true },
        { "insurance_name", "Convênio", 2, 1, true },
        { "insurance_card_number", "Carteirinha", 2, 1, false },
        { "how_found", "Como conheceu a clínica?", 2, 2, true },
        { "blood_type", "Tipo sanguíneo", 2, 3, true },
        { "allergies", "Alergias", 2, 3, false },
        { "medications_in_use", "Medicações em uso", 2, 4, true },
        { "important_notes", "Outras informações importantes", 2, 4, false },
    };
    return fields;
}

const QStringList& publicRegistrationSectionTitles()
{
    // The order must match the section numbers 0, 1 and 2 used in the field table.
    static const QStringList titles { QStringLiteral("Dados pessoais"), QStringLiteral("Endereço"),
        QStringLiteral("Outras informações") };
    return titles;
}

PublicRegistrationAsked readPublicRegistrationAsked(const QJsonObject& reply)
{
    PublicRegistrationAsked asked;
    for (const QJsonObject& field : readList(reply, u"fields")) {
        const QString key = readText(field, u"key");
        // The first mention of a key wins; a repeat is ignored together with its required flag.
        if (key.isEmpty() || asked.keys.contains(key))
            continue;
        asked.keys.append(key);
        asked.required.insert(key, field.value(u"required") == QJsonValue(true));
    }
    return asked;
}

QString publicRegistrationDisplayValue(const QString& key, const QJsonValue& value)
{
    // toString() on a JSON number gives an empty text, so values that are not strings go through
    // QVariant to keep their digits.
    const QString text = value.isString() ? value.toString() : value.toVariant().toString();
    if (key == u"birth_date")
        return customDateText(value);
    if (key == u"phone" || key == u"whatsapp")
        return maskDigits(text, AppMasks::mobilePattern);
    if (key == u"document")
        return maskDigits(text, AppMasks::cpfPattern);
    if (key == u"cep")
        return maskDigits(text, AppMasks::cepPattern);
    return text;
}

QString publicRegistrationIsoDate(const QString& text)
{
    const QString digits = AppMasks::strip(text);
    if (digits.size() != 8)
        return text;
    // The digits are read as day, month, year: "05/03/1990" becomes "05031990" and then
    // "1990-03-05".
    return digits.mid(4, 4) + u'-' + digits.mid(2, 2) + u'-' + digits.mid(0, 2);
}

bool isValidCpf(const QString& text)
{
    const QString digits = AppMasks::strip(text);
    // Repeated digits need their own test because they satisfy the check digits: for eleven ones
    // the sums are 54 and 65, and both give 1. The size test comes first so that at(0) is not
    // reached on an empty text.
    if (digits.size() != 11 || digits.count(digits.at(0)) == 11)
        return false;
    // Weights run from length + 1 down to 2, and a remainder of 10 counts as 0. For 123.456.789-09
    // the first nine digits sum to 210, and 2100 % 11 is 10, so the first check digit is 0; with
    // that digit included the sum is 255, and 2550 % 11 gives 9.
    const auto checkDigit = [&digits](int length) {
        int sum = 0;
        for (int i = 0; i < length; ++i)
            sum += digits.at(i).digitValue() * (length + 1 - i);
        const int rest = (sum * 10) % 11;
        return rest == 10 ? 0 : rest;
    };
    return checkDigit(9) == digits.at(9).digitValue() && checkDigit(10) == digits.at(10).digitValue();
}

namespace {

std::optional<QString> publicRegistrationPresence(const QString& key, bool blank)
{
    if (!blank)
        return std::nullopt;
    if (key == u"birth_date")
        return QStringLiteral("Informe a data de nascimento");
    if (key == u"phone")
        return QStringLiteral("Informe um telefone");
    if (key == u"email")
        return QStringLiteral("Informe o e-mail");
    if (key == u"cep")
        return QStringLiteral("Informe o CEP");
    if (key == u"state")
        return QStringLiteral("Informe o estado");
    return QStringLiteral("Campo obrigatório");
}

} // namespace

std::optional<QString> publicRegistrationFieldError(const QString& key, const QString& text, bool required)
{
    const QString trimmed = text.trimmed();
    // A blank text never reaches the format checks below, so an optional field may stay empty.
    // WhatsApp may stay blank even when the service marks it as required.
    if (trimmed.isEmpty())
        return required && key != u"whatsapp" ? publicRegistrationPresence(key, true) : std::nullopt;
    const QString digits = AppMasks::strip(trimmed);
    if (key == u"birth_date") {
        // The length is tested first so that a half-typed date is called incomplete, while
        // 31/02/2024 has all its digits and is called invalid.
        if (digits.size() != 8)
            return QStringLiteral("Data incompleta (dd/mm/aaaa)");
        // A day the calendar does not have would reach the service as a broken date.
        if (!QDate::fromString(digits, QStringLiteral("ddMMyyyy")).isValid())
            return QStringLiteral("Data inválida");
    }
    // Only digits count: "(11) 9876-543" has nine and is refused.
    if (key == u"phone" && digits.size() < 10)
        return QStringLiteral("Telefone inválido");
    if (key == u"email" && !trimmed.contains(u'@'))
        return QStringLiteral("E-mail inválido");
    if (key == u"document" && !isValidCpf(trimmed))
        return QStringLiteral("CPF inválido");
    return std::nullopt;
}

QJsonObject publicRegistrationPayload(const PublicRegistrationEntries& entries)
{
    // Consent is written unconditionally, so the caller must have obtained it before building the
    // payload.
    QJsonObject payload { { "consent", true } };
    for (const QString& key : entries.keys) {
        // Gender comes from its own optional, not from the texts; without a choice the key is left
        // out.
        if (key == u"gender") {
            if (entries.gender)
                payload.insert(key, *entries.gender);
            continue;
        }
        QString text;
        // The test is whether the key is present, not whether its text is filled, so a field the
        // user has emptied does not fall back to the prefilled value.
        if (!entries.texts.contains(key))
            text = entries.prefill.value(key).isNull() ? QString() : entries.prefill.value(key).toVariant().toString();
        else if (key == u"whatsapp" && entries.whatsappSameAsPhone)
            text = entries.texts.value(QStringLiteral("phone"));
        else
            text = entries.texts.value(key);
        text = text.trimmed();
        if (key == u"birth_date")
            text = publicRegistrationIsoDate(text);
        // A blank value leaves its key out instead of sending an empty text.
        if (!text.isEmpty())
            payload.insert(key, text);
    }
    if (!entries.customFields.isEmpty())
        payload.insert(QStringLiteral("custom_fields"), entries.customFields);
    if (entries.captchaToken && !entries.captchaToken->isEmpty())
        payload.insert(QStringLiteral("captcha_token"), *entries.captchaToken);
    return payload;
}

QJsonObject publicRegistrationCustomValues(
    const JsonList& definitions, const QJsonObject& chosen, const QHash<QString, QString>& texts)
{
    QJsonObject values;
    for (const QJsonObject& definition : definitions) {
        const QString key = readText(definition, u"key");
        if (key.isEmpty())
            continue;
        // A question without a type is treated as text, and so is one whose type is not named in
        // the branches below.
        const QString type = readText(definition, u"type", QStringLiteral("text"));
        const QJsonValue value = chosen.value(key);
        if (type == u"file") {
            values.insert(key, value.isObject() ? value : QJsonValue(QJsonValue::Null));
        } else if (type == u"select" || type == u"boolean") {
            // A yes/no answer of false is still an answer and is sent; an empty string means
            // nothing was chosen.
            if (value.isBool() || (value.isString() && !value.toString().isEmpty()))
                values.insert(key, value);
        } else {
            const QString text = texts.value(key).trimmed();
            if (!text.isEmpty())
                values.insert(key, type == u"date" ? publicRegistrationIsoDate(text) : text);
        }
    }
    return values;
}

} // namespace oravela
