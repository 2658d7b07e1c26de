/*
 * Splits a record's actions into buttons that stay visible and entries gathered under one menu
 * button, and pops up that menu. Whether the button shows, and which entries appear, is decided
 * for each record through the actions' own predicates, so one list serves many records.
 */
#include "core/widgets/data/record_actions_menu.h"

#include "core/theme/app_colors.h"
#include "core/widgets/foundation/icon_registry.h"

#include <QCursor>
#include <QMenu>

#include <algorithm>
#include <iterator>

namespace oravela {

RecordAction recordActionsMenu(QList<RecordAction> actions)
{
    RecordAction menu { recordActionsMenuKey, QStringLiteral("more_vert"), QStringLiteral("Mais ações") };
    // The predicate owns its copy of the actions, so it outlives the caller's list. With an empty
    // list it answers false and the button is shown for no record.
    menu.shownFor = [actions = std::move(actions)](const QJsonObject& record) {
        return std::any_of(actions.begin(), actions.end(),
            [&record](const RecordAction& action) { return action.isShownFor(record); });
    };
    return menu;
}

QList<RecordAction> actionsInsideMenu(const QList<RecordAction>& actions)
{
    QList<RecordAction> inside;
    std::copy_if(actions.begin(), actions.end(), std::back_inserter(inside),
        [](const RecordAction& action) { return !action.outsideMenu; });
    return inside;
}

QList<RecordAction> buttonsBesideMenu(const QList<RecordAction>& actions)
{
    QList<RecordAction> buttons;
    std::copy_if(actions.begin(), actions.end(), std::back_inserter(buttons),
        [](const RecordAction& action) { return action.outsideMenu; });
    // Appended even when nothing is left for the menu, as its predicate then hides it. Three
    // actions with one marked `outsideMenu` give two buttons.
    buttons.append(recordActionsMenu(actionsInsideMenu(actions)));
    return buttons;
}

bool popRecordActionsMenu(QWidget* parent, const QList<RecordAction>& actions, const QJsonObject& record,
    std::function<void(const QString&)> chosen, std::optional<QPoint> at)
{
    // Checked before the menu is made, so that an empty one never opens.
    if (std::none_of(actions.begin(), actions.end(),
            [&record](const RecordAction& action) { return action.isShownFor(record); }))
        return false;
    auto* menu = new QMenu(parent);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const RecordAction& action : actions) {
        if (!action.isShownFor(record))
            continue;
        const QColor color = action.danger ? appColors().danger : appColors().inkSoft;
        QAction* entry = menu->addAction(themedIcon(action.icon, color), action.tooltip);
        const bool enabled = action.isEnabledFor(record);
        entry->setEnabled(enabled);
        if (!enabled)
            entry->setToolTip(action.disabledTooltipOf(record));
        // Copied because popup returns before an entry is picked, when `actions` may be gone. The
        // menu as context ties the connection to its lifetime.
        const QString key = action.key;
        QObject::connect(entry, &QAction::triggered, menu, [chosen, key] { chosen(key); });
    }
    menu->popup(at.value_or(QCursor::pos()));
    return true;
}

} // namespace oravela
