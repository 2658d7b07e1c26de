#pragma once

#include "core/api/financial/financial_api.h"
#include "core/json/json_read.h"
#include "core/time/period_selection.h"
#include "features/financial/models/schedule_range.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>

#include <functional>
#include <optional>

namespace oravela {

// What one load of the financial page asks for.
struct FinancialPageQuery
{
    // The page period (dashboard, income statement, sales report).
    std::optional<QString> from = std::nullopt;
    std::optional<QString> to = std::nullopt;
    FinancialEntryFilter entries;
    QString salesView = QStringLiteral("vendido");
};

// Everything the page's tabs draw from, loaded as one batch.
struct FinancialPageData
{
    QJsonObject dashboard;
    JsonList entries;
    // The schedules' reading of `entries`, made off the UI thread while the rest of the batch came (null
    // when there was none to make).
    ScheduleReading entryReading;
    JsonList categories;
    JsonList members;
    QJsonObject receivablesSummary;
    QJsonObject expenseSummary;
    QJsonObject salesReport;
    JsonList bankAccounts;
    JsonList cardMachines;
    QJsonObject dre;
    QJsonObject pricingConfig;
    // The pricing configuration did not load: its saves must stay blocked until it does.
    bool pricingFailed = false;
};

// The dates a page period sends: a chosen period's own dates, else the preset's dates on `today`.
std::pair<std::optional<QString>, std::optional<QString>> financialPeriodDates(
    const PeriodSelection& period, QDate today);

// The page's requests, all in flight together. Members and the pricing configuration never fail the batch;
// any other failure does, with the first failure to occur. `whileReading` runs on the calling thread once the
// entries came, while other threads decode and read them: a moment that thread would otherwise spend waiting.
// It runs only for a long answer, which is decoded on those threads.
QCoro::Task<FinancialPageData> fetchFinancialPage(FinancialPageQuery query, std::function<void()> whileReading = {});

} // namespace oravela
