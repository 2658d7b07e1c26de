#pragma once

#include "core/time/period_selection.h"

#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace oravela {

// The query keys other pages open the financial page with; each absent when its key is missing.
struct FinancialPageRoute
{
    std::optional<QString> status = std::nullopt;
    std::optional<QString> type = std::nullopt;
    std::optional<QString> month = std::nullopt;
    std::optional<QString> entry = std::nullopt;
    std::optional<QString> relatorio = std::nullopt;
};

// The whole month of a "yyyy-MM" text as a custom period; none for anything else. A month out of range rolls
// over as on a calendar (2024-13 is January 2025), as the links of other pages may compute it.
std::optional<PeriodSelection> financialMonthPeriod(const QString& month);

// The entries' filters a route opens the page with: its status and type (a status alone shows receivables), and
// the whole month it names; the tabs and pills it opens on are the page's to choose.
struct FinancialRouteFilters
{
    std::optional<QString> status;
    std::optional<QString> type;
    std::optional<PeriodSelection> month;
};
FinancialRouteFilters financialRouteFilters(const FinancialPageRoute& route);

// The earliest day `user` may look back to from `now` (clinic time), or none. Owners and admins, and users
// without a "financial.history" window, have none. Month and year steps keep the day, and a day past the end of
// the month reached rolls into the next one (31 March less one month is 3 March).
std::optional<QDate> financialHistoryFloor(const std::optional<QJsonObject>& user, const QDateTime& now);

// Where a `relatorio` value leads: the main tab and its sub-tab (empty: the tab has none); none for an
// unknown value.
struct FinancialPlace
{
    QString tab;
    QString subTab;
};
std::optional<FinancialPlace> financialReportPlace(const QString& relatorio);

} // namespace oravela
