#pragma once

#include "core/api/api_caller.h"
#include "core/state/provider.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace oravela {

// Which receivables the summary covers; each goes only when given.
struct FinancialReceivablesFilter
{
    std::optional<QString> scope = std::nullopt; // "overdue", "upcoming", "undated", "fees"
    std::optional<qint64> days = std::nullopt;
    std::optional<QString> type = std::nullopt; // "income" or "expense"
};

// The period and view of the cash-closing report. Dates are "yyyy-MM-dd" texts.
struct CashClosingPeriod
{
    QString from = {};
    QString to = {};
    QString view = {}; // "vendido" or "faturado"
    std::optional<QString> professional = std::nullopt; // sent when not empty
};

// The computed views of the clinic's money (dashboard, receivables, income statement, sales, cash closing,
// analytics, health receipts) and the financial assistant. The service computes; these only pass the period
// and copy the answer. Period bounds are "yyyy-MM-dd" texts.
class FinancialReportApi final
{
public:
    explicit FinancialReportApi(HttpClient& http);

    QCoro::Task<QJsonObject> getFinancialDashboard(
        const std::optional<QString>& from = std::nullopt, const std::optional<QString>& to = std::nullopt) const;
    QCoro::Task<QJsonObject> getFinancialReceivables(const FinancialReceivablesFilter& filter = {}) const;
    // The income statement.
    QCoro::Task<QJsonObject> getFinancialDre(
        const std::optional<QString>& from = std::nullopt, const std::optional<QString>& to = std::nullopt) const;
    QCoro::Task<QJsonObject> getFinancialSalesReport(const QString& view,
        const std::optional<QString>& from = std::nullopt, const std::optional<QString>& to = std::nullopt) const;

    QCoro::Task<QJsonObject> getFinancialCashClosing(const CashClosingPeriod& period) const;
    // "pdf" from the PDF path, any other format ("xlsx", "csv") from the export path. A failure ends with
    // the service's own text (PlainFailure).
    QCoro::Task<QByteArray> getFinancialCashClosingPdf(
        const CashClosingPeriod& period, const QString& format = QStringLiteral("pdf")) const;

    // `sections` go as one comma-separated value.
    QCoro::Task<QJsonObject> getFinancialAnalytics(
        const QString& from, const QString& to, const QStringList& sections = {}) const;
    QCoro::Task<QByteArray> getFinancialAnalyticsPdf(const QString& periodLabel, const QString& orientation,
        const QJsonArray& blocks, const QJsonArray& kpis = {}) const;

    QCoro::Task<QJsonObject> getReceitaSaudeSummary(const QString& from, const QString& to) const;
    QCoro::Task<QByteArray> exportReceitaSaude(const QString& from, const QString& to, qint64 providerUserId) const;

    // The assistant's texts ("" when the answer has none).
    QCoro::Task<QString> getFinancialInsights() const;
    QCoro::Task<QString> getFinancialForecast() const;
    QCoro::Task<QString> askFinancialAi(const QString& question, const QJsonArray& history = {}) const;
    // What the assistant read from a picture of a document (empty when it read nothing).
    QCoro::Task<QJsonObject> scanFinancialDocument(const PickedFile& image) const;

private:
    QCoro::Task<QString> assistantText(ApiRequest request, const QString& key) const;

    ApiCaller m_api;
};

extern const Provider<FinancialReportApi> financialReportApiProvider;

} // namespace oravela
