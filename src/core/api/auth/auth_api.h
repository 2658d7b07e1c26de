#pragma once

#include "core/api/api_caller.h"
#include "core/state/provider.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace oravela {

// The address typed on the sign-up page; every part is optional.
struct SignupAddress
{
    QString cep;
    QString street;
    QString number;
    QString city;
    QString state;
};

// The sign-up fields sent to POST /v1/auth/register.
struct SignupFields
{
    QString name;
    QString clinicName;
    QString email;
    QString password;
    QString passwordConfirmation;
    QString payerType; // "pf" for a person, "pj" for a company
    std::optional<QString> ref;
    std::optional<QString> gaClientId;
    std::optional<QString> utmMedium;
    QString document;
    QString phone;
    SignupAddress address;
    std::optional<QString> responsibleDocument;
};

// The optional parts of an acceptance of legal documents.
struct LegalAcceptance
{
    QStringList versionIds;
    std::optional<QString> marketingVersionId;
    std::optional<bool> marketingOptedIn;
    std::optional<QString> contractSelfieBase64;
    std::optional<QJsonObject> contractGeo;
};

// Authentication, onboarding and legal calls.
class AuthApi final
{
public:
    explicit AuthApi(HttpClient& http);

    // Session. login, impersonate and registerAccount answer {token, user}; me answers {user}.
    QCoro::Task<QJsonObject> login(const QString& email, const QString& password) const;
    QCoro::Task<void> logout() const;
    QCoro::Task<QJsonObject> me() const;
    QCoro::Task<JsonList> myTenants() const;
    QCoro::Task<void> switchTenant(const QString& tenantId) const;
    QCoro::Task<QJsonObject> impersonate(const QString& linkToken) const;

    // Account and password.
    QCoro::Task<QJsonObject> registerAccount(const SignupFields& fields) const;
    QCoro::Task<QJsonObject> forgotPassword(const QString& email) const;
    QCoro::Task<QJsonObject> resetPassword(
        const QString& email, const QString& password, const QString& passwordConfirmation, const QString& token) const;
    QCoro::Task<QJsonObject> verifyEmail(const QString& email, const QString& token) const;
    QCoro::Task<QJsonObject> resendVerificationEmail(const QString& email) const;
    QCoro::Task<QJsonObject> getGoogleConfig() const;
    QCoro::Task<QJsonObject> getSignupConfig() const;

    // Onboarding: the clinic name is sent only when not empty.
    QCoro::Task<QJsonObject> completeOnboarding(const QString& clinicName) const;

    // Legal documents.
    QCoro::Task<QJsonObject> getLegalStatus() const;
    QCoro::Task<QJsonObject> acceptLegalDocuments(const LegalAcceptance& acceptance) const;
    QCoro::Task<QJsonObject> postponeLegalDocument(const QString& versionId) const;
    QCoro::Task<QJsonObject> updateMarketingConsent(bool optedIn, const QString& versionId) const;

private:
    ApiCaller m_api;
};

extern const Provider<AuthApi> authApiProvider;

// The JSON text of the sign-up body, keys in the order the service documents.
QByteArray signupBody(const SignupFields& fields);

} // namespace oravela
