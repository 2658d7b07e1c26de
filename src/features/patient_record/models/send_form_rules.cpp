/*
 * Turns the JSON of forms and of their sent links into the texts, address and lists needed to
 * send, preview and print a form. Each function depends on its arguments alone and reads missing
 * fields as empty or as a default text, so partial records still give a result.
 */
#include "features/patient_record/models/send_form_rules.h"

#include "core/routing/route_location.h"
#include "core/utils/mask_pattern.h"

#include <QJsonArray>

namespace oravela {

// For patient "Ana Maria" and form "Anamnese" the text starts with: Olá Ana! Por favor, preencha o
// formulário "Anamnese". Without a name it starts with "Olá!".
QString sendFormWhatsappMessage(const QJsonObject& link)
{
    QString message = QStringLiteral("Olá");
    const QString name = link.value(u"patient").toObject().value(u"name").toString();
    // section with 0, 0 keeps what stands before the first space.
    if (!name.isEmpty())
        message += u' ' + name.section(u' ', 0, 0);
    const QString formName = link.value(u"form").toObject().value(u"name").toString(QStringLiteral("formulário"));
    return message + QStringLiteral("! Por favor, preencha o formulário \"") + formName
        + QStringLiteral("\" pelo link: ") + link.value(u"url").toString();
}

bool sendFormHasPatientPhone(const QJsonObject& link)
{
    const QJsonValue patient = link.value(u"patient");
    // Digits are counted instead of testing for an empty string, so a phone holding only
    // punctuation, such as "(-)", gives false.
    return patient.isObject() && !digitsOf(patient.toObject().value(u"phone").toString()).isEmpty();
}

QString sendFormPrintAddress(const QString& apiOrigin, const QString& slug)
{
    QString origin = apiOrigin;
    // Drops every trailing slash, since the path added below brings its own.
    while (origin.endsWith(u'/'))
        origin.chop(1);
    return origin + QStringLiteral("/formulario-impressao/") + encodePathSegment(slug);
}

JsonList sendFormFields(const QJsonObject& form)
{
    JsonList fields;
    for (const QJsonValue& field : form.value(u"fields").toArray()) {
        if (field.isObject())
            fields.append(field.toObject());
    }
    return fields;
}

// A missing field_type is treated as "text". Text and unknown types reach the end, where the
// field's own placeholder is used if it has one.
QString sendFormFieldHint(const QJsonObject& field)
{
    const QString type = field.value(u"field_type").toString(QStringLiteral("text"));
    if (type == u"textarea")
        return QStringLiteral("Resposta longa");
    if (type == u"date")
        return QStringLiteral("Selecione uma data");
    if (type == u"time")
        return QStringLiteral("Selecione um horário");
    if (type == u"select" || type == u"radio" || type == u"checkbox") {
        const QJsonArray options = field.value(u"options").toArray();
        // toVariant lets a numeric first option show as text, where QJsonValue::toString would
        // give an empty string.
        return options.isEmpty() ? QStringLiteral("Escolha uma opção") : options.first().toVariant().toString();
    }
    if (type == u"scale")
        return QStringLiteral("Escolha uma nota");
    if (type == u"yesno")
        return QStringLiteral("Sim ou não");
    const QString placeholder = field.value(u"placeholder").toString();
    return placeholder.isEmpty() ? QStringLiteral("Resposta") : placeholder;
}

QString sendFormFieldLabel(const QJsonObject& field)
{
    const QString label = field.value(u"label").toString(QStringLiteral("Campo"));
    // Only a real JSON true adds the mark: "Peso" becomes "Peso *".
    return field.value(u"required") == QJsonValue(true) ? label + QStringLiteral(" *") : label;
}

// A form without a status, or with one spelled differently, is left out.
JsonList sendFormPublished(const JsonList& forms)
{
    JsonList published;
    for (const QJsonObject& form : forms) {
        if (form.value(u"status").toString() == u"published")
            published.append(form);
    }
    return published;
}

} // namespace oravela
