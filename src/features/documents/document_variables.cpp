/*
 * Builds the table of placeholder values that fills a document, from the JSON records of the
 * clinic, the professional and the patient plus the current moment. buildTokens hands each record
 * to its own put function, which reads fields through fieldText, shapes them and stores each
 * result under its English and Portuguese keys with putAll. A missing record becomes an empty
 * object, so its keys are still present. Replacing placeholders in text or ops, and the
 * appointment values, are forwarded to placeholder_fill.
 */
#include "features/documents/document_variables.h"

#include "core/json/json_read.h"
#include "core/utils/age_text.h"
#include "core/utils/app_masks.h"
#include "features/documents/models/placeholder_fill.h"

#include <QRegularExpression>

namespace oravela::document_variables {

namespace {

// Reads a field as trimmed text whatever its JSON type: the number 120 gives "120", while a
// missing or null field gives empty text. Callers can therefore test isEmpty alone to decide on a
// fallback.
QString fieldText(const QJsonObject& record, QStringView key)
{
    const QJsonValue value = record.value(key);
    if (value.isNull() || value.isUndefined())
        return {};
    return value.isString() ? value.toString().trimmed() : value.toVariant().toString().trimmed();
}

// A phone as the documents print it.
QString phoneFieldText(const QJsonObject& record) { return AppMasks::formatPhone(fieldText(record, u"phone")); }

// Blank parts are dropped before joining so no stray separator is left: "Rua A", "" and "Centro"
// give "Rua A, Centro".
QString joinedParts(const QStringList& parts)
{
    QStringList kept;
    for (const QString& part : parts) {
        if (!part.trimmed().isEmpty())
            kept.append(part.trimmed());
    }
    return kept.join(QStringLiteral(", "));
}

// Runs of blanks count as one separator and empty pieces are skipped, so blank text gives an empty
// list, not a list with one empty word.
QStringList wordsOf(const QString& text)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return text.split(blanks, Qt::SkipEmptyParts);
}

// Turns ISO text into dd/MM/yyyy and returns text it can't parse unchanged, so an unusual stored
// value still prints.
QString shownDate(const QString& text)
{
    if (text.isEmpty())
        return {};
    QDateTime moment = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!moment.isValid())
        moment = QDateTime::fromString(text, Qt::ISODate);
    if (moment.isValid()) {
        // A moment with an offset or a Z is shown by its UTC day: "2024-03-01T22:30:00-03:00" is
        // 01:30 UTC on the next day and prints 02/03/2024. Text without an offset parses as local
        // time and keeps the day it was written with.
        if (moment.timeSpec() != Qt::LocalTime)
            moment = moment.toUTC();
        return moment.date().toString(QStringLiteral("dd/MM/yyyy"));
    }
    const QDate date = QDate::fromString(text, Qt::ISODate);
    return date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : text;
}

// Only the spellings of male and female get a word; any other value is printed as the register holds it.
QString genderWord(const QString& text)
{
    const QString code = text.toLower();
    if (code == u"male" || code == u"m" || code == u"masculino")
        return QStringLiteral("Masculino");
    if (code == u"female" || code == u"f" || code == u"feminino")
        return QStringLiteral("Feminino");
    return text;
}

// Strips a leading "RQE" in any case, so "rqe 1234" and "1234" compare equal and the label added
// later isn't doubled. Text that is only "RQE" becomes empty and counts as no number.
QString withoutRqe(const QString& text)
{
    static const QRegularExpression prefix(QStringLiteral("^RQE\\s*"), QRegularExpression::CaseInsensitiveOption);
    return QString(text.trimmed()).remove(prefix).trimmed();
}

