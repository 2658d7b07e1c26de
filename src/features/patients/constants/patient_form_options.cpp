/*
 * Turns the clinic's stored option lists into lists ready for the patient form. Each public reader
 * takes the raw texts with readOptionList and passes them to normalizeOptions with its built-in
 * defaults. Nothing is cached from the settings, so a reader reflects whatever value it is given,
 * while the defaults are static lists built once on first use.
 */
#include "features/patients/constants/patient_form_options.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSet>

namespace oravela {

namespace {

// A list element as text: numbers in decimal, booleans as words; null, lists and maps give nothing (dropped).
QString patientOptionText(const QJsonValue& value)
{
    if (value.isString())
        return value.toString();
    if (value.isDouble())
        return QString::number(value.toDouble(), 'g', 16);
    if (value.isBool())
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return {};
}

} // namespace

const QStringList& PatientFormOptions::defaultInsuranceOptions()
{
    static const QStringList options { QStringLiteral("Particular"), QStringLiteral("Unimed"), QStringLiteral("Amil"),
        QStringLiteral("Bradesco Saúde"), QStringLiteral("SulAmérica"), QStringLiteral("Outros") };
    return options;
}

const QStringList& PatientFormOptions::defaultHowFoundOptions()
{
    static const QStringList options { QStringLiteral("Google"), QStringLiteral("Instagram"),
        QStringLiteral("Facebook"), QStringLiteral("Indicação"), QStringLiteral("Outros") };
    return options;
}

const QStringList& PatientFormOptions::defaultTagOptions()
{
    static const QStringList options { QStringLiteral("VIP"), QStringLiteral("Retorno Agendado"),
        QStringLiteral("Tratamento em Andamento"), QStringLiteral("Inadimplente") };
    return options;
}

QStringList PatientFormOptions::insuranceOptionsFromSettings(const QJsonValue& settings)
{
    // Insurers are the one list with a required last entry, so "Outros" is offered even when the
    // clinic's own list leaves it out.
    return normalizeOptions(readOptionList(settings, QStringLiteral("insurance_options")), defaultInsuranceOptions(),
        QStringLiteral("Outros"));
}

QStringList PatientFormOptions::howFoundOptionsFromSettings(const QJsonValue& settings)
{
    return normalizeOptions(
        readOptionList(settings, QStringLiteral("how_found_options")), defaultHowFoundOptions(), std::nullopt);
}

QStringList PatientFormOptions::tagOptionsFromSettings(const QJsonValue& settings)
{
    return normalizeOptions(readOptionList(settings, QStringLiteral("tag_options")), defaultTagOptions(), std::nullopt);
}

QStringList PatientFormOptions::readOptionList(const QJsonValue& settings, const QString& key)
{
    // A missing key or a value of the wrong type becomes an empty object or array at each step, so
    // bad settings end as an empty list and normalizeOptions then uses the defaults.
    const QJsonValue list = settings.toObject().value(u"patients").toObject().value(key);
    QStringList texts;
    for (const QJsonValue& item : list.toArray()) {
        const QString text = patientOptionText(item).trimmed();
        if (!text.isEmpty())
            texts.append(text);
    }
    return texts;
}

QStringList PatientFormOptions::normalizeOptions(
    const QStringList& raw, const QStringList& defaults, const std::optional<QString>& requiredTrailing)
{
    QStringList taken;
    QSet<QString> seen;
    for (const QString& item : raw.isEmpty() ? defaults : raw) {
        const QString text = item.trimmed();
        // Duplicates are compared in lower case and the first spelling wins: "Unimed", "unimed"
        // gives just "Unimed".
        if (!text.isEmpty() && !seen.contains(text.toLower())) {
            seen.insert(text.toLower());
            taken.append(text);
        }
    }
    if (requiredTrailing) {
        // Every spelling of the required entry is removed before it is appended, which fixes both
        // its place and its case: "outros", "Amil" becomes "Amil", "Outros".
        taken.removeIf(
            [&requiredTrailing](const QString& text) { return text.toLower() == requiredTrailing->toLower(); });
        taken.append(*requiredTrailing);
    }
    return taken.isEmpty() ? defaults : taken;
}

} // namespace oravela
