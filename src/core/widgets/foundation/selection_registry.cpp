#include "core/widgets/foundation/selection_registry.h"

#include "core/widgets/foundation/reliable_selection_area.h"

namespace oravela {

const Provider<SelectionRegistry> selectionRegistryProvider { "selectionRegistryProvider",
    [](ProviderScope&) { return std::make_unique<SelectionRegistry>(); } };

void SelectionRegistry::add(ReliableSelectionArea* area) { m_areas.append(area); }

void SelectionRegistry::remove(ReliableSelectionArea* area)
{
    m_areas.removeIf([area](const QPointer<ReliableSelectionArea>& known) { return !known || known == area; });
    publish(area, {});
}

void SelectionRegistry::publish(ReliableSelectionArea* area, const QString& text)
{
    m_selections.removeIf([area](const auto& entry) { return entry.first == area; });
    if (!text.isEmpty())
        m_selections.append({ area, text });
}

QString SelectionRegistry::latestText() const
{
    return m_selections.isEmpty() ? QString() : m_selections.last().second;
}

QList<ReliableSelectionArea*> SelectionRegistry::newestFirst() const
{
    QList<ReliableSelectionArea*> areas;
    for (auto it = m_areas.crbegin(); it != m_areas.crend(); ++it) {
        if (*it)
            areas.append(*it);
    }
    return areas;
}

} // namespace oravela

#include "moc_selection_registry.cpp"
