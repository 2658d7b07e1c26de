#include "core/widgets/buttons/danger_menu_action.h"

#include "core/theme/app_colors.h"
#include "core/widgets/foundation/icon_registry.h"

#include <QMenu>
#include <QPushButton>

namespace oravela {

DangerMenuAction::DangerMenuAction(const QString& iconName, const QString& text, QObject* parent)
    : QWidgetAction(parent)
    , m_iconName(iconName)
{
    setText(text);
    setIcon(themedIcon(m_iconName, appColors().danger));
}

QWidget* DangerMenuAction::createWidget(QWidget* parent)
{
    auto* row = new QPushButton(icon(), text(), parent);
    row->setProperty("variant", QStringLiteral("menuItem"));
    row->setProperty("danger", true);
    row->setIconSize({ 18, 18 });
    row->setCursor(Qt::PointingHandCursor);
    // Enter on the row chosen with the arrow keys presses it, as on the menu's other entries.
    row->setAutoDefault(true);
    connect(row, &QPushButton::clicked, this, [this, row] {
        // The menus first, as a plain entry does: the action may open a dialog or delete the menu's owner.
        for (QWidget* up = row->parentWidget(); up; up = up->parentWidget()) {
            if (auto* menu = qobject_cast<QMenu*>(up))
                menu->close();
        }
        trigger();
    });
    return row;
}

} // namespace oravela

#include "moc_danger_menu_action.cpp"
