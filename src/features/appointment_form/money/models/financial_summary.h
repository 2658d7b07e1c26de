#pragma once

#include "core/theme/badge_tone.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace oravela {

// What the patient's financial summary warns about.
struct FinancialAlertSummary
{
    bool hasBalance = false;
    bool hasOverdue = false;
    std::optional<qint64> overdueCents {};

    bool any() const { return hasBalance || hasOverdue; }
};

FinancialAlertSummary financialAlertSummary(const QJsonObject& summary);

// The badge beside the form's title.
struct FinancialMiniSummary
{
    QString text;
    BadgeTone tone = BadgeTone::neutral;
    bool warning = false;
    QString tooltip {};
};

// `planTitle` is the title of the coverage match of the linked plan, when one is known.
FinancialMiniSummary financialMiniForPlan(const std::optional<QString>& planTitle);
FinancialMiniSummary financialMiniForSummary(const QJsonObject& summary);

} // namespace oravela
