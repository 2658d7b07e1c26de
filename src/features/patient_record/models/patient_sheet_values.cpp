/*
 * Prepares the values shown in the boxes of the patient details sheet: phones, dates, gender, the
 * clinic's custom fields and the masking of personal data. Custom fields are driven by the
 * definitions, with the patient's answers looked up by key, so an answer without a definition is
 * not shown. Masking is a separate step: the phone and custom field functions return plain values,
 * and the caller has to pass them through patientPiiDisplayValue.
 */
#include "features/patient_record/models/patient_sheet_values.h"

#include "core/time/service_instant.h"
#include "core/utils/app_masks.h"
#include "core/utils/gender_text.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>

namespace oravela {

namespace {

QString patientSheetPhone(const QJsonObject& patient, const char* numberKey, const char* codeKey)
{
    const QString number = patient.value(QLatin1String(numberKey)).toString();
    if (number.isEmpty())
        return {};
    // The default applies only when the code isn't a string; a stored empty code stays empty.
    const QString code = patient.value(QLatin1String(codeKey)).toString(QStringLiteral("+55"));
    return code + u' ' + AppMasks::formatPhone(number);
}

QString patientSheetCustomText(const QString& type, const QJsonValue& value)
{
    // Only a JSON true gives "Sim"; the text "true" or the number 1 gives "Não".
    if (type == u"boolean")
        return value.toBool(false) && value.isBool() ? QStringLiteral("Sim") : QStringLiteral("Não");
    const QString text = value.isString() ? value.toString() : value.toVariant().toString();
    if (type == u"date") {
        const QString date = patientSheetDate(text);
        // A date that can't be read is shown as stored, so the answer isn't lost.
        return date.isEmpty() ? text : date;
    }
    return text;
}

} // namespace

QString patientPiiDisplayValue(const QJsonObject& patient, const QString& key, const QString& value)
{
    // Comes before the hidden test, so an empty value stays empty instead of showing bullets for
    // data that isn't there.
    if (value.isEmpty())
        return value;
    if (patient.value(u"pii_hidden").toArray().contains(QJsonValue(key)))
        return QStringLiteral("••••••");
    return value;
}

QString patientPhoneText(const QJsonObject& patient)
{
    return patientSheetPhone(patient, "phone", "phone_country_code");
}

QString patientWhatsappText(const QJsonObject& patient)
{
    // The flag wins over any WhatsApp number stored separately.
    if (patient.value(u"whatsapp_same_as_phone").toBool(false))
        return patientPhoneText(patient);
    return patientSheetPhone(patient, "whatsapp", "whatsapp_country_code");
}

QList<PatientSheetField> patientCustomSheetFields(const QJsonObject& patient, const JsonList& definitions)
{
    QList<PatientSheetField> fields;
    const QJsonValue values = patient.value(u"custom_fields");
    if (!values.isObject())
        return fields;
    const QJsonObject answers = values.toObject();
    for (const QJsonObject& definition : definitions) {
        const QString key = definition.value(u"key").toString();
        // Only an explicit false hides a field; a definition without the flag is shown.
        if (definition.value(u"show_in_record") == QJsonValue(false) || key.isEmpty())
            continue;
        const QJsonValue value = answers.value(key);
        // False and 0 are answers and stay; blank text is not.
        if (value.isUndefined() || value.isNull() || (value.isString() && value.toString().trimmed().isEmpty()))
            continue;
        PatientSheetField field(definition.value(u"label").toString(key), QString());
        const QString type = definition.value(u"type").toString();
        // A file answer that isn't an object is shown as text instead.
        if (type == u"file" && value.isObject())
            field.file = value.toObject();
        else
            field.value = patientSheetCustomText(type, value);
        fields.append(field);
    }
    return fields;
}

int patientSheetBoxWidth(int width, int columns, int span)
{
    constexpr int gap = 12;
    if (span >= columns)
        return width;
    // The gaps come off before the width is divided: 636 in 3 columns gives (636 - 24) / 3 = 204,
    // and a span of 2 is 2 × 204 + 12 = 420. Cutting to int at the end keeps a row from growing
    // past its width.
    const double column = double(width - (columns - 1) * gap) / columns;
    return int(span * column + (span - 1) * gap);
}

// Text without a known gender key is only trimmed.
QString patientSheetGender(const QString& text) { return genderKey(text) ? genderLabel(text) : text.trimmed(); }

QString patientSheetDate(const QString& text)
{
    const std::optional<QDate> date = serviceClinicDay(text);
    return date ? date->toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

} // namespace oravela
