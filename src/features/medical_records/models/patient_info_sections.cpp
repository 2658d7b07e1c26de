/*
 * Turns the patient map into titled groups of label and value rows for display. Values pass
 * through patientInfoText or a formatter built on it, except the tags, which are read from an
 * array. An absent value travels as nullopt up to addPatientInfoRow, which then adds no row.
 * Groups left without rows are dropped at the end, so an empty patient map gives an empty list.
 */
#include "features/medical_records/models/patient_info_sections.h"

#include "core/time/service_instant.h"
#include "core/utils/age_text.h"
#include "core/utils/app_masks.h"
#include "core/utils/gender_text.h"

#include <QJsonArray>
#include <QStringList>

namespace oravela {

namespace {

// Missing keys are skipped together with their separator: street "Rua A" without a number gives
// "Rua A", not "Rua A, ". With no value at all the result is empty.
QString joinPresent(const QJsonObject& patient, std::initializer_list<QStringView> keys, const QString& separator)
{
    QStringList parts;
    for (const QStringView key : keys) {
        if (const std::optional<QString> text = patientInfoText(patient, key))
            parts.append(*text);
    }
    return parts.join(separator);
}

// The single place where an absent value becomes an absent row, so the callers can list their rows
// without testing them.
void addPatientInfoRow(QList<PatientInfoRow>& rows, const QString& label, const std::optional<QString>& value)
{
    if (value)
        rows.append({ label, *value });
}

std::optional<QString> patientTags(const QJsonObject& patient)
{
    QStringList tags;
    for (const QJsonValue& tag : patient.value(u"tags").toArray()) {
        // Items that are not text, or are blank, are skipped so that they leave no empty gap
        // between commas.
        if (tag.isString() && !tag.toString().trimmed().isEmpty())
            tags.append(tag.toString().trimmed());
    }
    return tags.isEmpty() ? std::nullopt : std::optional(tags.join(QStringLiteral(", ")));
}

// A known code reads as its option's name; any other value shows as it was stored.
std::optional<QString> patientGender(const QJsonObject& patient)
{
    const std::optional<QString> stored = patientInfoText(patient, u"gender");
    if (!stored)
        return std::nullopt;
    // genderKey decides whether the stored text is a known code; only then is its label used.
    return genderKey(*stored) ? genderLabel(*stored) : *stored;
}

} // namespace

std::optional<QString> patientInfoText(const QJsonObject& patient, QStringView key)
{
    const QJsonValue value = patient.value(key);
    QString text;
    if (value.isString())
        text = value.toString();
    else if (value.isDouble() || value.isBool())
        text = value.toVariant().toString();
    text = text.trimmed();
    return text.isEmpty() ? std::nullopt : std::optional(text);
}

std::optional<QString> patientBirthInfo(const QJsonObject& patient, const QDate& today)
{
    const std::optional<QString> stored = patientInfoText(patient, u"birth_date");
    if (!stored)
        return std::nullopt;
    const std::optional<QDate> date = parseServiceDate(*stored);
    // Text that does not parse is still shown, so that a badly stored date is not hidden from the
    // reader.
    if (!date)
        return stored;
    QString text = date->toString(QStringLiteral("dd/MM/yyyy"));
    const QString age = formatAge(*stored, today);
    // The age is optional: when formatAge gives nothing, the date stands alone without a trailing
    // separator.
    if (!age.isEmpty())
        text += QStringLiteral(" · ") + age;
    return text;
}

std::optional<QString> patientAddress(const QJsonObject& patient)
{
    // Single-key parts use joinPresent just to get an empty text for a missing value; their
    // separator is never used. Street "Rua A", number 10, city "Recife" and state "PE" give "Rua
    // A, 10 · Recife - PE".
    QStringList parts { joinPresent(patient, { u"street", u"number" }, QStringLiteral(", ")),
        joinPresent(patient, { u"complement" }, {}), joinPresent(patient, { u"neighborhood" }, {}),
        joinPresent(patient, { u"city", u"state" }, QStringLiteral(" - ")) };
    // Empty parts must go before the join, or they would leave doubled separators.
    parts.removeAll(QString());
    return parts.isEmpty() ? std::nullopt : std::optional(parts.join(QStringLiteral(" · ")));
}

std::optional<QString> patientCep(const QJsonObject& patient)
{
    const std::optional<QString> stored = patientInfoText(patient, u"cep");
    if (!stored)
        return std::nullopt;
    // Punctuation is dropped before counting, so "01310100" and "01.310-100" both become
    // "01310-100". With seven or nine digits the text stays exactly as stored, apart from the
    // trimming.
    QString digits;
    for (const QChar c : *stored) {
        if (c.isDigit())
            digits.append(c);
    }
    if (digits.size() != 8)
        return stored;
    return digits.left(5) + u'-' + digits.mid(5);
}

QList<PatientInfoSection> patientInfoSections(const QJsonObject& patient, const QDate& today)
{
    const auto text = [&patient](QStringView key) { return patientInfoText(patient, key); };
    // The four groups are filled by fixed index, so their order here is the order shown. A new
    // group needs both a larger size and its own index.
    QList<PatientInfoSection> sections(4);
    sections[0].title = QStringLiteral("Dados pessoais");
    addPatientInfoRow(sections[0].rows, QStringLiteral("Nascimento"), patientBirthInfo(patient, today));
    addPatientInfoRow(sections[0].rows, QStringLiteral("CPF"), text(u"document"));
    addPatientInfoRow(sections[0].rows, QStringLiteral("RG"), text(u"rg"));
    addPatientInfoRow(sections[0].rows, QStringLiteral("Sexo"), patientGender(patient));
    addPatientInfoRow(sections[0].rows, QStringLiteral("Nome da mãe"), text(u"mother_name"));
    sections[1].title = QStringLiteral("Contato");
    // The phone mask is applied only to a present number, so a missing one stays absent and gets
    // no row.
    const auto phone = [&text](QStringView key) -> std::optional<QString> {
        const std::optional<QString> number = text(key);
        return number ? std::optional(AppMasks::formatPhone(*number)) : std::nullopt;
    };
    addPatientInfoRow(sections[1].rows, QStringLiteral("Telefone"), phone(u"phone"));
    addPatientInfoRow(sections[1].rows, QStringLiteral("WhatsApp"), phone(u"whatsapp"));
    addPatientInfoRow(sections[1].rows, QStringLiteral("E-mail"), text(u"email"));
    addPatientInfoRow(sections[1].rows, QStringLiteral("Endereço"), patientAddress(patient));
    addPatientInfoRow(sections[1].rows, QStringLiteral("CEP"), patientCep(patient));
    sections[2].title = QStringLiteral("Convênio");
    addPatientInfoRow(sections[2].rows, QStringLiteral("Convênio"), text(u"insurance_name"));
    addPatientInfoRow(sections[2].rows, QStringLiteral("Carteirinha"), text(u"insurance_card_number"));
    sections[3].title = QStringLiteral("Outras informações");
    addPatientInfoRow(sections[3].rows, QStringLiteral("Status"), text(u"status"));
    addPatientInfoRow(sections[3].rows, QStringLiteral("Como conheceu"), text(u"how_found"));
    addPatientInfoRow(sections[3].rows, QStringLiteral("Tags"), patientTags(patient));
    // This has to come last: removing a group earlier would shift the others and make the indexes
    // above point at the wrong one.
    sections.removeIf([](const PatientInfoSection& section) { return section.rows.isEmpty(); });
    return sections;
}

} // namespace oravela
