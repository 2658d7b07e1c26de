#pragma once

#include "core/json/json_read.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace oravela {

// Every account record the configuration lists (order kept), and the usable ones among them.
JsonList configAccounts(const QJsonObject& config);
JsonList connectedConfigAccounts(const QJsonObject& config);
bool isConnectedAccount(const QJsonObject& account);

// "Produção", "Sandbox (teste)" or "—".
QString paymentEnvironmentLabel(const QString& environment);

// The accounts still under the provider's review, read for the next look: the labels of their readiness
// joined with "|" (a new set of pending accounts starts a new count of looks), and the wait before it, in
// seconds (each account's `retry_after_seconds`, 30 when absent, within 5..60; the shortest wins). No wait
// when nothing is pending.
struct ReadinessPoll
{
    QString signature;
    std::optional<int> delaySeconds;
};
ReadinessPoll readinessPollOf(const JsonList& accounts);
// At most this many looks follow one another for the same pending set.
inline constexpr int maxReadinessPolls = 20;

// A percentage with at most two decimals, trailing zeros dropped, "," as the decimal point: 2.5 → "2,5".
QString formatFeePercent(double value);

// The methods the payment page offers; all three when the configuration names none.
QStringList acceptedPaymentMethods(const QJsonObject& config);
// The methods after one box changed, without repeats; none when nothing would be left.
std::optional<QStringList> toggledPaymentMethods(QStringList methods, const QString& method, bool ticked);

// The address a provider sends its confirmations to: the service's origin and the provider's path; none
// when the service names no path for it (the bare origin would receive nothing).
std::optional<QString> webhookAddress(const QString& origin, const QJsonObject& webhookPaths, const QString& provider);

// A typed refund in reais ("1.234,56": a dot only groups thousands) as cents; none when it is no amount.
std::optional<qint64> parseRefundCents(const QString& text);

// The fields of the account-opening form, by key.
struct AccountOpeningForm
{
    QString name;
    QString email;
    QString document;
    QString mobilePhone;
    QString birthDate;
    QString income;
    QString postalCode;
    QString address;
    QString addressNumber;
    QString complement;
    QString province;
    std::optional<QString> companyType;
};
// The body sent to open the account, or the notice that stops it. The income goes as reais with two decimals
// from integer cents, so no binary fraction reaches the service.
struct AccountOpeningBody
{
    std::optional<QJsonObject> body;
    QString refusal;
};
AccountOpeningBody accountOpeningBody(const AccountOpeningForm& form);

// Whether the service's refusal says the document already has an account.
bool saysDocumentHasAccount(const QString& message);

} // namespace oravela
