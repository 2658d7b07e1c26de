#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>

namespace oravela {

// The page shows the one page it asks for: at most this many chargebacks, the first of the answer.
inline constexpr int chargebacksShownAtMost = 50;

// A defence holds at most this many files.
inline constexpr int chargebackEvidenceLimit = 11;

// "Prazo: dd/MM/yyyy" of the chargeback's deadline on the clinic's calendar; empty when it has none or it
// does not read as a date.
QString chargebackDeadlineText(const QJsonObject& chargeback);
// Only the boolean true lets the clinic defend it.
bool chargebackCanDispute(const QJsonObject& chargeback);
QString chargebackPatientName(const QJsonObject& chargeback);
QString chargebackReason(const QJsonObject& chargeback);

} // namespace oravela
