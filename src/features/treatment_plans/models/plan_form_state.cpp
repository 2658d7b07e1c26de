/*
 * Looks up the form's lines by local id and carries the duration from one unit to another.
 */
#include "features/treatment_plans/models/plan_form_state.h"

namespace oravela {

int PlanFormState::durationValue() const
{
    bool ok = false;
    const int value = durationText.trimmed().toInt(&ok);
    return ok && value > 0 ? value : 0;
}

QString PlanFormState::durationUnitLabel() const
{
    if (durationInDays())
        return QStringLiteral("dias");
    if (durationInWeeks())
        return QStringLiteral("semanas");
    return QStringLiteral("meses");
}

PlanCompositionItem* PlanFormState::item(int localId)
{
    const int index = indexOfItem(localId);
    // The pointer leads into the list itself, so it must not be kept across adding or removing
    // lines.
    return index < 0 ? nullptr : &items[index];
}

const PlanCompositionItem* PlanFormState::item(int localId) const
{
    const int index = indexOfItem(localId);
    return index < 0 ? nullptr : &items[index];
}

int PlanFormState::indexOfItem(int localId) const
{
    for (int index = 0; index < items.size(); ++index) {
        if (items.at(index).localId == localId)
            return index;
    }
    return -1;
}

// These pointers also last only while the list is unchanged.
QList<const PlanCompositionItem*> PlanFormState::referencedItems() const
{
    QList<const PlanCompositionItem*> referenced;
    for (const PlanCompositionItem& line : items) {
        if (planItemHasReference(line))
            referenced.append(&line);
    }
    return referenced;
}

void changePlanDurationUnit(PlanFormState& state, const QString& unit)
{
    if (unit.isEmpty() || unit == state.durationUnit)
        return;
    const int value = state.durationValue();
    const QString from = state.durationUnit;
    state.durationUnit = unit;
    // Without a usable number the unit still changes, and the text stays as typed.
    if (value <= 0)
        return;
    int carried = value;
    // Days are settled first, with fixed values: 10 days become 1 week or 1 month. Otherwise 3
    // months become 12 weeks, and 5 weeks become (5 + 3) / 4 = 2 months.
    if (unit == u"days")
        carried = 7;
    else if (from == u"days")
        carried = 1;
    else if (from == u"months" && unit == u"weeks")
        carried = value * 4;
    else if (from == u"weeks" && unit == u"months")
        carried = (value + 3) / 4;
    state.durationText = QString::number(carried);
}

} // namespace oravela
