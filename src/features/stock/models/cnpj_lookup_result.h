#pragma once

#include <QJsonObject>
#include <QString>

namespace oravela {

// What the public company registry knows of a CNPJ; a part it left out is the empty text.
struct CnpjLookupResult
{
    QString legalName = {};
    QString tradeName = {};
    // Digits only.
    QString phone = {};
    QString email = {};
    // Digits only.
    QString cep = {};
    // The street type and name joined ("Rua Augusta").
    QString street = {};
    QString number = {};
    QString complement = {};
    QString neighbourhood = {};
    QString city = {};
    QString state = {};

    bool operator==(const CnpjLookupResult&) const = default;
};

// Reads the registry's answer; values that are no texts count as absent.
CnpjLookupResult cnpjResultFromRegistry(const QJsonObject& answer);

} // namespace oravela
