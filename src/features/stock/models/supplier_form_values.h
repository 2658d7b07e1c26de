#pragma once

#include "features/stock/models/cnpj_lookup_result.h"

#include <QJsonObject>
#include <QString>

namespace oravela {

// The supplier form's texts as shown (document, phone and CEP in their masks).
struct SupplierFormValues
{
    QString document;
    QString name;
    QString legalName;
    QString phone;
    QString email;
    QString cep;
    QString street;
    QString number;
    QString complement;
    QString neighbourhood;
    QString city;
    QString state;
    QString notes;

    bool operator==(const SupplierFormValues&) const = default;

    // A stored supplier as the form shows it: document and phone formatted, the CEP's digits in its mask.
    static SupplierFormValues fromSupplier(const QJsonObject& supplier);
    // The 13 texts a save sends: trimmed, document, phone and CEP as digits, the state in upper case.
    QJsonObject toBody() const;
};

// What a registry answer offers each field, as the form shows it (phone and CEP in their masks, the state in
// capitals): the trade name falls back on the legal name, a CEP of other than 8 digits is left out. Which
// fields take it is the lookups' rule, not the answer's.
SupplierFormValues cnpjOffer(const CnpjLookupResult& company);

} // namespace oravela
