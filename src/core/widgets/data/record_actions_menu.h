#pragma once

#include "core/widgets/data/record_action.h"

#include <QList>
#include <QPoint>

#include <functional>
#include <optional>

class QWidget;

namespace oravela {

inline const QString recordActionsMenuKey = QStringLiteral("__actions_menu");

// The one "Mais ações" button that stands for `actions` on a card: shown while any of them is shown.
RecordAction recordActionsMenu(QList<RecordAction> actions);
// The actions kept outside the menu (`outsideMenu`), then the "Mais ações" button for the others.
QList<RecordAction> buttonsBesideMenu(const QList<RecordAction>& actions);
// The actions the menu holds.
QList<RecordAction> actionsInsideMenu(const QList<RecordAction>& actions);
// Pops the menu of the actions `record` shows, each entry named by its tooltip and marked by its icon (a
// faded one where the record may not use it); `chosen` gets the key of the entry picked. It opens at `at`
// (global), else at the pointer. False, and no menu, when the record shows none of them.
bool popRecordActionsMenu(QWidget* parent, const QList<RecordAction>& actions, const QJsonObject& record,
    std::function<void(const QString&)> chosen, std::optional<QPoint> at = std::nullopt);

} // namespace oravela