// The professional's own number wins; otherwise the numbers are gathered from the specialties in
// list order, without repeats. "RQE 123", "123" and "456" give "123 e 456", and three different
// numbers give "1, 2 e 3".
QString rqeNumbers(const QJsonObject& professional)
{
    const QString own = withoutRqe(fieldText(professional, u"rqe"));
    if (!own.isEmpty())
        return own;
    QStringList numbers;
    for (const QJsonObject& specialty : readList(professional, u"specialties")) {
        const QString number = withoutRqe(fieldText(specialty, u"registration"));
        if (!number.isEmpty() && !numbers.contains(number))
            numbers.append(number);
    }
    // With none or one there is nothing to join, and returning here also keeps takeLast from
    // running on an empty list.
    if (numbers.size() < 2)
        return numbers.join(QString());
    const QString last = numbers.takeLast();
    return numbers.join(QStringLiteral(", ")) + QStringLiteral(" e ") + last;
}

// One line per named specialty, with its registration after a dash when it has one. The single
// specialty field is used only when the list yields no line, so the two sources never mix.
QStringList specialtyLines(const QJsonObject& professional)
{
    QStringList lines;
    for (const QJsonObject& specialty : readList(professional, u"specialties")) {
        const QString name = fieldText(specialty, u"specialty");
        if (name.isEmpty())
            continue;
        const QString registration = fieldText(specialty, u"registration");
        lines.append(registration.isEmpty() ? name : name + QStringLiteral(" — ") + registration);
    }
    if (lines.isEmpty() && !fieldText(professional, u"specialty").isEmpty())
        lines.append(fieldText(professional, u"specialty"));
    return lines;
}

// Unlike joinedParts, this keeps the surrounding blanks of the lines it retains.
QString nonBlankLines(const QStringList& lines)
{
    QStringList kept;
    for (const QString& line : lines) {
        if (!line.trimmed().isEmpty())
            kept.append(line);
    }
    return kept.join(u'\n');
}

// The address may be stored as plain text or as an object. In an object a non-empty "full" wins
// over the separate parts, and any other JSON type gives empty text.
QString clinicAddress(const QJsonObject& clinic)
{
    const QJsonValue address = clinic.value(u"address");
    if (!address.isObject())
        return address.isString() ? address.toString().trimmed() : QString();
    const QJsonObject map = address.toObject();
    if (!fieldText(map, u"full").isEmpty())
        return fieldText(map, u"full");
    // The presence of the "zip" key, not its text, decides which of the two keys is read.
    const QString zip = map.contains(u"zip") ? fieldText(map, u"zip") : fieldText(map, u"cep");
    return joinedParts({ fieldText(map, u"street"), fieldText(map, u"number"), fieldText(map, u"neighborhood"),
        fieldText(map, u"city"), fieldText(map, u"state"), zip });
}

// Looks first on the clinic itself, then inside its address, and last under the alternative key
// there if one is given. For the state that means clinic "state", address "state", then address
// "uf".
QString clinicAddressField(const QJsonObject& clinic, QStringView own, QStringView inside, QStringView alternative)
{
    const QString value = fieldText(clinic, own);
    if (!value.isEmpty())
        return value;
    const QJsonObject address = readMap(clinic, u"address");
    const QString nested = fieldText(address, inside);
    return nested.isEmpty() && !alternative.isEmpty() ? fieldText(address, alternative) : nested;
}

// Needs a valid date: an invalid one has month 0, which would index the list at -1. The day isn't
// padded, as in "5 de março de 2024", and buildTokens relies on the " de " separators to cut the
// month out.
QString longDate(const QDate& date)
{
    static const QStringList months { QStringLiteral("janeiro"), QStringLiteral("fevereiro"), QStringLiteral("março"),
        QStringLiteral("abril"), QStringLiteral("maio"), QStringLiteral("junho"), QStringLiteral("julho"),
        QStringLiteral("agosto"), QStringLiteral("setembro"), QStringLiteral("outubro"), QStringLiteral("novembro"),
        QStringLiteral("dezembro") };
    return QString::number(date.day()) + QStringLiteral(" de ") + months.at(date.month() - 1) + QStringLiteral(" de ")
        + QString::number(date.year());
}

// Stores one value under all its aliases, so a template may use any of them. The keys go through
// fromLatin1 and must stay within Latin-1.
void putAll(VariableValues& values, std::initializer_list<const char*> keys, const QString& value)
{
    for (const char* key : keys)
        values.insert(QString::fromLatin1(key), value);
}

