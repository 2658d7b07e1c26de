#pragma once

#include <QDate>
#include <QJsonObject>
#include <QString>

#include <optional>
#include <utility>

namespace oravela {

// The days a cash-closing period key covers on `today` (both included): "day" today, "days7" the last seven
// days, "month" the whole calendar month. Any other key keeps `current`.
std::pair<QDate, QDate> cashClosingRange(const QString& key, QDate today, std::pair<QDate, QDate> current);

// The label of a payment method code as the report shows it ("unknown" and codes without a label are
// "Não informada").
QString cashClosingMethodLabel(const QString& code);

// A day the service wrote in "yyyy-MM-dd" and nothing else; none for any other text.
std::optional<QDate> cashClosingServiceDay(const QJsonValue& value);
// The period an export carries: the service's `from`/`to` when both are proper days, else the period asked.
std::pair<QDate, QDate> cashClosingExportPeriod(const QJsonObject& data, QDate from, QDate to);
// "fechamento-de-caixa_2025-03-01_2025-03-31" (receipts) or "vendas_…" (sales), without the extension.
QString cashClosingFileBase(bool sold, QDate from, QDate to);

// "Mostrando 100 de N registros. …" once the list holds more than the screen shows; none otherwise.
inline constexpr int cashClosingShownRows = 100;
std::optional<QString> cashClosingMoreText(bool sold, qsizetype count);

} // namespace oravela
