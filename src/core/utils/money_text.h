#pragma once

#include <QJsonObject>
#include <QString>

#include <limits>
#include <optional>

namespace oravela {

// Amounts are held as integer cents. Money text is pt_BR: "R$", a no-break space, "." between thousands,
// "," and two decimals; a negative amount has "-" before the symbol ("-R$ 1.234,56").
QString formatCents(qint64 cents);
// Whole digits with "." between thousands ("1234567" → "1.234.567").
QString groupThousands(const QString& digits);

// The largest amount, in cents, the money readers take (either sign).
inline constexpr qint64 maxMoneyCents = std::numeric_limits<qint64>::max();

// A number of cents given as a double, rounded half away from zero; nullopt when it is not finite or lies
// past maxMoneyCents (a cast would overflow).
std::optional<qint64> roundedCents(double cents);

// "****" when `hidden`; `empty` when there is no amount; else the money text.
QString moneyFromCents(std::optional<qint64> cents, const QString& empty = QStringLiteral("—"), bool hidden = false);

// The service withheld the record's sale values (`prices_hidden`) or cost values (`costs_hidden`).
bool pricesHidden(const QJsonObject& record);
bool costsHidden(const QJsonObject& record);

// Why a payment of a financial entry whose amount the service withheld cannot be registered; nullopt when
// the amount is visible.
std::optional<QString> hiddenValuePaymentReason(const QJsonObject& entry);

inline constexpr auto kRevenueValuesPermission = u"values.revenue";
inline constexpr auto kCostValuesPermission = u"values.costs";

// Whether the signed-in user (the session's user map) sees values guarded by `permission`: a user with a
// non-empty permission list must hold it; anyone else (no user, no list, an empty list) sees them.
bool userSeesValues(const QJsonObject& user, QStringView permission = kRevenueValuesPermission);

} // namespace oravela
