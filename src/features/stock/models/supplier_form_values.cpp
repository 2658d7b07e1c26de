/*
 * Converts supplier data between stored JSON, the texts a form shows and the JSON a save sends.
 * fromSupplier reads a stored record and cnpjOffer a company lookup's result, both into a
 * SupplierFormValues; toBody goes the other way, trimming texts and taking the masks off.
 * cnpjOffer sets neither document nor notes, so those two stay empty in an offer.
 */
#include "features/stock/models/supplier_form_values.h"

#include "core/json/json_read.h"
#include "core/utils/app_masks.h"

namespace oravela {

namespace {

// Cuts at eight characters and adds the dash from the sixth on: "12345678" gives "12345-678",
// "123456" gives "12345-6" and "12345" stays as it is.
QString cepInMask(const QString& text)
{
    const QString digits = AppMasks::strip(text).left(8);
    return digits.size() > 5 ? digits.left(5) + u'-' + digits.mid(5) : digits;
}

} // namespace

SupplierFormValues SupplierFormValues::fromSupplier(const QJsonObject& supplier)
{
    SupplierFormValues values;
    values.document = AppMasks::formatDocument(readText(supplier, u"document"));
    values.name = readText(supplier, u"name");
    values.legalName = readText(supplier, u"legal_name");
    // As stored: the phone field shows it in its own form and gives it back unchanged.
    values.phone = readText(supplier, u"phone");
    values.email = readText(supplier, u"email");
    values.cep = cepInMask(readText(supplier, u"cep"));
    values.street = readText(supplier, u"street");
    values.number = readText(supplier, u"number");
    values.complement = readText(supplier, u"complement");
    values.neighbourhood = readText(supplier, u"neighborhood");
    values.city = readText(supplier, u"city");
    values.state = readText(supplier, u"state");
    values.notes = readText(supplier, u"notes");
    return values;
}

// All 13 keys are sent even when a text is empty, so a field the user cleared goes out as an empty
// text instead of being left out.
QJsonObject SupplierFormValues::toBody() const
{
    return QJsonObject {
        { "name", name.trimmed() },
        { "legal_name", legalName.trimmed() },
        { "document", AppMasks::strip(document) },
        { "phone", AppMasks::strip(phone) },
        { "email", email.trimmed() },
        { "cep", AppMasks::strip(cep) },
        { "street", street.trimmed() },
        { "number", number.trimmed() },
        { "complement", complement.trimmed() },
        { "neighborhood", neighbourhood.trimmed() },
        { "city", city.trimmed() },
        { "state", state.trimmed().toUpper() },
        { "notes", notes.trimmed() },
    };
}

SupplierFormValues cnpjOffer(const CnpjLookupResult& company)
{
    SupplierFormValues offer;
    offer.legalName = company.legalName;
    offer.name = company.tradeName.isEmpty() ? company.legalName : company.tradeName;
    offer.phone = company.phone.isEmpty() ? QString() : AppMasks::formatPhone(company.phone);
    offer.email = company.email;
    // The length is tested on the raw text, since cepInMask would cut a longer one to eight and
    // make it look whole.
    offer.cep = company.cep.size() == 8 ? cepInMask(company.cep) : QString();
    offer.street = company.street;
    offer.number = company.number;
    offer.complement = company.complement;
    offer.neighbourhood = company.neighbourhood;
    offer.city = company.city;
    offer.state = company.state.toUpper();
    return offer;
}

} // namespace oravela
