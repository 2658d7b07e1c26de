/*
 * Turns the texts typed for a plan line into sessions, minutes and cents, parsing them again on
 * each call, so an edited text needs no recalculation step. The frequency table below serves both
 * as the list of choices and as the test for a known key.
 */
#include "features/revenue/models/plan_item.h"

#include "features/budgets/revenue_payment.h"

namespace oravela {

int PlanItem::quantity() const
{
    bool ok = false;
    const int typed = quantityText.trimmed().toInt(&ok);
    // Blank or unreadable text, "0" and "-3" all count as one session, so the quantity alone can't
    // bring a line's value to zero.
    return ok && typed > 0 ? typed : 1;
}

int PlanItem::durationMinutes() const
{
    bool ok = false;
    const int typed = durationText.trimmed().toInt(&ok);
    return ok ? typed : 0;
}

qint64 PlanItem::unitCents() const { return parseCurrencyCents(unitValueText); }

qint64 PlanItem::valueCents() const { return unitCents() * quantity(); }

bool PlanItem::unitValueLocked() const { return itemMode == u"service" && procedureId && unitValueFromPrice; }

const QList<std::pair<QString, QString>>& planFrequencies()
{
    // Built once, on the first call; the reference handed out stays valid afterwards.
    static const QList<std::pair<QString, QString>> table {
        { QStringLiteral("single"), QStringLiteral("Único") },
        { QStringLiteral("daily"), QStringLiteral("Diário") },
        { QStringLiteral("weekly"), QStringLiteral("Semanal") },
        { QStringLiteral("biweekly"), QStringLiteral("Quinzenal") },
        { QStringLiteral("monthly"), QStringLiteral("Mensal") },
        { QStringLiteral("bimonthly"), QStringLiteral("Bimestral") },
        { QStringLiteral("quarterly"), QStringLiteral("Trimestral") },
        { QStringLiteral("semiannual"), QStringLiteral("Semestral") },
        { QStringLiteral("annual"), QStringLiteral("Anual") },
    };
    return table;
}

bool isPlanFrequency(const QString& key)
{
    return std::ranges::any_of(planFrequencies(), [&key](const auto& entry) { return entry.first == key; });
}

} // namespace oravela
