#pragma once

#include "core/api/api_caller.h"
#include "core/state/provider.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace oravela {

// The charging preferences; `autoChargePlans` always goes, the others only when given (each control sends
// the one it changes, the dunning section its three together).
struct PatientPaymentPreferences
{
    bool autoChargePlans = false;
    std::optional<bool> patientPaysFee = std::nullopt;
    std::optional<QStringList> acceptedMethods = std::nullopt;
    std::optional<qint64> maxInstallments = std::nullopt;
    std::optional<qint64> chargeHour = std::nullopt;
    std::optional<qint64> dunningRetries = std::nullopt;
    std::optional<bool> failoverWhatsapp = std::nullopt;
};

// An existing gateway account connected by its API key. The key and the webhook token are secrets: they
// travel only in the body, which the call log never keeps.
// The settings' fields as the update sends them: only the preferences given.
QJsonObject patientPaymentSettingsFields(const PatientPaymentPreferences& preferences);

struct PaymentGatewayConnection
{
    QString provider = {};
    QString apiKey = {};
    QString environment = {};
    std::optional<QString> label = std::nullopt; // sent when not empty
    std::optional<QString> webhookToken = std::nullopt; // sent when not empty
};

// A rule choosing the payment account for a patient or a procedure.
struct PaymentRoutingRule
{
    QString scopeType = {}; // "patient" or "procedure"
    QString scopeId = {};
    QString paymentAccountId = {};
    std::optional<QString> scopeLabel = std::nullopt; // sent when not empty
};

// How the clinic charges patients: the charge configuration, preferences, payment accounts and their
// documents, routing rules, and the statement and split views.
class PatientPaymentSettingsApi final
{
public:
    explicit PatientPaymentSettingsApi(HttpClient& http);

    QCoro::Task<QJsonObject> getPatientPaymentConfig() const;
    QCoro::Task<void> updatePatientPaymentSettings(const PatientPaymentPreferences& preferences) const;

    // A new account for the clinic, created by the service at its payment provider.
    QCoro::Task<QJsonObject> openPatientPaymentAccount(const QJsonObject& account) const;
    QCoro::Task<QJsonObject> connectPatientPaymentGateway(const PaymentGatewayConnection& connection) const;
    // Renaming sends only the label, making default only `is_default`.
    QCoro::Task<void> updatePatientPaymentAccount(const QString& accountId,
        const std::optional<QString>& label = std::nullopt, const std::optional<bool>& isDefault = std::nullopt) const;
    QCoro::Task<void> deletePatientPaymentAccount(const QString& accountId) const;

    // Identity and company papers the provider needs before a new account may receive money.
    QCoro::Task<QJsonObject> uploadAsaasAccountDocument(
        const QString& accountId, const QString& documentType, const PickedFile& document) const;
    QCoro::Task<QJsonObject> replaceAsaasAccountDocument(
        const QString& accountId, const QString& documentFileId, const PickedFile& document) const;
    QCoro::Task<void> deleteAsaasAccountDocument(const QString& accountId, const QString& documentFileId) const;

    QCoro::Task<JsonList> getPatientPaymentRoutingRules() const;
    QCoro::Task<void> savePatientPaymentRoutingRule(const PaymentRoutingRule& rule) const;
    QCoro::Task<void> deletePatientPaymentRoutingRule(const QString& ruleId) const;

    // Dates are "yyyy-MM-dd" texts.
    QCoro::Task<QJsonObject> getPatientPaymentStatement(const QString& startDate, const QString& endDate) const;
    QCoro::Task<QJsonObject> getPatientPaymentSplits(const QString& startDate, const QString& endDate) const;

private:
    ApiCaller m_api;
};

extern const Provider<PatientPaymentSettingsApi> patientPaymentSettingsApiProvider;

} // namespace oravela
