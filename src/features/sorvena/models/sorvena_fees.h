#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace oravela {

// Money of the partner network, from a number of cents the service sent (missing or null is 0).
QString sorvenaMoney(const QJsonValue& cents);

// The fixed payout a catalogue service carries, cut to whole cents; none when it has no amount.
std::optional<qint64> sorvenaTablePayout(const QJsonObject& service);

// The network's fee on a request, in cents, from the catalogue's rules. A referral in "percent" mode takes
// the percentage as the network's share of all the clinic pays (payout plus fee), capped at 90 %, with a
// floor of `fee_min_cents`; otherwise a fixed fee. Exact in integers, halves away from zero.
qint64 sorvenaFeeCents(const QJsonObject& catalogue, bool referral, qint64 payoutCents);

// The dialog's line of what the clinic pays.
QString sorvenaSummaryLine(qint64 payoutCents, qint64 feeCents, bool chargedOnInvoice);

} // namespace oravela
