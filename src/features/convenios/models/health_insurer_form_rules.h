#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace oravela {

// What the insurer form holds, as typed.
struct HealthInsurerFormValues
{
    QString kind;
    QString channel;
    QString version;
    bool active = true;
    QString name;
    QString registry;
    QString cnpj;
    QString providerCode;
    QString dayFrom;
    QString dayTo;
    QString paymentTerm;
    QString authorizationValidity;
    QString returnWindow;
    QString cardMask;
    QString portal;
    QString notes;
};

// The form's starting values for a record (an empty record for a new insurer).
HealthInsurerFormValues healthInsurerFormValuesOf(const QJsonObject& insurer);
// The body of the create or update call. The ANS keys go only with an ANS operator.
QJsonObject healthInsurerPayload(const HealthInsurerFormValues& values);

// The fields' checks: the message, or nullopt when the text passes.
std::optional<QString> insurerNameError(const QString& text);
std::optional<QString> ansRegistryError(const QString& text);
std::optional<QString> insurerCnpjError(const QString& text);
// A blank text passes; otherwise a whole number from `minimum` to `maximum`.
std::optional<QString> insurerNumberError(const QString& text, int minimum, int maximum);
std::optional<QString> insurerPortalError(const QString& text);

// How an ANS operator of the search is listed and what it puts in the form.
QString ansOperatorTitle(const QJsonObject& ansOperator);
QString ansOperatorSubtitle(const QJsonObject& ansOperator);
void applyAnsOperator(HealthInsurerFormValues& values, const QJsonObject& ansOperator);

} // namespace oravela
