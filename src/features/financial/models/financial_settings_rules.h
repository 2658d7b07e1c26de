#pragma once

#include "core/json/json_read.h"

#include <QColor>
#include <QDate>
#include <QHash>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace oravela {

// The five notice switches, in the order the settings show them.
const QStringList& financialNoticeKeys();
// The switches and the days text of a pricing configuration, with their defaults for what is missing.
QHash<QString, bool> financialNoticeFlags(const QJsonObject& pricingConfig);
QString financialNoticeDaysText(const QJsonObject& pricingConfig);
// The saved preferences: every switch and the days (not a number: 3; held to 0..90).
QJsonObject financialNoticePreferences(const QHash<QString, bool>& flags, const QString& daysText);

// A rate as typed, "2,5" or "2.5"; none when blank or unreadable.
std::optional<double> financialRateText(const QString& text);
// The text a stored rate shows in a card machine's field: the number's shortest text with a decimal comma
// ("2,5", "5"); a value stored as text as it is; empty when missing.
QString financialRateFieldText(const QJsonValue& value);
// The same with a decimal point ("2.5"), as a pricing default and a machine's listed rate show it.
QString financialPlainNumberText(const QJsonValue& value);
// The whole pricing map with the two defaults that read as numbers put in.
QJsonObject financialPricingBody(QJsonObject config, const QString& taxText, const QString& cardFeeText);

// "bank · number · Saldo R$ … · com as baixas depois de dd/MM/yyyy", without the parts that are missing.
QString bankAccountSubtitle(const QJsonObject& account);

// What the bank account form holds when saved.
struct BankAccountForm
{
    QString name;
    QString bankName;
    QString agency;
    QString accountNumber;
    QString accountType = QStringLiteral("corrente");
    QString initialBalanceText;
    QString openedInitialBalanceText;
    QString currentBalanceText;
    QString openedCurrentBalanceText;
    QDate balanceDay;
    QString pixFeeText;
    QString boletoFeeText;
    QString basketFeeText;
    QString basketDayText;
};

// The body of a new account (`editing` none) or of an edit. Balances are signed: a balance whose text was
// left as opened is sent as stored, so an overdrawn account never turns positive by being renamed.
QJsonObject bankAccountBody(const BankAccountForm& form, const std::optional<QJsonObject>& editing);

// Categories of one level in their order: display order, then name by character codes.
bool financialCategoryBefore(const QJsonObject& a, const QJsonObject& b);
// A category's colour: "#" and the alpha-less hexadecimal digits ("#10b981"), or a number; none when the
// category has no colour (the caller's muted colour), grey for a text that reads as neither.
std::optional<QColor> financialCategoryColor(const QJsonValue& color);
int financialCategoryOrder(const QJsonObject& category);
// The order a new category of a level takes: one past the largest of its siblings (0 for the first).
int nextFinancialCategoryOrder(const JsonList& categories, const QString& type, const std::optional<QString>& parentId);

} // namespace oravela
