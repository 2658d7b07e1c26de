#include "core/widgets/foundation/selection_registry.h"

#include "core/widgets/foundation/reliable_selection_area.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QWidget>

namespace oravela {

const Provider<SelectionRegistry> selectionRegistryProvider { "selectionRegistryProvider",
    [](ProviderScope&) { return std::make_unique<SelectionRegistry>(); } };

void SelectionRegistry::add(ReliableSelectionArea* area)
{
    if (m_areas.isEmpty())
        QCoreApplication::instance()->installEventFilter(this);
    m_areas.append(area);
}

void SelectionRegistry::remove(ReliableSelectionArea* area)
{
    m_areas.removeIf([area](const QPointer<ReliableSelectionArea>& known) { return !known || known == area; });
    publish(area, {});
    if (m_areas.isEmpty())
        QCoreApplication::instance()->removeEventFilter(this);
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

// Only the user's own presses: an area passes a press on to a label it makes selectable, which must not drop
// the selection it starts. A press inside a popup (the copy menu) keeps it. Ctrl+C on a label that selects by
// itself copies what its area would, not the label's own run-together text.
bool SelectionRegistry::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* label = qobject_cast<QLabel*>(watched);
        if (!label || !ReliableSelectionArea::isCopyKey(static_cast<QKeyEvent*>(event)))
            return false;
        ReliableSelectionArea* area = ReliableSelectionArea::around(label);
        return area && area->copySelection();
    }
    if (event->type() != QEvent::MouseButtonPress || !event->spontaneous() || !watched->isWidgetType()
        || static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
        return false;
    auto* pressed = static_cast<QWidget*>(watched);
    if (pressed->window()->windowType() == Qt::Popup)
        return false;
    const QList<QPointer<ReliableSelectionArea>> areas = m_areas;
    for (const QPointer<ReliableSelectionArea>& area : areas) {
        if (area)
            area->notePress(pressed);
    }
    return false;
}

} // namespace oravela

#include "moc_selection_registry.cpp"
