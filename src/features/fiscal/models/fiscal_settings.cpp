/*
 * Converts the fiscal profile, its invoice defaults and the emitter summaries from JSON, and the
 * first two back to it. FiscalProfile and NfseCustomization read the same flat record, and
 * FiscalProfile::toJson merges both sets of keys into one map again. A field therefore has to be
 * added in both directions, or a save will not carry what was loaded. Texts of the wrong kind
 * throw FiscalRecordError out of the whole read, while unreadable numbers become none.
 */
#include "features/fiscal/models/fiscal_settings.h"

#include "core/json/json_read.h"
#include "features/fiscal/models/fiscal_json.h"

#include <QRegularExpression>

#include <limits>

namespace oravela {

namespace {

// The test is on the optional and not on its number, so a rate of 0 is saved as 0 and only an
// absent one as null.
QJsonValue fiscalOptionalNumber(const std::optional<double>& value)
{
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

std::optional<double> fiscalProfileDouble(const QJsonValue& value) { return fiscalDecimal(value); }

} // namespace

std::optional<int> fiscalProfileInt(const QJsonValue& value)
{
    // Both branches read into 64 bits so that the range test at the end can refuse what an int
    // cannot hold: "3000000000" gives none instead of a wrapped number.
    std::optional<qint64> whole;
    if (value.isDouble()) {
        whole = jsonWholePart(value);
    } else if (value.isString()) {
        // Stricter than toLongLong, which would also take a leading plus: " -3 " reads as -3, "+3"
        // gives none. A decimal text such as "2.0" is refused as well, although the JSON number
        // 2.0 is read.
        static const QRegularExpression digits(QStringLiteral("^-?\\d+$"));
        const QString text = value.toString().trimmed();
        bool ok = false;
        const qint64 read = text.toLongLong(&ok);
        if (ok && digits.match(text).hasMatch())
            whole = read;
    }
    if (!whole || *whole < std::numeric_limits<int>::min() || *whole > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(*whole);
}

QJsonValue fiscalBlankToNull(const std::optional<QString>& text)
{
    // An absent text and a blank one both end as null, so the saved map does not tell them apart.
    if (!text)
        return QJsonValue(QJsonValue::Null);
    const QString trimmed = text->trimmed();
    return trimmed.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(trimmed);
}

NfseCustomization NfseCustomization::fromJson(const QJsonObject& record)
{
    NfseCustomization read;
    read.defaultServiceCode = fiscalTextOrNull(record, u"default_service_code");
    read.defaultServiceDescription = fiscalTextOrNull(record, u"default_service_description");
    // A flag whose key is missing reads as false, and toJson then writes that false explicitly.
    read.issRetido = fiscalIsTrue(record, u"iss_retido");
    read.sendEmailToPatient = fiscalIsTrue(record, u"send_email_to_patient");
    read.sendWhatsappToPatient = fiscalIsTrue(record, u"send_whatsapp_to_patient");
    read.autoDraftOnPayment = fiscalIsTrue(record, u"auto_draft_on_payment");
    read.hospitalEquivalent = fiscalIsTrue(record, u"hospital_equivalent");
    read.patientDeliveryTemplate = fiscalTextOrNull(record, u"patient_delivery_template");
    read.rpsSerie = fiscalTextOrNull(record, u"rps_serie");
    read.observacoes = fiscalTextOrNull(record, u"observacoes");
    return read;
}

// The keys are flat, not nested under one of their own, because FiscalProfile::toJson copies them
// one by one into its map.
QJsonObject NfseCustomization::toJson() const
{
    return QJsonObject {
        { "default_service_code", fiscalBlankToNull(defaultServiceCode) },
        { "default_service_description", fiscalBlankToNull(defaultServiceDescription) },
        { "iss_retido", issRetido },
        { "send_email_to_patient", sendEmailToPatient },
        { "send_whatsapp_to_patient", sendWhatsappToPatient },
        { "auto_draft_on_payment", autoDraftOnPayment },
        { "hospital_equivalent", hospitalEquivalent },
        { "patient_delivery_template", fiscalBlankToNull(patientDeliveryTemplate) },
        { "rps_serie", fiscalBlankToNull(rpsSerie) },
        { "observacoes", fiscalBlankToNull(observacoes) },
    };
}

FiscalProfile FiscalProfile::fromJson(const QJsonObject& record)
{
    FiscalProfile read;
    // An id sent as a number would make fiscalTextOrNull throw; jsonIdAsString is used here and
    // for the IBGE code instead.
    read.id = jsonIdAsString(record.value(u"id"));
    read.name = fiscalTextOrNull(record, u"name");
    // The default stands in for a missing or null key only. An empty text is kept as it is, and
    // then isNacionalProvider is false for it. The tax regime below follows the same rule.
    read.provider = fiscalTextOrNull(record, u"provider").value_or(QStringLiteral("nacional"));
    read.legalName = fiscalTextOrNull(record, u"legal_name").value_or(QString());
    read.cnpj = fiscalTextOrNull(record, u"cnpj").value_or(QString());
    read.municipalRegistration = fiscalTextOrNull(record, u"municipal_registration");
    read.taxRegime = fiscalTextOrNull(record, u"tax_regime").value_or(QStringLiteral("simples"));
    // Accepts 3 as well as "3"; anything unreadable leaves the field empty without failing the
    // load.
    read.nacionalRegEspTrib = fiscalProfileInt(record.value(u"nacional_reg_esp_trib"));
    read.nacionalPiscofinsCst = fiscalTextOrNull(record, u"nacional_piscofins_cst");
    read.nacionalIbscbsCst = fiscalTextOrNull(record, u"nacional_ibscbs_cst");
    read.nacionalIbscbsClassTrib = fiscalTextOrNull(record, u"nacional_ibscbs_class_trib");
    read.nacionalCnbs = fiscalTextOrNull(record, u"nacional_cnbs");
    read.nacionalIbscbsIndOp = fiscalTextOrNull(record, u"nacional_ibscbs_ind_op");
    // The percentages may come as numbers or as texts with a comma or a point, so 2.5 and "2,5"
    // read alike.
    read.nacionalTotTribFedPct = fiscalProfileDouble(record.value(u"nacional_tot_trib_fed_pct"));
    read.nacionalTotTribMunPct = fiscalProfileDouble(record.value(u"nacional_tot_trib_mun_pct"));
    read.nacionalReterFederaisPj = fiscalIsTrue(record, u"nacional_reter_federais_pj");
    read.defaultIssRate = fiscalProfileDouble(record.value(u"default_iss_rate"));
    read.cnae = fiscalTextOrNull(record, u"cnae");
    read.cityName = fiscalTextOrNull(record, u"city_name").value_or(QString());
    read.cityIbgeCode = jsonIdAsString(record.value(u"city_ibge_code"));
    read.addressCep = fiscalTextOrNull(record, u"address_cep");
    read.addressStreet = fiscalTextOrNull(record, u"address_street");
    read.addressNumber = fiscalTextOrNull(record, u"address_number");
    read.addressNeighborhood = fiscalTextOrNull(record, u"address_neighborhood");
    read.addressComplement = fiscalTextOrNull(record, u"address_complement");
    // Handed the whole record, since the invoice defaults sit beside the profile's own keys.
    read.customization = NfseCustomization::fromJson(record);
    return read;
}

QJsonObject FiscalProfile::toJson() const
{
    // The fields that are not optional are written as texts even when blank: a company name of
    // spaces is saved as "" and not as null. Provider and tax regime go out exactly as held,
    // untrimmed.
    QJsonObject map {
        { "provider", provider },
        { "legal_name", legalName.trimmed() },
        { "cnpj", cnpj.trimmed() },
        { "municipal_registration", fiscalBlankToNull(municipalRegistration) },
        { "tax_regime", taxRegime },
        { "nacional_reg_esp_trib",
            nacionalRegEspTrib ? QJsonValue(*nacionalRegEspTrib) : QJsonValue(QJsonValue::Null) },
        { "nacional_piscofins_cst", fiscalBlankToNull(nacionalPiscofinsCst) },
        { "nacional_ibscbs_cst", fiscalBlankToNull(nacionalIbscbsCst) },
        { "nacional_ibscbs_class_trib", fiscalBlankToNull(nacionalIbscbsClassTrib) },
        { "nacional_cnbs", fiscalBlankToNull(nacionalCnbs) },
        { "nacional_ibscbs_ind_op", fiscalBlankToNull(nacionalIbscbsIndOp) },
        { "nacional_tot_trib_fed_pct", fiscalOptionalNumber(nacionalTotTribFedPct) },
        { "nacional_tot_trib_mun_pct", fiscalOptionalNumber(nacionalTotTribMunPct) },
        { "nacional_reter_federais_pj", nacionalReterFederaisPj },
        { "default_iss_rate", fiscalOptionalNumber(defaultIssRate) },
        { "cnae", fiscalBlankToNull(cnae) },
        { "city_name", cityName.trimmed() },
        { "city_ibge_code", fiscalBlankToNull(cityIbgeCode) },
        { "address_cep", fiscalBlankToNull(addressCep) },
        { "address_street", fiscalBlankToNull(addressStreet) },
        { "address_number", fiscalBlankToNull(addressNumber) },
        { "address_neighborhood", fiscalBlankToNull(addressNeighborhood) },
        { "address_complement", fiscalBlankToNull(addressComplement) },
    };
    // Added after the map is built because an initializer list cannot leave a key out. " Matriz "
    // is saved as "Matriz", and spaces alone add no key.
    if (name && !name->trimmed().isEmpty())
        map.insert(QStringLiteral("name"), name->trimmed());
    const QJsonObject extra = customization.toJson();
    // insert replaces the value of a key already present, so a key used by both structs would end
    // up with the customization's value. The two sets share none, and a new key should keep it
    // that way.
    for (auto it = extra.begin(); it != extra.end(); ++it)
        map.insert(it.key(), it.value());
    return map;
}

FiscalSettings FiscalSettings::fromJson(const QJsonObject& record)
{
    FiscalSettings settings;
    const QJsonValue profile = record.value(u"profile");
    // A missing or null profile leaves the optional empty, which FiscalPageState::configIdentity
    // can report as "new". An empty object still gives a profile, filled with the defaults.
    if (profile.isObject())
        settings.profile = FiscalProfile::fromJson(profile.toObject());
    return settings;
}

EmissorSummary EmissorSummary::fromJson(const QJsonObject& record)
{
    const QJsonValue id = record.value(u"id");
    // Stricter than the profile's id, which may be absent: a summary has no empty state for its
    // id, so a missing, null or numeric one is refused.
    if (!id.isString())
        throw FiscalRecordError(QStringLiteral("id"));
    EmissorSummary summary;
    summary.id = id.toString();
    // "Emissor" replaces a missing or null name; an empty text stays empty.
    summary.name = fiscalTextOrNull(record, u"name").value_or(QStringLiteral("Emissor"));
    summary.isDefault = fiscalIsTrue(record, u"is_default");
    summary.provider = fiscalTextOrNull(record, u"provider").value_or(QStringLiteral("nacional"));
    return summary;
}

} // namespace oravela
