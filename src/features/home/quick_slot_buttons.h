#pragma once

#include "core/navigation/app_nav_item.h"

#include <QList>
#include <QWidget>

#include <functional>

namespace oravela {

class QuickSlotButton;
class QuickSlotsNotifier;

// The three quick slots of the wide top bar, drawn from the user's saved slots.
class QuickSlotButtons : public QWidget
{
    Q_OBJECT

public:
    // `currentLocation` answers the page shown now (path and query); `items` the entries the user sees.
    QuickSlotButtons(std::function<QString()> currentLocation, std::function<QList<AppNavItem>()> items,
        std::function<void(const QString&)> go, QWidget* parent);

    void render();

private:
    QuickSlotsNotifier& m_slots;
    std::function<QString()> m_currentLocation;
    std::function<QList<AppNavItem>()> m_items;
    QList<QuickSlotButton*> m_buttons;
};

} // namespace oravela
