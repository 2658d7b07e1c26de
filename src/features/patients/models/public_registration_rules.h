#pragma once

#include "core/json/json_read.h"

#include <QHash>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace oravela {

// Where a standard field of the public self-registration form stands: its section, its row and whether it
// is the row's first field.
struct PublicRegistrationField
{
    const char* key;
    const char* label;
    int section; // 0 personal, 1 address, 2 other
    int row;
    bool first;
};

const QList<PublicRegistrationField>& publicRegistrationFields();
const QStringList& publicRegistrationSectionTitles();

// What the service's reply asks for: the standard keys in their sending order and which are required
// (only an exact true counts).
struct PublicRegistrationAsked
{
    QStringList keys;
    QHash<QString, bool> required;
};
PublicRegistrationAsked readPublicRegistrationAsked(const QJsonObject& reply);

// A prefilled value as the form shows it (dates as dd/mm/aaaa, phones, CPF and CEP masked).
QString publicRegistrationDisplayValue(const QString& key, const QJsonValue& value);
// "dd/mm/aaaa" (any separators) as "aaaa-mm-dd"; any text without exactly eight digits as it came.
QString publicRegistrationIsoDate(const QString& text);
// The message a standard field shows for its text, or nothing when it may be sent.
std::optional<QString> publicRegistrationFieldError(const QString& key, const QString& text, bool required);
// Eleven digits whose two check digits agree; repeated digits (000…, 111…) are refused.
bool isValidCpf(const QString& text);

// What the page holds when it sends.
struct PublicRegistrationEntries
{
    QStringList keys; // the asked keys, in order
    QHash<QString, QString> texts; // the standard inputs' texts as shown
    std::optional<QString> gender;
    bool whatsappSameAsPhone = false;
    QJsonObject prefill;
    QJsonObject customFields;
    std::optional<QString> captchaToken;
};
QJsonObject publicRegistrationPayload(const PublicRegistrationEntries& entries);

// The clinic's questions as sent: files always (their stored object or null), texts trimmed when not empty
// (dates as aaaa-mm-dd), choices and yes/no only once chosen.
QJsonObject publicRegistrationCustomValues(
    const JsonList& definitions, const QJsonObject& chosen, const QHash<QString, QString>& texts);

} // namespace oravela
