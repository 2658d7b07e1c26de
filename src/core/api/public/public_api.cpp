/*
 * Builds the requests under public and chooses, call by call, whose identity travels with them:
 * asPublic(), asPharmacy() with the token passed in, or neither for the shared client. That mark
 * is part of the request, so dropping it silently moves the call to another client. Answers come
 * back whole or unwrapped from one key. Failures reach the awaiting caller as exceptions, except
 * in the company lookup, which turns a RequestFailure into nullopt. No token is kept between
 * calls.
 */
#include "core/api/public/public_api.h"

#include "core/api/area_provider.h"
#include "core/api/request_failure.h"
#include "core/utils/mask_pattern.h"

namespace oravela {

namespace {

// Shared by reading the form and by both ways of submitting it; only the verb and the body differ.
QString registrationPath(const QString& token) { return apiPath({ u"public", u"patient-registration", token }); }

QString signPath(const QString& token) { return apiPath({ u"public", u"signatures", u"sign", token }); }

// For the kiosk's actions only, punch and check-location; reading the kiosk uses the address
// without an action.
QString kioskPath(const QString& token, QStringView action)
{
    return apiPath({ u"public", u"time-clock", token, action });
}

QString pharmacyAccountPath() { return apiPath({ u"public", u"pharmacy", u"me" }); }

QString dispensePath(const QString& prescriptionToken)
{
    return apiPath({ u"public", u"prescriptions", prescriptionToken, u"dispense" });
}

// lookupCompany is not a coroutine and can't co_return, so it needs a task that already holds the
// empty result.
QCoro::Task<std::optional<QJsonObject>> noCompany() { co_return std::nullopt; }

} // namespace

const Provider<PublicApi> publicApiProvider { "publicApiProvider", areaOnHttpClient<PublicApi> };

PublicApi::PublicApi(HttpClient& http)
    : m_api(http)
{
}

QCoro::Task<QJsonObject> PublicApi::getCaptchaConfig() const
{
    return m_api.fetchObject(ApiRequest::get(apiPath({ u"public", u"captcha-config" })).asPublic());
}

QCoro::Task<QJsonObject> PublicApi::getPublicMarketingForm(const QString& slug) const
{
    return m_api.fetchNested(
        ApiRequest::get(apiPath({ u"public", u"forms", slug })).asPublic(), QStringLiteral("form"));
}

QCoro::Task<QJsonObject> PublicApi::submitPublicMarketingForm(const QString& slug, const QJsonObject& answers) const
{
    return m_api.fetchObject(
        ApiRequest::post(apiPath({ u"public", u"forms", slug, u"responses" })).withBody(answers).asPublic());
}

QCoro::Task<QJsonObject> PublicApi::getPublicPatientRegistration(const QString& token) const
{
    return m_api.fetchObject(ApiRequest::get(registrationPath(token)).asPublic());
}

QCoro::Task<QJsonObject> PublicApi::submitPublicPatientRegistration(
    const QString& token, const QJsonObject& answers) const
{
    return m_api.fetchObject(ApiRequest::post(registrationPath(token)).withBody(answers).asPublic());
}

// The files are a list of pairs and not a map, so their order is kept and a key may occur twice.
QCoro::Task<QJsonObject> PublicApi::submitPublicPatientRegistrationFiles(
    const QString& token, const QJsonObject& answers, const QList<QPair<QString, PickedFile>>& files) const
{
    // With no files the JSON method does the work, which keeps a single place that builds the
    // plain submission.
    if (files.isEmpty())
        return submitPublicPatientRegistration(token, answers);
    return m_api.fetchObject(ApiRequest::post(registrationPath(token))
                                 .withForm(patientRegistrationBody(answers, files, std::nullopt))
                                 .asPublic());
}

QCoro::Task<QJsonObject> PublicApi::getPublicSignDocument(const QString& token) const
{
    return m_api.fetchNested(ApiRequest::get(signPath(token)).asPublic(), QStringLiteral("signature"));
}

QCoro::Task<QJsonObject> PublicApi::submitPublicSign(const QString& token, const QString& signatoryName) const
{
    // Returns the whole answer, unlike getPublicSignDocument on the same path, which unwraps
    // "signature".
    return m_api.fetchObject(ApiRequest::post(signPath(token))
                                 .withBody(QJsonObject { { QStringLiteral("signatory_name"), signatoryName } })
                                 .asPublic());
}

QCoro::Task<QJsonObject> PublicApi::verifyPublicDocument(const QString& code) const
{
    return m_api.fetchNested(
        ApiRequest::get(apiPath({ u"public", u"signatures", u"verify", code })).asPublic(), QStringLiteral("document"));
}

QCoro::Task<QJsonObject> PublicApi::getPublicSurvey(const QString& token) const
{
    return m_api.fetchObject(ApiRequest::get(apiPath({ u"public", u"surveys", token })).asPublic());
}

QCoro::Task<QJsonObject> PublicApi::respondPublicSurvey(
    const QString& token, qint64 score, const QString& comment) const
{
    // A score of 9 with the comment "  ok " sends score 9 and comment "ok"; with only spaces it
    // sends just the score. The score's range is not checked here.
    return m_api.fetchObject(ApiRequest::post(apiPath({ u"public", u"surveys", token, u"respond" }))
                                 .withBody(JsonBody()
                                               .put(QStringLiteral("score"), score)
                                               .text(QStringLiteral("comment"), comment.trimmed())
                                               .toObject())
                                 .asPublic());
}

QCoro::Task<QJsonObject> PublicApi::getPublicPatientCharge(const QString& token) const
{
    return m_api.fetchObject(ApiRequest::get(apiPath({ u"public", u"patient-charges", token })));
}

QCoro::Task<QJsonObject> PublicApi::payPublicPatientCharge(
    const QString& token, const QString& method, const std::optional<qint64>& installments) const
{
    JsonBody body;
    body.put(QStringLiteral("method"), method);
    // The presence test must come first, because reading an empty optional is undefined. No value,
    // 0 and 1 all leave the key out, so the body holds only the method; 3 sends installments 3.
    if (installments && *installments > 1)
        body.put(QStringLiteral("installments"), *installments);
    return m_api.fetchObject(
        ApiRequest::post(apiPath({ u"public", u"patient-charges", token, u"pay" })).withBody(body.toObject()));
}

QCoro::Task<QJsonObject> PublicApi::getPublicTimeClockKiosk(const QString& token) const
{
    return m_api.fetchObject(ApiRequest::get(apiPath({ u"public", u"time-clock", token })));
}

QCoro::Task<QJsonObject> PublicApi::punchPublicTimeClockKiosk(const QString& token, qint64 userId, const QString& pin,
    const std::optional<double>& latitude, const std::optional<double>& longitude,
    const std::optional<QString>& selfieBase64) const
{
    // The PIN and the user id travel in the body, while the kiosk's token is in the path. Latitude
    // and longitude are independent optionals: nothing here requires them to come as a pair.
    return m_api.fetchObject(ApiRequest::post(kioskPath(token, u"punch"))
                                 .withBody(JsonBody()
                                               .put(QStringLiteral("user_id"), userId)
                                               .put(QStringLiteral("pin"), pin)
                                               .opt(QStringLiteral("selfie_base64"), selfieBase64)
                                               .opt(QStringLiteral("geo_latitude"), latitude)
                                               .opt(QStringLiteral("geo_longitude"), longitude)
                                               .toObject()));
}

QCoro::Task<QJsonObject> PublicApi::checkPublicTimeClockLocation(const QString& token, qint64 userId,
    const QString& pin, const std::optional<double>& latitude, const std::optional<double>& longitude) const
{
    // valueOrNull keeps both coordinate keys in the body even without a value, where the punch
    // hands its optionals to opt().
    return m_api.fetchObject(
        ApiRequest::post(kioskPath(token, u"check-location"))
            .withBody(QJsonObject { { QStringLiteral("user_id"), userId }, { QStringLiteral("pin"), pin },
                { QStringLiteral("geo_latitude"), valueOrNull(latitude) },
                { QStringLiteral("geo_longitude"), valueOrNull(longitude) } }));
}

QCoro::Task<std::optional<QJsonObject>> PublicApi::lookupCompany(const QString& cnpj) const
{
    // Typed punctuation is dropped before the count, so "12.345.678/0001-00" becomes
    // "12345678000100", 14 digits, and its slash never reaches the path. Only the length is
    // tested, not the check digits.
    const QString digits = digitsOf(cnpj);
    if (digits.size() != 14)
        return noCompany();
    return fetchCompany(ApiRequest::get(apiPath({ u"public", u"company", digits })));
}

// Takes the request by value so that the coroutine owns it: the temporary made in lookupCompany is
// gone once that function returns, and a reference could dangle while this one is suspended.
QCoro::Task<std::optional<QJsonObject>> PublicApi::fetchCompany(ApiRequest request) const
{
    try {
        // The task has to be awaited inside the try. Returning it directly would let the failure
        // surface later, in the caller's await, beyond this catch. Exceptions that are not a
        // RequestFailure still pass through.
        co_return co_await m_api.fetchNested(std::move(request), QStringLiteral("company"));
    } catch (const RequestFailure&) {
        // An unknown company and a failed lookup look the same to the sign-up page: it fills nothing in.
    }
    co_return std::nullopt;
}

QCoro::Task<QJsonObject> PublicApi::getPharmacyAccount(const QString& pharmacistToken) const
{
    return m_api.fetchObject(ApiRequest::get(pharmacyAccountPath()).asPharmacy(pharmacistToken));
}

QCoro::Task<QJsonObject> PublicApi::updatePharmacyAccount(
    const QString& pharmacistToken, const QJsonObject& profile) const
{
    return m_api.fetchObject(ApiRequest::put(pharmacyAccountPath()).withBody(profile).asPharmacy(pharmacistToken));
}

QCoro::Task<void> PublicApi::pharmacyLogout(const QString& pharmacistToken) const
{
    // There is no stored token to clear here; the caller holds it and has to drop it.
    return m_api.fetchNothing(
        ApiRequest::post(apiPath({ u"public", u"pharmacy", u"auth", u"logout" })).asPharmacy(pharmacistToken));
}

QCoro::Task<JsonList> PublicApi::getPharmacistDispensations(const QString& pharmacistToken) const
{
    // Absent::IsEmpty makes an answer without "data" count as an empty list.
    return m_api.fetchList(
        ApiRequest::get(apiPath({ u"public", u"pharmacy", u"dispensations" })).asPharmacy(pharmacistToken),
        QStringLiteral("data"), Absent::IsEmpty);
}

// Two tokens with different roles: the prescription's goes in the path, the pharmacist's
// identifies who is asking. Both are QString, so swapping them compiles.
QCoro::Task<QJsonObject> PublicApi::getPublicPrescriptionDispense(
    const QString& prescriptionToken, const QString& pharmacistToken) const
{
    return m_api.fetchObject(ApiRequest::get(dispensePath(prescriptionToken)).asPharmacy(pharmacistToken));
}

QCoro::Task<QJsonObject> PublicApi::submitPrescriptionDispense(
    const QString& prescriptionToken, const QJsonObject& dispensation, const QString& pharmacistToken) const
{
    // Same path as getPublicPrescriptionDispense, but here the pharmacist's token is the last
    // argument, after the dispensation.
    return m_api.fetchObject(
        ApiRequest::post(dispensePath(prescriptionToken)).withBody(dispensation).asPharmacy(pharmacistToken));
}

} // namespace oravela
