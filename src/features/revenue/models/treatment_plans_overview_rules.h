#pragma once

#include "core/json/json_read.h"
#include "core/theme/badge_tone.h"
#include "core/time/period_selection.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace oravela {

// What the plans overview narrows its list by. The service's order is kept; nothing is sorted.
struct PlanOverviewFilters
{
    QString query;
    std::optional<QString> status;
    std::optional<QString> stage;
    std::optional<QString> seller;
    PeriodSelection period { QStringLiteral("all"), {}, {} };

    bool periodBounded() const { return period.start.isValid() && period.end.isValid(); }
    bool isActive() const;
    bool passes(const QJsonObject& plan) const;
    JsonList apply(const JsonList& plans) const;
};

// The commercial stages of a budget (value, label), in menu order; a budget without one is "preparado".
const QList<std::pair<QString, QString>>& planCommercialStages();
QString planStageOf(const QJsonObject& plan);

// The sellers of the loaded plans (id text, name), each once, in first-seen order, with the last name given.
QList<std::pair<QString, QString>> planSellers(const JsonList& plans);

// "****" when the plan hides its values, "R$ 0,00" without an open amount.
QString planOpenMoney(const QJsonObject& plan);
// The header's sum of what is still open; "****" when any loaded plan hides its values.
QString planOpenSumMoney(const JsonList& filtered, const JsonList& loaded);
qint64 planOverdueSum(const JsonList& plans);

// The tile's second subtitle line: instalments, the open amount, the next due day and the sessions.
QString planTileDetails(const QJsonObject& plan, bool budgets);

struct PlanOverviewBadge
{
    QString label;
    BadgeTone tone = BadgeTone::neutral;
};

// "Pago 40%": neutral below 100, success from 100.
PlanOverviewBadge planPercentBadge(const QString& label, const QJsonValue& percent);
// An instalment's state: cancelled, in review, paid, overdue (its due day before the clinic's today) or to
// pay.
PlanOverviewBadge planInstallmentBadge(const QJsonObject& installment, QDate today);

} // namespace oravela
