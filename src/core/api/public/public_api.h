#pragma once

#include "core/api/api_caller.h"
#include "core/state/provider.h"

#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

namespace oravela {

// Pages for people without an account in the clinic. Tokens, slugs and codes come from the page's
// address and always travel as one path segment.
//  - public client: no session headers, not in the call log (registration, forms, signing, surveys);
//  - shared client: the session headers when someone is signed in (charges, time-clock kiosk, company
//    lookup);
//  - pharmacy client: only the pharmacist's own token.
class PublicApi final
{
public:
    explicit PublicApi(HttpClient& http);

    // {enabled, provider, site_key}.
    QCoro::Task<QJsonObject> getCaptchaConfig() const;
    QCoro::Task<QJsonObject> getPublicMarketingForm(const QString& slug) const;
    // `answers`: {answers: [{field_index, value}], captcha_token?, patient_token?}, sent unchanged.
    QCoro::Task<QJsonObject> submitPublicMarketingForm(const QString& slug, const QJsonObject& answers) const;
    QCoro::Task<QJsonObject> getPublicPatientRegistration(const QString& token) const;
    QCoro::Task<QJsonObject> submitPublicPatientRegistration(const QString& token, const QJsonObject& answers) const;
    // Plain JSON without files; a multipart upload with them (custom field key → picked file).
    QCoro::Task<QJsonObject> submitPublicPatientRegistrationFiles(
        const QString& token, const QJsonObject& answers, const QList<QPair<QString, PickedFile>>& files) const;
    QCoro::Task<QJsonObject> getPublicSignDocument(const QString& token) const;
    QCoro::Task<QJsonObject> submitPublicSign(const QString& token, const QString& signatoryName) const;
    QCoro::Task<QJsonObject> verifyPublicDocument(const QString& code) const;
    QCoro::Task<QJsonObject> getPublicSurvey(const QString& token) const;
    // The comment is trimmed and sent only when something is left.
    QCoro::Task<QJsonObject> respondPublicSurvey(const QString& token, qint64 score, const QString& comment) const;

    QCoro::Task<QJsonObject> getPublicPatientCharge(const QString& token) const;
    // Installments are sent only above 1. Card payments answer a "hosted_url" to open in the browser.
    QCoro::Task<QJsonObject> payPublicPatientCharge(
        const QString& token, const QString& method, const std::optional<qint64>& installments = std::nullopt) const;
    QCoro::Task<QJsonObject> getPublicTimeClockKiosk(const QString& token) const;
    QCoro::Task<QJsonObject> punchPublicTimeClockKiosk(const QString& token, qint64 userId, const QString& pin,
        const std::optional<double>& latitude = std::nullopt, const std::optional<double>& longitude = std::nullopt,
        const std::optional<QString>& selfieBase64 = std::nullopt) const;
    // The coordinates are sent as null when absent.
    QCoro::Task<QJsonObject> checkPublicTimeClockLocation(const QString& token, qint64 userId, const QString& pin,
        const std::optional<double>& latitude, const std::optional<double>& longitude) const;
    // The company of a CNPJ as typed (any punctuation), or nullopt: without a request when it does not have
    // 14 digits, and when the request fails (unknown company, no connection).
    QCoro::Task<std::optional<QJsonObject>> lookupCompany(const QString& cnpj) const;

    QCoro::Task<QJsonObject> getPharmacyAccount(const QString& pharmacistToken) const;
    QCoro::Task<QJsonObject> updatePharmacyAccount(const QString& pharmacistToken, const QJsonObject& profile) const;
    QCoro::Task<void> pharmacyLogout(const QString& pharmacistToken) const;
    QCoro::Task<JsonList> getPharmacistDispensations(const QString& pharmacistToken) const;
    // {prescription, medications, dispensed_medications}.
    QCoro::Task<QJsonObject> getPublicPrescriptionDispense(
        const QString& prescriptionToken, const QString& pharmacistToken) const;
    // `dispensation`: {medications, notes}, sent unchanged.
    QCoro::Task<QJsonObject> submitPrescriptionDispense(
        const QString& prescriptionToken, const QJsonObject& dispensation, const QString& pharmacistToken) const;

private:
    QCoro::Task<std::optional<QJsonObject>> fetchCompany(ApiRequest request) const;

    ApiCaller m_api;
};

extern const Provider<PublicApi> publicApiProvider;

} // namespace oravela
