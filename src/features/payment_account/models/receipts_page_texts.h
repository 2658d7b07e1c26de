#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace oravela {

// What the rows of the "Recebimentos" page say of the service's records. Days are read on the clinic's clock.

// "dd/MM/yyyy" of a date or an instant; "—" when absent or unreadable.
QString receiptsDateText(const QJsonValue& value);
// Cents as money, "****" when hidden, "—" when absent.
QString receiptsMoney(const QJsonValue& cents, bool hidden);

// "Patient · description" ("Paciente" without a name; no description when it is empty).
QString openChargeTitle(const QJsonObject& charge);
// What the automatic collection does next: "Pausada", "Sem próxima ação programada" or "Próxima: … em …".
QString openChargeNextLine(const QJsonObject& charge);
// The payment page of the charge, when it is a web address; none otherwise.
std::optional<QString> openChargeAddress(const QJsonObject& charge);

// "1 cobrança", "3 cobranças".
QString upcomingChargesCount(const QJsonObject& day);
QString upcomingSubtitle(const QJsonObject& upcoming, bool hidden);

// The bank of the transfer ("Itaú · ag. 0001 · c/c 12345-6") or its kind ("Transferência").
QString transferTitle(const QJsonObject& transfer);
// `effective_at`, else `created_at`.
QString transferDateText(const QJsonObject& transfer);

bool splitNeedsAttention(const QJsonObject& split);
// The status, the cancellation reason and the credit day the split carries, joined with " · ".
QString splitDetailLine(const QJsonObject& split);

} // namespace oravela