void putPatient(VariableValues& values, const QJsonObject& patient, const QDate& today)
{
    QString fullName = fieldText(patient, u"full_name");
    // The pattern matches any text with at least one character, so the filter drops an empty first
    // or last name and join leaves no loose space.
    if (fullName.isEmpty())
        fullName = QStringList { fieldText(patient, u"first_name"), fieldText(patient, u"last_name") }
                       .filter(QRegularExpression(QStringLiteral(".")))
                       .join(u' ');
    const QStringList words = wordsOf(fullName);
    // Stored name parts win, and the full name is split only for what is missing: "Ana Maria
    // Souza" gives "Ana" and "Maria Souza". With no words at all, value(0) returns empty text
    // where at(0) would be out of range.
    QString first = fieldText(patient, u"first_name");
    if (first.isEmpty())
        first = words.value(0);
    QString surname = fieldText(patient, u"last_name");
    if (surname.isEmpty())
        surname = words.size() < 2 ? QString() : words.mid(1).join(u' ');
    const QString documentText = fieldText(patient, u"document");
    const QString document = AppMasks::formatDocument(documentText);
    const QString birth = fieldText(patient, u"birth_date");
    const QString gender = genderWord(fieldText(patient, u"gender"));
    const QString address = joinedParts({ fieldText(patient, u"street"), fieldText(patient, u"number"),
        fieldText(patient, u"complement"), fieldText(patient, u"neighborhood"), fieldText(patient, u"city"),
        fieldText(patient, u"state"), fieldText(patient, u"cep") });
    const QString birthLine = QStringList { shownDate(birth), formatAge(birth, today), gender }
                                  .filter(QRegularExpression(QStringLiteral(".")))
                                  .join(QStringLiteral(" · "));
    putAll(values, { "patient_name", "nome_completo", "nome_paciente" }, fullName);
    putAll(values, { "primeiro_nome" }, first);
    putAll(values, { "sobrenome" }, surname);
    putAll(values, { "patient_cpf", "cpf_paciente" }, document);
    putAll(values, { "patient_rg", "rg_paciente" }, fieldText(patient, u"rg"));
    putAll(values, { "patient_dob", "data_nascimento", "nascimento_paciente" }, shownDate(birth));
    putAll(values, { "patient_age", "idade", "idade_paciente" }, formatAgeToken(birth, today));
    putAll(values, { "patient_gender", "sexo_paciente", "genero_paciente" }, gender);
    putAll(values, { "patient_phone", "telefone_paciente" }, phoneFieldText(patient));
    putAll(values, { "patient_email", "email_paciente" }, fieldText(patient, u"email"));
    putAll(values, { "patient_address", "endereco_paciente", "endereco_completo" }, address);
    // A multi-line block in which each missing item drops its whole line. The CPF and RG labels
    // are added only when there is a number, since a label alone would count as a non-blank line
    // and be kept.
    putAll(values, { "patient_identity", "identificacao_paciente" },
        nonBlankLines({ fullName, documentText.isEmpty() ? QString() : QStringLiteral("CPF ") + document,
            fieldText(patient, u"rg").isEmpty() ? QString() : QStringLiteral("RG ") + fieldText(patient, u"rg"),
            birthLine, phoneFieldText(patient), address }));
}

