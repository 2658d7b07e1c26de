/*
 * Answers per field key whether to show, require or mask it, from two sources: the settings stored
 * by apply and the categories hidden from the user. requiredError joins both. A lookup of an
 * unknown key yields a default Setting without storing one.
 */
#include "features/patients/models/patient_field_settings.h"

#include <QJsonObject>

namespace oravela {

void PatientFieldSettings::apply(const QJsonArray& fields)
{
    for (const QJsonValue& entry : fields) {
        const QJsonObject field = entry.toObject();
        const QString key = field.value(u"key").toString();
        // An entry that is no object also ends here, since it converts to an empty one.
        if (key.isEmpty())
            continue;
        const QJsonValue visible = field.value(u"visible");
        const QJsonValue required = field.value(u"required");
        // The whole setting is replaced, not merged: after {visible: false}, an entry for the same
        // key with only {required: true} makes the field visible again. A null or non-boolean flag
        // counts as missing.
        m_settings.insert(
            key, Setting { visible.isBool() ? visible.toBool() : true, required.isBool() ? required.toBool() : false });
    }
}

bool PatientFieldSettings::isVisible(const QString& key) const { return m_settings.value(key).visible; }

bool PatientFieldSettings::isRequired(const QString& key) const { return m_settings.value(key).required; }

QString PatientFieldSettings::label(const QString& base, const QString& key) const
{
    return isRequired(key) ? base + QStringLiteral(" *") : base;
}

std::optional<QString> PatientFieldSettings::requiredError(
    const QString& key, const QString& value, const QString& message) const
{
    // A withheld field is read-only in the form, so demanding a value would leave the user no way
    // to comply. A value of spaces alone counts as blank.
    if (isMasked(key) || !isRequired(key) || !value.trimmed().isEmpty())
        return std::nullopt;
    return message;
}

bool PatientFieldSettings::isMasked(const QString& key) const
{
    const QString category = categoryOf(key);
    // A key outside the table has no category and is not masked, whatever the hidden set holds.
    return !category.isEmpty() && m_hidden.contains(category);
}

QString PatientFieldSettings::categoryOf(const QString& key)
{
    // Keys sharing a category are withheld together: hiding "address" masks the seven keys from
    // cep to state.
    static const QHash<QString, QString> categories {
        { QStringLiteral("first_name"), QStringLiteral("name") },
        { QStringLiteral("last_name"), QStringLiteral("name") },
        { QStringLiteral("document"), QStringLiteral("cpf") },
        { QStringLiteral("rg"), QStringLiteral("rg") },
        { QStringLiteral("phone"), QStringLiteral("phone") },
        { QStringLiteral("whatsapp"), QStringLiteral("whatsapp") },
        { QStringLiteral("email"), QStringLiteral("email") },
        { QStringLiteral("cep"), QStringLiteral("address") },
        { QStringLiteral("street"), QStringLiteral("address") },
        { QStringLiteral("number"), QStringLiteral("address") },
        { QStringLiteral("complement"), QStringLiteral("address") },
        { QStringLiteral("neighborhood"), QStringLiteral("address") },
        { QStringLiteral("city"), QStringLiteral("address") },
        { QStringLiteral("state"), QStringLiteral("address") },
    };
    return categories.value(key);
}

} // namespace oravela
