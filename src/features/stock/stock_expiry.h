#pragma once

#include <QDate>
#include <QJsonValue>
#include <QString>

namespace oravela {

// A status as the stock badges show it: a colour name (turned into a tone by StockStatusBadge) and a label.
struct StockStatus
{
    QString color;
    QString label;

    bool operator==(const StockStatus&) const = default;
};

// How near an expiry date is. The date is read as the calendar day written at the start of the value
// ("2027-03-05" or "2027-03-05T00:00:00Z" both mean 5 March: no zone moves it) and counted in calendar days
// from `today`: past "Vencido" (red), 0 to 7 days "Vence em breve" (red), 8 to 30 "Atenção" (yellow), later
// "OK" (green). No date, or an unreadable one, is "OK".
StockStatus stockExpiryStatus(const QJsonValue& expiresAt, QDate today);
// The same counted from the clinic's today (the signed-in clinic's clock, never the computer's zone).
StockStatus stockExpiryStatus(const QJsonValue& expiresAt);

} // namespace oravela
