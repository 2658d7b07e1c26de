#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace oravela {

// The seven fields of an address block as they are shown (the CEP with its mask).
struct AddressValues
{
    QString cep;
    QString street;
    QString number;
    QString complement;
    QString neighborhood;
    QString city;
    QString state;

    bool operator==(const AddressValues&) const = default;
};

// The fields an address block starts with, from what the service holds: an address map (values of any
// kind read as text), an address kept as one line of text (shown in the street field, for the user to
// split), or nothing. The CEP comes as its digits; the block masks it.
AddressValues addressValuesFromStored(const QJsonValue& stored);
// The address map of the fields ("cep" as digits, "state" in upper case, "full" the address on one line),
// or none when every field is blank, so a blank block never writes an empty address.
std::optional<QJsonObject> buildAddressMap(const AddressValues& values);
// The address map of an edit: the stored map with only the parts the user changed from `opened` rewritten
// (and "full" with them), so an untouched CEP keeps its stored form and keys the block does not show stay.
std::optional<QJsonObject> buildAddressMapOver(
    const QJsonValue& stored, const AddressValues& opened, const AddressValues& values);

} // namespace oravela
