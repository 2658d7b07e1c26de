/*
 * Converts a stored patient record into the form's values and the edited values back into the
 * record that is saved. patientFormValuesFromRecord reads the JSON and puts a placeholder where
 * data is withheld; patientFormPayload builds the outgoing object from the same PatientFormValues,
 * turns blanks into explicit nulls and finally takes the withheld keys out again. The two
 * directions mirror each other, so a key or format changed in one usually has to change in the
 * other. For a new patient, prefillPatientFormValues seeds the same values from a name and a
 * phone. No patient data is kept between calls.
 */
#include "features/patients/models/patient_form_payload.h"

#include "core/time/service_instant.h"
#include "core/utils/app_masks.h"
#include "core/utils/gender_text.h"

#include <QJsonArray>
#include <QRegularExpression>

namespace oravela {

namespace {

// The choice that stands for an insurer outside the list. readInsurance stores it and
// resolvedInsuranceName compares against it, so both have to use this one text.
const QString patientPayloadOthers = QStringLiteral("Outros");

// Whitespace alone counts as no answer: "  " gives null, while " Ana " gives "Ana".
QJsonValue textOrNull(const QString& text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(trimmed);
}

// Unlike textOrNull this does not trim: an unset or empty choice gives null, and other text goes
// out exactly as it is held.
QJsonValue optionalOrNull(const std::optional<QString>& value)
{
    return value && !value->isEmpty() ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

QJsonValue responsiblePayload(const PatientFormValues& values)
{
    if (!values.hasFinancialResponsible)
        return QJsonValue::Null;
    const PatientResponsibleValues& r = values.responsible;
    QJsonObject map { { "name", r.name.trimmed() }, { "relationship", r.relationship.trimmed() },
        { "document", r.document.trimmed() }, { "phone", r.phone.trimmed() }, { "email", r.email.trimmed() },
        { "same_address", values.responsibleSameAddress } };
    // With same_address true the object carries no address keys, even if an address was typed
    // before the switch was turned on.
    if (!values.responsibleSameAddress) {
        map.insert("cep", r.cep.trimmed());
        map.insert("street", r.street.trimmed());
        map.insert("number", r.number.trimmed());
        map.insert("complement", r.complement.trimmed());
        map.insert("neighborhood", r.neighborhood.trimmed());
        map.insert("city", r.city.trimmed());
        map.insert("state", r.state.trimmed().toUpper());
    }
    return map;
}

// The referral keys travel only with the referral answer, so a choice made before the answer changed
// never reaches the record.
void insertReferral(QJsonObject& payload, const PatientFormValues& values)
{
    const bool referral = isReferralAnswer(values.howFound);
    // A referral answer without a chosen kind counts as a referral by a patient.
    const QString type = values.referralType.value_or(QStringLiteral("patient"));
    payload.insert("referral_type", referral ? QJsonValue(type) : QJsonValue(QJsonValue::Null));
    // At most one of the three detail keys gets a value, and the others are sent as null rather
    // than left out. With type "partnership", for example, the patient id and the note are null
    // even if both were filled in earlier.
    const bool byPatient = referral && type == u"patient" && values.referralPatient;
    payload.insert("referral_patient_id", byPatient ? values.referralPatient->value(u"id") : QJsonValue::Null);
    payload.insert("referral_partnership_id",
        referral && type == u"partnership" ? optionalOrNull(values.referralPartnershipId) : QJsonValue::Null);
    payload.insert("referral_note", referral && type == u"other" ? textOrNull(values.referralNote) : QJsonValue::Null);
}

// Removes keys instead of nulling them, because a null would be sent as a new value while a
// missing key says nothing about the field.
void dropWithheld(QJsonObject& payload, const PatientFieldSettings& settings)
{
    for (const char* key : { "first_name", "last_name", "email", "phone", "whatsapp", "document", "rg", "cep", "street",
             "number", "complement", "neighborhood", "city", "state" }) {
        const QString name = QString::fromLatin1(key);
        // The settings and the text are tested separately because the placeholder can arrive by
        // another way: with sameWhatsapp set, "whatsapp" is a copy of the phone and so holds the
        // placeholder when the phone is withheld, whatever the rule for whatsapp itself.
        if (settings.isMasked(name) || payload.value(name).toString() == PatientFieldSettings::withheld)
            payload.remove(name);
    }
    // The country code is meaningless without its number, so it goes whenever the number went.
    if (!payload.contains(u"whatsapp"))
        payload.remove(QStringLiteral("whatsapp_country_code"));
}

// Splits at spaces and ignores repeated ones: "Ana  Maria Souza" returns "Ana" and sets lastName
// to "Maria Souza". lastName is overwritten in every case, and becomes empty when there are fewer
// than two words.
QString patientFullNameFromRecord(const QJsonObject& patient, QString& lastName)
{
    const QStringList parts = patient.value(u"full_name").toString().split(u' ', Qt::SkipEmptyParts);
    lastName = parts.size() >= 2 ? parts.mid(1).join(u' ') : QString();
    return parts.value(0);
}

} // namespace

std::optional<QDate> parsePatientBirthDate(const QString& text)
{
    const QString digits = AppMasks::strip(text);
    // A half-typed date such as "05/03/19" has six digits and stops here, so the fixed positions
    // below always exist.
    if (digits.size() != 8)
        return std::nullopt;
    // "05031990" is cut into year 1990, month 03 and day 05. QDate takes them in that order and
    // reports 31 February as invalid, which gives no date.
    const QDate date(digits.mid(4, 4).toInt(), digits.mid(2, 2).toInt(), digits.left(2).toInt());
    return date.isValid() ? std::optional(date) : std::nullopt;
}

QString maskDigits(const QString& text, const QString& pattern)
{
    const QString digits = AppMasks::strip(text);
    QString shown;
    qsizetype next = 0;
    for (const QChar c : pattern) {
        // Stopping before the next pattern character keeps separators from trailing: with pattern
        // "000-000", "123" stays "123" and "1234" becomes "123-4". Digits beyond the end of the
        // pattern are dropped.
        if (next >= digits.size())
            break;
        shown.append(c == u'0' ? digits.at(next++) : c);
    }
    return shown;
}

bool isReferralAnswer(const std::optional<QString>& howFound)
{
    // Both sides are lowered so that the spelling's case does not matter; an unset answer compares
    // as empty text and is no referral.
    return howFound.value_or(QString()).toLower() == QStringLiteral("Indicação").toLower();
}

std::optional<QString> resolvedInsuranceName(const PatientFormValues& values)
{
    if (!values.selectedInsurance || values.selectedInsurance->isEmpty())
        return std::nullopt;
    // A listed insurer is returned as chosen; text left over in otherInsuranceName is ignored
    // unless the "Outros" choice is active.
    if (*values.selectedInsurance != patientPayloadOthers)
        return values.selectedInsurance;
    const QString typed = values.otherInsuranceName.trimmed();
    return typed.isEmpty() ? std::nullopt : std::optional(typed);
}

QJsonObject customFieldsPayload(const QJsonObject& values, const JsonList& definitions)
{
    QJsonObject payload;
    // The definitions drive the loop, not the values, so an answer whose question is no longer
    // defined is left out, and a defined question without an answer still gets a key.
    for (const QJsonObject& definition : definitions) {
        const QString key = definition.value(u"key").toString();
        if (key.isEmpty())
            continue;
        const QJsonValue value = values.value(key);
        // Only a missing value or blank text becomes null. Answers such as false or 0 are real
        // ones and pass through, and text that is not blank keeps its outer spaces.
        if (value.isUndefined() || (value.isString() && value.toString().trimmed().isEmpty()))
            payload.insert(key, QJsonValue::Null);
        else
            payload.insert(key, value);
    }
    return payload;
}

QJsonObject patientFormPayload(const PatientFormValues& values, const JsonList& customDefinitions,
    const PatientFieldSettings& settings, const std::optional<QString>& patientId)
{
    const std::optional<QDate> birth = parsePatientBirthDate(values.birthDate);
    const QString card = values.insuranceCardNumber.trimmed();
    // First name, last name and phone go out as text even when empty, while the optional texts
    // become null. With sameWhatsapp set, the number and country code of the phone are used for
    // whatsapp and the form's own whatsapp values are ignored. Insurance data is sent only while
    // hasInsurance is on, so switching it off sends nulls without clearing what was typed.
    QJsonObject payload { { "first_name", values.firstName.trimmed() }, { "last_name", values.lastName.trimmed() },
        { "email", textOrNull(values.email) }, { "phone", values.phone.trimmed() },
        { "phone_country_code", values.phoneCountryCode },
        { "whatsapp", values.sameWhatsapp ? textOrNull(values.phone) : textOrNull(values.whatsapp) },
        { "whatsapp_country_code", values.sameWhatsapp ? values.phoneCountryCode : values.whatsappCountryCode },
        { "whatsapp_same_as_phone", values.sameWhatsapp }, { "document", textOrNull(values.document) },
        { "rg", textOrNull(values.rg) },
        { "birth_date", birth ? QJsonValue(birth->toString(Qt::ISODate)) : QJsonValue(QJsonValue::Null) },
        { "gender", optionalOrNull(values.gender) }, { "mother_name", textOrNull(values.motherName) },
        { "cep", textOrNull(values.cep) }, { "street", textOrNull(values.street) },
        { "number", textOrNull(values.number) }, { "complement", textOrNull(values.complement) },
        { "neighborhood", textOrNull(values.neighborhood) }, { "city", textOrNull(values.city) },
        { "state", textOrNull(values.state.toUpper()) },
        { "insurance_name", values.hasInsurance ? optionalOrNull(resolvedInsuranceName(values)) : QJsonValue::Null },
        { "insurance_card_number",
            values.hasInsurance && !card.isEmpty() ? QJsonValue(card) : QJsonValue(QJsonValue::Null) },
        { "how_found", optionalOrNull(values.howFound) } };
    insertReferral(payload, values);
    // Three outcomes: the key is absent when a nameless stored responsible is being kept and the
    // user entered none, null when there is no responsible, and an object when there is one.
    if (!values.keepsStoredResponsible || values.hasFinancialResponsible)
        payload.insert("financial_responsible", responsiblePayload(values));
    payload.insert("status", values.status);
    payload.insert(
        "tags", values.tags.isEmpty() ? QJsonValue::Null : QJsonValue(QJsonArray::fromStringList(values.tags)));
    payload.insert("responsible_user_id",
        values.responsibleUserId ? QJsonValue(*values.responsibleUserId) : QJsonValue(QJsonValue::Null));
    // Taken from notesHtml, not from notes. Loading a record fills only notes, so the editor's
    // HTML has to be put into notesHtml before this call, or null is sent.
    payload.insert("notes", optionalOrNull(values.notesHtml));
    payload.insert("blood_type", optionalOrNull(values.bloodType));
    payload.insert("allergies", textOrNull(values.allergies));
    payload.insert("medications_in_use", textOrNull(values.medicationsInUse));
    payload.insert("important_notes", textOrNull(values.importantNotes));
    if (values.aiAllowed)
        payload.insert("ai_assistants_enabled", *values.aiAllowed);
    // Derived from the status so that the two keys cannot disagree: only "Inativo" makes the
    // patient inactive.
    payload.insert("is_active", values.status != u"Inativo");
    // Without definitions the key is left out altogether, since an empty object would be sent as
    // the answers.
    if (!customDefinitions.isEmpty())
        payload.insert("custom_fields", customFieldsPayload(values.customValues, customDefinitions));
    if (patientId)
        payload.insert("id", *patientId);
    // Works by removal, so it has to follow the inserts; one of its keys inserted after it could
    // carry the placeholder out.
    dropWithheld(payload, settings);
    return payload;
}

QString customDateText(const QJsonValue& value)
{
    if (const std::optional<QDate> date = parseServiceDate(value))
        return date->toString(QStringLiteral("dd/MM/yyyy"));
    // Numbers and booleans have no string form in QJsonValue::toString, which would give empty
    // text, so they are converted through QVariant.
    return value.isString() ? value.toString() : value.toVariant().toString();
}

namespace {

// The placeholder replaces the stored value before it reaches the form, and dropWithheld
// recognises the same text on save. An empty pattern leaves the value unformatted.
QString patientShown(const QJsonObject& patient, const char* key, bool masked, const QString& pattern = {})
{
    if (masked)
        return PatientFieldSettings::withheld;
    const QString value = patient.value(QLatin1String(key)).toString();
    return pattern.isEmpty() ? value : maskDigits(value, pattern);
}

void readResponsible(PatientFormValues& values, const QJsonValue& stored)
{
    if (!stored.isObject())
        return;
    const QJsonObject r = stored.toObject();
    // An object without a name is not shown, yet it may hold other data. The flag makes
    // patientFormPayload leave the key out instead of sending null over it.
    if (r.value(u"name").toString().trimmed().isEmpty()) {
        values.keepsStoredResponsible = true;
        return;
    }
    values.hasFinancialResponsible = true;
    // Only a JSON true counts. A missing or odd value gives false, against the struct's default of
    // true, so a stored address is still shown and sent back.
    values.responsibleSameAddress = r.value(u"same_address") == QJsonValue(true);
    PatientResponsibleValues& out = values.responsible;
    out.name = readText(r, u"name");
    out.relationship = readText(r, u"relationship");
    out.email = readText(r, u"email");
    out.street = readText(r, u"street");
    out.number = readText(r, u"number");
    out.complement = readText(r, u"complement");
    out.neighborhood = readText(r, u"neighborhood");
    out.city = readText(r, u"city");
    out.state = readText(r, u"state");
    // Stored values as they are: the masked fields show them in their own form and give them back unchanged.
    out.document = readText(r, u"document");
    out.phone = readText(r, u"phone");
    out.cep = readText(r, u"cep");
}

void readInsurance(PatientFormValues& values, const QJsonObject& patient, const QStringList& options)
{
    const QString name = patient.value(u"insurance_name").toString().trimmed();
    // A card number alone also turns insurance on, so that it is visible and survives a save.
    // insuranceCardNumber must therefore be read before this function is called.
    values.hasInsurance = !name.isEmpty() || !values.insuranceCardNumber.isEmpty();
    if (name.isEmpty())
        return;
    for (const QString& option : options) {
        // The list's own spelling is selected, not the stored one, so a record with "ACME" picks
        // the option "Acme".
        if (option.compare(name, Qt::CaseInsensitive) == 0) {
            values.selectedInsurance = option;
            return;
        }
    }
    values.selectedInsurance = patientPayloadOthers;
    values.otherInsuranceName = name;
}

} // namespace

PatientFormValues patientFormValuesFromRecord(const QJsonObject& patient, const QStringList& insuranceOptions)
{
    PatientFormValues v;
    v.firstName = readText(patient, u"first_name");
    v.lastName = readText(patient, u"last_name");
    // The full name is only a fallback for records without a first name, and it then replaces the
    // last name read above as well.
    if (v.firstName.isEmpty())
        v.firstName = patientFullNameFromRecord(patient, v.lastName);
    // Has to be filled before the first use of masked below, which looks categories up in this
    // list.
    for (const QJsonValue& hidden : patient.value(u"pii_hidden").toArray())
        v.piiHidden.append(hidden.isString() ? hidden.toString() : hidden.toVariant().toString());
    const auto masked = [&v](const char* category) { return v.piiHidden.contains(QLatin1String(category)); };
    v.email = patientShown(patient, "email", masked("email"));
    v.phone = patientShown(patient, "phone", masked("phone"));
    v.whatsapp = patientShown(patient, "whatsapp", masked("whatsapp"));
    // The number may be stored under "document" or "cpf", and "cpf" is read only when the
    // "document" key is absent. The category that hides it is named "cpf" in both cases, just as
    // "address" is the one that hides the cep.
    const QString document = patient.contains(u"document") ? readText(patient, u"document") : readText(patient, u"cpf");
    v.document = masked("cpf") ? PatientFieldSettings::withheld : document;
    v.rg = patientShown(patient, "rg", masked("rg"));
    v.motherName = readText(patient, u"mother_name");
    v.cep = patientShown(patient, "cep", masked("address"));
    v.street = readText(patient, u"street");
    v.number = readText(patient, u"number");
    v.complement = readText(patient, u"complement");
    v.neighborhood = readText(patient, u"neighborhood");
    v.city = readText(patient, u"city");
    v.state = readText(patient, u"state");
    v.insuranceCardNumber = readText(patient, u"insurance_card_number");
    v.notes = readText(patient, u"notes");
    v.bloodType = jsonIdAsString(patient.value(u"blood_type"));
    v.allergies = readText(patient, u"allergies");
    v.medicationsInUse = readText(patient, u"medications_in_use");
    v.importantNotes = readText(patient, u"important_notes");
    // Only a JSON boolean is an answer. Null, text or a missing key leaves aiAllowed unset, which
    // is different from a refusal.
    if (const QJsonValue consent = patient.value(u"ai_assistants_enabled"); consent.isBool())
        v.aiAllowed = consent.toBool();
    v.gender = genderKey(readText(patient, u"gender"));
    v.howFound = jsonIdAsString(patient.value(u"how_found"));
    v.status = readText(patient, u"status", QStringLiteral("Ativo"));
    v.sameWhatsapp = readBool(patient, u"whatsapp_same_as_phone", false);
    v.phoneCountryCode = readText(patient, u"phone_country_code", QStringLiteral("+55"));
    v.whatsappCountryCode = readText(patient, u"whatsapp_country_code", QStringLiteral("+55"));
    v.storedPhotoUrl = jsonIdAsString(patient.value(u"photo_url"));
    v.responsibleUserId = jsonIdAsInt(patient.value(u"responsible_user_id"));
    v.referralType = jsonIdAsString(patient.value(u"referral_type"));
    v.referralPartnershipId = jsonIdAsString(patient.value(u"referral_partnership_id"));
    v.referralNote = readText(patient, u"referral_note");
    // The converted id only tells whether there is one; the raw JSON value is kept so that the
    // payload returns it in its stored type.
    if (const std::optional<QString> id = jsonIdAsString(patient.value(u"referral_patient_id")))
        v.referralPatient = QJsonObject { { "id", patient.value(u"referral_patient_id") },
            { "full_name", readText(patient, u"referral_patient_name") } };
    readResponsible(v, patient.value(u"financial_responsible"));
    readInsurance(v, patient, insuranceOptions);
    if (patient.value(u"tags").isArray())
        v.tags = readTexts(patient, u"tags");
    v.customValues = patient.value(u"custom_fields").toObject();
    const std::optional<QDate> birth = parseServiceDate(patient.value(u"birth_date"));
    // A stored text that is no date (an old free-text one) shows as it is rather than as no date.
    v.birthDate = birth ? birth->toString(QStringLiteral("dd/MM/yyyy")) : readText(patient, u"birth_date");
    return v;
}

void prefillPatientFormValues(PatientFormValues& values, const QString& initialName, const QString& initialPhone)
{
    const QString name = initialName.trimmed();
    static const QRegularExpression phoneLike(QStringLiteral("^[\\d\\s()+-]+$"));
    // A caller without a known name often has the number in its place; text made only of digits,
    // spaces and ()+- is therefore not split into names. "Ana Maria Souza" becomes "Ana" and
    // "Maria Souza".
    if (!name.isEmpty() && !phoneLike.match(name).hasMatch()) {
        const QStringList words = name.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        values.firstName = words.value(0);
        values.lastName = words.mid(1).join(u' ');
    }
    const QString digits = AppMasks::strip(initialPhone);
    // The length is checked as well because 55 can also be an area code: 12 or 13 digits leave 10
    // or 11 once the country code is cut off. Other lengths leave the phone fields untouched.
    if (digits.startsWith(u"55") && (digits.size() == 12 || digits.size() == 13)) {
        values.phone = maskDigits(digits.mid(2), AppMasks::mobilePattern);
        values.whatsapp = values.phone;
        values.sameWhatsapp = true;
    }
}

} // namespace oravela
