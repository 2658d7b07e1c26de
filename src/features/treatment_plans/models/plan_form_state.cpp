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

QList<const PlanCompositionItem*> PlanFormState::referencedItems() const
{
    QList<const PlanCompositionItem*> referenced;
    for (const PlanCompositionItem& line : items) {
        if (planItemHasReference(line))
            referenced.append(&line);
    }
    return referenced;
}

} // namespace oravela
