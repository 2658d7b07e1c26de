#pragma once

#include "core/api/api_caller.h"
#include "core/state/provider.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace oravela {

// Filters of the entry list and its export; each goes only when given (an empty text too). Dates are
// "yyyy-MM-dd" texts.
struct FinancialEntryFilter
{
    std::optional<QString> status = std::nullopt;
    std::optional<QString> type = std::nullopt;
    std::optional<QString> dueFrom = std::nullopt;
    std::optional<QString> dueTo = std::nullopt;
    std::optional<QString> patientId = std::nullopt; // the list only: the export covers the whole clinic
    std::optional<bool> isTaxDeductible = std::nullopt; // "1" or "0"
};

// The clinic's receivables and payables: entries and their payments, receipt and export, the expense
// schedule, card-machine receivables and a patient's financial alerts.
class FinancialApi final
{
public:
    explicit FinancialApi(HttpClient& http);

    QCoro::Task<JsonList> getFinancialEntries(const FinancialEntryFilter& filter = {}) const;
    // The entries with `reading` asked of their runs as they are decoded and `join` of those readings (see
    // ApiRequest::recordRunReading and recordRunsJoin). `whileDecoding` as ApiRequest::whileDecoding says.
    QCoro::Task<ListWithRuns> getFinancialEntriesReadingRuns(const FinancialEntryFilter& filter,
        RecordRunReading reading, RecordRunsJoin join, std::function<void()> whileDecoding = {}) const;
    QCoro::Task<QJsonObject> getFinancialEntry(const QString& entryId) const;
    QCoro::Task<QJsonObject> createFinancialEntry(const QJsonObject& entry) const;
    // Also cancels an entry or toggles its status.
    QCoro::Task<QJsonObject> updateFinancialEntry(const QString& entryId, const QJsonObject& entry) const;
    QCoro::Task<void> deleteFinancialEntry(const QString& entryId) const;

    QCoro::Task<JsonList> getFinancialEntryPayments(const QString& entryId) const;
    // The same request as the payments, answered whole (totals beside the list).
    QCoro::Task<QJsonObject> getFinancialEntryPaymentHistory(const QString& entryId) const;
    QCoro::Task<QJsonObject> registerFinancialPayment(const QString& entryId, const QJsonObject& payment) const;
    QCoro::Task<QJsonObject> resplitFinancialEntry(const QString& entryId, const QJsonArray& installments) const;
    // A failure ends with the service's own text (PlainFailure).
    QCoro::Task<QByteArray> getFinancialEntryReceiptPdf(
        const QString& entryId, const std::optional<QString>& printTemplateId = std::nullopt) const;
    // `format` is "pdf" or "csv"; a failure passes through unchanged.
    QCoro::Task<QByteArray> exportFinancialEntries(
        const QString& format, const FinancialEntryFilter& filter = {}) const;

    // The expense schedule.
    QCoro::Task<JsonList> getInstallmentSeries() const;
    QCoro::Task<JsonList> getFinancialRecurrences() const;
    QCoro::Task<QJsonObject> endFinancialRecurrence(const QString& recurrenceId) const;

    QCoro::Task<QJsonObject> getCardReceivables(const QString& status) const;
    QCoro::Task<QJsonObject> anticipateCardReceivables(const QStringList& receivableIds, qint64 receivedCents,
        const QString& receivedAt, const std::optional<QString>& bankAccountId = std::nullopt) const;
    QCoro::Task<QJsonObject> receiveCardReceivables(const QStringList& receivableIds, const QString& receivedAt) const;

    QCoro::Task<JsonList> getFinancialAlerts(const QString& patientId) const;

private:
    ApiCaller m_api;
};

extern const Provider<FinancialApi> financialApiProvider;

} // namespace oravela
