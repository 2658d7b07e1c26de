/*
 * Creates one button per slot and keeps the row in step with the notifier. Pinning and clearing
 * only write to m_slots; its changed signal then runs render, which hands each button its
 * location, so a click never alters a button directly. Opening a page leaves the slots alone and
 * goes straight to the callback.
 */
#include "features/home/quick_slot_buttons.h"

#include "core/navigation/quick_slots_notifier.h"
#include "core/state/provider_scope.h"
#include "features/home/quick_slot_button.h"

#include <QHBoxLayout>

namespace oravela {

QuickSlotButtons::QuickSlotButtons(std::function<QString()> currentLocation, std::function<QList<AppNavItem>()> items,
    std::function<void(const QString&)> go, QWidget* parent)
    : QWidget(parent)
    , m_slots(readProvider(quickSlotsProvider))
    , m_currentLocation(std::move(currentLocation))
    , m_items(std::move(items))
{
    setObjectName(QStringLiteral("quickSlotButtons"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    for (int index = 0; index < QuickSlotsNotifier::slotCount; ++index) {
        auto* button = new QuickSlotButton(index, this);
        row->addWidget(button);
        m_buttons.append(button);
        // The location is asked for when the pin is requested, so the slot gets the page shown at
        // that moment.
        connect(button, &QuickSlotButton::pinRequested, this,
            [this](int slot) { m_slots.setSlot(slot, m_currentLocation()); });
        connect(
            button, &QuickSlotButton::clearRequested, this, [this](int slot) { m_slots.setSlot(slot, std::nullopt); });
        connect(button, &QuickSlotButton::openRequested, this, go);
    }
    connect(&m_slots, &Notifier::changed, this, &QuickSlotButtons::render);
    // The connection reports later changes only; this call draws the slots as they stand now.
    render();
}

void QuickSlotButtons::render()
{
    // Read once per render and shared by the buttons, so their icons and labels come from the same
    // set of entries.
    const QList<AppNavItem> items = m_items();
    const QuickSlotList& slotList = m_slots.current();
    for (int index = 0; index < m_buttons.size(); ++index)
        m_buttons.at(index)->setSlot(slotList.value(index), items);
}

} // namespace oravela

#include "moc_quick_slot_buttons.cpp"