void putProfessional(VariableValues& values, const QJsonObject& professional)
{
    QString name = fieldText(professional, u"display_name");
    if (name.isEmpty())
        name = fieldText(professional, u"name");
    // As with the clinic's zip, the key's presence chooses the source: "crm" is read only when
    // "council_registration" is absent.
    const QString registration = professional.contains(u"council_registration")
        ? fieldText(professional, u"council_registration")
        : fieldText(professional, u"crm");
    const QString rqe = rqeNumbers(professional);
    putAll(values, { "professional_name", "nome_medico", "nome_profissional" }, name);
    putAll(
        values, { "professional_registration", "crm_medico", "crm_profissional", "crm_uf_profissional" }, registration);
    putAll(values, { "professional_cpf", "cpf_medico", "cpf_profissional" }, fieldText(professional, u"cpf"));
    putAll(values, { "professional_specialty", "especialidade_medico", "especialidade_profissional" },
        fieldText(professional, u"specialty"));
    putAll(values, { "professional_rqe", "rqe_medico", "rqe_profissional" }, rqe);
    // rqeNumbers returns bare numbers, so the label is put back here, once for the whole list. The
    // specialty lines follow, each with its registration as stored.
    putAll(values, { "professional_identity", "identificacao_medico", "identificacao_profissional" },
        nonBlankLines(QStringList { name, registration, rqe.isEmpty() ? QString() : QStringLiteral("RQE ") + rqe }
            + specialtyLines(professional)));
    putAll(values, { "professional_phone", "telefone_medico", "telefone_profissional" }, phoneFieldText(professional));
    putAll(values, { "professional_email", "email_medico", "email_profissional" }, fieldText(professional, u"email"));
}

void putClinic(VariableValues& values, const QJsonObject& clinic)
{
    putAll(values, { "clinic_name", "nome_clinica" }, fieldText(clinic, u"name"));
    putAll(values, { "clinic_phone", "telefone_clinica" }, phoneFieldText(clinic));
    putAll(values, { "clinic_email", "email_clinica" }, fieldText(clinic, u"email"));
    putAll(values, { "clinic_document", "cnpj_clinica" }, fieldText(clinic, u"document"));
    putAll(values, { "clinic_address", "endereco_clinica" }, clinicAddress(clinic));
    putAll(values, { "clinic_city", "cidade_clinica" }, clinicAddressField(clinic, u"city", u"city", {}));
    putAll(values, { "clinic_state", "estado_clinica" }, clinicAddressField(clinic, u"state", u"state", u"uf"));
}

} // namespace

// Expects a valid now, because the month and weekday lists are indexed from it. Its date is also
// the day on which the patient's age is worked out.
VariableValues buildTokens(const std::optional<QJsonObject>& clinic, const std::optional<QJsonObject>& professional,
    const std::optional<QJsonObject>& patient, const QDateTime& now)
{
    static const QStringList weekdays { QStringLiteral("segunda-feira"), QStringLiteral("terça-feira"),
        QStringLiteral("quarta-feira"), QStringLiteral("quinta-feira"), QStringLiteral("sexta-feira"),
        QStringLiteral("sábado"), QStringLiteral("domingo") };
    VariableValues values;
    putPatient(values, patient.value_or(QJsonObject()), now.date());
    putProfessional(values, professional.value_or(QJsonObject()));
    putClinic(values, clinic.value_or(QJsonObject()));
    putAll(values, { "date", "data_hoje" }, now.toString(QStringLiteral("dd/MM/yyyy")));
    putAll(values, { "datetime" }, now.toString(QStringLiteral("dd/MM/yyyy HH:mm")));
    putAll(values, { "time", "hora_atual" }, now.toString(QStringLiteral("HH:mm")));
    // Section 1 of "5 de março de 2024" split on " de " is "março", so the month names live in
    // longDate alone.
    const QString month = longDate(now.date()).section(QStringLiteral(" de "), 1, 1);
    putAll(values, { "month_name", "mes_atual" }, month);
    putAll(values, { "data_hoje_extenso" }, longDate(now.date()));
    // Qt counts weekdays from 1 for Monday to 7 for Sunday, so the list has to begin with
    // segunda-feira.
    putAll(values, { "dia_semana" }, weekdays.at(now.date().dayOfWeek() - 1));
    return values;
}

QString applyToText(const QString& text, const VariableValues& values)
{
    return placeholder_fill::applyToText(text, values);
}

QJsonArray applyToOps(const QJsonArray& ops, const VariableValues& values)
{
    return placeholder_fill::applyToOps(ops, values);
}

// buildTokens doesn't call this, so a caller that needs both sets of values has to combine them.
VariableValues appointmentTokens(const JsonList& appointments, const QDateTime& now, const ClinicClock& clock)
{
    return placeholder_fill::appointmentTokens(appointments, now, clock);
}

} // namespace oravela::document_variables
