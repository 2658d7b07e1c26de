/*
 * Keeps the frequencies in one table, from which the key check, the label and the interval in
 * weeks are all answered through the same row lookup.
 */
#include "features/treatment_plans/models/plan_frequency.h"

namespace oravela {

const QList<PlanFrequency>& planLineFrequencies()
{
    // The table is built once and lives as long as the program, so the row pointers handed out
    // below stay valid.
    static const QList<PlanFrequency> table { { QStringLiteral("single"), QStringLiteral("Único"), std::nullopt },
        { QStringLiteral("weekly"), QStringLiteral("Semanal"), 1 },
        { QStringLiteral("biweekly"), QStringLiteral("Quinzenal"), 2 },
        { QStringLiteral("triweekly"), QStringLiteral("A cada 21 dias"), 3 },
        { QStringLiteral("monthly"), QStringLiteral("Mensal"), 4 },
        { QStringLiteral("bimonthly"), QStringLiteral("Bimestral"), 8 },
        { QStringLiteral("quarterly"), QStringLiteral("Trimestral"), 13 },
        { QStringLiteral("semiannual"), QStringLiteral("Semestral"), 26 },
        { QStringLiteral("annual"), QStringLiteral("Anual"), 52 } };
    return table;
}

namespace {

const PlanFrequency* planFrequencyRow(const QString& key)
{
    for (const PlanFrequency& row : planLineFrequencies()) {
        if (row.key == key)
            return &row;
    }
    return nullptr;
}

} // namespace

bool isPlanFrequencyKey(const QString& key) { return planFrequencyRow(key) != nullptr; }

QString planFrequencyLabel(const QString& key)
{
    const PlanFrequency* row = planFrequencyRow(key);
    return row ? row->label : QStringLiteral("Único");
}

std::optional<int> planFrequencyIntervalWeeks(const QString& key)
{
    const PlanFrequency* row = planFrequencyRow(key);
    // None comes back both for "single" and for an unknown key; isPlanFrequencyKey tells the two
    // apart.
    return row ? row->intervalWeeks : std::nullopt;
}

} // namespace oravela
