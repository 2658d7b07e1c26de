/*
 * Converts between the address the service stores and the seven texts of an address block. Reading
 * flattens a map or a single line into texts; writing trims the texts, drops blanks and composes
 * the one-line form. An edit goes through buildAddressMapOver, which first builds a fresh map from
 * all fields and then copies over the stored map only the parts that differ from the opening
 * snapshot.
 */
#include "features/settings/models/address_map.h"

#include "core/json/json_read.h"
#include "core/utils/app_masks.h"

#include <QStringList>

namespace oravela {

namespace {

// A part of a stored address map as text: texts as they are, numbers and flags in their text form.
QString addressPartText(const QJsonObject& stored, QStringView key)
{
    const QJsonValue value = stored.value(key);
    if (value.isString())
        return value.toString();
    if (value.isDouble() || value.isBool())
        return jsonIdAsString(value).value_or(QString());
    // Null, missing, array and object values all read as an empty text.
    return {};
}

// Skipping blanks keeps separators from doubling or trailing: "Recife" and "" joined with " - "
// give just "Recife".
QString joinPresent(const QStringList& parts, const QString& separator)
{
    QStringList present;
    for (const QString& part : parts) {
        if (!part.isEmpty())
            present.append(part);
    }
    return present.join(separator);
}

} // namespace

AddressValues addressValuesFromStored(const QJsonValue& stored)
{
    // One line of text is wrapped as a map with only "full", so both stored forms share the
    // reading below; any other kind leaves the map empty and every field blank.
    QJsonObject map;
    if (stored.isObject())
        map = stored.toObject();
    else if (stored.isString() && !stored.toString().trimmed().isEmpty())
        map.insert(QStringLiteral("full"), stored.toString().trimmed());
    AddressValues values;
    values.cep = AppMasks::strip(addressPartText(map, u"cep").trimmed());
    values.street = addressPartText(map, u"street");
    values.number = addressPartText(map, u"number");
    values.complement = addressPartText(map, u"complement");
    values.neighborhood = addressPartText(map, u"neighborhood");
    values.city = addressPartText(map, u"city");
    values.state = addressPartText(map, u"state");
    // The one-line form is used only when there is no street, which is how a plain text address
    // reaches the street field.
    if (values.street.isEmpty())
        values.street = addressPartText(map, u"full");
    return values;
}

std::optional<QJsonObject> buildAddressMap(const AddressValues& values)
{
    const QString cep = values.cep.trimmed();
    const QString street = values.street.trimmed();
    const QString number = values.number.trimmed();
    const QString complement = values.complement.trimmed();
    const QString neighborhood = values.neighborhood.trimmed();
    const QString city = values.city.trimmed();
    const QString state = values.state.trimmed().toUpper();
    // Street "Rua A", number "10", city "Recife", state "pe" and CEP "50000-000" give "Rua A, 10,
    // Recife - PE, CEP 50000-000". The CEP stays here as typed, while the "cep" key gets its
    // stripped form.
    const QString full = joinPresent({ joinPresent({ street, number }, QStringLiteral(", ")), complement, neighborhood,
                                         joinPresent({ city, state }, QStringLiteral(" - ")),
                                         cep.isEmpty() ? QString() : QStringLiteral("CEP ") + cep },
        QStringLiteral(", "));
    QJsonObject map;
    const auto put = [&map](const char* key, const QString& value) {
        if (!value.isEmpty())
            map.insert(QLatin1String(key), value);
    };
    put("cep", AppMasks::strip(cep));
    put("street", street);
    put("number", number);
    put("complement", complement);
    put("neighborhood", neighborhood);
    put("city", city);
    put("state", state);
    put("full", full);
    if (map.isEmpty())
        return std::nullopt;
    return map;
}

std::optional<QJsonObject> buildAddressMapOver(
    const QJsonValue& stored, const AddressValues& opened, const AddressValues& values)
{
    const std::optional<QJsonObject> fresh = buildAddressMap(values);
    // With no stored map there are no keys to preserve, so the fresh map is the whole answer.
    if (!stored.isObject())
        return fresh;
    QJsonObject map = stored.toObject();
    // Leaving early returns the stored map as it is, so its "full" is not recomposed when nothing
    // was edited.
    if (values == opened)
        return map.isEmpty() ? std::nullopt : std::optional<QJsonObject>(map);
    const QJsonObject typed = fresh.value_or(QJsonObject());
    // The texts are compared as shown, before trimming. Changing only the number from "10" to "12"
    // marks "number", and "full" is marked in every edit because it depends on the other parts.
    const std::pair<const char*, bool> parts[]
        = { { "cep", values.cep != opened.cep }, { "street", values.street != opened.street },
              { "number", values.number != opened.number }, { "complement", values.complement != opened.complement },
              { "neighborhood", values.neighborhood != opened.neighborhood }, { "city", values.city != opened.city },
              { "state", values.state != opened.state }, { "full", true } };
    for (const auto& [key, changed] : parts) {
        const QString name = QLatin1String(key);
        if (!changed)
            continue;
        // A changed part missing from the fresh map was cleared by the user, so its key is removed
        // instead of being stored as an empty text.
        if (typed.contains(name))
            map.insert(name, typed.value(name));
        else
            map.remove(name);
    }
    return map.isEmpty() ? std::nullopt : std::optional<QJsonObject>(map);
}

} // namespace oravela
