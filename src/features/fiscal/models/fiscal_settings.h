#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace oravela {

// Invoice defaults and delivery options; their keys sit in the profile's own map.
struct NfseCustomization
{
    std::optional<QString> defaultServiceCode;
    std::optional<QString> defaultServiceDescription;
    bool issRetido = false;
    bool sendEmailToPatient = false;
    bool sendWhatsappToPatient = false;
    bool autoDraftOnPayment = false;
    bool hospitalEquivalent = false;
    std::optional<QString> patientDeliveryTemplate;
    std::optional<QString> rpsSerie;
    std::optional<QString> observacoes;

    static NfseCustomization fromJson(const QJsonObject& record);
    // Every key, blank texts as null so a save clears what the user emptied.
    QJsonObject toJson() const;
};

// Who issues (company data, tax regime, address) and the invoice defaults, for the clinic or one emitter.
// Reading throws FiscalRecordError when a text key carries a number or a map; an unreadable number is left out.
struct FiscalProfile
{
    std::optional<QString> id;
    std::optional<QString> name;
    QString provider = QStringLiteral("nacional");
    QString legalName;
    QString cnpj;
    std::optional<QString> municipalRegistration;
    QString taxRegime = QStringLiteral("simples");
    std::optional<int> nacionalRegEspTrib;
    std::optional<QString> nacionalPiscofinsCst;
    std::optional<QString> nacionalIbscbsCst;
    std::optional<QString> nacionalIbscbsClassTrib;
    std::optional<QString> nacionalCnbs;
    std::optional<QString> nacionalIbscbsIndOp;
    std::optional<double> nacionalTotTribFedPct;
    std::optional<double> nacionalTotTribMunPct;
    bool nacionalReterFederaisPj = false;
    std::optional<double> defaultIssRate;
    std::optional<QString> cnae;
    QString cityName;
    std::optional<QString> cityIbgeCode;
    std::optional<QString> addressCep;
    std::optional<QString> addressStreet;
    std::optional<QString> addressNumber;
    std::optional<QString> addressNeighborhood;
    std::optional<QString> addressComplement;
    NfseCustomization customization;

    static FiscalProfile fromJson(const QJsonObject& record);
    // The map that is saved: texts trimmed, optional ones blank-to-null. Every key is written (null when
    // blank or absent, the ISS rate included, so emptying a field clears it at the service), except a blank
    // "name" and the id.
    QJsonObject toJson() const;
};

// The saved profile of the clinic or of the selected emitter.
struct FiscalSettings
{
    std::optional<FiscalProfile> profile;

    static FiscalSettings fromJson(const QJsonObject& record);
};

// One emitter in a list. fromJson throws FiscalRecordError without a text id.
struct EmissorSummary
{
    QString id;
    QString name = QStringLiteral("Emissor");
    bool isDefault = false;
    QString provider = QStringLiteral("nacional");

    static EmissorSummary fromJson(const QJsonObject& record);
};

// A whole number: a number cut toward zero, or a text of digits; none for anything else.
std::optional<int> fiscalProfileInt(const QJsonValue& value);
// Null stays null; a text is trimmed and an empty result is null.
QJsonValue fiscalBlankToNull(const std::optional<QString>& text);

} // namespace oravela
